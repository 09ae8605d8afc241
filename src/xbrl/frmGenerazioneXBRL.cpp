/*
 * Runs the XBRL generation dialog for the company and year in line. SchedaCarica proposes the file
 * name and sets the two cash-flow options from what the year holds. SchedaValidate checks, in
 * order, whether the year can have an instance, the name rule, the replacement of an instance of
 * the other layout and the cash-flow question; any refusal sets Annulla. SchedaConferma and Stampa
 * share Genera, which builds the parameters from the company in line plus the two checkboxes and
 * shows any failure or warnings itself. Confirm writes to the year's documents folder; print card
 * 0 writes a preview into the temporary folder.
 */
#include "xbrl/frmGenerazioneXBRL.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/kxSistema.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/OkPredefinito.h"
#include "platform/ApriDocumento.h"
#include "shell/mMenuPrincipale.h"
#include "xbrl/ControlloIstanza.h"
#include "xbrl/GeneraIstanza.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace qv {

namespace {

const QString CAPTION = QStringLiteral("Generazione file XBRL");
// The characters a file name may not hold: their keys do nothing in the name box.
const QString TASTI_VIETATI = QStringLiteral("\"*/:<>?\\|");

// Places a widget at a rectangle given in the framework's units, converted by RettangoloPixel, and
// returns it so that creation and placement fit in one expression.
template <typename W>
W* In(W* w, int x, int y, int larghezza, int altezza)
{
    w->setGeometry(RettangoloPixel(QRect(x, y, larghezza, altezza)));
    return w;
}

// The element names the check accepts: what the reference tables and the writers know; any
// name when the reference database is not open.
std::function<bool(const QString&)> ElementiNoti()
{
    // An empty function is returned here. The set is copied into the closure, so it stays valid
    // after this call returns.
    if (!DatabaseAperto(DB_TABELLE))
        return {};
    const QSet<QString> s = ElementiNotiIstanza(DB_TABELLE);
    return [s](const QString& n) { return s.contains(n); };
}

} // namespace

// A fixed-size dialog with only a title and a close button; WA_DeleteOnClose frees it when it is
// closed.
frmGenerazioneXBRL::frmGenerazioneXBRL(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGenerazioneXBRL"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CAPTION);
    setFixedSize(PixelDa(11400), PixelDa(5400));
    // Centred on the primary screen's free area; without a screen the dialog keeps its default
    // position.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    ImpostaOkPredefinito(this, m_kxExplorerBar1);

    auto* scheda = new QFrame(this);
    scheda->setObjectName(QStringLiteral("corInput_0"));
    // Stores each label in m_etcLabel at index n, which must be 0 to 6. Labels 1 and 2 are created
    // empty and are filled by SchedaCarica with the folder and the layout.
    const auto etichetta = [this, scheda](int n, const QString& c, int x, int y, int w, int h) {
        m_etcLabel[n] = In(new QLabel(c, scheda), x, y, w, h);
        m_etcLabel[n]->setObjectName(QStringLiteral("etcLabel_%1").arg(n));
        m_etcLabel[n]->setWordWrap(true);
    };
    etichetta(5, QStringLiteral("Percorso di destinazione:"), 120, 120, 2400, 255);
    etichetta(1, QString(), 2520, 120, 4900, 495);
    etichetta(0, QStringLiteral("Nome del file .XBRL:"), 120, 720, 2400, 255);
    m_txtFile = In(new QLineEdit(scheda), 2520, 690, 4900, 315);
    m_txtFile->setObjectName(QStringLiteral("txtFile"));
    m_txtFile->setAlignment(Qt::AlignHCenter);
    QFont f = m_txtFile->font();
    f.setBold(true);
    m_txtFile->setFont(f);
    ImpostaTag(m_txtFile, QStringLiteral("*"));
    m_txtFile->installEventFilter(this);
    etichetta(2, QString(), 120, 1200, 7300, 255);
    etichetta(3, QStringLiteral("(per modificare il formato, eseguire: Modifica -> Azienda Dati Cee)"), 120, 1470, 7300, 255);
    etichetta(6, QStringLiteral("Opzione Rendiconto "), 120, 1920, 2400, 255);
    m_chkIncludiIndiretto = In(new QCheckBox(QStringLiteral("INCLUDI Prospetto metodo Indiretto"), scheda), 2520, 1920, 4900, 255);
    m_chkIncludiIndiretto->setObjectName(QStringLiteral("chkIncludiIndiretto"));
    m_chkIncludiDiretto = In(new QCheckBox(QStringLiteral("INCLUDI Prospetto metodo Diretto"), scheda), 2520, 2220, 4900, 255);
    m_chkIncludiDiretto->setObjectName(QStringLiteral("chkIncludiDiretto"));
    etichetta(4,
              QStringLiteral("La generazione dell'istanza xbrl deve essere rieseguita dopo qualsiasi modifica al Bilancio o "
                             "alla Nota Integrativa, prima della validazione o visualizzazione"),
              120, 2700, 7300, 735);
    scheda->hide();

    // Print card 0: the preview.
    auto* stampa = new QFrame(this);
    stampa->setObjectName(QStringLiteral("corStampa_0"));
    In(new QLabel(QStringLiteral("L'anteprima scrive l'istanza nella cartella temporanea e la apre con il programma "
                                 "associato ai file .xml."),
                  stampa),
       120, 120, 7300, 495)
        ->setWordWrap(true);
    stampa->hide();
}

