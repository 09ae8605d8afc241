/*
 * Builds a SQLite search database of the main menu's commands and answers queries against it as an
 * HTML page. CreaIndiceRicerca walks the menu through RigheIndice, stores one Titoli row per
 * command, and links the keys Radici gives for its caption, menu path and extra words. It builds
 * in a temporary file renamed into place. At query time ArchivioRicerca fills a temporary Pesi
 * table from the query's keys and reads the Risultati view ranked by matching keys.
 * PaginaRisultati and EvidenziaParole turn the rows into the page that EseguiRicercaMenu also
 * saves in the temporary folder.
 */
#include "shell/kxRicercaMenu.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxSistema.h"
#include "core/schema/SqliteStrutture.h"
#include "platform/kxFile.h"
#include "shell/mMenuPrincipale.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>

namespace qv {

namespace {

namespace sql = strutture;

// Words that help find a command beyond its caption and menu path.
const QHash<QString, QString>& ParoleAggiuntive()
{
    // Built once, on the first call; the keys are the cKey values of menu commands, as RigheIndice
    // looks them up.
    static const QHash<QString, QString> parole = [] {
        QHash<QString, QString> h;
        const auto A = [&h](const char* k, const char* t) { h.insert(QString::fromUtf8(k), QString::fromUtf8(t)); };
        A("NuovaAzienda", "crea nuova ditta società");
        A("NuovoEsercizio", "nuovo anno bilancio");
        A("ApriAzienda", "seleziona ditta società");
        A("ApriEsercizio", "cambia anno");
        A("ChiudiAzienda", "ditta società");
        A("SalvaConNomeAzienda", "copia duplica ditta società");
        A("EliminaAzienda", "cancella ditta società");
        A("EliminaEsercizio", "cancella anno");
        A("CaricaBilancioXbrlEsterno", "importa istanza bilancio esterno");
        A("Proprieta", "impostazioni configurazione cartelle");
        A("Esci", "chiudi programma uscita");
        A("AziendaDatiAnagrafici", "ditta ragione sociale sede codice fiscale partita iva ateco");
        A("AziendaDatiCee", "forma giuridica bilancio abbreviato micro imprese");
        A("BeniInLeasing", "locazione finanziaria contratti canoni");
        A("Rol", "risultato operativo lordo interessi passivi deducibilità");
        A("GestioneBilancio", "stato patrimoniale conto economico importi voci saldi crediti debiti");
        A("GestioneNotaIntegrativa", "paragrafi prospetti tabelle");
        A("RendicontoIndiretto", "flussi cassa liquidità");
        A("RendicontoDiretto", "flussi cassa liquidità");
        A("LocazionePatrimonio", "leasing");
        A("LocazioneRisultato", "leasing");
        A("ProspettiGenerici", "tabelle nota integrativa");
        A("GenerazioneXBRL", "istanza tassonomia deposito registro imprese");
        A("Tebeni", "validazione stampa");
        A("Oic", "principi contabili");
        A("ParagrafiBaseNI", "testi base nota integrativa");
        A("ElaborazioneDocumenti", "verbale assemblea relazione gestione");
        A("DocumentiStandard", "modelli documenti");
        A("StatoPatrimonialeFinanziario", "riclassificazione liquidità esigibilità");
        A("StatoPatrimonialeAreeFunzionali", "riclassificazione");
        A("ContoEconomicoRiclassificato", "valore aggiunto margine operativo");
        A("ComposizioneImpieghiFonti", "indici");
        A("Solidita", "indici patrimoniali");
        A("EquilibrioFinanziario", "indici liquidità");
        A("Redditivita", "roe roi ros");
        A("CopiaDiSicurezza", "backup salvataggio archivi");
        A("RipristinoCopia", "backup ripristina archivi");
        A("ConfigurazioneRete", "rete cartella dati percorso");
        A("Aggiornamento", "aggiorna versione");
        A("ServizioAssistenza", "richiesta supporto");
        A("TeleAssistenza", "assistenza remota");
        A("Guida", "aiuto manuale");
        A("Internet", "sito web");
        A("E-Mail", "posta elettronica");
        A("Upgrade", "novità versioni");
        A("ElencoTutorial", "video");
        A("Informazioni", "versione licenza");
        return h;
    }();
    return parole;
}

// The rows of Risultati over the weights of cPesi: the titles of the commands that hold a
// weighted key, the commands with most matching keys first, then in menu order, the rows of a
// command together.
QString SqlRisultati(const QString& cSchema, const QString& cPesi)
{
    // Punti sums the weights of each title's keys and keeps titles above zero. Comandi gives each
    // command its best score and its lowest IdTitolo. So a command matching two keys ranks above
    // one matching one, ties go by menu order, and its rows stay together. cSchema prefixes the
    // table names: empty for the stored view, "main." for the temporary one.
    return QStringLiteral(
               "WITH Punti AS (SELECT ct.IdTitolo, SUM(p.Peso) AS Punti FROM %1ChiaviTitoli AS ct "
               "JOIN %2 AS p ON p.Chiave = ct.Chiave GROUP BY ct.IdTitolo HAVING SUM(p.Peso) > 0), "
               "Comandi AS (SELECT t.NomeForm, MAX(pt.Punti) AS Punti, MIN(t.IdTitolo) AS Primo FROM %1Titoli AS t "
               "JOIN Punti AS pt ON pt.IdTitolo = t.IdTitolo GROUP BY t.NomeForm) "
               "SELECT t.Menu, t.NomeForm, t.NomeScheda, t.Scheda, t.TITOLO FROM %1Titoli AS t "
               "JOIN Punti AS pt ON pt.IdTitolo = t.IdTitolo JOIN Comandi AS c ON c.NomeForm = t.NomeForm "
               "ORDER BY c.Punti DESC, c.Primo, t.IdTitolo")
        .arg(cSchema, cPesi);
}

const QString APRI_EVIDENZA = QStringLiteral("<span style='background-color: #CCFFCC'>");
const QString CHIUDI_EVIDENZA = QStringLiteral("</span>");

// Text for the page: only what could start markup is escaped.
QString Html(const QString& c)
{
    QString r = c;
    // Only & and < are escaped; a bare > cannot open a tag in text.
    return r.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
}
// Text for an attribute value in quotes.
QString HtmlAttributo(const QString& c)
{
    // Quotes are escaped as well, since the value sits inside a quoted HREF.
    return Html(c).replace(u'\'', QStringLiteral("&#39;")).replace(u'"', QStringLiteral("&quot;"));
}

// Removes the ", " separator left after the last item of a list.
void TogliVirgola(QString& c)
{
    if (c.endsWith(QStringLiteral(", ")))
        c.chop(2);
}

} // namespace

// ---- Building the search database ------------------------------------------------------------

QString CaptionPulita(const QString& cCaption)
{
    // The text from the first double space on is dropped. A single & is removed and && becomes a
    // literal &, so "&Apri  Ctrl+O" gives "Apri".
    QString c = cCaption;
    const int nSpazi = c.indexOf(QStringLiteral("  "));
    if (nSpazi >= 0)
        c.truncate(nSpazi);
    QString r;
    for (int i = 0; i < c.size(); ++i) {
        if (c[i] == u'&') {
            if (i + 1 < c.size() && c[i + 1] == u'&')
                r += c[++i];
            continue;
        }
        r += c[i];
    }
    return r.trimmed();
}

QList<RigaIndice> RigheIndice()
{
    QList<RigaIndice> righe;
    // The caption of the latest bar or submenu seen at each level 0 to 2; the menu tree is read in
    // order, so a command's ancestors are the latest entries above its level.
    QString livelli[3];
    for (const VoceMenu& v : AlberoMenu()) {
        if (v.nLivello < 0 || v.nLivello > 2)
            continue;
        if (v.tipo == TipoVoce::Barra || v.tipo == TipoVoce::Sottomenu)
            livelli[v.nLivello] = CaptionPulita(v.cCaption);
        if (v.tipo != TipoVoce::Comando)
            continue;
        RigaIndice r;
        r.cTitolo = CaptionPulita(v.cCaption);
        r.cNomeForm = v.cKey;
        QStringList percorso;
        // Only the levels above the command's own: a level-2 command gets "Bar -> Submenu ->
        // Title".
        for (int l = 0; l < v.nLivello; ++l) {
            percorso << livelli[l];
            r.testi << livelli[l];
        }
        percorso << r.cTitolo;
        r.cMenu = percorso.join(QStringLiteral(" -> "));
        // The title goes first in testi, then the ancestors, then any extra words.
        r.testi.prepend(r.cTitolo);
        if (const auto p = ParoleAggiuntive().constFind(v.cKey); p != ParoleAggiuntive().cend())
            r.testi << *p;
        righe << r;
    }
    return righe;
}

bool CreaIndiceRicerca(const QString& cFile, QString* cErrore)
{
    const auto Errore = [cErrore](const QString& c) {
        if (cErrore)
            *cErrore = c;
        return false;
    };
    // The file is made beside the target so the final rename stays in one folder. It is closed so
    // SQLite opens it by name, and it is deleted on any early return.
    QTemporaryFile temporaneo(cFile + QStringLiteral(".XXXXXX"));
    if (!temporaneo.open())
        return Errore(temporaneo.errorString());
    temporaneo.close();

    sql::ErroreSql e;
    sqlite3* db = sql::Apri(temporaneo.fileName(), sql::apScrittura, &e);
    if (!db)
        return Errore(e.cTesto);
    const QStringList struttura = {
        QStringLiteral("CREATE TABLE Titoli (IdTitolo LONG NOT NULL PRIMARY KEY, Menu TEXT(255) COLLATE NOCASE, "
                       "NomeForm TEXT(50) COLLATE NOCASE, NomeScheda TEXT(50) COLLATE NOCASE, Scheda YESNO, "
                       "TITOLO TEXT(255) COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE Chiavi (Chiave TEXT(50) NOT NULL COLLATE NOCASE PRIMARY KEY, "
                       "Peso LONG NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE ChiaviTitoli (Chiave TEXT(50) NOT NULL COLLATE NOCASE, IdTitolo LONG NOT NULL, "
                       "PRIMARY KEY (Chiave, IdTitolo))"),
        QStringLiteral("CREATE VIEW Risultati AS ") + SqlRisultati(QString(), QStringLiteral("Chiavi")),
    };
    // One transaction; ok short-circuits, so the first failing statement stops the rest and leaves
    // its message in e.
    const bool lScritto = sql::InTransazione(db, [&] {
        bool ok = true;
        for (const QString& s : struttura)
            ok = ok && sql::Esegui(db, s, {}, &e);
        int nId = 0;
        for (const RigaIndice& r : RigheIndice()) {
            if (!ok)
                break;
            // Ids start at 1 in menu order, which is what MIN(IdTitolo) in the view sorts by.
            ++nId;
            // The command's own row: a heading without card, so NomeScheda has no value.
            ok = sql::Esegui(db,
                             QStringLiteral("INSERT INTO Titoli (IdTitolo, Menu, NomeForm, NomeScheda, Scheda, TITOLO) "
                                            "VALUES (?, ?, ?, NULL, 0, ?)"),
                             {nId, r.cMenu, r.cNomeForm, r.cTitolo}, &e);
            // A set, because a key found in several texts of one command would break the primary
            // key (Chiave, IdTitolo).
            QSet<QString> chiavi;
            for (const QString& t : r.testi)
                for (const QString& k : Radici(IndicizzaTesto(t)))
                    chiavi.insert(k);
            for (const QString& k : chiavi) {
                // A key may already exist from another command. Stored weights stay 0, so the
                // stored Risultati view returns no rows until weights are set.
                ok = ok && sql::Esegui(db, QStringLiteral("INSERT OR IGNORE INTO Chiavi (Chiave, Peso) VALUES (?, 0)"), {k}, &e);
                ok = ok && sql::Esegui(db, QStringLiteral("INSERT INTO ChiaviTitoli (Chiave, IdTitolo) VALUES (?, ?)"),
                                       {k, nId}, &e);
            }
        }
        return ok;
    }, &e);
    // Closed before the rename whether or not writing succeeded.
    sql::Chiudi(db);
    if (!lScritto)
        return Errore(e.cTesto);

    // Lets others read the database, not only its owner.
    temporaneo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::ReadOther);
    // Auto-removal is turned off only after the rename succeeds, so on failure the destructor
    // deletes the temporary file.
    if (std::rename(QFile::encodeName(temporaneo.fileName()).constData(), QFile::encodeName(cFile).constData()) != 0)
        return Errore(QStringLiteral("Impossibile scrivere ") + cFile);
    temporaneo.setAutoRemove(false);
    return true;
}

