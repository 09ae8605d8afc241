#pragma once
// The window of the movement schedules (frmSchedaImmobilizzazioni, frmSchedaPatrimonio,
// frmSchedaFondi): the list of the lines of the schedule's catalogue and the card of one line,
// built from the definition of the member. The engine (MotoreMovimenti) holds the amounts and
// the checks; the form binds them to the controls.

#include "framework/kxExplorerBarEventi.h"
#include "notes/schedules/SchedaMovimenti.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QTableView;

namespace qv {

class kxExplorerBar;

class frmSchedaMovimenti : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    // tipo: the member; the schedule number and "Mastro" are read when the form initialises.
    frmSchedaMovimenti(TipoMovimenti tipo, QWidget* parent = nullptr);
    ~frmSchedaMovimenti() override;

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTableView* dbgElenco() const { return m_dbgElenco; }
    MotoreMovimenti& Motore() { return *m_motore; }
    // A control of the card by name (text boxes "txt...", labels "etc...").
    QWidget* Controllo(const QString& cNome) const { return m_controlli.value(cNome); }
    QLineEdit* Campo(int n) const;
    QLabel* Etichetta(const QString& cNome) const;
    // "Suggerisci un ricalcolo valori": the suggestion, then the check.
    void etcRicalcola_Click();

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    // The lines are the catalogue's: none is added or deleted here.
    void SchedaAggiungi(bool& Annulla) override { Annulla = true; }
    void SchedaElimina(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& Annulla) override { Annulla = true; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LeggiCampi();
    void ScriviCampi();
    void VerificaCoerenzaBilancio();
    void ImpostaColore(int nCampo, bool lRosso);
    void MostraCampiSlot();
    void SegnaDati();

    TipoMovimenti m_tipo;
    std::unique_ptr<MotoreMovimenti> m_motore;
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    QFrame* m_corInput = nullptr;
    QHash<QString, QWidget*> m_controlli;
    bool m_lDatiSegnati = false;
};

} // namespace qv
