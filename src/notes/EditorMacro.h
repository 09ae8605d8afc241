#pragma once
// The services the paragraph editors and the generic-table form share: the macro put at the
// caret through the pickers, and the preview of the paragraph in the browser.

#include <functional>

class QWidget;

namespace qv {

// Lets the user choose a macro (frmElencoMacro, then frmPianoContiCee or
// frmElencoProspettiGenerici for their two entries), each picker modal and owned by the host,
// and puts it in front of the caret of txt (a QLineEdit, QPlainTextEdit or QTextEdit), the caret
// then after it. Nothing chosen leaves text and caret alone. The focus ends on txt.
void InserisciMacro(QWidget* host, QWidget* txt);

// The preview of the host's txtTesto with its macros resolved, under the host's property
// "cDesTesto", written as Temp.htm and opened in the browser.
void AnteprimaTestoHtml(QWidget* host);

// Runs a picker modally until it hides or goes away; tests install their own. An empty one
// restores the default.
using EsecutoreScelta = std::function<void(QWidget* form)>;
void ImpostaEsecutoreScelta(EsecutoreScelta esecutore);

} // namespace qv
