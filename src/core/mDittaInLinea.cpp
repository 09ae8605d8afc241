/*
 * Holds the company in line and a case-insensitive parameter table as function-local statics, and
 * opens or closes that company's databases. ImpostaDittaInLinea stores code and year in the record
 * and in the settings and points the company folders at them. CaricaDittaInLinea closes any
 * earlier connections, checks and updates the files through VerificaArchiviDitta, and opens
 * DB_DATI_GENERALI and DB_ESERCIZIO. It then prepares the documents folders and reads the company
 * data; on any failure ChiudiDittaInLinea clears everything. CreaArchiviDitta and
 * CreaArchivioEsercizio build new files and report errors with a message.
 */
#include "core/mDittaInLinea.h"

#include "core/EserciziDitta.h"
#include "core/InterfacciaPrincipale.h"
#include "core/TestiInSospeso.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "core/kxVersioni.h"
#include "core/mStruttureMDB.h"
#include "core/schema/MotoreStrutture.h"
#include "platform/GestioneCartelle.h"
#include "platform/RegistroSistema.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <stdexcept>

namespace qv {

namespace {
QHash<QString, QVariant>& Parametri()
{
    static QHash<QString, QVariant> p;
    return p;
}
// Names are case-folded, so "Anno" and "ANNO" reach the same entry.
QString Chiave(const QString& cNome) { return cNome.toCaseFolded(); }
} // namespace

DittaInLineaRecord& DittaInLinea()
{
    static DittaInLineaRecord r;
    return r;
}

void ImpostaParametro(const QString& cNome, const QVariant& vValore)
{
    // An empty name clears every parameter instead of storing one.
    if (cNome.isEmpty()) {
        Parametri().clear();
        return;
    }
    Parametri().insert(Chiave(cNome), vValore);
}

QVariant LeggiParametro(const QString& cNome)
{
    const auto it = Parametri().constFind(Chiave(cNome));
    // Unlike ParametroOVuoto, a missing name throws std::out_of_range.
    if (it == Parametri().constEnd())
        throw std::out_of_range("Parametro inesistente: " + cNome.toStdString());
    return *it;
}

bool EsisteParametro(const QString& cNome) { return Parametri().contains(Chiave(cNome)); }

QVariant ParametroOVuoto(const QString& cNome)
{
    const auto it = Parametri().constFind(Chiave(cNome));
    // A missing name gives an empty text variant, not a null QVariant.
    return it == Parametri().constEnd() ? QVariant(QString()) : *it;
}

int NumeroParametri() { return int(Parametri().size()); }

namespace {

const QString RS_DATI_AZIENDA = QStringLiteral("tmpDatiAzienda");
const QString RS_DATI_CEE = QStringLiteral("tmpDatiCee");
const QString REG_CODICE = QStringLiteral("DittaInLineaCodice");
const QString REG_ESERCIZIO = QStringLiteral("DittaInLineaEsercizio");
const QString NESSUNA_DITTA = QStringLiteral("NESSUNA DITTA IN LINEA");

// A step of the opening that did not succeed.
struct AperturaFallita : std::runtime_error {
    AperturaFallita() : std::runtime_error("apertura fallita") {}
};

// Turns a false result into an exception, so the single catch in CaricaDittaInLinea handles every
// failed step.
void Controlla(bool lRiuscito)
{
    if (!lRiuscito)
        throw AperturaFallita();
}

// Closes the company's two connections (without compaction), each only when it is open.
void ChiudiConnessioniDitta()
{
    // Used both before a load and on closing, so no connection of another company survives.
    for (const QString& c : {DB_DATI_GENERALI, DB_ESERCIZIO})
        if (DatabaseAperto(c))
            ChiudiDatabase(c, false);
}

void MessaggioApertura(const QString& cMessaggio)
{
    MostraMessaggio(cMessaggio, msErrore, QStringLiteral("Errore apertura ditta"));
}

// Fills folder 13 from folder 12 when it holds no ordinary file yet.
void PreparaTestiNota(const QString& cNI)
{
    const QDir destinazione(RisolviPercorso(cNI));
    // Any ordinary file already present means the folder was prepared before, so nothing is copied
    // or overwritten.
    if (!destinazione.entryList(QDir::Files).isEmpty())
        return;
    const QString cOrigine = Percorso(pNIUtente);
    if (cOrigine.isEmpty())
        return;
    const QDir origine(RisolviPercorso(cOrigine));
    if (!origine.exists())
        return;
    for (const QString& f : origine.entryList(QDir::Files, QDir::Name)) {
        // A copy that fails aborts the whole opening through Controlla.
        Controlla(QFile::copy(origine.filePath(f), destinazione.filePath(f)));
        LasciaPassareEventi();
    }
}

// Company name and year dates, read from the first DatiDitta row; with no row the name is
// empty and the dates null, so nothing of a previous company is kept.
struct DatiAzienda {
    QString cDescrizione;
    QDate dInizio;
    QDate dFine;
    bool lAbbreviato = false;
};

DatiAzienda LeggiDatiAzienda()
{
    DatiAzienda d;
    // The guard closes both recordsets if an exception leaves this function early.
    GuardiaRecordset guardia(QStringList{RS_DATI_AZIENDA, RS_DATI_CEE});
    // If DatiDitta cannot be opened, the opening fails. A missing DatiDittaCee row leaves
    // lAbbreviato false.
    Controlla(ApriRecordset(DB_ESERCIZIO, QStringLiteral("SELECT * FROM DatiDitta"), adOpenStatic,
                            adLockBatchOptimistic, RS_DATI_AZIENDA));
    Recordset& rs = colRecordset(RS_DATI_AZIENDA);
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        d.cDescrizione = rs.Campo("RagioneSociale").toString();
        d.dInizio = rs.Campo("InizioEsercizio").toDate();
        d.dFine = rs.Campo("FineEsercizio").toDate();
    }
    ChiudiRecordset(RS_DATI_AZIENDA);

