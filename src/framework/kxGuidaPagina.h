#pragma once
// The help pages of the program: files of the program folder's Guida folder (or of the program
// folder itself) named by a topic such as "ProvaControllo.HTM". An HTML or text page shows in
// the program's help window; any other file (a PDF manual) opens with its own program.

#include <QString>

class QTextBrowser;

namespace qv {

// The file of a topic ("Pagina.HTM" or "Pagina.HTM#sezione"), found without regard to case;
// empty when the program has no such page.
QString PercorsoPaginaGuida(const QString& cArgomento);

// Shows the topic; false when there is no such page or it could not be opened.
bool MostraPaginaGuida(const QString& cArgomento);

// The help window (objectName "frmGuida"), nullptr while none is open.
QTextBrowser* FinestraGuida();

} // namespace qv
