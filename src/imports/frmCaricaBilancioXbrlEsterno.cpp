/*
 * Holds the file pieces shared by the imports' forms (the replaceable picker, the input card, the
 * validation read and the XML viewer) and the form that imports an XBRL instance. The browse
 * button reads the file and shows its summary. Validation reads the named file again, then asks
 * ScegliDestinazioneXbrl for the target. Confirmation imports m_istanza into m_destinazione under
 * a wait window, then empties the box, the summary, the instance and the target. m_lInCorso
 * refuses a second validation while an import runs, since events are let through during it.
 */
#include "imports/frmCaricaBilancioXbrlEsterno.h"

#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/kxSistema.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/OkPredefinito.h"
#include "platform/ApriDocumento.h"
#include "shell/mMenuPrincipale.h"

#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

namespace {

const QString CAPTION = QStringLiteral("Carica File Xbrl Esterno");

SceltaFileXbrl& SceltaInstallata()
{
    // One picker for the whole program, held in a function-local static; while it is empty, the
    // system dialog is used.
    static SceltaFileXbrl f;
    return f;
}

} // namespace

void ImpostaSceltaFileXbrl(SceltaFileXbrl f) { SceltaInstallata() = std::move(f); }

QString ScegliFileEsterno(QWidget* proprietario, const QString& cFiltro, const QString& cIniziale)
{
    if (SceltaInstallata())
        return SceltaInstallata()(proprietario, cFiltro, cIniziale);
    return QFileDialog::getOpenFileName(proprietario, QString(), cIniziale, cFiltro);
}

bool FileEsternoValido(const QString& cCaption, QLineEdit* txtFileName, const std::function<bool(const QString&)>& fLeggi)
{
    // A blank name shows the error and skips fLeggi. Both that case and a refused file end at the
    // focus and false below.
    if (txtFileName->text().trimmed().isEmpty())
        MostraMessaggio(QStringLiteral("Campo ") + cCaption + QStringLiteral(" obbligatorio!"), msErrore,
                        QStringLiteral("ERRORE!!!"));
    else if (fLeggi(txtFileName->text()))
        return true;
    txtFileName->setFocus();
    return false;
}

SchedaFileEsterno CreaSchedaFileEsterno(QWidget* form, const QString& cEtichetta, const QString& cSuggerimentoNome,
                                        const QString& cSuggerimentoSfoglia)
{
    SchedaFileEsterno f;
    f.scheda = new QFrame(form);
    f.scheda->setObjectName(QStringLiteral("corInput_0"));
    f.griglia = new QGridLayout(f.scheda);
    auto* etcLabel = new QLabel(cEtichetta, f.scheda);
    etcLabel->setObjectName(QStringLiteral("etcLabel"));
    f.txtFileName = new QLineEdit(f.scheda);
    f.txtFileName->setObjectName(QStringLiteral("txtFileName"));
    f.txtFileName->setToolTip(cSuggerimentoNome);
    f.cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), f.scheda);
    f.cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    f.cmdSfoglia->setToolTip(cSuggerimentoSfoglia);
    f.griglia->addWidget(etcLabel, 0, 0, 1, 2);
    f.griglia->addWidget(f.txtFileName, 1, 0);
    f.griglia->addWidget(f.cmdSfoglia, 1, 1);
    return f;
}

void VisualizzaFileXml(const QString& cFile)
{
    // A copy under a fixed name, so that the system opens it with its XML viewer.
    const QString cCopia = CartellaTemporanea() + QStringLiteral("Visualizza.xml");
    // The old copy is removed first, because QFile::copy does not overwrite an existing file; if
    // the copy fails, nothing is opened.
    QFile::remove(cCopia);
    if (QFile::copy(cFile, cCopia))
        ApriDocumentoAvvisando(cCopia);
}

