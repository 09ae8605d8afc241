/*
 * Loads an exported XML file of accounting data into the year's database, using the same file
 * card, picker and viewer as the XBRL form. The browse button reads the file into m_esportazione.
 * Validation reads the named file again, compares its tax code with the company's and asks before
 * overwriting. Confirmation writes through ScriviDatiEsterni under a wait window, warns of
 * accounts not placed, and clears the file and the export whatever the result.
 */
#include "imports/frmCaricaDatiEsterni.h"

#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/kxRighe.h"
#include "core/kxServizi.h"
#include "core/kxSistema.h"
#include "framework/DatoSchedaQt.h"
#include "framework/OkPredefinito.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "imports/frmCaricaBilancioXbrlEsterno.h"
#include "shell/mMenuPrincipale.h"

#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

namespace {

const QString CAPTION = QStringLiteral("Carica dati esterni");

} // namespace

frmCaricaDatiEsterni::frmCaricaDatiEsterni(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCaricaDatiEsterni"));
    setWindowTitle(CAPTION);
    setWindowFlags(windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    resize(PixelDa(11250), PixelDa(6105));

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    ImpostaOkPredefinito(this, m_kxExplorerBar1);

    const SchedaFileEsterno f = CreaSchedaFileEsterno(this, QStringLiteral("Seleziona File da importare:"),
                                                      QStringLiteral("Inserire il file Xbrl da caricare"),
                                                      QStringLiteral("Ricerca il file esterno"));
    m_txtFileName = f.txtFileName;
    m_cmdSfoglia = f.cmdSfoglia;
    connect(m_cmdSfoglia, &QPushButton::clicked, this, &frmCaricaDatiEsterni::cmdSfoglia_Click);
    // Row 2, below the card's label and file rows, takes the spare height.
    f.griglia->setRowStretch(2, 1);
}

bool frmCaricaDatiEsterni::LeggiFileXml(const QString& cPercorso)
{
    QString cErrore;
    // Replaced even on failure, so a refused file never leaves an earlier export to be written.
    m_esportazione = EsportazioneLetta::Leggi(cPercorso, &cErrore);
    if (m_esportazione.Valida())
        return true;
    AttesaCorrente().Chiudi();
    MostraMessaggio(cErrore, msErrore, windowTitle());
    return false;
}

void frmCaricaDatiEsterni::cmdSfoglia_Click()
{
    const QString c = ScegliFileEsterno(this, QStringLiteral("File Xml (*.Xml *.xml *.XML)"),
                                        m_txtFileName->text().isEmpty() ? QDir::homePath() : m_txtFileName->text());
    if (c.isEmpty())
        return;
    m_txtFileName->setText(c);
    // The result is unused here: a refusal has already been told, and validation reads the file
    // again.
    LeggiFileXml(c);
}

// ---- Framework events ------------------------------------------------------------------------

void frmCaricaDatiEsterni::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    nInput = 1;
    if (Progettazione())
        setWindowTitle(objectName() + QStringLiteral(" - ") + windowTitle());
}

void frmCaricaDatiEsterni::InizializzaInput(ArrayDati& aDati)
{
    CollegaControllo(*aDati[0], m_txtFileName);
    aDati[0]->ImpostaCaption(QStringLiteral("Nome file"));
    aDati[0]->ImpostaTipo(tdTesto);
}

void frmCaricaDatiEsterni::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // Only command type 2 named VisualizzaXML, with a file named, opens the viewer.
    if (nTipo == 2 && cComando == QLatin1String("VisualizzaXML") && !m_txtFileName->text().isEmpty())
        VisualizzaFileXml(m_txtFileName->text());
}

void frmCaricaDatiEsterni::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata) { lModificata = false; }

void frmCaricaDatiEsterni::SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo)
{
    if (nControllo != NESSUNA_SCHEDA)
        return;
    // The file named now is read now: the tax code checked is the one of the text written.
    if (!FileEsternoValido(aDati[0]->Caption(), m_txtFileName, [this](const QString& c) { return LeggiFileXml(c); })) {
        Annulla = true;
        return;
    }
    QString cCodiceDitta;
    try {
        // With no row or a blank code, cCodiceDitta stays empty and the check below is skipped, so
        // a company without a tax code accepts any file.
        if (const auto r = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT CodiceFiscale FROM DatiDitta")))
            cCodiceDitta = r->Testo(QStringLiteral("CodiceFiscale")).trimmed();
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msErrore, windowTitle());
        Annulla = true;
        return;
    }
    // Only the company's code is trimmed; the export's code is compared exactly as CodiceFiscale
    // returns it, case included.
    if (!cCodiceDitta.isEmpty() && cCodiceDitta != m_esportazione.CodiceFiscale()) {
        MostraMessaggio(QStringLiteral("Codice Fiscale non corrispondente!\nNON è possibile continuare!"), msErrore,
                        windowTitle());
        Annulla = true;
        return;
    }
    // Any answer other than yes cancels.
    if (MostraMessaggio(QStringLiteral("AVVERTENZA:\nI dati attuali verranno sovrascritti.\nVuoi continuare?"),
                        msSINO + msDomanda + msSecondoPulsante, windowTitle()) != mrSI)
        Annulla = true;
}

void frmCaricaDatiEsterni::SchedaConferma(ArrayDati& aDati, long& /*IDRecord*/, bool& /*Annulla*/, QString& /*cErrore*/)
{
    FinestraAttesa& attesa = AttesaCorrente();
    attesa.Msg(QStringLiteral("Attendere prego, caricamento dati in corso..."), false, 2);
    attesa.Mostra();
    m_cmdSfoglia->setEnabled(false);
    // Events pass so that the wait window shows before the write starts.
    LasciaPassareEventi();
    QString cErrore;
    EsitoContiImportati esito;
    try {
        // Any std::exception from the write is kept as text. The failure message then says nothing
        // was changed, relying on the transaction in ScriviDatiEsterni being left unconfirmed.
        esito = ScriviDatiEsterni(m_esportazione, DB_ESERCIZIO);
    } catch (const std::exception& e) {
        cErrore = TestoEccezione(e);
    }
    attesa.Chiudi();
    m_cmdSfoglia->setEnabled(true);
    // Accounts not placed are warned of only after a successful write, and before the success
    // message.
    if (cErrore.isEmpty() && !esito.nonCollocati.isEmpty())
        MostraMessaggio(MessaggioNonCollocati(esito.nonCollocati), msAttenzione, windowTitle());
    if (cErrore.isEmpty())
        MostraMessaggio(QStringLiteral("Importazione eseguita con successo!"), msInformazione, windowTitle());
    else
        MostraMessaggio(QStringLiteral("Importazione NON eseguita: nessun dato è stato modificato.\n") + cErrore, msErrore,
                        windowTitle());
    // The export and the name are cleared on success and failure alike, so the next import needs a
    // file read again.
    m_esportazione = EsportazioneLetta();
    aDati[0]->ImpostaValore(QString());
}

} // namespace qv
