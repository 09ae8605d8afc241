#include "core/kxRichText.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxServizi.h"
#include "platform/CodePagine.h"

#include <QSaveFile>

#include <algorithm>

namespace qv {

namespace {

const QString cCrLf = QStringLiteral("\r\n");
// Blank between a cell's text and its borders: 108 twips on each side.
const QString cSpaziaturaCelle = QStringLiteral("\\trgaph108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3");
const QString cBordiCella = QStringLiteral(
    "\\clbrdrl\\brdrw15\\brdrs\\clbrdrt\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs");


// Byte of Windows-1252 for a character beyond ASCII; 0 when the code page has none.
int Byte1252(char16_t c)
{
    const int b = ByteWindows1252(c);
    return b > 0 ? b : 0;
}

void AggiungiCarattere(QString& r, char16_t c)
{
    if (c == u'\\' || c == u'{' || c == u'}') {
        r.append(u'\\');
        r.append(QChar(c));
    } else if (c <= 127) {
        r.append(QChar(c));
    } else if (const int b = Byte1252(c)) {
        r.append(QStringLiteral("\\'%1").arg(b, 2, 16, QChar(u'0')));
    } else {
        // \u takes a signed 16-bit number; "?" is what readers without Unicode show.
        r.append(QStringLiteral("\\u%1?").arg(int(qint16(c))));
    }
}

// Length of the bold switch of RtfGrassetto at position i ("\b", an optional minus, digits,
// and the blank after them when there is one), 0 when there is none.
qsizetype LunghezzaGrassetto(const QString& c, qsizetype i)
{
    if (c[i] != u'\\' || i + 2 >= c.size() || c[i + 1] != u'b')
        return 0;
    qsizetype j = i + 2;
    if (c[j] == u'-')
        ++j;
    const qsizetype nCifre = j;
    while (j < c.size() && c[j].isDigit() && c[j].unicode() < 128)
        ++j;
    if (j == nCifre)
        return 0;
    if (j == c.size())
        return j - i;
    return c[j] == u' ' ? j + 1 - i : 0;
}

// Length of the indent of RtfRientro at the start of a cell ("\li", digits, a blank), 0 when
// there is none.
qsizetype LunghezzaRientro(const QString& c)
{
    if (!c.startsWith(QLatin1String("\\li")))
        return 0;
    qsizetype j = 3;
    while (j < c.size() && c[j].isDigit() && c[j].unicode() < 128)
        ++j;
    if (j == 3)
        return 0;
    if (j == c.size())
        return j;
    return c[j] == u' ' ? j + 1 : 0;
}

QString TestoCella(const QString& cTesto)
{
    const QString c = TogliSpazi(cTesto);
    QString r;
    r.reserve(c.size());
    const qsizetype nRientro = LunghezzaRientro(c);
    r.append(QStringView(c).left(nRientro));
    for (qsizetype i = nRientro; i < c.size();) {
        if (const qsizetype n = LunghezzaGrassetto(c, i)) {
            r.append(QStringView(c).mid(i, n));
            i += n;
        } else {
            AggiungiCarattere(r, c[i].unicode());
            ++i;
        }
    }
    return r;
}

QString Testo(const QStringList& a, qsizetype i)
{
    return i < a.size() ? a[i] : QString();
}

// Right edge in twips after adding nMillimetri to nBordo: one millimetre is 56.7 twips,
// rounded to the whole twip with halves to the even neighbour.
qint64 BordoDestro(qint64 nBordo, qint64 nMillimetri)
{
    const qint64 nDecimi = nBordo * 10 + nMillimetri * 567;
    qint64 q = nDecimi / 10, resto = nDecimi % 10;
    if (resto < 0) {
        --q;
        resto += 10;
    }
    if (resto > 5 || (resto == 5 && (q % 2) != 0))
        ++q;
    return q;
}

QString Righe(QStringList::size_type nCelle, const QStringList& aTesti,
              const QStringList& aAllineamenti)
{
    QString r = QStringLiteral("\\intbl") + cCrLf;
    for (qsizetype i = 1; i <= nCelle; ++i)
        r += Testo(aAllineamenti, i) + u' ' + TestoCella(Testo(aTesti, i)) + QStringLiteral("\\cell") + cCrLf;
    r += QStringLiteral(" \\row") + cCrLf + cCrLf;
    return r;
}

QString Testa(const QString& cTitolo)
{
    return QStringLiteral("{\\rtf\\ansi") + cCrLf
        + QStringLiteral("{\\header \\qc {") + RtfTesto(TogliSpazi(cTitolo)) + QStringLiteral("}\\par}") + cCrLf
        + QStringLiteral("{\\footer \\qc {}}") + cCrLf;
}

} // namespace

QString RtfTesto(const QString& cTesto)
{
    QString r;
    r.reserve(cTesto.size());
    for (const QChar c : cTesto)
        AggiungiCarattere(r, c.unicode());
    return r;
}

QString RtfDefinisciRiga(QList<qint32>& aLarghezze, const QStringList& aTesti,
                         const QStringList& aAllineamenti, bool lBordi, qint32 nAllineamentoRiga)
{
    QString r = QStringLiteral("\\trowd") + cCrLf;
    switch (nAllineamentoRiga) {
    case 0: r += QStringLiteral("\\trqc"); break;
    case 1: r += QStringLiteral("\\trqr"); break;
    case 2: r += QStringLiteral("\\trql"); break;
    default: break;
    }
    r += cCrLf + cSpaziaturaCelle + cCrLf;

    qint64 nBordo = 0;
    for (qsizetype i = 1; i < aLarghezze.size(); ++i) {
        if (aLarghezze[i] < 10)
            aLarghezze[i] = 10;
        nBordo = BordoDestro(nBordo, aLarghezze[i]);
        if (lBordi)
            r += cBordiCella;
        r += QStringLiteral("\\cellx") + QString::number(nBordo) + cCrLf;
    }
    r += cCrLf;

    if (aTesti.size() == aLarghezze.size())
        r += Righe(aLarghezze.size() - 1, aTesti, aAllineamenti);
    return r;
}

QString RtfRigaDati(const QStringList& aTesti, const QStringList& aAllineamenti)
{
    return Righe(aTesti.size() - 1, aTesti, aAllineamenti);
}

QString RtfCentrato() { return QStringLiteral("\\qc"); }
QString RtfASinistra() { return QStringLiteral("\\ql"); }
QString RtfADestra() { return QStringLiteral("\\qr"); }

QString RtfFineParagrafo(bool lPar)
{
    return QStringLiteral("\\pard") + (lPar ? QStringLiteral("\\par") : QString()) + cCrLf + cCrLf;
}

QString RtfGrassetto(qint32 nGrassetto)
{
    return QStringLiteral("\\b") + QString::number(nGrassetto) + u' ';
}

QString RtfRientro(qint32 nTwips)
{
    return QStringLiteral("\\li") + QString::number(std::max(0, nTwips)) + u' ';
}

QString RtfInizioDocumento(const QString& cTitolo, bool lMarcatore)
{
    QString r = Testa(cTitolo);
    if (lMarcatore)
        r += cMarcatoreInizioDocumento + QStringLiteral("\\par") + cCrLf;
    return r;
}

QString RtfFineDocumento()
{
    return cCrLf + u'}';
}

QString RtfDocumentoA4(const QString& cFrammento)
{
    // Paper and margins in twips: 210 x 297 mm, 2 cm all round.
    return QStringLiteral("{\\rtf\\ansi\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134")
        + cCrLf + cFrammento + RtfFineDocumento();
}

bool CreaDocumentoRtf(const QString& cFile, const QString& cTitolo)
{
    const QString cTesto = Testa(cTitolo) + cMarcatoreInizioDocumento
        + QStringLiteral("\\par \\par Inserire qui il testo del documento. Attenzione: NON eliminare la macro precedente. \\par \\par")
        + cCrLf + u'}' + cCrLf;
    QSaveFile f(cFile);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Every character above 127 is escaped, so the text is plain ASCII.
    f.write(cTesto.toLatin1());
    return f.commit();
}

QString EstraiCorpoRtf(const QString& cTesto, qint32& nInizio, qint32& nFine)
{
    nInizio = 0;
    nFine = 0;
    const qsizetype m = cTesto.lastIndexOf(cMarcatoreInizioDocumento, -1, Qt::CaseSensitive);
    if (m < 0)
        return QString();

    // Positions here count from 0.
    qsizetype nChiusura = -1;
    int nLivello = 0;
    for (qsizetype p = cTesto.size() - 1; p >= 0; --p) {
        // Often enough to keep the window responsive; at every character a long document
        // would take seconds.
        if ((cTesto.size() - 1 - p) % 1024 == 0)
            LasciaPassareEventi();
        const QChar c = cTesto[p];
        if (c == u'{') {
            --nLivello;
        } else if (c == u'}') {
            if (p < m && nLivello == 1) {
                nChiusura = p;
                break;
            }
            ++nLivello;
        }
    }
    if (nChiusura < 0)
        return QString();

    nInizio = qint32(nChiusura + 2);
    nFine = qint32(cTesto.lastIndexOf(u'}') + 1);
    return cTesto.mid(nInizio - 1, nFine - nInizio);
}

} // namespace qv
