/*
 * Draws a PaginaMenu as Qt widgets inside a scroll area and keeps them in step with the page
 * model. Costruisci walks the page's sections and turns their nodes into labels for inline content
 * and into line edits, radio buttons or check boxes for inputs, recording each widget with its
 * node in m_disegnati. Aggiorna then copies visibility, rich text, values and check marks from the
 * page onto every recorded widget. User actions go the other way: edits and clicks write into the
 * page, while links, data-comando values and focus commands become the panel's title through
 * ImpostaTitolo. State words and section toggles are applied to the page first and then redrawn by
 * Aggiorna.
 */
#include "framework/kxPannelloMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>
#include <utility>

namespace qv {

namespace {

// Dynamic property set only on section header labels; eventFilter uses it to tell a header click
// from events of other filtered widgets.
const char* const PROPRIETA_SEZIONE = "sezioneMenu";

// HaBlocchi checks children against these tags: a node with such a child is split into separate
// widgets instead of being drawn as one label.
bool Contenitore(const QString& cTag)
{
    static const QSet<QString> blocchi = {"div", "ul", "ol", "li", "p", "form", "fieldset", "section", "table",
                                           "tbody", "thead", "tr", "td", "th", "h1", "h2", "h3", "h4", "h5", "h6",
                                           "dl", "dt", "dd", "nav", "hr", "input", "label"};
    return blocchi.contains(cTag);
}

// Tags whose content is never drawn: AggiungiBlocchi skips them and TestoRicco gives them no text.
bool Ignorato(const QString& cTag)
{
    return cTag == QLatin1String("script") || cTag == QLatin1String("style") || cTag == QLatin1String("title")
           || cTag == QLatin1String("head");
}

} // namespace

kxPannelloMenu::kxPannelloMenu(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("barHelp"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea, QWidget#contenutoMenu { background: white; }"));
}

// The page is not owned, only pointed to; all widgets are rebuilt from it at once, and a null or
// unloaded page leaves only an empty stretch.
void kxPannelloMenu::ImpostaPagina(PaginaMenu* pagina)
{
    m_pagina = pagina;
    Costruisci();
}

// The signal is emitted even when the same command is set again, so clicking one item twice
// reaches the listener twice.
void kxPannelloMenu::ImpostaTitolo(const QString& cTitolo)
{
    m_cTitolo = cTitolo;
    emit TitoloCambiato();
}

// Nothing is redrawn when the page rejects the word, which happens when the page is not loaded.
void kxPannelloMenu::RiceviStato(const QString& cParola)
{
    if (!m_pagina || !m_pagina->RiceviStato(cParola))
        return;
    Aggiorna();
}

void kxPannelloMenu::CommutaSezione(const QString& cSezione)
{
    if (!m_pagina)
        return;
    m_pagina->CommutaSezione(cSezione);
    Aggiorna();
}

// Only ids recorded as links whose href starts with "#" can be clicked this way; any other id
// returns false and leaves the title unchanged.
bool kxPannelloMenu::ClicVoce(const QString& cId)
{
    const auto it = m_linkPerId.constFind(cId);
    if (it == m_linkPerId.constEnd())
        return false;
    ImpostaTitolo(*it);
    return true;
}

// The records point at widgets of the previous content, so they are cleared before that content is
// replaced.
void kxPannelloMenu::Costruisci()
{
    m_disegnati.clear();
    m_perId.clear();
    m_linkPerId.clear();
    m_contenuto = new QWidget;
    m_contenuto->setObjectName(QStringLiteral("contenutoMenu"));
    setWidget(m_contenuto);   // the previous content goes
    auto* layout = new QVBoxLayout(m_contenuto);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    if (!m_pagina || !m_pagina->Caricata()) {
        layout->addStretch(1);
        return;
    }
    for (const SezioneMenu& s : m_pagina->Sezioni()) {
        // A section without a header gets only its body; the header label carries the section name
        // so a click on it toggles that section.
        if (s.nIntestazione >= 0) {
            auto* titolo = new QLabel(s.cTitolo, m_contenuto);
            titolo->setObjectName(QStringLiteral("title") + s.cNome);
            titolo->setProperty(PROPRIETA_SEZIONE, s.cNome);
            titolo->setStyleSheet(QStringLiteral("font-weight: bold; color: white; background: #7396DE; padding: 3px;"));
            titolo->setCursor(Qt::PointingHandCursor);
            titolo->installEventFilter(this);
            layout->addWidget(titolo);
            Registra(titolo, s.nIntestazione, Disegnato::Intestazione);
        }
        auto* corpo = new QWidget(m_contenuto);
        corpo->setObjectName(QStringLiteral("grp") + s.cNome);
        auto* lc = new QVBoxLayout(corpo);
        lc->setContentsMargins(8, 2, 2, 6);
        lc->setSpacing(3);
        AggiungiBlocchi(s.nCorpo, lc);
        layout->addWidget(corpo);
        // The body is registered as Intestazione, so Aggiorna only shows or hides it (a closed
        // section's body is display "none"), and since it has a layout its geometry is refreshed.
        Registra(corpo, s.nCorpo, Disegnato::Intestazione);
    }
    layout->addStretch(1);
    // Block labels are created empty; this first pass fills their text and sets visibility, values
    // and check marks.
    Aggiorna();
}

// Only direct children are checked, so a container whose blocks sit deeper still counts as inline
// content.
bool kxPannelloMenu::HaBlocchi(int nNodo) const
{
    const DocumentoHtml& doc = m_pagina->Documento();
    for (int k : doc.NodoN(nNodo).aFigli) {
        const QString& tag = doc.NodoN(k).cTag;
        if (!tag.isEmpty() && Contenitore(tag))
            return true;
    }
    return false;
}

// The first input in the order Discendenti returns, or -1 when the label holds none.
int kxPannelloMenu::InputDentro(int nNodo) const
{
    const DocumentoHtml& doc = m_pagina->Documento();
    for (int k : doc.Discendenti(nNodo))
        if (doc.NodoN(k).cTag == QLatin1String("input"))
            return k;
    return -1;
}

// Containers are flattened: their children are added to the same layout as their siblings. A label
// without an input falls through to the inline case and becomes a text label.
void kxPannelloMenu::AggiungiBlocchi(int nNodo, QBoxLayout* layout)
{
    const DocumentoHtml& doc = m_pagina->Documento();
    for (int k : doc.NodoN(nNodo).aFigli) {
        const DocumentoHtml::Nodo& nodo = doc.NodoN(k);
        if (Ignorato(nodo.cTag))
            continue;
        if (nodo.cTag.isEmpty()) {
            if (nodo.cTesto.simplified().isEmpty())
                continue;
        } else if (nodo.cTag == QLatin1String("input")) {
            AggiungiInput(k, -1, layout);
            continue;
        } else if (nodo.cTag == QLatin1String("label")) {
            const int input = InputDentro(k);
            if (input >= 0) {
                AggiungiInput(input, k, layout);
                continue;
            }
        } else if (HaBlocchi(k)) {
            AggiungiBlocchi(k, layout);
            continue;
        }
        // A block of inline content: one label, its links are the page's items.
        auto* l = new QLabel(m_contenuto);
        l->setTextFormat(Qt::RichText);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        l->setOpenExternalLinks(false);
        connect(l, &QLabel::linkActivated, this, &kxPannelloMenu::ImpostaTitolo);
        layout->addWidget(l);
        Registra(l, k, Disegnato::Blocco);
        // Every id in the block's subtree maps to this one label, so a lookup by id finds the
        // widget that shows it.
        QList<int> nodi = doc.Discendenti(k);
        nodi.prepend(k);
        for (int d : nodi) {
            const QString id = doc.Attributo(d, QStringLiteral("id"));
            if (id.isEmpty())
                continue;
            m_perId.insert(id, l);
            const QString href = doc.Attributo(d, QStringLiteral("href"));
            if (doc.NodoN(d).cTag == QLatin1String("a") && href.startsWith(u'#'))
                m_linkPerId.insert(id, href);
        }
    }
}

// nEtichetta is -1 for an input outside a label; a radio button or check box then has no text.
void kxPannelloMenu::AggiungiInput(int nNodo, int nEtichetta, QBoxLayout* layout)
{
    const DocumentoHtml& doc = m_pagina->Documento();
    const QString tipo = doc.Attributo(nNodo, QStringLiteral("type")).toLower();
    const QString id = doc.Attributo(nNodo, QStringLiteral("id"));
    const QString testo = nEtichetta >= 0 ? doc.Testo(nEtichetta).simplified() : QString();
    const QString comando = Comando(nNodo, "data-comando");
    QWidget* w = nullptr;
    if (tipo.isEmpty() || tipo == QLatin1String("text") || tipo == QLatin1String("search")) {
        auto* e = new QLineEdit(m_contenuto);
        // textEdited fires only on user edits, so the setText calls in Aggiorna neither write back
        // into the page nor run the command.
        connect(e, &QLineEdit::textEdited, this, [this, id, comando](const QString& t) {
            m_pagina->ImpostaValore(id, t);
            if (!comando.isEmpty())
                ImpostaTitolo(comando);
        });
        e->installEventFilter(this);
        w = e;
        Registra(w, nNodo, Disegnato::Testo);
    } else if (tipo == QLatin1String("radio")) {
        auto* r = new QRadioButton(testo, m_contenuto);
        // Checking an option clears the others of its group in the page, so every button is
        // redrawn before the command runs.
        connect(r, &QRadioButton::clicked, this, [this, id, comando] {
            m_pagina->ImpostaSelezionato(id, true);
            Aggiorna();
            if (!comando.isEmpty())
                ImpostaTitolo(comando);
        });
        w = r;
        Registra(w, nNodo, Disegnato::Opzione);
    } else if (tipo == QLatin1String("checkbox")) {
        auto* c = new QCheckBox(testo, m_contenuto);
        connect(c, &QCheckBox::clicked, this, [this, id, comando](bool l) {
            m_pagina->ImpostaSelezionato(id, l);
            if (!comando.isEmpty())
                ImpostaTitolo(comando);
        });
        w = c;
        Registra(w, nNodo, Disegnato::Casella);
    } else {
        return;   // hidden inputs (txtInterfaceVB) and buttons are not drawn
    }
    // The id becomes the object name because eventFilter finds the element of a focus event
    // through objectName.
    w->setObjectName(id);
    if (!id.isEmpty())
        m_perId.insert(id, w);
    layout->addWidget(w);
}

// Only blocks take their id as object name here; inputs are named in AggiungiInput, while headers
// and bodies keep their "title" and "grp" names.
void kxPannelloMenu::Registra(QWidget* w, int nNodo, Disegnato::Tipo tipo)
{
    m_disegnati.append({w, nNodo, tipo});
    if (tipo == Disegnato::Blocco) {
        const QString id = m_pagina->Documento().Attributo(nNodo, QStringLiteral("id"));
        if (!id.isEmpty())
            w->setObjectName(id);
    }
}

QString kxPannelloMenu::Comando(int nNodo, const char* cAttributo) const
{
    return m_pagina->Documento().Attributo(nNodo, QString::fromLatin1(cAttributo));
}

// Elements failing NodoVisibile give no text, so data-visibile also works inside a label. Only a,
// b/strong, i/em and br keep markup; any other tag gives only its content. Example: <p>Vai <a
// href="#CMD:Scheda2"><i>qui</i></a></p> gives Vai <a href="#CMD:Scheda2"><i>qui</i></a>.
QString kxPannelloMenu::TestoRicco(int nNodo) const
{
    const DocumentoHtml& doc = m_pagina->Documento();
    const DocumentoHtml::Nodo& nodo = doc.NodoN(nNodo);
    if (nodo.cTag.isEmpty()) {
        QString t = nodo.cTesto;
        t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        return t.toHtmlEscaped();
    }
    if (Ignorato(nodo.cTag) || !m_pagina->NodoVisibile(nNodo))
        return {};
    // A variable marked data-html holds markup of the program's own: shown as rich text.
    if (doc.HaAttributo(nNodo, QStringLiteral("data-html")) && doc.HaAttributo(nNodo, QStringLiteral("data-variabile")))
        return doc.Testo(nNodo);
    if (nodo.cTag == QLatin1String("br"))
        return QStringLiteral("<br>");
    QString interno;
    for (int k : nodo.aFigli)
        interno += TestoRicco(k);
    const QString href = doc.Attributo(nNodo, QStringLiteral("href"));
    if (nodo.cTag == QLatin1String("a") && !href.isEmpty())
        return QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">") + interno
               + QStringLiteral("</a>");
    if (nodo.cTag == QLatin1String("b") || nodo.cTag == QLatin1String("strong"))
        return QStringLiteral("<b>") + interno + QStringLiteral("</b>");
    if (nodo.cTag == QLatin1String("i") || nodo.cTag == QLatin1String("em"))
        return QStringLiteral("<i>") + interno + QStringLiteral("</i>");
    return interno;
}

// m_lAggiornamento makes eventFilter ignore focus changes caused by hiding or showing widgets
// during the refresh.
void kxPannelloMenu::Aggiorna()
{
    if (!m_pagina)
        return;
    m_lAggiornamento = true;
    const DocumentoHtml& doc = m_pagina->Documento();
    for (const Disegnato& d : std::as_const(m_disegnati)) {
        d.widget->setVisible(m_pagina->NodoVisibile(d.nNodo));
        const QString id = doc.Attributo(d.nNodo, QStringLiteral("id"));
        switch (d.tipo) {
        case Disegnato::Blocco:
            // Collapsed blanks at the ends of the block would otherwise appear as leading or
            // trailing spaces.
            static_cast<QLabel*>(d.widget)->setText(TestoRicco(d.nNodo).trimmed());
            break;
        case Disegnato::Testo: {
            auto* e = static_cast<QLineEdit*>(d.widget);
            const QString v = m_pagina->Valore(id);
            // setText resets the cursor and the undo history, so it is called only when the page's
            // value differs from the shown text.
            if (e->text() != v)
                e->setText(v);
            break;
        }
        case Disegnato::Opzione:
        case Disegnato::Casella: {
            auto* b = static_cast<QAbstractButton*>(d.widget);
            // The button's signals are blocked while its mark is copied from the page.
            const QSignalBlocker blocco(b);
            // On an auto-exclusive button Qt ignores unchecking the checked option, so exclusivity
            // is switched off while the page's mark is applied.
            if (d.tipo == Disegnato::Opzione)
                b->setAutoExclusive(false);   // the page model decides which option is checked
            b->setChecked(m_pagina->Selezionato(id));
            if (d.tipo == Disegnato::Opzione)
                b->setAutoExclusive(true);
            break;
        }
        // Headers and bodies need only the visibility already set above.
        case Disegnato::Intestazione:
            break;
        }
    }
    // A section whose texts were shown, hidden or changed takes the height they now need (its
    // layout's own answer is otherwise kept from before).
    for (const Disegnato& d : std::as_const(m_disegnati))
        if (d.widget->layout())
            d.widget->updateGeometry();
    m_lAggiornamento = false;
}

bool kxPannelloMenu::eventFilter(QObject* o, QEvent* e)
{
    // A release on a header toggles its section and is consumed, so the label does not process it
    // further.
    if (e->type() == QEvent::MouseButtonRelease) {
        const QVariant sezione = o->property(PROPRIETA_SEZIONE);
        if (sezione.isValid()) {
            CommutaSezione(sezione.toString());
            return true;
        }
    }
    // A window being hidden (closed or destroyed) runs no focus commands: its host may already
    // be gone.
    if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && !m_lAggiornamento && m_pagina
        && !window()->isHidden()) {
        const QString id = o->objectName();
        const int n = m_pagina->Documento().Elemento(id);
        if (n >= 0) {
            const bool lEntra = e->type() == QEvent::FocusIn;
            const QString c = Comando(n, lEntra ? "data-fuoco" : "data-uscita");
            if (!c.isEmpty()) {
                // With no mouse button down the focus moved by keyboard or program, so the command
                // runs at once.
                if (QApplication::mouseButtons() == Qt::NoButton) {
                    ImpostaTitolo(c);
                } else {
                    // A press moved the focus: its command runs once the press has reached its
                    // widget, so that nothing it does (letting events through included) takes
                    // the click away; by then it stands only if the focus is still where it says.
                    QPointer<QWidget> w = qobject_cast<QWidget*>(o);
                    // The queued call runs after the press is delivered; the QPointer skips it
                    // when the widget has since been destroyed.
                    QMetaObject::invokeMethod(this, [this, w, c, lEntra] {
                        if (w && w->hasFocus() == lEntra && !window()->isHidden())
                            ImpostaTitolo(c);
                    }, Qt::QueuedConnection);
                }
            }
        }
    }
    // Every event is also passed to the base class, including those that ran a focus command.
    return QScrollArea::eventFilter(o, e);
}

} // namespace qv
