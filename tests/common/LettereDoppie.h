#pragma once
// The access letters (Alt plus the letter after "&") that two buttons shown in one window share:
// with two of them the key only moves the focus between them.

#include <QAbstractButton>
#include <QMap>
#include <QStringList>
#include <QWidget>

namespace qvtest {

// One line per shared letter: "a: &Annulla, &Aggiungi".
inline QStringList LettereDoppie(const QWidget* finestra)
{
    QMap<QChar, QStringList> perLettera;
    for (const QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(finestra) || !b->isEnabled())
            continue;
        const QString t = b->text();
        for (qsizetype i = t.indexOf(u'&'); i >= 0 && i + 1 < t.size(); i = t.indexOf(u'&', i + 2)) {
            if (t[i + 1] != u'&') {
                perLettera[t[i + 1].toLower()] << t;
                break;
            }
        }
    }
    QStringList r;
    for (auto it = perLettera.cbegin(); it != perLettera.cend(); ++it)
        if (it.value().size() > 1)
            r << QString(it.key()) + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    return r;
}

} // namespace qvtest