// ---- Query -----------------------------------------------------------------------------------

QString AccorciaRicerca(const QString& cTesto)
{
    // Queries under 50 characters pass unchanged. Longer ones are cut after the last space in the
    // first 50, keeping the space; with no space there, at 50. A space at index 45 gives 46
    // characters.
    if (cTesto.size() < 50)
        return cTesto;
    const int nSpazio = cTesto.left(50).lastIndexOf(u' ');
    return cTesto.left(nSpazio >= 0 ? nSpazio + 1 : 50);
}

CondizionePesi CondizioneRicerca(const QList<ParolaIndicizzata>& parole)
{
    CondizionePesi c;
    QStringList parti;
    // One bound placeholder per key, so query words never become SQL text. With no keys the
    // condition is "0", and every weight is 0.
    for (const QString& r : Radici(parole)) {
        parti << QStringLiteral("Chiave = ?");
        c.parametri << r;
    }
    // Each key's weight is 1 when it equals any query key, else 0, so Punti counts a title's
    // matching keys.
    c.cSql = parti.isEmpty() ? QStringLiteral("0") : parti.join(QStringLiteral(" OR "));
    return c;
}

ArchivioRicerca::~ArchivioRicerca() { Chiudi(); }

bool ArchivioRicerca::Apri(const QString& cFile)
{
    // Opening again first closes the previous connection.
    Chiudi();
    m_db = sql::Apri(cFile, sql::apLettura);
    if (!m_db)
        return false;
    // Weights and the view over them live in this connection's temporary schema; the view of the
    // same name there takes the place of the stored one.
    const bool ok = sql::Esegui(m_db, QStringLiteral("PRAGMA temp_store = MEMORY")) &&
                    sql::Valore(m_db, QStringLiteral("SELECT count(*) FROM main.Chiavi")).isValid() &&
                    sql::Esegui(m_db, QStringLiteral("CREATE TEMP TABLE Pesi (Chiave TEXT NOT NULL COLLATE NOCASE "
                                                     "PRIMARY KEY, Peso LONG NOT NULL)")) &&
                    sql::Esegui(m_db, QStringLiteral("CREATE TEMP VIEW Risultati AS ") +
                                          SqlRisultati(QStringLiteral("main."), QStringLiteral("temp.Pesi")));
    // On failure the connection is closed, and Cerca then returns nothing.
    if (!ok)
        Chiudi();
    return ok;
}

