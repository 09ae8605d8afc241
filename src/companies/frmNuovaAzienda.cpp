/*
 * Collects the code, name and first-year dates of a new company and hands them to CreaAzienda,
 * together with the flag that puts the company in line. The constructor creates the widgets in the
 * order of the data slots: 0 code, 1 name, 2 start, 3 end and 4 check box. ValidaInUscita ties the
 * code and the two date fields to those indices, which come back as nControllo in SchedaValidate.
 * Each reset proposes the whole previous calendar year and checks the box.
 */
#include "companies/frmNuovaAzienda.h"

#include "companies/GestioneAziende.h"
#include "companies/OperazioniAziende.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxExplorerBar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

frmNuovaAzienda::frmNuovaAzienda(QWidget* parent)
    : FormAziende(QStringLiteral("frmNuovaAzienda"), QStringLiteral("Nuova azienda"), false, parent)
{
    m_txtSigla = AggiungiCampo(QStringLiteral("txtSigla"), QStringLiteral("Sigla azienda"));
    m_txtRagioneSociale = AggiungiCampo(QStringLiteral("txtRagioneSociale"), QStringLiteral("Denominazione"));
    AggiungiEtichetta(QStringLiteral("etcEsercizio"), QStringLiteral("Esercizio "));
    m_txtInizio = AggiungiCampo(QStringLiteral("txtInizioEsercizio"), QStringLiteral("Data inizio"));
    m_txtFine = AggiungiCampo(QStringLiteral("txtFineEsercizio"), QStringLiteral("Data fine"));
    m_chkAzienda = new QCheckBox(QStringLiteral("Metti in linea l'azienda"), corInput());
    m_chkAzienda->setObjectName(QStringLiteral("chkAzienda"));
    AggiungiRiga(QString(), m_chkAzienda);
    // Only letters and digits, upper case, as they are typed.
    connect(m_txtSigla, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString c = SoloAlfanumerici(t, true);
        // Writing back re-emits textChanged, but the second pass finds nothing to change, so the
        // filtering stops after one round.
        if (c != t)
            m_txtSigla->setText(c);
    });
    ValidaInUscita(m_txtSigla, 0);
    ValidaInUscita(m_txtInizio, 2);
    ValidaInUscita(m_txtFine, 3);
}

void frmNuovaAzienda::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // Four typed fields plus the check box make slots 0 to 4.
    nInput = 5;
    CaptionProgettazione();
}

void frmNuovaAzienda::InizializzaInput(ArrayDati& aDati)
{
    struct Campo {
        QWidget* w;
        const char* cEtichetta;
        int nTipo;
        int nLunghezza;
    };
    const Campo campi[] = {{m_txtSigla, "Sigla", tdSigla, 16},
                           {m_txtRagioneSociale, "Ragione sociale", tdTesto, 60},
                           {m_txtInizio, "Inizio esercizio", tdData, 0},
                           {m_txtFine, "Fine esercizio", tdData, 0}};
    for (size_t n = 0; n < std::size(campi); ++n) {
        DatoScheda& d = *aDati[n];
        CollegaControllo(d, campi[n].w);
        d.ImpostaCaption(QString::fromUtf8(campi[n].cEtichetta));
        d.ImpostaTipo(campi[n].nTipo);
        // A length of 0 in the table means no maximum is set, as for the two dates.
        if (campi[n].nLunghezza)
            d.ImpostaLunghezzaMassima(campi[n].nLunghezza);
        d.ImpostaObbligatorio(true);
    }
    aDati[0]->ImpostaCampoCodice(true);
    CollegaControllo(*aDati[4], m_chkAzienda);
    aDati[4]->ImpostaCaption(QStringLiteral("Azienda in linea"));
    // After the check box, focus goes to the OK button of the bar.
    aDati[4]->ImpostaControlloSuccessivo(kxExplorerBar1()->ButtonOK());
}

void frmNuovaAzienda::SchedaAzzera(ArrayDati& aDati, QString& /*cIntestazione*/)
{
    // The proposal runs from January 1 to December 31 of the year before the one Oggi() returns.
    const int nAnno = Oggi().year() - 1;
    aDati[2]->ImpostaValore(QDate(nAnno, 1, 1));
    aDati[3]->ImpostaValore(QDate(nAnno, 12, 31));
    m_chkAzienda->setChecked(true);
}

void frmNuovaAzienda::SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo)
{
    // The code is checked again on OK: the folder may have appeared meanwhile.
    if (nControllo == 0 || nControllo == NESSUNA_SCHEDA) {
        const QString cCodice = aDati[0]->ValoreTesto().trimmed();
        // A code that is already taken returns at once, so the date bounds below are not touched
        // on that pass.
        if (SiglaOccupata(cCodice)) {
            MostraMessaggio(QStringLiteral("Sigla azienda già esistente!"), msErrore, QStringLiteral("Nuova azienda"));
            Annulla = true;
            m_txtSigla->setFocus();
            return;
        }
    }
    // Each date bounds the other: the start becomes the end's minimum and the end becomes the
    // start's maximum. Both are refreshed when either field is left or on OK.
    if (nControllo == 2 || nControllo == NESSUNA_SCHEDA)
        aDati[3]->ImpostaValoreMinimo(aDati[2]->Valore());
    if (nControllo == 3 || nControllo == NESSUNA_SCHEDA)
        aDati[2]->ImpostaValoreMassimo(aDati[3]->Valore());
}

void frmNuovaAzienda::SchedaConferma(ArrayDati& aDati, long& /*IDRecord*/, bool& /*Annulla*/, QString& /*cErrore*/)
{
    // Successful or not (the user has been told), the form closes.
    CreaAzienda({aDati[0]->ValoreTesto(), aDati[1]->ValoreTesto(), aDati[2]->ValoreData(), aDati[3]->ValoreData(),
                 m_chkAzienda->isChecked()},
                windowTitle());
}

void frmNuovaAzienda::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // Only type-2 menu commands named OstrelXp are handled here; any other command passes through
    // untouched.
    if (nTipo == 2 && cComando == QLatin1String("OstrelXp"))
        AvviaContabilita(windowTitle());
}

} // namespace qv
