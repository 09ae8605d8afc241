#pragma once
// The Jet side of the sibling programs' archives (Jet 3 and Jet 4 files), read through the Jet
// reader process that sits beside the program (imports/ProtocolloJet.h).

#include "imports/ArchivioEsterno.h"
#include "imports/ProtocolloJet.h"

#include <QVariant>
#include <optional>

namespace qv {

// The Jet file cFile, its catalogue read. Throws ErroreDatabase when the file cannot be read
// or is damaged, or too large to be read (the reader process stopped at one of its bounds), or
// when the reading is interrupted (the reader ended from outside, or could not start or hand
// its data over): only then does the message say that it may be tried again.
std::unique_ptr<ArchivioEsterno> ApriArchivioJet(const QString& cFile);

// The bounds of one reading by the reader process.
struct LimitiLettoreJet {
    QString cLettore;                          // the reader; empty: lettorejet beside the program
    qint64 nTempoMs = 90 * 1000;               // the time it may take
    qsizetype nUscita = qsizetype(512) << 20;  // the output it may give, in bytes
    int nMemo = jet::MASSIMO_MEMO;             // the longest memo it hands over, in UTF-8 bytes
    int nCalcoloS = jet::TEMPO_CALCOLO_S;      // its processor time: past it, SIGXCPU
    int nCalcoloMassimoS = jet::TEMPO_CALCOLO_MASSIMO_S;   // past it, SIGKILL
    qint64 nMemoria = jet::MEMORIA;            // its address space (not under the address sanitizer)
};
// The bounds in use, and their replacement (tests make them small); the previous ones are
// given back.
const LimitiLettoreJet& LimitiLettoreJetCorrenti();
LimitiLettoreJet ImpostaLimitiLettoreJet(const LimitiLettoreJet& limiti);

// A Jet date (days from 1899-12-30; the fraction, taken without its sign, is the time of day,
// to the nearest second) as a QDate, or a QDateTime when it has a time; empty outside the days
// the program stores, 1 January 100 to 31 December 9999.
std::optional<QVariant> DataJet(double nGiorni);

} // namespace qv
