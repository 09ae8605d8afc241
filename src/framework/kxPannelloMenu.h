#pragma once
// The side panel that draws a menu page natively: each section with its header (a click opens
// or closes it) and its body, whose items are links whose target is a title command; the
// search box, the search-key options and the filter box. Using an item sets the page's title,
// as the page's own script did; the owner reads it on TitoloCambiato. The panel shows the page
// model's state: after every state word it shows and hides elements (display, data-visibile)
// and refreshes the texts of data-variabile elements (escaped, but as rich text on an element
// also marked data-html).
//
// Inputs may name the title command they issue: data-comando (on a change of the text box, on a
// click of an option or check box), data-fuoco and data-uscita (when the text box takes or
// loses the focus).

#include "framework/kxPaginaMenu.h"

#include <QHash>
#include <QList>
#include <QScrollArea>

class QBoxLayout;
class QLabel;

namespace qv {

class kxPannelloMenu : public QScrollArea {
    Q_OBJECT

public:
    explicit kxPannelloMenu(QWidget* parent = nullptr);

    // Draws the page (the panel does not own it); nullptr empties the panel.
    void ImpostaPagina(PaginaMenu* pagina);
    PaginaMenu* Pagina() const { return m_pagina; }

    // The document title, as the page's script left it.
    const QString& Titolo() const { return m_cTitolo; }
    // Sets the title and reports it, as a page script setting document.title does.
    void ImpostaTitolo(const QString& cTitolo);

    // A state word from the framework into the page, then the panel redrawn.
    void RiceviStato(const QString& cParola);
    // Shows the model's state again (visibility, texts, values, check marks).
    void Aggiorna();
    // The header's click of a section: opens it when closed, closes it when open.
    void CommutaSezione(const QString& cSezione);

    // The widget drawn for the element of that id (a link's label, an input), or nullptr.
    QWidget* Elemento(const QString& cId) const { return m_perId.value(cId); }
    // Uses the link of that id as a click would; false when there is no such link.
    bool ClicVoce(const QString& cId);

signals:
    void TitoloCambiato();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Disegnato {
        QWidget* widget = nullptr;
        int nNodo = -1;
        enum Tipo { Blocco, Intestazione, Testo, Opzione, Casella } tipo = Blocco;
    };

    void Costruisci();
    void AggiungiBlocchi(int nNodo, QBoxLayout* layout);
    void AggiungiInput(int nNodo, int nEtichetta, QBoxLayout* layout);
    void Registra(QWidget* w, int nNodo, Disegnato::Tipo tipo);
    bool HaBlocchi(int nNodo) const;
    int InputDentro(int nNodo) const;
    QString TestoRicco(int nNodo) const;
    QString Comando(int nNodo, const char* cAttributo) const;

    PaginaMenu* m_pagina = nullptr;
    QWidget* m_contenuto = nullptr;
    QString m_cTitolo;
    QList<Disegnato> m_disegnati;
    QHash<QString, QWidget*> m_perId;
    QHash<QString, QString> m_linkPerId;
    bool m_lAggiornamento = false;
};

} // namespace qv
