#include "core/mStruttureMDB.h"

#include "core/kxDatabase.h"
#include "core/kxDatabaseInterno.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxProdottoNomi.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "core/mTabelleRiferimento.h"
#include "core/schema/Dichiarazioni.h"
#include "core/schema/MotoreStrutture.h"
#include "core/schema/SqliteStrutture.h"
#include "core/schema/kxNoteTecniche.h"
#include "platform/CodePagine.h"
#include "platform/kxFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <utility>
#include <vector>

namespace qv {

using strutture::Id;

namespace {

QString ConBarra(QString c)
{
    c = QDir::fromNativeSeparators(c);
    if (!c.isEmpty() && !c.endsWith(u'/'))
        c += u'/';
    return c;
}

void Esegui(sqlite3* db, const QString& cSql, const QVariantList& parametri = {})
{
    strutture::EseguiOErrore(db, cSql, parametri);
}

using strutture::EsisteTabella;

// Adds one row to a declared table, each value converted and checked by the field's declared
// type as the data layer does.
void InserisciRiga(sqlite3* db, const QString& cTabella, const std::vector<std::pair<const char*, QVariant>>& valori)
{
    const TabellaDichiarata* t = CercaTabellaDichiarata(cTabella);
    if (!t)
        throw ErroreDatabase(edElementoMancante, QStringLiteral("Tabella non dichiarata: %1").arg(cTabella));
    QStringList campi, segnaposti;
    QVariantList convertiti;
    for (const auto& [cCampo, v] : valori) {
        const CampoDichiarato* c = t->Campo(QString::fromLatin1(cCampo));
        if (!c)
            throw ErroreDatabase(edElementoMancante, QStringLiteral("Campo non dichiarato: %1.%2").arg(cTabella, cCampo));
        campi << Id(c->cNome);
        segnaposti << QStringLiteral("?");
        convertiti << interno::ConvertiPerCampo(v, c->Tipo(), cTabella, c->cNome);
    }
    Esegui(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Id(cTabella), campi.join(u','), segnaposti.join(u',')),
           convertiti);
}

// Writes the view cNome as SELECT cSelect, unless the file holds it so already: a file that is
// up to date is left untouched.
void AggiornaVista(sqlite3* db, const QString& cNome, const QString& cSelect)
{
    const QString cCrea = QStringLiteral("CREATE VIEW %1 AS %2").arg(cNome, cSelect);
    const QVariant cAttuale = strutture::Valore(
        db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE"), {cNome});
    if (cAttuale.toString() == cCrea)
        return;
    Transazione t(db);
    Esegui(db, QStringLiteral("DROP VIEW IF EXISTS ") + Id(cNome));
    Esegui(db, cCrea);
    t.Conferma();
}

void InserisciDemo(sqlite3* db, int nAnno)
{
    InserisciRiga(db, QStringLiteral("DatiDitta"), {
        {"RagioneSociale", QStringLiteral("Ditta dimostrativa")},
        {"InizioEsercizio", QDate(nAnno, 1, 1)},
        {"FineEsercizio", QDate(nAnno, 12, 31)},
        {"PartitaIva", QStringLiteral("12345678903")},
    });
    InserisciRiga(db, QStringLiteral("DatiDittaSedi"), {
        {"TipoSede", 0},
        {"Indirizzo", QStringLiteral("Via Roma, 1")},
        {"CAP", QStringLiteral("00100")},
        {"Comune", QStringLiteral("Roma")},
        {"Provincia", QStringLiteral("RM")},
        {"RecapitoPostale", true},
    });
    InserisciRiga(db, QStringLiteral("DatiDittaCee"), {
        {"CapitaleSociale", 20000},
        {"CapitaleVersato", 20000},
        {"Rea", QStringLiteral("Roma")},
        {"ReaNumero", 123456},
        {"RegistroImprese", QStringLiteral("Roma")},
        {"TipoAmministrazione", 0},
        {"Amministratore", QStringLiteral("Amministratore dimostrativo")},
        {"ScadenzaAmministrazione", QDate(2009, 12, 31)},
        {"BilancioAbbreviato", false},
    });
}

// The reference copies the file lacks and, with lDemo on a new file, the demonstration rows,
// in one transaction.
void CopieERighe(sqlite3* db, const QStringList& tabelle, bool lDemo, int nAnno)
{
    LetturaRiferimento rif;
    Transazione t(db);
    if (lDemo)
        InserisciDemo(db, nAnno);
    for (const QString& cTabella : tabelle) {
        if (!EsisteTabella(db, cTabella))
            rif.CopiaTabella(db, cTabella);
        LasciaPassareEventi();
    }
    t.Conferma();
}

// Declares the tables on the file being built in one transaction, so that checking a file that
// is already up to date takes the file's lock once rather than once per statement. What each
// table's step did is kept, as when every step commits on its own. False when something
// declared could not be added.
bool Dichiara(const QList<TabellaDichiarata>& tabelle)
{
    sqlite3* db = DatabaseInCostruzione();
    if (!db)
        return DichiaraTabelle(tabelle);
    Transazione t(db);
    const bool ok = DichiaraTabelle(tabelle);
    t.Conferma();
    return ok;
}

// The structure part of a builder on the file it opened: skipped when the file carries the mark
// of a full check by this build (its schema unchanged since), and the mark written when a full
// check found or put everything in place. Never in the documentation mode, which writes the
// pages of every declaration.
class VerificaStruttura {
public:
    VerificaStruttura() : m_lFatta(!Documentazione() && StrutturaGiaVerificata()) {}
    // Nothing of the structure to check.
    bool Fatta() const { return m_lFatta; }
    void Dichiara(const QList<TabellaDichiarata>& tabelle)
    {
        if (!m_lFatta)
            Riuscita(qv::Dichiara(tabelle));
    }
    // A step of the check that did not put everything in place leaves the file unmarked.
    void Riuscita(bool ok) { m_lCompleta = m_lCompleta && ok; }
    void Segna() const
    {
        if (!m_lFatta && m_lCompleta && !Documentazione())
            SegnaStrutturaVerificata();
    }

private:
    bool m_lFatta;
    bool m_lCompleta = true;
};

// The common opening of a builder: false (nothing open) when the folder is not set or the
// engine cannot open or create the file.
bool Apri(const QString& cCartella, const QString& cNome)
{
    if (Documentazione())
        return ApriCreaMdb(QString(), cNome);
    if (cCartella.isEmpty())
        return false;
    return ApriCreaMdb(cCartella, cNome) && DatabaseInCostruzione();
}

// ---------------------------------------------------------------------------------------------
// Old support requests

struct Richiesta {
    QString cProtocollo;
    QString cOggetto;
    QString cDescrizione;
};

QString TestoDiSistema(const QByteArray& b)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8.decode(b);
    if (!utf8.hasError())
        return s;
    return TestoDaCodePagina(CodePagina::Windows1252, b, 0);
}

// The request held by a file, or false when the file does not have the expected layout or
// does not fit the table's fields (the file is then left where it is).
bool LeggiRichiesta(const QString& cNomeFile, const QString& cTesto, Richiesta& r)
{
    r.cProtocollo = cNomeFile.mid(10, cNomeFile.size() - 14);
    if (r.cProtocollo.isEmpty() || r.cProtocollo.size() > 25)
        return false;
    qsizetype nMarcatore = -1, nSalto = 0;
    for (const char* a : {"DESCRIZIONE:\r\n", "DESCRIZIONE:\n"}) {
        const qsizetype n = cTesto.indexOf(QLatin1String(a));
        if (n >= 0 && (nMarcatore < 0 || n < nMarcatore)) {
            nMarcatore = n;
            nSalto = qsizetype(qstrlen(a)) + 2;
        }
    }
    if (nMarcatore < 10 || nMarcatore >= 255)
        return false;
    r.cOggetto = cTesto.mid(10, nMarcatore - 10);
    if (r.cOggetto.size() > 50)
        return false;
    r.cDescrizione = cTesto.mid(nMarcatore + nSalto);
    return true;
}

void ImportaRichieste(sqlite3* db)
{
    const QString cCartella = ConBarra(Percorso(pDitta));
    // Only the company folder: never the working directory.
    if (cCartella.isEmpty() || !QDir::isAbsolutePath(cCartella))
        return;
    QDir dir(cCartella);
    dir.setNameFilters({QStringLiteral("RICHIESTA-*.TXT")});
    dir.setFilter(QDir::Files | QDir::Hidden);
    const QFileInfoList files = dir.entryInfoList(QDir::NoFilter, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : files) {
        QFile f(fi.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString cTesto = TestoDiSistema(f.readAll());
        f.close();
        Richiesta r;
        if (!LeggiRichiesta(fi.fileName(), cTesto, r))
            continue;
        // A file whose request is already in the table (its deletion failed last time) is only
        // deleted.
        const bool lPresente = strutture::Valore(db, QStringLiteral("SELECT count(*) FROM ServizioAssistenza "
                                                                    "WHERE Protocollo = ?1 AND Tipo = 'I'"),
                                                 {r.cProtocollo}).toInt() > 0;
        if (!lPresente) {
            try {
                InserisciRiga(db, QStringLiteral("ServizioAssistenza"), {
                    {"Programma", NOME_PRODOTTO},
                    {"DataOra", fi.lastModified()},
                    {"Protocollo", r.cProtocollo},
                    {"Oggetto", r.cOggetto},
                    {"Descrizione", r.cDescrizione},
                    {"Tipo", QStringLiteral("I")},
                    {"Stato", QStringLiteral("A")},
                });
            } catch (const ErroreDatabase&) {
                continue;
            }
        }
        QFile::remove(fi.absoluteFilePath());
    }
}

} // namespace

QString UltimoEsercizio()
{
    return QString::number(OrologioCorrente().Adesso().date().year() - 1);
}

QString SqlPianoContiCEEStampa()
{
    return QStringLiteral(
        "SELECT Classe, CodiceCEE, Tipo, Denominazione, Livello, SubCodice, Abbreviato, Completo, CodiceCEE AS CodiceOrder, "
        "CompletoObbligatorio, CompletoOpzionale, AbbreviatoObbligatorio, AbbreviatoOpzionale FROM PianoContiCEE "
        "UNION ALL "
        "SELECT Classe, CodiceCEE, 'M2', Denominazione, Livello, SubCodice, Abbreviato, Completo, CodiceCEE || '.Z', "
        "CompletoObbligatorio, CompletoOpzionale, AbbreviatoObbligatorio, AbbreviatoOpzionale FROM PianoContiCEE "
        "WHERE Tipo = 'M' AND CodiceCEE <> 'EC2' AND CodiceCEE <> 'EC' AND Classe <> '4' "
        "ORDER BY Classe, CodiceOrder");
}

void StrutturaDatiStudio()
{
    const auto& a = Archivio(TipoArchivio::DatiStudio);
    if (!Apri(Percorso(pDati), a.cNome))
        return;
    VerificaStruttura v;
    v.Dichiara(a.tabelle);
    ScriviTipoArchivio(DatabaseInCostruzione(), NomeTipoArchivio(a.tipo));
    v.Segna();
    ChiudiMdb();
}

bool StrutturaCatalogo(const QString& cNome)
{
    const auto& a = Archivio(TipoArchivio::Catalogo);
    if (!Apri(Percorso(pDoc), cNome))
        return false;
    VerificaStruttura v;
    v.Dichiara(a.tabelle);
    ScriviTipoArchivio(DatabaseInCostruzione(), NomeTipoArchivio(a.tipo));
    v.Segna();
    ChiudiMdb();
    return true;
}

bool StrutturaSupporto(const QString& cNome)
{
    const auto& a = Archivio(TipoArchivio::Supporto);
    if (!Apri(Percorso(pSupporto), cNome))
        return false;
    VerificaStruttura v;
    v.Dichiara(a.tabelle);
    sqlite3* db = DatabaseInCostruzione();
    ScriviTipoArchivio(db, NomeTipoArchivio(a.tipo));
    v.Segna();
    if (db)
        ImportaRichieste(db);
    ChiudiMdb();
    return true;
}

bool StrutturaDatiGenerali(const QString& cCodice, const QString& cNome, bool lEsercizioIniziale)
{
    const auto& a = Archivio(TipoArchivio::DatiGenerali);
    QString cCartella;
    if (!Documentazione()) {
        const QString cDit = ConBarra(Percorso(pDit));
        if (cDit.isEmpty())
            return false;
        cCartella = cDit + cCodice + u'/';
        Percorso(pDitta, cCartella);
    }
    if (!Apri(cCartella, cNome))
        return false;
    VerificaStruttura v;
    v.Dichiara(a.tabelle);
    sqlite3* db = DatabaseInCostruzione();
    ScriviTipoArchivio(db, NomeTipoArchivio(a.tipo));
    v.Segna();
    if (lEsercizioIniziale && db) {
        const QString cAnno = UltimoEsercizio();
        const int nAnno = cAnno.toInt();
        try {
            if (strutture::Valore(db, QStringLiteral("SELECT count(*) FROM ElencoEsercizi WHERE Codice = ?1"), {cAnno}).toInt() == 0)
                InserisciRiga(db, QStringLiteral("ElencoEsercizi"), {
                    {"Codice", cAnno},
                    {"InizioEsercizio", QDate(nAnno, 1, 1)},
                    {"FineEsercizio", QDate(nAnno, 12, 31)},
                });
        } catch (...) {
            ChiudiMdb();
            throw;
        }
    }
    ChiudiMdb();
    return true;
}

bool StrutturaEsercizio(const QString& cEsercizio, const QString& cNome, bool lRelazione, bool lDemo, bool lRiferimenti)
{
    const auto& a = Archivio(TipoArchivio::Esercizio);
    const bool lDoc = Documentazione();
    const QString cCartella = lDoc ? QString() : ConBarra(Percorso(pDitta));
    const QString cFile = cCartella.isEmpty() ? QString() : RisolviPercorso(cCartella + cNome + cEsercizio + QStringLiteral(".mdb"));
    const bool lNuovo = !lDoc && !cFile.isEmpty() && !QFileInfo::exists(cFile);
    if (!Apri(cCartella, cNome + cEsercizio))
        return false;
    VerificaStruttura v;
    v.Dichiara(a.tabelle);
    sqlite3* db = DatabaseInCostruzione();
    ScriviTipoArchivio(db, NomeTipoArchivio(a.tipo));
    if (lDoc) {
        if (lRelazione)
            for (const auto& r : a.relazioni)
                DefinisciRelazione(r);
        ChiudiMdb();
        return true;
    }

    const QString cAnno = UltimoEsercizio();
    try {
        // The demonstration rows go into a new file, or into one whose build was cut short
        // before they were written (its company data still empty).
        const bool lRigheDemo =
            lDemo && (lNuovo || strutture::Valore(db, QStringLiteral("SELECT count(*) FROM DatiDitta")).toInt() == 0);
        if (lDemo || lRiferimenti)
            CopieERighe(db, a.tabelleRiferimento, lRigheDemo, cAnno.toInt());
        if (!v.Fatta()) {
            if (EsisteTabella(db, QStringLiteral("Macro")))
                v.Dichiara(a.dopoRiferimenti);
            // A check without the relations is not a full one.
            v.Riuscita(lRelazione);
            if (lRelazione)
                for (const auto& r : a.relazioni)
                    v.Riuscita(DefinisciRelazione(r));
            AggiornaVista(db, QStringLiteral("PianoContiCEEStampa"), SqlPianoContiCEEStampa());
            v.Segna();
        }
    } catch (...) {
        ChiudiMdb();
        if (lNuovo) {
            QFile::remove(cFile);
            QFile::remove(cFile + QStringLiteral("-journal"));
        }
        throw;
    }
    ChiudiMdb();
    if (lDemo) {
        // The demonstration company is left in line, not yet loaded.
        ImpostaDittaInLinea(QStringLiteral("DEMO"), cAnno);
    }
    return true;
}

void CreaNoteTecniche(const QString& cCartellaIn)
{
    const QString cCartella = ConBarra(cCartellaIn);
    ImpostaDocumentazione(true, cCartella);
    QDir dir(cCartella);
    for (const QString& f : dir.entryList({QStringLiteral("__*.htm")}, QDir::Files))
        dir.remove(f);
    const QString cProgramma = ConBarra(Percorso(pProgramma));
    if (!cProgramma.isEmpty())
        ScriviCatalogoStrutture(RisolviPercorso(cProgramma + QStringLiteral("Progetto") + NOME_PRODOTTO + QStringLiteral(".mdb")));
    StrutturaDatiStudio();
    StrutturaCatalogo(QStringLiteral("Catalogo"));
    StrutturaDatiGenerali(QString(), QStringLiteral("DatiGenerali"), false);
    StrutturaEsercizio(QString(), QStringLiteral("Esercizio9999"), true, false, false);
    ChiudiCatalogoStrutture();
    ImpostaDocumentazione(false);
}

} // namespace qv
