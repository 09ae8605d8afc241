#pragma once
// Decode and verify rules of fields: a short list kept in a field's descriptor that names a
// lookup in a table. A rule shows the description of the typed code in a label beside the
// field, refuses a code that does not exist, turns a partial name, a VAT number or a prefixed
// account code into the code of an address-book entry, or offers to open an existing record
// instead of entering a duplicate. The same engine serves card fields (DecodificaCampo) and
// grid columns (DecodificaColonna), which differ in a few points (ModoDecodifica).
//
// Rule lists (element 0 the command, compared case included):
//   "DecodificaRubrica", "DecodificaRubricaConto", "VerificaRubrica", "VerificaRubricaConto":
//       (1) connection, (2) description label
//   "DecodificaCodice", "VerificaCodice":
//       (1) connection, (2) SELECT with "@VALORE", (3) description label, (4) description
//       column, (5) grid only: caption for a code not found
//   "VerificaCodiceAlternativo": as "VerificaCodice", then (5) alternative SELECT with
//       "@VALORE" whose first column is the ID of a record of table (6), (7) code column
//   "CodiceEsistente": (1) connection, (2) SELECT with "@VALORE" giving a column Id
//
// "@VALORE" (also between quotes, '@VALORE') and, in the verify statements, "[name]" of a
// global parameter never reach the SQL text: each becomes a "?" bound to the value.
// Labels are reached through EtichettaDecodifica; no widget headers here.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>

namespace qv {

class DatoScheda;

// What a rule does with its description label.
class EtichettaDecodifica {
public:
    virtual ~EtichettaDecodifica() = default;
    // The label's Tag: its design width in twips, stored by the first run.
    virtual QString Tag() const = 0;
    virtual void ImpostaTag(const QString& cTag) = 0;
    // Width in twips.
    virtual int Larghezza() const = 0;
    virtual void ImpostaLarghezza(int nTwips) = 0;
    // The text shown, as the user reads it (an "&" shows as "&").
    virtual QString Caption() const = 0;
    virtual void ImpostaCaption(const QString& cCaption) = 0;
    virtual bool Visibile() const = 0;
    virtual void ImpostaVisibile(bool lVisibile) = 0;
    // While on, the label fits its width to the caption.
    virtual void ImpostaAutoSize(bool lAutoSize) = 0;
    virtual void ImpostaBordo(bool lBordo) = 0;
    virtual void ImpostaOpaco(bool lOpaco) = 0;
    // 0xRRGGBB.
    virtual void ImpostaColoreSfondo(uint32_t nRgb) = 0;
    virtual void ImpostaSuggerimento(const QString& cTesto) = 0;
};

// Back colours of the label: found (light grey) and not found (light red).
inline constexpr uint32_t nColoreDecodificato = 0xE0E0E0;
inline constexpr uint32_t nColoreInesistente = 0xFFC0C0;

// Results of DecodificaCampo.
enum EsitoDecodifica : int {
    edAccettato = 0,   // accepted, or nothing to check
    edRifiutato = 1,   // refused: the focus goes back to the field
    edEsistente = 2    // a record with this key exists and the question was answered
};

enum class ModoDecodifica { Scheda, Griglia };

// Name of the recordset every lookup opens and closes.
inline constexpr char cRecordsetDecodifica[] = "tmpRS";

// What the engine needs of its surroundings.
struct AmbienteDecodifica {
    // Title of the messages (the host form's caption; empty in the grid).
    QString cTitolo;
    // The label named by a rule element (a label object or its name); null when none.
    std::function<std::shared_ptr<EtichettaDecodifica>(const QVariant&)> etichetta;
    // Grid: the grid's shared label (only its caption is set); may be null.
    std::shared_ptr<EtichettaDecodifica> etichettaGriglia;
    // Opens record nId of the host's list for modification, dropping the card in progress.
    std::function<void(long nId)> modificaScheda;
    // Valid partita IVA; empty: the check-digit rule.
    std::function<bool(const QString&)> partitaIvaValida;
    // Value of "[name]"; empty: the global parameter of that name (empty when missing).
    std::function<QVariant(const QString&)> variabile;
};

// A statement with its placeholders turned into "?" and the values to bind, in order.
struct IstruzioneDecodifica {
    QString cSql;
    QVariantList parametri;
};
// Replaces every "@VALORE" by a "?" bound to cValore and, with lVariabili, every "[name]" by a
// "?" bound to variabile(name). Between quotes the value is bound as text ('@VALORE' becomes
// ?, 'A@VALORE%' becomes ('A' || ? || '%')); outside quotes a whole number is bound as a
// number, anything else as text. A "[" without a later "]" is left as it is.
IstruzioneDecodifica PreparaIstruzione(const QString& cSql, const QString& cValore, bool lVariabili = false,
                                       const std::function<QVariant(const QString&)>& variabile = {});

// Runs the rule aRegole of the field dato (the caller's copy: the engine may write into it,
// the descriptor's own list is never changed). Card mode returns an EsitoDecodifica; grid
// mode returns edAccettato or edRifiutato.
int EseguiDecodifica(QVariantList& aRegole, DatoScheda& dato, const AmbienteDecodifica& ambiente,
                     ModoDecodifica modo);

// The rule of a card field: EsitoDecodifica. A field without a rule is accepted.
int DecodificaCampo(DatoScheda& dato, const AmbienteDecodifica& ambiente);
int DecodificaCampo(QVariantList& aRegole, DatoScheda& dato, const AmbienteDecodifica& ambiente);
// The rule of a grid column, fetched from its descriptor: true accepts the cell.
bool DecodificaColonna(DatoScheda& dato, const AmbienteDecodifica& ambiente);

} // namespace qv
