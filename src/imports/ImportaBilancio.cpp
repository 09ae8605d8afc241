/*
 * Imports into the year in line from the sibling programs' archives: both years from the earlier
 * balance program, or the current year and notes movements from the accounting program. Each entry
 * point finds the archive file, checks the needed tables, asks the user, and reads everything
 * inside a block so the archive is closed before writing. It then builds ContiImportati with the
 * CopiaImporti readers and hands them to ScriviContiImportati. Any std::exception in those steps
 * is reported as nothing having been changed, and the function returns false.
 */
#include "imports/ImportaBilancio.h"

#include "companies/OperazioniAziende.h"
#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/mDittaInLinea.h"
#include "imports/AperturaArchivio.h"
#include "balance/ArchivioBilancio.h"
#include "imports/CopiaImporti.h"

#include <QRegularExpression>
#include <QSet>

namespace qv {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Any answer other than No counts as consent.
bool Conferma(const QString& cDomanda, const QString& cTitolo) { return MostraMessaggio(cDomanda, msSINO + msDomanda, cTitolo) != mrNO; }

void ErroreImportazione(const std::exception& e, const QString& cTitolo)
{
    MostraMessaggio(QStringLiteral("Errore durante il prelievo dei dati: nessun valore è stato modificato.") + u'\n' +
                        TestoEccezione(e),
                    msErrore, cTitolo);
}

// Writes what the source brings into the year in line and tells what the balance could not hold.
void Scrivi(const ContiImportati& c, const QString& cTitolo)
{
    // No company folder or year is given, so this destination names nowhere for paragraph texts;
    // the imports built here bring none.
    const EsitoContiImportati esito = ScriviContiImportati(c, {DB_ESERCIZIO, QString(), QString()});
    // The amounts the balance could not hold are shown only after a successful write.
    if (!esito.nonCollocati.isEmpty())
        MostraMessaggio(MessaggioNonCollocati(esito.nonCollocati), msAttenzione, cTitolo);
}

// Takes from the earlier balance program: its year cEsercizio, after asking cDomanda.
bool PrelevaMervantilog(const QString& cEsercizio, ColonneImportate colonne, const QString& cDomanda,
                        const QString& cTitoloDomanda, const QString& cTitolo)
{
    const QString cFile =
        CercaEsercizioEsterno(PROGRAMMA_BILANCIO_PRECEDENTE, DittaInLinea().cDittaCodice, cEsercizio, cTitolo, msErrore);
    // An empty name means the archive was not found, and CercaEsercizioEsterno has already told
    // the user.
    if (cFile.isEmpty())
        return false;
    try {
        ArchivioLetto letto;
        {
            // Opened inside the block so the archive is released before the year is written.
            const auto origine = ApriArchivioEsterno(cFile, DB_ESERCIZIO);
            // Every table is checked before anything is replaced.
            const QStringList tabelle = TabelleAnagrafica() + QStringList{QStringLiteral("BilancioUfficiale")};
            // One missing table stops everything before the user is even asked.
            for (const QString& t : tabelle)
                if (!origine->HaTabella(t)) {
                    MostraMessaggio(QStringLiteral("Tabella ") + t + QStringLiteral(" inesistente in Mervantilog.") + CRLF +
                                        QStringLiteral("L'operazione non può essere portata a termine!"),
                                    msErrore, cTitolo);
                    return false;
                }
            if (!Conferma(cDomanda, cTitoloDomanda))
                return false;
            QList<std::pair<QString, QStringList>> anagrafica;
            // Only the fields this program keeps are read: the source's others (a picture) need
            // not be readable.
            for (const QString& t : TabelleAnagrafica()) {
                // Field names are compared in upper case, as ColonneTabella returns them.
                const QSet<QString> tenuti = ColonneTabella(DB_ESERCIZIO, t);
                QStringList campi;
                for (const QString& c : origine->Campi(t))
                    if (tenuti.contains(c.toUpper()))
                        campi << c;
                anagrafica.append({t, campi});
            }
            // Without movements: this program's archive contributes only company data and the
            // balance.
            letto = LeggiArchivio(*origine, false, anagrafica);
        }
        ContiImportati c;
        // The dates of the year in line, not the source's, end up on the company row.
        c.anagrafica = AnagraficaDaArchivio(letto, DittaInLinea().dInizioEsercizio, DittaInLinea().dFineEsercizio);
        // The source's amounts are taken as signed (lSegno false).
        BilancioDaArchivio(letto, colonne, false, LeggiPianoConti(DB_ESERCIZIO), c.bilancio);
        Scrivi(c, cTitolo);
    } catch (const std::exception& e) {
        ErroreImportazione(e, cTitolo);
        return false;
    }
    return true;
}

} // namespace

const QStringList& TabelleAnagrafica()
{
    static const QStringList t = {QStringLiteral("DatiDitta"), QStringLiteral("DatiDittaSedi"),
                                  QStringLiteral("DatiDittaPersone"), QStringLiteral("DatiDittaCee")};
    return t;
}

