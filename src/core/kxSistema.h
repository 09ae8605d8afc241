#pragma once
// What the program needs from the operating system: the standard folders, file existence,
// running processes, the single-instance marker and a reversible text scrambler.
// Registry access (LeggiRegistro, ScriviRegistro) is in RegistroSistema.h, the rounding of
// amounts (Arrotonda) in Importo.h.

#include "core/Importo.h"
#include "platform/MarcatoreEsclusivo.h"
#include "platform/RegistroSistema.h"

#include <QString>

namespace qv {

// This user's own temporary folder (created with mode 0700 when missing), with its closing "/".
QString CartellaTemporanea();
// Checks at start-up that the temporary folder belongs to this user only; false, with the
// reason in Italian in *pErrore, when it cannot be used.
bool VerificaCartellaTemporanea(QString* pErrore = nullptr);
// The folder that takes the place of the Windows folder: the user's data folder
// (~/.local/share/), with its closing "/"; empty when the system gives none.
QString CartellaWindows();
// The folder of the system's programs, with its closing "/".
QString CartellaSistema();
// The folder of components shared by the maker's programs: the settings value "CommonFilesDir",
// else "ProgramFilesDir", of HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion,
// with a closing "/"; normally empty on this system.
QString CartellaFileComuni();

// The text up to its first NUL character.
QString TagliaAlNullo(const QString& cTesto);
// Trailing blanks removed and a "/" appended unless the text ends in "/" or "\".
// The empty text stays empty.
void AggiungiBarra(QString& cTesto);

// True when at least one file or folder matches cPercorso, whose last component may hold the
// wildcards * and ?, without regard to case. A path ending in "/" is false.
bool EsisteFile(const QString& cPercorso);

// True when a running process has exactly this executable name (case counts).
bool ProcessoAttivo(const QString& cEseguibile);
// Asks every running process with exactly this executable name to end (this process excepted).
void TerminaProcesso(const QString& cEseguibile);

// The single-instance marker: CartellaTemporanea() & "KX-Quadrelvisto.EXEC".
QString FileMarcatoreIstanza();
// Takes the marker and holds it for the life of the process: Preso when this process holds it,
// Occupato when another running copy does, Inutilizzabile (the reason in *pErrore) when the
// temporary folder or the marker file cannot be used.
MarcatoreEsclusivo::Esito PrendiMarcatoreIstanza(QString* pErrore = nullptr);

// The reversible text scrambler: decoding with the same two keys gives back the encoded text.
// The encoded form is made of the characters 0-9 and A-F only.
QString CodificaTesto(const QString& cTesto, const QString& cChiave1, const QString& cChiave2);
QString DecodificaTesto(const QString& cTesto, const QString& cChiave1, const QString& cChiave2);
// nModo 1 encodes, -1 decodes; any other mode gives cTesto back. Decoding a text that is no
// encoded form gives what could be decoded before the fault.
QString TrasformaTesto(int nModo, const QString& cTesto, const QString& cChiave1, const QString& cChiave2);

} // namespace qv
