/*
 * Helpers shared by the grids: amount texts and number formats, the mapping of Qt keys and
 * modifiers to the program's own codes, the walk over a row's input columns, and the replacement
 * of bracketed names in texts. ColonneInput keeps one flag per 1-based column, plus a current
 * column and a remembered first input column that Successiva and Precedente move.
 */
#include "framework/cDataGrid.h"

#include "core/kxFormatoNumero.h"
#include "core/mDittaInLinea.h"

#include <Qt>

namespace qv {

int DecimaliImporto(Importo nValore)
{
    // Keeps only the fraction and strips trailing zeros starting from four places. A fraction of
    // 2500 becomes 250, then 25, which gives 2 decimals; a whole amount gives 0.
    int64_t n = nValore.Decimillesimi() % Importo::SCALA;
    if (n == 0)
        return 0;
    int nDecimali = 4;
    while (n % 10 == 0) {
        n /= 10;
        --nDecimali;
    }
    return nDecimali;
}

QString TestoSemplice(Importo nValore) { return nValore.Formato(DecimaliImporto(nValore), false); }

QString FormatoDecimali(int nDecimali)
{
    if (nDecimali <= 0)
        return QStringLiteral("#,##0");
    // With 2 decimals the format is "#,##0.00".
    return QStringLiteral("#,##0.") + QString(nDecimali, u'0');
}

QString FormattaNumero(Importo nValore, const QString& cFormato)
{
    // When the format cannot be applied, the plain text with the amount's own decimals is used
    // instead.
    return FormattaConFormato(nValore, cFormato).value_or(TestoSemplice(nValore));
}

QString TestoImportoColonna(Importo nValore, int nDecimali, bool lNascondiZeri)
{
    if (lNascondiZeri && nValore.Zero())
        return {};
    return TestoImportoGriglia(nValore, nDecimali);
}

int CodiceTasto(int nTastoQt)
{
    switch (nTastoQt) {
    case Qt::Key_Backspace:
        return tgIndietro;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return tgTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return tgInvio;
    case Qt::Key_Escape:
        return tgEsc;
    case Qt::Key_Space:
        return tgSpazio;
    case Qt::Key_PageUp:
        return tgPaginaSu;
    case Qt::Key_PageDown:
        return tgPaginaGiu;
    case Qt::Key_End:
        return tgFine;
    case Qt::Key_Home:
        return tgInizio;
    case Qt::Key_Left:
        return tgSinistra;
    case Qt::Key_Up:
        return tgSu;
    case Qt::Key_Right:
        return tgDestra;
    case Qt::Key_Down:
        return tgGiu;
    case Qt::Key_Insert:
        return tgInserisci;
    case Qt::Key_Delete:
        return tgElimina;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    default:
        break;
    }
    if (nTastoQt >= Qt::Key_0 && nTastoQt <= Qt::Key_9)
        return nTastoQt; // same codes, 48 to 57
    if (nTastoQt >= Qt::Key_A && nTastoQt <= Qt::Key_Z)
        return nTastoQt; // same codes, 65 to 90
    // The function keys are contiguous in both code sets, so F3 gives tgF1 + 2.
    if (nTastoQt >= Qt::Key_F1 && nTastoQt <= Qt::Key_F24)
        return tgF1 + (nTastoQt - Qt::Key_F1);
    if (nTastoQt == Qt::Key_Minus)
        return 189;
    if (nTastoQt == Qt::Key_Comma)
        return 188;
    if (nTastoQt == Qt::Key_Period)
        return 190;
    return 0;
}

int StatoTasti(int nModificatori)
{
    int n = 0;
    if (nModificatori & Qt::ShiftModifier)
        n |= smMaiuscole;
    if (nModificatori & Qt::ControlModifier)
        n |= smControllo;
    if (nModificatori & Qt::AltModifier)
        n |= smAlt;
    return n;
}

bool CarattereSostituisce(int k)
{
    return (k >= '0' && k <= '9') || (k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z') || k == '-';
}

// ---- Input columns ----

void ColonneInput::Dimensiona(int nColonne)
{
    // Every column starts as a non-input one, and both cursors return to 0.
    m_aInput.assign(size_t(qMax(0, nColonne)), false);
    nColonnaCorrente = 0;
    nPrimaColonnaInput = 0;
}

void ColonneInput::Imposta(int nCol, bool lInput)
{
    if (Valida(nCol))
        m_aInput[size_t(nCol - 1)] = lInput;
}

int ColonneInput::Conta() const
{
    int n = 0;
    for (bool l : m_aInput)
        n += l ? 1 : 0;
    return n;
}

int ColonneInput::Prima() const
{
    for (int c = 1; c <= Colonne(); ++c)
        if (Input(c))
            return c;
    return 0;
}

bool ColonneInput::Successiva(bool lFermaAFineRiga)
{
    while (nColonnaCorrente < Colonne()) {
        ++nColonnaCorrente;
        if (Input(nColonnaCorrente))
            return true;
    }
    if (lFermaAFineRiga)
        return false;
    // At the end of the row, unless told to stop, the walk wraps to the remembered first input
    // column. That column is chosen again when it is no longer an input one, so false is returned
    // only when no input column exists.
    if (!Input(nPrimaColonnaInput))
        nPrimaColonnaInput = Prima();
    nColonnaCorrente = nPrimaColonnaInput;
    return nColonnaCorrente != 0;
}

bool ColonneInput::Precedente()
{
    // With no input column the loop below would never end.
    if (Conta() == 0)
        return false;
    // Steps back, wrapping from column 1 to the last column. With inputs at 2 and 4 of 5 columns,
    // starting from 2 it visits 1, then 5, and stops at 4.
    do {
        --nColonnaCorrente;
        if (nColonnaCorrente < 1)
            nColonnaCorrente = Colonne();
    } while (!Input(nColonnaCorrente));
    return true;
}

// ---- Square brackets ----

QString SostituisciVariabili(QString cTesto, const std::function<QString(const QString&)>& valore)
{
    // Each round replaces one name everywhere; more rounds than characters can only be a loop.
    for (qsizetype nGiri = cTesto.size() + 1; nGiri > 0 && cTesto.contains(u'['); --nGiri) {
        // Takes the first '[' and the first ']' after it; a '[' with no closing ']' ends the
        // replacing.
        const qsizetype a = cTesto.indexOf(u'[');
        const qsizetype b = cTesto.indexOf(u']', a);
        if (b < 0)
            break;
        const QString cNome = cTesto.mid(a + 1, b - a - 1);
        // Each round replaces every occurrence of the bracketed name; brackets inside the value
        // are expanded in later rounds.
        cTesto.replace(u'[' + cNome + u']', valore(cNome));
    }
    return cTesto;
}

QString SostituisciVariabili(const QString& cTesto)
{
    return SostituisciVariabili(cTesto, [](const QString& cNome) {
        // A name that is not a parameter is replaced by empty text.
        return EsisteParametro(cNome) ? LeggiParametro(cNome).toString() : QString();
    });
}

} // namespace qv
