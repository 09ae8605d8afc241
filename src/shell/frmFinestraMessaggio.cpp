/*
 * Builds the modal message window from the data LeggiDatiFinestraMessaggio returns. It measures
 * the title and message in twips and hands these measures, with the screen size, to
 * CalcolaLayoutMessaggio. It then places the title, text, one icon, a grey band and the chosen
 * buttons at the layout's rectangles. Every known button is created hidden; only those in the
 * layout are shown, with tab order and first focus taken from the layout's order. Keys reach
 * TrattaTasto both from the dialog and, through an event filter, from the buttons. Closing calls
 * ScaricaFinestraMessaggio once, with the code of the button pressed.
 */
#include "shell/frmFinestraMessaggio.h"

#include "core/kxMessaggio.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <cmath>

namespace qv {

namespace {

// The window's measures include a dialog frame (borders and title bar); the client area is
// what is left of them.
constexpr int nCorniceLarghezza = 90;
// Twips taken off the layout's outer width and height in the constructor's last step, to give the
// fixed client size.
constexpr int nCorniceAltezza = 375;

// Turns CRLF and lone CR into LF, so splitting on '\n' and the label both see the same breaks.
// CRLF is replaced first, so it yields one break and not two.
QString ANuoveRighe(QString c)
{
    c.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    c.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return c;
}

// Width of a text on one line (its widest line), in twips.
int LarghezzaTwip(const QString& cTesto, const QFont& font)
{
    const QFontMetricsF fm(font);
    qreal nMax = 0;
    for (const QString& riga : ANuoveRighe(cTesto).split(QLatin1Char('\n')))
        nMax = std::max(nMax, fm.horizontalAdvance(riga));
    // An empty text, or one made only of empty lines, measures 0 rather than one spare pixel.
    // Otherwise, a widest line of 120.3 px gives (121 + 1) * nTwipPerPixel.
    if (nMax <= 0)
        return 0;
    // One pixel to spare, so that a text given exactly its width stays on one line.
    return (static_cast<int>(std::ceil(nMax)) + 1) * nTwipPerPixel;
}

// Starts from the application font, so the family follows the platform; only the size and the
// weight are set.
QFont FontFinestra(int nPunti, bool lGrassetto)
{
    QFont f = QApplication::font();
    f.setPointSize(nPunti);
    f.setBold(lGrassetto);
    return f;
}

// Icon codes 1 to 4 map to the style's critical, question, warning and information pictures. Any
// other code, 0 included, gives an empty pixmap.
QPixmap ImmagineIcona(QStyle* stile, int nIcona, int nLato)
{
    QStyle::StandardPixmap sp;
    switch (nIcona) {
    case 1: sp = QStyle::SP_MessageBoxCritical; break;
    case 2: sp = QStyle::SP_MessageBoxQuestion; break;
    case 3: sp = QStyle::SP_MessageBoxWarning; break;
    case 4: sp = QStyle::SP_MessageBoxInformation; break;
    default: return QPixmap();
    }
    return stile->standardIcon(sp).pixmap(nLato, nLato);
}

} // namespace

// Word-wraps each paragraph at the given width and counts the lines QTextLayout creates. An empty
// paragraph still counts as one line, so "a\n\nb" is at least three lines.
int RigheTestoAvvolto(const QString& cTesto, const QFont& font, int nLarghezzaPixel)
{
    int nRighe = 0;
    QTextOption opzioni;
    opzioni.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragrafo : ANuoveRighe(cTesto).split(QLatin1Char('\n'))) {
        QTextLayout layout(paragrafo, font);
        layout.setTextOption(opzioni);
        layout.beginLayout();
        int n = 0;
        for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine()) {
            riga.setLineWidth(nLarghezzaPixel);
            ++n;
        }
        layout.endLayout();
        nRighe += std::max(n, 1);
    }
    return nRighe;
}

