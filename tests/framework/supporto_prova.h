#pragma once
// Shared by the tests that drive the developers' test form: its rows and keys on the form.

#include "core/kxRecordset.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace qvtest {

// Rows of the test form's table, read through the data layer.
inline int RigheProvaControllo()
{
    const QString rs = QStringLiteral("rsConta");
    qv::GuardiaRecordset g(rs);
    qv::ApriRecordset("dbProvaControllo", "SELECT Id FROM ProvaControllo", qv::adOpenStatic, qv::adLockReadOnly, rs);
    return qv::colRecordset(rs).RecordCount();
}

// A key pressed and released on the form, where the focus is.
inline void TastoSulFuoco(QWidget* h, int nTasto, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* w = h->focusWidget() ? h->focusWidget() : h;
    QKeyEvent p(QEvent::KeyPress, nTasto, m);
    QApplication::sendEvent(w, &p);
    QKeyEvent r(QEvent::KeyRelease, nTasto, m);
    QApplication::sendEvent(w, &r);
}

} // namespace qvtest
