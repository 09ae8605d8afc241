/*
 * Runs the cards of two document catalogues through kxExplorerBar's card events. The base class
 * lays out number, title and note fields in twips and links them to the bar's data array. It also
 * loads, checks, saves and deletes against whatever catalogue the subclass returns from
 * Catalogo(). It remembers the loaded ID, order number and file name, so a row's own number is not
 * taken for a duplicate and the save knows the old file. frmDocumentiStandard gives new rows a
 * first file and can open it at once in the word processor, refusing to close meanwhile.
 * frmElaborazioneDocumenti sends new rows to the wizard and opens files in the desktop's RTF
 * program.
 */
#include "documents/frmCatalogoDocumenti.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/mDittaInLinea.h"
#include "documents/frmSelezionaMacro.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "notes/GrigliaNote.h"
#include "documents/SessioneEditor.h"
#include "shell/kxComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTimer>

namespace qv {

namespace {

// Indexes into the bar's data array, in the order InizializzaInput links them. CAMPO_APRI exists
// only in the standard form, which is why that form asks for 4 inputs and the other for 3.
enum : uint8_t { CAMPO_NUMERO = 0, CAMPO_TITOLO = 1, CAMPO_NOTE = 2, CAMPO_APRI = 3 };

// Parents the widget to the container, names it and places it. Position and size are twips,
// converted by RettangoloPixel.
template <typename W>
W* In(W* w, QWidget* parent, const char* cNome, int x, int y, int nLarghezza, int nAltezza)
{
    w->setParent(parent);
    w->setObjectName(QLatin1String(cNome));
    w->setGeometry(RettangoloPixel(QRect(x, y, nLarghezza, nAltezza)));
    return w;
}

QLabel* Etichetta(QWidget* p, const char* cNome, const QString& c, int x, int y, int w, int h)
{
    auto* l = In(new QLabel(c), p, cNome, x, y, w, h);
    l->setWordWrap(true);
    return l;
}

// A label that acts as a link.
QLabel* Collegamento(QWidget* p, const char* cNome, const QString& c, int x, int y, int w, int h)
{
    QLabel* l = Etichetta(p, cNome, c, x, y, w, h);
    l->setStyleSheet(QStringLiteral("color: #0000FF; text-decoration: underline;"));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// Calls f on every mouse button release over the watched object and swallows that event; all other
// events pass through. Being a child of the watched object, it is deleted with it.
class Clic : public QObject {
public:
    Clic(QObject* o, std::function<void()> f) : QObject(o), m_f(std::move(f)) { o->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            m_f();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_f;
};

} // namespace

// ---- The shared card -------------------------------------------------------------------------

frmCatalogoDocumenti::frmCatalogoDocumenti(const QString& cNome, const QString& cCaption, const QString& cCornice,
                                           int nLarghezza, int nAltezza, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(cNome);
    // The window deletes itself when closed; Modifica guards against this with a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(cCaption);
    setFixedSize(PixelDa(nLarghezza), PixelDa(nAltezza));
    CentraForm(this);

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_corInput0 = new QFrame(this);
    m_corInput0->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(m_corInput0, cCornice);
    QWidget* c = m_corInput0;
    Etichetta(c, "etcLabel_0", QStringLiteral("Numero d'ordine"), 120, 120, 1215, 255);
    m_txtNumero = In(new QLineEdit, c, "txtNumero", 1440, 120, 855, 285);
    m_txtNumero->setProperty("Tag", QStringLiteral("*"));
    Etichetta(c, "etcLabel_1", QStringLiteral("Titolo del documento"), 120, 840, 975, 495);
    m_txtTitolo = In(new QPlainTextEdit, c, "txtTitolo", 960, 840, 4695, 885);
    m_txtTitolo->setTabChangesFocus(true);
    Etichetta(c, "etcLabel_2", QStringLiteral("Note"), 120, 2280, 615, 255);
    m_txtNote = In(new QPlainTextEdit, c, "txtNote", 960, 2280, 4695, 1035);
    m_txtNote->setTabChangesFocus(true);
    m_etcLabel4 = Collegamento(c, "etcLabel_4", QStringLiteral("Apri documento"), 2220, 4020, 1455, 255);
    new Clic(m_etcLabel4, [this] { ApriDocumentoScheda(); });
    // The card starts hidden. ValidaCampo checks nothing while it is not visible.
    c->hide();

    // The number is checked as soon as its editing finishes, not only when the card is confirmed.
    connect(m_txtNumero, &QLineEdit::editingFinished, this, [this] { ValidaCampo(CAMPO_NUMERO); });
}

frmCatalogoDocumenti::~frmCatalogoDocumenti()
{
    // The fields lose the focus while the window goes: nothing is to be checked then.
    m_txtNumero->disconnect(this);
}

// The number is digits only, at most 4 characters and required. The title is required and at most
// 200 characters, and the note is free text.
void frmCatalogoDocumenti::InizializzaInput(ArrayDati& aDati)
{
    DatoScheda& n = *aDati[CAMPO_NUMERO];
    CollegaControllo(n, m_txtNumero);
    n.ImpostaCaption(QStringLiteral("Numero d'ordine"));
    n.ImpostaTipo(tdCifre);
    n.ImpostaLunghezzaMassima(4);
    n.ImpostaObbligatorio(true);
    DatoScheda& t = *aDati[CAMPO_TITOLO];
    CollegaControllo(t, m_txtTitolo);
    t.ImpostaCaption(QStringLiteral("Titolo del documento"));
    t.ImpostaTipo(tdTesto);
    t.ImpostaLunghezzaMassima(200);
    t.ImpostaObbligatorio(true);
    DatoScheda& note = *aDati[CAMPO_NOTE];
    CollegaControllo(note, m_txtNote);
    note.ImpostaCaption(QStringLiteral("Note"));
    note.ImpostaTipo(tdTesto);
}

// The bar's DatiValidate sets Cancel when the field fails. The field is marked validated only when
// it was not cancelled.
void frmCatalogoDocumenti::ValidaCampo(uint8_t nCampo)
{
    if (!m_corInput0->isVisible())
        return;
    bool Cancel = false;
    m_kxExplorerBar1->DatiValidate(Cancel, nCampo);
    m_kxExplorerBar1->aDati(nCampo).ImpostaValidato(!Cancel);
}

void frmCatalogoDocumenti::SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& /*cIntestazione*/, uint8_t& /*nScheda*/)
{
    // The ID is stored before the read, so later checks exclude this row even when the read fails.
    // On failure the message is shown and the fields keep whatever they held.
    m_nIDCaricato = IDRecord;
    try {
        const DocumentoCatalogo d = LeggiDocumento(Catalogo(), IDRecord);
        aDati[CAMPO_NUMERO]->ImpostaValore(d.nNumeroOrdine);
        m_nNumeroOrdineCaricato = d.nNumeroOrdine;
        aDati[CAMPO_TITOLO]->ImpostaValore(d.cTitolo);
        m_cNomeFileCaricato = NomeFileDocumento(d.cTitolo);
        aDati[CAMPO_NOTE]->ImpostaValore(d.cNote);
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msErrore, windowTitle());
    }
}

DocumentoCatalogo frmCatalogoDocumenti::DocumentoScheda() const
{
    DocumentoCatalogo d;
    d.nID = m_nIDCaricato;
    // A number that does not parse becomes 0.
    d.nNumeroOrdine = m_txtNumero->text().trimmed().toInt();
    d.cTitolo = m_txtTitolo->toPlainText();
    d.cNote = m_txtNote->toPlainText();
    return d;
}

// nControllo names the field being checked. NESSUNA_SCHEDA means the whole card, in which case
// both the number and the title checks run.
void frmCatalogoDocumenti::SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo)
{
    const CatalogoDocumento cat = Catalogo();
    if (nControllo == CAMPO_NUMERO || nControllo == NESSUNA_SCHEDA) {
        bool lNumero = false;
        const int n = m_txtNumero->text().trimmed().toInt(&lNumero);
        // Anything above 32767 is refused before any lookup, and the focus goes back to the
        // number.
        if (lNumero && n > 32767) {
            MostraMessaggio(QStringLiteral("Numero d'ordine non valido: il massimo è 32767."), msErrore,
                            QStringLiteral("Avvertenza"));
            Annulla = true;
            m_txtNumero->setFocus();
            return;
        }
        // A number equal to the loaded one is the row's own, so no lookup is made. Otherwise
        // RigaConNumero looks for another row, excluding this ID, that already has it.
        if (lNumero && n != m_nNumeroOrdineCaricato) {
            std::optional<long> nAltro;
            try {
                nAltro = RigaConNumero(cat, n, m_nIDCaricato);
            } catch (const std::exception& e) {
                MostraMessaggio(TestoEccezione(e), msErrore, windowTitle());
                Annulla = true;
                return;
            }
            if (nAltro) {
                Annulla = true;
                if (MostraMessaggio(aDati[CAMPO_NUMERO]->Caption() + QStringLiteral(" esistente. Vuoi modificarlo?"),
                                    msSINO | msDomanda, windowTitle()) == mrSI) {
                    const long nID = *nAltro;
                    // The move to the other row is queued with a zero delay, so it runs after this
                    // check has returned with Annulla set.
                    QTimer::singleShot(0, this, [this, nID] { m_kxExplorerBar1->ModificaScheda(nID, 1); });
                }
                return;
            }
        }
    }
    if (nControllo == CAMPO_TITOLO || nControllo == NESSUNA_SCHEDA) {
        // An empty answer accepts the title; any other text is the reason shown to the user.
        const QString c = VerificaTitoloDocumento(cat.cCartella, m_txtTitolo->toPlainText(), m_cNomeFileCaricato);
        if (!c.isEmpty()) {
            MostraMessaggio(c, msErrore, QStringLiteral("Avvertenza"));
            m_txtTitolo->setFocus();
            Annulla = true;
        }
    }
}

