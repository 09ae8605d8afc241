#pragma once
// Migrations by version: the steps that bring the data of an older database file up to the
// running program, and the refresh of the reference copies of a financial-year database.
//
// Each step belongs to a kind of file (studio database, year database), which the file itself
// records (KXTipoArchivio, written by the builders; a file without it is recognised by its
// tables). The steps of a kind run whatever connection name the file is opened under, all in
// one transaction with the raising of the stamp, so a file's stamp never runs ahead of its data.

#include <QString>

namespace qv {

// Installs AggiornaStrutturaVersione as the data layer's migration hook. Called once at
// start-up (tests call it too).
void InstallaMigrazioni();

// The hook: cNome is the connection just opened, cVersione the stored stamp. When the stamp
// sorts before the running version and the file's kind is known, the kind's steps newer than
// the stamp run (a year database then gets its reference refresh) and the stamp is raised, in
// one transaction; a failure rolls back all of it and throws. cVersione then comes back as the
// running version, so the data layer does not write the stamp again. A file of unknown kind
// keeps its stamp (cVersione comes back as the running version without any write); a file
// whose kind has nothing to run is left to the data layer, which raises its stamp. An empty
// stamp counts as the running version.
void AggiornaStrutturaVersione(const QString& cNome, QString& cVersione);

// Replaces the twelve reference copies of the year database open as cNome with fresh copies
// from Tabelle.mdb of the program folder and merges its Macro with _Macro, in one transaction:
// on any failure nothing is changed and the error is thrown. The connection "dbTabelle" is not
// touched (it stays open, or closed, as it was).
void AggiornaTabelleRiferimento(const QString& cNome);

// The version handed to the backup packer: "1.0.0" from the first database opening on.
QString VersioneBackup();

} // namespace qv
