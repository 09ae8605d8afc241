/*
 * Runs a nested event loop while a window is shown application-modal. The loop ends when the
 * program itself hides the window or the window is destroyed, then the window's previous modality
 * is put back.
 */
#include "shell/kxModale.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace qv {

namespace {

class FineAlNascondere : public QObject {
public:
    explicit FineAlNascondere(QEventLoop& c) : ciclo(c) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only the program hides it: the window manager minimising it sends a hide of its own.
        if (e->type() == QEvent::Hide && !e->spontaneous())
            ciclo.quit();
        return false;
    }
    QEventLoop& ciclo;
};

} // namespace

void MostraModaleFinoAChiusura(QWidget* form)
{
    QEventLoop ciclo;
    FineAlNascondere fine(ciclo);
    const QPointer<QWidget> vivo(form);
    form->installEventFilter(&fine);
    QObject::connect(form, &QObject::destroyed, &ciclo, &QEventLoop::quit);
    const Qt::WindowModality precedente = form->windowModality();
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    // If showing already hid or destroyed the window, no later event would end the loop, so it is
    // not entered.
    if (vivo && vivo->isVisible())
        ciclo.exec();
    // The QPointer is null once the window is destroyed, so a freed widget is never touched.
    if (vivo) {
        vivo->removeEventFilter(&fine);
        vivo->setWindowModality(precedente);
    }
}

} // namespace qv
