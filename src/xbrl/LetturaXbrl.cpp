/*
 * Turns the text of XBRL facts into the values the tables keep, and answers lookups on a read
 * instance. Every number goes through one strict parser, LeggiNumero, whose digit views feed
 * Arrotondato; NumeroXbrl and UnitaXbrl differ only in the scale and ceiling they pass it.
 * ValoreXbrl picks the conversion by kind: it builds percentages by moving the decimal point in
 * the text and parsing again, and it decodes free text through DecodificaTestoXml. The
 * IstanzaLetta lookups only read the name index m_indice and the context-to-year map m_anni.
 */
#include "xbrl/LetturaXbrl.h"

#include "core/kxGestioneStringheXML.h"
#include "platform/CodePagine.h"

#include <QRegularExpression>

#include <array>

namespace qv {

namespace {

// The parts of a number, as views of its text: the whole part without its leading zeros
// (empty for 0) and the decimals as written.
struct NumeroLetto {
    bool lNegativo = false;
    QStringView intero, decimali;
};

// Accepts surrounding whitespace, one sign, digits and at most one point, with at least one digit
// somewhere. " -007.50 " gives a negative number with intero "7" and decimali "50", "-.5" gives
// intero "" and "5", and "5." is accepted; "1e3", "1,5", "." and "-" are refused. The views point
// into cTesto, so that string must outlive the result.
std::optional<NumeroLetto> LeggiNumero(QStringView cTesto)
{
    const QStringView c = cTesto.trimmed();
    NumeroLetto n;
    qsizetype i = 0;
    if (i < c.size() && (c.at(i) == u'+' || c.at(i) == u'-'))
        n.lNegativo = c.at(i++) == u'-';
    const auto cifre = [&] {
        const qsizetype nDa = i;
        while (i < c.size() && c.at(i) >= u'0' && c.at(i) <= u'9')
            ++i;
        return c.mid(nDa, i - nDa);
    };
    QStringView intero = cifre(), decimali;
    if (i < c.size() && c.at(i) == u'.') {
        ++i;
        decimali = cifre();
    }
    if (i != c.size() || (intero.isEmpty() && decimali.isEmpty()))
        return std::nullopt;
    // Stripping the zeros makes the digit count in Arrotondato measure size: "000123" counts three
    // digits.
    while (!intero.isEmpty() && intero.startsWith(u'0'))
        intero = intero.mid(1);
    n.intero = intero;
    n.decimali = decimali;
    return n;
}

// The number in units of 10^-nDecimali: the whole part and nDecimali decimals (zeros past the
// written ones), plus one when the first dropped digit is 5 or more; empty beyond nMassimo.
std::optional<qint64> Arrotondato(const NumeroLetto& n, qsizetype nDecimali, qint64 nMassimo)
{
    const QStringView intero = n.intero.isEmpty() ? QStringView(u"0") : n.intero;
    if (intero.size() + nDecimali > 19)   // 19 digits always fit in 64 unsigned bits
        return std::nullopt;
    quint64 v = 0;
    for (const QChar c : intero)
        v = v * 10 + (c.unicode() - u'0');
    // Decimals that were not written count as zeros: "1.5" at four decimals gives 15000.
    for (qsizetype i = 0; i < nDecimali; ++i)
        v = v * 10 + (i < n.decimali.size() ? n.decimali.at(i).unicode() - u'0' : 0);
    // Only the first dropped digit decides, and it works on the magnitude, with the sign applied
    // by the caller. "12.345" at two decimals gives 1234 + 1 = 1235, "-2.5" at none gives -3, and
    // "0.4999" at none gives 0.
    if (n.decimali.size() > nDecimali && n.decimali.at(nDecimali) >= u'5')
        ++v;
    // The magnitude is checked, so the same ceiling holds for both signs.
    if (v > quint64(nMassimo))
        return std::nullopt;
    return qint64(v);
}

std::optional<qint64> Unita(const NumeroLetto& n)
{
    // The ceiling is Importo's range divided by its scale, so the whole units stay within the
    // amounts' range.
    const auto v = Arrotondato(n, 0, Importo::MASSIMO / Importo::SCALA);
    if (!v)
        return std::nullopt;
    return n.lNegativo ? -*v : *v;
}

std::optional<Importo> Numero(const NumeroLetto& n)
{
    // Works in ten-thousandths: "-1500.50" gives 15005000, negated and then handed to
    // DaDecimillesimi.
    const auto v = Arrotondato(n, 4, Importo::MASSIMO);
    if (!v)
        return std::nullopt;
    return Importo::DaDecimillesimi(n.lNegativo ? -*v : *v);
}

} // namespace

QString MessaggioValoreXbrl(const QString& cElemento, const QString& cValore, qint64 nRiga)
{
    QString c = QStringLiteral("Valore non valido nell'istanza XBRL: l'elemento %1").arg(cElemento);
    if (nRiga > 0)
        c += QStringLiteral(" alla riga %1").arg(nRiga);
    // The offending text is trimmed and cut to 60 characters so that a long value does not swamp
    // the message.
    return c + QStringLiteral(" contiene \"%1\".").arg(cValore.trimmed().left(60));
}

std::optional<qint64> UnitaXbrl(const QString& cTesto)
{
    const auto n = LeggiNumero(cTesto);
    return n ? Unita(*n) : std::nullopt;
}

std::optional<Importo> NumeroXbrl(const QString& cTesto)
{
    const auto n = LeggiNumero(cTesto);
    return n ? Numero(*n) : std::nullopt;
}

bool ImportoXbrlValido(const QString& cTesto)
{
    const auto n = LeggiNumero(cTesto);
    // The text must pass both bounds: the four-decimal bound with its ceiling in ten-thousandths,
    // and the bound in units after rounding.
    return n && Numero(*n) && Unita(*n);
}

ErroreValoreXbrl::ErroreValoreXbrl(const QString& cElemento, const QString& cValore, qint64 nRiga)
    : ErroreValoreXbrl(MessaggioValoreXbrl(cElemento, cValore, nRiga))
{
}

ErroreValoreXbrl::ErroreValoreXbrl(const QString& cMessaggio)
    : std::runtime_error(cMessaggio.toStdString()), m_cMessaggio(cMessaggio)
{
}

QVariant ValoreXbrl(const QString& cElemento, const QString& cTesto, TipoValoreXbrl tipo, int nMassimo, qint64 nRiga)
{
    // Only builds the exception; the callers throw it when a conversion fails.
    const auto rifiuta = [&] { return ErroreValoreXbrl(cElemento, cTesto, nRiga); };
    const bool lVuoto = cTesto.trimmed().isEmpty();
    switch (tipo) {
    case TipoValoreXbrl::Testo: {
        QString t = DecodificaTestoXml(cTesto);
        // nMassimo counts UTF-16 units. If the cut would leave the first half of a pair as the
        // last unit, one unit less is kept: nMassimo 5 over "abcd" followed by an emoji keeps
        // "abcd".
        if (nMassimo > 0 && t.size() > nMassimo) {
            qsizetype n = nMassimo;
            if (t.at(n - 1).isHighSurrogate())
                --n;
            t.truncate(n);
        }
        return t;
    }
    case TipoValoreXbrl::Numero:
    case TipoValoreXbrl::Unita:
        // A blank text gives a default Importo rather than an error for both number kinds.
        if (lVuoto)
            return QVariant::fromValue(Importo());
        if (tipo == TipoValoreXbrl::Numero) {
            const auto v = NumeroXbrl(cTesto);
            if (!v)
                throw rifiuta();
            return QVariant::fromValue(*v);
        } else {
            const auto v = UnitaXbrl(cTesto);
            if (!v)
                throw rifiuta();
            return QVariant::fromValue(Importo::DaUnita(*v));
        }
    case TipoValoreXbrl::Percentuale: {
        if (lVuoto)
            return QVariant::fromValue(Importo());
        const auto n = LeggiNumero(cTesto);
        if (!n)
            throw rifiuta();
        // Times 100: two decimal digits move over to the whole part.
        const QString d = n->decimali.toString() + QStringLiteral("00");
        const QString cIntero = n->intero.isEmpty() ? QStringLiteral("0") : n->intero.toString();
        // Traces: "0.039" gives d "03900" and rebuilds as "003.900", which is 3.9; "0.25" gives
        // "025.00", which is 25; "7" gives d "00" and "700.0", which is 700. The second parse
        // drops the leading zeros and applies the range check.
        const auto v = NumeroXbrl((n->lNegativo ? QStringLiteral("-") : QString()) + cIntero + d.left(2) + u'.' +
                                  (d.size() > 2 ? d.mid(2) : QStringLiteral("0")));
        if (!v)
            throw rifiuta();
        return QVariant::fromValue(*v);
    }
    case TipoValoreXbrl::Data: {
        if (lVuoto)
            return QDate();
        const QString t = cTesto.trimmed();
        const QDate d = QDate::fromString(t, Qt::ISODate);
        // The length check keeps only the exact ten-character form, even where the ISO parser
        // accepts other text.
        if (!d.isValid() || t.size() != 10)
            throw rifiuta();
        return d;
    }
    }
    // Reached only with a value outside the enumeration; it gives an invalid QVariant.
    return {};
}

QString DecodificaTestoXml(const QString& cTesto)
{
    // Most texts hold none of the characters a step below acts on: the cleaning's (slashes, the
    // "@" of its placeholders, control characters), the apostrophe and the ampersand.
    bool lApostrofo = false, lEntita = false, lPulizia = false;
    for (const QChar q : cTesto) {
        const char16_t ch = q.unicode();
        lApostrofo = lApostrofo || ch == u'\'';
        lEntita = lEntita || ch == u'&';
        lPulizia = lPulizia || ch == u'/' || ch == u'\\' || ch == u'@' || (ch < 32 && ch != 9 && ch != 10 && ch != 13);
    }
    if (!lApostrofo && !lEntita && !lPulizia)
        return cTesto;
    QString c = cTesto;
    if (lPulizia) {
        PulisciTesto(c);   // its placeholders may give back an entity
        // The cleaning can add or remove apostrophes and ampersands, so both flags are taken again
        // from its result.
        lApostrofo = c.contains(u'\'');
        lEntita = c.contains(u'&');
    }
    static const std::array<std::pair<const char16_t*, const char16_t*>, 14> aSostituzioni{{
        {u"a'", u"à"}, {u"e'", u"è"}, {u"i'", u"ì"}, {u"o'", u"ò"}, {u"u'", u"ù"},
        {u"&amp;", u"&"}, {u"&apos;", u"'"}, {u"&quot;", u"\""}, {u"&gt;", u">"}, {u"&lt;", u"<"},
        {u"&nbsp;", u" "}, {u"&egrave;", u"è"}, {u"&eacute;", u"é"}, {u"&agrave;", u"à"},
    }};
    // Applied in table order, each pair replacing every occurrence. Entity pairs run only when an
    // ampersand is present and vowel pairs only when an apostrophe is: "perche'" becomes "perchè".
    for (const auto& [da, a] : aSostituzioni)
        if (da[0] == u'&' ? lEntita : lApostrofo)
            c.replace(QString::fromUtf16(da), QString::fromUtf16(a));
    if (!c.contains(u"&#"))
        return c;

    // Up to 8 decimal or 6 hexadecimal digits, so the value always fits in a uint; longer
    // references do not match and stay as written.
    static const QRegularExpression rx(QStringLiteral("&#(?:([0-9]{1,8})|[xX]([0-9a-fA-F]{1,6}));"));
    QString r;
    qsizetype nDa = 0;
    for (auto it = rx.globalMatch(c); it.hasNext();) {
        const auto m = it.next();
        const bool lDecimale = m.capturedLength(1) > 0;
        const uint n = lDecimale ? m.captured(1).toUInt() : m.captured(2).toUInt(nullptr, 16);
        char32_t cp = n;
        // 128 to 159 as the Windows Latin-1 code page has them (0 where it has nothing).
        if (n >= 128 && n <= 159)
            cp = CarattereCodePagina(CodePagina::Windows1252, static_cast<unsigned char>(n));
        const bool lControllo = cp < 32 && cp != 9 && cp != 10 && cp != 13;
        // "&#0;", "&#7;", "&#55296;" and code points above 0x10FFFF stay as written. A skipped
        // match is copied later as part of the text that follows it, because nDa does not move
        // past it.
        if (cp == 0 || lControllo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            continue;   // left as written
        // nDa marks the end of the last reference replaced; the text from there up to this match
        // is copied unchanged.
        r += QStringView(c).mid(nDa, m.capturedStart() - nDa);
        r += QString::fromUcs4(&cp, 1);
        nDa = m.capturedEnd();
    }
    r += QStringView(c).mid(nDa);
    return r;
}

QList<TuplaXbrl> IstanzaLetta::Tuple(const QString& cNome) const
{
    QList<TuplaXbrl> a;
    // Goes through every tuple in document order and returns copies of those with that name.
    for (const TuplaXbrl& t : m_aTuple)
        if (t.cNome == cNome)
            a.append(t);
    return a;
}

QString IstanzaLetta::Valore(const QString& cNome) const
{
    const auto it = m_indice.constFind(cNome);
    // The first top-level fact of that name whatever its period; an index entry with no positions
    // gives "".
    return it == m_indice.constEnd() || it->isEmpty() ? QString() : m_aFatti.at(it->first()).cValore;
}

// The first fact of the element in year nAnno (1 current, 2 previous, 0 any); nullptr when none.
const FattoXbrl* IstanzaLetta::FattoPeriodo(const QString& cNome, int nAnno) const
{
    const auto it = m_indice.constFind(cNome);
    if (it == m_indice.constEnd())
        return nullptr;
    // The positions are in document order, so the first fact in the year wins.
    for (qsizetype i : *it)
        if (nAnno == 0 || AnnoFatto(m_aFatti.at(i)) == nAnno)
            return &m_aFatti.at(i);
    return nullptr;
}

QString IstanzaLetta::ValorePeriodo(const QString& cNome, bool lAttuale) const
{
    const FattoXbrl* f = FattoPeriodo(cNome, lAttuale ? 1 : 2);
    return f ? f->cValore : QString();
}

bool IstanzaLetta::PresentePeriodo(const QString& cNome, bool lAttuale) const
{
    return FattoPeriodo(cNome, lAttuale ? 1 : 2) != nullptr;
}

qint64 IstanzaLetta::ImportoPeriodo(const QString& cNome, bool lAttuale, bool* pOk) const
{
    // ok is set first, so a blank or absent value gives 0 with ok. Text that is not a number also
    // gives 0 but with ok false, so only pOk tells the two apart.
    if (pOk)
        *pOk = true;
    const QString c = ValorePeriodo(cNome, lAttuale);
    if (c.trimmed().isEmpty())
        return 0;
    const auto v = UnitaXbrl(c);
    if (!v) {
        if (pOk)
            *pOk = false;
        return 0;
    }
    return *v;
}

} // namespace qv
