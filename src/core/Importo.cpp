/*
 * Implements a fixed-point amount held as a signed 64-bit count of ten-thousandths. It converts
 * from double, comma-decimal text and QVariant, formats amounts, and does checked arithmetic and
 * rounding. Paths that could leave the int64 range throw std::overflow_error, while text parsing
 * and quotients return no value instead. Rounding is half away from zero, via DividiArrotondando
 * for integers and a +0.5 on magnitudes for doubles.
 */
#include "core/Importo.h"

#include <cmath>
#include <stdexcept>

namespace qv {

namespace {

// No overflow check; callers in this file pass n from 0 to 9.
int64_t Potenza10(int n)
{
    int64_t f = 1;
    for (int i = 0; i < n; ++i)
        f *= 10;
    return f;
}

// n / d rounded half away from zero, d > 0.
int64_t DividiArrotondando(int64_t n, int64_t d)
{
    const int64_t q = n / d;
    const int64_t r = n % d;
    if (r == 0)
        return q;
    // Example: -25 / 10 gives q = -2 and r = -5. Since 5 x 2 >= 10, the result moves away from
    // zero to -3.
    const int64_t ar = r < 0 ? -r : r;
    if (ar * 2 >= d)
        return n < 0 ? q - 1 : q + 1;
    return q;
}

} // namespace

Importo Importo::DaDouble(double v)
{
    if (std::isnan(v))
        return {};
    const double s = v * double(SCALA);
    // The negated test also rejects infinities; NaN was turned into a default amount above.
    if (!(std::fabs(s) < 9.2e18))
        throw std::overflow_error("Overflow");
    // The small margin absorbs the error of binary fractions (2.675 is held as 2.67499...).
    const double r = std::floor(std::fabs(s) + 0.5 + 1e-6);
    // Example: -1.00005 scales to -10000.5; its magnitude rounds to 10001, giving -10001
    // ten-thousandths.
    return DaDecimillesimi(int64_t(v < 0 ? -r : r));
}

std::optional<Importo> Importo::DaTesto(const QString& cTesto)
{
    const QString t = cTesto.trimmed();
    int i = 0;
    bool negativo = false;
    // One sign is allowed, optionally followed by spaces before the digits.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negativo = t[i] == u'-';
        ++i;
        while (i < t.size() && t[i] == u' ')
            ++i;
    }
    int64_t intero = 0;
    int64_t frazione = 0;
    int cifreFrazione = 0;
    bool cifre = false;
    bool decimali = false;
    int arrotonda = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            cifre = true;
            const int d = c.unicode() - '0';
            if (!decimali) {
                // Checked before multiplying, leaving room for the digit and for the later scaling
                // by SCALA plus fraction and carry.
                if (intero > (INT64_MAX / SCALA - 9) / 10)
                    return std::nullopt;
                intero = intero * 10 + d;
            } else if (cifreFrazione < 4) {
                frazione = frazione * 10 + d;
                ++cifreFrazione;
            } else if (cifreFrazione == 4) {
                // The fifth decimal only decides rounding; later digits are ignored.
                arrotonda = d >= 5 ? 1 : 0;
                ++cifreFrazione;
            }
        } else if (c == u'.' && !decimali) {
            // Dots before the comma are skipped wherever they stand, so 1.234 and 12.34 both read
            // as 1234.
            continue; // thousands separator
        } else if (c == u',' && !decimali) {
            decimali = true;
        } else {
            return std::nullopt;
        }
    }
    if (!cifre)
        return std::nullopt;
    while (cifreFrazione < 4) {
        frazione *= 10;
        ++cifreFrazione;
    }
    // Example: -1.234,56789 gives intero 1234, frazione 5678 and arrotonda 1 from the 9, so the
    // result is -12345679 ten-thousandths.
    int64_t n = intero * SCALA + frazione + arrotonda;
    return DaDecimillesimi(negativo ? -n : n);
}

Importo Importo::DaVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType() == QMetaType::fromType<Importo>())
        return v.value<Importo>();
    if (VarianteIntera(v))
        return DaUnita(v.toLongLong());
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        // true becomes -1 unit and false becomes 0.
        return DaUnita(v.toBool() ? -1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return DaDouble(v.toDouble());
    case QMetaType::QString: {
        const QString s = v.toString();
        if (auto i = DaTesto(s))
            return *i;
        bool ok = false;
        const double d = s.trimmed().toDouble(&ok);
        return ok ? DaDouble(d) : Importo();
    }
    default:
        return {};
    }
}

