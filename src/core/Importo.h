#pragma once
// Currency amounts: a fixed-point value held as a whole number of ten-thousandths,
// so that sums and differences are exact. Never use double for money.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace qv {

class Importo {
public:
    static constexpr int64_t SCALA = 10000;
    // Largest representable value (a signed 64-bit count of ten-thousandths): 922 337 203 685 477,5807.
    static constexpr int64_t MASSIMO = INT64_MAX;

    constexpr Importo() = default;
    static constexpr Importo DaDecimillesimi(int64_t n) { Importo i; i.m_n = n; return i; }
    static constexpr Importo DaUnita(int64_t n) { return DaDecimillesimi(n * SCALA); }
    // Rounded to four decimals, halves away from zero. Throws std::overflow_error out of range.
    static Importo DaDouble(double v);
    // Italian text form: optional sign, "." as thousands separator (ignored), "," as decimal
    // separator; blanks around are allowed. Empty optional when the text is no number.
    static std::optional<Importo> DaTesto(const QString& cTesto);
    // Any value a record field or a caller may hold: Importo, integers, double, numeric text.
    // Null or an unconvertible value gives 0.
    static Importo DaVariant(const QVariant& v);

    constexpr int64_t Decimillesimi() const { return m_n; }
    double ToDouble() const { return double(m_n) / SCALA; }
    constexpr bool Zero() const { return m_n == 0; }
    constexpr int Segno() const { return (m_n > 0) - (m_n < 0); }

    // "1.234,56": Italian separators, nDecimali digits (0..4), rounded half away from zero.
    QString Formato(int nDecimali = 2, bool lMigliaia = true) const;
    // Plain machine form with "." and every significant decimal: "-1234.5".
    QString Testo() const;

    constexpr auto operator<=>(const Importo&) const = default;
    Importo operator-() const { return DaDecimillesimi(-m_n); }
    Importo& operator+=(Importo o);
    Importo& operator-=(Importo o);
    friend Importo operator+(Importo a, Importo b) { return a += b; }
    friend Importo operator-(Importo a, Importo b) { return a -= b; }
    // Product by a whole number and by a factor (rounded to four decimals).
    friend Importo operator*(Importo a, int64_t n);
    Importo Per(double nFattore) const;
    // Ratio of two amounts as a double (0 when the divisor is 0).
    double Rapporto(Importo divisore) const;
    Importo Assoluto() const { return DaDecimillesimi(m_n < 0 ? -m_n : m_n); }

private:
    int64_t m_n = 0;
};

// A variant holding a whole number of any integer type (not a Boolean).
bool VarianteIntera(const QVariant& v);
// A variant holding a number: whole, floating point or an amount.
bool VarianteNumerica(const QVariant& v);

// Rounds to nDecimali decimals, halves away from zero on both sides.
// Throws std::overflow_error for nDecimali above 9 or an amount out of range,
// std::domain_error for a negative nDecimali.
Importo Arrotonda(Importo vImporto, int nDecimali);
// Null counts as 0; numbers and numeric text are taken as amounts first.
Importo Arrotonda(const QVariant& vImporto, int nDecimali);
// The exact quotient a x nFattore / b rounded once, halves away from zero, to nDecimali
// decimals (0 to 4). Empty when b is 0 or the result is out of range.
std::optional<Importo> QuozienteArrotondato(Importo a, Importo b, int nDecimali, int64_t nFattore = 1);

} // namespace qv

Q_DECLARE_METATYPE(qv::Importo)
