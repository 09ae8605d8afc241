#include "core/kxGestioneStringheXML.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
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

// Whether c is the text cModello with each %1, %2 … replaced by some text; those texts, by
// number, in parti.
bool CorrispondeAModello(const QString& c, const QString& cModello, QStringList& parti)
{
    static const QRegularExpression segnaposto(QStringLiteral("%([1-9])"));
    QString cEspressione = QStringLiteral("^");
    QList<int> numeri;
    qsizetype nDa = 0;
    for (QRegularExpressionMatchIterator it = segnaposto.globalMatch(cModello); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        cEspressione += QRegularExpression::escape(cModello.mid(nDa, m.capturedStart() - nDa)) + QStringLiteral("(.*)");
        numeri.append(m.captured(1).toInt());
        nDa = m.capturedEnd();
    }
    cEspressione += QRegularExpression::escape(cModello.mid(nDa)) + QStringLiteral("$");
    const QRegularExpressionMatch m = QRegularExpression(cEspressione, QRegularExpression::DotMatchesEverythingOption).match(c);
    if (!m.hasMatch())
        return false;
    parti.clear();
    for (qsizetype i = 0; i < numeri.size(); ++i) {
        if (parti.size() < numeri[i])
            parti.resize(numeri[i]);
        parti[numeri[i] - 1] = m.captured(int(i) + 1);
    }
    return true;
}

// A sentence of the reader written as a part of ours: no full stop at the end, and a small
// first letter unless it opens an acronym.
QString ComeDescrizione(QString c)
{
    c = c.trimmed();
    if (c.endsWith(u'.'))
        c.chop(1);
    if (c.size() > 1 && c[0].isUpper() && !c[1].isUpper())
        c[0] = c[0].toLower();
    return c;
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
    // The reader's own texts: each as Qt writes it, with %1 and %2 where it puts a name or a
    // character, and how the user reads it here (the same %n stand for what the reader put there).
    struct Testo {
        const char* cLettore;
        const char* cItaliano;
    };
    static const Testo testi[] = {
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
        {"Expected %1, but got '%2'.", "trovato '%2' al posto del contenuto atteso"},
        {"Unexpected '%1'.", "'%1' inatteso"},
        {"Attribute '%1' redefined.", "attributo '%1' ripetuto"},
        {"Encoding %1 is unsupported", "codifica %1 non gestita"},
        {"Namespace prefix '%1' not declared", "prefisso '%1' non dichiarato"},
        {"Unexpected character '%1' in public id literal.", "carattere '%1' inatteso nell'identificativo pubblico"},
        {"%1 is an invalid encoding name.", "%1 non è un nome di codifica valido"},
        {"Entity '%1' not declared.", "entità '%1' non dichiarata"},
        {"%1 is an invalid processing instruction name.", "%1 non è un nome di istruzione di elaborazione valido"},
        {"%1 is an invalid PUBLIC identifier.", "%1 non è un identificativo PUBLIC valido"},
        {"Reference to unparsed entity '%1'.", "riferimento all'entità non analizzata '%1'"},
        {"Reference to external entity '%1' in attribute value.", "riferimento all'entità esterna '%1' nel valore di un attributo"},
    };
    const QString c = x.errorString();
    // The reader asks the installed translators for each of its texts (context "QXmlStream").
    // The text it gives back untranslated is put in Italian here; one a translator gave it is
    // Italian already (the program loads only Qt's Italian translation) and is kept, written
    // as the texts above are.
    for (const Testo& t : testi) {
        QStringList parti;
        if (CorrispondeAModello(c, QLatin1StringView(t.cLettore), parti)) {
            QString r = QString::fromUtf8(t.cItaliano);
            for (qsizetype i = 0; i < parti.size(); ++i)
                r.replace(QStringLiteral("%") + QString::number(i + 1), parti[i]);
            return r;
        }
    }
    for (const Testo& t : testi) {
        const QString cTradotto = QCoreApplication::translate("QXmlStream", t.cLettore);
        QStringList parti;
        if (cTradotto != QLatin1StringView(t.cLettore) && CorrispondeAModello(c, cTradotto, parti))
            return ComeDescrizione(c);
    }
    return QStringLiteral("documento XML non ben formato");
}

} // namespace qv
