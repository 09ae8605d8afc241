#pragma once
// The Jet side of the sibling programs' archives (Jet 3 and Jet 4 files), read through the Jet
// reader process that sits beside the program (imports/ProtocolloJet.h), and the errors both
// readers of foreign archives give.

#include "imports/ArchivioEsterno.h"

#include <QVariant>
#include <optional>

namespace qv {

class ErroreDatabase;

// The Jet file cFile, its catalogue read. Throws ErroreDatabase when the file cannot be read
// or is damaged.
std::unique_ptr<ArchivioEsterno> ApriArchivioJet(const QString& cFile);

// A Jet date (days from 1899-12-30; the fraction, taken without its sign, is the time of day,
// to the nearest second) as a QDate, or a QDateTime when it has a time; empty outside the days
// the program stores, 1 January 100 to 31 December 9999.
std::optional<QVariant> DataJet(double nGiorni);

// What the readers say when something of the archive cFile is missing or cannot be read.
ErroreDatabase ErroreTabellaMancante(const QString& cFile, const QString& cTabella);
ErroreDatabase ErroreCampoMancante(const QString& cFile, const QString& cTabella, const QString& cCampo);
ErroreDatabase ErroreArchivioIlleggibile(const QString& cFile, const QString& cMotivo);
ErroreDatabase ErroreNonArchivio(const QString& cFile);

} // namespace qv
