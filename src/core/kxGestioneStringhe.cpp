/*
 * Text helpers: case changes, trimming of spaces, codes, the bits of a byte, a shared list of
 * paths, and a search for the first file in a folder that matches a wildcard pattern. Percorso
 * reads and writes the list held by Percorsi, which lives for the whole process. DirSicura lists a
 * folder, sorts the names and tests each one with CorrispondeJolly, returning the first that
 * matches.
 */
#include "core/kxGestioneStringhe.h"

#include "platform/kxFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace qv {

namespace {
QStringList& Percorsi()
{
    static QStringList a;
    return a;
}


// Upper case character by character, so the length never changes.
QString Maiuscolo(const QString& c)
{
    QList<uint> u = c.toUcs4();
    for (uint& x : u)
        x = QChar::toUpper(char32_t(x));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(u.constData()), u.size());
}

bool Cifra(QChar c) { return c >= u'0' && c <= u'9'; }

// Whether cNome fits cModello, the wildcards * (any run of characters) and ? (any one) of a file
// search, without regard to case. Matched directly: a search runs at every start-up, and a
// pattern compiled for each would cost more than the search.
bool CorrispondeJolly(QStringView cNome, QStringView cModello)
{
    // Compares case-folded characters, so "A" matches "a".
    const auto uguali = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
    qsizetype n = 0, m = 0;
    // The last * met and where in the name its run ended: on a mismatch the run grows by one.
    qsizetype nStella = -1, nDopoStella = 0;
    // Trace of "a*c" against "abbc": the star first takes nothing, "c" fails on each "b" and the
    // star's run grows by one each time, and "c" then matches the last letter.
    while (n < cNome.size()) {
        if (m < cModello.size() && cModello[m] == u'*') {
            nStella = m++;
            nDopoStella = n;
        } else if (m < cModello.size() && (cModello[m] == u'?' || uguali(cModello[m], cNome[n]))) {
            ++n;
            ++m;
        } else if (nStella >= 0) {
            m = nStella + 1;
            n = ++nDopoStella;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest of the name.
    while (m < cModello.size() && cModello[m] == u'*')
        ++m;
    return m == cModello.size();
}
} // namespace

QString Minuscole(const QString& cTesto)
{
    const qsizetype n = cTesto.size();
    const auto* c = reinterpret_cast<const char16_t*>(cTesto.constData());
    qsizetype i = 0;
    // Scans the ASCII prefix for its first capital. An all-ASCII text with no capitals is returned
    // unchanged, with no copy.
    for (; i < n && c[i] < 128; ++i)
        if (c[i] >= u'A' && c[i] <= u'Z')
            break;
    if (i == n)
        return cTesto;
    QString r = cTesto;
    char16_t* m = reinterpret_cast<char16_t*>(r.data());
    for (; i < n; ++i) {
        // Any non-ASCII character sends the whole text to QString::toLower.
        if (m[i] >= 128)
            return cTesto.toLower();
        if (m[i] >= u'A' && m[i] <= u'Z')
            m[i] = char16_t(m[i] + (u'a' - u'A'));
    }
    return r;
}

QString TogliSpazi(const QString& c)
{
    qsizetype i = 0, j = c.size();
    // Only U+0020 is trimmed; tabs and line ends stay.
    while (i < j && c[i] == u' ')
        ++i;
    while (j > i && c[j - 1] == u' ')
        --j;
    return c.mid(i, j - i);
}

QString Percorso(int nIndice, const QString& cNuovo)
{
    QStringList& a = Percorsi();
    QString vecchio;
    if (nIndice >= 0) {
        // Reading an index past the end grows the list with empty entries. A negative index reads
        // nothing, and throws when given a new value.
        while (a.size() <= nIndice)
            a.append(QString());
        vecchio = a[nIndice];
    }
    // An empty cNuovo only reads. The old value is returned either way.
    if (!cNuovo.isEmpty()) {
        if (nIndice < 0)
            throw std::out_of_range("Indice non compreso nell'intervallo");
        a[nIndice] = cNuovo;
    }
    return vecchio;
}

QString ByteInBit(uint8_t nByte)
{
    QString r;
    // 5 gives "101", padded to "00000101"; 0 gives no digits, so "00000000".
    for (unsigned v = nByte; v > 0; v /= 2)
        r.prepend(v % 2 ? u'1' : u'0');
    return (QStringLiteral("00000000") + r).right(8);
}

uint8_t BitInByte(const QString& cBit)
{
    long long somma = 0;
    const int n = int(cBit.size());
    for (int p = n - 1; p >= 0; --p) {
        const QChar c = cBit[p];
        // Each character adds its digit times two to the power of its position from the right. A
        // non-digit counts 0, and digits above 1 keep their value: "12" gives 1 times 2 plus 2, so
        // 4.
        const int cifra = (c >= u'0' && c <= u'9') ? c.unicode() - '0' : 0;
        const int esponente = n - 1 - p;
        // "100000000" passes this test and then fails the sum check at 256.
        if (cifra != 0 && esponente > 8)
            throw std::overflow_error("Overflow");
        somma += cifra * (1LL << esponente);
        if (somma > 255)
            throw std::overflow_error("Overflow");
    }
    return uint8_t(somma);
}

QString SoloAlfanumerici(const QString& cTesto, bool lSenzaSpazi)
{
    QString r;
    for (const QChar c : Maiuscolo(TogliSpazi(cTesto))) {
        // Only A to Z are kept after upper-casing, so accented letters are dropped. Inner spaces
        // stay unless lSenzaSpazi is set.
        if (Cifra(c) || (c >= u'A' && c <= u'Z') || (c == u' ' && !lSenzaSpazi))
            r += c;
    }
    return r;
}

QString AllineaADestra(const QString& cTesto, int nLarghezza, const QString& cRiempimento)
{
    if (nLarghezza <= 0)
        return QString();
    const QChar riempi = cRiempimento.isEmpty() ? QChar(u' ') : cRiempimento[0];
    // Pads on the left and, when the text is longer, cuts from the left: "12345" at width 3 gives
    // "345".
    return (QString(nLarghezza, riempi) + cTesto).right(nLarghezza);
}

QString FormattaCodice(QString& cTesto, int nLarghezza)
{
    // The normalised text is written back to the caller's string.
    cTesto = Maiuscolo(TogliSpazi(cTesto));
    if (cTesto.isEmpty())
        return QString();
    if (cTesto.size() > 255)
        throw std::overflow_error("Overflow");
    // Only all-digit codes are aligned: "42" at width 5 becomes "   42", while "A42" stays as it
    // is.
    if (SoloCifre(cTesto))
        return AllineaADestra(cTesto, nLarghezza, QStringLiteral(" "));
    return cTesto;
}

QString FormattaCodice(const QString& cTesto, int nLarghezza)
{
    QString c = cTesto;
    return FormattaCodice(c, nLarghezza);
}

bool SoloAscii(QStringView cTesto)
{
    // An empty text gives true, as it does for SoloCifre.
    return std::all_of(cTesto.begin(), cTesto.end(), [](QChar c) { return c.unicode() < 128; });
}

bool SoloCifre(QStringView cTesto)
{
    return std::all_of(cTesto.begin(), cTesto.end(), Cifra);
}

Importo ValoreImporto(const QString& cTesto)
{
    // Text that Importo::DaTesto cannot read gives a default Importo.
    return Importo::DaTesto(cTesto).value_or(Importo());
}

QString DirSicura(const QString& cPercorso, int nAttributi)
{
    if (cPercorso.isEmpty())
        return QString();
    const qsizetype barra = cPercorso.lastIndexOf(u'/');
    // The folder keeps its trailing slash; a bare name searches ".".
    const QString cartella = barra < 0 ? QStringLiteral(".") : cPercorso.left(barra + 1);
    QString modello = cPercorso.mid(barra + 1);
    if (modello.isEmpty())
        modello = QStringLiteral("*");
    const QDir dir(RisolviPercorso(cartella));
    if (!dir.exists())
        return QString();

    QDir::Filters filtri = QDir::Files | QDir::System | QDir::NoDotAndDotDot;
    if (nAttributi & faCartella)
        filtri |= QDir::Dirs;
    if (nAttributi & faNascosto)
        filtri |= QDir::Hidden;
    QStringList voci = dir.entryList(filtri, QDir::NoSort);
    // Case-insensitive order with a case-sensitive tie-break, so the match returned does not
    // depend on the order the file system lists names in.
    std::sort(voci.begin(), voci.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // "*.*" is every name, with a dot or without.
    if (modello == u"*.*")
        modello = QStringLiteral("*");
    for (const QString& v : voci) {
        // Returns the first matching name in that order, without its folder.
        if (CorrispondeJolly(v, modello))
            return v;
    }
    return QString();
}

} // namespace qv
