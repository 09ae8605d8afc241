/*
 * Builds a developer test form that hosts the explorer bar over a list, two input frames and a
 * print frame, and answers the bar's callbacks against one table of its own SQLite file.
 * InizializzaForm creates the file when missing and opens the connection, and all instances share
 * it through a function-local counter; the destructor closes it when the last counting form goes.
 * The card callbacks read, write and delete one row by Id through that connection, so they rely on
 * InizializzaForm having run. The internal-card callbacks copy one grid row to and from two line
 * edits, and m_nRigaInterna carries the row from Visualizza to Conferma.
 */
#include "framework/frmProvaControllo.h"

#include "core/kxSistema.h"
#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/kxSistema.h"
#include "core/schema/SqliteStrutture.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxElenco.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "stampa/MotoreStampa.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace qv {

namespace {

// Gives the frame only its object name; its geometry is left unset, unlike the controls placed
// inside it through In.
QFrame* NuovaCornice(const QString& cNome, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(cNome);
    return f;
}

// Places a control at twips inside its frame.
template <typename W>
W* In(W* w, int x, int y, int larghezza, int altezza)
{
    // Returning the widget lets creation, placement and assignment be chained in one expression,
    // as the constructor does.
    w->setGeometry(RettangoloPixel(QRect(x, y, larghezza, altezza)));
    return w;
}

QLabel* Etichetta(const QString& c, QWidget* parent, int x, int y)
{
    // Every label gets the same 1500 by 285 twip box, so starting at x 120 it ends at 1620 and the
    // edit fields at x 1700 leave an 80 twip gap.
    return In(new QLabel(c, parent), x, y, 1500, 285);
}

// Every instance reads and writes through this one connection name, which is why the open count
// below is shared.
const QString CONNESSIONE = QStringLiteral("dbProvaControllo");

QString& PercorsoDatabase()
{
    // One path for all instances; empty means Database falls back to the temporary folder.
    static QString c;
    return c;
}

int& ConnessioniAperte()
{
    // How many live forms have opened the connection and not yet released it.
    static int n = 0;
    return n;
}

} // namespace

frmProvaControllo::frmProvaControllo(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmProvaControllo"));
    // Closing the window destroys the form, and the destructor is what gives back its share of the
    // connection.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Prova del controllo"));
    resize(PixelDa(10800), PixelDa(7200));

    m_kxExplorerBar1 = new kxExplorerBar(this, this);

    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    QFrame* c0 = NuovaCornice(QStringLiteral("corInput_0"), this);
    Etichetta(QStringLiteral("Codice"), c0, 120, 200);
    m_txtCodice = In(new QLineEdit(c0), 1700, 180, 1500, 315);
    m_txtCodice->setObjectName(QStringLiteral("txtCodice"));
    Etichetta(QStringLiteral("Descrizione"), c0, 120, 700);
    m_txtDescrizione = In(new QLineEdit(c0), 1700, 680, 4500, 315);
    m_txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));

    QFrame* c1 = NuovaCornice(QStringLiteral("corInput_1"), this);
    Etichetta(QStringLiteral("Note"), c1, 120, 200);
    m_txtNote = In(new QLineEdit(c1), 1700, 180, 4500, 315);
    m_txtNote->setObjectName(QStringLiteral("txtNote"));
    Etichetta(QStringLiteral("Tipo"), c1, 120, 700);
    m_cboTipo = In(new QComboBox(c1), 1700, 680, 2500, 315);
    m_cboTipo->setObjectName(QStringLiteral("cboTipo"));
    m_cboTipo->addItems({QStringLiteral("Ordinario"), QStringLiteral("Straordinario")});
    m_cboTipo->setProperty("Tag", QStringLiteral("*"));
    m_grdInput1 = In(new kxGriglia(c1), 120, 1200, 6000, 2000);
    m_grdInput1->setObjectName(QStringLiteral("grdInput1"));
    // Column order matters: later code addresses cells by number, with Riga as column 1 and
    // Importo as column 2.
    m_grdInput1->AggiungiColonna(QStringLiteral("Riga"), QStringLiteral("Riga"));
    m_grdInput1->AggiungiColonna(QStringLiteral("Importo"), QStringLiteral("Importo"));

    // The internal card of card 2: one row of the grid, laid over the grid.
    QFrame* i1 = NuovaCornice(QStringLiteral("corScheda_1"), c1);
    // Same twip rectangle as grdInput1, so when shown the card covers the grid exactly.
    In(i1, 120, 1200, 6000, 2000);
    i1->setFrameShape(QFrame::StyledPanel);
    // Without a filled background the grid underneath would show through the card.
    i1->setAutoFillBackground(true);
    Etichetta(QStringLiteral("Riga"), i1, 120, 200);
    m_txtRiga = In(new QLineEdit(i1), 1700, 180, 4000, 315);
    m_txtRiga->setObjectName(QStringLiteral("txtRiga"));
    Etichetta(QStringLiteral("Importo"), i1, 120, 700);
    m_txtImportoRiga = In(new QLineEdit(i1), 1700, 680, 2000, 315);
    m_txtImportoRiga->setObjectName(QStringLiteral("txtImportoRiga"));
    // Starts hidden, so at first the grid is what is visible.
    i1->hide();

    QFrame* s0 = NuovaCornice(QStringLiteral("corStampa_0"), this);
    m_chkDettaglio = In(new QCheckBox(QStringLiteral("Stampa con dettaglio"), s0), 120, 200, 3500, 315);
    m_chkDettaglio->setObjectName(QStringLiteral("chkDettaglio"));
}

