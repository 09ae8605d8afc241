#pragma once
// The program's archives of resources (zip files in the program folder): the document
// resources of Quadrelvisto.ovl and the notes texts of QuadrelvistoNiProg.ovl.

#include <QString>

namespace qv {

inline const QString ARCHIVIO_AREA_CONTABILE = QStringLiteral("Quadrelvisto.ovl");
inline const QString ARCHIVIO_TESTI_PROGRAMMA = QStringLiteral("QuadrelvistoNiProg.ovl");

// Extracts into cCartella (created when missing) every entry of the archive cArchivio whose
// name begins, in upper case, with cPrefisso; existing files are overwritten and each file keeps
// its stored date. An entry whose name leads outside cCartella (an absolute name, "..") is
// skipped. The number of files written, -1 when the archive cannot be read.
int EstraiVociArchivio(const QString& cArchivio, const QString& cCartella, const QString& cPrefisso);

// The document resources ("AREACONTABILE..." entries of Quadrelvisto.ovl in the program
// folder) into cCartella. lOpzione changes nothing in the extraction. False when nothing could
// be read; failures are never reported.
bool EstraiAreaContabile(const QString& cCartella, bool lOpzione);
// The program notes texts ("NIPROGRAMMA..." entries of QuadrelvistoNiProg.ovl) into cCartella.
bool EstraiTestiProgramma(const QString& cCartella);

} // namespace qv