bool VarianteIntera(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool VarianteNumerica(const QVariant& v)
{
    const int id = v.metaType().id();
    return VarianteIntera(v) || id == QMetaType::Double || id == QMetaType::Float
        || v.metaType() == QMetaType::fromType<Importo>();
}

QString Importo::Formato(int nDecimali, bool lMigliaia) const
{
    if (nDecimali < 0)
        nDecimali = 0;
    if (nDecimali > 4)
        nDecimali = 4;
    // Example with nDecimali 2 on 12345678: f = 100 and n = 123457, since the remainder 78 rounds
    // up. Then a / d = 1234 and a % d = 57, giving 1.234,57 with lMigliaia.
    const int64_t f = Potenza10(4 - nDecimali);
    const int64_t n = DividiArrotondando(m_n, f);
    const bool negativo = n < 0;
    // The magnitude goes through n + 1, so INT64_MIN is not negated directly.
    const uint64_t a = negativo ? uint64_t(-(n + 1)) + 1 : uint64_t(n);
    const uint64_t d = uint64_t(Potenza10(nDecimali));
    QString intero = QString::number(a / d);
    if (lMigliaia) {
        // Dots go in from the right every three digits; p > 0 keeps a dot from leading the number.
        for (int p = intero.size() - 3; p > 0; p -= 3)
            intero.insert(p, u'.');
    }
    QString r = negativo ? QStringLiteral("-") + intero : intero;
    if (nDecimali > 0)
        r += u',' + QString::number(a % d).rightJustified(nDecimali, u'0');
    return r;
}

// Unlike Formato, uses a dot as the decimal mark, no grouping and no trailing zeros: -25000 gives
// -2.5 and 30000 gives 3.
QString Importo::Testo() const
{
    const bool negativo = m_n < 0;
    const uint64_t a = negativo ? uint64_t(-(m_n + 1)) + 1 : uint64_t(m_n);
    QString r = QString::number(a / SCALA);
    QString frazione = QString::number(a % SCALA).rightJustified(4, u'0');
    while (frazione.endsWith(u'0'))
        frazione.chop(1);
    if (!frazione.isEmpty())
        r += u'.' + frazione;
    return negativo ? u'-' + r : r;
}

Importo& Importo::operator+=(Importo o)
{
    if (__builtin_add_overflow(m_n, o.m_n, &m_n))
        throw std::overflow_error("Overflow");
    return *this;
}

Importo& Importo::operator-=(Importo o)
{
    if (__builtin_sub_overflow(m_n, o.m_n, &m_n))
        throw std::overflow_error("Overflow");
    return *this;
}

Importo operator*(Importo a, int64_t n)
{
    int64_t r;
    if (__builtin_mul_overflow(a.m_n, n, &r))
        throw std::overflow_error("Overflow");
    return Importo::DaDecimillesimi(r);
}

Importo Importo::Per(double nFattore) const
{
    // Goes through double, so the product has double precision before DaDouble rounds it to
    // ten-thousandths.
    return DaDouble(ToDouble() * nFattore);
}

double Importo::Rapporto(Importo divisore) const
{
    // A zero divisor yields 0.0 rather than an infinity or NaN.
    return divisore.m_n == 0 ? 0.0 : double(m_n) / double(divisore.m_n);
}

Importo Arrotonda(Importo vImporto, int nDecimali)
{
    if (nDecimali < 0)
        throw std::domain_error("Divisione per zero");
    if (nDecimali > 9)
        throw std::overflow_error("Overflow");
    // The scaled absolute value must stay within the currency range.
    const __int128 scalato = __int128(vImporto.Assoluto().Decimillesimi()) * Potenza10(nDecimali);
    if (scalato > __int128(INT64_MAX))
        throw std::overflow_error("Overflow");
    // With four or more decimals there are no finer digits to drop, so the amount comes back
    // unchanged once the range test passes.
    if (nDecimali >= 4)
        return vImporto;
    // Rounding up may carry past the range (922 337 203 685 477,5 to units).
    const int64_t f = Potenza10(4 - nDecimali);
    // Example: 1,2350 (12350) to 2 decimals: f = 100, and 123 remainder 50 rounds to 124. That
    // gives 12400, that is 1,24.
    const __int128 arrotondato = __int128(DividiArrotondando(vImporto.Decimillesimi(), f)) * f;
    if (arrotondato > __int128(INT64_MAX) || arrotondato < __int128(INT64_MIN))
        throw std::overflow_error("Overflow");
    return Importo::DaDecimillesimi(int64_t(arrotondato));
}

Importo Arrotonda(const QVariant& vImporto, int nDecimali)
{
    return Arrotonda(Importo::DaVariant(vImporto), nDecimali);
}

std::optional<Importo> QuozienteArrotondato(Importo a, Importo b, int nDecimali, int64_t nFattore)
{
    // A zero divisor, or decimals outside 0 to 4, gives no value.
    if (b.Zero() || nDecimali < 0 || nDecimali > 4)
        return std::nullopt;
    // Both amounts are in ten-thousandths: the quotient in units of 10^-nDecimali is
    // a x nFattore x 10^nDecimali / b, then scaled back to ten-thousandths.
    const __int128 nNumeratore = __int128(a.Decimillesimi()) * nFattore * Potenza10(nDecimali);
    const __int128 nDenominatore = b.Decimillesimi();
    const bool lNegativo = (nNumeratore < 0) != (nDenominatore < 0);
    const __int128 n = nNumeratore < 0 ? -nNumeratore : nNumeratore, d = nDenominatore < 0 ? -nDenominatore : nDenominatore;
    __int128 q = n / d;
    // Rounds half up on the magnitudes and restores the sign afterwards, so halves move away from
    // zero.
    if ((n % d) * 2 >= d)
        ++q;
    q *= Potenza10(4 - nDecimali);
    // Example: 10 / 3 at 2 decimals with nFattore 1: 100000 x 100 / 30000 = 333 remainder 10000,
    // which is not rounded up. Times 100 gives 33300, that is 3,33.
    if (q > __int128(INT64_MAX))
        return std::nullopt;
    return Importo::DaDecimillesimi(int64_t(lNegativo ? -q : q));
}

} // namespace qv