QList<TabellaImportata> AnagraficaDaArchivio(const ArchivioLetto& a, const QDate& dInizio, const QDate& dFine)
{
    QList<TabellaImportata> l;
    for (const QString& t : TabelleAnagrafica())
        l << TabellaDaArchivio(a, t);
    // Appended after the replacing tables, and with lSostituisci false, so it only sets the two
    // dates on DatiDitta's first row just copied.
    TabellaImportata date{QStringLiteral("DatiDitta"), false, {RigaImportata()}};
    date.righe[0].Imposta(QStringLiteral("InizioEsercizio"), dInizio);
    date.righe[0].Imposta(QStringLiteral("FineEsercizio"), dFine);
    l << date;
    return l;
}

bool PrelevaBilancioOstrel(const QString& cDataAttuale, const QString& cTitolo)
{
    const QString cFile = CercaEsercizioEsterno(PROGRAMMA_CONTABILITA, DittaInLinea().cDittaCodice,
                                                DittaInLinea().cEsercizioCodice, cTitolo, msErrore);
    if (cFile.isEmpty())
        return false;
    try {
        ArchivioLetto letto;
        {
            const auto origine = ApriArchivioEsterno(cFile, DB_ESERCIZIO);
            // The accounting program must have produced its balance first: both a missing table
            // and an empty one are refused before asking.
            if (!origine->HaTabella(QStringLiteral("BilancioUfficiale"))) {
                MostraMessaggio(QStringLiteral("Tabella Bilancio Ufficiale inesistente! Occorre elaborare da Ostrel."), msOK,
                                QString());
                return false;
            }
            if (origine->Righe(QStringLiteral("BilancioUfficiale"), {QStringLiteral("codPianoContiCee")}).isEmpty()) {
                MostraMessaggio(QStringLiteral("Tabella Bilancio Ufficiale vuota! Occorre elaborare da Ostrel."), msOK,
                                QString());
                return false;
            }
            if (!Conferma(QStringLiteral("Questa funzione preleva dalla contabilità Ostrel i dati al ") + cDataAttuale + u'.' +
                              CRLF + QStringLiteral("AVVERTENZA! I valori attuali, se presenti, saranno perduti.") + CRLF +
                              QStringLiteral("Vuoi continuare?"),
                          QStringLiteral("Ripresa valori al ") + cDataAttuale + QStringLiteral(" (anno attuale)")))
                return false;
            // Movements are read too, for the notes.
            letto = LeggiArchivio(*origine, true);
        }
        ContiImportati c;
        // Only the current column is set; the chart's Segno is applied because the accounting
        // program keeps amounts unsigned.
        BilancioDaArchivio(letto, ColonneImportate::Attuale, true, LeggiPianoConti(DB_ESERCIZIO), c.bilancio);
        NoteDaArchivio(letto, LeggiCatalogoNI(DB_ESERCIZIO),
                       LeggiSchedeDeiValori(DB_ESERCIZIO), c.note);
        Scrivi(c, cTitolo);
    } catch (const std::exception& e) {
        ErroreImportazione(e, cTitolo);
        return false;
    }
    return true;
}

bool PrelevaAnnoAttualeMervantilog(const QString& cDataAttuale, const QString& cTitolo)
{
    // The same year as the one in line: the source's current amounts go to current and its
    // previous amounts to previous.
    return PrelevaMervantilog(DittaInLinea().cEsercizioCodice, ColonneImportate::Entrambe,
                              QStringLiteral("Questa funzione permette di prelevare, da Mervantilog, i valori di bilancio al ") +
                                  cDataAttuale + u'.' + CRLF + QStringLiteral("AVVERTENZA! I valori attuali saranno perduti.") +
                                  CRLF + QStringLiteral("Vuoi continuare?"),
                              QStringLiteral("Ripresa valori al ") + cDataAttuale + QStringLiteral(" (anno attuale)"), cTitolo);
}

bool PrelevaAnnoPrecedenteMervantilog(const QString& cDataPrecedente, const QString& cTitolo)
{
    // Only a year code of four digits has a previous one; a second year of the same calendar
    // year ("2015A") has none to offer.
    const QString cEsercizio = DittaInLinea().cEsercizioCodice.trimmed();
    // Trimmed before matching; for example "2016" takes year "2015", whose current amounts go into
    // this year's previous column.
    static const QRegularExpression anno(QStringLiteral("^[0-9]{4}$"));
    if (!anno.match(cEsercizio).hasMatch()) {
        MostraMessaggio(QStringLiteral("L'esercizio ") + cEsercizio +
                            QStringLiteral(" non ha un esercizio precedente da prelevare da Mervantilog."),
                        msErrore, cTitolo);
        return false;
    }
    return PrelevaMervantilog(QString::number(cEsercizio.toInt() - 1), ColonneImportate::PrecedenteDaAttuale,
                              QStringLiteral("Questa funzione permette di prelevare, da Mervantilog, i valori di bilancio al ") +
                                  cDataPrecedente + u'.' + CRLF +
                                  QStringLiteral("AVVERTENZA! I valori attuali saranno perduti.") + CRLF +
                                  QStringLiteral("Vuoi continuare?"),
                              QStringLiteral("Ripresa valori al ") + cDataPrecedente + QStringLiteral(" (anno precedente)"),
                              cTitolo);
}

} // namespace qv
