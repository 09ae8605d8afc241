#include "imports/PrelievoOstrel.h"

#include "companies/GestioneAziende.h"
#include "companies/GestioneEsercizi.h"
#include "companies/OperazioniAziende.h"
#include "core/kxCartellaDati.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxTransazione.h"
#include "imports/ArchivioEsterno.h"
#include "imports/CopiaImporti.h"

#include <QDate>

namespace qv {

namespace {

const QString TITOLO = QStringLiteral("Prelievo da Ostrel");

void Controlla(bool lRiuscito, const QString& cErrore)
{
    if (!lRiuscito)
        throw ErroreOperazione(cErrore);
}

// The source year archive, or empty after telling the user why there is none.
QString FonteOstrel(const ConsegnaDitta& c)
{
    if (CartellaDatiEsterna(PROGRAMMA_CONTABILITA).isEmpty()) {
        MostraMessaggio(QStringLiteral("Ostrel non installato!"), msErrore, TITOLO);
        return QString();
    }
    const QString cFile = FileEsercizioEsterno(PROGRAMMA_CONTABILITA, c.cCodice, c.cEsercizio);
    if (cFile.isEmpty())
        MostraMessaggio(QStringLiteral("Azienda o esercizio non trovato in Ostrel.") + QStringLiteral("\r\n") +
                            QStringLiteral("L'operazione non può essere portata a termine!"),
                        msErrore, TITOLO);
    return cFile;
}

// The company's name and the year's dates from the source, which must hold the tables read.
struct DatiFonte {
    QString cNome;
    QDate dInizio;
    QDate dFine;
};
DatiFonte VerificaFonte(const ArchivioEsterno& origine)
{
    for (const QString& t : {QStringLiteral("DatiDitta"), QStringLiteral("BilancioUfficiale")})
        Controlla(origine.HaTabella(t), QStringLiteral("Tabella ") + t + QStringLiteral(" inesistente in Ostrel."));
    const QList<QVariantList> r = origine.Righe(
        QStringLiteral("DatiDitta"),
        {QStringLiteral("RagioneSociale"), QStringLiteral("InizioEsercizio"), QStringLiteral("FineEsercizio")});
    Controlla(!r.isEmpty(), QStringLiteral("Dati dell'azienda mancanti in Ostrel."));
    DatiFonte d{r[0][0].toString(), r[0][1].toDate(), r[0][2].toDate()};
    Controlla(d.dInizio.isValid() && d.dFine.isValid() && d.dInizio <= d.dFine,
              QStringLiteral("Date dell'esercizio mancanti o non valide in Ostrel."));
    return d;
}

// The company's name and the year's dates read from the source, attached for the reading to the
// studio database.
DatiFonte LeggiFonte(const QString& cFonte)
{
    ConnessioneStudio studio;
    const auto origine = ApriArchivioEsterno(cFonte, DB_DATI_STUDIO);
    return VerificaFonte(*origine);
}

void Fallimento(const QString& cCosa, QString cErrore)
{
    if (cErrore.isEmpty())
        cErrore = QStringLiteral("errore sconosciuto");
    MostraMessaggio(cCosa + QStringLiteral(" NON effettuato: nessun dato è stato modificato.") + u'\n' + cErrore, msErrore,
                    TITOLO);
}

} // namespace

void PrelevaDatiDittaOstrel(const ArchivioEsterno& origine, const QString& cDestinazione)
{
    // The source's row replaces the one the new company was made with.
    EseguiSQL(cDestinazione, QStringLiteral("DELETE FROM DatiDitta"));
    CopiaRighe(origine, QStringLiteral("DatiDitta"),
               {"RagioneSociale", "CodiceFiscale", "PartitaIva", "Note", "InizioEsercizio", "FineEsercizio"}, cDestinazione,
               true);
}

void PrelevaSediOstrel(const ArchivioEsterno& origine, const QString& cDestinazione)
{
    if (origine.HaTabella(QStringLiteral("DatiDittaSedi")))
        CopiaRighe(origine, QStringLiteral("DatiDittaSedi"),
                   {"TipoSede", "Indirizzo", "CAP", "Comune", "Provincia", "Telefono", "Fax", "RecapitoPostale"}, cDestinazione);
}

void PrelevaPersoneOstrel(const ArchivioEsterno& origine, const QString& cDestinazione)
{
    if (origine.HaTabella(QStringLiteral("DatiDittaPersone")))
        CopiaRighe(origine, QStringLiteral("DatiDittaPersone"),
                   {"Tipo", "CodiceFiscale", "Cognome", "Nome", "Sesso", "DataNascita", "ComuneNascita", "ProvinciaNascita",
                    "EMail", "Telefono"},
                   cDestinazione);
}

bool PrelevaDittaOstrel(const ConsegnaDitta& consegna)
{
    const QString cFonte = FonteOstrel(consegna);
    if (cFonte.isEmpty())
        return false;
    const QString cCodice = consegna.cCodice;
    const QString cCosa = QStringLiteral("Prelievo dell'azienda ") + cCodice + QStringLiteral(" da Ostrel");
    QString cErrore;
    EsitoCostruzione esito = EsitoCostruzione::Fallita;
    try {
        const DatiFonte dati = LeggiFonte(cFonte);
        DatiNuovaAzienda nuova;
        nuova.cCodice = cCodice;
        nuova.cNome = dati.cNome;
        nuova.dInizio = dati.dInizio;
        nuova.dFine = dati.dFine;
        nuova.lInLinea = false;
        esito = CostruisciAzienda(nuova, consegna.cEsercizio, [&](const QString& cConnessione) {
            const auto origine = ApriArchivioEsterno(cFonte, cConnessione);
            Transazione t(cConnessione);
            PrelevaDatiDittaOstrel(*origine, cConnessione);
            PrelevaSediOstrel(*origine, cConnessione);
            PrelevaPersoneOstrel(*origine, cConnessione);
            CopiaBilancioUfficiale(*origine, cConnessione, ColonneImportate::Entrambe, true);
            PassoOperazione(QStringLiteral("PrelevaDittaOstrel.Bilancio"));
            PrelevaNotaIntegrativaOstrel(*origine, cConnessione);
            t.Conferma();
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
    Percorso(pDitta, FileInCartella(Percorso(pDit), cCodice) + u'/');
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
    if (EsisteVoce(cCartella, QStringLiteral("Esercizio") + cEsercizio + QStringLiteral(".mdb"))) {
        MostraMessaggio(cCosa + QStringLiteral(" NON effettuato: l'esercizio esiste già."), msErrore, TITOLO);
        return false;
    }
    QString cErrore;
    bool lFatto = false;
    try {
        const DatiFonte dati = LeggiFonte(cFonte);
        const QString cUltimo = UltimoEsercizioElencato(cCartella);
        Controlla(!cUltimo.isEmpty(), QStringLiteral("L'azienda non ha esercizi da cui creare il nuovo esercizio."));
        lFatto = CostruisciEsercizioAzienda(cCartella, cUltimo, cEsercizio, dati.dInizio, dati.dFine,
                                            [&](const QString& cConnessione) {
                                                const auto origine = ApriArchivioEsterno(cFonte, cConnessione);
                                                Transazione t(cConnessione);
                                                CopiaBilancioUfficiale(*origine, cConnessione, ColonneImportate::Entrambe, true);
                                                PassoOperazione(QStringLiteral("PrelevaEsercizioOstrel.Bilancio"));
                                                PrelevaNotaIntegrativaOstrel(*origine, cConnessione);
                                                t.Conferma();
                                            },
                                            &cErrore);
    } catch (const std::exception& e) {
        cErrore = TestoEccezione(e);
    }
    if (!lFatto)
        Fallimento(cCosa, cErrore);
    return lFatto;
}

} // namespace qv
