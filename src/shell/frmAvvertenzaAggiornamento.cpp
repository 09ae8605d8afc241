/*
 * Builds the fixed-size advice dialog shown before an update. It has a boxed column of wrapped,
 * bold, plain-text labels taken from a static table, a horizontal rule, and two buttons. Each
 * table row carries an appearance that sets its label's size, alignment and colours. Only
 * "Aggiorna Programma" sets the confirmation flag before accepting; "Chiudi", Esc and the title
 * bar's close button all reject and leave the flag false. MostraAvvertenzaAggiornamento runs the
 * dialog modally and returns that flag, and showEvent centres the window on its screen each time
 * it appears.
 */
#include "shell/frmAvvertenzaAggiornamento.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qv {

namespace {

// How a row is drawn. Every row is bold. Titolo is 1.5 times the font size, centred, blue on grey
// with padding. Evidenza is 1.25 times and centred. GrassettoCentrato is only centred, and
// Grassetto keeps the default left alignment.
enum class Aspetto { Titolo, Evidenza, Grassetto, GrassettoCentrato };

struct Riga {
    const char* testo;
    Aspetto aspetto;
};

// The rows in display order. The loop numbers them as it goes, so the first becomes etcLabel_0,
// the second etcLabel_1, and so on. Their text is read as UTF-8, which the accented letters need.
const Riga RIGHE[] = {
    {"Cosa fare se il programma non si aggiorna?", Aspetto::Titolo},
    {"Perchè l'aggiornamento vada a buon fine, il programma deve accedere, via internet, al nostro server.",
     Aspetto::Grassetto},
    {"Tale accesso viene talvolta bloccato perchè i sistemi operativi, sempre di più (per fortuna!), aumentano i "
     "livelli di sicurezza.",
     Aspetto::Grassetto},
    {"Se, dopo alcuni tentativi di connessione, il programma torna al menù principale, senza visualizzare un "
     "qualsiasi messaggio di conferma, verificare il comportamento di:",
     Aspetto::Grassetto},
    {"Firewall e Antivirus", Aspetto::Evidenza},
    {"Sono i programmi maggiormente indiziati come responsabili del mancato aggiornamento!", Aspetto::Grassetto},
    {"Nella maggior parte dei casi è sufficiente disattivarli temporaneamente (solo pochi minuti).",
     Aspetto::Grassetto},
    {"Altrimenti, provare ad eseguire l'aggiornamento barrando, nella finestra successiva, la casella 'Scarica "
     "file (aggiornamento manuale)'.",
     Aspetto::Grassetto},
    {"I più esperti potranno 'insegnare' all'antivirus, a riconoscere il programma, inserendolo tra i programmi "
     "sicuri, risolvendo definitivamente il problema.",
     Aspetto::Grassetto},
    {"Se il problema persiste, contattare il nostro Servizio Assistenza.", Aspetto::GrassettoCentrato},
};

} // namespace

frmAvvertenzaAggiornamento::frmAvvertenzaAggiornamento(QWidget* pProprietario)
    : QDialog(pProprietario, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                 | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAvvertenzaAggiornamento"));
    setWindowTitle(QStringLiteral("Informazione sull' Aggiornamento Automatico del Programma"));
    // Autofill makes the dialog actually paint its background with the white Window colour set
    // just below.
    setAutoFillBackground(true);
    QPalette bianco = palette();
    bianco.setColor(QPalette::Window, Qt::white);
    setPalette(bianco);

    auto* riquadro = new QFrame(this);
    riquadro->setFrameShape(QFrame::Box);
    auto* testi = new QVBoxLayout(riquadro);
    testi->setSpacing(8);
    int n = 0;
    for (const Riga& r : RIGHE) {
        auto* l = new QLabel(QString::fromUtf8(r.testo), riquadro);
        l->setObjectName(QStringLiteral("etcLabel_%1").arg(n++));
        // Plain text, so an apostrophe, quote or any markup-like character shows as written.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        QFont f = l->font();
        f.setBold(true);
        switch (r.aspetto) {
        case Aspetto::Titolo:
            // Scaled from the label's current point size: for example 8 pt becomes 12 pt here, and
            // 10 pt after the 1.25 factor below.
            f.setPointSizeF(f.pointSizeF() * 1.5);
            l->setAlignment(Qt::AlignCenter);
            l->setAutoFillBackground(true);
            l->setStyleSheet(QStringLiteral("color: #0000C0; background-color: #E0E0E0; padding: 6px;"));
            break;
        case Aspetto::Evidenza:
            f.setPointSizeF(f.pointSizeF() * 1.25);
            l->setAlignment(Qt::AlignCenter);
            break;
        case Aspetto::GrassettoCentrato:
            l->setAlignment(Qt::AlignCenter);
            break;
        case Aspetto::Grassetto:
            break;
        }
        l->setFont(f);
        testi->addWidget(l);
    }

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);

    auto* cmdOK = new QPushButton(QStringLiteral("Aggiorna &Programma"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdAnnulla = new QPushButton(QStringLiteral("Chiu&di"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    // The flag is set before accept, so AggiornamentoConfermato already reads true when exec
    // returns.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        m_lAggiornamentoConfermato = true;
        accept();
    });
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdAnnulla);

    auto* principale = new QVBoxLayout(this);
    principale->addWidget(riquadro);
    principale->addWidget(linea);
    principale->addLayout(pulsanti);

    // 9000 twips wide, at 15 twips a pixel.
    riquadro->setFixedWidth(600);
    // sizeHint is taken only after the box's width is fixed, so the wrapped labels know their
    // heights. Fixing the size then keeps the dialog from being resized.
    setFixedSize(sizeHint());
}

void frmAvvertenzaAggiornamento::keyPressEvent(QKeyEvent* e)
{
    // Esc closes the window, whichever control has the focus.
    if (e->key() == Qt::Key_Escape) {
        // Handled and returned here, so QDialog's own key handling never sees this Esc.
        e->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmAvvertenzaAggiornamento::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centred on the available area (the screen without task bars) after the base class has shown
    // it. With no screen, the position is left unchanged.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

bool MostraAvvertenzaAggiornamento(QWidget* pProprietario)
{
    // The dialog lives on the stack: its flag is read after exec returns and before the dialog is
    // destroyed.
    frmAvvertenzaAggiornamento f(pProprietario);
    f.exec();
    return f.AggiornamentoConfermato();
}

} // namespace qv
