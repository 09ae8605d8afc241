#include "core/schema/MotoreStrutture.h"

#include "core/schema/SqliteStrutture.h"
#include "core/schema/kxNoteTecniche.h"

#include "core/kxChiaveTesto.h"
#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/kxVersioni.h"
#include "platform/IdentitaProgramma.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

using strutture::ErroreSql;
using strutture::Esegui;
using strutture::Id;
using strutture::Righe;
using strutture::Valore;

namespace {

// ---------------------------------------------------------------------------------------------
// One table being built on a connection.

struct Lavorazione {
    sqlite3* db = nullptr;
    QString cTabella;
    bool lEsistente = false;
    QStringList colonne;                  // fields already in the table or declared for it
    QList<CampoDichiarato> nuovi;         // fields of a new table
    QList<IndiceDichiarato> indici;       // indexes of a new table
};

bool Contiene(const QStringList& l, const QString& c)
{
    return l.contains(c, Qt::CaseInsensitive);
}

QString Testo(const ErroreSql& e)
{
    return QString::number(e.nCodice) + QLatin1Char(' ') + e.cTesto;
}

// The tables, columns and indexes of the file being built, read in one pass and kept while its
// schema does not change (any change raises the file's schema version).
struct Istantanea {
    sqlite3* db = nullptr;
    qint64 nVersione = -1;
    QHash<QString, QStringList> colonne;  // by table, in lower case
    QSet<QString> indici;                 // "table\nindex", in lower case
};
Istantanea s_schema;

// The whole schema of db as one text (every object with its statement, in a fixed order); an
// invalid value when it cannot be read.
QVariant TestoSchema(sqlite3* db)
{
    return Valore(db, QStringLiteral("SELECT ifnull(group_concat(type || ' ' || name || ' ' || tbl_name || ' ' || "
                                     "ifnull(sql, ''), char(10)), '') FROM (SELECT * FROM sqlite_master ORDER BY type, name)"));
}

QString ChiaveIndice(const QString& cTabella, const QString& cIndice)
{
    return cTabella.toLower() + QLatin1Char('\n') + cIndice.toLower();
}

// The snapshot of db, read again when its schema changed; nullptr for a handle other than the
// one being built, which is asked directly.
const Istantanea* Schema(sqlite3* db)
{
    if (!db || db != DatabaseInCostruzione())
        return nullptr;
    const auto v = Valore(db, QStringLiteral("PRAGMA schema_version"));
    if (!v.isValid())
        return nullptr;
    if (s_schema.db == db && s_schema.nVersione == v.toLongLong())
        return &s_schema;
    Istantanea n;
    n.db = db;
    n.nVersione = v.toLongLong();
    // The columns follow from the schema's text alone: a schema read before (the same file
    // checked again at its next opening, or a file with the same structure) is not read table by
    // table again.
    const QVariant testo = TestoSchema(db);
    if (!testo.isValid())
        return nullptr;
    static QHash<QString, Istantanea> letti;
    const QString cTesto = testo.toString();
    if (const auto it = letti.constFind(cTesto); it != letti.cend()) {
        n.colonne = it->colonne;
        n.indici = it->indici;
    } else {
        const auto colonne = Righe(db, QStringLiteral("SELECT m.name, p.name FROM sqlite_master AS m, "
                                                      "pragma_table_info(m.name) AS p WHERE m.type = 'table'"));
        const auto indici = Righe(db, QStringLiteral("SELECT tbl_name, name FROM sqlite_master WHERE type = 'index'"));
        if (!colonne || !indici)
            return nullptr;
        for (const auto& r : *colonne)
            n.colonne[r[0].toString().toLower()] << r[1].toString();
        for (const auto& r : *indici)
            n.indici.insert(ChiaveIndice(r[0].toString(), r[1].toString()));
        if (letti.size() >= 16)
            letti.clear();
        letti.insert(cTesto, n);
    }
    s_schema = std::move(n);
    return &s_schema;
}

bool EsisteTabella(sqlite3* db, const QString& cTabella)
{
    if (const Istantanea* s = Schema(db))
        return s->colonne.contains(cTabella.toLower());
    return strutture::EsisteTabella(db, cTabella, QStringLiteral("main"));
}

QStringList ColonneDi(sqlite3* db, const QString& cTabella)
{
    if (const Istantanea* s = Schema(db))
        return s->colonne.value(cTabella.toLower());
    QStringList l;
    if (const auto r = Righe(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"), {cTabella}))
        for (const auto& riga : *r)
            l << riga[0].toString();
    return l;
}

QString Predefinito(TipoJet t)
{
    switch (t) {
    case TipoJet::SiNo:
    case TipoJet::Byte:
    case TipoJet::Integer:
    case TipoJet::Long:
    case TipoJet::Double:
    case TipoJet::Currency: return QStringLiteral("0");
    case TipoJet::Testo:
    case TipoJet::Memo: return QStringLiteral("''");
    case TipoJet::DataOra:
    case TipoJet::Counter: break;
    }
    return {};
}

// Column definition; the declared type is quoted so that "TEXT(16) REQUIRED" stays whole.
QString DefinizioneColonna(const CampoDichiarato& c, bool lNonNullo)
{
    QString d = Id(c.cNome) + QLatin1Char(' ') + Id(ScriviTipoDichiarato(c.Tipo()));
    if (lNonNullo)
        d += QStringLiteral(" NOT NULL");
    const QString p = Predefinito(c.tipo);
    if (!p.isEmpty())
        d += QStringLiteral(" DEFAULT ") + p;
    if (c.tipo == TipoJet::Testo || c.tipo == TipoJet::Memo)
        d += QStringLiteral(" COLLATE NOCASE");
    return d;
}

// Runs f inside a transaction (a savepoint within an open one), rolled back when f fails.
template <typename F>
bool InSavepoint(sqlite3* db, F f, ErroreSql& e)
{
    return strutture::InTransazione(db, f, &e);
}

bool Inizia(Lavorazione& l, sqlite3* db, const QString& cTabella)
{
    l = Lavorazione();
    l.db = db;
    l.cTabella = cTabella;
    l.lEsistente = EsisteTabella(db, cTabella);
    if (l.lEsistente)
        l.colonne = ColonneDi(db, cTabella);
    return true;
}

// A field added to an existing table.
bool AggiungiCampo(Lavorazione& l, const CampoDichiarato& c, ErroreSql& e)
{
    const QString t = Id(l.cTabella);
    const QString f = Id(c.cNome);
    if (c.Contatore()) {
        // A counter cannot be added as the rowid: a Long numbered from the rowid, and a trigger
        // that numbers new rows.
        CampoDichiarato lungo = c;
        lungo.tipo = TipoJet::Long;
        lungo.lRichiesto = false;
        const QString trigger = Id(l.cTabella + QLatin1Char('_') + c.cNome + QStringLiteral("_contatore"));
        return InSavepoint(l.db, [&] {
            return Esegui(l.db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(t, f, Id(ScriviTipoDichiarato(lungo.Tipo()))), {}, &e)
                && Esegui(l.db, QStringLiteral("UPDATE %1 SET %2 = rowid").arg(t, f), {}, &e)
                && Esegui(l.db, QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.%3 IS NULL BEGIN "
                                               "UPDATE %2 SET %3 = (SELECT ifnull(max(%3), 0) + 1 FROM %2) WHERE rowid = NEW.rowid; END")
                                    .arg(trigger, t, f), {}, &e);
        }, e);
    }
    // SQLite wants a default for NOT NULL; a table with rows gets a nullable field.
    const bool lConRighe = Valore(l.db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(t)).toInt() != 0;
    const bool lNonNullo = c.lRichiesto && !lConRighe && !Predefinito(c.tipo).isEmpty();
    return InSavepoint(l.db, [&] {
        if (!Esegui(l.db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t, DefinizioneColonna(c, lNonNullo)), {}, &e))
            return false;
        // The rows already there get no value (a Yes/No field is never Null).
        if (lConRighe && c.tipo != TipoJet::SiNo && !Predefinito(c.tipo).isEmpty())
            return Esegui(l.db, QStringLiteral("UPDATE %1 SET %2 = NULL").arg(t, f), {}, &e);
        return true;
    }, e);
}

bool Campo(Lavorazione& l, const CampoDichiarato& c, ErroreSql& e)
{
    if (Contiene(l.colonne, c.cNome))
        return true;
    if (l.lEsistente && !AggiungiCampo(l, c, e))
        return false;
    if (!l.lEsistente)
        l.nuovi.append(c);
    l.colonne << c.cNome;
    return true;
}

bool EsisteIndice(sqlite3* db, const QString& cTabella, const QString& cIndice)
{
    if (const Istantanea* s = Schema(db))
        return s->indici.contains(ChiaveIndice(cTabella, NomeIndiceSql(cTabella, cIndice))) ||
               s->indici.contains(ChiaveIndice(cTabella, cIndice));
    return Valore(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name=?1 COLLATE NOCASE "
                                     "AND (name=?2 COLLATE NOCASE OR name=?3 COLLATE NOCASE)"),
                  {cTabella, NomeIndiceSql(cTabella, cIndice), cIndice}).toInt() > 0;
}

