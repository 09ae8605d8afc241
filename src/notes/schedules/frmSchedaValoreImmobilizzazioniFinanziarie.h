#pragma once
// The fair value of financial fixed assets: the list of the catalogue lines of the schedule
// (full or abridged, by the parameter "Filtro"), and on the card of a line the grid of its
// detail rows, each added, changed or deleted through the internal card. The table is written
// first; the grid is read again from it after every change, whether it succeeded or not.

#include "framework/kxExplorerBarEventi.h"
#include "notes/schedules/MotoreElenchi.h"

#include <QWidget>

class QLineEdit;
class QTableView;

namespace qv {

class kxExplorerBar;
class kxGriglia;

class frmSchedaValoreImmobilizzazioniFinanziarie : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmSchedaValoreImmobilizzazioniFinanziarie(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTableView* dbgElenco() const { return m_dbgElenco; }
    kxGriglia* grdInput0() const { return m_grdInput0; }
    QLineEdit* Casella(int n) const { return m_caselle[n]; }
    const QString& MastroCorrente() const { return m_cMastroCorrente; }

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void SchedaInternaVisualizza(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione, bool& Annulla) override;
    void SchedaInternaConferma(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione, bool& Annulla) override;
    void SchedaInternaElimina(ArrayDati& aDati, uint8_t& nScheda, bool& Annulla) override;

    // Reads the grid again from the table; false (after a message) when it could not.
    bool CaricaGriglia();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int RigaSelezionata() const;   // from 1, 0 none
    // The amount of box n (1 or 2) to store: as loaded while its text is as shown.
    Importo ImportoScheda(const ArrayDati& aDati, int n) const;
    // The detail's id on grid row nRiga.
    long IdRiga(int nRiga) const;

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    kxGriglia* m_grdInput0 = nullptr;
    QLineEdit* m_caselle[3] = {};
    QString m_cMastroCorrente;
    long m_nIDDettaglio = 0;
    // The amounts put on the internal card and the texts their boxes showed.
    Importo m_aCaricati[2];
    QString m_aTestiCaricati[2];
};

} // namespace qv
