#include "core/kxGestioneStringheXML.h"

#include <algorithm>

namespace qv {

namespace {

const QString cSegnapostoChiusura = QStringLiteral("###@####");
const QString cSegnapostoChiusuraEscape = QStringLiteral("@@@#@@@@");

bool CarattereDiControllo(char16_t c)
{
    return c < 32 && c != 9 && c != 10 && c != 13;
}

// A code point that XML 1.0 does not allow, not even as a reference.
bool NonAmmessoInXml(char32_t n)
{
    return (n >= 0xD800 && n <= 0xDFFF) || n == 0xFFFE || n == 0xFFFF;
}

} // namespace

QString PulisciTesto(QString& cTesto)
{
    QString& t = cTesto;
    t.replace(QStringLiteral("</"), cSegnapostoChiusura);
    t.replace(QStringLiteral("&lt;/"), cSegnapostoChiusuraEscape);
    t.replace(u'/', u'-');
    t.replace(u'\\', u'-');
    t.replace(cSegnapostoChiusura, QStringLiteral("</"));
    t.replace(cSegnapostoChiusuraEscape, QStringLiteral("&lt;/"));
    t.removeIf([](QChar c) { return CarattereDiControllo(c.unicode()); });
    return t;
}

QString TestoXml(QString& cTesto)
{
    // The slashes, the placeholders (both hold "@") and the control characters are the cleaning's.
    if (std::any_of(cTesto.cbegin(), cTesto.cend(), [](QChar q) {
            const char16_t c = q.unicode();
            return c == u'/' || c == u'\\' || c == u'@' || CarattereDiControllo(c);
        }))
        PulisciTesto(cTesto);

    // In one pass: typographic quotes become plain ones, "&" becomes "e", quotes and angle
    // brackets become entities, and everything above 126 (DEL included) becomes a reference
    // of its code point (a surrogate pair makes one reference; what XML cannot hold, a lone
    // surrogate, U+FFFE, U+FFFF, is written as the replacement character).
    const QString& t = cTesto;
    QString r;
    r.reserve(t.size() + t.size() / 8);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        switch (c) {
        case u'\'':
        case 0x2019: r.append(QLatin1StringView("&apos;")); continue;
        case u'"':
        case 0x201C:
        case 0x201D: r.append(QLatin1StringView("&quot;")); continue;
        case u'&': r.append(u'e'); continue;
        case u'>': r.append(QLatin1StringView("&gt;")); continue;
        case u'<': r.append(QLatin1StringView("&lt;")); continue;
        default: break;
        }
        if (c <= 126) {
            r.append(QChar(c));
            continue;
        }
        char32_t n = c;
        if (QChar::isHighSurrogate(c) && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            n = QChar::surrogateToUcs4(c, t[i + 1].unicode());
            ++i;
        }
        if (NonAmmessoInXml(n))
            n = 0xFFFD;
        r.append(QLatin1StringView("&#")).append(QString::number(quint32(n))).append(u';');
    }
    cTesto = r;
    return cTesto;
}

} // namespace qv
