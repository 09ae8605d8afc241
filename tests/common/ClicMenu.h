#pragma once
// A click on an item of a form's side menu as the mouse gives it: the pointer is moved over the
// item's label until the label reports the link under it, then pressed and released there, so
// the command runs from inside the label's own event handling, as it does for the user.

#include "framework/kxPannelloMenu.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QPointF>

namespace qvtest {

// False when the panel has no such item or its link is not found under the pointer.
inline bool ClicMenuReale(qv::kxPannelloMenu* pannello, const QString& cId, const QString& cLink)
{
    auto* l = qobject_cast<QLabel*>(pannello->Elemento(cId));
    if (!l || !l->isVisible())
        return false;
    QString cSotto;
    const auto c = QObject::connect(l, &QLabel::linkHovered, l, [&cSotto](const QString& h) { cSotto = h; });
    const auto evento = [l](QEvent::Type t, QPointF p, Qt::MouseButtons b) {
        QMouseEvent e(t, p, l->mapToGlobal(p), t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, b, Qt::NoModifier);
        QApplication::sendEvent(l, &e);
    };
    QPointF trovato(-1, -1);
    for (int y = 1; y < l->height() && trovato.x() < 0; y += 2)
        for (int x = 1; x < l->width() && trovato.x() < 0; x += 3) {
            cSotto.clear();
            evento(QEvent::MouseMove, QPointF(x, y), Qt::NoButton);
            if (cSotto == cLink)
                trovato = QPointF(x, y);
        }
    QObject::disconnect(c);
    if (trovato.x() < 0)
        return false;
    evento(QEvent::MouseButtonPress, trovato, Qt::LeftButton);
    evento(QEvent::MouseButtonRelease, trovato, Qt::NoButton);
    return true;
}

// The same click delivered from inside a running event loop, as the program's own loop does:
// what the command lets through (the pending events, a deletion asked for) happens there.
inline bool ClicMenuNelCiclo(qv::kxPannelloMenu* pannello, const QString& cId, const QString& cLink)
{
    bool lFatto = false;
    QEventLoop ciclo;
    QMetaObject::invokeMethod(
        &ciclo,
        [&] {
            lFatto = ClicMenuReale(pannello, cId, cLink);
            ciclo.quit();
        },
        Qt::QueuedConnection);
    ciclo.exec();
    return lFatto;
}

} // namespace qvtest