frmProvaControllo::~frmProvaControllo()
{
    // The last form open closes the connection.
    if (m_lConnessione && --ConnessioniAperte() == 0 && DatabaseAperto(CONNESSIONE))
        ChiudiDatabase(CONNESSIONE);
}

// Static and shared. It only affects forms whose InizializzaForm runs after the call, because the
// path is read there.
void frmProvaControllo::ImpostaDatabase(const QString& cPercorso) { PercorsoDatabase() = cPercorso; }

QString frmProvaControllo::Database()
{
    if (!PercorsoDatabase().isEmpty())
        return PercorsoDatabase();
    // The default path has no extension; CreaDatabase appends it.
    return CartellaTemporanea() + QStringLiteral("ProvaControllo");
}

bool frmProvaControllo::CreaDatabase(const QString& cPercorso)
{
    // Callers pass the path without extension. An existing file of that name is accepted as is,
    // without checking its table.
    const QString cFile = cPercorso + QStringLiteral(".mdb");
    if (QFileInfo::exists(cFile))
        return true;
    sqlite3* db = strutture::Apri(cFile, strutture::apCreazione);
    if (!db)
        return false;
    const bool ok = strutture::InTransazione(db, [db] {
        return strutture::Esegui(db, QStringLiteral(
                   "CREATE TABLE ProvaControllo (Id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " Codice TEXT(10) COLLATE NOCASE, Descrizione TEXT(60) COLLATE NOCASE,"
                   " Note LONGTEXT, Importo CURRENCY, Data DATETIME)"))
            && strutture::Esegui(db, QStringLiteral(
                   "INSERT INTO ProvaControllo (Id, Codice, Descrizione, Importo, Data) VALUES"
                   " (10, 'A01', 'Prima voce', 12345000, '2024-03-15'),"
                   " (20, 'B02', 'Seconda voce', 0, NULL),"
                   " (30, 'C03', 'Terza voce', -2500, '2023-12-31')"));
    });
    // The handle is closed whatever the outcome; the form reopens the file later through
    // ApriDatabase under CONNESSIONE.
    strutture::Chiudi(db);
    // Removing a failed file keeps the next call from finding it and returning true on a database
    // with no table.
    if (!ok)
        QFile::remove(cFile);
    return ok;
}

void frmProvaControllo::InizializzaForm(QString& cDatabase, uint8_t& nInput)
{
    // Set before anything else, so it holds even when the database cannot be created.
    nInput = 3;
    const QString cPercorso = Database();
    // On failure cDatabase is left untouched and no connection is opened or counted.
    if (!CreaDatabase(cPercorso))
        return;
    const QFileInfo fi(cPercorso);
    // The path is split into file name and folder with a trailing slash: "/tmp/ProvaControllo"
    // gives "ProvaControllo" and "/tmp/". The flag keeps a second call on the same form from
    // counting it twice.
    if (!m_lConnessione && ApriDatabase(-1, fi.fileName(), CONNESSIONE, fi.absolutePath() + u'/')) {
        m_lConnessione = true;
        ++ConnessioniAperte();
    }
    // Returned even when ApriDatabase failed, as the path without extension.
    cDatabase = cPercorso;
}

