#include "imports/PrelievoOstrel.h"

#include "companies/DatiAzienda.h"
#include "companies/GestioneAziende.h"
#include "companies/GestioneEsercizi.h"
#include "companies/OperazioniAziende.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxMigrazioni.h"
#include "core/kxRecordset.h"
#include "core/kxTransazione.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"
#include "imports/ArchivioEsterno.h"
#include "imports/CopiaImporti.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace qv {

namespace {

const QString TITOLO = QStringLiteral("Prelievo da Ostrel");
const QString TMP_ESERCIZIO = QStringLiteral("tmpEsercizio");
const QString TMP_GENERALI = QStringLiteral("tmpDatiGenerali");
const QString NUOVO_ESERCIZIO = DB_NUOVO_ESERCIZIO;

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

void Fallimento(const QString& cCosa, const std::exception& e)
{
    QString cErrore = TestoEccezione(e);
    if (cErrore.isEmpty())
        cErrore = QStringLiteral("errore sconosciuto");
    MostraMessaggio(cCosa + QStringLiteral(" NON effettuato: nessun dato è stato modificato.") + u'\n' + cErrore, msErrore,
                    TITOLO);
}

} // namespace

void PrelevaDatiDittaOstrel(const ArchivioEsterno& origine, const QString& cDestinazione)
{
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
    const QString cEsercizio = consegna.cEsercizio;
    const QString cCosa = QStringLiteral("Prelievo dell'azienda ") + cCodice + QStringLiteral(" da Ostrel");
    const QString cDit = Percorso(pDit);
    const QString cCartella = cDit + cCodice + u'/';
    if (EsisteVoce(cDit, cCodice) || !CreaCartellaEsclusiva(cCartella)) {
        MostraMessaggio(cCosa + QStringLiteral(" NON effettuato: l'azienda esiste già."), msErrore, TITOLO);
        return false;
    }
    // Built in a hidden folder beside the reserved one, which it replaces at the end.
    const QString cNomeTemp = u'.' + cCodice + QStringLiteral(".nuova");
    const QString cCartellaTemp = cDit + cNomeTemp + u'/';
    const QString cDittaPrima = Percorso(pDitta);
    const QString cAllegatiPrima = Percorso(pAllegati);
    bool lSpostata = false;
    try {
        ConnessioneStudio studio;
        Controlla(RimuoviCartella(cCartellaTemp), QStringLiteral("Impossibile preparare la cartella dell'azienda"));
        PassoOperazione(QStringLiteral("PrelevaDittaOstrel.Archivi"));
        Controlla(StrutturaDatiGenerali(cNomeTemp, QStringLiteral("DatiGenerali"), false) &&
                      StrutturaEsercizio(cEsercizio, QStringLiteral("Esercizio"), true, false, true),
                  QStringLiteral("Impossibile creare gli archivi dell'azienda"));
        Controlla(ApriDatabase(pDitta, QStringLiteral("Esercizio") + cEsercizio, TMP_ESERCIZIO),
                  QStringLiteral("Impossibile aprire l'archivio dell'esercizio"));
        DatiFonte dati;
        {
            const auto origine = ApriArchivioEsterno(cFonte, TMP_ESERCIZIO);
            dati = VerificaFonte(*origine);
            Transazione t(TMP_ESERCIZIO);
            PrelevaDatiDittaOstrel(*origine, TMP_ESERCIZIO);
            PrelevaSediOstrel(*origine, TMP_ESERCIZIO);
            PrelevaPersoneOstrel(*origine, TMP_ESERCIZIO);
            CopiaBilancioUfficiale(*origine, TMP_ESERCIZIO, ColonneImportate::Entrambe, true);
            PassoOperazione(QStringLiteral("PrelevaDittaOstrel.Bilancio"));
            PrelevaNotaIntegrativaOstrel(*origine, TMP_ESERCIZIO);
            t.Conferma();
        }
        ChiudiDatabase(TMP_ESERCIZIO, false);

        Controlla(ApriDatabase(pDitta, QStringLiteral("DatiGenerali"), TMP_GENERALI),
                  QStringLiteral("Impossibile aprire l'archivio dell'azienda"));
        EseguiSQL(TMP_GENERALI,
                  QStringLiteral("INSERT INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio, PeriodoLiquidazione) "
                                 "VALUES (?, ?, ?, 0)"),
                  {cEsercizio, dati.dInizio, dati.dFine});
        ChiudiDatabase(TMP_GENERALI, false);

        Transazione t(DB_DATI_STUDIO);
        AggiungiCatalogo(cCodice, dati.cNome, ChiaveCatalogo(dati.cNome));
        PassoOperazione(QStringLiteral("PrelevaDittaOstrel.Catalogo"));
        Rinomina(cCartellaTemp, cCartella);
        lSpostata = true;
        t.Conferma();
    } catch (const std::exception& e) {
        ChiudiSeAperto(TMP_ESERCIZIO);
        ChiudiSeAperto(TMP_GENERALI);
        if (lSpostata)
            QDir(cCartella).removeRecursively();
        RimuoviCartella(cCartellaTemp);
        QDir().rmdir(cCartella);
        Percorso(pDitta, cDittaPrima);
        Percorso(pAllegati, cAllegatiPrima);
        Fallimento(cCosa, e);
        return false;
    }
    Percorso(pDitta, cCartella);
    Percorso(pAllegati, cAllegatiPrima);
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
    // Built under a temporary name, which becomes the year's own once the year is listed.
    const QString cNomeTemp = QStringLiteral("~Esercizio") + cEsercizio;
    const QString cFileTemp = cCartella + cNomeTemp + QStringLiteral(".mdb");
    const QString cFileNuovo = cCartella + QStringLiteral("Esercizio") + cEsercizio + QStringLiteral(".MDB");
    const QString cDittaPrima = Percorso(pDitta);
    Percorso(pDitta, cCartella);
    bool lRinominato = false;
    try {
        Controlla(ApriDatabase(pDitta, QStringLiteral("DatiGenerali"), TMP_GENERALI),
                  QStringLiteral("Impossibile aprire l'archivio dell'azienda"));
        QString cUltimo;
        {
            const QString rs = QStringLiteral("tmpElencoEsercizi");
            GuardiaRecordset g(rs);
            if (ApriRecordset(TMP_GENERALI,
                              QStringLiteral("SELECT Codice FROM ElencoEsercizi ORDER BY FineEsercizio DESC, Codice DESC LIMIT 1"),
                              adOpenStatic, adLockReadOnly, rs) &&
                colRecordset(rs).RecordCount() > 0) {
                colRecordset(rs).MoveFirst();
                cUltimo = colRecordset(rs).Campo(0).toString();
            }
        }
        Controlla(!cUltimo.isEmpty(), QStringLiteral("L'azienda non ha esercizi da cui creare il nuovo esercizio."));
        QFile::remove(cFileTemp);
        PassoOperazione(QStringLiteral("PrelevaEsercizioOstrel.Copia"));
        CopiaDatabase(FileInCartella(cCartella, QStringLiteral("Esercizio") + cUltimo + QStringLiteral(".MDB")), cFileTemp);
        Controlla(ApriDatabase(pDitta, cNomeTemp, NUOVO_ESERCIZIO), QStringLiteral("Impossibile aprire la copia dell'esercizio"));
        DatiFonte dati;
        {
            const auto origine = ApriArchivioEsterno(cFonte, NUOVO_ESERCIZIO);
            dati = VerificaFonte(*origine);
            Transazione t(NUOVO_ESERCIZIO);
            for (const QString& tabella : TabelleDaAzzerare()) {
                // A table the copied year lacks has nothing to empty.
                try {
                    EseguiSQL(NUOVO_ESERCIZIO, QStringLiteral("DELETE FROM ") + tabella);
                } catch (const ErroreDatabase&) {
                }
            }
            EseguiSQL(NUOVO_ESERCIZIO, QStringLiteral("UPDATE DatiDitta SET InizioEsercizio = ?, FineEsercizio = ?"),
                      {dati.dInizio, dati.dFine});
            CopiaBilancioUfficiale(*origine, NUOVO_ESERCIZIO, ColonneImportate::Entrambe, true);
            PassoOperazione(QStringLiteral("PrelevaEsercizioOstrel.Bilancio"));
            PrelevaNotaIntegrativaOstrel(*origine, NUOVO_ESERCIZIO);
            t.Conferma();
        }
        AggiornaTabelleRiferimento(NUOVO_ESERCIZIO);
        ChiudiDatabase(NUOVO_ESERCIZIO, false);

        Transazione t(TMP_GENERALI);
        EseguiSQL(TMP_GENERALI,
                  QStringLiteral("INSERT INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio, PeriodoLiquidazione) "
                                 "VALUES (?, ?, ?, 0)"),
                  {cEsercizio, dati.dInizio, dati.dFine});
        PassoOperazione(QStringLiteral("PrelevaEsercizioOstrel.Elenco"));
        Rinomina(cFileTemp, cFileNuovo);
        lRinominato = true;
        t.Conferma();
        ChiudiDatabase(TMP_GENERALI, false);
    } catch (const std::exception& e) {
        ChiudiSeAperto(NUOVO_ESERCIZIO);
        ChiudiSeAperto(TMP_GENERALI);
        if (lRinominato)
            QFile::remove(cFileNuovo);
        QFile::remove(cFileTemp);
        Percorso(pDitta, cDittaPrima);
        Fallimento(cCosa, e);
        return false;
    }
    Percorso(pDitta, cDittaPrima);
    return true;
}

} // namespace qv
