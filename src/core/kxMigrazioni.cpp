#include "core/kxMigrazioni.h"

#include "core/kxDatabase.h"
#include "core/kxDatabaseInterno.h"
#include "core/kxServizi.h"
#include "core/kxTipiJet.h"
#include "core/kxVersioni.h"
#include "core/mConfermaScheda.h"
#include "core/mTabelleRiferimento.h"
#include "core/schema/Dichiarazioni.h"
#include "core/schema/MotoreStrutture.h"
#include "core/schema/SqliteStrutture.h"

#include <QRegularExpression>
#include <functional>

#include <sqlite3.h>

namespace qv {

namespace {

QString g_cVersioneBackup;

const QStringList& TabelleDaAggiornare()
{
    static const QStringList t = {
        "PianoContiCEE", "TagNI", "TagRendi", "TagLoc", "Immobilizzazioni", "GaranzieReali", "ValoreImmobilizzazioni",
        "OriginePatrimonio", "Fondi", "CreditiDebiti", "DescrizioniAnalisi", "IndiciBilancio"};
    return t;
}

bool EsisteTabella(sqlite3* db, const QString& cTabella)
{
    return strutture::EsisteTabella(db, cTabella, QStringLiteral("main"));
}

// The kind of the file: as recorded, else recognised by its tables (and then recorded).
// Empty when unknown.
QString TipoDelFile(sqlite3* db)
{
    QString cTipo = LeggiTipoArchivio(db);
    if (!cTipo.isEmpty())
        return cTipo;
    if (EsisteTabella(db, QStringLiteral("NIUfficiale")) || EsisteTabella(db, QStringLiteral("BilancioUfficiale")))
        cTipo = NomeTipoArchivio(TipoArchivio::Esercizio);
    else if (EsisteTabella(db, QStringLiteral("ElencoAziende")))
        cTipo = NomeTipoArchivio(TipoArchivio::DatiStudio);
    else if (EsisteTabella(db, QStringLiteral("ElencoEsercizi")))
        cTipo = NomeTipoArchivio(TipoArchivio::DatiGenerali);
    else if (EsisteTabella(db, QStringLiteral("_Macro")))
        cTipo = cTipoTabelle;
    else if (EsisteTabella(db, QStringLiteral("ServizioAssistenza")))
        cTipo = NomeTipoArchivio(TipoArchivio::Supporto);
    else if (EsisteTabella(db, QStringLiteral("CatalogoDocumenti")))
        cTipo = NomeTipoArchivio(TipoArchivio::Catalogo);
    if (!cTipo.isEmpty())
        ScriviTipoArchivio(db, cTipo);
    return cTipo;
}

// Runs f in a savepoint; an ErroreDatabase rolls the step back and is ignored.
template <typename F>
void Guardato(Connessione& conn, F f)
{
    Transazione t(conn);
    try {
        f();
        t.Conferma();
    } catch (const ErroreDatabase&) {
        t.Annulla();
    }
}

// Widens the text column cCampo of cTabella to nLarghezza characters (never narrows it), by
// rewriting its declared type: the stored values do not change.
void AllargaColonnaTesto(Connessione& conn, const QString& cTabella, const QString& cCampo, int nLarghezza)
{
    sqlite3* db = interno::Sqlite(conn);
    QString cTipo;
    bool lTrovato = false;
    if (const auto r = strutture::Righe(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"), {cTabella}))
        for (const auto& riga : *r)
            if (riga[0].toString().compare(cCampo, Qt::CaseInsensitive) == 0) {
                cTipo = riga[1].toString();
                lTrovato = true;
            }
    if (!lTrovato)
        throw ErroreDatabase(edElementoMancante, QStringLiteral("Campo %1.%2 non trovato").arg(cTabella, cCampo));
    const auto t = LeggiTipoDichiarato(cTipo);
    if (!t || t->tipo != TipoJet::Testo || t->nLarghezza >= nLarghezza)
        return;
    TipoDichiarato nuovo = *t;
    nuovo.nLarghezza = nLarghezza;
    const QString cCrea = strutture::Valore(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"),
                                            {cTabella}).toString();
    // The column's name (bare or quoted) followed by its declared type (bare or quoted).
    const QString n = QRegularExpression::escape(cCampo);
    const QRegularExpression re(QStringLiteral("((?:^|[(,])\\s*(?:\"%1\"|\\[%1\\]|`%1`|%1)\\s+)(\"?)%2\\2")
                                    .arg(n, QRegularExpression::escape(cTipo)),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(cCrea);
    if (!m.hasMatch())
        throw ErroreDatabase(SQLITE_ERROR, QStringLiteral("Definizione del campo %1.%2 non riconosciuta").arg(cTabella, cCampo));
    QString cNuova = cCrea;
    cNuova.replace(m.capturedStart(0), m.capturedLength(0),
                   m.captured(1) + u'"' + ScriviTipoDichiarato(nuovo) + u'"');
    const int nVersioneSchema = strutture::Valore(db, QStringLiteral("PRAGMA schema_version")).toInt();
    conn.Esegui(QStringLiteral("PRAGMA writable_schema=ON"));
    try {
        conn.Esegui(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type='table' AND name = ? COLLATE NOCASE"),
                    {cNuova, cTabella});
        conn.Esegui(QStringLiteral("PRAGMA schema_version=%1").arg(nVersioneSchema + 1));
    } catch (...) {
        conn.Esegui(QStringLiteral("PRAGMA writable_schema=OFF"));
        throw;
    }
    conn.Esegui(QStringLiteral("PRAGMA writable_schema=OFF"));
}

// ---------------------------------------------------------------------------------------------
// The steps

void Passo_1_0_90(Connessione& conn)
{
    conn.Esegui(QStringLiteral("UPDATE NIUfficiale SET NumeroScheda = 60 WHERE NumeroScheda = 61 AND "
                               "(instr(lower(CodTagTo), lower(?)) > 0 OR instr(lower(CodTagTo), lower(?)) > 0)"),
                {QStringLiteral("UtiliPerditePortatiNuovo"), QStringLiteral("UtilePerditaEsercizio")});
    conn.Esegui(QStringLiteral("UPDATE NIUfficiale SET NumeroScheda = 62 WHERE NumeroScheda = 63 AND "
                               "instr(lower(CodTagTo), lower(?)) > 0"),
                {QStringLiteral("UtiliPerditePortatiNuovo")});
    AggiornaConfermaScheda(60, QStringLiteral("AnalisiVariazioniVociPatrimonioNettoProspetto"), conn.Nome());
    AggiornaConfermaScheda(61, QStringLiteral("DettaglioVarieAltreRiserveProspetto"), conn.Nome());
    AggiornaConfermaScheda(62, QStringLiteral("OriginePossibilitaUtilizzoDistribuibilitaVociPatrimonioNettoProspetto"), conn.Nome());
    AggiornaConfermaScheda(63, QStringLiteral("OriginePossibilitaUtilizzoDistribuibilitaVarieAltreRiserveProspetto"), conn.Nome());
}

void Passo_1_0_108(Connessione& conn)
{
    Guardato(conn, [&] {
        conn.Esegui(QStringLiteral("UPDATE Leasing SET NumeroContrattoLeasing = "
                                   "iif(NumeroContratto = 0, '', CAST(NumeroContratto AS TEXT))"));
    });
}

void Passo_Codice16(Connessione& conn)
{
    Guardato(conn, [&] { AllargaColonnaTesto(conn, QStringLiteral("ElencoAziende"), QStringLiteral("Codice"), 16); });
}

void Passo_1_1_11(Connessione& conn)
{
    AggiornaConfermaScheda(221, QStringLiteral("DettaglioVarieAltreRiserveProspetto"), conn.Nome());
    AggiornaConfermaScheda(222, QStringLiteral("OriginePossibilitaUtilizzoDistribuibilitaVarieAltreRiserveProspetto"), conn.Nome());
    conn.Esegui(QStringLiteral("DELETE FROM NIUfficiale WHERE NumeroScheda = ? AND CodTagTo = ?"),
                {250, QStringLiteral("DisponibilitaLiquideInizioEsercizio")});
}

void Passo_1_1_35(Connessione& conn)
{
    for (const char* cTag : {"ValoreBilancioCorrispondenteCreditoTotalePartecipazioniImpreseControllatePossedute"
                             "DirettamenteTramiteSocietaFiduciariaInterpostaPersona",
                             "ValoreBilancioCorrispondenteCreditoTotaleTotalePartecipazioniImpreseCollegatePossedute"
                             "DirettamenteTramiteSocietaFiduciariaInterpostaPersona"})
        Guardato(conn, [&] { conn.Esegui(QStringLiteral("DELETE FROM NIUfficiale WHERE CodTagTo = ?"), {QString::fromLatin1(cTag)}); });
}

// Lines whose code changed when the chart was written in full: their stored amounts move to
// the new code, unless the new code already has a row of its own.
void Passo_1_1_41(Connessione& conn)
{
    static const char* const aCodici[][2] = {
        {"PA.D.4", "PA.D.04"}, {"PA.A.IX", "PA.A.XX"}, {"PA.C", "PA.C.I"}, {"AT.A", "AT.A.I"}};
    for (const auto& c : aCodici)
        conn.Esegui(QStringLiteral("UPDATE BilancioUfficiale SET codPianoContiCee = ?1 WHERE codPianoContiCee = ?2 "
                                   "AND NOT EXISTS (SELECT 1 FROM BilancioUfficiale WHERE codPianoContiCee = ?1)"),
                    {QString::fromLatin1(c[1]), QString::fromLatin1(c[0])});
}

// Income from tax consolidation reduces the tax charge: the totals stored with it added move
// by twice its amount, taxes down and the result up.
void Passo_1_1_42_Imposte(Connessione& conn)
{
    for (const char* c : {"ImportoAnnoAttuale", "ImportoAnnoPrecedente"})
        for (const auto& [cTotale, cSegno] : {std::pair{"E.22", "-"}, std::pair{"E.23", "+"}})
            conn.Esegui(QStringLiteral("UPDATE BilancioUfficiale SET %1 = ifnull(%1, 0) %2 2 * ifnull((SELECT %1 FROM "
                                       "BilancioUfficiale WHERE codPianoContiCee = 'E.22.d' LIMIT 1), 0) "
                                       "WHERE codPianoContiCee = ?")
                            .arg(QLatin1String(c), QLatin1String(cSegno)),
                        {QString::fromLatin1(cTotale)});
}

// The heading of the profit and loss (EC) carries no figure, and the row that closes the costs
// of production (EC.B.99) is a label the print fills from EC.B: neither keeps a stored amount.
// An amount typed on EC.B.99 was summed into EC.B: it comes out of EC.B and so back into the
// results EC2 and E.23 (both add -B), when EC.B holds exactly its lines plus that amount.
void Passo_1_1_42_TotaliConto(Connessione& conn)
{
    sqlite3* db = interno::Sqlite(conn);
    for (const char* cColonna : {"ImportoAnnoAttuale", "ImportoAnnoPrecedente"}) {
        const QString c = QLatin1String(cColonna);
        const auto importo = [&](const char* cCodice) {
            return strutture::Valore(db, QStringLiteral("SELECT ifnull(sum(%1), 0) FROM BilancioUfficiale "
                                                        "WHERE codPianoContiCee = ?").arg(c),
                                     {QString::fromLatin1(cCodice)}).toLongLong();
        };
        const qint64 nEtichetta = importo("EC.B.99");
        if (nEtichetta != 0) {
            const qint64 nRighe =
                strutture::Valore(db, QStringLiteral("SELECT ifnull(sum(b.%1 * p.Segno), 0) FROM BilancioUfficiale b "
                                                     "JOIN PianoContiCEE p ON p.CodiceCEE = b.codPianoContiCee "
                                                     "WHERE substr(b.codPianoContiCee, 1, 5) = 'EC.B.' COLLATE NOCASE "
                                                     "AND ifnull(p.Tipo, '') <> 'M' AND b.codPianoContiCee <> 'EC.B.99'")
                                                     .arg(c))
                    .toLongLong();
            if (importo("EC.B") == nRighe + nEtichetta) {
                const auto sposta = [&](const char* cCodice, qint64 n) {
                    conn.Esegui(QStringLiteral("UPDATE BilancioUfficiale SET %1 = ifnull(%1, 0) + ? WHERE codPianoContiCee = ?")
                                    .arg(c),
                                {n, QString::fromLatin1(cCodice)});
                };
                sposta("EC.B", -nEtichetta);
                sposta("EC2", nEtichetta);
                sposta("E.23", nEtichetta);
            }
        }
        conn.Esegui(QStringLiteral("UPDATE BilancioUfficiale SET %1 = 0 WHERE codPianoContiCee IN ('EC', 'EC.B.99')").arg(c));
    }
}

// The lookup indexes declared for the year database (not unique), on the tables that have them;
// a reference table copied again loses its index, so this runs after every copy too.
void CreaIndiciRicerca(Connessione& conn)
{
    const ArchivioDichiarato& a = Archivio(TipoArchivio::Esercizio);
    for (const auto* gruppo : {&a.tabelle, &a.dopoRiferimenti})
        for (const TabellaDichiarata& t : *gruppo)
            for (const IndiceDichiarato& i : t.indici)
                if (!i.lUnivoco && EsisteTabella(interno::Sqlite(conn), t.cNome))
                    conn.Esegui(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                    .arg(strutture::Id(NomeIndiceSql(t.cNome, i.Nome())), strutture::Id(t.cNome),
                                         strutture::Id(i.cCampo)));
}

void Passo_1_1_42_Indici(Connessione& conn) { CreaIndiciRicerca(conn); }

// The dates of the coordinating entity's last approved accounts get their table.
void Passo_1_1_44_DateCoordinamento(Connessione& conn)
{
    if (!RicreaTabella(interno::Sqlite(conn), QStringLiteral("DateCoordinamento")))
        throw ErroreDatabase(SQLITE_ERROR, QStringLiteral("Impossibile creare la tabella DateCoordinamento"));
}

struct Passo {
    const char* cVersione;
    TipoArchivio tipo;
    void (*esegui)(Connessione&);
};

// In the order they run; each runs on a file of its kind stamped strictly before its version.
const Passo aPassi[] = {
    {"1.0.90", TipoArchivio::Esercizio, Passo_1_0_90},
    {"1.0.108", TipoArchivio::Esercizio, Passo_1_0_108},
    {"1.0.138", TipoArchivio::DatiStudio, Passo_Codice16},
    {"1.1.1", TipoArchivio::DatiStudio, Passo_Codice16},
    {"1.1.11", TipoArchivio::Esercizio, Passo_1_1_11},
    {"1.1.35", TipoArchivio::Esercizio, Passo_1_1_35},
    {"1.1.41", TipoArchivio::Esercizio, Passo_1_1_41},
    {"1.1.42", TipoArchivio::Esercizio, Passo_1_1_42_Imposte},
    {"1.1.42", TipoArchivio::Esercizio, Passo_1_1_42_TotaliConto},
    {"1.1.42", TipoArchivio::Esercizio, Passo_1_1_42_Indici},
    {"1.1.44", TipoArchivio::Esercizio, Passo_1_1_44_DateCoordinamento},
};

void Rifai(Connessione& conn, const QString& cTabella, const LetturaRiferimento& rif)
{
    conn.Esegui(QStringLiteral("DROP TABLE IF EXISTS ") + strutture::Id(cTabella));
    LasciaPassareEventi();
    rif.CopiaTabella(interno::Sqlite(conn), cTabella);
    LasciaPassareEventi();
}

// Runs lavoro in one transaction of conn: committed at the end, rolled back whole on any failure
// (which then goes on to the caller).
void InUnaTransazione(Connessione& conn, const std::function<void()>& lavoro)
{
    Transazione t(conn);
    lavoro();
    t.Conferma();
}

} // namespace

void AggiornaTabelleRiferimento(const QString& cNome)
{
    Connessione& conn = colDatabase(cNome);
    const LetturaRiferimento rif;
    InUnaTransazione(conn, [&] {
        for (const QString& t : TabelleDaAggiornare())
            Rifai(conn, t, rif);
        rif.UnisciMacro(interno::Sqlite(conn));
        CreaIndiciRicerca(conn);
    });
}

void AggiornaStrutturaVersione(const QString& cNome, QString& cVersione)
{
    g_cVersioneBackup = QStringLiteral("1.0.0");
    const QString cMemorizzata = VersioneConfrontabile(cVersione);
    const QString cCorrente = VersioneProgramma();
    if (cMemorizzata >= VersioneConfrontabile(cCorrente))
        return;
    Connessione& conn = colDatabase(cNome);
    const QString cTipo = TipoDelFile(interno::Sqlite(conn));
    if (cTipo.isEmpty()) {
        // No kind, no steps: the stamp stays where it is until the file's kind is known.
        cVersione = cCorrente;
        return;
    }
    QList<const Passo*> passi;
    for (const Passo& p : aPassi)
        if (NomeTipoArchivio(p.tipo) == cTipo && cMemorizzata < VersioneConfrontabile(QString::fromLatin1(p.cVersione)))
            passi << &p;
    const bool lRiferimenti = cTipo == NomeTipoArchivio(TipoArchivio::Esercizio);
    if (passi.isEmpty() && !lRiferimenti)
        return;  // nothing to bring up: the data layer raises the stamp (a read-only file keeps it)
    InUnaTransazione(conn, [&] {
        for (const Passo* p : passi)
            p->esegui(conn);
        if (lRiferimenti)
            AggiornaTabelleRiferimento(cNome);
        conn.Esegui(QStringLiteral("UPDATE KXVersione SET Versione = ?"), {cCorrente});
    });
    cVersione = cCorrente;
}

void InstallaMigrazioni() { ImpostaAggiornaStrutturaVersione(AggiornaStrutturaVersione); }

QString VersioneBackup() { return g_cVersioneBackup; }

} // namespace qv
