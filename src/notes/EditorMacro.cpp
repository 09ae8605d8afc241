/*
 * Puts a chosen macro into a text box and previews a paragraph. InserisciMacro runs the macro
 * list, and for two of its entries a second picker, through Esegui. It reads the choice from the
 * shared cMacroScelta, splices it into the box's text at the caret and writes text and caret back.
 * TestoDi, CursoreDi and Imposta hide the differences between line, plain-text and rich-text
 * boxes. A box of any other type reads as empty text with the caret at 0, and Imposta leaves it
 * unchanged.
 */
#include "notes/EditorMacro.h"

#include "framework/kxExplorerBar.h"
#include "shell/kxModale.h"
#include "notes/SceltaMacro.h"
#include "notes/SostituzioneMacro.h"
#include "notes/frmSceltaMacro.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

namespace qv {

namespace {

// A function-local static, so ImpostaEsecutoreScelta and Esegui share one executor, which starts
// empty.
EsecutoreScelta& Esecutore()
{
    static EsecutoreScelta e;
    return e;
}

// An empty executor falls back to MostraModaleFinoAChiusura.
void Esegui(QWidget* form)
{
    if (Esecutore())
        Esecutore()(form);
    else
        MostraModaleFinoAChiusura(form);
}

// The text of a text box and the start of its selection (the caret when nothing is selected).
QString TestoDi(QWidget* txt)
{
    if (auto* l = qobject_cast<QLineEdit*>(txt))
        return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(txt))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(txt))
        return t->toPlainText();
    return QString();
}

int CursoreDi(QWidget* txt)
{
    if (auto* l = qobject_cast<QLineEdit*>(txt))
        return l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
    if (auto* p = qobject_cast<QPlainTextEdit*>(txt))
        return p->textCursor().selectionStart();
    if (auto* t = qobject_cast<QTextEdit*>(txt))
        return t->textCursor().selectionStart();
    return 0;
}

void Imposta(QWidget* txt, const QString& cTesto, int nCursore)
{
    if (auto* l = qobject_cast<QLineEdit*>(txt)) {
        l->setText(cTesto);
        l->setCursorPosition(nCursore);
        return;
    }
    // setPlainText replaces the whole document, so the caret is placed after it. The generic
    // lambda serves both editor types, since each has textCursor and setTextCursor.
    const auto cursore = [nCursore](auto* e) {
        QTextCursor c = e->textCursor();
        c.setPosition(nCursore);
        e->setTextCursor(c);
    };
    if (auto* p = qobject_cast<QPlainTextEdit*>(txt)) {
        p->setPlainText(cTesto);
        cursore(p);
    } else if (auto* t = qobject_cast<QTextEdit*>(txt)) {
        t->setPlainText(cTesto);
        cursore(t);
    }
}

void FuocoDopoAnnulla(QWidget* host, QWidget* txt)
{
    if (auto* c = host ? host->findChild<kxExplorerBar*>(QStringLiteral("kxExplorerBar1")) : nullptr)
        if (c->ButtonANNULLA())
            c->ButtonANNULLA()->setFocus(Qt::OtherFocusReason);
    if (txt)
        txt->setFocus(Qt::OtherFocusReason);
}

} // namespace

void ImpostaEsecutoreScelta(EsecutoreScelta esecutore) { Esecutore() = std::move(esecutore); }

void InserisciMacro(QWidget* host, QWidget* txt)
{
    if (!txt)
        return;
    // Cleared first so that a choice left over from an earlier call is not inserted when the user
    // picks nothing.
    cMacroScelta().clear();
    // The caret is read before any picker runs, and this is the position where the macro goes.
    int nCursore = CursoreDi(txt);

    // A QPointer turns null if its picker is destroyed while running, so the deletes at the end
    // then delete nothing.
    QPointer<QWidget> elenco = new frmElencoMacro(host);
    QPointer<QWidget> secondo;
    Esegui(elenco);
    // These two entries only open a second picker. The choice is cleared so that cancelling that
    // picker inserts nothing.
    if (cMacroScelta() == QLatin1String("@@VALOREBILANCIO ")) {
        cMacroScelta().clear();
        secondo = new frmPianoContiCee(host);
        Esegui(secondo);
    } else if (cMacroScelta() == QLatin1String("@@PROSPETTOGENERICO ")) {
        cMacroScelta().clear();
        secondo = new frmElencoProspettiGenerici(host);
        Esegui(secondo);
    }
    if (!cMacroScelta().isEmpty()) {
        QString cTesto = TestoDi(txt);
        InserisciTestoMacro(cTesto, nCursore, cMacroScelta());
        Imposta(txt, cTesto, nCursore);
    }
    delete elenco.data();
    delete secondo.data();
    FuocoDopoAnnulla(host, txt);
}

void AnteprimaTestoHtml(QWidget* host)
{
    if (!host)
        return;
    QWidget* txt = host->findChild<QWidget*>(QStringLiteral("txtTesto"));
    // Line breaks as the paragraph files hold them.
    QString cTesto = TestoDi(txt);
    // CRLF is folded to LF first so existing pairs do not become "\r\r\n". Example: "a\r\nb\nc"
    // gives "a\r\nb\r\nc".
    cTesto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    cTesto.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QString cPagina = PaginaAnteprimaTesto(cTesto, host->property("cDesTesto").toString());
    MostraPaginaAnteprima(cPagina);
    FuocoDopoAnnulla(host, txt);
}

} // namespace qv
