#pragma once
// The standard base paragraphs: the introductions, comments and caption rows of the abridged
// notes, under their section titles and indented by nesting, each introduction and comment
// marked when the user has written a base text for it; and the preview of the user's base
// texts of one paragraph.

#include "core/kxNomiDatabase.h"
#include "notes/CatalogoNote.h"

#include <QList>
#include <QString>
#include <array>

namespace qv {

// Whether the base text just edited holds a text; the base paragraphs manager reads it after
// the editor has closed.
bool& TestoBaseConDati();

// The title of section n among the base paragraphs (none up to section 4, nor from 12 on).
QString TitoloSezioneBase(int nSezione);

// Colour (0xBBGGRR) and point size of a catalogue row: by its level, caption rows red and small.
struct StileParagrafo {
    long nColore = 0;
    double nPunti = 8;
};
StileParagrafo StileParagrafoBase(int nTipoTag, int nLivello);

// The user's base text of cTag exists.
bool EsisteTestoBase(const QString& cTag);

// The rows of the base paragraphs manager from the catalogue _TagNI of cTabelle; lConferma is
// the base-text mark. Throws ErroreDatabase.
QList<RigaNota> RigheParagrafiBase(const QString& cTabelle = DB_TABELLE);

// What the preview takes: 0 introductions and comments, 1 introductions only, 2 comments only.
enum ContenutoAnteprima : int { apTutti = 0, apIntroduzioni = 1, apCommenti = 2 };

// The option boxes act as one choice: ticking box n unticks the others, and with neither
// "only" box ticked the first is ticked again. aStato is the state after box n changed.
std::array<bool, 3> RegolaOpzioni(std::array<bool, 3> aStato, int n);

// The preview page of the user's base texts of the paragraph that begins at the introduction
// row nInizio (0-based), up to the next paragraph of the same level; each title a heading of
// its nesting level. With lVuoti, a row without a base text shows its title and " - testo
// vuoto". Empty when the row is not an introduction.
QString PaginaParagrafiBase(const QList<RigaNota>& righe, int nInizio, int nContenuto, bool lVuoti);

// The user's base text cFile ("<tag>.txt") as HTML, macros left as typed; empty when there is
// no such file.
QString TestoParagrafoBaseHtml(const QString& cFile);

} // namespace qv
