#pragma once
// What the editable grid computes without a window: amount texts with a column's common
// decimals, number formats of the "#,##0.00" kind, key codes, the moves between input
// columns, and the square-bracket substitution of the grid's decode rules.

#include <QString>
#include <functional>
#include <vector>

#include "core/Importo.h"

namespace qv {

// aDecimali of a column that holds no amounts.
constexpr int nNonImporto = 255;

// Significant decimals of an amount (0 to 4): the digits after "," of its plain text.
int DecimaliImporto(Importo nValore);
// Plain text of an amount, Italian decimal comma, no thousands: "1234,5", "-0,25", "0".
QString TestoSemplice(Importo nValore);
// The display format with d decimals: "#,##0" for 0, else "#,##0." and d zeros.
QString FormatoDecimali(int nDecimali);
// An amount in a number format: an optional prefix and suffix of literal characters around
// a picture of "#", "0", "," (thousands, Italian "."), "." (decimals, Italian ","), e.g.
// "#,##0 ", "#,##0.00", "0.0". A format without a picture gives the plain text.
QString FormattaNumero(Importo nValore, const QString& cFormato);
// The cell text of an amount column: the amount with nDecimali decimals, "1.234,50"; empty
// for 0 when lNascondiZeri.
QString TestoImportoColonna(Importo nValore, int nDecimali, bool lNascondiZeri);

// Key codes and shift states the grid's events use (the codes of the Windows keyboard).
enum TastoGriglia : int {
    tgIndietro = 8,
    tgTab = 9,
    tgInvio = 13,
    tgEsc = 27,
    tgSpazio = 32,
    tgPaginaSu = 33,
    tgPaginaGiu = 34,
    tgFine = 35,
    tgInizio = 36,
    tgSinistra = 37,
    tgSu = 38,
    tgDestra = 39,
    tgGiu = 40,
    tgInserisci = 45,
    tgElimina = 46,
    tgF1 = 112,
    tgF2 = 113
};
enum StatoMaiuscole : int { smMaiuscole = 1, smControllo = 2, smAlt = 4 };

// The code of a Qt key (Qt::Key), 0 for keys without one.
int CodiceTasto(int nTastoQt);
// The shift state of Qt keyboard modifiers (Qt::KeyboardModifiers as int).
int StatoTasti(int nModificatori);
// A character that, typed on a cell, replaces the cell's text: a digit, a letter a-z or A-Z, "-".
bool CarattereSostituisce(int nCarattere);

// The input columns of a grid (1-based) and the current column that moves among them.
class ColonneInput {
public:
    void Dimensiona(int nColonne);
    int Colonne() const { return int(m_aInput.size()); }
    bool Valida(int nCol) const { return nCol >= 1 && nCol <= Colonne(); }
    void Imposta(int nCol, bool lInput);
    bool Input(int nCol) const { return Valida(nCol) && m_aInput[size_t(nCol - 1)]; }
    int Conta() const;
    // The lowest input column, 0 when there is none.
    int Prima() const;

    int nColonnaCorrente = 0;
    int nPrimaColonnaInput = 0;

    // Advances the current column to the next input column. At the end of the row: false with
    // lFermaAFineRiga (the current column stays at the last column), else back to the first
    // input column. False when the grid has no input column.
    bool Successiva(bool lFermaAFineRiga);
    // Steps the current column back to the previous input column, wrapping from column 1 to
    // the last. False only when the grid has no input column.
    bool Precedente();

private:
    std::vector<bool> m_aInput;
};

// Replaces every "[name]" by the value of that name; a name the lookup does not know gives an
// empty text, a "[" without a later "]" ends the work. The rounds are bounded, so a value that
// holds its own placeholder cannot loop.
QString SostituisciVariabili(QString cTesto, const std::function<QString(const QString&)>& valore);
// The same over the global parameters (ParametriGlobali).
QString SostituisciVariabili(const QString& cTesto);

// What the grid asks of the host form's framework control: it is switched off while a cell
// is edited. The framework control implements it; Inizializza finds it on the grid's form.
class QuadroGriglia {
public:
    virtual ~QuadroGriglia() = default;
    virtual void ImpostaEnabled(bool lAbilitato) = 0;
};

} // namespace qv