void ArchivioRicerca::Chiudi() { sql::Chiudi(m_db); }

std::optional<QList<RigaRisultato>> ArchivioRicerca::Cerca(const QString& cQuery)
{
    if (!m_db)
        return std::nullopt;
    const CondizionePesi c = CondizioneRicerca(IndicizzaTesto(cQuery));
    QVariantList parametri;
    for (const QString& p : c.parametri)
        parametri << p;
    // Each search replaces all weights, one row per stored key.
    if (!sql::Esegui(m_db, QStringLiteral("DELETE FROM temp.Pesi")) ||
        !sql::Esegui(m_db,
                     QStringLiteral("INSERT INTO temp.Pesi (Chiave, Peso) SELECT Chiave, ABS( %1 ) FROM main.Chiavi")
                         .arg(c.cSql),
                     parametri))
        return std::nullopt;
    // The unqualified name resolves to the temporary view, as SQLite looks in the temp schema
    // first.
    const auto righe = sql::Righe(m_db, QStringLiteral("SELECT Menu, NomeForm, NomeScheda, Scheda, TITOLO FROM Risultati"));
    if (!righe)
        return std::nullopt;
    QList<RigaRisultato> r;
    for (const QVariantList& v : *righe) {
        RigaRisultato x;
        // A null Menu or NomeScheda stays null: PaginaRisultati takes null as no change of
        // heading. A null Scheda counts as false.
        x.Menu = v.value(0).isNull() ? QVariant() : QVariant(v.value(0).toString());
        x.NomeForm = v.value(1).toString();
        x.NomeScheda = v.value(2).isNull() ? QVariant() : QVariant(v.value(2).toString());
        x.Scheda = !v.value(3).isNull() && v.value(3).toLongLong() != 0;
        x.TITOLO = v.value(4).toString();
        r << x;
    }
    return r;
}

