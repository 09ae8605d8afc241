#include "core/kxGestioneStringheXML.h"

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
    PulisciTesto(cTesto);
    QString& t = cTesto;
    t.replace(QChar(0x2019), u'\'');
    t.replace(QChar(0x201C), u'"');
    t.replace(QChar(0x201D), u'"');
    t.replace(u'&', u'e');
    t.replace(QStringLiteral("'"), QStringLiteral("&apos;"));
    t.replace(QStringLiteral("\""), QStringLiteral("&quot;"));
    t.replace(QStringLiteral(">"), QStringLiteral("&gt;"));
    t.replace(QStringLiteral("<"), QStringLiteral("&lt;"));

    // Everything above 126 (DEL included) becomes a reference of its code point; a surrogate
    // pair makes one reference. What XML cannot hold (a lone surrogate, U+FFFE, U+FFFF) is
    // written as the replacement character.
    QString r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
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
        r.append(QStringLiteral("&#%1;").arg(quint32(n)));
    }
    t = r;
    return t;
}

} // namespace qv
