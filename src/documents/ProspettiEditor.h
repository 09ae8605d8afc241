#pragma once
// What the notes-table editor computes without a window: the grid's headings and cell texts by
// family, the row card's amount band by family, the values the card computes while the user
// types, the balancing hint, the mapping between the card's seventeen fields and a row, the next
// row number, the state of the regeneration link, and the stores. Each store of a row, delete
// of a row, confirm of a table or regeneration of one table is one transaction on dbEsercizio
// that writes the row, the table's has-rows flag and its rendering together; on a failure it
// throws ErroreDatabase and nothing stays written.

#include "documents/ProspettiRtf.h"

#include <QString>

#include <array>

namespace qv {

// Fields of the row card.
enum CampoProspetto : int {
    cpSequenza = 0,
    cpDescrizione = 1,
    cpImporto1 = 2,      // the four amount boxes: 2 to 5
    cpCosto = 6,         // the eleven fixed-asset boxes: 6 to 16, Colonna1 to Colonna11
    cpCampi = 17
};

// The amounts of the card's boxes: the four amount boxes (fields 2 to 5), then the eleven
// fixed-asset boxes (fields 6 to 16).
struct SchedaRigaProspetto {
    int nSequenza = 1;
    QString cDescrizione;
    std::array<Importo, 4> aImporti{};
    std::array<Importo, 11> aImmobilizzazioni{};
};

// Headings of the grid's amount columns Colonna1 to Colonna4 (index 0 to 3).
std::array<QString, 4> IntestazioniProspetto(int nFunzione, const DateProspetto& date);

// What the row card computes and shows beside its boxes.
enum CalcoloBanda { cbNessuno, cbVariazione, cbTotale, cbTotaleCinque, cbSuggerimento };

// The amount band of the row card for a family other than 51.
struct BandaProspetto {
    std::array<QString, 4> aDidascalie;       // captions of the four boxes
    std::array<bool, 4> aDidascaliaVisibile{};
    std::array<bool, 4> aCasellaVisibile{};
    std::array<int, 4> aDecimali{2, 2, 2, 2};
    int nLunghezzaPrima = 14;                  // first box: characters, range
    double nMinimoPrima = -999999999;
    double nMassimoPrima = 999999999;
    CalcoloBanda nCalcolo = cbNessuno;
    QString cDidascaliaTotale;                 // caption of the row total (family 52)
};
BandaProspetto BandaRigaProspetto(int nFunzione, int nColonne, const DateProspetto& date);

// Computed values of the card (I1..I4 the four boxes).
Importo VariazioneProspetto(const std::array<Importo, 4>& i);      // I1 - I2
Importo TotaleProspetto(const std::array<Importo, 4>& i);          // I1 + I2 + I3
Importo TotaleCinqueColonne(const std::array<Importo, 4>& i);      // I1 + I2 - I3 + I4
// The balancing hint of a family-41 row for the box that takes the focus: 1 to 4 a box, 0 the
// row number or the description ("Squadratura" when the row does not balance).
QString SuggerimentoProspetto(int nCasella, const std::array<Importo, 4>& i);

// The row a card stores, by family; nuova: a row not yet stored keeps level 5 and a blank type.
RigaProspetto RigaDaScheda(int nFunzione, const SchedaRigaProspetto& s, const RigaProspetto& base);
// The card of a stored row, by family.
SchedaRigaProspetto SchedaDaRiga(int nFunzione, const RigaProspetto& r);

// Display texts of the grid's cells Colonna1 to Colonna10 of a row (index 0 to 9).
std::array<QString, 10> TestiGrigliaProspetto(int nFunzione, const RigaProspetto& r);

// The number proposed for a new row: the highest stored one plus 1, 1 for an empty table.
int ProssimaSequenzaProspetto(long nIDMacro);

// The regeneration link under the grid.
struct LinkRigenera {
    QString cCaption;
    bool lAttivo = false;   // underlined, a hand pointer, a click acts
};
LinkRigenera StatoLinkRigenera(bool lGenera, int nFunzione, bool lProgetto);

// Has-rows flag of a table after a change: rows present, and for a four-row table some row
// whose three year columns do not sum to 0.
bool PresenzaRigheProspetto(int nFunzione, const QList<RigaProspetto>& righe);

// Stores row r of table nIDMacro (inserted when r.nID is 0) with the table's flag and
// rendering; returns the row's ID.
long SalvaRigaProspetto(long nIDMacro, const RigaProspetto& r);
// Deletes row nIDRiga of the table, with its flag and rendering.
void EliminaRigaProspetto(long nIDMacro, long nIDRiga);
// Stores the table's rendering: empty when its stored flag is off.
void ConfermaProspetto(long nIDMacro);
// The link's click: a four-row table back to its four rows of zeros, then a generated table
// rebuilt; false when neither applies (nothing done).
bool RigeneraProspetto(long nIDMacro);

// The preview: the table confirmed, then "Elaborato.rtf" (after deleting it and
// "Temporaneo.rtf") written in cCartella with the table's stored rendering. The file's path,
// or empty with the message to show in cErrore.
QString ScriviAnteprimaProspetto(long nIDMacro, const QString& cCartella, QString& cErrore);

} // namespace qv