bool InstallaCopiaRicerca(const QString& cCartella)
{
    const QString cNome = DirSicura(cCartella + FILE_RICERCA_NUOVO);
    // An empty name from DirSicura means there is no new copy to install.
    if (cNome.isEmpty())
        return false;
    const QString cOrigine = cCartella + cNome;
    const QString cDestinazione = RisolviPercorso(cCartella + FILE_RICERCA);
    QFile origine(cOrigine);
    if (!origine.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile temporaneo(cDestinazione + QStringLiteral(".XXXXXX"));
    if (!temporaneo.open())
        return false;
    // Copied in 64 KiB blocks; an empty read or a short write aborts, and the temporary file is
    // removed.
    while (!origine.atEnd()) {
        const QByteArray blocco = origine.read(1 << 16);
        if (blocco.isEmpty() || temporaneo.write(blocco) != blocco.size())
            return false;
    }
    if (!temporaneo.flush())
        return false;
    temporaneo.close();
    // A damaged copy never replaces a working database.
    if (ArchivioRicerca prova; !prova.Apri(temporaneo.fileName()))
        return false;
    temporaneo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::ReadOther);
    // The source is removed only after the rename, so a failure leaves it for a later attempt.
    if (std::rename(QFile::encodeName(temporaneo.fileName()).constData(),
                    QFile::encodeName(cDestinazione).constData()) != 0)
        return false;
    temporaneo.setAutoRemove(false);
    origine.close();
    QFile::remove(cOrigine);
    return true;
}

