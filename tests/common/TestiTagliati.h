#pragma once
// The texts of a form that do not fit the room they have at the default font: labels, check
// boxes, option buttons, push buttons, drop-down lists and the column headers of grids and lists; and the texts
// that cover one another. Only what the form shows is looked at (a hidden page or label is not).

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

namespace qvtest {

// One line per text cut short: "name 'text' needs WxH, has WxH".
inline QStringList TestiTagliati(const QWidget* form)
{
    QStringList r;
    const auto segnala = [&r](const QWidget* w, const QString& cTesto, QSize serve) {
        r << QStringLiteral("%1 '%2' needs %3x%4, has %5x%6")
                 .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(),
                      cTesto)
                 .arg(serve.width())
                 .arg(serve.height())
                 .arg(w->width())
                 .arg(w->height());
    };
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        // Hidden, or moved out of the window (a card put aside).
        if (!w->isVisibleTo(form) || !QRect(w->mapTo(form, QPoint(0, 0)), w->size()).intersects(form->rect()))
            continue;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->text().trimmed().isEmpty())
                continue;
            const QSize serve = l->wordWrap() ? QSize(l->width(), l->heightForWidth(l->width())) : l->sizeHint();
            if (serve.width() > l->width() || serve.height() > l->height())
                segnala(l, l->text(), serve);
        } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            const auto* b = static_cast<const QAbstractButton*>(w);
            const QSize serve = b->sizeHint();
            if (!b->text().isEmpty() && (serve.width() > b->width() || serve.height() > b->height()))
                segnala(b, b->text(), serve);
        } else if (const auto* cb = qobject_cast<const QComboBox*>(w)) {
            // Room for the longest choice beside the arrow.
            const QSize serve = cb->sizeHint();
            if (cb->count() > 0 && serve.width() > cb->width())
                segnala(cb, cb->currentText(), serve);
        } else if (const auto* p = qobject_cast<const QPushButton*>(w)) {
            // Room for the text inside the button's frame.
            QString c = p->text();
            c.remove(u'&');
            const QSize serve(QFontMetrics(p->font()).horizontalAdvance(c) + 4, QFontMetrics(p->font()).height());
            if (!c.isEmpty() && (serve.width() > p->width() || serve.height() > p->height()))
                segnala(p, p->text(), serve);
        } else if (const auto* h = qobject_cast<const QHeaderView*>(w)) {
            if (h->orientation() != Qt::Horizontal || !h->model())
                continue;
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                    continue;
                const QString c = h->model()->headerData(i, Qt::Horizontal).toString();
                const int nServe = h->sectionSizeHint(i);
                if (!c.isEmpty() && nServe > h->sectionSize(i))
                    r << QStringLiteral("%1 column '%2' needs %3, has %4")
                             .arg(h->parentWidget() ? h->parentWidget()->objectName() : QString(), c)
                             .arg(nServe)
                             .arg(h->sectionSize(i));
            }
        }
    }
    return r;
}

// One line per pair of texts that cover each other on screen: "a 'text' covers b 'text'". The
// texts are those of labels, buttons, check boxes and line boxes shown in the form; a widget and
// one inside it are no pair.
inline QStringList TestiCoperti(const QWidget* form)
{
    struct Testo {
        const QWidget* w;
        QString c;
        QRect r;
    };
    QList<Testo> testi;
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form))
            continue;
        QString c;
        if (const auto* l = qobject_cast<const QLabel*>(w))
            c = l->text();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            c = b->text();
        else if (qobject_cast<const QLineEdit*>(w))
            c = QStringLiteral("<casella>");
        if (c.trimmed().isEmpty())
            continue;
        // The part of the widget its containers let show.
        QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
        for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
            r &= QRect(p->mapTo(form, QPoint(0, 0)), p->size());
        if (!r.isEmpty())
            testi.append({w, c, r});
    }
    QStringList r;
    for (int i = 0; i < testi.size(); ++i)
        for (int j = i + 1; j < testi.size(); ++j) {
            const Testo& a = testi[i];
            const Testo& b = testi[j];
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w))
                continue;
            const QRect x = a.r & b.r;
            // Frames that only touch are no cover.
            if (x.width() > 2 && x.height() > 2)
                r << QStringLiteral("%1 '%2' covers %3 '%4'")
                         .arg(a.w->objectName(), a.c, b.w->objectName(), b.c);
        }
    return r;
}

} // namespace qvtest
