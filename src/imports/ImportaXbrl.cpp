/*
 * Takes an XBRL instance into a company. ScegliDestinazioneXbrl compares the instance's tax code,
 * VAT number or name and its year with the company in line and asks the user, giving one of four
 * targets. ImportaIstanzaXbrl then overwrites an existing year, builds a new year, or creates a
 * new company, and every path ends in RiempiEsercizio. RiempiEsercizio reads the target's chart
 * and notes catalogue, runs the readers from PassiImportazioneXbrl, and writes the result through
 * ScriviContiImportati in one transaction. Only after a successful write does it run the outcome's
 * post-commit step and list the amounts that were not placed.
 */
#include "imports/ImportaXbrl.h"

#include "companies/DatiAzienda.h"
#include "companies/GestioneAziende.h"
#include "companies/GestioneEsercizi.h"
#include "companies/OperazioniAziende.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/kxTransazione.h"
#include "core/mDittaInLinea.h"
#include "balance/ArchivioBilancio.h"
#include "imports/BilancioDaIstanza.h"
#include "imports/NotaDaIstanza.h"

#include <QRegularExpression>

#include <memory>

namespace qv {

namespace {

// Invalid dates give an empty string, so a missing period shows as a blank in the summary.
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Holds the readers a test installs; it stays empty for the program, and PassiImportazioneXbrl
// then falls back to PassiProgramma.
QList<PassoImportazioneXbrl>& Passi()
{
    static QList<PassoImportazioneXbrl> a;
    return a;
}

// The connection name used when the year to overwrite is not the one already open in line, so it
// is opened and closed apart.
const QString DB_IMPORTAZIONE = QStringLiteral("dbImportazioneXbrl");

// Decides both how balance readers read the layout and how LeggiContiIstanza sets the sums mode.
bool Abbreviato(const IstanzaLetta& ist) { return ist.TipoIstanza() == QLatin1String("Abbreviato"); }

// The four readers in order: company data, current year, previous year, notes. Only the notes
// reader is flagged, so only it is skipped when the instance carries no notes.
QList<PassoImportazioneXbrl> PassiProgramma()
{
    using R = RiferimentiIstanza;
    return {
        {QStringLiteral("Acquisizione Dati Cee ..."), false,
         [](const IstanzaLetta& ist, const R&, ContiImportati& c) { LeggiAnagraficaIstanza(ist, c); }},
        {QStringLiteral("Acquisizione Valori di Bilancio Attuale ..."), false,
         [](const IstanzaLetta& ist, const R& r, ContiImportati& c) {
             // true reads the current-period values into the shared balance.
             LeggiBilancioIstanza(ist, r.piano, Abbreviato(ist), true, c.bilancio);
         }},
        {QStringLiteral("Acquisizione Valori di Bilancio Precedente ..."), false,
         [](const IstanzaLetta& ist, const R& r, ContiImportati& c) {
             // false reads the previous-period values into the same c.bilancio as the current
             // ones.
             LeggiBilancioIstanza(ist, r.piano, Abbreviato(ist), false, c.bilancio);
         }},
        {QStringLiteral("Acquisizione Nota Integrativa ..."), true,
         [](const IstanzaLetta& ist, const R& r, ContiImportati& c) { LeggiNotaIstanza(ist, r.nota, c.note); }},
    };
}

// What the import writes: every reader's values, the year's tables emptied first and the
// instance's company data with the tax code as the target takes it.
ContiImportati ContiDaScrivere(const IstanzaLetta& ist, const RiferimentiIstanza& rif, const DatiIstanzaXbrl& dati,
                               bool lNuovo, const std::function<void(const QString&)>& riga)
{
    // The readers fill everything first; the tables to empty and the company row are then set over
    // what they produced.
    ContiImportati c = LeggiContiIstanza(ist, rif, riga);
    // A new target empties every table; an overwrite keeps CatalogoDocumenti.
    c.aTabelleDaSvuotare = TabelleImportazioneXbrl(lNuovo);
    TabellaImportata ditta{QStringLiteral("DatiDitta"), false, {RigaImportata()}};
    RigaImportata& r = ditta.righe.first();
    r.Imposta(QStringLiteral("CodiceFiscale"), dati.cCodiceFiscale);
    // The VAT number is cut to 11 characters and the name to 60. The tax code may already be the
    // normalised company code set by ScegliDestinazioneXbrl.
    r.Imposta(QStringLiteral("PartitaIva"), dati.cPartitaIva.left(11));
    r.Imposta(QStringLiteral("RagioneSociale"), dati.cRagioneSociale.left(60));
    r.Imposta(QStringLiteral("InizioEsercizio"), dati.dInizio);
    r.Imposta(QStringLiteral("FineEsercizio"), dati.dFine);
    // Any DatiDitta the readers built is dropped, so this single row is the only one written, and
    // it comes first.
    c.anagrafica.removeIf([](const TabellaImportata& t) { return t.cTabella == QLatin1String("DatiDitta"); });
    c.anagrafica.prepend(ditta);
    return c;
}

// Reads the instance against the target year and writes it, all in one transaction on
// cConnessione; fPrimaDiConfermare runs last, inside it. Returns the writer's outcome.
EsitoContiImportati RiempiEsercizio(const IstanzaLetta& ist, const DatiIstanzaXbrl& dati, const DestinazioneConti& d,
                                    bool lNuovo, const std::function<void(const QString&)>& fRiga,
                                    const std::function<void()>& fPrimaDiConfermare = {})
{
    // Letting events pass after each progress line keeps the window responsive during a long read.
    const auto riga = [&](const QString& s) {
        if (fRiga)
            fRiga(s);
        LasciaPassareEventi();
    };
    // The transaction opens before the references are read, so reading and writing share it. An
    // exception anywhere below leaves it unconfirmed.
    Transazione t(d.cConnessione);
    const ContiImportati c =
        ContiDaScrivere(ist, LeggiRiferimentiIstanza(d.cConnessione), dati, lNuovo, riga);
    EsitoContiImportati esito = ScriviContiImportati(c, d);
    PassoOperazione(QStringLiteral("ImportaXbrl.Svuotato"));
    // This runs after the write and before the commit, so its failure also leaves the year's
    // transaction unconfirmed.
    if (fPrimaDiConfermare)
        fPrimaDiConfermare();
    PassoOperazione(QStringLiteral("ImportaXbrl.Conferma"));
    t.Conferma();
    PassoOperazione(QStringLiteral("ImportaXbrl.Confermato"));
    return esito;
}

// Reloads the company in line on the given year and refreshes the status bar, so the form shows
// the data just written.
void RimettiInLinea(const QString& cDitta, const QString& cEsercizio)
{
    ChiudiDittaInLinea(false);
    ImpostaDittaInLinea(cDitta, cEsercizio);
    CaricaDittaInLinea(false);
    AggiornaBarraStato();
}

// An exception with no text still gives the user a reason.
QString Motivo(const std::exception& e)
{
    const QString c = TestoEccezione(e);
    return c.isEmpty() ? QStringLiteral("errore sconosciuto") : c;
}

// Always returns false, so callers can return its result directly.
bool Fallita(const QString& cMotivo, const QString& cTitolo)
{
    MostraMessaggio(QStringLiteral("Importazione NON effettuata: nessun dato è stato modificato.") + u'\n' + cMotivo,
                    msErrore, cTitolo);
    return false;
}

// Overwrites the year of the instance, which the company in line already has.
bool Sovrascrivi(const IstanzaLetta& ist, const DatiIstanzaXbrl& dati, const QString& cTitolo,
                 const std::function<void(const QString&)>& fRiga, EsitoContiImportati* pEsito)
{
    // Taken before any connection is opened, so the same company can be put back in line
    // afterwards.
    const DittaInLineaRecord prima = DittaInLinea();
    const QString cAnno = QString::number(dati.Anno());
    // This reuses the year connection only when the instance's year is the one in line. For
    // example, an instance ending 31/12/2023 gives "2023"; with "2022" in line, Esercizio2023 is
    // opened under DB_IMPORTAZIONE.
    const bool lInLinea = cAnno == prima.cEsercizioCodice && DatabaseAperto(DB_ESERCIZIO);
    const DestinazioneConti c{lInLinea ? DB_ESERCIZIO : DB_IMPORTAZIONE, Percorso(pDitta), cAnno};
    EsitoContiImportati esito;
    // The year list lives in the general data. If that database is not already open, it is opened
    // under a temporary name and closed afterwards.
    const QString cGenerali = DatabaseAperto(DB_DATI_GENERALI) ? DB_DATI_GENERALI : QStringLiteral("tmpDatiGenerali");
    const bool lApriGenerali = cGenerali != DB_DATI_GENERALI;
    try {
        if (!lInLinea && !ApriDatabase(pDitta, QStringLiteral("Esercizio") + cAnno, DB_IMPORTAZIONE))
            throw ErroreOperazione(QStringLiteral("Impossibile aprire l'archivio dell'esercizio ") + cAnno);
        if (lApriGenerali && !ApriDatabase(pDitta, QStringLiteral("DatiGenerali"), cGenerali))
            throw ErroreOperazione(QStringLiteral("Impossibile aprire l'archivio dell'azienda"));
        // lNuovo is false, so the processed-document catalogue survives the overwrite.
        esito = RiempiEsercizio(ist, dati, c, false, fRiga, [&] {
            // The year's list takes the new dates in its own transaction, committed just before
            // the year's.
            Transazione t(cGenerali);
            EseguiSQL(cGenerali, QStringLiteral("UPDATE ElencoEsercizi SET InizioEsercizio = ?, FineEsercizio = ? WHERE Codice = ?"),
                      {dati.dInizio, dati.dFine, cAnno});
            t.Conferma();
        });
    } catch (const std::exception& e) {
        // Only the connections this function opened are closed, on both the failure and the
        // success path.
        if (!lInLinea)
            ChiudiSeAperto(DB_IMPORTAZIONE);
        if (lApriGenerali)
            ChiudiSeAperto(cGenerali);
        return Fallita(Motivo(e), cTitolo);
    }
    if (!lInLinea)
        ChiudiSeAperto(DB_IMPORTAZIONE);
    if (lApriGenerali)
        ChiudiSeAperto(cGenerali);
    // Runs only after success; the imported year becomes the one in line even if another year was
    // open before.
    RimettiInLinea(prima.cDittaCodice, cAnno);
    *pEsito = esito;
    return true;
}

// A name compared without case, blanks and punctuation.
QString NomeConfronto(const QString& c)
{
    // "Rossi S.r.l." and "ROSSI SRL" both become "rossisrl".
    QString r = c.toCaseFolded();
    r.removeIf([](QChar ch) { return !ch.isLetterOrNumber(); });
    return r;
}

// The opening lines of the question when the instance belongs to a company other than the one
// in line (judged by VAT number when both have one, else by name); empty when it is the same.
QString AltraAzienda(const DatiGeneraliDitta& inLinea, const DatiIstanzaXbrl& dati)
{
    const QString cIva = inLinea.cPartitaIva.trimmed();
    // The VAT numbers decide only when both are present; otherwise the names compared through
    // NomeConfronto decide.
    const bool lAltra = !cIva.isEmpty() && !dati.cPartitaIva.isEmpty()
                            ? cIva != dati.cPartitaIva
                            : NomeConfronto(inLinea.cRagioneSociale) != NomeConfronto(dati.cRagioneSociale);
    if (!lAltra)
        return {};
    // Each party is shown as its quoted name, followed by the VAT number and tax code only when
    // they are present.
    const auto descrivi = [](const QString& cNome, const QString& cIva, const QString& cCf) {
        QString c = u'"' + cNome.trimmed() + u'"';
        if (!cIva.trimmed().isEmpty())
            c += QStringLiteral(", Partita Iva ") + cIva.trimmed();
        if (!cCf.trimmed().isEmpty())
            c += QStringLiteral(", Codice Fiscale ") + cCf.trimmed();
        return c;
    };
    // The text ends with a blank line, so the caller can append its question directly.
    return QStringLiteral("ATTENZIONE: il file appartiene a un'altra azienda!\r\n\r\nFile: ") +
           descrivi(dati.cRagioneSociale, dati.cPartitaIva, dati.cCodiceFiscale) +
           QStringLiteral("\r\nAzienda in linea: ") +
           descrivi(inLinea.cRagioneSociale, inLinea.cPartitaIva, inLinea.cCodiceFiscale) + QStringLiteral("\r\n\r\n");
}

// The latest year of the company in line by end date.
QString UltimoEsercizio()
{
    return LeggiProposteEsercizio().cUltimo;
}

} // namespace

DatiIstanzaXbrl DatiIstanza(const IstanzaLetta& ist)
{
    DatiIstanzaXbrl d;
    // The name is XML-decoded and trimmed; the tax code is trimmed and cut to 16 characters.
    d.cRagioneSociale = DecodificaTestoXml(ist.Valore(QStringLiteral("DatiAnagraficiDenominazione"))).trimmed();
    d.cPartitaIva = ist.Valore(QStringLiteral("DatiAnagraficiPartitaIva")).trimmed();
    d.cCodiceFiscale = ist.Valore(QStringLiteral("DatiAnagraficiCodiceFiscale")).trimmed().left(16);
    // The current period only; Anno() takes the end date's year.
    d.dInizio = ist.Periodi().dInizioAttuale;
    d.dFine = ist.Periodi().dFineAttuale;
    return d;
}

QString RiepilogoIstanzaXbrl(const IstanzaLetta& ist)
{
    const DatiIstanzaXbrl d = DatiIstanza(ist);
    const PeriodiXbrl& p = ist.Periodi();
    QStringList a{
        QStringLiteral("Denominazione ditta: ") + d.cRagioneSociale,
        QStringLiteral("Partita Iva: ") + d.cPartitaIva,
        QStringLiteral("Codice Fiscale: ") + d.cCodiceFiscale,
        QStringLiteral("Tipo Bilancio: ") + ist.TipoIstanza(),
        QStringLiteral("Bilancio attuale dal ") + Data(p.dInizioAttuale) + QStringLiteral(" al ") + Data(p.dFineAttuale),
        QStringLiteral("Bilancio precedente dal ") + Data(p.dInizioPrecedente) + QStringLiteral(" al ") +
            Data(p.dFinePrecedente),
    };
    // The six lines are joined with CRLF.
    return a.join(QStringLiteral("\r\n"));
}

QString CodiceAziendaDaCodiceFiscale(const QString& cCodiceFiscale)
{
    // Exactly 11 or 16 letters or digits. For example, " 12345678901" becomes "12345678901", while
    // a 10- or 12-character code gives empty.
    static const QRegularExpression rx(QStringLiteral("^(?:[A-Z0-9]{11}|[A-Z0-9]{16})$"));
    const QString c = cCodiceFiscale.trimmed().toUpper();
    return rx.match(c).hasMatch() ? c : QString();
}

DestinazioneXbrl ScegliDestinazioneXbrl(const IstanzaLetta& ist, const QString& cTitolo)
{
    DestinazioneXbrl d;
    d.dati = DatiIstanza(ist);
    const QString& cf = d.dati.cCodiceFiscale;
    // Without a period the year, and so the target, cannot be told; the result stays Nessuna.
    if (!d.dati.dInizio.isValid() || !d.dati.dFine.isValid()) {
        MostraMessaggio(QStringLiteral("L'istanza non contiene il periodo dell'esercizio."), msErrore, cTitolo);
        return d;
    }

    const DatiGeneraliDitta inLinea = LeggiDatiGenerali();
    const QString cCfInLinea = inLinea.cCodiceFiscale.trimmed();
    // A different tax code in line rules out this company altogether; only a new company is
    // offered. The comparison does not ignore case.
    if (!cCfInLinea.isEmpty() && cCfInLinea != cf) {
        // The tax code names the new company's folder: only a well-formed code may.
        const QString cCodice = CodiceAziendaDaCodiceFiscale(cf);
        if (cCodice.isEmpty()) {
            MostraMessaggio(QStringLiteral("Codice Fiscale '") + cf + QStringLiteral("' non corrispondente!") + u'\n' +
                                QStringLiteral("NON è possibile importare i dati in questa azienda, né crearne una "
                                               "nuova con questo codice."),
                            msErrore, cTitolo);
            return d;
        }
        // An existing entry named by the code means the company is already there; the user must
        // open it themselves, so the result is Nessuna.
        if (EsisteVoce(Percorso(pDit), cCodice)) {
            MostraMessaggio(QStringLiteral("Sigla azienda '") + cf + QStringLiteral("' già esistente!\r\n\r\n") +
                                QStringLiteral("Per importare questo file occorre mettere in linea l'azienda '") + cf +
                                QStringLiteral("' dal menù:\r\n\r\nFile -> Apri -> Azienda (qualsiasi esercizio)"),
                            msAttenzione, cTitolo);
            return d;
        }
        const int r = MostraMessaggio(QStringLiteral("Codice Fiscale '") + cf + QStringLiteral("' non corrispondente!") +
                                          QStringLiteral("\r\nNON è possibile importare i dati in questa azienda!\r\n\r\n"
                                                         "Vuoi creare una nuova azienda?"),
                                      msSINO | msDomanda | msSecondoPulsante, cTitolo);
        // Any answer but No chooses the new company. From here on its tax code is the upper-case
        // code that names its folder.
        if (r != mrNO) {
            d.dati.cCodiceFiscale = cCodice;
            d.tipo = TipoDestinazioneXbrl::NuovaAzienda;
        }
        return d;
    }

    // Without a tax code in line the VAT number, or else the name, tells another company's file.
    const QString cAltra = cCfInLinea.isEmpty() ? AltraAzienda(inLinea, d.dati) : QString();
    const QString cAnno = QString::number(d.dati.Anno());
    // No year file for the instance's year means a new year. If the warning is shown and the user
    // answers No, the result stays Nessuna.
    if (!EsisteVoce(Percorso(pDitta), QStringLiteral("Esercizio") + cAnno + QStringLiteral(".mdb"))) {
        if (!cAltra.isEmpty() &&
            MostraMessaggio(cAltra + QStringLiteral("Vuoi importare comunque i dati in questa azienda?"),
                            msSINO | msAttenzione | msSecondoPulsante, cTitolo) == mrNO)
            return d;
        d.tipo = TipoDestinazioneXbrl::NuovoEsercizio;
        return d;
    }
    // The warning, if any, is prepended to the overwrite question, and the icon changes to
    // attention.
    const int r = MostraMessaggio(cAltra + QStringLiteral("Esercizio ") + cAnno + QStringLiteral(" esistente.\r\nVuoi sovrascrivere i dati?"),
                                  msSINO | (cAltra.isEmpty() ? msDomanda : msAttenzione) | msSecondoPulsante, cTitolo);
    if (r != mrNO)
        d.tipo = TipoDestinazioneXbrl::SovrascriviEsercizio;
    return d;
}

// The whole list is replaced; installing an empty list makes PassiImportazioneXbrl use the
// program's readers again.
void ImpostaPassiImportazioneXbrl(const QList<PassoImportazioneXbrl>& aPassi) { Passi() = aPassi; }

QList<PassoImportazioneXbrl> PassiImportazioneXbrl() { return Passi().isEmpty() ? PassiProgramma() : Passi(); }

// The catalogue is read first because the value schedules are read against it. All three reads go
// through the same connection.
RiferimentiIstanza LeggiRiferimentiIstanza(const QString& cConnessione)
{
    QList<VoceCatalogoNI> catalogo = LeggiCatalogoNI(cConnessione);
    SchedeDeiValori schede = LeggiSchedeDeiValori(cConnessione, catalogo);
    return {LeggiPianoConti(cConnessione), {std::move(catalogo), std::move(schede)}};
}

ContiImportati LeggiContiIstanza(const IstanzaLetta& ist, const RiferimentiIstanza& rif,
                                 const std::function<void(const QString&)>& fRiga)
{
    const auto riga = [&](const QString& s) {
        if (fRiga)
            fRiga(s);
    };
    ContiImportati c;
    // An abridged layout gives items only in sum; a full one that leaves out the lines of a
    // total has it on its first line, and the user is told.
    c.bilancio.somme = Abbreviato(ist) ? BilancioImportato::Somme::Tenute : BilancioImportato::Somme::PrimaVoce;
    for (const PassoImportazioneXbrl& p : PassiImportazioneXbrl()) {
        if (p.lNotaIntegrativa && !NotaDisponibile(ist))
            continue;
        // The progress line is completed with "  OK" only after its reader returns; a reader that
        // throws leaves the line open.
        if (!p.cAvanzamento.isEmpty())
            riga(u'\n' + p.cAvanzamento);
        p.fLeggi(ist, rif, c);
        if (!p.cAvanzamento.isEmpty())
            riga(QStringLiteral("  OK"));
    }
    // The notice appears once, after all readers, whenever the notes were skipped.
    if (!NotaDisponibile(ist))
        riga(u'\n' + cNotaNonDisponibile);
    return c;
}

QStringList TabelleImportazioneXbrl(bool lNuovo)
{
    // The tables TabelleDaAzzerare gives, plus Soci and Partecipazioni.
    QStringList a = TabelleDaAzzerare();
    a << QStringLiteral("Soci") << QStringLiteral("Partecipazioni");
    if (!lNuovo)
        a.removeAll(QStringLiteral("CatalogoDocumenti"));
    return a;
}

bool ImportaIstanzaXbrl(const IstanzaLetta& ist, const DestinazioneXbrl& d, const QString& cTitolo,
                        const std::function<void(const QString&)>& fRiga)
{
    // An unreadable instance fails before any target is prepared.
    if (!ist.Valida())
        return Fallita(QStringLiteral("Il file non è un bilancio Xbrl leggibile."), cTitolo);
    if (fRiga)
        fRiga(QStringLiteral("\r\n\r\n\r\n\r\nImportazione dati in corso..."));
    const QString cAnno = QString::number(d.dati.Anno());
    EsitoContiImportati esito;
    // Shared by the new-year and new-company paths, both with lNuovo true; it stores the writer's
    // outcome for the steps after the switch.
    const auto riempi = [&](const QString& cConnessione, const QString& cCartella, const QString& cEsercizio) {
        esito = RiempiEsercizio(ist, d.dati, {cConnessione, cCartella, cEsercizio}, true, fRiga);
    };
    bool lFatto = false;
    switch (d.tipo) {
    case TipoDestinazioneXbrl::Nessuna:
        // The user has already been told or has answered No, so no message is shown.
        return false;
    case TipoDestinazioneXbrl::SovrascriviEsercizio:
        lFatto = Sovrascrivi(ist, d.dati, cTitolo, fRiga, &esito);
        break;
    case TipoDestinazioneXbrl::NuovoEsercizio: {
        QString cCodice, cErrore;
        const QString cCartella = Percorso(pDitta);
        // The callback reads cCodice by reference when it runs, so it sees whatever
        // CostruisciEsercizio has stored there by then.
        lFatto = CostruisciEsercizio(
            UltimoEsercizio(), d.dati.dInizio, d.dati.dFine,
            [&](const QString& cConnessione) { riempi(cConnessione, cCartella, cCodice); }, &cCodice, &cErrore);
        if (!lFatto)
            return Fallita(cErrore, cTitolo);
        break;
    }
    case TipoDestinazioneXbrl::NuovaAzienda: {
        // Checked again here because the destination's tax code is used directly as the new
        // company's code.
        const QString cCodice = CodiceAziendaDaCodiceFiscale(d.dati.cCodiceFiscale);
        if (cCodice.isEmpty())
            return Fallita(QStringLiteral("Codice Fiscale '") + d.dati.cCodiceFiscale +
                               QStringLiteral("' non valido come sigla di una nuova azienda."),
                           cTitolo);
        DatiNuovaAzienda n;
        n.cCodice = cCodice;
        n.cNome = d.dati.cRagioneSociale.left(60);
        n.dInizio = d.dati.dInizio;
        n.dFine = d.dati.dFine;
        n.lInLinea = true;
        AttesaCorrente().Msg(QStringLiteral("Attendere prego, creazione azienda in corso..."), false, 2);
        // While it is built the new company's folder is the one of the company in line.
        lFatto = CreaAziendaRiempita(n, cTitolo, [&](const QString& cConnessione) {
            riempi(cConnessione, Percorso(pDitta), cAnno);
        });
        break;
    }
    }
    // A failed overwrite or creation returns here without a further message.
    if (!lFatto)
        return false;
    // The files of the import, beside the year now in line.
    PassoOperazione(QStringLiteral("ImportaXbrl.Testi"));
    // Runs after the commit: its failure cannot undo the import, so it only warns.
    try {
        if (esito.dopoConferma)
            esito.dopoConferma();
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("I dati sono stati importati, ma i testi della nota integrativa non sono stati "
                                       "scritti:") + u'\n' + Motivo(e),
                        msAttenzione, cTitolo);
    }
    // Listed last, once the target is in line.
    if (!esito.nonCollocati.isEmpty())
        MostraMessaggio(MessaggioNonCollocati(esito.nonCollocati), msAttenzione, cTitolo);
    return true;
}

} // namespace qv