// ---- Results page ----------------------------------------------------------------------------

QString EvidenziaParole(const QString& cTesto, const QString& cQuery)
{
    // Each query word and each key gives at most one range: its first case-insensitive occurrence.
    // Ranges are sorted by start.
    QList<std::pair<qsizetype, qsizetype>> tratti;
    const auto Trova = [&](const QString& cParte) {
        if (cParte.isEmpty())
            return;
        const qsizetype i = cTesto.indexOf(cParte, 0, Qt::CaseInsensitive);
        if (i >= 0)
            tratti.append({i, i + cParte.size()});
    };
    // Split on single spaces; empty parts from repeated spaces are skipped by Trova.
    for (const QString& parte : cQuery.split(u' '))
        Trova(parte);
    for (const QString& radice : Radici(IndicizzaTesto(cQuery)))
        Trova(radice);
    std::sort(tratti.begin(), tratti.end());

    QString r;
    qsizetype nPos = 0;
    for (qsizetype i = 0; i < tratti.size();) {
        const qsizetype nInizio = tratti[i].first;
        qsizetype nFine = tratti[i].second;
        // Overlapping and touching ranges are highlighted as one.
        for (++i; i < tratti.size() && tratti[i].first <= nFine; ++i)
            nFine = std::max(nFine, tratti[i].second);
        // Text and highlighted parts are escaped separately, so the span markup itself is not
        // escaped. Example: "Stato patrimoniale" with "patrim" gives "Stato ", span "patrim",
        // "oniale".
        r += Html(cTesto.mid(nPos, nInizio - nPos)) + APRI_EVIDENZA + Html(cTesto.mid(nInizio, nFine - nInizio)) +
             CHIUDI_EVIDENZA;
        nPos = nFine;
    }
    return r + Html(cTesto.mid(nPos));
}

