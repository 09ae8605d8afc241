/*
 * Inline helpers that create Qt widgets on a parent and place them in twips, converted to pixels
 * by RettangoloPixel. Each helper returns the new widget, which its parent owns through Qt's
 * object tree. Object names are set on the widgets that the forms look up later by name, either
 * through m_campi or through findChild.
 */
#pragma once
// Small helpers the company forms build their cards with: frames, labels and fields placed
// at twips inside their parent.

#include "framework/kxDisposizione.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace qv {

inline QFrame* CorniceAzienda(const QString& cNome, QWidget* parent, const QColor& sfondo = QColor())
{
    auto* f = new QFrame(parent);
    f->setObjectName(cNome);
    // The default invalid colour leaves the frame's palette and fill untouched.
    if (sfondo.isValid()) {
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, sfondo);
        f->setPalette(p);
    }
    return f;
}

template <typename W>
W* InTwip(W* w, int x, int y, int larghezza, int altezza)
{
    // x, y, width and height are all in twips; a 1500-wide label is converted to pixels as a whole
    // rectangle.
    w->setGeometry(RettangoloPixel(QRect(x, y, larghezza, altezza)));
    return w;
}

inline QLabel* EtichettaAzienda(const QString& c, QWidget* parent, int x, int y, int larghezza = 1500,
                                bool lGrassetto = false)
{
    // Labels use a fixed height of 285 twips, the same as the single-line fields.
    auto* l = InTwip(new QLabel(c, parent), x, y, larghezza, 285);
    if (lGrassetto) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

inline QLineEdit* CampoAzienda(const QString& cNome, QWidget* parent, int x, int y, int larghezza, int altezza = 285)
{
    auto* e = InTwip(new QLineEdit(parent), x, y, larghezza, altezza);
    e->setObjectName(cNome);
    return e;
}

inline QCheckBox* CasellaAzienda(const QString& cNome, const QString& c, QWidget* parent, int x, int y, int larghezza)
{
    auto* k = InTwip(new QCheckBox(c, parent), x, y, larghezza, 285);
    k->setObjectName(cNome);
    // The height is raised to the size hint when 285 twips is shorter than the style needs, so the
    // box's text is not clipped.
    k->resize(k->width(), std::max(k->height(), k->sizeHint().height()));
    return k;
}

// A bordered label that shows the description of a code (hidden until there is one).
inline QLabel* DescrizioneCodice(const QString& cNome, QWidget* parent, int x, int y, int larghezza)
{
    auto* l = InTwip(new QLabel(parent), x, y, larghezza, 285);
    l->setObjectName(cNome);
    l->setFrameShape(QFrame::Box);
    l->hide();
    return l;
}

} // namespace qv
