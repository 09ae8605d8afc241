#pragma once
// The program's own window for looking at an RTF text: read only, nothing can be selected, table
// cells kept to one line (a longer text ends in " ..."), columns as wide as the document says.

#include <QDialog>

class QTextDocument;
class QTextEdit;

namespace qv {

struct DocumentoRtf;

class frmAnteprimaRTF : public QDialog {
    Q_OBJECT

public:
    explicit frmAnteprimaRTF(QWidget* parent = nullptr);

    // Fills the window with cRtf under the caption cTitolo (the caller shows it).
    void Imposta(const QString& cRtf, const QString& cTitolo);
    QTextEdit* rtf() const { return m_rtf; }

    // Shows cRtf modally, captioned cTitolo; returns when the window is closed.
    static void Visualizza(const QString& cRtf, const QString& cTitolo, QWidget* owner = nullptr);

private:
    QTextEdit* m_rtf = nullptr;
};

// The document as Qt shows it: paragraphs with their alignment and formatting, each run of rows
// with the same number of cells a table with fixed column widths, cell texts cut to one line.
void RiempiDocumentoRtf(QTextDocument& doc, const DocumentoRtf& rtf);

} // namespace qv
