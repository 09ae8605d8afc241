#pragma once
// The rows of the notes manager: every paragraph and schedule of the notes catalogue (_TagNI)
// for the layout of the year in line, in the order of the notes, under their section titles
// and indented by the nesting of the paragraphs, with the marks of NIConferma.

#include "core/kxNomiDatabase.h"
#include <QList>
#include <QString>
#include <QVariantList>

namespace qv {

struct RigaNota {
    bool lSezione = false;       // a section title row: only cDescrizione is set
    QString cDescrizione;        // indented, with "(Introduzione)" or "(Commento)"
    int nTipoTag = 0;            // 1 introduction, 2 comment, 3 schedule, 4 caption
    int nTipoFunzione = 0;       // the schedule number; 1 and 101 are taken from the balance sheet
    QString cTagTo;
    QString cTagFrom;            // TagFromDescrizione
    QString cOldCodiceCee;
    int nLivello = 0;
    bool lConferma = false;
};

// What the action column of a row shows.
enum class AzioneNota { Nessuna, Scheda, DaBilancio, Testo };
AzioneNota AzioneRiga(const RigaNota& r);
// The row carries a confirmation mark (a schedule with a number above 1, or a paragraph text).
bool RigaConMarca(const RigaNota& r);

// The title of section n (0 to 11; empty for the others).
QString TitoloSezione(int nSezione);
// The description of a catalogue row at its level (nRientro blanks a level), as the grid shows it.
QString DescrizioneNota(const QString& cDescrizione, int nLivello, int nRientro = 3);
// The nesting level of a catalogue row of kind nTipoTag after a row of kind nTipoPrecedente at
// level nLivello: a run of introductions goes one level in, a run of comments one level out;
// a few comments close their paragraph without changing the level.
int LivelloNota(int nLivello, int nTipoTag, int nTipoPrecedente, const QString& cTag);
// The heading of a row in the preview: "(Introduzione)" removed and trimmed, or
// "NOTA INTEGRATIVA" when nothing is left.
QString TitoloAnteprima(const QString& cDescrizione);

// The catalogue fields of a row read as TagTo, Descrizione, TipoTag, TipoFunzione,
// TagFromDescrizione, OldCodiceCee (the description and the level are the caller's).
RigaNota RigaCatalogo(const QVariantList& c);

// Reads the catalogue through cTabelle (the reference database) and the marks through
// cEsercizio. Throws ErroreDatabase.
QList<RigaNota> RigheNotaIntegrativa(bool lAbbreviato, const QString& cTabelle = DB_TABELLE,
                                     const QString& cEsercizio = DB_ESERCIZIO);

// Gives every listed tag a NIConferma row (not confirmed when it had none); the marks already
// stored are left as they are.
void CompletaConfermeNI(const QList<RigaNota>& righe, const QString& cEsercizio = DB_ESERCIZIO);

// One past the last row of the paragraph that starts at nInizio (an introduction): the next
// introduction of its level or any row above it ends it. nInizio itself when it starts none.
int FineParagrafo(const QList<RigaNota>& righe, int nInizio);
// The preview page of the paragraph that begins at the introduction row nInizio (0-based):
// every confirmed text and table up to the next paragraph of the same level. Empty when the
// row is not an introduction.
QString PaginaParagrafo(const QList<RigaNota>& righe, int nInizio);
// The HTML of the year's paragraph file cFile ("<tag>.txt"): its macros replaced, each line
// a paragraph; empty when there is no file.
QString TestoParagrafoHtml(const QString& cFile);
// A paragraph text as HTML: each line a paragraph.
QString ParagrafiHtml(QString cTesto);

} // namespace qv
