#pragma once
// The macro pickers: list forms of the framework control that hand the chosen row back in
// cMacroScelta as a complete macro text. frmElencoMacro lists the macros, frmPianoContiCee the
// CEE chart (for "@@VALOREBILANCIO_" and a code), frmElencoProspettiGenerici the generic tables
// of the year in line.

#include "framework/kxExplorerBarEventi.h"
#include "notes/SceltaMacro.h"

#include <QWidget>

class QTableView;

namespace qv {

class kxExplorerBar;

class frmSceltaMacro : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTableView* dbgElenco() const { return m_dbgElenco; }
    TipoScelta Tipo() const { return m_tipo; }

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void SelezioneValidate(long& IDRecord, bool& Annulla, int Operazione) override;

protected:
    // cNome names the form and its menu page; the size is in twips.
    frmSceltaMacro(TipoScelta tipo, const QString& cNome, const QString& cCaption, int nLarghezza, int nAltezza,
                   QWidget* parent);

private:
    TipoScelta m_tipo;
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
};

class frmElencoMacro : public frmSceltaMacro {
    Q_OBJECT
public:
    explicit frmElencoMacro(QWidget* parent = nullptr);
};

class frmPianoContiCee : public frmSceltaMacro {
    Q_OBJECT
public:
    explicit frmPianoContiCee(QWidget* parent = nullptr);
};

class frmElencoProspettiGenerici : public frmSceltaMacro {
    Q_OBJECT
public:
    explicit frmElencoProspettiGenerici(QWidget* parent = nullptr);
};

} // namespace qv
