/*
 * Reads and updates single keys of INI files by loading the whole file into a list of lines,
 * finding the section and key with a line scan, and editing that list in place. Leggi and Scrivi
 * both start from Carica and Trova; Scrivi then applies Imposta for each pair and passes the
 * joined lines to Salva only when some line changed, so a file that already holds every value is
 * not rewritten. The line ending and the byte order mark found on load are kept on save.
 */
#include "platform/FileIni.h"

#include "platform/kxFile.h"

#include <QFile>
#include <QStringConverter>
#include <QStringList>

namespace qv {

namespace {

// The file as loaded: its lines without their endings, whether it began with the UTF-8 byte order
// mark, and the ending to write back ("\r\n" when any such pair was read, otherwise "\n").
struct Contenuto {
    QStringList righe;
    bool lBom = false;
    QString cFineRiga = QStringLiteral("\n");
};

bool Carica(const QString& cFile, Contenuto& c)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dati = f.readAll();
    c.lBom = dati.startsWith("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString testo = utf8.decode(dati);
    // Any invalid UTF-8 sequence makes the whole file read as Latin-1, which maps every byte to a
    // character, so loading never fails on content.
    if (utf8.hasError())
        testo = QString::fromLatin1(dati);
    if (testo.contains(QStringLiteral("\r\n")))
        c.cFineRiga = QStringLiteral("\r\n");
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    c.righe = testo.split(u'\n');
    // Text ending in a line break splits into a last empty element; dropping it keeps Salva, which
    // adds one ending after the last line, from growing a blank line on each save. Example:
    // "a\nb\n" splits into a, b, "" and is kept as a, b.
    if (!c.righe.isEmpty() && c.righe.last().isEmpty())
        c.righe.removeLast();
    return true;
}

// The name of the section that the line opens, or a null text when it opens none.
QString Sezione(const QString& riga)
{
    // A line opens a section only when, trimmed, it starts with "[" and holds a "]" later; text
    // after the "]" is ignored. Trova tells section lines apart by the null result.
    const QString t = riga.trimmed();
    if (t.startsWith(u'[')) {
        const qsizetype fine = t.indexOf(u']');
        if (fine > 0)
            return t.mid(1, fine - 1).trimmed();
    }
    return QString();
}

bool Commento(const QString& riga)
{
    const QString t = riga.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

// The line of the key within the section: its index, or -1. `fineSezione` receives the
// index after the last non-empty line of the section (-1 when the section is missing).
qsizetype Trova(const QStringList& righe, const QString& cSezione, const QString& cChiave, qsizetype& fineSezione)
{
    fineSezione = -1;
    bool dentro = false;
    qsizetype trovata = -1;
    // Scanning stops at the first header after the matching section, so only the first section of
    // that name is searched and a later section with the same name is never seen.
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const QString& riga = righe[i];
        const QString s = Sezione(riga);
        if (!s.isNull()) {
            if (dentro)
                break;
            dentro = s.compare(cSezione.trimmed(), Qt::CaseInsensitive) == 0;
            if (dentro)
                fineSezione = i + 1;
            continue;
        }
        if (!dentro)
            continue;
        // fineSezione follows the line after the last non-blank one, so a new key goes before the
        // blank lines that separate sections. Example: header at 3, keys at 4 and 5, blank at 6:
        // fineSezione becomes 6 and the key is inserted at 6, ahead of the blank.
        if (!riga.trimmed().isEmpty())
            fineSezione = i + 1;
        // After a match the loop goes on only to extend fineSezione; the first matching key wins,
        // and comment lines never count as keys even when they hold "=".
        if (trovata >= 0 || Commento(riga))
            continue;
        const qsizetype uguale = riga.indexOf(u'=');
        if (uguale >= 0 && riga.left(uguale).trimmed().compare(cChiave.trimmed(), Qt::CaseInsensitive) == 0)
            trovata = i;
    }
    return trovata;
}

} // namespace

QString FileIni::Leggi(const QString& cPredefinito) const
{
    Contenuto c;
    if (!Carica(cFile, c))
        return cPredefinito;
    qsizetype fine = -1;
    const qsizetype i = Trova(c.righe, cSezione, cChiave, fine);
    if (i < 0)
        return cPredefinito;
    const QString& riga = c.righe[i];
    QString v = riga.mid(riga.indexOf(u'=') + 1).trimmed();
    // Quotes are removed only when the same quote character opens and closes the value: "abc"
    // gives abc, while "abc' stays as written.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

namespace {

// Sets the key of the section in the lines; false when it already held the value.
bool Imposta(Contenuto& c, const QString& cSezione, const QString& cChiave, const QString& cValore)
{
    QString valore = cValore;
    // A line break would split the value into further lines on save and change the file's
    // structure, so it becomes a blank.
    valore.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString sezione = cSezione.trimmed();
    const QString chiave = cChiave.trimmed();

    qsizetype fine = -1;
    const qsizetype i = Trova(c.righe, sezione, chiave, fine);
    if (i >= 0) {
        const QString& riga = c.righe[i];
        // The key keeps its spelling as found in the file, with the blanks around "=" dropped; an
        // identical line counts as no change, while one differing only in spacing is rewritten.
        const QString nuova = riga.left(riga.indexOf(u'=')).trimmed() + u'=' + valore;
        if (nuova == riga)
            return false;
        c.righe[i] = nuova;
    } else if (fine >= 0) {
        c.righe.insert(fine, chiave + u'=' + valore);
    } else {
        // A new section is set off from earlier content by one blank line, unless the list is
        // empty or already ends with a blank line.
        if (!c.righe.isEmpty() && !c.righe.last().trimmed().isEmpty())
            c.righe.append(QString());
        c.righe.append(u'[' + sezione + u']');
        c.righe.append(chiave + u'=' + valore);
    }
    return true;
}

// Always written in UTF-8: a Latin-1 file is converted whole, so every key reads as before
// and any character can be stored.
bool Salva(const QString& cFile, const Contenuto& c)
{
    const QString testo = c.righe.join(c.cFineRiga) + c.cFineRiga;
    QByteArray dati;
    if (c.lBom)
        dati = "\xEF\xBB\xBF";
    dati += testo.toUtf8();
    return SostituisciFile(cFile, dati);
}

} // namespace

bool FileIni::Scrivi(const QString& cValore) const { return Scrivi(QList<QPair<QString, QString>>{{cChiave, cValore}}); }

bool FileIni::Scrivi(const QList<QPair<QString, QString>>& valori) const
{
    Contenuto c;
    // A missing file starts as an empty list of lines; an existing file that cannot be opened
    // fails the write instead of being replaced.
    if (QFile::exists(cFile) && !Carica(cFile, c))
        return false;
    bool lCambiato = false;
    for (const auto& [chiave, valore] : valori)
        lCambiato = Imposta(c, cSezione, chiave, valore) || lCambiato;
    // The file already says so.
    if (!lCambiato)
        return true;
    return Salva(cFile, c);
}

QString LeggiIni(const QString& cFile, const QString& cSezione, const QString& cChiave, const QString& cPredefinito)
{
    FileIni f;
    f.cFile = cFile;
    f.cSezione = cSezione;
    f.cChiave = cChiave;
    return f.Leggi(cPredefinito);
}

bool ScriviIni(const QString& cFile, const QString& cSezione, const QString& cChiave, const QString& cValore)
{
    FileIni f;
    f.cFile = cFile;
    f.cSezione = cSezione;
    f.cChiave = cChiave;
    return f.Scrivi(cValore);
}

} // namespace qv