void frmCatalogoDocumenti::SchedaConferma(ArrayDati& /*aDati*/, long& IDRecord, bool& Annulla, QString& cErrore)
{
    // For a new row (ID 0) the subclass's FileNuovo may supply the first file's bytes; an existing
    // row passes none. SalvaDocumento also gets the previously loaded file name.
    DocumentoCatalogo d = DocumentoScheda();
    d.nID = IDRecord;
    try {
        const std::optional<QByteArray> b = d.nID == 0 ? FileNuovo() : std::nullopt;
        SalvaDocumento(Catalogo(), d, m_cNomeFileCaricato, b ? &*b : nullptr);
    } catch (const std::exception& e) {
        // A failed save hands its text back through cErrore and leaves the loaded values as they
        // were.
        Annulla = true;
        cErrore = TestoEccezione(e);
        return;
    }
    // The ID set by the save goes back to the bar. The loaded values now describe the stored row,
    // so the next check treats it as its own.
    IDRecord = d.nID;
    m_nIDCaricato = d.nID;
    m_nNumeroOrdineCaricato = d.nNumeroOrdine;
    m_cNomeFileCaricato = NomeFileDocumento(d.cTitolo);
}

void frmCatalogoDocumenti::SchedaElimina(ArrayDati& /*aDati*/, long& IDRecord, bool& Annulla)
{
    // Annulla starts true, so a read error, a No answer or a failed delete all keep the row; it is
    // cleared only after the delete succeeds.
    Annulla = true;
    const CatalogoDocumento cat = Catalogo();
    DocumentoCatalogo d;
    try {
        d = LeggiDocumento(cat, IDRecord);
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msErrore, windowTitle());
        return;
    }
    // Number 12 and title "Lettera" give the catalogue's question, a line break, then "12 -
    // Lettera?".
    const QString cDomanda = cat.cDomandaElimina + QStringLiteral("\r\n")
                             + (QString::number(d.nNumeroOrdine) + QStringLiteral(" - ") + d.cTitolo).trimmed() + u'?';
    if (MostraMessaggio(cDomanda, msSINO | msDomanda | msSecondoPulsante, windowTitle()) != mrSI)
        return;
    QString cAvviso;
    try {
        cAvviso = EliminaDocumento(cat, IDRecord);
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msErrore, windowTitle());
        return;
    }
    Annulla = false;
    // The row is already gone; a non-empty text from EliminaDocumento is only a warning.
    if (!cAvviso.isEmpty())
        MostraMessaggio(cAvviso, msAttenzione, windowTitle());
}

