#pragma once
// File names of the data folder mix letter cases (DatiStudio.MDB, Tabelle.mdb); on Linux every
// lookup goes through this resolver, which finds an existing entry whatever its case.

#include <QByteArray>
#include <QString>

namespace qv {

// The existing path that matches cPercorso component by component without regard to case;
// when a component does not exist the rest is kept as given (so the result can be used to
// create the file). An exact match is always preferred.
QString RisolviPercorso(const QString& cPercorso);

// The folder path with one final "/"; an empty path stays empty.
QString ConBarraFinale(QString cCartella);

// Writes a file's data (or a folder's entries) to the disk. False when it cannot.
bool SincronizzaSuDisco(const QString& cPercorso);

// Replaces the file cFile with dati as a whole: written beside it, then renamed over it, so
// the old file stays as it was when anything fails, a disk that takes only part of the data
// included. False then, with the reason in *pErrore when given.
bool SostituisciFile(const QString& cFile, const QByteArray& dati, QString* pErrore = nullptr);

} // namespace qv
