/*
 * Turns each entry of a layout table into a widget on the card. Crea picks the widget class from
 * the entry's kind, Stile applies bold, point size and colours, and CostruisciScheda places each
 * widget and records it by name and by field. Entries are built in table order, and a frame is
 * looked up only among widgets already built, so a frame must come before the entries that name
 * it; otherwise those entries go directly on the card.
 */
#include "framework/CostruttoreScheda.h"

#include "framework/kxDisposizione.h"
#include "framework/kxGriglia.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace qv {

namespace {

QWidget* Crea(const ControlloScheda& c, QWidget* parent)
{
    switch (c.nTipo) {
    case TipoControllo::Etichetta: {
        auto* l = new QLabel(c.cCaption, parent);
        // Right wins over centre when both style bits are set; neither bit gives left.
        Qt::Alignment a = (c.nStile & scDestra) ? Qt::AlignRight : (c.nStile & scCentro) ? Qt::AlignHCenter : Qt::AlignLeft;
        l->setAlignment(a | Qt::AlignVCenter);
        l->setWordWrap(c.nStile & scACapo);
        return l;
    }
    case TipoControllo::Casella: {
        auto* t = new QLineEdit(parent);
        t->setText(c.cCaption);
        return t;
    }
    case TipoControllo::Spunta:
        return new QCheckBox(c.cCaption, parent);
    case TipoControllo::Cornice:
        return new QFrame(parent);
    case TipoControllo::Linea: {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::HLine);
        return f;
    }
    case TipoControllo::PulsanteStrumento: {
        auto* b = new QToolButton(parent);
        b->setText(c.cCaption);
        return b;
    }
    }
    // Reached for a kind the switch does not name: an empty plain widget still gets its name,
    // geometry and style.
    return new QWidget(parent);
}

void Stile(QWidget* w, const ControlloScheda& c)
{
    // Font and palette are copied and set back only when a setting asks for it, so other widgets
    // keep what they inherit from their parent.
    if ((c.nStile & scGrassetto) || c.nPunti > 0) {
        QFont f = w->font();
        if (c.nStile & scGrassetto)
            f.setBold(true);
        if (c.nPunti > 0)
            f.setPointSizeF(c.nPunti);
        w->setFont(f);
    }
    // A negative text colour means none; a background needs both autoFillBackground and the Window
    // role.
    if (c.nColoreTesto >= 0 || (c.nStile & scSfondo)) {
        QPalette p = w->palette();
        if (c.nColoreTesto >= 0)
            p.setColor(QPalette::WindowText, ColoreVB(c.nColoreTesto));
        if (c.nStile & scSfondo) {
            w->setAutoFillBackground(true);
            p.setColor(QPalette::Window, ColoreVB(c.nColoreSfondo));
        }
        w->setPalette(p);
    }
}

} // namespace

SchedaCostruita CostruisciScheda(QWidget* scheda, const DisposizioneScheda& d)
{
    SchedaCostruita s;
    // Problems in the table are only logged with the card's name, and building carries on.
    for (const QString& cErrore : VerificaDisposizione(d))
        qWarning("%s: %s", qPrintable(scheda->objectName()), qPrintable(cErrore));
    for (const ControlloScheda& c : d) {
        QWidget* parent = scheda;
        if (!c.cCornice.isEmpty())
            if (QWidget* f = s.m_controlli.value(c.cCornice))
                parent = f;
        QWidget* w = Crea(c, parent);
        w->setObjectName(c.cNome);
        w->setGeometry(RettangoloPixel(c.rettangolo));
        Stile(w, c);
        // On a repeated name the map keeps the later widget.
        s.m_controlli.insert(c.cNome, w);
        if (!c.cCampo.isEmpty())
            s.m_campi.insert(c.cCampo, w);
    }
    return s;
}

} // namespace qv
