/*
 * Builds a new company, or a new year of an existing company, from an external accounting archive.
 * FonteOstrel locates the source, and LeggiFonte checks and reads everything needed into memory.
 * CostruisciAzienda or CostruisciEsercizioAzienda then calls back with a year connection, on which
 * ScriviFonte writes the balance and notes inside a transaction. Exceptions are caught and
 * reported through Fallimento, and any amounts that could not be placed are shown only after
 * success.
 */
#include "imports/PrelievoOstrel.h"

#include "companies/GestioneAziende.h"
#include "companies/GestioneEsercizi.h"
#include "companies/OperazioniAziende.h"
#include "core/kxCartellaDati.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxTransazione.h"
#include "imports/AperturaArchivio.h"
#include "balance/ArchivioBilancio.h"
#include "imports/CopiaImporti.h"

#include <QDate>

namespace qv {

namespace {

const QString TITOLO = QStringLiteral("Prelievo da Ostrel");

void Controlla(bool lRiuscito, const QString& cErrore)
{
    // Throws ErroreOperazione carrying cErrore when the check fails.
    if (!lRiuscito)
        throw ErroreOperazione(cErrore);
}

// The source year archive, or empty after telling the user why there is none.
QString FonteOstrel(const ConsegnaDitta& c)
{
    return CercaEsercizioEsterno(PROGRAMMA_CONTABILITA, c.cCodice, c.cEsercizio, TITOLO, msErrore);
}

// The company's name and the year's dates from the source, which must hold the tables read.
struct DatiFonte {
    QString cNome;
    QDate dInizio;
    QDate dFine;
};
DatiFonte VerificaFonte(const ArchivioEsterno& origine)
{
    // Both tables are required before any row is read.
    for (const QString& t : {QStringLiteral("DatiDitta"), QStringLiteral("BilancioUfficiale")})
        Controlla(origine.HaTabella(t), QStringLiteral("Tabella ") + t + QStringLiteral(" inesistente in Ostrel."));
    const QList<QVariantList> r = origine.Righe(
        QStringLiteral("DatiDitta"),
        {QStringLiteral("RagioneSociale"), QStringLiteral("InizioEsercizio"), QStringLiteral("FineEsercizio")});
    Controlla(!r.isEmpty(), QStringLiteral("Dati dell'azienda mancanti in Ostrel."));
    // Only the first row is used, with the columns in the order asked. A start date equal to the
    // end date passes the check.
    DatiFonte d{r[0][0].toString(), r[0][1].toDate(), r[0][2].toDate()};
    Controlla(d.dInizio.isValid() && d.dFine.isValid() && d.dInizio <= d.dFine,
              QStringLiteral("Date dell'esercizio mancanti o non valide in Ostrel."));
    return d;
}

// Everything taken from the source, read at once with the studio database's connection, and
// the company's name and year dates, which the source must hold.
struct Fonte {
    DatiFonte dati;
    ArchivioLetto letto;
};
Fonte LeggiFonte(const QString& cFonte)
{
    // The studio connection lives for the whole read. The opened archive is released on return,
    // since f.letto holds all that is needed later.
    ConnessioneStudio studio;
    const auto origine = ApriArchivioEsterno(cFonte, DB_DATI_STUDIO);
    // Verification runs before the full read, so a source without the required tables or dates
    // fails early.
    Fonte f{VerificaFonte(*origine), {}};
    f.letto = LeggiArchivio(
        *origine, true,
        {{QStringLiteral("DatiDitta"),
          {"RagioneSociale", "CodiceFiscale", "PartitaIva", "Note", "InizioEsercizio", "FineEsercizio"}},
         {QStringLiteral("DatiDittaSedi"),
          {"TipoSede", "Indirizzo", "CAP", "Comune", "Provincia", "Telefono", "Fax", "RecapitoPostale"}},
         {QStringLiteral("DatiDittaPersone"),
          {"Tipo", "CodiceFiscale", "Cognome", "Nome", "Sesso", "DataNascita", "ComuneNascita", "ProvinciaNascita", "EMail",
           "Telefono"}}});
    return f;
}

void Fallimento(const QString& cCosa, QString cErrore)
{
    // An empty error is replaced by a generic text, so the message always gives a reason.
    if (cErrore.isEmpty())
        cErrore = QStringLiteral("errore sconosciuto");
    MostraMessaggio(cCosa + QStringLiteral(" NON effettuato: nessun dato è stato modificato.") + u'\n' + cErrore, msErrore,
                    TITOLO);
}

// The balance (both years, the current ones signed by the chart) and the notes movements of
// the source, with the company tables given, written into the year database open as
// cConnessione; the amounts not placed go to *pNonCollocati.
void ScriviFonte(const Fonte& f, const QList<TabellaImportata>& anagrafica, const QString& cConnessione,
                 const QString& cPasso, QList<ImportoNonCollocato>* pNonCollocati)
{
    // Conferma is reached only after every write and the progress step. An exception before it
    // leaves the transaction unconfirmed.
    Transazione t(cConnessione);
    ContiImportati c;
    c.anagrafica = anagrafica;
    BilancioDaArchivio(f.letto, ColonneImportate::Entrambe, true, LeggiPianoConti(cConnessione), c.bilancio);
    NoteDaArchivio(f.letto, LeggiCatalogoNI(cConnessione), LeggiSchedeDeiValori(cConnessione), c.note);
    *pNonCollocati = ScriviContiImportati(c, {cConnessione, QString(), QString()}).nonCollocati;
    PassoOperazione(cPasso);
    t.Conferma();
}

void NonCollocati(const QList<ImportoNonCollocato>& a)
{
    if (!a.isEmpty())
        MostraMessaggio(MessaggioNonCollocati(a), msAttenzione, TITOLO);
}

} // namespace

QList<TabellaImportata> AnagraficaOstrel(const ArchivioLetto& a)
{
    // DatiDitta is always read. The seats and persons tables are added only when the source has
    // them.
    QList<TabellaImportata> l{TabellaDaArchivio(a, QStringLiteral("DatiDitta"), true)};
    for (const QString& t : {QStringLiteral("DatiDittaSedi"), QStringLiteral("DatiDittaPersone")})
        if (a.tabelle.contains(t))
            l << TabellaDaArchivio(a, t);
    return l;
}

bool PrelevaDittaOstrel(const ConsegnaDitta& consegna)
{
    const QString cFonte = FonteOstrel(consegna);
    if (cFonte.isEmpty())
        return false;
    const QString cCodice = consegna.cCodice;
    const QString cCosa = QStringLiteral("Prelievo dell'azienda ") + cCodice + QStringLiteral(" da Ostrel");
    QString cErrore;
    // Starts as Fallita, so an exception from the read or the build lands in the Fallita branch
    // with the exception's text.
    EsitoCostruzione esito = EsitoCostruzione::Fallita;
    QList<ImportoNonCollocato> nonCollocati;
    try {
        const Fonte f = LeggiFonte(cFonte);
        DatiNuovaAzienda nuova;
        nuova.cCodice = cCodice;
        nuova.cNome = f.dati.cNome;
        nuova.dInizio = f.dati.dInizio;
        nuova.dFine = f.dati.dFine;
        nuova.lInLinea = false;
        esito = CostruisciAzienda(nuova, consegna.cEsercizio, [&](const QString& cConnessione) {
            ScriviFonte(f, AnagraficaOstrel(f.letto), cConnessione, QStringLiteral("PrelevaDittaOstrel.Bilancio"),
                        &nonCollocati);
        }, &cErrore);
    } catch (const std::exception& e) {
        cErrore = TestoEccezione(e);
    }
    switch (esito) {
    case EsitoCostruzione::Esistente:
        MostraMessaggio(cCosa + QStringLiteral(" NON effettuato: l'azienda esiste già."), msErrore, TITOLO);
        return false;
    case EsitoCostruzione::Fallita:
        Fallimento(cCosa, cErrore);
        return false;
    case EsitoCostruzione::Costruita:
        break;
    }
    // On success the current company path is set to the new company's folder.
    Percorso(pDitta, FileInCartella(Percorso(pDit), cCodice) + u'/');
    NonCollocati(nonCollocati);
    return true;
}

bool PrelevaEsercizioOstrel(const ConsegnaDitta& consegna)
{
    const QString cFonte = FonteOstrel(consegna);
    if (cFonte.isEmpty())
        return false;
    const QString cEsercizio = consegna.cEsercizio;
    const QString cCosa = QStringLiteral("Prelievo dell'esercizio ") + cEsercizio + QStringLiteral(" dell'azienda ") +
                          consegna.cCodice + QStringLiteral(" da Ostrel");
    const QString cCartella = FileInCartella(Percorso(pDit), consegna.cCodice) + u'/';
    // Checked before the source is read, so an existing year stops the procedure without opening
    // the archive.
    if (EsisteVoce(cCartella, QStringLiteral("Esercizio") + cEsercizio + QStringLiteral(".mdb"))) {
        MostraMessaggio(cCosa + QStringLiteral(" NON effettuato: l'esercizio esiste già."), msErrore, TITOLO);
        return false;
    }
    QString cErrore;
    bool lFatto = false;
    QList<ImportoNonCollocato> nonCollocati;
    try {
        const Fonte f = LeggiFonte(cFonte);
        // The new year is copied from the last year listed. With none, it fails with an error.
        const QString cUltimo = UltimoEsercizioElencato(cCartella);
        Controlla(!cUltimo.isEmpty(), QStringLiteral("L'azienda non ha esercizi da cui creare il nuovo esercizio."));
        lFatto = CostruisciEsercizioAzienda(cCartella, cUltimo, cEsercizio, f.dati.dInizio, f.dati.dFine,
                                            [&](const QString& cConnessione) {
                                                // An empty list of company tables, so a new year
                                                // does not bring company data.
                                                ScriviFonte(f, {}, cConnessione,
                                                            QStringLiteral("PrelevaEsercizioOstrel.Bilancio"), &nonCollocati);
                                            },
                                            &cErrore);
    } catch (const std::exception& e) {
        cErrore = TestoEccezione(e);
    }
    // The not-placed amounts are shown only when the year was built.
    if (!lFatto)
        Fallimento(cCosa, cErrore);
    else
        NonCollocati(nonCollocati);
    return lFatto;
}

} // namespace qv
