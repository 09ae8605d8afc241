/*
 * Builds a properties window that shows the program version, the program and data folders, and the
 * company and year in line. Each value is a read-only, selectable label beside its caption.
 * SchedaAzzera fills the values from LeggiValoriProprieta and finds each label again by its object
 * name etcLabel_N, so the numbers in the row table must match the ones SchedaAzzera uses. Escape
 * or Chiudi closes the window, which deletes itself on close. The first time it is shown, it
 * centres itself on its parent's window, below that window's menu bar.
 */
#include "shell/frmProprieta.h"

#include "shell/kxInformazioni.h"
#include "shell/kxProdotto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

frmProprieta::frmProprieta(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmProprieta"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Proprietà"));
    resize(PixelDaTwips(10110), PixelDaTwips(6135));

    auto* esterno = new QVBoxLayout(this);
    auto* scheda = new QGroupBox(QStringLiteral("Proprietà"), this);
    scheda->setObjectName(QStringLiteral("corInput_0"));
    esterno->addWidget(scheda);
    auto* griglia = new QGridLayout(scheda);
    // Only the value column stretches, so the boxed labels take all the extra width.
    griglia->setColumnStretch(1, 1);

    // nValore is the number that Valore and SchedaAzzera look up: 9, 11, 12, 13 and 15.
    const struct { int nCaption; const char* cCaption; int nValore; } righe[] = {
        {0, "Versione del programma", 9},
        {2, "Percorso programma", 11},
        {3, "Percorso archivi", 12},
        {4, "Azienda in linea", 13},
        {6, "Esercizio", 15},
    };
    int r = 0;
    for (const auto& riga : righe) {
        auto* c = new QLabel(QString::fromUtf8(riga.cCaption), scheda);
        c->setObjectName(QStringLiteral("etcLabel_%1").arg(riga.nCaption));
        auto* v = new QLabel(scheda);
        v->setObjectName(QStringLiteral("etcLabel_%1").arg(riga.nValore));
        v->setFrameShape(QFrame::Box);
        // Plain text keeps paths and names from being read as rich text, and being selectable lets
        // the user copy them.
        v->setTextFormat(Qt::PlainText);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        griglia->addWidget(c, r, 0);
        griglia->addWidget(v, r, 1);
        ++r;
    }
    // The stretch on the row after the last one keeps the rows packed at the top of the card.
    griglia->setRowStretch(r, 1);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    chiudi->setObjectName(QStringLiteral("cmdChiudi"));
    chiudi->setDefault(true);
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    pulsanti->addWidget(chiudi);
    esterno->addLayout(pulsanti);
    // Must run after the loop: Valore finds labels by name, and returns nullptr before they exist.
    SchedaAzzera();
}

void frmProprieta::keyPressEvent(QKeyEvent* e)
{
    // Only a bare Escape closes the window; Escape with a modifier goes on to QWidget.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Opens centred on the main window, below its menu bar.
void frmProprieta::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Positions the window only once, so showing it again does not move it back. Without a parent,
    // it keeps the default place.
    if (m_lPosizionata || !parentWidget())
        return;
    m_lPosizionata = true;
    const QWidget* finestra = parentWidget()->window();
    QRect area = finestra->geometry();
    if (const auto* m = qobject_cast<const QMainWindow*>(finestra); m && m->menuWidget())
        area.setTop(area.top() + m->menuWidget()->height());
    QRect r = frameGeometry();
    r.moveCenter(area.center());
    // A window taller than the area is held at the area's top. For example, with the area at
    // 30..530 (centre 280) and a window 600 high, the centred top -20 becomes 30.
    r.moveTop(qMax(r.top(), area.top()));
    move(r.topLeft());
}

QLabel* frmProprieta::Valore(int nIndice) const
{
    // This gives nullptr for any number without a label, and SchedaAzzera calls setText on the
    // result unchecked.
    return findChild<QLabel*>(QStringLiteral("etcLabel_%1").arg(nIndice));
}

void frmProprieta::SchedaAzzera()
{
    const ValoriProprieta v = LeggiValoriProprieta();
    Valore(9)->setText(v.cVersione);
    Valore(11)->setText(v.cPercorsoProgramma);
    Valore(12)->setText(v.cPercorsoArchivi);
    Valore(13)->setText(v.cAzienda);
    // With no company in line, label 15 keeps its previous text, which is empty on the first fill.
    if (v.lAziendaInLinea)
        Valore(15)->setText(v.cEsercizio);
}

} // namespace qv