QString PaginaRisultati(const QList<RigaRisultato>& righe, const StatoVoce& statoVoce, const QString& cQuery)
{
    if (righe.isEmpty())
        return QStringLiteral("Nessuna corrispondenza trovata!");
    // Starts with ":<BR>" because the count sentence is put in front once the page is done.
    QString pagina = QStringLiteral(":<BR>");
    QString cMenu;
    QString cScheda;
    bool lTrovato = false;
    int nConta = 0;
    for (const RigaRisultato& r : righe) {
        if (!r.Menu.isNull() && r.Menu.toString() != cMenu) {
            TogliVirgola(pagina);
            cMenu = r.Menu.toString();
            // "*" means no card heading yet. The command's own row, stored with NULL NomeScheda
            // and Scheda 0, keeps it and is never listed.
            cScheda = QStringLiteral("*");
            // No value hides the whole command. true shows its heading as a link to "#NomeForm";
            // false shows it as plain bold.
            const std::optional<bool> stato = statoVoce ? statoVoce(r.NomeForm) : std::nullopt;
            lTrovato = stato.has_value();
            if (lTrovato) {
                ++nConta;
                // The split assumes the " -> " joins of RigheIndice. "Azienda -> Dati" gives p 8,
                // prefix "Azienda -> ", title "Dati".
                const qsizetype p = cMenu.lastIndexOf(QStringLiteral("->"));
                const QString cTitolo = p < 0 ? cMenu : cMenu.mid(p + 3);
                const QString cPrefisso = p < 0 ? QString() : cMenu.left(p + 3);
                if (*stato)
                    pagina += QStringLiteral("<BR><BR><B>") + Html(cPrefisso) + QStringLiteral("<A HREF='#") +
                              HtmlAttributo(r.NomeForm) + QStringLiteral("'>") + Html(cTitolo) + QStringLiteral("</A></B>");
                else
                    pagina += QStringLiteral("<BR><BR><B>") + Html(cPrefisso) + Html(cTitolo) + QStringLiteral("</B>");
            }
        }
        if (!lTrovato)
            continue;
        if (!r.NomeScheda.isNull() && r.NomeScheda.toString() != cScheda) {
            TogliVirgola(pagina);
            cScheda = r.NomeScheda.toString();
            // An empty card name prints a heading only when the row is itself a card.
            if (!cScheda.isEmpty() || r.Scheda)
                pagina += QStringLiteral("<BR>Scheda <I>") + Html(cScheda) + QStringLiteral("</I>: ");
        }
        // Rows after a card heading, and card rows themselves, are listed highlighted and
        // comma-separated.
        if (cScheda != QStringLiteral("*") || r.Scheda) {
            if (r.Scheda) {
                if (!pagina.endsWith(QStringLiteral("<BR>")))
                    pagina += QStringLiteral("<BR>");
                pagina += QStringLiteral("Scheda <I>");
            }
            pagina += EvidenziaParole(r.TITOLO, cQuery);
            if (r.Scheda)
                pagina += QStringLiteral("</I>");
            pagina += QStringLiteral(", ");
        }
    }
    TogliVirgola(pagina);
    // Rows whose commands are all hidden give the same page as no rows at all.
    if (nConta == 0)
        return QStringLiteral("Nessuna corrispondenza trovata!");
    if (nConta == 1)
        return QStringLiteral("È stata trovata 1 corrispondenza") + pagina;
    return QStringLiteral("Sono state trovate %1 corrispondenze").arg(nConta) + pagina;
}

QString PaginaArchivioMancante()
{
    return QStringLiteral("Impossibile consultare l'archivio di ricerca ") + FILE_RICERCA + QStringLiteral("!");
}

QString EseguiRicercaMenu(QString& cQuery, const QString& cCartella, const StatoVoce& statoVoce)
{
    // The shortened query is written back to the caller's string.
    cQuery = AccorciaRicerca(cQuery);
    // A pending new copy is installed first; if that fails, the existing database is still used.
    InstallaCopiaRicerca(cCartella);
    QString pagina;
    {
        // Scoped so the database is closed before the page is written.
        ArchivioRicerca archivio;
        std::optional<QList<RigaRisultato>> righe;
        if (archivio.Apri(RisolviPercorso(cCartella + FILE_RICERCA)))
            righe = archivio.Cerca(cQuery);
        // Failing to open or query the database gives the missing-archive page.
        pagina = righe ? PaginaRisultati(*righe, statoVoce, cQuery) : PaginaArchivioMancante();
    }
    // QSaveFile replaces the page in one step; write failures are ignored, and the page is still
    // returned.
    QSaveFile file(CartellaTemporanea() + PAGINA_RICERCA);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(pagina.toLocal8Bit());
        file.commit();
    }
    return pagina;
}

} // namespace qv
