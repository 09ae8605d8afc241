#pragma once
// The card of a tagged value page: any page definition laid out on the framework control. The
// window takes the member's form name; the opener hands it the notes row (Imposta) before the
// framework initialises. Leaving a box that feeds the totals checks it and refreshes them; OK
// saves every bound value in one transaction and leaves in SchedaConDati whether the page
// holds data. A save that fails says so and keeps the card open, the mark as it was.

#include "framework/CostruttoreScheda.h"
#include "framework/kxExplorerBarEventi.h"
#include "notes/schedules/HostFamiglie.h"
#include "notes/schedules/PaginaValori.h"

#include <QWidget>

namespace qv {

class kxExplorerBar;

class frmSchedaValori : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    frmSchedaValori(const DefinizionePagina& d, const QString& cForm, QWidget* parent = nullptr);

    // The row the page is opened for: its code (or tag) and its schedule number.
    void Imposta(const AperturaMembro& a);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QWidget* Controllo(const QString& cNome) const { return m_scheda.Controllo(cNome); }
    const ModelloPagina& Modello() const { return m_modello; }

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LeggiInput(const ArrayDati& aDati);
    void MostraTotali();

    ModelloPagina m_modello;
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QWidget* m_corInput0 = nullptr;
    SchedaCostruita m_scheda;
    QString m_cCodice;
    int m_nScheda = 0;
    bool m_lCaricata = false;
};

// The host of the tagged value pages: opens any member of the family modally for a notes row,
// or creates its window for a command key.
HostFamiglia HostPaginaValori();

} // namespace qv
