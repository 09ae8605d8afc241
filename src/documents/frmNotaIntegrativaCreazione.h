#pragma once
// Assembling the explanatory-notes document: the sections of the year's catalogue with their base
// texts, ticked as proposed; Conferma writes the document (the previous one is replaced only when
// the new one is complete) and offers to open it. ApriNotaIntegrativa opens the document, or
// offers to create it when there is none.

#include "documents/NotaIntegrativaRtf.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qv {

class frmNotaIntegrativaCreazione : public QDialog {
    Q_OBJECT

public:
    explicit frmNotaIntegrativaCreazione(QWidget* parent = nullptr);

    QTreeWidget* lswProspetto() const { return m_lswProspetto; }
    QPushButton* cmdConferma() const { return m_cmdConferma; }

    // Ticks (true) or clears every section.
    void Seleziona(bool lTutti);
    // Checks the choice, assembles and writes the document; false when nothing was written.
    bool Conferma();

protected:
    void done(int r) override;

private:
    void Carica();
    QTreeWidget* m_lswProspetto = nullptr;
    QPushButton* m_cmdConferma = nullptr;
};

// The dispatcher's "NotaIntegrativaGestione".
void ApriNotaIntegrativa();

} // namespace qv
