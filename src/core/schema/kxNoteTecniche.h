#pragma once
// Structure documentation written in design mode: the catalogue StrutturaTabelle of the design
// database and one page per table ("__" + table + ".HTM"). The schema builder engine calls these
// while it runs in documentation mode.

#include "core/schema/Dichiarazioni.h"

#include <QByteArray>
#include <QString>

namespace qv {

// What stands in for an empty description, former name or note.
inline const QString SegnapostoStruttura = QStringLiteral("\u2026");

// Type name of the structure pages: "Boolean", "Byte", "Integer", "Long", "Currency", "Double",
// "Date", "Text", "Memo" (a counter is a "Long").
QString NomeTipoStruttura(TipoJet tipo);
// Type name, a blank and the length when it is not 0: "Text 16", "Long ".
QString FormatoStruttura(const CampoDichiarato& campo);

// Page text: the page name and ":" in front, then the page itself.
QString InizioPaginaStruttura(const QString& cTabella, const QString& cSuffisso, const QString& cMdb);
QString RigaPaginaStruttura(const QString& cCampo, const QString& cDescrizione, const QString& cFormato,
                            const QString& cExNome, const QString& cNote);
QString FinePaginaStruttura();
// Writes the page (the text after the page name) as "__" + page name + ".HTM" into cCartella,
// created when missing. False when nothing was written.
bool ScriviPaginaStruttura(const QString& cCartella, const QString& cTesto);

// Text in the Windows Western code page; characters it lacks become "?".
QByteArray TestoWindows1252(const QString& cTesto);
// The reverse: bytes of that code page as text (the five unused bytes as U+FFFD).
QString TestoDaWindows1252(const QByteArray& testo);

// The catalogue. ScriviCatalogoStrutture opens the existing design database and recreates
// StrutturaTabelle (false, with nothing open, when the file is missing or cannot be opened);
// the Scrivi* calls add rows while it is open and do nothing otherwise.
bool ScriviCatalogoStrutture(const QString& cFileProgetto);
void ChiudiCatalogoStrutture();
bool ScriviDatabaseStruttura(const QString& cMdb);
bool ScriviTabellaStruttura(const QString& cTabella);
// Empty former name becomes one blank.
bool ScriviCampoStruttura(const QString& cCampo, const QString& cDescrizione, const QString& cFormato,
                          const QString& cExCampo, const QString& cCommento);

} // namespace qv