frmFinestraMessaggio::frmFinestraMessaggio(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmFinestraMessaggio"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    // All inputs are read once here. The labels and layout below use these copies only.
    const DatiFinestraMessaggio dati = LeggiDatiFinestraMessaggio();
    const QString cTitolo = ANuoveRighe(TitoloMessaggioSenzaForm(dati.cTitolo));
    const QString cMessaggio = ANuoveRighe(dati.cMessaggio);
    const QFont fontTitolo = FontFinestra(12, true);
    const QFont fontMessaggio = FontFinestra(dati.nFontSize, false);

    MisureMessaggio misure;
    QString cTitoloUnaRiga = cTitolo;
    // The title is measured as one line, with its breaks turned into spaces, while the label still
    // shows the breaks.
    cTitoloUnaRiga.replace(QLatin1Char('\n'), QLatin1Char(' '));
    misure.nLarghezzaTitolo = LarghezzaTwip(cTitoloUnaRiga, fontTitolo);
    misure.nLarghezzaMessaggio = LarghezzaTwip(cMessaggio, fontMessaggio);
    // Line height in twips, from the font's line spacing, so the layout can turn a line count into
    // a height.
    misure.nAltezzaRiga = QFontMetrics(fontMessaggio).lineSpacing() * nTwipPerPixel;
    // Lets the layout ask how many lines the message takes at each width it tries. The lambda
    // holds locals by reference, so it is usable only while this constructor runs.
    misure.RigheA = [&](int nLarghezza) {
        return RigheTestoAvvolto(cMessaggio, fontMessaggio, PixelDaTwip(nLarghezza));
    };
    // Falls back to the primary screen when the window has none yet, and to 1024x768 when there is
    // no screen at all.
    const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize sz = schermo ? schermo->size() : QSize(1024, 768);
    m_layout = CalcolaLayoutMessaggio(dati.nCodice, ClasseSchermoMessaggio(sz.width(), sz.height()), misure);

    // Shown as plain text, so that an ampersand or markup shows as written.
    m_etcTitolo = new QLabel(this);
    m_etcTitolo->setObjectName(QStringLiteral("etcTitolo"));
    m_etcTitolo->setTextFormat(Qt::PlainText);
    m_etcTitolo->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_etcTitolo->setFont(fontTitolo);
    m_etcTitolo->setText(cTitolo);
    m_etcTitolo->setGeometry(PixelDaTwip(m_layout.rectTitolo));

    m_etcTestoMessaggio = new QLabel(this);
    m_etcTestoMessaggio->setObjectName(QStringLiteral("etcTestoMessaggio"));
    m_etcTestoMessaggio->setTextFormat(Qt::PlainText);
    m_etcTestoMessaggio->setAlignment((m_layout.lTestoASinistra ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop);
    m_etcTestoMessaggio->setWordWrap(true);
    m_etcTestoMessaggio->setFont(fontMessaggio);
    m_etcTestoMessaggio->setText(cMessaggio);
    m_etcTestoMessaggio->setGeometry(PixelDaTwip(m_layout.rectMessaggio));

    // Five picture labels, one per icon code from 0 to 4, all hidden. Only the one whose index
    // equals the layout's icon code is filled and shown, and only if its rectangle is not empty.
    for (int i = 0; i <= 4; ++i) {
        auto* pic = new QLabel(this);
        pic->setObjectName(QStringLiteral("picImmagine_%1").arg(i));
        pic->setAlignment(Qt::AlignCenter);
        pic->hide();
        if (i == m_layout.codice.nIcona && !m_layout.rectImmagine.isEmpty()) {
            const QRect r = PixelDaTwip(m_layout.rectImmagine);
            // The picture is 4 pixels smaller than the rectangle's shorter side, which leaves a
            // margin inside the centred label.
            pic->setPixmap(ImmagineIcona(style(), i, std::min(r.width(), r.height()) - 4));
            pic->setToolTip(DescrizioneIconaMessaggio(i));
            pic->setGeometry(r);
            pic->show();
        }
    }

    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setStyleSheet(QStringLiteral("QFrame#Shape1 { background-color: #E0E0E0; border: 1px solid white; }"));
    shape->setGeometry(PixelDaTwip(m_layout.rectFascia));
    // Lowered beneath the labels and pictures already created, so the band acts as their
    // background.
    shape->lower();

    const QFont fontPulsanti = FontFinestra(12, true);
    QHash<QString, QPushButton*> perNome;
    for (const PulsanteMessaggio& d : TuttiPulsantiMessaggio()) {
        auto* p = new QPushButton(d.cCaption, this);
        p->setObjectName(d.cNome);
        p->setFont(fontPulsanti);
        // Neither auto-default nor default: Return and Enter are handled by TrattaTasto on the
        // focused button, not by QDialog's default button.
        p->setAutoDefault(false);
        p->setDefault(false);
        QPalette pp = p->palette();
        pp.setColor(QPalette::Button, Qt::white);
        p->setPalette(pp);
        p->hide();
        // The filter sends each button's key presses to TrattaTasto before the button itself
        // handles them.
        p->installEventFilter(this);
        const int nRisultato = d.nRisultato;
        // The result code is captured by value. accept then ends exec, and done passes the code
        // on.
        connect(p, &QPushButton::clicked, this, [this, nRisultato] {
            m_nRisultato = nRisultato;
            accept();
        });
        perNome.insert(d.cNome, p);
    }
    // Buttons are shown in layout order, so m_pulsanti holds them left to right and the indices in
    // ordine point into it.
    for (const PulsanteDisposto& d : m_layout.pulsanti) {
        QPushButton* p = perNome.value(d.pulsante.cNome);
        p->setGeometry(PixelDaTwip(d.rect));
        p->show();
        m_pulsanti << p;
    }
    // Links the tab order pair by pair along ordine; the first entry of ordine gets the first
    // focus.
    for (int i = 1; i < m_layout.ordine.size(); ++i)
        setTabOrder(m_pulsanti[m_layout.ordine[i - 1]], m_pulsanti[m_layout.ordine[i]]);
    if (!m_layout.ordine.isEmpty()) {
        m_pIniziale = m_pulsanti[m_layout.ordine.first()];
        m_pIniziale->setFocus();
    }

    setWindowTitle(m_layout.cCaption);
    // The layout's measures include the frame, so the frame is subtracted before converting to
    // pixels.
    setFixedSize(PixelDaTwip(m_layout.nLarghezza - nCorniceLarghezza),
                 PixelDaTwip(m_layout.nAltezza - nCorniceAltezza));
}

QPushButton* frmFinestraMessaggio::Pulsante(const QString& cNome) const
{
    // Looks among direct children by objectName, which each button took from its table entry.
    return findChild<QPushButton*>(cNome, Qt::FindDirectChildrenOnly);
}

void frmFinestraMessaggio::done(int r)
{
    // The flag makes the inputs be emptied and the result stored only on the first done, even if
    // done runs again.
    if (!m_lScaricata) {
        m_lScaricata = true;
        ScaricaFinestraMessaggio(m_nRisultato);
    }
    QDialog::done(r);
}

void frmFinestraMessaggio::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    if (const QScreen* s = screen()) {
        QRect r = frameGeometry();
        // Centres the whole frame, title bar included, on the available area. Focus is then set
        // again on the first button.
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    if (m_pIniziale)
        m_pIniziale->setFocus();
}

void frmFinestraMessaggio::Premi(QPushButton* p)
{
    // Clicks only a button that is shown and enabled, so the key of a hidden button does nothing.
    if (p && p->isVisibleTo(this) && p->isEnabled())
        p->click();
}

bool frmFinestraMessaggio::TrattaTasto(QKeyEvent* ev)
{
    const int nTasto = ev->key();
    // Esc is always consumed, even with no cancel button, so QDialog never turns it into a reject.
    if (nTasto == Qt::Key_Escape) {
        // Esc cancels only where there is a cancel button.
        Premi(Pulsante(QStringLiteral("cmdCancel")));
        return true;
    }
    // Only a shown button that has the focus is pressed. With Alt or Ctrl held, the key is not
    // handled here and falls through to QDialog, since it is no letter.
    if ((nTasto == Qt::Key_Return || nTasto == Qt::Key_Enter) &&
        !(ev->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        if (auto* p = qobject_cast<QPushButton*>(focusWidget()); p && m_pulsanti.contains(p))
            Premi(p);
        return true;
    }
    QChar cTasto;
    // Alt with a letter maps the key code to its lower-case letter: for example, Alt+S gives 's'.
    // Without Alt or Ctrl, the typed character itself is used, so an upper-case letter typed with
    // Shift matches no lower-case key.
    if (ev->modifiers() & Qt::AltModifier) {
        // Alt with the underlined letter of a caption.
        if (nTasto >= Qt::Key_A && nTasto <= Qt::Key_Z)
            cTasto = QLatin1Char(char('a' + (nTasto - Qt::Key_A)));
    } else if (!(ev->modifiers() & Qt::ControlModifier) && ev->text().size() == 1) {
        // Plain letters, lower case only.
        cTasto = ev->text().at(0);
    }
    if (cTasto.isNull())
        return false;
    // The first laid-out button whose access letter matches is pressed. A letter that matches no
    // button returns false, so it reaches QDialog.
    for (const PulsanteDisposto& d : m_layout.pulsanti) {
        if (d.pulsante.cTasto == cTasto) {
            Premi(Pulsante(d.pulsante.cNome));
            return true;
        }
    }
    return false;
}

bool frmFinestraMessaggio::eventFilter(QObject* obj, QEvent* ev)
{
    // Only key presses on the shown buttons are filtered. Whatever TrattaTasto handles is stopped
    // before the button sees it.
    if (ev->type() == QEvent::KeyPress && m_pulsanti.contains(obj))
        return TrattaTasto(static_cast<QKeyEvent*>(ev));
    return QDialog::eventFilter(obj, ev);
}

void frmFinestraMessaggio::keyPressEvent(QKeyEvent* ev)
{
    if (!TrattaTasto(ev))
        QDialog::keyPressEvent(ev);
}

void InstallaFinestraMessaggio()
{
    // The handler ignores its arguments. It returns Risultato, which keeps its initial value when
    // the window closes without a button.
    ImpostaGestoreMessaggi([](const QString&, int, const QString&, int) {
        // The window reads what MostraMessaggio stored in ParametriGlobali.
        frmFinestraMessaggio finestra;
        finestra.exec();
        return finestra.Risultato();
    });
}

} // namespace qv