bool frmGenerazioneXBRL::eventFilter(QObject* o, QEvent* e)
{
    // Only keys that type exactly one character are examined, and returning true swallows a
    // forbidden one. Every other event goes on to QWidget; the full name rule is still applied in
    // SchedaValidate and in Stampa.
    if (o == m_txtFile && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.size() == 1 && TASTI_VIETATI.contains(t))
            return true;
    }
    return QWidget::eventFilter(o, e);
}

// ---- Framework events ------------------------------------------------------------------------

void frmGenerazioneXBRL::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    nInput = 3;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmGenerazioneXBRL::InizializzaInput(ArrayDati& aDati)
{
    CollegaControllo(*aDati[0], m_txtFile);
    CollegaControllo(*aDati[1], m_chkIncludiIndiretto);
    CollegaControllo(*aDati[2], m_chkIncludiDiretto);
    aDati[0]->ImpostaCaption(QStringLiteral("Nome file"));
    aDati[0]->ImpostaTipo(tdTesto);
    // The name is typed without its extension, up to 200 characters, and the framework treats it
    // as mandatory.
    aDati[0]->ImpostaLunghezzaMassima(200);
    aDati[0]->ImpostaObbligatorio(true);
}

void frmGenerazioneXBRL::SchedaCarica(ArrayDati& aDati, long& /*IDRecord*/, QString& /*cIntestazione*/, uint8_t& /*nScheda*/)
{
    const DittaInLineaRecord& d = DittaInLinea();
    m_etcLabel[1]->setText(Percorso(pDocumentiEsercizio));
    aDati[0]->ImpostaValore(NomeFileXbrlProposto(d.cDittaCodice, d.cEsercizioCodice));
    m_etcLabel[2]->setText(QStringLiteral("Bilancio in formato ")
                           + (d.lBilancioAbbreviato ? QStringLiteral("ABBREVIATO") : QStringLiteral("ESTESO")));

    const RendicontiPresenti r = LeggiRendicontiPresenti();
    // Each option is ticked and usable only when its statement has data. An empty statement leaves
    // the option unticked, disabled and labelled as empty, so the user cannot include it.
    const auto imposta = [](QCheckBox* c, bool lPresente, const QString& cPresente, const QString& cVuoto) {
        c->setChecked(lPresente);
        c->setEnabled(lPresente);
        c->setText(lPresente ? cPresente : cVuoto);
    };
    imposta(m_chkIncludiIndiretto, r.lIndiretto, QStringLiteral("Includi Rendiconto Finanziario INDIRETTO"),
            QStringLiteral("Rendiconto Finanziario Indiretto vuoto"));
    imposta(m_chkIncludiDiretto, r.lDiretto, QStringLiteral("Includi Rendiconto Finanziario DIRETTO"),
            QStringLiteral("Rendiconto Finanziario Diretto vuoto"));
}

void frmGenerazioneXBRL::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata) { lModificata = false; }

void frmGenerazioneXBRL::SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo)
{
    if (nControllo != NESSUNA_SCHEDA)
        return;
    // A year the register would refuse is told before anything is written.
    QString cRifiuto;
    // A database error raised while checking is shown as the refusal itself, so it also stops the
    // write.
    try {
        cRifiuto = MotivoIstanzaNonGenerabile();
    } catch (const ErroreDatabase& x) {
        cRifiuto = x.Descrizione();
    }
    if (!cRifiuto.isEmpty()) {
        MostraMessaggio(cRifiuto, msErrore, windowTitle());
        Annulla = true;
        return;
    }
    const QString cMotivo = MotivoNomeFileXbrlNonValido(aDati[0]->ValoreTesto());
    if (!cMotivo.isEmpty()) {
        MostraMessaggio(cMotivo, msErrore, windowTitle());
        Annulla = true;
        m_txtFile->setFocus();
        return;
    }
    // An instance of the other layout under the same name is replaced only when the user says so.
    const bool lAbbreviato = DittaInLinea().lBilancioAbbreviato;
    const QString cNomeFile = aDati[0]->ValoreTesto() + QStringLiteral(".xbrl");
    // The question is asked only when an existing file reports a layout and that layout differs
    // from the year's. Any answer but yes cancels and returns focus to the name.
    if (const std::optional<bool> lEsistente = FormatoIstanzaEsistente(Percorso(pDocumentiEsercizio) + cNomeFile);
        lEsistente && *lEsistente != lAbbreviato
        && MostraMessaggio(DomandaSostituzioneIstanza(cNomeFile, lAbbreviato), msSINO | msDomanda | msSecondoPulsante,
                           windowTitle())
               != mrSI) {
        Annulla = true;
        m_txtFile->setFocus();
        return;
    }
    // ChiedereRendiconto decides from the layout and the two options whether to ask. Here a no
    // cancels without moving focus.
    if (ChiedereRendiconto(lAbbreviato, m_chkIncludiIndiretto->isChecked(),
                           m_chkIncludiDiretto->isChecked())
        && MostraMessaggio(DomandaRendiconto(), msSINO | msDomanda | msSecondoPulsante, windowTitle()) != mrSI)
        Annulla = true;
}