// ---- Standard documents -----------------------------------------------------------------------

frmDocumentiStandard::frmDocumentiStandard(QWidget* parent)
    : frmCatalogoDocumenti(QStringLiteral("frmDocumentiStandard"), QStringLiteral("Gestione Documenti Standard"),
                           QStringLiteral("Documento standard"), 9480, 6360, parent)
{
    m_etcLabel5 = In(new QLabel(QStringLiteral("Attendere, caricamento programma in corso...")), m_corInput0, "etcLabel_5",
                     60, 3540, 5655, 375);
    m_etcLabel5->setAlignment(Qt::AlignCenter);
    QFont f = m_etcLabel5->font();
    f.setPointSize(12);
    f.setBold(true);
    m_etcLabel5->setFont(f);
    m_etcLabel5->hide();
    m_chkApri = In(new QCheckBox(QStringLiteral("Apri file dopo la creazione")), m_corInput0, "chkApri", 120, 4020, 2120, 255);
}

frmDocumentiStandard::~frmDocumentiStandard() = default;

void frmDocumentiStandard::InizializzaForm(QString& cDatabase, uint8_t& nInput)
{
    // Fixes the catalogue for the form's life; Catalogo() returns this copy.
    m_catalogo = CatalogoStandard();
    cDatabase = m_catalogo.cCartella + QStringLiteral("Catalogo");
    // Opens the documents database only when it is not already open; closeEvent closes it.
    if (!DatabaseAperto(DB_DOCUMENTI))
        ApriDatabase(pDoc, QStringLiteral("Catalogo"), DB_DOCUMENTI);
    try {
        // A failed install only warns, and the form goes on opening.
        InstallaDocumentiStandard();
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msAttenzione, windowTitle());
    }
    nInput = 4;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmDocumentiStandard::InizializzaInput(ArrayDati& aDati)
{
    frmCatalogoDocumenti::InizializzaInput(aDati);
    CollegaControllo(*aDati[CAMPO_APRI], m_chkApri);
    aDati[CAMPO_APRI]->ImpostaCaption(QStringLiteral("Apri file dopo la creazione"));
}