void frmProvaControllo::InizializzaInput(ArrayDati& aDati)
{
    // The indices 0, 1 and 2 are the ones SchedaCarica and SchedaConferma use for Codice,
    // Descrizione and Note. The maximum lengths of 10 and 60 match the TEXT(10) and TEXT(60)
    // columns.
    CollegaControllo(*aDati[0], m_txtCodice);
    aDati[0]->ImpostaCaption(QStringLiteral("Codice"));
    aDati[0]->ImpostaCampoCodice(true);
    aDati[0]->ImpostaObbligatorio(true);
    aDati[0]->ImpostaLunghezzaMassima(10);
    CollegaControllo(*aDati[1], m_txtDescrizione);
    aDati[1]->ImpostaCaption(QStringLiteral("Descrizione"));
    aDati[1]->ImpostaLunghezzaMassima(60);
    CollegaControllo(*aDati[2], m_txtNote);
    aDati[2]->ImpostaCaption(QStringLiteral("Note"));
}

void frmProvaControllo::SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& /*cIntestazione*/, uint8_t& /*nScheda*/)
{
    const QString rs = QStringLiteral("rsProvaControlloScheda");
    GuardiaRecordset guardia(rs);
    // The Id is bound as a parameter. A failed open, or an Id with no row (such as 0 for a new
    // record), leaves the data as it was.
    if (!ApriRecordsetParametri(CONNESSIONE, QStringLiteral("SELECT * FROM ProvaControllo WHERE Id = ?"),
                                adOpenStatic, adLockOptimistic, rs, false, {qlonglong(IDRecord)}))
        return;
    Recordset& r = colRecordset(rs);
    if (r.RecordCount() == 0)
        return;
    aDati[0]->ImpostaValore(r.Campo(u"Codice"));
    aDati[1]->ImpostaValore(r.Campo(u"Descrizione"));
    aDati[2]->ImpostaValore(r.Campo(u"Note"));
}

void frmProvaControllo::SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore)
{
    const QString rs = QStringLiteral("rsProvaControlloScheda");
    GuardiaRecordset guardia(rs);
    if (!ApriRecordsetParametri(CONNESSIONE, QStringLiteral("SELECT * FROM ProvaControllo WHERE Id = ?"),
                                adOpenStatic, adLockOptimistic, rs, false, {qlonglong(IDRecord)})) {
        // Annulla and cErrore report the failure back to the bar instead of writing.
        Annulla = true;
        cErrore = QStringLiteral("Tabella ProvaControllo non disponibile");
        return;
    }
    Recordset& r = colRecordset(rs);
    // Id 0 means a new record. An Id whose row has gone also gets a new row, with a fresh id,
    // because Id itself is never written.
    if (IDRecord == 0 || r.RecordCount() == 0)
        r.AddNew();
    r.ImpostaCampo(u"Codice", aDati[0]->Valore());
    r.ImpostaCampo(u"Descrizione", aDati[1]->Valore());
    r.ImpostaCampo(u"Note", aDati[2]->Valore());
    // Only Codice, Descrizione and Note are written; Importo and Data keep whatever the row had.
    r.Update();
    // Reading Id after Update hands the AUTOINCREMENT id of a new row back to the caller through
    // IDRecord.
    IDRecord = long(r.Campo(u"Id").toLongLong());
}

void frmProvaControllo::SchedaElimina(ArrayDati& /*aDati*/, long& IDRecord, bool& Annulla)
{
    if (MostraMessaggio(QStringLiteral("Eliminare la voce selezionata?"), msSINO | msDomanda | msSecondoPulsante,
                        windowTitle()) != mrSI) {
        Annulla = true;
        return;
    }
    EseguiSQL(CONNESSIONE, QStringLiteral("DELETE FROM ProvaControllo WHERE Id = ?"), {qlonglong(IDRecord)});
}

void frmProvaControllo::SchedaInternaVisualizza(ArrayDati& /*aDati*/, uint8_t& nScheda, int& nOperazione,
                                                bool& /*Annulla*/)
{
    // Card 1 is the second input card, the one with the grid; the others have no internal card
    // here.
    if (nScheda != 1)
        return;
    // Operation 2 edits the selected row; any other operation works on row 0, which
    // SchedaInternaConferma treats as a new row.
    m_nRigaInterna = nOperazione == 2 ? m_grdInput1->RigaSelezionata() : 0;
    m_txtRiga->setText(m_grdInput1->TestoCella(m_nRigaInterna, 1));
    m_txtImportoRiga->setText(m_grdInput1->TestoCella(m_nRigaInterna, 2));
}

