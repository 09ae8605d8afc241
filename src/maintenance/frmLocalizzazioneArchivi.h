#pragma once
// The data-folder dialog: the user chooses and checks the folder that holds (or will hold) the
// program's data, on the first start, when the data cannot be reached and to move them. The
// dialog only chooses: the caller reads cNuovoPercorso and lCreaStruttura and does the rest.
// A host form of the framework control with one input card and one field, txtTarget.

#include "framework/kxExplorerBarEventi.h"
#include "maintenance/LocalizzazioneArchivi.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class kxExplorerBar;

class frmLocalizzazioneArchivi : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmLocalizzazioneArchivi(QWidget* parent = nullptr);

    // Set by the caller before the window is shown.
    QString cPercorsoPrecedente;          // data folder in use, ending in "/"; empty when none
    QString cDatabase = DATABASE_STUDIO;  // the file that marks existing data
    // Read by the caller once the window has closed.
    QString cNuovoPercorso;               // the new data folder, ending in "/"; empty: none confirmed
    bool lCreaStruttura = false;          // the new folder holds no cDatabase

    // State of the card.
    uint8_t nModalita() const { return m_nModalita; }
    const QString& cSuffissoArchivi() const { return m_cSuffissoArchivi; }
    const QString& cServer() const { return m_parti.cServer; }
    const QString& cPercorsoBase() const { return m_parti.cPercorsoBase; }
    const QString& cPercorsoArchivi() const { return m_parti.cPercorsoArchivi; }
    const QString& cCodaDati() const { return m_parti.cCodaDati; }

    // The mode's texts on the card; any other value changes nothing.
    void ImpostaModalita(uint8_t nModo);
    void ScomponiPercorso(const QString& cPercorso);
    // Checks the path and keeps the suffix that reaches its data folder; returns the verdict.
    uint8_t VerificaPercorso(const QString& cPercorso);
    // Checks the path box and shows the verdict under it.
    void MostraEsitoPercorso();
    // The folder picker.
    void cmdSfoglia_Click();

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QLineEdit* txtTarget() const { return m_txtTarget; }
    QPushButton* cmdSfoglia() const { return m_cmdSfoglia; }
    // etcLabel(n), n from 0 to 5 (4 does not exist).
    QLabel* etcLabel(int n) const;

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaAzzera(ArrayDati& aDati, QString& cIntestazione) override;
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QLineEdit* m_txtTarget = nullptr;
    QPushButton* m_cmdSfoglia = nullptr;
    QLabel* m_etcLabel[6] = {};

    uint8_t m_nModalita = mlSpostamento;
    QString m_cSuffissoArchivi;
    PartiPercorso m_parti;
    bool m_lCentrata = false;
};

// What the dialog gives back.
struct EsitoLocalizzazione {
    QString cNuovoPercorso;       // empty when no new folder was confirmed
    bool lCreaStruttura = false;  // the data structure must be created in the new folder
};

// Shows the dialog modally (no owner) for the data folder in use cPercorsoPrecedente (empty
// when none is registered) and returns its outputs; the dialog is gone afterwards.
EsitoLocalizzazione MostraLocalizzazioneArchivi(const QString& cPercorsoPrecedente,
                                                const QString& cDatabase = DATABASE_STUDIO);

// Runs the dialog until it closes; tests install their own (fill the box, press OK) instead of
// a modal loop. An empty function restores the modal window.
using EsecutoreLocalizzazione = std::function<void(frmLocalizzazioneArchivi&)>;
void ImpostaEsecutoreLocalizzazione(EsecutoreLocalizzazione f);

} // namespace qv
