/*
 * Lays a number out through a number format with Italian separators, and gives an amount its fixed
 * text for grids, prints, RTF documents and XBRL instances. FormattaConFormato picks the section
 * for the value's sign with Sezione, which splits the format with Sezioni; LeggiFigura reads that
 * section into a Figura; the value becomes plain text with a decimal comma, from Importo::Formato
 * or QString::number; and Componi pads it, groups it and wraps it in the section's literal text. A
 * section with no placeholders goes to SoloTesto instead. The named formats skip the format and
 * call Importo::Formato through Arrotondato.
 */
#include "core/kxFormatoNumero.h"

#include <QStringList>

#include <cmath>
#include <limits>
#include <vector>

namespace qv {

namespace {

// The sections of a format, split at the ";" outside quotes.
QStringList Sezioni(const QString& cFormato)
{
    QStringList l;
    QString c;
    bool lVirgolette = false;
    for (qsizetype i = 0; i < cFormato.size(); ++i) {
        const QChar x = cFormato[i];
        // Quotes toggle the state but stay in the section text; LeggiFigura removes them later.
        if (x == u'"') {
            lVirgolette = !lVirgolette;
        } else if (x == u'\\' && !lVirgolette && i + 1 < cFormato.size()) {
            c += x;
            c += cFormato[++i];
            continue;
        } else if (x == u';' && !lVirgolette) {
            l << c;
            c.clear();
            continue;
        }
        c += x;
    }
    // The last section is always added, so "0;" gives two sections, the second empty, and an empty
    // format gives one empty section.
    l << c;
    return l;
}

// One section read: the literal texts around the number and the shape of the number.
struct Figura {
    QString cPrima, cDopo;
    int nMinimoIntero = 0;
    int nMinimoDecimali = 0, nMassimoDecimali = 0;
    bool lMigliaia = false;
    bool lPercento = false;
};

std::optional<Figura> LeggiFigura(const QString& s)
{
    // What each character is: the format's own, literal text (quoted or after "\"), or the
    // quotes and backslashes that mark literal text.
    enum : char { Proprio, Letterale, Segno };
    std::vector<char> tipo(size_t(s.size()), Proprio);
    bool lVirgolette = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'"') {
            tipo[size_t(i)] = Segno;
            lVirgolette = !lVirgolette;
        } else if (lVirgolette) {
            tipo[size_t(i)] = Letterale;
        } else if (s[i] == u'\\' && i + 1 < s.size()) {
            tipo[size_t(i)] = Segno;
            tipo[size_t(++i)] = Letterale;
        }
    }
    const auto proprio = [&](qsizetype i) { return tipo[size_t(i)] == Proprio; };
    qsizetype nInizio = -1, nFine = -1;
    // The number spans from the first to the last own "0" or "#". Inside that span, anything that
    // is not a placeholder, "." , "," or "%" is dropped.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (proprio(i) && (s[i] == u'0' || s[i] == u'#')) {
            if (nInizio < 0)
                nInizio = i;
            nFine = i;
        }
    if (nInizio < 0)
        return std::nullopt;
    // A point just before the first placeholder belongs to the number: ".00" has two decimals and
    // no integer digit.
    if (nInizio > 0 && proprio(nInizio - 1) && s[nInizio - 1] == u'.')
        --nInizio;
    Figura f;
    const auto letterale = [&](qsizetype da, qsizetype a) {
        QString t;
        for (qsizetype i = da; i < a; ++i) {
            if (tipo[size_t(i)] == Segno)
                continue;
            if (proprio(i) && s[i] == u'%')
                f.lPercento = true;
            t += s[i];
        }
        return t;
    };
    f.cPrima = letterale(0, nInizio);
    f.cDopo = letterale(nFine + 1, s.size());
    bool lDecimali = false;
    for (qsizetype i = nInizio; i <= nFine; ++i) {
        if (!proprio(i))
            continue;
        const QChar c = s[i];
        if (c == u'.') {
            lDecimali = true;
        } else if (c == u',' && !lDecimali) {
            f.lMigliaia = true;
        } else if (c == u'0' || c == u'#') {
            if (lDecimali) {
                ++f.nMassimoDecimali;
                // The minimum is the position of the last "0": "0.0#" asks for one to two
                // decimals, "0.#0" for two.
                if (c == u'0')
                    f.nMinimoDecimali = f.nMassimoDecimali;
            } else if (c == u'0') {
                // "#" before the point adds no minimum. "#,##0.00" gives one integer digit,
                // thousands grouping and two decimals.
                ++f.nMinimoIntero;
            }
        } else if (c == u'%') {
            f.lPercento = true;
        }
    }
    return f;
}

