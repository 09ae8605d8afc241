/*
 * Duplicates the company in line under a new code. The constructor builds a sentence naming the
 * company in line around a label that is filled at input setup. It adds a code field kept to
 * upper-case letters and digits, and a hidden waiting notice. Validation refuses when no company
 * is in line or when the code already names an entry of the companies folder. Confirm shows the
 * notice while DuplicaAzienda runs.
 */
#include "companies/frmSalvaConNomeAzienda.h"

#include "companies/GestioneAziende.h"
#include "companies/OperazioniAziende.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoSchedaQt.h"

#include <QLabel>
#include <QLineEdit>

namespace qv {

frmSalvaConNomeAzienda::frmSalvaConNomeAzienda(QWidget* parent)
    : FormAziende(QStringLiteral("frmSalvaConNomeAzienda"), QStringLiteral("Salva con nome azienda"), false, parent)
{
    AggiungiEtichetta(QStringLiteral("etcLabel_0"), QStringLiteral("L'azienda attualmente in linea "));
    m_etcLabel1 = AggiungiEtichetta(QStringLiteral("etcLabel_1"));
    AggiungiEtichetta(QStringLiteral("etcLabel_2"), QStringLiteral("verrà duplicata con un'altra sigla."));
    m_txtSigla = AggiungiCampo(QStringLiteral("txtSigla"), QStringLiteral("Inserire la nuova sigla"));
    m_etcLabel5 = AggiungiEtichetta(QStringLiteral("etcLabel_5"), QStringLiteral("Attendere prego, duplicazione azienda in corso....."));
    m_etcLabel5->hide();
    connect(m_txtSigla, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString c = SoloAlfanumerici(t, true);
        if (c != t)
            m_txtSigla->setText(c);
    });
}

void frmSalvaConNomeAzienda::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // A single data slot, the new code.
    nInput = 1;
    CaptionProgettazione();
}

void frmSalvaConNomeAzienda::InizializzaInput(ArrayDati& aDati)
{
    CollegaControllo(*aDati[0], m_txtSigla);
    aDati[0]->ImpostaCaption(QStringLiteral("Nuova sigla"));
    aDati[0]->ImpostaTipo(tdSigla);
    aDati[0]->ImpostaLunghezzaMassima(16);
    aDati[0]->ImpostaObbligatorio(true);
    aDati[0]->ImpostaCampoCodice(true);
    // Read from the company in line when the inputs are set up, shown as code - name.
    m_etcLabel1->setText(DittaInLinea().cDittaCodice + QStringLiteral(" - ") + DittaInLinea().cDittaDescrizione);
}

void frmSalvaConNomeAzienda::SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& /*nControllo*/)
{
    if (DittaInLinea().cDittaCodice.isEmpty()) {
        MostraMessaggio(QStringLiteral("Nessuna ditta in linea!"), msErrore, windowTitle());
        Annulla = true;
    }
    // The typed code, trimmed, is looked up among the entries of the pDit folder.
    if (EsisteVoce(Percorso(pDit), aDati[0]->ValoreTesto().trimmed())) {
        MostraMessaggio(QStringLiteral("Sigla azienda già esistente!"), msAttenzione, windowTitle());
        Annulla = true;
    }
}

void frmSalvaConNomeAzienda::SchedaConferma(ArrayDati& aDati, long& /*IDRecord*/, bool& /*Annulla*/, QString& /*cErrore*/)
{
    m_etcLabel5->show();
    // Processes pending events so the notice appears on screen before DuplicaAzienda runs.
    LasciaPassareEventi();
    DuplicaAzienda(aDati[0]->ValoreTesto(), windowTitle());
    // Hidden again once DuplicaAzienda returns.
    m_etcLabel5->hide();
}

} // namespace qv