frmCaricaBilancioXbrlEsterno::frmCaricaBilancioXbrlEsterno(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCaricaBilancioXbrlEsterno"));
    setWindowTitle(CAPTION);
    setWindowFlags(windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    resize(PixelDa(11280), PixelDa(7320));

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    ImpostaOkPredefinito(this, m_kxExplorerBar1);

    const SchedaFileEsterno f =
        CreaSchedaFileEsterno(this, QStringLiteral("Seleziona File Bilancio Xbrl da importare:"),
                              QStringLiteral("Inserire il file Xbrl da caricare"), QStringLiteral("Ricerca il file Bilancio Xbrl esterno"));
    QFrame* scheda = f.scheda;
    QGridLayout* g = f.griglia;
    m_txtFileName = f.txtFileName;
    ImpostaSolaLettura(m_txtFileName);
    m_cmdSfoglia = f.cmdSfoglia;
    connect(m_cmdSfoglia, &QPushButton::clicked, this, &frmCaricaBilancioXbrlEsterno::cmdSfoglia_Click);
    auto* label1 = new QLabel(QStringLiteral("(importa Anagrafica, Bilancio e Nota Integrativa)"), scheda);
    label1->setObjectName(QStringLiteral("Label1"));
    m_etcXml = new QLabel(scheda);
    m_etcXml->setObjectName(QStringLiteral("etcXml"));
    m_etcXml->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_etcXml->setWordWrap(true);
    g->addWidget(label1, 2, 0, 1, 2);
    g->addWidget(m_etcXml, 3, 0, 1, 2);
    // Row 3, the summary, takes the spare height, so the card's other rows stay at the top.
    g->setRowStretch(3, 1);
}

bool frmCaricaBilancioXbrlEsterno::CaricaFile(const QString& cPercorso)
{
    QString cErrore;
    // The instance is replaced even when reading fails, so a refused file leaves an invalid
    // m_istanza rather than the previous one.
    m_istanza = IstanzaLetta::Leggi(cPercorso, &cErrore);
    if (m_istanza.Valida())
        return true;
    // Any open wait window is closed before the error message is shown.
    AttesaCorrente().Chiudi();
    m_etcXml->clear();
    MostraMessaggio(cErrore, msErrore, windowTitle());
    return false;
}

void frmCaricaBilancioXbrlEsterno::cmdSfoglia_Click()
{
    const QString c = ScegliFileEsterno(this, QStringLiteral("File Xbrl o Xml (*.Xbrl *.xbrl *.Xml *.xml);;Tutti i file (*)"),
                                 m_txtFileName->text().isEmpty() ? QDir::homePath() : m_txtFileName->text());
    // Cancelling leaves the box and the loaded instance as they were.
    if (c.isEmpty())
        return;
    m_txtFileName->setText(c);
    if (CaricaFile(c))
        m_etcXml->setText(RiepilogoIstanzaXbrl(m_istanza));
}

// ---- Framework events ------------------------------------------------------------------------

void frmCaricaBilancioXbrlEsterno::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // One input card: aDati has the single entry 0, linked to the file box.
    nInput = 1;
    if (Progettazione())
        setWindowTitle(objectName() + QStringLiteral(" - ") + windowTitle());
}

void frmCaricaBilancioXbrlEsterno::InizializzaInput(ArrayDati& aDati)
{
    CollegaControllo(*aDati[0], m_txtFileName);
    aDati[0]->ImpostaCaption(QStringLiteral("Nome file"));
    aDati[0]->ImpostaTipo(tdTesto);
}

void frmCaricaBilancioXbrlEsterno::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/,
                                               bool& /*AnnullaComando*/)
{
    // Only command type 2 named VisualizzaXML, and only with a file named, is acted on; every
    // other command is ignored here.
    if (nTipo != 2 || cComando != QLatin1String("VisualizzaXML") || m_txtFileName->text().isEmpty())
        return;
    VisualizzaFileXml(m_txtFileName->text());
}

// Always reports the card as unchanged.
void frmCaricaBilancioXbrlEsterno::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata) { lModificata = false; }

void frmCaricaBilancioXbrlEsterno::SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo)
{
    // Only the whole-form check (NESSUNA_SCHEDA) is handled; checks of single cards pass
    // untouched.
    if (nControllo != NESSUNA_SCHEDA)
        return;
    // Events are let through during an import, so a second OK can arrive; it is cancelled here.
    if (m_lInCorso) {
        Annulla = true;
        return;
    }
    // The file is read again now, and what is checked here is what the confirmation imports.
    if (!FileEsternoValido(aDati[0]->Caption(), m_txtFileName, [this](const QString& c) { return CaricaFile(c); })) {
        Annulla = true;
        return;
    }
    // A Nessuna target cancels the OK, so confirmation never runs without a target.
    m_destinazione = ScegliDestinazioneXbrl(m_istanza, windowTitle());
    if (m_destinazione.tipo == TipoDestinazioneXbrl::Nessuna)
        Annulla = true;
}

void frmCaricaBilancioXbrlEsterno::SchedaConferma(ArrayDati& aDati, long& /*IDRecord*/, bool& /*Annulla*/,
                                                  QString& /*cErrore*/)
{
    m_lInCorso = true;
    FinestraAttesa& attesa = AttesaCorrente();
    attesa.Msg(QStringLiteral("Attendere prego, lettura file Xbrl in corso..."), false, 2);
    attesa.Mostra();
    m_cmdSfoglia->setEnabled(false);
    // Events pass so that the wait window and the disabled button appear before the long import;
    // m_lInCorso covers whatever these events trigger.
    LasciaPassareEventi();
    const bool lFatto = ImportaIstanzaXbrl(m_istanza, m_destinazione, windowTitle(),
                                           [this](const QString& c) { m_etcXml->setText(m_etcXml->text() + c); });
    attesa.Chiudi();
    m_cmdSfoglia->setEnabled(true);
    m_lInCorso = false;
    // Successful or not (a failure has been told and changed nothing), the form closes.
    if (lFatto)
        MostraMessaggio(QStringLiteral("Importazione eseguita con successo!\r\n\r\nVerificare i risultati."),
                        msInformazione, windowTitle());
    // Whatever the outcome, the name, summary, instance and target are emptied, so the next import
    // needs a file chosen again.
    aDati[0]->ImpostaValore(QString());
    m_etcXml->clear();
    m_istanza = IstanzaLetta();
    m_destinazione = DestinazioneXbrl();
}

} // namespace qv
