#include "core/kxGestioneStringheXML.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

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

QString DescrizioneErroreXml(const QXmlStreamReader& x)
{
    switch (x.error()) {
    case QXmlStreamReader::NoError: return {};
    case QXmlStreamReader::CustomError: return x.errorString();
    case QXmlStreamReader::PrematureEndOfDocumentError: return QStringLiteral("fine del documento inattesa: il file è incompleto");
    case QXmlStreamReader::UnexpectedElementError: return QStringLiteral("elemento inatteso");
    case QXmlStreamReader::NotWellFormedError: break;
    }
    // The reader's own texts, fixed ones first, then those with a name or a character in them.
    struct Testo {
        const char* cLettore;
        const char* cItaliano;
    };
    static const Testo fissi[] = {
        {"Invalid document.", "documento non valido"},
        {"Extra content at end of document.", "contenuto in più dopo la fine del documento"},
        {"Self-referencing entity detected.", "entità che rimanda a sé stessa"},
        {"Entity expands to more characters than the entity expansion limit.", "entità troppo lunga una volta espansa"},
        {"Expected character data.", "testo atteso"},
        {"Invalid entity value.", "valore di entità non valido"},
        {"Invalid XML version string.", "versione XML non valida"},
        {"Unsupported XML version.", "versione XML non gestita"},
        {"Illegal namespace declaration.", "dichiarazione di spazio dei nomi non valida"},
        {"Encountered incorrectly encoded content.", "caratteri non validi per la codifica del file"},
        {"Sequence ']]>' not allowed in content.", "sequenza ']]>' non ammessa nel testo"},
        {"The standalone pseudo attribute must appear after the encoding.", "l'attributo standalone deve seguire la codifica"},
        {"Invalid attribute in XML declaration.", "attributo non valido nella dichiarazione XML"},
        {"Standalone accepts only yes or no.", "standalone ammette solo yes o no"},
        {"Invalid XML character.", "carattere non ammesso in XML"},
        {"Start tag expected.", "tag di apertura atteso"},
        {"Invalid XML name.", "nome XML non valido"},
        {"Invalid character reference.", "riferimento a carattere non valido"},
        {"NDATA in parameter entity declaration.", "NDATA in una dichiarazione di entità parametro"},
        {"XML declaration not at start of document.", "dichiarazione XML non all'inizio del documento"},
        {"Invalid processing instruction name.", "nome di istruzione di elaborazione non valido"},
        {"Opening and ending tag mismatch.", "tag di chiusura diverso da quello di apertura"},
    };
    static const Testo variabili[] = {
        {"^Expected .*, but got '(.*)'\\.$", "trovato '%1' al posto del contenuto atteso"},
        {"^Unexpected '(.*)'\\.$", "'%1' inatteso"},
        {"^Attribute '(.*)' redefined\\.$", "attributo '%1' ripetuto"},
        {"^Encoding (.*) is unsupported$", "codifica %1 non gestita"},
        {"^Namespace prefix '(.*)' not declared$", "prefisso '%1' non dichiarato"},
        {"^Unexpected character '(.*)' in public id literal\\.$", "carattere '%1' inatteso nell'identificativo pubblico"},
        {"^(.*) is an invalid encoding name\\.$", "%1 non è un nome di codifica valido"},
        {"^Entity '(.*)' not declared\\.$", "entità '%1' non dichiarata"},
        {"^(.*) is an invalid processing instruction name\\.$", "%1 non è un nome di istruzione di elaborazione valido"},
        {"^(.*) is an invalid PUBLIC identifier\\.$", "%1 non è un identificativo PUBLIC valido"},
        {"^Reference to unparsed entity '(.*)'\\.$", "riferimento all'entità non analizzata '%1'"},
        {"^Reference to external entity '(.*)' in attribute value\\.$", "riferimento all'entità esterna '%1' nel valore di un attributo"},
    };
    const QString c = x.errorString();
    for (const Testo& t : fissi)
        if (c == QLatin1String(t.cLettore))
            return QString::fromUtf8(t.cItaliano);
    for (const Testo& t : variabili) {
        const QRegularExpressionMatch m = QRegularExpression(QString::fromUtf8(t.cLettore)).match(c);
        if (m.hasMatch())
            return QString::fromUtf8(t.cItaliano).arg(m.captured(1));
    }
    return QStringLiteral("documento XML non ben formato");
}

} // namespace qv