    Controlla(ApriRecordset(DB_ESERCIZIO, QStringLiteral("SELECT * FROM DatiDittaCee"), adOpenStatic,
                            adLockBatchOptimistic, RS_DATI_CEE));
    Recordset& cee = colRecordset(RS_DATI_CEE);
    if (cee.RecordCount() > 0) {
        cee.MoveFirst();
        d.lAbbreviato = cee.Campo("BilancioAbbreviato").toBool();
    }
    ChiudiRecordset(RS_DATI_CEE);
    return d;
}

} // namespace

void ImpostaDittaInLinea(QString& cCodice, QString& cEsercizio)
{
    DittaInLineaRecord& d = DittaInLinea();
    // An empty code also sets the year to a single blank, which is not empty, so the
    // UltimoEsercizio lookup below is skipped.
    if (cCodice.isEmpty()) {
        d.cDittaDescrizione = NESSUNA_DITTA;
        d.cEsercizioCodice.clear();
        cEsercizio = QStringLiteral(" ");
    }
    // "---" asks for the code stored in the settings by an earlier call.
    if (cCodice == QLatin1String("---"))
        cCodice = LeggiRegistro(REG_CODICE).toString().trimmed();
    // An empty year with a non-empty code is replaced by UltimoEsercizio.
    if (cEsercizio.isEmpty())
        cEsercizio = UltimoEsercizio();
    d.cDittaCodice = cCodice;
    d.cEsercizioCodice = cEsercizio;
    {
        ModificheImpostazioni modifiche;
        // The code is stored with a trailing blank; the trimmed() used on the "---" reading
        // removes it again.
        ScriviRegistro(REG_CODICE, 1, cCodice + u' ');
        ScriviRegistro(REG_ESERCIZIO, 1, cEsercizio);
    }
    // Without a data folder there is no company folder to point at.
    const QString cDit = Percorso(pDit);
    if (!cDit.isEmpty()) {
        // With an empty code, pDitta becomes the DIT folder itself.
        Percorso(pDitta, cDit + d.cDittaCodice + u'/');
        Percorso(pAllegati, Percorso(pDitta) + QStringLiteral("Allegati/"));
    }
}

void ImpostaDittaInLinea(const QString& cCodice, const QString& cEsercizio)
{
    QString c = cCodice;
    QString e = cEsercizio;
    ImpostaDittaInLinea(c, e);
}

void AggiornaBarraStato()
{
    if (InterfacciaPrincipale* p = Principale())
        p->AggiornaBarraStato();
}

