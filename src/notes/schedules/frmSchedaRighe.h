#pragma once
// The window of the line schedules (frmSchedaGaranzieReali, frmSchedaOriginePatrimonio,
// frmSchedaCreditiFinanziarieDebiti): the list of the catalogue's lines and the card of one line,
// built from the member's definition; the engine (MotoreRighe) holds the values and the rules.

#include "framework/kxExplorerBarEventi.h"
#include "notes/schedules/SchedaRighe.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QTableView;

namespace qv {

class kxExplorerBar;

class frmSchedaRighe : public QWidget, public EventiExplorerBar {
    Q_OBJECT
    // The code of the notes row the guarantees are opened from (set before the form shows).
    Q_PROPERTY(QString cGaranzieCodiceCee READ CodiceRiga WRITE ImpostaCodiceRiga)

public:
    frmSchedaRighe(TipoRighe tipo, QWidget* parent = nullptr);
    ~frmSchedaRighe() override;

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTableView* dbgElenco() const { return m_dbgElenco; }
    MotoreRighe& Motore() { return *m_motore; }
    QWidget* Controllo(const QString& cNome) const { return m_controlli.value(cNome); }
    QWidget* Campo(int n) const;
    QLabel* Etichetta(const QString& cNome) const;
    QString CodiceRiga() const { return m_cCodiceRiga; }
    void ImpostaCodiceRiga(const QString& c);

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

private:
    void LeggiCampi();
    void AggiornaTotale();
    void AggiornaQuotaResidua();
    void SegnaDati();

    TipoRighe m_tipo;
    QString m_cParametro;
    QString m_cCodiceRiga = QStringLiteral("GaranzieReali");
    std::unique_ptr<MotoreRighe> m_motore;
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    QFrame* m_corInput = nullptr;
    QHash<QString, QWidget*> m_controlli;
    bool m_lDatiSegnati = false;
};

} // namespace qv