// A blank card gets the next free order number, and the loaded state is reset (ID 0, number 0, no
// file). This way the number check and the save treat it as a new row.
void frmDocumentiStandard::SchedaAzzera(ArrayDati& aDati, QString& /*cIntestazione*/)
{
    try {
        aDati[CAMPO_NUMERO]->ImpostaValore(ProssimoNumeroOrdine(m_catalogo));
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msAttenzione, windowTitle());
    }
    m_lNuovoDocumento = true;
    m_cNomeFileCaricato.clear();
    m_nNumeroOrdineCaricato = 0;
    m_nIDCaricato = 0;
}

void frmDocumentiStandard::SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda)
{
    // A loaded row is never opened after saving, so the box is cleared.
    m_lNuovoDocumento = false;
    m_chkApri->setChecked(false);
    frmCatalogoDocumenti::SchedaCarica(aDati, IDRecord, cIntestazione, nScheda);
}

std::optional<QByteArray> frmDocumentiStandard::FileNuovo()
{
    // The test sheet is produced only when the note is exactly NOTA_FOGLIO_PROVA and the year's
    // database is open; otherwise the empty skeleton.
    if (m_txtNote->toPlainText() == NOTA_FOGLIO_PROVA && DatabaseAperto(DB_ESERCIZIO))
        return FoglioProvaMacro();
    return ScheletroDocumento();
}

void frmDocumentiStandard::SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore)
{
    // Read before the base confirm, which sees the card as it was when the user confirmed.
    const bool lApri = m_lNuovoDocumento && m_chkApri->isChecked();
    frmCatalogoDocumenti::SchedaConferma(aDati, IDRecord, Annulla, cErrore);
    if (Annulla || !lApri)
        return;
    m_lNuovoDocumento = false;
    Modifica(NomeFileDocumento(m_txtTitolo->toPlainText()));
}

void frmDocumentiStandard::SchedaVisualizza(ArrayDati& /*aDati*/, int& nTipo, uint8_t& /*nScheda*/)
{
    // The checkbox shows only on a new card in card view, and the link only on a stored one.
    m_chkApri->setVisible(nTipo == vsScheda && m_lNuovoDocumento);
    m_etcLabel4->setVisible(nTipo == vsScheda && !m_lNuovoDocumento);
    m_etcLabel5->hide();
}

void frmDocumentiStandard::ApriDocumentoScheda()
{
    // A second click while a document is open does nothing.
    if (m_lInModifica)
        return;
    // The file name comes from the title before the bar stores the card.
    const QString cNome = NomeFileDocumento(m_txtTitolo->toPlainText());
    m_kxExplorerBar1->Conferma();
    if (TrovaFileDocumento(m_catalogo.cCartella, cNome).isEmpty()) {
        MostraMessaggio(QStringLiteral("Il file specificato non esiste!"), msErrore, windowTitle());
        return;
    }
    Modifica(cNome);
}

