/*
 * Builds, describes and reads the reference database: a fixed list of table declarations, a loader
 * that rebuilds the file from one CSV per table, and a reader that copies its tables into a year
 * database. CreaDatabaseTabelle creates a temporary file with ApriCreaMdb and works on it through
 * DatabaseInCostruzione. It declares every table, records the kind, loads each CSV found through
 * LeggiFileCsv and InserisciRighe inside one transaction (Ateco2007 is reshaped by CaricaAteco
 * first), then calls ChiudiMdb and renames the file over the target. LetturaRiferimento keeps the
 * finished file open read-only. Its CopiaTabella and UnisciMacro write into a caller's database,
 * always reading from the underscore-named reference tables.
 */
#include "core/mTabelleRiferimento.h"

#include "core/kxDatabase.h"
#include "core/kxDatabaseInterno.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxServizi.h"
#include "core/schema/MotoreStrutture.h"
#include "core/schema/SqliteStrutture.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>

namespace qv {

using strutture::Id;

// ---------------------------------------------------------------------------------------------
// Kind of file
// ---------------------------------------------------------------------------------------------

QString NomeTipoArchivio(TipoArchivio tipo)
{
    // Each enumerator maps to its own name; the return below the switch is reached only by a value
    // cast into the enum outside its enumerators, and gives the empty string.
    switch (tipo) {
    case TipoArchivio::DatiStudio: return QStringLiteral("DatiStudio");
    case TipoArchivio::Catalogo: return QStringLiteral("Catalogo");
    case TipoArchivio::Supporto: return QStringLiteral("Supporto");
    case TipoArchivio::DatiGenerali: return QStringLiteral("DatiGenerali");
    case TipoArchivio::Esercizio: return QStringLiteral("Esercizio");
    case TipoArchivio::Progetto: return QStringLiteral("Progetto");
    }
    return {};
}

QString LeggiTipoArchivio(sqlite3* db)
{
    // A null handle reads as "no kind recorded", the same as an empty result.
    if (!db)
        return {};
    // Only the first row is read; ScriviTipoArchivio empties the table before each insert, so it
    // normally holds at most one row.
    return strutture::Valore(db, QStringLiteral("SELECT Tipo FROM KXTipoArchivio LIMIT 1")).toString();
}

void ScriviTipoArchivio(sqlite3* db, const QString& cTipo)
{
    // Skips the write when the kind already matches, so an unchanged file is not touched. The test
    // is QString ==, which is case-sensitive: a stored "tabelle" against "Tabelle" still rewrites
    // the row, although the column itself is NOCASE.
    if (!db || LeggiTipoArchivio(db) == cTipo)
        return;
    // The table is created on demand, then emptied and refilled, which keeps it to a single row.
    // The results of these statements are not checked.
    strutture::Esegui(db, QStringLiteral("CREATE TABLE IF NOT EXISTS KXTipoArchivio (Tipo \"TEXT(20)\" COLLATE NOCASE)"));
    strutture::Esegui(db, QStringLiteral("DELETE FROM KXTipoArchivio"));
    strutture::Esegui(db, QStringLiteral("INSERT INTO KXTipoArchivio (Tipo) VALUES (?1)"), {cTipo});
}

// ---------------------------------------------------------------------------------------------
// Declarations
// ---------------------------------------------------------------------------------------------

const QList<TabellaDichiarata>& TabelleDatabaseRiferimento()
{
    // Short local aliases, so each field row reads like the column header comment beneath it.
    constexpr TipoJet Contatore = TipoJet::Counter, Testo = TipoJet::Testo, Memo = TipoJet::Memo,
                      Byte = TipoJet::Byte, Integer = TipoJet::Integer, Long = TipoJet::Long,
                      Double = TipoJet::Double, SiNo = TipoJet::SiNo;
    // Fills the "Rich" (required) column; every field declared here uses it.
    constexpr bool No = false;
    // A function-local static, built once on the first call; C++ makes that initialisation
    // thread-safe. The same list drives both the declaration and the CSV load in
    // CreaDatabaseTabelle.
    static const QList<TabellaDichiarata> t = {
        {"_PianoContiCEE", {
            // Campo                   Tipo       Dim  Rich ExNome Descrizione
            {"ID",                     Contatore, 0,   No, "", "ID", ""},
            {"Classe",                 Testo,     1,   No, "", "Classe (1 attivo, 2 passivo, 3 conti d'ordine, 4 conto economico)", ""},
            {"CodiceCEE",              Testo,     20,  No, "", "Codice CEE", ""},
            {"CodiceCEEAbb",           Testo,     20,  No, "", "Codice CEE nel bilancio abbreviato", ""},
            {"ExCodice",               Testo,     20,  No, "", "Codice precedente", ""},
            {"Tipo",                   Testo,     2,   No, "", "Tipo riga (M totale)", ""},
            {"Livello",                Byte,      0,   No, "", "Livello", ""},
            {"SubCodice",              Testo,     10,  No, "", "Sottocodice", ""},
            {"Denominazione",          Testo,     255, No, "", "Denominazione", ""},
            {"DenominazioneAnalisi",   Testo,     255, No, "", "Denominazione nelle analisi", ""},
            {"Segno",                  Integer,   0,   No, "", "Segno nei totali", ""},
            {"Completo",               SiNo,      0,   No, "", "Schema completo", ""},
            {"Abbreviato",             SiNo,      0,   No, "", "Schema abbreviato", ""},
            {"CompletoObbligatorio",   SiNo,      0,   No, "", "Sempre stampata nello schema completo", ""},
            {"CompletoOpzionale",      SiNo,      0,   No, "", "Stampata se non zero nello schema completo", ""},
            {"AbbreviatoObbligatorio", SiNo,      0,   No, "", "Sempre stampata nello schema abbreviato", ""},
            {"AbbreviatoOpzionale",    SiNo,      0,   No, "", "Stampata se non zero nello schema abbreviato", ""},
            {"Mesi",                   Testo,     1,   No, "", "Scadenza (a entro, b oltre l'esercizio successivo)", ""},
            {"Xbrl",                   Testo,     255, No, "", "Elemento XBRL", ""},
            {"SiglaFin",               Testo,     20,  No, "", "Sigla analisi finanziaria", ""},
            {"SiglaEco",               Testo,     20,  No, "", "Sigla analisi economica", ""},
            {"SiglaFunz",              Testo,     20,  No, "", "Sigla analisi funzionale", ""},
            {"SiglaVarie",             Testo,     20,  No, "", "Sigla aggregati", ""},
        }, {}},
        {"_DescrizioniAnalisi", {
            {"ID",          Contatore, 0,   No, "", "ID", ""},
            {"Analisi",     Testo,     10,  No, "", "Analisi (FIN, FUNZ, ECO)", ""},
            {"Sigla",       Testo,     20,  No, "", "Sigla", ""},
            {"Sequenza",    Long,      0,   No, "", "Sequenza", ""},
            {"Livello",     Byte,      0,   No, "", "Livello", ""},
            {"Tipo",        Testo,     2,   No, "", "Tipo riga", ""},
            {"Descrizione", Testo,     255, No, "", "Descrizione", ""},
        }, {}},
        {"_IndiciBilancio", {
            {"ID",                 Contatore, 0,   No, "", "ID", ""},
            {"Tipo",               Byte,      0,   No, "", "Gruppo di indici (1-4)", ""},
            {"Livello",            Byte,      0,   No, "", "Livello", ""},
            {"Sequenza",           Long,      0,   No, "", "Sequenza", ""},
            {"Sigla",              Testo,     20,  No, "", "Sigla", ""},
            {"Descrizione",        Testo,     255, No, "", "Descrizione", ""},
            {"DescrizioneFormula", Testo,     255, No, "", "Formula", ""},
            {"Commento",           Memo,      0,   No, "", "Commento", ""},
            {"Numeratore",         Testo,     255, No, "", "Numeratore", ""},
            {"Denominatore",       Testo,     255, No, "", "Denominatore", ""},
        }, {}},
        {"_Macro", {
            {"ID",                  Contatore, 0,   No, "", "ID", ""},
            {"Sequenza",            Long,      0,   No, "", "Sequenza", ""},
            {"CodiceMacro",         Testo,     50,  No, "", "Codice macro", ""},
            {"CodiceInterno",       Testo,     10,  No, "", "Codice interno", ""},
            {"Titolo",              Testo,     255, No, "", "Titolo", ""},
            {"NumeroColonne",       Byte,      0,   No, "", "Numero colonne", ""},
            {"TipoFunzione",        Byte,      0,   No, "", "Tipo funzione", ""},
            {"FlagProspetto",       SiNo,      0,   No, "", "Prospetto", ""},
            {"FlagElencoMacro",     SiNo,      0,   No, "", "Elenco macro", ""},
            {"FlagTestoBase",       SiNo,      0,   No, "", "Testo base", ""},
            {"FlagGeneraProspetto", SiNo,      0,   No, "", "Prospetto generato dal bilancio", ""},
            {"ProspettoRtf",        Memo,      0,   No, "", "Prospetto RTF", ""},
            {"PresenzaRighe",       SiNo,      0,   No, "", "Presenza righe", ""},
        }, {}},
        {"_TagNI", {
            {"ID",                 Contatore, 0,   No, "", "ID", ""},
            {"TagTo",              Testo,     255, No, "", "Tag", ""},
            {"TagFrom",            Testo,     255, No, "", "Tag padre", ""},
            {"TagOrder",           Testo,     20,  No, "", "Ordine", ""},
            {"Label",              Testo,     255, No, "", "Etichetta", ""},
            {"Type",               Testo,     20,  No, "", "Tipo XLink", ""},
            {"Mastro",             Testo,     50,  No, "", "Mastro", ""},
            {"Livello",            Integer,   0,   No, "", "Livello", ""},
            {"Descrizione",        Memo,      0,   No, "", "Descrizione", ""},
            {"MiniDescrizione",    Memo,      0,   No, "", "Descrizione breve", ""},
            {"TagFromDescrizione", Memo,      0,   No, "", "Descrizione del tag padre", ""},
            {"TipoTag",            Byte,      0,   No, "", "Tipo tag (0 valore, 1 introduzione, 2 commento, 3 tabella, 4 titolo)", ""},
            {"Totale",             Testo,     1,   No, "", "Totale (S)", ""},
            {"Origine",            Testo,     255, No, "", "Ruolo di origine", ""},
            {"OldCodiceCee",       Testo,     50,  No, "", "Codice CEE o gruppo", ""},
            {"TipoFunzione",       Byte,      0,   No, "", "Numero scheda", ""},
            {"Flag2014",           SiNo,      0,   No, "", "Tassonomia 2014", ""},
            {"Flag2015",           SiNo,      0,   No, "", "Tassonomia 2015", ""},
            {"Bil",                SiNo,      0,   No, "", "Bilancio", ""},
            {"BilAbb",             SiNo,      0,   No, "", "Bilancio abbreviato", ""},
            {"Ni",                 SiNo,      0,   No, "", "Nota integrativa", ""},
            {"NiAbb",              SiNo,      0,   No, "", "Nota integrativa abbreviata", ""},
            {"Sequenza",           Long,      0,   No, "", "Sequenza", ""},
            {"SequenzaAbb",        Long,      0,   No, "", "Sequenza abbreviato", ""},
            {"Periodo",            Testo,     20,  No, "", "Tipo periodo (instant, duration)", ""},
            {"TipoDato",           Testo,     30,  No, "", "Tipo dato", ""},
        }, {
            // The schedules look up the tags of a line by its code.
            {"OldCodiceCee", false, "", false},
        }},
        {"_TagRendi", {
            {"ID",                      Contatore, 0,   No, "", "ID", ""},
            {"Sequenza",                Long,      0,   No, "", "Sequenza", ""},
            {"Livello",                 Byte,      0,   No, "", "Livello", ""},
            {"Descrizione",             Testo,     255, No, "", "Descrizione", ""},
            {"OldCodiceCee",            Testo,     20,  No, "", "Codice riga", ""},
            {"Tipo",                    Testo,     2,   No, "", "Tipo riga (M totale, T titolo)", ""},
            {"TagTo",                   Testo,     255, No, "", "Tag", ""},
            {"Segno",                   Integer,   0,   No, "", "Segno nei totali", ""},
            {"Diretto",                 SiNo,      0,   No, "", "Metodo diretto", ""},
            {"Indiretto",               SiNo,      0,   No, "", "Metodo indiretto", ""},
            {"RigaRendicontoDiretto",   Byte,      0,   No, "", "Riga del rendiconto diretto", ""},
            {"RigaRendicontoIndiretto", Byte,      0,   No, "", "Riga del rendiconto indiretto", ""},
        }, {}},
        {"_TagLoc", {
            {"ID",             Contatore, 0,   No, "", "ID", ""},
            {"Sequenza",       Long,      0,   No, "", "Sequenza", ""},
            {"Livello",        Byte,      0,   No, "", "Livello", ""},
            {"Descrizione",    Testo,     255, No, "", "Descrizione", ""},
            {"OldCodiceCee",   Testo,     20,  No, "", "Codice riga", ""},
            {"Tipo",           Testo,     2,   No, "", "Tipo riga (M totale, T titolo)", ""},
            {"TagTo",          Testo,     255, No, "", "Tag", ""},
            {"Segno",          Double,    0,   No, "", "Segno nei totali", ""},
            {"FlagPrecedente", SiNo,      0,   No, "", "Valore dell'esercizio precedente", ""},
            {"FlagPatri",      SiNo,      0,   No, "", "Effetti sul patrimonio", ""},
            {"FlagRisu",       SiNo,      0,   No, "", "Effetti sul risultato", ""},
        }, {}},
        {"_Immobilizzazioni", {
            {"ID",            Contatore, 0,   No, "", "ID", ""},
            {"CodiceCee",     Testo,     20,  No, "", "Codice CEE", ""},
            {"Denominazione", Testo,     255, No, "", "Denominazione", ""},
            {"Mastro",        Testo,     20,  No, "", "Mastro", ""},
        }, {}},
        {"_GaranzieReali", {
            {"ID",            Contatore, 0,   No, "", "ID", ""},
            {"Mastro",        Testo,     100, No, "", "Mastro", ""},
            {"Denominazione", Testo,     255, No, "", "Denominazione", ""},
        }, {}},
        {"_ValoreImmobilizzazioni", {
            {"ID",            Contatore, 0,   No, "", "ID", ""},
            {"Mastro",        Testo,     40,  No, "", "Mastro", ""},
            {"Denominazione", Testo,     255, No, "", "Denominazione", ""},
        }, {}},
        {"_OriginePatrimonio", {
            {"ID",            Contatore, 0,   No, "", "ID", ""},
            {"CodiceCee",     Testo,     20,  No, "", "Codice CEE", ""},
            {"Mastro",        Testo,     20,  No, "", "Mastro", ""},
            {"Denominazione", Testo,     255, No, "", "Denominazione", ""},
        }, {}},
        {"_Fondi", {
            {"ID",            Contatore, 0,   No, "", "ID", ""},
            {"CodiceCee",     Testo,     20,  No, "", "Codice CEE", ""},
            {"Denominazione", Testo,     255, No, "", "Denominazione", ""},
        }, {}},
        {"_CreditiDebiti", {
            {"ID",            Contatore, 0,   No, "", "ID", ""},
            {"CodiceCee",     Testo,     20,  No, "", "Codice CEE", ""},
            {"Mastro",        Testo,     20,  No, "", "Mastro (Finanziarie, Crediti, Debiti)", ""},
            {"Denominazione", Testo,     255, No, "", "Denominazione", ""},
        }, {}},
        // Lookup lists read in place by the pickers.
        {"TipoSede", {
            {"ID",          Contatore, 0,   No, "", "ID", ""},
            {"Codice",      Long,      0,   No, "", "Codice", ""},
            {"Descrizione", Testo,     50,  No, "", "Descrizione", ""},
        }, {}},
        {"TipoMansione", {
            {"ID",          Contatore, 0,   No, "", "ID", ""},
            {"Codice",      Long,      0,   No, "", "Codice", ""},
            {"Descrizione", Testo,     50,  No, "", "Descrizione", ""},
        }, {}},
        // Sigla: the code without dots, as the company's Text(6) field holds it ("692011" for
        // 69.20.11, "M" for a section); Codice: the official dotted form.
        {"Ateco2007", {
            {"ID",          Contatore, 0,   No, "", "ID", ""},
            {"Sigla",       Testo,     6,   No, "", "Codice Ateco", ""},
            {"Codice",      Testo,     8,   No, "", "Codice Ateco (forma ufficiale)", ""},
            {"Livello",     Byte,      0,   No, "", "Livello (1 sezione ... 6 sottocategoria)", ""},
            {"Descrizione", Testo,     255, No, "", "Descrizione", ""},
        }, {}},
        {"MacroXBRL", {
            {"ID",          Contatore, 0,   No, "", "ID", ""},
            {"CodiceMacro", Testo,     50,  No, "", "Codice macro", ""},
            {"Descrizione", Testo,     255, No, "", "Descrizione", ""},
        }, {}},
    };
    // Returns a reference to the static, which stays valid for the rest of the program.
    return t;
}

// ---------------------------------------------------------------------------------------------
// Build from CSV
// ---------------------------------------------------------------------------------------------

namespace {

// The records of a CSV text (values split at cSeparatore): an invalid QVariant for an empty unquoted value, a QString
// otherwise. False on an unterminated quote.
bool LeggiCsv(const QString& testo, QList<QVariantList>& righe, QString& cErrore, QChar cSeparatore = u',')
{
    // Output is reset first, so a failed parse never leaves rows from an earlier call mixed with
    // partial ones.
    righe.clear();
    QVariantList riga;
    QString valore;
    bool lVirgolette = false;   // inside a quoted value
    bool lQuotato = false;      // the current value was quoted
    bool lRigaIniziata = false;
    // Closes one value. An empty unquoted value becomes an invalid QVariant (Null), while a quoted
    // empty value becomes an empty QString. For example, a,,"" gives "a", Null, "".
    const auto fineValore = [&] {
        riga << (lQuotato || !valore.isEmpty() ? QVariant(valore) : QVariant());
        valore.clear();
        lQuotato = false;
    };
    // Only a row that saw at least one character outside quotes is stored, so blank lines are
    // dropped. A line holding just "," still gives two Null values.
    const auto fineRiga = [&] {
        if (lRigaIniziata) {
            fineValore();
            righe << riga;
        }
        riga.clear();
        lRigaIniziata = false;
    };
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        // Inside quotes, separators, CR and LF are kept as text. A doubled quote adds one literal
        // quote and skips its partner; any other quote closes the value.
        if (lVirgolette) {
            if (c == u'"') {
                if (i + 1 < testo.size() && testo[i + 1] == u'"') {
                    valore += u'"';
                    ++i;
                } else {
                    lVirgolette = false;
                }
            } else {
                valore += c;
            }
            continue;
        }
        // CR outside quotes is dropped, so CRLF and LF files give the same records.
        if (c == u'\r')
            continue;
        if (c == u'\n') {
            fineRiga();
            continue;
        }
        // Any other character, including a separator, marks the row as begun, so a line of only
        // separators still yields a record.
        lRigaIniziata = true;
        // A quote opens quoting only as the first character of a value, and only once per value.
        // After the closing quote, further characters (quotes included) are appended literally, so
        // "ab"c becomes abc.
        if (c == u'"' && valore.isEmpty() && !lQuotato) {
            lVirgolette = lQuotato = true;
        } else if (c == cSeparatore) {
            fineValore();
        } else {
            valore += c;
        }
    }
    // A quote still open at end of text means the value never closed; no rows are kept as a
    // result.
    if (lVirgolette) {
        cErrore = QStringLiteral("virgolette non chiuse");
        return false;
    }
    // Flushes the last record when the text does not end with a newline.
    fineRiga();
    return true;
}

using strutture::EseguiOErrore;

// The records of one CSV file; throws ErroreDatabase.
QList<QVariantList> LeggiFileCsv(const QString& cFile, QChar cSeparatore = u',')
{
    QFile f(cFile);
    // Failure to open is reported as SQLITE_CANTOPEN, so callers get the same error type as for
    // database faults.
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreDatabase(SQLITE_CANTOPEN, QStringLiteral("Impossibile leggere %1").arg(cFile));
    // The whole file is decoded as UTF-8 in one go.
    QString testo = QString::fromUtf8(f.readAll());
    // Drops a leading byte order mark; otherwise it would stick to the first header name, and that
    // field would not be found.
    if (testo.startsWith(QChar(0xFEFF)))
        testo.remove(0, 1);
    QList<QVariantList> righe;
    QString cErrore;
    if (!LeggiCsv(testo, righe, cErrore, cSeparatore))
        throw ErroreDatabase(SQLITE_ERROR, QStringLiteral("%1: %2").arg(cFile, cErrore));
    // An empty file, or one of blank lines only, is rejected here. Callers can therefore rely on
    // righe.first() being the header.
    if (righe.isEmpty())
        throw ErroreDatabase(SQLITE_ERROR, QStringLiteral("%1: manca la riga di intestazione").arg(cFile));
    return righe;
}

// Stores records (the first one names the fields) into their table; throws ErroreDatabase.
void InserisciRighe(sqlite3* db, const TabellaDichiarata& t, const QString& cFile, const QList<QVariantList>& righe)
{
    // Maps each header name to its declared field. The INSERT lists only these columns, so
    // undeclared header columns are errors and unlisted declared columns take the table's
    // defaults.
    QList<const CampoDichiarato*> campi;
    QStringList nomi, segnaposti;
    for (const QVariant& v : righe.first()) {
        // Header names are trimmed, so "Sigla, Descrizione" matches both fields.
        const QString cNome = v.toString().trimmed();
        const CampoDichiarato* c = t.Campo(cNome);
        if (!c)
            throw ErroreDatabase(edElementoMancante,
                                 QStringLiteral("%1: il campo '%2' non esiste nella tabella %3").arg(cFile, cNome, t.cNome));
        // Duplicates are found by field pointer, so two spellings that t.Campo resolves to the
        // same field also count as a repeat.
        if (campi.contains(c))
            throw ErroreDatabase(SQLITE_ERROR, QStringLiteral("%1: il campo '%2' è ripetuto").arg(cFile, cNome));
        campi << c;
        nomi << Id(c->cNome);
        segnaposti << QStringLiteral("?");
    }
    // One prepared statement serves every row. For the header Sigla,Codice it reads INSERT INTO
    // <table> (Sigla,Codice) VALUES (?,?), with the names passed through Id.
    strutture::Istruzione ins(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(Id(t.cNome), nomi.join(u','), segnaposti.join(u',')));
    // Starts at 1 to skip the header. Errors report r + 1, the record's 1-based position counting
    // the header; records, not physical lines, since blank lines are skipped and quoted values may
    // span lines.
    for (qsizetype r = 1; r < righe.size(); ++r) {
        const QVariantList& riga = righe[r];
        // A record with more or fewer values than the header is rejected whole, rather than padded
        // or cut.
        if (riga.size() != campi.size())
            throw ErroreDatabase(SQLITE_ERROR, QStringLiteral("%1, riga %2: %3 valori invece di %4")
                                                   .arg(cFile).arg(r + 1).arg(riga.size()).arg(campi.size()));
        QVariantList valori;
        for (qsizetype i = 0; i < campi.size(); ++i) {
            QVariant v;
            try {
                // Converts the text to the field's declared type with the data layer's own rules;
                // a conversion error is rethrown with the file and record prepended.
                v = interno::ConvertiPerCampo(riga[i], campi[i]->Tipo(), t.cNome, campi[i]->cNome);
            } catch (const ErroreDatabase& e) {
                throw ErroreDatabase(e.Numero(), QStringLiteral("%1, riga %2: %3").arg(cFile).arg(r + 1).arg(e.Descrizione()));
            }
            // Applied after conversion, so an empty unquoted value (Null) fails a required field.
            if (campi[i]->lRichiesto && !v.isValid())
                throw ErroreDatabase(edCampoRichiesto, QStringLiteral("%1, riga %2: il campo '%3' è richiesto")
                                                           .arg(cFile).arg(r + 1).arg(campi[i]->cNome));
            valori << v;
        }
        try {
            // Values bind to the placeholders in header order. Database errors (constraints, for
            // instance) are rethrown with the file and record number.
            ins.Esegui(valori);
        } catch (const ErroreDatabase& e) {
            throw ErroreDatabase(e.Numero(), QStringLiteral("%1, riga %2: %3").arg(cFile).arg(r + 1).arg(e.Descrizione()));
        }
    }
}

// The generic path: a comma-separated file whose header already names declared columns.
void CaricaTabella(sqlite3* db, const TabellaDichiarata& t, const QString& cFile)
{
    InserisciRighe(db, t, cFile, LeggiFileCsv(cFile));
}

// The ISTAT list as published (header "Sigla;Descrizione", dotted codes, sections as letters):
// each code is stored without its dots in Sigla, as given in Codice, with its level.
void CaricaAteco(sqlite3* db, const TabellaDichiarata& t, const QString& cFile)
{
    // The published list is semicolon-separated, unlike the other sources.
    const QList<QVariantList> ingresso = LeggiFileCsv(cFile, u';');
    // The header must be exactly these two names in this order; anything else is refused before
    // any row is read.
    if (ingresso.first().size() != 2 || ingresso.first()[0].toString().trimmed() != QLatin1String("Sigla")
        || ingresso.first()[1].toString().trimmed() != QLatin1String("Descrizione"))
        throw ErroreDatabase(SQLITE_ERROR, QStringLiteral("%1: intestazione diversa da Sigla;Descrizione").arg(cFile));
    // Rebuilds the records in the generic loader's shape, with a synthetic header of four declared
    // columns, so InserisciRighe does the type checks and the insert.
    QList<QVariantList> righe = {{QStringLiteral("Sigla"), QStringLiteral("Codice"), QStringLiteral("Livello"),
                                  QStringLiteral("Descrizione")}};
    for (qsizetype r = 1; r < ingresso.size(); ++r) {
        const QVariantList& v = ingresso[r];
        // value(0) gives an empty QVariant on an empty record, so the checks below reject it
        // instead of indexing out of range.
        const QString cCodice = v.value(0).toString().trimmed();
        QString cSigla = cCodice;
        cSigla.remove(u'.');
        // A section is a single letter, such as "M", which is stored at level 1.
        const bool lSezione = cSigla.size() == 1 && cSigla[0].isLetter();
        // True only when the code without dots is non-empty and made only of digits.
        bool lCifre = !cSigla.isEmpty();
        for (const QChar c : cSigla)
            lCifre = lCifre && c.isDigit();
        // Accepts a section, or 2 to 6 digits once the dots are removed; a record must also have
        // exactly two values. For example, "69.20.11" gives Sigla 692011 at level 6, "01" gives
        // level 2, and "1" or "A1" is rejected.
        if (v.size() != 2 || (!lSezione && (!lCifre || cSigla.size() < 2 || cSigla.size() > 6)))
            throw ErroreDatabase(SQLITE_ERROR, QStringLiteral("%1, riga %2: codice Ateco non valido '%3'")
                                                   .arg(cFile).arg(r + 1).arg(cCodice));
        // The level is passed as text and converted to its declared Byte type by InserisciRighe,
        // like any CSV value.
        righe.append({cSigla, cCodice, QString::number(lSezione ? 1 : cSigla.size()), v[1]});
    }
    InserisciRighe(db, t, cFile, righe);
}

// Normalises to forward slashes and adds a trailing slash, so a file name can be appended
// directly. For example, C:\Prog gives C:/Prog/. An empty path stays empty, which FileTabelle uses
// to detect that no folder is set.
QString ConBarra(QString c)
{
    c = QDir::fromNativeSeparators(c);
    if (!c.isEmpty() && !c.endsWith(u'/'))
        c += u'/';
    return c;
}

} // namespace