bool CreaIndice(sqlite3* db, const QString& cTabella, const IndiceDichiarato& i, ErroreSql& e)
{
    QString campi = Id(i.cCampo);
    if (!i.cCampo2.isEmpty())
        campi += QStringLiteral(", ") + Id(i.cCampo2);
    return Esegui(db, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(i.lUnivoco ? QStringLiteral("UNIQUE ") : QString(), Id(NomeIndiceSql(cTabella, i.Nome())),
                               Id(cTabella), campi),
                  {}, &e);
}

bool Indice(Lavorazione& l, const IndiceDichiarato& i, ErroreSql& e)
{
    if (!l.lEsistente) {
        for (const auto& x : l.indici)
            if (x.Nome().compare(i.Nome(), Qt::CaseInsensitive) == 0)
                return true;
        l.indici.append(i);
        return true;
    }
    if (EsisteIndice(l.db, l.cTabella, i.Nome()))
        return true;
    return CreaIndice(l.db, l.cTabella, i, e);
}

bool Chiudi(Lavorazione& l, ErroreSql& e)
{
    if (l.lEsistente)
        return true;
    if (l.nuovi.isEmpty()) {
        e = {SQLITE_ERROR, QStringLiteral("La tabella %1 non ha campi dichiarati").arg(l.cTabella)};
        return false;
    }
    QStringList parti;
    for (const auto& c : l.nuovi) {
        if (c.Contatore())
            parti << Id(c.cNome) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        else
            parti << DefinizioneColonna(c, c.lRichiesto);
    }
    for (const auto& r : RelazioniVerso(l.cTabella)) {
        if (!Contiene(l.colonne, r.cCampoEsterno))
            continue;
        parti << QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4) ON UPDATE CASCADE ON DELETE CASCADE")
                     .arg(Id(r.Nome()), Id(r.cCampoEsterno), Id(r.cTabella), Id(r.cCampo));
    }
    const bool ok = InSavepoint(l.db, [&] {
        if (!Esegui(l.db, QStringLiteral("CREATE TABLE %1 (%2)").arg(Id(l.cTabella), parti.join(QStringLiteral(", "))), {}, &e))
            return false;
        for (const auto& i : l.indici)
            if (!CreaIndice(l.db, l.cTabella, i, e))
                return false;
        return true;
    }, e);
    if (ok)
        l.lEsistente = true;
    return ok;
}