// The number laid out by the figure from its plain text ("-1234,5": sign, digits, comma).
QString Componi(const QString& cPiano, const Figura& f, bool lSegno)
{
    QString c = cPiano;
    bool lNegativo = false;
    if (c.startsWith(u'-')) {
        lNegativo = true;
        c.remove(0, 1);
    }
    const qsizetype nVirgola = c.indexOf(u',');
    QString cIntero = nVirgola < 0 ? c : c.left(nVirgola);
    QString cDecimali = nVirgola < 0 ? QString() : c.mid(nVirgola + 1);
    // Trailing zeros beyond the minimum go, then missing ones are added: "1,50" under "0.0#"
    // becomes "1,5", and "1" under "0.00" becomes "1,00".
    while (cDecimali.size() > f.nMinimoDecimali && cDecimali.endsWith(u'0'))
        cDecimali.chop(1);
    while (cDecimali.size() < f.nMinimoDecimali)
        cDecimali += u'0';
    // "-0,00" counts as zero, so it shows no minus sign.
    const bool lZero = cIntero.count(u'0') == cIntero.size() && cDecimali.count(u'0') == cDecimali.size();
    // "#" shows no digit where "0" is not asked for: "#.##" gives ",5".
    if (cIntero == u"0" && f.nMinimoIntero == 0)
        cIntero.clear();
    while (cIntero.size() < f.nMinimoIntero)
        cIntero.prepend(u'0');
    if (f.lMigliaia)
        for (qsizetype p = cIntero.size() - 3; p > 0; p -= 3)
            cIntero.insert(p, u'.');
    QString t = cIntero;
    if (!cDecimali.isEmpty())
        t += u',' + cDecimali;
    // The sign goes before the literal prefix: "-1234" under "€ #,##0" gives "-€ 1.234".
    return (lSegno && lNegativo && !lZero ? QStringLiteral("-") : QString()) + f.cPrima + t + f.cDopo;
}

// The section for a value of that sign: its text, whether the sign is shown, whether it is the
// first.
struct Scelta {
    QString cSezione;
    bool lSegno = true;
    bool lPrima = true;
};

Scelta Sezione(const QString& cFormato, int nSegno)
{
    const QStringList sezioni = Sezioni(cFormato);
    // A negative value uses the second section, which gets no sign; a zero uses the third. An
    // empty or absent section falls back to the first, which keeps the minus.
    if (nSegno < 0 && sezioni.size() >= 2 && !sezioni[1].isEmpty())
        return {sezioni[1], false, false};
    if (nSegno == 0 && sezioni.size() >= 3 && !sezioni[2].isEmpty())
        return {sezioni[2], true, false};
    return {sezioni[0], true, true};
}

// A section without digits (a zero shown as "-") is its text, without quotes and escapes.
std::optional<QString> SoloTesto(const Scelta& s)
{
    // Only a second or third section may be plain text; a first section with no placeholders gives
    // nullopt.
    if (s.lPrima)
        return std::nullopt;
    QString t;
    for (qsizetype i = 0; i < s.cSezione.size(); ++i) {
        if (s.cSezione[i] == u'"')
            continue;
        if (s.cSezione[i] == u'\\' && i + 1 < s.cSezione.size())
            ++i;
        t += s.cSezione[i];
    }
    return t;
}

} // namespace

std::optional<QString> FormattaConFormato(Importo nValore, const QString& cFormato)
{
    const Scelta s = Sezione(cFormato, nValore.Segno());
    const std::optional<Figura> f = LeggiFigura(s.cSezione);
    if (!f)
        return SoloTesto(s);
    // The negative section writes the absolute value and its own text carries the sign: "(0)"
    // shows -5 as "(5)".
    Importo v = s.lSegno ? nValore : nValore.Assoluto();
    if (f->lPercento) {
        const int64_t n = v.Decimillesimi();
        // Multiplying the ten-thousandths by 100 would overflow here, so the double overload
        // formats this one section instead.
        if (n > std::numeric_limits<int64_t>::max() / 100 || n < std::numeric_limits<int64_t>::min() / 100)
            return FormattaConFormato(v.ToDouble(), s.cSezione);
        v = Importo::DaDecimillesimi(n * 100);
    }
    return Componi(v.Formato(qMin(f->nMassimoDecimali, 4), false), *f, s.lSegno);
}

std::optional<QString> FormattaConFormato(double dValore, const QString& cFormato)
{
    // -1, 0 or 1. NaN compares false both ways, so it takes the zero section.
    const int nSegno = (dValore > 0) - (dValore < 0);
    const Scelta s = Sezione(cFormato, nSegno);
    const std::optional<Figura> f = LeggiFigura(s.cSezione);
    if (!f)
        return SoloTesto(s);
    double d = s.lSegno ? dValore : std::fabs(dValore);
    if (f->lPercento)
        d *= 100;
    // 'f' rounds to the most decimals the figure allows; Componi then trims down to the minimum.
    return Componi(QString::number(d, 'f', f->nMassimoDecimali).replace(u'.', u','), *f, s.lSegno);
}

namespace {

// The amount rounded to nDecimali (clamped to 0..4) as Importo::Formato writes it.
QString Arrotondato(Importo n, int nDecimali, bool lMigliaia) { return n.Formato(qBound(0, nDecimali, 4), lMigliaia); }

} // namespace

QString TestoImportoGriglia(Importo n, int nDecimali) { return Arrotondato(n, nDecimali, true); }

QString TestoImportoStampa(Importo n, int nDecimali)
{
    const QString c = Arrotondato(n, nDecimali, true);
    // Only a leading minus becomes brackets: "-1.234,50" becomes "(1.234,50)".
    return c.startsWith(u'-') ? u'(' + c.mid(1) + u')' : c;
}

QString TestoImportoRtf(Importo n, int nDecimali) { return TestoImportoStampa(n, nDecimali); }

// No thousands separator is asked for, and the decimal comma becomes a point.
QString TestoImportoIstanza(Importo n, int nDecimali) { return Arrotondato(n, nDecimali, false).replace(u',', u'.'); }

} // namespace qv
