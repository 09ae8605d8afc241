#pragma once
// The generic tables of the year in line: small tables of up to 9 rows by 5 columns of short
// styled texts, kept as 46 rows of ProspettiGenerici (Indice 0 the title row, whose Riga and
// Colonna hold the table's counts, then one row per cell), and the HTML fragment of each table,
// the file <Sigla>.txt of the year's documents folder that paragraphs quote as "@@" + code + " ".

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qv {

inline constexpr int PG_MAX_RIGHE = 9;
inline constexpr int PG_MAX_COLONNE = 5;
inline constexpr int PG_CELLE = PG_MAX_RIGHE * PG_MAX_COLONNE;   // 45
inline constexpr int PG_CAMPI = PG_CELLE + 1;                    // the title and the cells

// Index of a cell (1 to 45) and back.
inline int IndiceCella(int nRiga, int nColonna) { return (nRiga - 1) * PG_MAX_COLONNE + nColonna; }
inline int RigaDaIndice(int nIndice) { return (nIndice - 1) / PG_MAX_COLONNE + 1; }
inline int ColonnaDaIndice(int nIndice) { return nIndice - (RigaDaIndice(nIndice) - 1) * PG_MAX_COLONNE; }

// The look of the title (index 0) or of a cell: alignment 0 left, 1 right, 2 centre; size in
// points; bold and italic 1 or 0.
struct StileCampo {
    int nAllineamento = 2;
    int nDimensione = 12;
    int nGrassetto = 0;
    int nCorsivo = 0;
    bool operator==(const StileCampo&) const = default;
};
using StiliProspetto = std::array<StileCampo, PG_CAMPI>;

// The size buttons: 2 points up to 14 at most, 2 points down to 8 at least.
int DimensioneMaggiore(int nDimensione);
int DimensioneMinore(int nDimensione);

// The HTML pieces of one style.
struct PezziStile {
    QString cAllineamento;   // left;"  right;"  center;"
    QString cDimensione;     // 10pt;" >
    QString cApriGrassetto, cChiudiGrassetto;
    QString cApriCorsivo, cChiudiCorsivo;
};
PezziStile StileHtmlCella(const StileCampo& s);

// A cell text as it is stored and written into the fragment: "-" when empty, otherwise every
// "&" becomes "e" and the text is cleaned with PulisciTesto.
QString TestoCellaProspetto(const QString& cTesto);

// The HTML table: the title over all nColonne columns, then the cells of the first nRighe rows
// and nColonne columns in order. aTesti holds the texts by index (0 the title, 1 to 45 the
// cells; missing entries read as empty), written as given.
QString CreaHtmlProspetto(const QString& cTitolo, int nRighe, int nColonne, const QStringList& aTesti,
                          const StiliProspetto& aStili);

// Where the cells stand on the card, in twips. nSinistra and nLarghezza are meant only when
// lSposta (the cell's column is within the table's columns).
struct PosizioneCella {
    bool lSposta = false;
    int nSinistra = 0;
    int nLarghezza = 0;
    bool lVisibile = false;
};
using DisposizioneCelle = std::array<PosizioneCella, PG_CAMPI>;   // index 0 unused
// The layout for nRighe rows and nColonne columns (a column count above 5 counts as 5). None
// when exactly one of the counts is 0: the cells then stay as they are.
std::optional<DisposizioneCelle> DisponiCelle(int nRighe, int nColonne);

// A table as the card holds it.
struct ProspettoGenerico {
    long nId = 0;        // the title row's ID, 0 for a table not stored yet
    QString cSigla;
    int nRighe = 0;
    int nColonne = 0;
    QStringList aDati = QStringList(PG_CAMPI);   // 0 the title, 1 to 45 the cells
    StiliProspetto aStili{};
};

// The table whose title row has the ID nId: its code, counts, title, and the texts and styles
// of the cells inside its rows and columns (the others empty with the default style; a Null
// style field reads as its default). None when there is no such row. Throws
// std::runtime_error when the year database cannot be read.
std::optional<ProspettoGenerico> CaricaProspetto(long nId);

// The code as typed with every blank turned into "_".
QString SiglaDigitata(const QString& cTesto);

enum class EsitoSigla { Accettata, NonValida, Esistente, Riservata };
// Checks a code for a new table or for a table being renamed (cSiglaOriginale its stored
// code, empty for a new one): letters, digits and "_" only; not the code of another table
// (the table's own rows do not count); not a macro name of the reference list MacroXBRL.
EsitoSigla ControllaSigla(const QString& cSigla, const QString& cSiglaOriginale);
// The message of a refusal, empty for an accepted code.
QString MessaggioSigla(EsitoSigla e);

// The fragment file of a code in the year's documents folder.
QString FileFrammento(const QString& cSigla);

// The fragment of the table cSigla as its file holds it. A table of the year whose file is
// missing (a year made from another, a documents folder lost) has it written again from its
// rows. None when there is neither file nor table.
std::optional<QString> FrammentoProspetto(const QString& cSigla);

// What a save or a deletion did beyond the rows.
struct EsitoProspetto {
    long nId = 0;
    QString cErroreFrammento;   // why the fragment could not be written or removed; empty when done
};

// Stores the table as its 46 rows in one transaction: over the rows of cSiglaOriginale (a
// rename rewrites them under the new code), or as new rows when cSiglaOriginale is empty.
// The texts are cleaned (TestoCellaProspetto) and those outside the table's rows and columns
// emptied, in p.aDati too, so the card shows what was stored. Once committed the fragment is
// written and, after a rename, the old code's fragment removed. Throws (nothing stored) when a
// row cannot be written.
EsitoProspetto SalvaProspetto(ProspettoGenerico& p, const QString& cSiglaOriginale);

// Deletes the rows of the table whose title row is nId in one transaction, then its fragment.
// Throws (nothing deleted) when the rows cannot be deleted.
EsitoProspetto EliminaProspetto(long nId);

// The preview page of a card not yet saved: the instructions with the macro, and the table
// with the title as typed and each cell cleaned, its first macro replaced by its value.
QString PaginaAnteprimaProspetto(const ProspettoGenerico& p);
// The saved fragment of the table nId copied as <code>.htm into the temporary folder (an old
// copy replaced): the path of the copy, or empty with the reason in cErrore.
QString CopiaAnteprimaProspetto(long nId, QString& cErrore);
// The first "@@" macro of the text (up to the first blank after it) replaced by its value;
// a macro with no blank after it stays as typed.
QString PrimaMacroValutata(const QString& cTesto);

} // namespace qv