void frmDocumentiStandard::Modifica(const QString& cNome)
{
    m_lInModifica = true;
    m_etcLabel5->show();
    // Lets the wait label be painted before the call, which does not return until the editing
    // ends.
    QCoreApplication::processEvents();
    QPointer<QWidget> io(this);
    // The form may be deleted during the call. The QPointer then turns null, and no member is
    // touched afterwards.
    ApriDocumentoInEditor(cNome, m_catalogo.cCartella, this);
    if (!io)
        return;
    m_etcLabel5->hide();
    m_lInModifica = false;
}

void frmDocumentiStandard::closeEvent(QCloseEvent* e)
{
    // Not while the word processor is open on one of its documents.
    if (m_lInModifica) {
        e->ignore();
        return;
    }
    if (DatabaseAperto(DB_DOCUMENTI))
        ChiudiDatabase(DB_DOCUMENTI);
    QWidget::closeEvent(e);
}

// ---- Documents of the year --------------------------------------------------------------------

frmElaborazioneDocumenti::frmElaborazioneDocumenti(QWidget* parent)
    : frmCatalogoDocumenti(QStringLiteral("frmElaborazioneDocumenti"), QStringLiteral("Elaborazione / Gestione Documenti"),
                           QStringLiteral("Documento elaborato"), 9465, 6585, parent)
{
    m_txtTitolo->setObjectName(QStringLiteral("txtTitoloModifica"));
}

void frmElaborazioneDocumenti::InizializzaForm(QString& cDatabase, uint8_t& nInput)
{
    // The year's database path is the firm's folder plus "Esercizio" and the current year code.
    cDatabase = Percorso(pDitta) + QStringLiteral("Esercizio") + DittaInLinea().cEsercizioCodice;
    nInput = 3;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmElaborazioneDocumenti::SchedaAggiungi(bool& Annulla)
{
    // New documents come from the wizard only.
    Annulla = true;
    // Queued, so the Add returns cancelled before the wizard's modal loop starts.
    QTimer::singleShot(0, this, &frmElaborazioneDocumenti::AvviaWizard);
}

void frmElaborazioneDocumenti::SchedaVisualizza(ArrayDati& /*aDati*/, int& nTipo, uint8_t& /*nScheda*/)
{
    m_etcLabel4->setVisible(nTipo == vsScheda);
    m_txtTitolo->setVisible(nTipo == vsScheda);
}

void frmElaborazioneDocumenti::AvviaWizard()
{
    MostraFormModale(QStringLiteral("frmWizard"), this, [](QObject*) {});
    // Reads the list again so that the rows the wizard made appear.
    m_kxExplorerBar1->RileggeDatabase();
}

void frmElaborazioneDocumenti::ApriDocumentoScheda()
{
    const QString cNome = NomeFileDocumento(m_txtTitolo->toPlainText());
    m_kxExplorerBar1->Conferma();
    const QString cFile = TrovaFileDocumento(CatalogoElaborati().cCartella, cNome);
    if (cFile.isEmpty()) {
        MostraMessaggio(QStringLiteral("Il file specificato non esiste!"), msErrore, windowTitle());
        return;
    }
    QString cErrore;
    // ApriFileRtf does not wait for the program. When it fails, its reason, if any, is added on a
    // new line of the message.
    if (!ApriFileRtf(cFile, cErrore))
        MostraMessaggio(QStringLiteral("Impossibile aprire il documento ") + cFile
                            + (cErrore.isEmpty() ? QString() : QStringLiteral("\r\n") + cErrore),
                        msErrore, windowTitle());
}

void ElencoDocumentiStandard(QLineEdit* objCodice, QWidget* objDescrizione)
{
    // Allows only one picker. The static QPointer turns null when the picker, which deletes itself
    // on close, is gone, so the next call opens a new one.
    static QPointer<frmDocumentiStandard> picker;
    if (picker)
        return;
    picker = new frmDocumentiStandard(nullptr);
    picker->show();
    picker->kxExplorerBar1()->Ricerca(1, objCodice, objDescrizione);
}

} // namespace qv
