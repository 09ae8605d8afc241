/*
 * Adapts QLabel widgets to the EtichettaDecodifica interface and builds the card-mode surroundings
 * of the decode engine. EtichettaRegola turns a rule element into an EtichettaQt, AmbienteScheda
 * puts that lookup, the form's window title and the record-opening callback into an
 * AmbienteDecodifica, and DecodificaCampo with a host hands the field to the engine only when it
 * has rules. Tag and auto-size are dynamic properties of the QLabel itself, so a new EtichettaQt
 * made on each lookup sees what earlier runs stored. Widths cross the interface in twips and are
 * converted with PixelDa and TwipsDa.
 */
#include "framework/kxDecodificaQt.h"

#include "framework/DatoScheda.h"
#include "framework/kxDisposizione.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace qv {

namespace {
constexpr char cProprietaTag[] = "Tag";
constexpr char cProprietaAutoSize[] = "AutoSize";
} // namespace

EtichettaQt::EtichettaQt(QLabel* etichetta) : m_etichetta(etichetta)
{
    // Plain text, so a description containing "<" or "&" is shown literally and never read as rich
    // text.
    if (m_etichetta)
        m_etichetta->setTextFormat(Qt::PlainText);
}

QString EtichettaQt::Tag() const { return m_etichetta ? m_etichetta->property(cProprietaTag).toString() : QString(); }

void EtichettaQt::ImpostaTag(const QString& cTag)
{
    if (m_etichetta)
        m_etichetta->setProperty(cProprietaTag, cTag);
}

// Pixels times 15: a label 100 px wide reads as 1500 twips.
int EtichettaQt::Larghezza() const { return m_etichetta ? TwipsDa(m_etichetta->width()) : 0; }

void EtichettaQt::ImpostaLarghezza(int nTwips)
{
    // PixelDa rounds to the nearest pixel, so 1000 twips become 67 px (66.67); the height is left
    // unchanged.
    if (m_etichetta)
        m_etichetta->resize(PixelDa(nTwips), m_etichetta->height());
}

QString EtichettaQt::Caption() const { return m_etichetta ? m_etichetta->text() : QString(); }

void EtichettaQt::ImpostaCaption(const QString& cCaption)
{
    if (!m_etichetta)
        return;
    m_etichetta->setText(cCaption);
    // Every caption change refits the width when auto-size is on.
    Adatta();
}

// isHidden looks only at the label's own flag, so a label the rule has shown counts as visible
// even while its form is not yet on screen.
bool EtichettaQt::Visibile() const { return m_etichetta && !m_etichetta->isHidden(); }

void EtichettaQt::ImpostaVisibile(bool lVisibile)
{
    if (m_etichetta)
        m_etichetta->setVisible(lVisibile);
}

bool EtichettaQt::AutoSize() const { return m_etichetta && m_etichetta->property(cProprietaAutoSize).toBool(); }

void EtichettaQt::ImpostaAutoSize(bool lAutoSize)
{
    if (!m_etichetta)
        return;
    m_etichetta->setProperty(cProprietaAutoSize, lAutoSize);
    Adatta();
}

// With auto-size the width follows the text; the height stays as the form laid it out.
void EtichettaQt::Adatta()
{
    if (AutoSize())
        m_etichetta->resize(m_etichetta->sizeHint().width(), m_etichetta->height());
}

void EtichettaQt::ImpostaBordo(bool lBordo)
{
    if (m_etichetta)
        m_etichetta->setFrameShape(lBordo ? QFrame::Box : QFrame::NoFrame);
}

void EtichettaQt::ImpostaOpaco(bool lOpaco)
{
    if (m_etichetta)
        m_etichetta->setAutoFillBackground(lOpaco);
}

void EtichettaQt::ImpostaColoreSfondo(uint32_t nRgb)
{
    if (!m_etichetta)
        return;
    QPalette p = m_etichetta->palette();
    // Alpha is forced opaque over the 0xRRGGBB value; the colour shows only once ImpostaOpaco has
    // turned on autoFillBackground.
    p.setColor(QPalette::Window, QColor::fromRgb(QRgb(0xFF000000u | nRgb)));
    m_etichetta->setPalette(p);
}

void EtichettaQt::ImpostaSuggerimento(const QString& cTesto)
{
    if (m_etichetta)
        m_etichetta->setToolTip(cTesto);
}

std::shared_ptr<EtichettaDecodifica> EtichettaRegola(const QVariant& vElemento, QWidget* host)
{
    QLabel* l = nullptr;
    // A label object in the element is used directly; a string is an objectName searched among all
    // descendants of host. A non-label object, an empty name, a missing host or any other type
    // gives null.
    if (vElemento.metaType().flags() & QMetaType::PointerToQObject)
        l = qobject_cast<QLabel*>(vElemento.value<QObject*>());
    else if (vElemento.metaType().id() == QMetaType::QString && host && !vElemento.toString().isEmpty())
        l = host->findChild<QLabel*>(vElemento.toString());
    if (!l)
        return nullptr;
    return std::make_shared<EtichettaQt>(l);
}

AmbienteDecodifica AmbienteScheda(QWidget* host, std::function<void(long nId)> modificaScheda)
{
    AmbienteDecodifica a;
    // QPointer makes the stored lambda see null instead of a dangling pointer if the form is
    // destroyed first; EtichettaRegola then finds no label.
    QPointer<QWidget> h(host);
    a.cTitolo = host ? host->windowTitle() : QString();
    a.etichetta = [h](const QVariant& v) { return EtichettaRegola(v, h); };
    a.modificaScheda = std::move(modificaScheda);
    return a;
}

int DecodificaCampo(DatoScheda& dato, QWidget* host, std::function<void(long nId)> modificaScheda)
{
    // A field without rules is accepted without building the surroundings.
    if (!dato.HaRegole())
        return edAccettato;
    return DecodificaCampo(dato, AmbienteScheda(host, std::move(modificaScheda)));
}

} // namespace qv
