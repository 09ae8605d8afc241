#pragma once
// The window of every list schedule and register: the browse list of its table and one card
// made from its definition (MotoreElenchi). The framework control drives the record workflow;
// the form binds the card to the engine and adds what a member has of its own (the total, the
// variation, the captions of the kind, the registers' fragment and previews).

#include "framework/kxExplorerBarEventi.h"
#include "notes/schedules/MotoreElenchi.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QLabel;
class QTableView;

namespace qv {

class kxExplorerBar;

class frmElenco : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    frmElenco(const DefinizioneElenco& d, ContestoElenco ctx, QWidget* parent = nullptr);

    const DefinizioneElenco& Definizione() const { return m_d; }
    const ContestoElenco& Contesto() const { return m_ctx; }
    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTableView* dbgElenco() const { return m_dbgElenco; }
    // The box of field n, the total label, a balance label.
    QWidget* Casella(int n) const { return m_caselle.value(n); }
    QWidget* Casella(const QString& cControllo) const { return Casella(m_d.IndiceCampo(cControllo)); }
    QLabel* EtichettaTotale() const { return m_etcTotale; }
    QLabel* EtichettaCampo(int n) const;
    QWidget* Controllo(const QString& cNome) const;
    // The card's values by column, as the engine takes them.
    ValoriElenco ValoriScheda() const;

    // Whether the schedule holds data, and the marks it leaves, as when it closes.
    std::optional<bool> VerificaSchedaCompilata();

    // Opens a modal member of the family until it closes; tests install their own.
    using EsecutoreModale = std::function<void(QWidget*)>;
    static void ImpostaEsecutoreModale(EsecutoreModale f);
    static void EseguiModale(QWidget* f);

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaAzzera(ArrayDati& aDati, QString& cIntestazione) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void SchedaElimina(ArrayDati& aDati, long& IDRecord, bool& Annulla) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;

private:
    void MostraValoriBilancio();
    void MostraTotale(Importo t);
    void AggiornaTotale();
    void AggiornaVariazione();
    void LasciaCampo(int n);
    void AnteprimaRtf();
    void AiutoProspettoLeasing();
    QString TestoColonnaElenco(int nColonna) const;

    DefinizioneElenco m_d;
    ContestoElenco m_ctx;
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    QWidget* m_corInput0 = nullptr;
    QHash<int, QWidget*> m_caselle;
    QHash<QString, QWidget*> m_controlli;
    QLabel* m_etcTotale = nullptr;
};

} // namespace qv
