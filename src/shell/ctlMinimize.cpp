#include "shell/ctlMinimize.h"

#include "shell/kxProdotto.h"

#include <QStyle>

namespace qv {

ctlMinimize::ctlMinimize(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    setAutoRaise(false);
    setFixedSize(PixelDaTwips(LARGHEZZA), PixelDaTwips(ALTEZZA));
}

void ctlMinimize::ImpostaTitolo(const QString& cTitolo)
{
    m_titolo = cTitolo;
    // The title is shown whole in the tooltip and cut to the button's width on its face.
    setToolTip(cTitolo);
    setText(fontMetrics().elidedText(cTitolo, Qt::ElideRight, width() - iconSize().width() - 12));
}

} // namespace qv