// The whole declaration on a connection.
bool Dichiara(sqlite3* db, const TabellaDichiarata& t, ErroreSql& e)
{
    Lavorazione l;
    Inizia(l, db, t.cNome);
    if (!l.lEsistente && t.campi.isEmpty()) {
        e = {SQLITE_ERROR, QStringLiteral("La tabella %1 non esiste").arg(t.cNome)};
        return false;
    }
    bool ok = true;
    for (const auto& c : t.campi)
        if (!Campo(l, c, e))
            return false;
    for (const auto& i : t.indici)
        ok = Indice(l, i, e) && ok;
    return Chiudi(l, e) && ok;
}

// ---------------------------------------------------------------------------------------------
// Relations.

QString NomeTrigger(const RelazioneDichiarata& r, const char* cSuffisso)
{
    return r.Nome() + QLatin1Char('_') + QLatin1String(cSuffisso);
}

bool EsisteRelazione(sqlite3* db, const RelazioneDichiarata& r)
{
    if (Valore(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name=?1 COLLATE NOCASE"),
               {NomeTrigger(r, "inserisci")}).toInt() > 0)
        return true;
    return Valore(db, QStringLiteral("SELECT count(*) FROM pragma_foreign_key_list(?1) WHERE \"table\"=?2 COLLATE NOCASE "
                                     "AND \"from\"=?3 COLLATE NOCASE"),
                  {r.cTabellaEsterna, r.cTabella, r.cCampoEsterno}).toInt() > 0;
}

