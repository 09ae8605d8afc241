/*
 * Splits a text into words and stems for the menu search. SoloLettere turns every non-letter into
 * a blank, and splitting on single blanks gives the parts; runs of blanks give empty parts.
 * IndicizzaTesto drops parts found in ParoleVuote and words of two letters or fewer, and stems the
 * rest. The table has one row per part and is filled from the front, so kept words come first and
 * empty rows follow. Radici relies on this and stops at the first empty row.
 */
#include "shell/kxIndicizzazioneTesti.h"

#include <QSet>

namespace qv {

namespace {

// Only ASCII letters and six lower-case accented vowels count; an upper-case accented vowel
// becomes a blank.
bool Lettera(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    return u == u'à' || u == u'è' || u == u'é' || u == u'ì' || u == u'ò' || u == u'ù';
}

// Words that never make a key (compared in upper case; the empty part is one of them).
const QSet<QString>& ParoleVuote()
{
    static const QSet<QString> parole = [] {
        QSet<QString> s;
        for (const char* p :
             {"A", "E", "I", "O", "U", "B", "C", "D", "F", "G", "H", "J", "K", "L", "M", "N", "P", "Q", "R", "S",
              "T", "V", "W", "X", "Y", "Z", "DI", "A", "DA", "IN", "CON", "SU", "PER", "TRA", "FRA", "AL", "NEL",
              "SUL", "DEL", "DAL", "COL", "ALL", "NELL", "SULL", "DELL", "DALL", "ALLO", "NELLO", "SULLO", "DELLO",
              "DALLO", "AI", "NEI", "SUI", "DEI", "DAI", "COI", "AGLI", "NEGLI", "SUGLI", "DEGLI", "DAGLI", "ALLA",
              "NELLA", "SULLA", "DELLA", "DALLA", "ALL", "NELL", "SULL", "DELL", "DALL", "ALLE", "NELLE", "SULLE",
              "DELLE", "DALLE", "IL", "LO", "LA", "I", "GLI", "LE", "UN", "UNO", "UNA", "", "AD", "ED", "GIÀ",
              "PIÙ", "NON", "SOLO", "ECCO"})
            s.insert(QString::fromUtf8(p));
        return s;
    }();
    return parole;
}

} // namespace

QString SoloLettere(const QString& cTesto)
{
    QString r = cTesto;
    for (QChar& c : r)
        if (!Lettera(c))
            c = u' ';
    return r;
}

QList<ParolaIndicizzata> IndicizzaTesto(QString cTesto)
{
    if (cTesto.isEmpty())
        return {};
    // A leading digit removes two characters: "3 Fatture" becomes "Fatture".
    if (cTesto.front() >= u'0' && cTesto.front() <= u'9') {
        cTesto.remove(0, 2);
        if (cTesto.isEmpty())
            return {};
    }
    // "Stampa  fatture" with two blanks gives the parts "Stampa", "" and "fatture"; the empty part
    // is in ParoleVuote and is skipped.
    const QStringList parti = SoloLettere(cTesto).split(u' ');
    QList<ParolaIndicizzata> tabella(parti.size());
    int n = 0;
    for (const QString& parte : parti) {
        if (ParoleVuote().contains(parte.toUpper()))
            continue;
        const QString parola = parte.toLower();
        // Drops every word of one or two letters, including those not in ParoleVuote.
        if (parola.size() <= 2)
            continue;
        // The last letter is dropped, then a trailing 'h' as well: "fatture" gives "fattur", and
        // "banche" gives "banch" and then "banc".
        QString radice = parola.left(parola.size() - 1);
        if (radice.endsWith(u'h'))
            radice.chop(1);
        // n counts only kept parts, so it never passes the table size.
        tabella[n++] = {parola, radice};
    }
    return tabella;
}

QStringList Radici(const QList<ParolaIndicizzata>& parole)
{
    QStringList r;
    for (const ParolaIndicizzata& p : parole) {
        // Every row after the first empty one is empty too, because rows are filled from the
        // front.
        if (p.cParola.isEmpty())
            break;
        r << p.cRadice;
    }
    return r;
}

} // namespace qv