bool VerificaArchiviDitta(bool lMessaggi)
{
    const DittaInLineaRecord& d = DittaInLinea();
    // With no company set there is nothing to check, and no message is shown.
    if (d.cDittaCodice.isEmpty())
        return false;
    const QString cCodice = d.cDittaCodice;
    const QString cEsercizio = d.cEsercizioCodice;
    const QString cCartella = Percorso(pDitta);

    // Each missing-file case shows the optional message, clears the company in line and refreshes
    // the status bar before returning false.
    auto manca = [&](const QString& cMessaggio) {
        if (lMessaggi)
            MessaggioApertura(cMessaggio);
        ImpostaDittaInLinea(QString(), QString());
        AggiornaBarraStato();
        return false;
    };
    if (DirSicura(cCartella + QStringLiteral("DatiGenerali.MDB"), faNormale).isEmpty())
        return manca(QStringLiteral("Impossibile aprire la ditta con codice '") + cCodice +
                     QStringLiteral("', dati non trovati!"));
    if (DirSicura(cCartella + QStringLiteral("Esercizio") + cEsercizio + QStringLiteral(".MDB"), faNormale).isEmpty())
        return manca(QStringLiteral("Errore negli archivi, la ditta con codice '") + cCodice +
                     QStringLiteral("' non contiene dati relativi all'esercizio ") + cEsercizio + QStringLiteral("!!!"));

    // A builder that cannot open its file has shown its own message; one that fails half way
    // (a table held by another workstation) is reported here.
    try {
        // The year structure is updated only when the general one succeeds; the arguments are the
        // same as those used by the catalogue scan.
        return StrutturaDatiGenerali(cCodice, QStringLiteral("DatiGenerali"), false) &&
               StrutturaEsercizio(cEsercizio, QStringLiteral("Esercizio"), true, false, false);
    } catch (const ErroreDatabase& e) {
        if (lMessaggi)
            MessaggioApertura(QStringLiteral("Impossibile aggiornare gli archivi della ditta con codice '") + cCodice +
                              QStringLiteral("' (") + e.Descrizione() + QStringLiteral(")"));
    } catch (const std::exception& e) {
        if (lMessaggi)
            MessaggioApertura(QStringLiteral("Impossibile aggiornare gli archivi della ditta con codice '") + cCodice +
                              QStringLiteral("' (") + QString::fromLocal8Bit(e.what()) + QStringLiteral(")"));
    }
    return false;
}

QString VoceRecenteDitta(const DittaInLineaRecord& ditta)
{
    QString cNome = ditta.cDittaDescrizione;
    // Each & is doubled. Example: code ABC, year 1, name "Rossi & Figli" gives "ABC/1 - Rossi &&
    // Figli".
    cNome.replace(u'&', QStringLiteral("&&"));
    return ditta.cDittaCodice + u'/' + ditta.cEsercizioCodice + QStringLiteral(" - ") + cNome;
}