// True when cCampo alone is the primary key of cTabella or has a unique index.
bool ChiaveUnivoca(sqlite3* db, const QString& cTabella, const QString& cCampo)
{
    const auto pk = Righe(db, QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0"), {cTabella});
    if (pk && pk->size() == 1 && pk->first()[0].toString().compare(cCampo, Qt::CaseInsensitive) == 0)
        return true;
    const auto indici = Righe(db, QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE \"unique\" = 1"), {cTabella});
    if (!indici)
        return false;
    for (const auto& i : *indici) {
        const auto campi = Righe(db, QStringLiteral("SELECT name FROM pragma_index_info(?1)"), {i[0]});
        if (campi && campi->size() == 1 && campi->first()[0].toString().compare(cCampo, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CreaRelazione(sqlite3* db, const RelazioneDichiarata& r, ErroreSql& e)
{
    if (EsisteRelazione(db, r))
        return true;
    for (const auto& [cTabella, cCampo] : {std::pair{r.cTabella, r.cCampo}, std::pair{r.cTabellaEsterna, r.cCampoEsterno}}) {
        if (!EsisteTabella(db, cTabella)) {
            e = {SQLITE_ERROR, QStringLiteral("La tabella '%1' non esiste.").arg(cTabella)};
            return false;
        }
        if (!Contiene(ColonneDi(db, cTabella), cCampo)) {
            e = {SQLITE_ERROR, QStringLiteral("Il campo '%1' non esiste nella tabella '%2'.").arg(cCampo, cTabella)};
            return false;
        }
    }
    if (!ChiaveUnivoca(db, r.cTabella, r.cCampo)) {
        e = {SQLITE_ERROR, QStringLiteral("Nessun indice univoco sul campo '%1' della tabella '%2'.").arg(r.cCampo, r.cTabella)};
        return false;
    }
    const QString p = Id(r.cTabella), k = Id(r.cCampo), f = Id(r.cTabellaEsterna), fk = Id(r.cCampoEsterno);
    if (Valore(db, QStringLiteral("SELECT count(*) FROM %1 AS f WHERE f.%2 IS NOT NULL AND NOT EXISTS "
                                  "(SELECT 1 FROM %3 AS p WHERE p.%4 = f.%2)").arg(f, fk, p, k)).toInt() > 0) {
        e = {SQLITE_CONSTRAINT, QStringLiteral("I dati della tabella '%1' violano le regole di integrità referenziale.")
                                    .arg(r.cTabellaEsterna)};
        return false;
    }
    // The message of a refused orphan is a literal of the trigger: our own table name, quotes doubled.
    QString cTabellaLetterale = r.cTabella;
    cTabellaLetterale.replace(QLatin1Char('\''), QLatin1String("''"));
    const QString rifiuto =
        QStringLiteral("SELECT RAISE(ABORT, 'Impossibile aggiungere o modificare il record: è necessario un record "
                       "correlato nella tabella %1.')").arg(cTabellaLetterale);
    return InSavepoint(db, [&] {
        return Esegui(db, QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN DELETE FROM %3 WHERE %4 = OLD.%5; END")
                              .arg(Id(NomeTrigger(r, "cancella")), p, f, fk, k), {}, &e)
            && Esegui(db, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %5 ON %2 WHEN NEW.%5 IS NOT OLD.%5 BEGIN "
                                         "UPDATE %3 SET %4 = NEW.%5 WHERE %4 = OLD.%5; END")
                              .arg(Id(NomeTrigger(r, "aggiorna")), p, f, fk, k), {}, &e)
            && Esegui(db, QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN NEW.%3 IS NOT NULL AND NOT EXISTS "
                                         "(SELECT 1 FROM %4 WHERE %5 = NEW.%3) BEGIN %6; END")
                              .arg(Id(NomeTrigger(r, "inserisci")), f, fk, p, k, rifiuto), {}, &e)
            && Esegui(db, QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %3 ON %2 WHEN NEW.%3 IS NOT NULL AND NOT EXISTS "
                                         "(SELECT 1 FROM %4 WHERE %5 = NEW.%3) BEGIN %6; END")
                              .arg(Id(NomeTrigger(r, "modifica")), f, fk, p, k, rifiuto), {}, &e);
    }, e);
}

// ---------------------------------------------------------------------------------------------
// Opening, repair and creation.

enum class Apertura { Aperto, Danneggiato, Occupato, Fallito };

bool Danno(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// Why a file did not open: a file locked by another process is in use, never damaged.
Apertura Mancata(int rc)
{
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return Apertura::Occupato;
    return Danno(rc) ? Apertura::Danneggiato : Apertura::Fallito;
}

Apertura ApriEsistente(const QString& cFile, sqlite3*& db)
{
    db = nullptr;
    if (!QFileInfo(cFile).isFile())
        return Apertura::Fallito;
    ErroreSql e;
    sqlite3* h = strutture::Apri(cFile, strutture::apScrittura, &e);
    if (!h)
        return Mancata(e.nCodice);
    if (strutture::SolaLettura(h)) {
        strutture::Chiudi(h);
        return Apertura::Fallito;
    }
    // The whole file is checked on the first opening of each day (the day of the last sound
    // check is kept in the header); other openings read only the schema, and damage found
    // later comes back as an engine error.
    const int nOggi = GiornoVerificaIntegrita(Oggi());
    const auto giorno = Righe(h, QStringLiteral("PRAGMA user_version"), {}, &e);
    if (!giorno) {
        strutture::Chiudi(h);
        return Mancata(e.nCodice);
    }
    if (giorno->size() != 1 || giorno->first().value(0).toInt() != nOggi) {
        const auto r = Righe(h, QStringLiteral("PRAGMA quick_check"), {}, &e);
        if (!r) {
            strutture::Chiudi(h);
            return Danno(e.nCodice) ? Apertura::Danneggiato : Apertura::Fallito;
        }
        if (r->size() != 1 || r->first().value(0).toString() != QLatin1String("ok")) {
            strutture::Chiudi(h);
            return Apertura::Danneggiato;
        }
        Esegui(h, QStringLiteral("PRAGMA user_version = %1").arg(nOggi));
    }
    Esegui(h, QStringLiteral("PRAGMA foreign_keys=ON"));
    db = h;
    return Apertura::Aperto;
}

// Copies what can be read of cOrigine into the new file cDestinazione: tables with their rows,
// then indexes, triggers and views. False when nothing could be read; lPerso tells whether
// something could not be copied.
bool CopiaLeggibile(const QString& cOrigine, const QString& cDestinazione, bool& lPerso)
{
    lPerso = false;
    sqlite3* src = strutture::Apri(cOrigine, strutture::apLettura);
    if (!src)
        return false;
    const auto oggetti = Righe(src, QStringLiteral("SELECT type, name, sql FROM sqlite_master"));
    if (!oggetti) {
        strutture::Chiudi(src);
        return false;
    }
    sqlite3* dst = strutture::Apri(cDestinazione, strutture::apCreazione);
    if (!dst) {
        strutture::Chiudi(src);
        return false;
    }
    std::optional<Transazione> t;
    try {
        t.emplace(dst);
    } catch (const ErroreDatabase&) {
        strutture::Chiudi(dst);
        strutture::Chiudi(src);
        return false;
    }
    bool lSequenze = false;
    for (const auto& o : *oggetti) {
        const QString tipo = o[0].toString(), nome = o[1].toString(), sql = o[2].toString();
        if (tipo != QLatin1String("table"))
            continue;
        if (nome.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0) {
            lSequenze = true;
            continue;
        }
        if (nome.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || sql.isEmpty())
            continue;
        if (!Esegui(dst, sql)) {
            lPerso = true;
            continue;
        }
        try {
            if (strutture::CopiaRighe(src, QStringLiteral("SELECT * FROM ") + Id(nome), dst, Id(nome), true) > 0)
                lPerso = true;
        } catch (const ErroreDatabase&) {
            lPerso = true;
        }
    }
    if (lSequenze) {
        const auto seq = Righe(src, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        if (!seq)
            lPerso = true;
        else {
            Esegui(dst, QStringLiteral("DELETE FROM sqlite_sequence"));
            for (const auto& s : *seq)
                if (!Esegui(dst, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"), s))
                    lPerso = true;
        }
    }
    for (const char* cTipo : {"index", "view", "trigger"}) {
        for (const auto& o : *oggetti) {
            if (o[0].toString() != QLatin1String(cTipo) || o[2].toString().isEmpty())
                continue;
            if (!Esegui(dst, o[2].toString()))
                lPerso = true;
        }
    }
    bool ok = true;
    try {
        t->Conferma();
    } catch (const ErroreDatabase&) {
        ok = false;
    }
    t.reset();
    strutture::Chiudi(dst);
    strutture::Chiudi(src);
    return ok;
}

QString CartellaConBarra(const QString& cCartella)
{
    if (cCartella.isEmpty() || cCartella.endsWith(QLatin1Char('/')))
        return cCartella;
    return cCartella + QLatin1Char('/');
}

QString FileMdb(const QString& cCartella, const QString& cNome, const char* cEstensione)
{
    return RisolviPercorso(cCartella + cNome + QLatin1String(cEstensione));
}

// ---------------------------------------------------------------------------------------------
// Engine state: one build at a time.

struct Stato {
    sqlite3* db = nullptr;
    QString cFile;
    Lavorazione tabella;
    bool lTabella = false;
    bool lTabellaRiuscita = true;
    QString cErrore;

    bool lDocumentazione = false;
    QString cCartellaNoteTecniche;
    QString cMdbDocumentazione;
    QString cPaginaStruttura;

    // The folder last reported as not writable: told once, not for each of its files.
    QString cCartellaNonScrivibile;
    bool lOccupato = false;  // the last opening found the file in use by another process
} g;

// True when permissions (not damage, nor a missing folder) keep this user from writing the
// file or its folder.
bool NonScrivibile(const QString& cCartella, const QString& cFile)
{
    const auto negato = [](const QString& c) {
        return ::access(QFile::encodeName(c).constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
    };
    return negato(cCartella.isEmpty() ? QStringLiteral(".") : cCartella) || (QFileInfo::exists(cFile) && negato(cFile));
}

bool Fallimento(const ErroreSql& e)
{
    g.cErrore = Testo(e);
    return false;
}

} // namespace

QString NomeIndiceSql(const QString& cTabella, const QString& cIndice)
{
    return cTabella + QLatin1Char('_') + cIndice;
}

bool CompattaMdb(const QString& cCartellaIn, const QString& cNome, bool lRipara)
{
    ChiudiMdb();
    const QString cCartella = CartellaConBarra(cCartellaIn);
    const QString cFile = FileMdb(cCartella, cNome, ".mdb");
    sqlite3* db = nullptr;
    const Apertura a = ApriEsistente(cFile, db);
    g.lOccupato = a == Apertura::Occupato;
    if (a == Apertura::Aperto) {
        g.db = db;
        g.cFile = cFile;
        return true;
    }
    if (a == Apertura::Fallito || a == Apertura::Occupato || !lRipara)
        return false;

    // Repair: copy what can be read into a new file beside the damaged one, under a name no one
    // else can have taken, so a planted file or link cannot become the database; the copy
    // replaces the damaged file only when nothing was lost and it is sound.
    QTemporaryFile temporaneo(cCartella + cNome + QStringLiteral(".riparazione.XXXXXX"));
    temporaneo.setAutoRemove(false);
    if (!temporaneo.open()) {
        g.cErrore = QStringLiteral("Impossibile creare la copia di riparazione nella cartella ") + cCartella;
        return false;
    }
    const QString cCopia = temporaneo.fileName();
    temporaneo.close();
    // The temporary file is created private; the repaired database must stay readable by
    // whoever could read the damaged one.
    QFile::setPermissions(cCopia, QFile::permissions(cFile));
    struct Pulizia {
        QString c;
        ~Pulizia()
        {
            if (!c.isEmpty()) {
                QFile::remove(c);
                QFile::remove(c + QStringLiteral("-journal"));
            }
        }
    } pulizia{cCopia};

    bool lPerso = false;
    if (!CopiaLeggibile(cFile, cCopia, lPerso)) {
        g.cErrore = QStringLiteral("Impossibile leggere l'archivio danneggiato ") + cFile;
        return false;
    }
    if (lPerso) {
        g.cErrore = QStringLiteral("La riparazione dell'archivio ") + cFile + QStringLiteral(" perderebbe dei dati");
        return false;
    }
    sqlite3* verifica = nullptr;
    if (ApriEsistente(cCopia, verifica) != Apertura::Aperto || !SincronizzaSuDisco(cCopia)) {
        strutture::Chiudi(verifica);
        g.cErrore = QStringLiteral("La copia riparata dell'archivio ") + cFile + QStringLiteral(" non è integra");
        return false;
    }
    strutture::Chiudi(verifica);

    const QString cErr = FileMdb(cCartella, cNome, ".err");
    QFile::remove(cErr);
    QFile::remove(cErr + QStringLiteral("-journal"));
    LasciaPassareEventi();
    if (!QFile::rename(cFile, cErr))
        return false;
    // A journal left by the damaged file must not be played onto the repaired one.
    if (QFileInfo::exists(cFile + QStringLiteral("-journal")))
        QFile::rename(cFile + QStringLiteral("-journal"), cErr + QStringLiteral("-journal"));
    LasciaPassareEventi();
    const bool lRinominato = QFile::rename(cCopia, cFile);
    LasciaPassareEventi();
    if (!lRinominato) {
        // Put the damaged file back: a damaged database can still be repaired later, a
        // missing one looks like a new, empty company.
        QFile::rename(cErr, cFile);
        return false;
    }
    pulizia.c.clear();
    SincronizzaSuDisco(cCartella.isEmpty() ? QStringLiteral(".") : cCartella);
    return CompattaMdb(cCartella, cNome, false);
}

bool ApriCreaMdb(const QString& cCartellaIn, const QString& cNome)
{
    if (g.lDocumentazione) {
        g.cMdbDocumentazione = cNome;
        ScriviDatabaseStruttura(cNome);
        return true;
    }
    g.cErrore.clear();
    const QString cCartella = CartellaConBarra(cCartellaIn);
    if (CompattaMdb(cCartella, cNome, true)) {
        g.cCartellaNonScrivibile.clear();
        return true;
    }

    QDir().mkpath(cCartella);
    const QString cFile = FileMdb(cCartella, cNome, ".mdb");
    bool ok = false;
    if (!QFileInfo::exists(cFile) && QFileInfo(cCartella.isEmpty() ? QStringLiteral(".") : cCartella).isDir()) {
        ErroreSql e;
        sqlite3* db = strutture::Apri(cFile, strutture::apCreazione, &e);
        ok = db && Esegui(db, QStringLiteral("PRAGMA journal_mode=DELETE"), {}, &e)
            && Esegui(db, QStringLiteral("CREATE TABLE KXVersione (Versione \"TEXT(20)\" COLLATE NOCASE)"), {}, &e)
            && Esegui(db, QStringLiteral("INSERT INTO KXVersione (Versione) VALUES (?1)"), {VersioneProgramma()}, &e);
        if (ok) {
            Esegui(db, QStringLiteral("PRAGMA foreign_keys=ON"));
            g.db = db;
            g.cFile = cFile;
        } else {
            g.cErrore = Testo(e);
            strutture::Chiudi(db);
            QFile::remove(cFile);
        }
    }
    if (ok) {
        g.cCartellaNonScrivibile.clear();
    } else if (NonScrivibile(cCartella, cFile)) {
        // Permissions, not damage: said once for the folder.
        const QString cAssoluta = QFileInfo(cCartella.isEmpty() ? QStringLiteral(".") : cCartella).absoluteFilePath();
        if (g.cCartellaNonScrivibile != cAssoluta)
            MostraMessaggio(QStringLiteral("Impossibile scrivere nella cartella ") + cAssoluta
                                + QStringLiteral("\ncontrollare i permessi di accesso alla cartella e ai suoi file."),
                            msErrore, QStringLiteral("Errore"));
        g.cCartellaNonScrivibile = cAssoluta;
    } else if (g.lOccupato) {
        MostraMessaggio(QStringLiteral("Impossibile aprire il file ") + cCartella + cNome + QStringLiteral(".mdb")
                            + QStringLiteral("\narchivio in uso da un altro utente: riprovare più tardi."),
                        msErrore, QStringLiteral("Errore"));
    } else {
        MostraMessaggio(QStringLiteral("Impossibile aprire il file ") + cCartella + cNome + QStringLiteral(".mdb")
                            + QStringLiteral("\nl'archivio potrebbe essere danneggiato!"),
                        msErrore, QStringLiteral("Errore"));
    }
    return ok;
}

namespace {

// A file as it stands: which file it is, its size and the time of its last change.
struct StatoFile {
    dev_t nDispositivo = 0;
    ino_t nFile = 0;
    off_t nDimensione = -1;
    timespec modifica{};
};

std::optional<StatoFile> LeggiStatoFile(const QString& cFile)
{
    struct stat st {};
    if (::stat(QFile::encodeName(cFile).constData(), &st) != 0)
        return std::nullopt;
    return StatoFile{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// The same file, whatever became of it since.
bool StessoFile(const StatoFile& a, const StatoFile& b)
{
    return a.nDispositivo == b.nDispositivo && a.nFile == b.nFile;
}

// The same file, unchanged.
bool Uguali(const StatoFile& a, const StatoFile& b)
{
    return StessoFile(a, b) && a.nDimensione == b.nDimensione && a.modifica.tv_sec == b.modifica.tv_sec
        && a.modifica.tv_nsec == b.modifica.tv_nsec;
}

struct Costruito {
    sqlite3* db;
    StatoFile file;
};

// The handles kept by the builders while a ConsegnaCostruiti lives.
struct Consegne {
    int nLivello = 0;
    QList<Costruito> tenuti;
};
Consegne s_consegne;

void ChiudiTenuti(const std::function<bool(const Costruito&)>& quali)
{
    for (qsizetype i = s_consegne.tenuti.size() - 1; i >= 0; --i) {
        if (quali(s_consegne.tenuti[i])) {
            strutture::Chiudi(s_consegne.tenuti[i].db);
            s_consegne.tenuti.removeAt(i);
        }
    }
}

// Keeps the finished build's handle: only one with no transaction open, of a file that can be
// told apart; one kept before for the same file is closed.
bool Trattieni(sqlite3* db, const QString& cFile)
{
    if (s_consegne.nLivello == 0 || !db || cFile.isEmpty() || !sqlite3_get_autocommit(db))
        return false;
    const std::optional<StatoFile> f = LeggiStatoFile(cFile);
    if (!f)
        return false;
    ChiudiTenuti([&](const Costruito& c) { return StessoFile(c.file, *f); });
    s_consegne.tenuti.append({db, *f});
    return true;
}

} // namespace

ConsegnaCostruiti::ConsegnaCostruiti() { ++s_consegne.nLivello; }

ConsegnaCostruiti::~ConsegnaCostruiti()
{
    if (--s_consegne.nLivello == 0)
        ChiudiTenuti([](const Costruito&) { return true; });
}

sqlite3* PrendiCostruito(const QString& cFile)
{
    if (s_consegne.tenuti.isEmpty())
        return nullptr;
    const std::optional<StatoFile> f = LeggiStatoFile(cFile);
    if (!f)
        return nullptr;
    // At most one is kept per file (Trattieni).
    for (qsizetype i = 0; i < s_consegne.tenuti.size(); ++i) {
        const Costruito c = s_consegne.tenuti[i];
        if (!StessoFile(c.file, *f))
            continue;
        s_consegne.tenuti.removeAt(i);
        if (Uguali(c.file, *f))
            return c.db;
        // The same file changed since its build: opened anew.
        sqlite3* db = c.db;
        strutture::Chiudi(db);
        return nullptr;
    }
    return nullptr;
}

void ChiudiMdb()
{
    if (g.lDocumentazione)
        return;
    if (Trattieni(g.db, g.cFile))
        g.db = nullptr;
    else
        strutture::Chiudi(g.db);
    s_schema = Istantanea();
    g.cFile.clear();
    g.lTabella = false;
}

sqlite3* DatabaseInCostruzione() { return g.db; }

namespace {

// The mark of a checked structure: the program's build and the file's schema in one number; 0 (no mark, as in a new file) when the build
// is unknown or the schema cannot be read.
qint32 ImprontaStruttura(sqlite3* db)
{
    const QByteArray id = IdentitaProgramma();
    if (!db || id.isEmpty())
        return 0;
    const QVariant testo = TestoSchema(db);
    if (!testo.isValid())
        return 0;
    const size_t h = HashTesto(testo.toString(), HashByte(id.constData(), size_t(id.size())));
    const auto n = qint32(quint32(h ^ (h >> 32)));
    return n != 0 ? n : 1;
}

std::optional<qint32> MarcaStruttura(sqlite3* db)
{
    const QVariant v = Valore(db, QStringLiteral("PRAGMA application_id"));
    if (!v.isValid())
        return std::nullopt;
    return qint32(v.toLongLong());
}

} // namespace

bool StrutturaGiaVerificata()
{
    sqlite3* db = DatabaseInCostruzione();
    const qint32 n = ImprontaStruttura(db);
    return n != 0 && MarcaStruttura(db) == n;
}

void SegnaStrutturaVerificata()
{
    sqlite3* db = DatabaseInCostruzione();
    const qint32 n = ImprontaStruttura(db);
    // Only a time saver: a file that cannot take the mark is checked in full next time.
    if (n != 0 && MarcaStruttura(db) != n)
        Esegui(db, QStringLiteral("PRAGMA application_id = %1").arg(n));
}

QString FileInCostruzione() { return g.cFile; }
QString UltimoErroreStrutture() { return g.cErrore; }

bool IniziaTabella(const QString& cTabella, const QString& cSuffisso)
{
    g.lTabellaRiuscita = true;
    if (g.lDocumentazione) {
        g.cPaginaStruttura = InizioPaginaStruttura(cTabella, cSuffisso, g.cMdbDocumentazione);
        ScriviTabellaStruttura(cTabella);
        return true;
    }
    g.lTabella = false;
    if (!g.db) {
        g.cErrore = QStringLiteral("Nessun archivio aperto");
        return false;
    }
    g.lTabella = Inizia(g.tabella, g.db, cTabella);
    return g.lTabella;
}

bool DefinisciCampo(const CampoDichiarato& campo)
{
    if (g.lDocumentazione) {
        const auto pieno = [](const QString& c) { return c.isEmpty() ? SegnapostoStruttura : c; };
        const QString cFormato = FormatoStruttura(campo);
        g.cPaginaStruttura += RigaPaginaStruttura(campo.cNome, pieno(campo.cDescrizione), cFormato, pieno(campo.cExNome),
                                                  pieno(campo.cNote));
        ScriviCampoStruttura(campo.cNome, pieno(campo.cDescrizione), cFormato, pieno(campo.cExNome), pieno(campo.cNote));
        return true;
    }
    if (!g.lTabella)
        return false;
    ErroreSql e;
    if (Campo(g.tabella, campo, e))
        return true;
    g.lTabellaRiuscita = false;
    return Fallimento(e);
}

bool DefinisciIndice(const QString& cCampo, bool lPrimario, const QString& cCampo2, bool lUnivoco)
{
    if (g.lDocumentazione)
        return true;
    if (!g.lTabella)
        return false;
    ErroreSql e;
    if (Indice(g.tabella, {cCampo, lPrimario, cCampo2, lUnivoco}, e))
        return true;
    g.lTabellaRiuscita = false;
    return Fallimento(e);
}

bool ChiudiTabella()
{
    if (g.lDocumentazione) {
        g.cPaginaStruttura += FinePaginaStruttura();
        ScriviPaginaStruttura(g.cCartellaNoteTecniche, g.cPaginaStruttura);
        g.cPaginaStruttura.clear();
        return true;
    }
    if (!g.lTabella)
        return false;
    g.lTabella = false;
    ErroreSql e;
    if (!g.tabella.lEsistente && g.tabella.nuovi.isEmpty()) {
        // A table that comes from elsewhere is never created here.
        g.cErrore = QStringLiteral("La tabella %1 non esiste").arg(g.tabella.cTabella);
        return false;
    }
    if (!Chiudi(g.tabella, e))
        return Fallimento(e);
    return g.lTabellaRiuscita;
}

bool DichiaraTabella(const TabellaDichiarata& tabella, const QString& cSuffisso)
{
    if (!IniziaTabella(tabella.cNome, cSuffisso))
        return false;
    bool ok = true;
    for (const auto& c : tabella.campi)
        ok = DefinisciCampo(c) && ok;
    for (const auto& i : tabella.indici)
        ok = DefinisciIndice(i.cCampo, i.lPrimario, i.cCampo2, i.lUnivoco) && ok;
    return ChiudiTabella() && ok;
}

bool DichiaraTabelle(const QList<TabellaDichiarata>& tabelle)
{
    bool ok = true;
    for (const auto& t : tabelle)
        ok = DichiaraTabella(t) && ok;
    return ok;
}

bool DefinisciRelazione(const RelazioneDichiarata& r)
{
    if (g.lDocumentazione)
        return true;
    if (!g.db)
        return false;
    ErroreSql e;
    if (CreaRelazione(g.db, r, e))
        return true;
    Fallimento(e);
    MostraMessaggio(QStringLiteral("Errore nella creazione della relazione:\n\n") + g.cFile + QLatin1Char('\n')
                        + r.cTabellaEsterna + QLatin1Char('.') + r.cCampoEsterno + QStringLiteral(" -> ") + r.cTabella
                        + QLatin1Char('.') + r.cCampo + QStringLiteral("\n\n(") + QString::number(e.nCodice)
                        + QLatin1Char(' ') + e.cTesto + QLatin1Char(')'),
                    msErrore, QStringLiteral("Errore"));
    return false;
}

bool DefinisciRelazione(const QString& cTabella, const QString& cCampo, const QString& cTabellaEsterna,
                        const QString& cCampoEsterno)
{
    return DefinisciRelazione(RelazioneDichiarata{cTabella, cCampo, cTabellaEsterna, cCampoEsterno});
}

void ImpostaDocumentazione(bool lAttiva, const QString& cCartella)
{
    g.lDocumentazione = lAttiva;
    g.cCartellaNoteTecniche = lAttiva ? CartellaConBarra(cCartella) : QString();
    g.cMdbDocumentazione.clear();
    g.cPaginaStruttura.clear();
}

bool Documentazione() { return g.lDocumentazione; }

bool RicreaTabella(sqlite3* db, const QString& cTabella)
{
    const TabellaDichiarata* t = CercaTabellaDichiarata(cTabella);
    if (!db || !t || t->campi.isEmpty())
        return false;
    ErroreSql e;
    Dichiara(db, *t, e);
    return EsisteTabella(db, t->cNome);
}

} // namespace qv
