#pragma once
// Taking an XBRL instance lodged elsewhere into a company: the summary of the chosen file, the
// choice of the target (the company in line's year, a new year of it, an existing year to
// overwrite, or a new company), and the import itself, which prepares the target and writes
// every value as one operation through the imported accounts' writer: a failure leaves the
// data folder and the company in line as they were.

#include "imports/ContiImportati.h"
#include "imports/NotaDaIstanza.h"
#include "xbrl/LetturaXbrl.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace qv {

// What identifies the instance's company and year.
struct DatiIstanzaXbrl {
    QString cRagioneSociale;   // decoded
    QString cPartitaIva;
    QString cCodiceFiscale;    // trimmed, at most 16 characters
    QDate dInizio, dFine;      // the current period
    int Anno() const { return dFine.year(); }
};
DatiIstanzaXbrl DatiIstanza(const IstanzaLetta& ist);

// The six summary lines: name, VAT number, tax code, kind, current and previous period.
QString RiepilogoIstanzaXbrl(const IstanzaLetta& ist);

enum class TipoDestinazioneXbrl { Nessuna, NuovoEsercizio, SovrascriviEsercizio, NuovaAzienda };
struct DestinazioneXbrl {
    TipoDestinazioneXbrl tipo = TipoDestinazioneXbrl::Nessuna;
    DatiIstanzaXbrl dati;
};

// A tax code fit to become a company code: 11 or 16 letters and digits once trimmed and put in
// upper case; empty otherwise.
QString CodiceAziendaDaCodiceFiscale(const QString& cCodiceFiscale);

// Decides where the instance goes, asking the user where the choice is theirs; changes nothing.
// Nessuna when the import must not go on (the user has been told or has answered No).
DestinazioneXbrl ScegliDestinazioneXbrl(const IstanzaLetta& ist, const QString& cTitolo);

// What the import reads of the target year besides the instance: its chart and the notes'
// catalogue with the numbers of its schedules.
struct RiferimentiIstanza {
    PianoConti piano;
    RiferimentiNota nota;
};
// Throws ErroreDatabase.
RiferimentiIstanza LeggiRiferimentiIstanza(const QString& cConnessione);

// One reader of the import: it fills what the instance brings, and throws (ErroreValoreXbrl,
// ErroreOperazione) to make the whole import fail.
struct PassoImportazioneXbrl {
    QString cAvanzamento;            // the progress line, completed by "  OK"; empty for none
    bool lNotaIntegrativa = false;   // only for the taxonomies that carry the notes
    std::function<void(const IstanzaLetta& ist, const RiferimentiIstanza& rif, ContiImportati& c)> fLeggi;
};
// The readers, in their order. The program's are the company data, the two years of the
// balance and the notes; a test installs its own (an empty list restores the program's).
void ImpostaPassiImportazioneXbrl(const QList<PassoImportazioneXbrl>& aPassi);
QList<PassoImportazioneXbrl> PassiImportazioneXbrl();

// Everything the instance brings, read by the readers in their order against rif; fRiga
// receives their progress lines.
ContiImportati LeggiContiIstanza(const IstanzaLetta& ist, const RiferimentiIstanza& rif,
                                 const std::function<void(const QString&)>& fRiga = {});

// The tables of a year that an import replaces: every one in a new year, all but the
// processed-document catalogue in an overwritten one.
QStringList TabelleImportazioneXbrl(bool lNuovo);

// Prepares the target and imports into it. The target's year ends in line. On failure the
// user is told (title cTitolo) and nothing is left changed; amounts the balance could not hold
// as the instance gives them are listed to the user. fRiga receives the progress texts (a line
// break starts a new line).
bool ImportaIstanzaXbrl(const IstanzaLetta& ist, const DestinazioneXbrl& d, const QString& cTitolo,
                        const std::function<void(const QString&)>& fRiga = {});

} // namespace qv