bool CaricaDittaInLinea(bool lMessaggi)
{
    // Connections or recordsets of a company loaded before are never taken for this one's.
    ChiudiConnessioniDitta();
    // Recordsets left from an earlier company are closed, so LeggiDatiAzienda can reopen them
    // under the same names.
    for (const QString& r : {RS_DATI_AZIENDA, RS_DATI_CEE})
        if (RecordsetAperto(r))
            ChiudiRecordset(r);

    // The files just checked are opened below with the handles of their check.
    ConsegnaCostruiti consegna;
    if (!VerificaArchiviDitta(lMessaggi)) {
        // VerificaArchiviDitta clears the company only when a file is missing, not on an empty
        // code or a builder failure, so it is cleared here for every failure.
        ImpostaDittaInLinea(QString(), QString());
        // The status bar and the company commands may still stand for a company loaded before
        // this one, whose connections were closed above.
        if (InterfacciaPrincipale* p = Principale())
            p->AttivaOpzione(0, false);
        AggiornaBarraStato();
        return false;
    }

    DittaInLineaRecord& d = DittaInLinea();
    FinestraAttesa& attesa = AttesaCorrente();
    attesa.Msg(QStringLiteral("Attendere prego, apertura azienda ") + d.cDittaCodice + u'/' + d.cEsercizioCodice +
                   QStringLiteral(" in corso..."),
               false, 2);
    attesa.Mostra();
    LasciaPassareEventi();
    InterfacciaPrincipale* p = Principale();
    // The window stays disabled during the load and is enabled again below on both outcomes.
    if (p)
        p->AbilitaFinestra(false);

    bool lRiuscito = false;
    try {
        Controlla(ApriDatabase(pDitta, QStringLiteral("DatiGenerali"), DB_DATI_GENERALI, QString(), false, false, true));
        // Runs on the general database before the year database is opened.
        RecuperaEserciziInterrotti(DB_DATI_GENERALI, Percorso(pDitta));
        Controlla(ApriDatabase(pDitta, QStringLiteral("Esercizio") + d.cEsercizioCodice, DB_ESERCIZIO, QString(), false,
                               false, true));

        const QString cDocumenti = Percorso(pDitta) + QStringLiteral("Documenti") + d.cEsercizioCodice + u'/';
        Percorso(pDocumentiEsercizio, cDocumenti);
        // A folder that cannot be created makes the opening fail.
        Controlla(CreaPercorso(cDocumenti));
        const QString cNI = cDocumenti + QStringLiteral("NI/");
        Percorso(pNIEsercizio, cNI);
        Controlla(CreaPercorso(cNI));
        PreparaTestiNota(cNI);
        // Notes texts of an import cut short after its commit take their place now (or go).
        CompletaTestiInSospeso(cNI, DB_ESERCIZIO);
        ScartaTestiOrfani(Percorso(pDitta));

        // Clears every parameter left by the previous company.
        ImpostaParametro(QString());
        // The record changes only once everything is read.
        const DatiAzienda dati = LeggiDatiAzienda();
        d.cDittaDescrizione = dati.cDescrizione;
        d.dInizioEsercizio = dati.dInizio;
        d.dFineEsercizio = dati.dFine;
        d.lBilancioAbbreviato = dati.lAbbreviato;
        lRiuscito = true;
    } catch (...) {
        // Below: nothing of the company stays open and no company is in line.
    }

    if (lRiuscito) {
        if (p) {
            p->AggiungiRecente(VoceRecenteDitta(d));
            p->DisplayMRUList();
        }
    } else {
        // true also clears the company in line, so a failed opening leaves no company set and both
        // connections closed.
        ChiudiDittaInLinea(true);
    }

    if (p) {
        p->AttivaOpzione(0, lRiuscito);
        p->AbilitaFinestra(true);
    }
    AggiornaBarraStato();
    attesa.Chiudi();
    // The library check runs only after a successful opening, once the wait window has closed.
    if (lRiuscito)
        VerificaLibreriaObsoleta();
    return lRiuscito;
}

void ChiudiDittaInLinea(bool lAzzera)
{
    ChiudiConnessioniDitta();
    // Switches off the same option that a failed load switches off.
    if (InterfacciaPrincipale* p = Principale())
        p->AttivaOpzione(0, false);
    // With false, the code and year stay in the record and in the settings, so the company can be
    // loaded again.
    if (lAzzera) {
        ImpostaDittaInLinea(QString(), QString());
        AggiornaBarraStato();
    }
}

bool CreaArchiviDitta(const QString& cCodice, const QString& cEsercizio)
{
    bool lCreato = false;
    try {
        lCreato = StrutturaDatiGenerali(cCodice, QStringLiteral("DatiGenerali"), false);
    } catch (const ErroreDatabase& e) {
        MostraMessaggio(QStringLiteral("Errore nella creazione degli archivi della ditta con codice '") + cCodice +
                            QStringLiteral("' (") + e.Descrizione() + QStringLiteral(")"),
                        msErrore);
    }
    // The year database is built only when the general one succeeded. An exception that is not
    // ErroreDatabase is not caught here.
    return lCreato && CreaArchivioEsercizio(cEsercizio);
}

bool CreaArchivioEsercizio(const QString& cEsercizio)
{
    try {
        // The last argument is true here, while the checking calls pass false.
        return StrutturaEsercizio(cEsercizio, QStringLiteral("Esercizio"), true, false, true);
    } catch (const ErroreDatabase& e) {
        // The builder has removed the half-made file.
        MostraMessaggio(QStringLiteral("Errore nella creazione dell'archivio dell'esercizio ") + cEsercizio +
                            QStringLiteral(" (") + e.Descrizione() + QStringLiteral(")"),
                        msErrore);
    }
    return false;
}

} // namespace qv
