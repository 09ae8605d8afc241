#pragma once
// Version texts (major.minor.revision) and their comparable twelve-digit form.

#include <QString>

namespace qv {

// The running program's version, "major.minor.revision" without leading zeros.
QString VersioneProgramma();

// The first three parts of cVersione, each written with at least four digits, joined:
// plain string comparison of two results orders the versions. An empty cVersione stands
// for the running version and is replaced by it.
QString VersioneConfrontabile(QString& cVersione);
QString VersioneConfrontabile(const QString& cVersione);

// Stores lNuovo as the settings value "ChiusuraRegolare" of the program's key and returns the
// value stored before. An absent value reads as true, a text that is no truth value as false.
bool AggiornaChiusuraRegolare(bool lNuovo);

// Tells the user, with one message, when the shared component library below
// CartellaFileComuni() ("KX/KXClass.dll") is dated before 19/09/2014. Nothing happens when the
// common folder is unknown or the file is missing.
void VerificaLibreriaObsoleta();

} // namespace qv