bool CreaDatabaseTabelle(const QString& cFile, const QString& cSorgenti, QString* pErrore)
{
    const QFileInfo fi(cFile);
    // The temporary file sits in the target's own folder, so the final rename stays within one
    // directory.
    const QString cCartella = ConBarra(fi.absolutePath());
    // completeBaseName keeps all but the last suffix. A target of Tabelle.mdb gives the temporary
    // name Tabelle.creazione.mdb.
    const QString cNomeTemp = fi.completeBaseName() + QStringLiteral(".creazione");
    const QString cTemp = cCartella + cNomeTemp + QStringLiteral(".mdb");
    QString cErrore;
    // Removes a temporary file and its rollback journal left by an earlier failed run. SQLite
    // would otherwise take a leftover journal as belonging to the new file.
    QFile::remove(cTemp);
    QFile::remove(cTemp + QStringLiteral("-journal"));
    if (!ApriCreaMdb(cCartella, cNomeTemp)) {
        if (pErrore)
            *pErrore = QStringLiteral("Impossibile creare %1: %2").arg(cTemp, UltimoErroreStrutture());
        return false;
    }
    sqlite3* db = DatabaseInCostruzione();
    // Creates every declared table before any data is loaded. On failure the data-layer message is
    // kept and loading is skipped.
    bool ok = DichiaraTabelle(TabelleDatabaseRiferimento());
    if (!ok)
        cErrore = UltimoErroreStrutture();
    if (ok) {
        // The kind is recorded before the tables are filled, outside the transaction below.
        ScriviTipoArchivio(db, cTipoTabelle);
        try {
            // All files load in one transaction. The first error throws past Conferma, and the
            // whole build is then discarded below.
            Transazione tr(db);
            for (const auto& t : TabelleDatabaseRiferimento()) {
                // Each source is named after the table with its underscore, for example
                // _Fondi.csv, and passed through RisolviPercorso.
                const QString cCsv = RisolviPercorso(ConBarra(cSorgenti) + t.cNome + QStringLiteral(".csv"));
                // A missing source file is not an error: its table is created empty.
                if (!QFileInfo::exists(cCsv))
                    continue;
                if (t.cNome == QLatin1String("Ateco2007"))
                    CaricaAteco(db, t, cCsv);
                else
                    CaricaTabella(db, t, cCsv);
            }
            tr.Conferma();
        } catch (const ErroreDatabase& e) {
            cErrore = e.Descrizione();
            ok = false;
        }
    }
    // The database is closed in every case, before the rename on success and before the removal on
    // failure.
    ChiudiMdb();
    if (ok) {
        // Clears any journal of the target, so it cannot be paired with the file that is about to
        // replace it.
        QFile::remove(cFile + QStringLiteral("-journal"));
        // encodeName gives the local 8-bit file name that std::rename expects; a nonzero result
        // counts as failure.
        ok = std::rename(QFile::encodeName(cTemp).constData(), QFile::encodeName(cFile).constData()) == 0;
        if (!ok)
            cErrore = QStringLiteral("Impossibile scrivere %1").arg(cFile);
    }
    // On any failure the temporary file is deleted and the existing target is left as it was.
    if (!ok) {
        QFile::remove(cTemp);
        if (pErrore)
            *pErrore = cErrore;
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Copies into a year database
// ---------------------------------------------------------------------------------------------

QString FileTabelle()
{
    // An unset program folder comes back empty from ConBarra, and the empty result tells callers
    // there is no folder.
    const QString cCartella = ConBarra(Percorso(pProgramma));
    if (cCartella.isEmpty())
        return {};
    return RisolviPercorso(cCartella + QStringLiteral("Tabelle.mdb"));
}

// Delegates with the program folder's file; an empty name is turned into an error by the other
// constructor.
LetturaRiferimento::LetturaRiferimento() : LetturaRiferimento(FileTabelle()) {}

LetturaRiferimento::LetturaRiferimento(const QString& cFile) : m_cFile(cFile)
{
    // Checked first, so "no program folder" is reported apart from "file not found".
    if (cFile.isEmpty())
        throw ErroreDatabase(SQLITE_CANTOPEN, QStringLiteral("Cartella del programma non impostata: Tabelle.mdb non trovato."));
    // isFile rejects both a missing path and a directory with that name.
    if (!QFileInfo(cFile).isFile())
        throw ErroreDatabase(SQLITE_CANTOPEN, QStringLiteral("Archivio di riferimento non trovato: %1").arg(cFile));
    strutture::ErroreSql e;
    m_db = strutture::Apri(cFile, strutture::apLettura, &e);
    // A zero code from Apri is replaced by SQLITE_CANTOPEN, so the thrown error always carries a
    // nonzero code.
    if (!m_db)
        throw ErroreDatabase(e.nCodice ? e.nCodice : SQLITE_CANTOPEN,
                             QStringLiteral("Impossibile aprire %1: %2").arg(cFile, e.cTesto));
}

// Copying is deleted, so each handle is closed by exactly one destructor.
LetturaRiferimento::~LetturaRiferimento() { strutture::Chiudi(m_db); }

void LetturaRiferimento::CopiaTabella(sqlite3* db, const QString& cTabella) const
{
    // Reference tables carry a leading underscore; the copy takes the bare name, so Fondi is read
    // from _Fondi.
    const QString cOrigine = QLatin1Char('_') + cTabella;
    // Reads the stored CREATE TABLE text. The name is matched without regard to case, and a
    // missing table gives an empty string.
    const QString cCrea = strutture::Valore(m_db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"),
                                            {cOrigine}).toString();
    // The column list starts at the first parenthesis. For example, CREATE TABLE _Fondi (ID ...
    // becomes CREATE TABLE <Id(Fondi)> (ID ....
    const qsizetype nParentesi = cCrea.indexOf(u'(');
    if (cCrea.isEmpty() || nParentesi < 0)
        throw ErroreDatabase(edElementoMancante,
                             QStringLiteral("La tabella %1 non esiste nell'archivio di riferimento %2").arg(cOrigine, m_cFile));
    // The reference table's own definition, so the copy keeps declared types and defaults.
    EseguiOErrore(db, QStringLiteral("CREATE TABLE ") + Id(cTabella) + QLatin1Char(' ') + cCrea.mid(nParentesi));

    // Copies every row, ID included, so the copy keeps the reference's ID values.
    strutture::CopiaRighe(m_db, QStringLiteral("SELECT * FROM ") + Id(cOrigine), db, Id(cTabella));
}

void LetturaRiferimento::UnisciMacro(sqlite3* db) const
{
    // A year with no Macro in main simply receives the whole reference table.
    if (!strutture::EsisteTabella(db, QStringLiteral("Macro"), QStringLiteral("main"))) {
        CopiaTabella(db, QStringLiteral("Macro"));
        return;
    }
    // The catalogue columns. ID, ProspettoRtf and PresenzaRighe are left out, so year rows keep
    // their own values for them.
    static const QString cColonne = QStringLiteral(
        "Sequenza, CodiceMacro, CodiceInterno, Titolo, NumeroColonne, TipoFunzione, FlagProspetto, FlagElencoMacro, "
        "FlagTestoBase, FlagGeneraProspetto");
    // Clears a temp table that an earlier call may have left behind when it threw before the final
    // DROP.
    EseguiOErrore(db, QStringLiteral("DROP TABLE IF EXISTS temp.qvRifMacro"));
    // CodiceMacro is NOCASE here. Comparisons with this column on the left, as in the UPDATE and
    // DELETE, therefore match codes without regard to case.
    EseguiOErrore(db, QStringLiteral("CREATE TEMP TABLE qvRifMacro (Sequenza, CodiceMacro TEXT COLLATE NOCASE, CodiceInterno, "
                                     "Titolo, NumeroColonne, TipoFunzione, FlagProspetto, FlagElencoMacro, FlagTestoBase, "
                                     "FlagGeneraProspetto)"));
    strutture::CopiaRighe(m_db, QStringLiteral("SELECT %1 FROM _Macro").arg(cColonne), db, QStringLiteral("temp.qvRifMacro"));
    // Rows in both: the catalogue columns come from the reference.
    EseguiOErrore(db, QStringLiteral(
        "UPDATE Macro SET Sequenza = r.Sequenza, CodiceInterno = r.CodiceInterno, Titolo = r.Titolo, "
        "NumeroColonne = r.NumeroColonne, TipoFunzione = r.TipoFunzione, FlagProspetto = r.FlagProspetto, "
        "FlagElencoMacro = r.FlagElencoMacro, FlagTestoBase = r.FlagTestoBase, FlagGeneraProspetto = r.FlagGeneraProspetto "
        "FROM temp.qvRifMacro AS r WHERE r.CodiceMacro = Macro.CodiceMacro"));
    LasciaPassareEventi();
    // Reference rows the year lacks.
    EseguiOErrore(db, QStringLiteral("INSERT INTO Macro (%1) SELECT %1 FROM temp.qvRifMacro AS r "
                                     "WHERE NOT EXISTS (SELECT 1 FROM Macro AS m WHERE m.CodiceMacro = r.CodiceMacro)")
                          .arg(cColonne));
    LasciaPassareEventi();
    // Year rows the reference no longer has (their detail rows follow through the relation).
    EseguiOErrore(db, QStringLiteral("DELETE FROM Macro WHERE ifnull(CodiceMacro, '') = '' OR NOT EXISTS "
                                     "(SELECT 1 FROM temp.qvRifMacro AS r WHERE r.CodiceMacro = Macro.CodiceMacro)"));
    LasciaPassareEventi();
    EseguiOErrore(db, QStringLiteral("DROP TABLE temp.qvRifMacro"));
}

} // namespace qv