bool frmGenerazioneXBRL::Genera(const QString& cPercorso)
{
    ParametriIstanza p = ParametriDittaInLinea();
    p.lIncludiIndiretto = m_chkIncludiIndiretto->isChecked();
    p.lIncludiDiretto = m_chkIncludiDiretto->isChecked();
    EsitoGenerazioneXbrl e;
    // A database error becomes the result's error text, so it reaches the user through the same
    // message as a failed write.
    try {
        e = GeneraFileXbrl(cPercorso, p, ElementiNoti());
    } catch (const ErroreDatabase& x) {
        e.cErrore = x.Descrizione();
    }
    if (!e.Riuscito()) {
        MostraMessaggio(MessaggioErroreXbrl(e), msErrore, windowTitle());
        return false;
    }
    // Warnings are shown but do not make the write fail.
    if (!e.aAvvisi.isEmpty())
        MostraMessaggio(MessaggioAvvisiXbrl(e.aAvvisi), msAttenzione, windowTitle());
    return true;
}

void frmGenerazioneXBRL::SchedaConferma(ArrayDati& aDati, long& /*IDRecord*/, bool& /*Annulla*/, QString& /*cErrore*/)
{
    // The wait window goes up and both bar buttons are switched off before the write, and
    // LasciaPassareEventi runs before the blocking call.
    FinestraAttesa& attesa = AttesaCorrente();
    attesa.Msg(QStringLiteral("Attendere prego, generazione file XBRL in corso..."), false, 2);
    attesa.Mostra();
    m_kxExplorerBar1->ButtonANNULLA()->setEnabled(false);
    m_kxExplorerBar1->ButtonOK()->setEnabled(false);
    LasciaPassareEventi();

    const QString cCartella = Percorso(pDocumentiEsercizio);
    const QString cFile = cCartella + aDati[0]->ValoreTesto() + QStringLiteral(".xbrl");
    bool lScritto = false;
    {
        // The wait window goes and the buttons come back also when the check or the write fails.
        struct Ripristino {
            FinestraAttesa& a;
            kxExplorerBar* b;
            ~Ripristino()
            {
                a.Chiudi();
                b->ButtonANNULLA()->setEnabled(true);
                b->ButtonOK()->setEnabled(true);
            }
        } r{attesa, m_kxExplorerBar1};
        lScritto = Genera(cFile);
    }
    // Genera has already shown the failure.
    if (!lScritto)
        return;
    if (MostraMessaggio(MessaggioSuccessoXbrl(cCartella), msSINO | msDomanda, windowTitle()) != mrSI)
        return;
    // The clipboard is cleared and then given the full path of the written file, before the
    // validation address is opened.
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(cFile);
    ApriDocumentoAvvisando(IndirizzoValidazioneXbrl(), windowTitle());
}

void frmGenerazioneXBRL::Stampa(uint8_t& nScheda)
{
    if (nScheda != 0)
        return;
    LasciaPassareEventi();
    const QString cNome = m_kxExplorerBar1->aDati(0).ValoreTesto();
    const QString cMotivo = MotivoNomeFileXbrlNonValido(cNome);
    if (!cMotivo.isEmpty()) {
        MostraMessaggio(cMotivo, msErrore, windowTitle());
        return;
    }
    const QString cFile = CartellaTemporanea() + cNome + QStringLiteral(".xml");
    if (Genera(cFile))
        ApriDocumentoAvvisando(cFile, windowTitle());
}

void frmGenerazioneXBRL::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // Only a command of type 2 named "Infocamere" is handled; it opens the same validation address
    // as the one offered after a successful write.
    if (nTipo == 2 && cComando == QLatin1String("Infocamere"))
        ApriDocumentoAvvisando(IndirizzoValidazioneXbrl(), windowTitle());
}

} // namespace qv