void frmProvaControllo::SchedaInternaConferma(ArrayDati& /*aDati*/, uint8_t& nScheda, int& /*nOperazione*/,
                                              bool& Annulla)
{
    if (nScheda != 1)
        return;
    // A blank description refuses the row and puts the focus back on the field, so the card stays
    // open.
    if (m_txtRiga->text().trimmed().isEmpty()) {
        MostraMessaggio(QStringLiteral("Indicare la descrizione della riga."), msErrore, windowTitle());
        m_txtRiga->setFocus(Qt::OtherFocusReason);
        Annulla = true;
        return;
    }
    // The row's amount is shown as the list shows amounts.
    QString cImporto = m_txtImportoRiga->text().trimmed();
    if (!cImporto.isEmpty()) {
        // An empty amount is allowed and stored as an empty cell. Text that does not parse refuses
        // the row.
        const auto nImporto = LeggiNumeroItaliano(cImporto);
        if (!nImporto) {
            MostraMessaggio(QStringLiteral("Importo della riga non valido."), msErrore, windowTitle());
            m_txtImportoRiga->setFocus(Qt::OtherFocusReason);
            Annulla = true;
            return;
        }
        // The grid gets the formatted text rather than what was typed.
        cImporto = TestoValoreElenco(QVariant::fromValue(*nImporto), QStringLiteral("#,##0.00"));
    }
    int nRiga = m_nRigaInterna;
    // A row outside 1..NumeroRighe, such as 0 for a new row or a row removed meanwhile, is
    // appended. With 3 rows and m_nRigaInterna 0, the index AggiungiRiga returns is used.
    if (nRiga < 1 || nRiga > m_grdInput1->NumeroRighe())
        nRiga = m_grdInput1->AggiungiRiga();
    m_grdInput1->ImpostaCella(nRiga, 1, m_txtRiga->text().trimmed());
    m_grdInput1->ImpostaCella(nRiga, 2, cImporto);
    // Moves the current cell to the row just written.
    m_grdInput1->ImpostaCellaCorrente(nRiga, 1);
}

void frmProvaControllo::SchedaInternaElimina(ArrayDati& /*aDati*/, uint8_t& nScheda, bool& Annulla)
{
    if (nScheda != 1)
        return;
    const int nRiga = m_grdInput1->RigaSelezionata();
    // With no row selected the delete is cancelled and the grid is left unchanged.
    if (nRiga < 1) {
        Annulla = true;
        return;
    }
    m_grdInput1->RimuoviRiga(nRiga);
}

void frmProvaControllo::Stampa(uint8_t& /*nScheda*/)
{
    // The QPointer is null when the print card and its check box are gone; that case prints
    // without detail.
    const bool lDettaglio = m_chkDettaglio && m_chkDettaglio->isChecked();
    const QString cTitolo = QStringLiteral("Stampa di prova");
    MotoreStampa m;
    m.FormProprietario(this);
    m.NomeLavoro(cTitolo);
    m.IniziaIntestazione();
    m.StampaTesto(cTitolo, 6, 0, 0, true);
    m.ACapo();
    m.FineIntestazione();
    m.IniziaPiePagina();
    m.StampaTesto(QStringLiteral("Pagina [.PAGINA.]"), 6, 0, 0, true);
    m.FinePiePagina();
    m.DefinisciColonna(1, 10, 25, 1);
    m.DefinisciColonna(2, 38, 95, 1);
    m.DefinisciColonna(3, 135, 35, 2);
    // Column 4 exists only with detail, matching the only StampaColonna(4) call in the loop.
    if (lDettaglio)
        m.DefinisciColonna(4, 175, 25, 1);

    const QString rs = QStringLiteral("rsProvaControlloStampa");
    GuardiaRecordset guardia(rs);
    if (!ApriRecordset(CONNESSIONE, QStringLiteral("SELECT Codice, Descrizione, Importo, Data FROM ProvaControllo ORDER BY Codice"),
                       adOpenStatic, adLockReadOnly, rs))
        return;
    bool lAvviata = false;
    // If printing does not start, nothing is printed and the recordset is left to the guard.
    if (!m.AvviaStampa(cTitolo, 0, 0, 0, 0, 0, lAvviata))
        return;
    Recordset& r = colRecordset(rs);
    for (; !r.Eof(); r.MoveNext()) {
        m.StampaColonna(1, r.Campo(u"Codice").toString(), false);
        m.StampaColonna(2, r.Campo(u"Descrizione").toString(), false);
        // The last argument is true only on the row's last column: the amount without detail, the
        // date with it.
        m.StampaColonna(3, TestoValoreElenco(r.Campo(u"Importo"), QStringLiteral("#,##0.00")), !lDettaglio);
        if (lDettaglio)
            m.StampaColonna(4, TestoValoreElenco(r.Campo(u"Data"), QStringLiteral("dd/mm/yyyy")), true);
    }
    // Called only after the loop has reached Eof, once every row has been printed.
    m.ConcludiStampa();
}

} // namespace qv
