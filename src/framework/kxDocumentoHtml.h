#pragma once
// A small tolerant HTML reader for the program's own pages (the menu pages): it builds an
// element tree, finds elements by id and keeps the state the panel changes (style display,
// input values, check marks). It does not run scripts and does not validate.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <vector>

namespace qv {

class DocumentoHtml {
public:
    // A node of the tree: an element (cTag not empty, lower case) or a run of text.
    struct Nodo {
        QString cTag;
        QString cTesto;                              // text nodes only, entities decoded
        QList<QPair<QString, QString>> attributi;    // names in lower case, in page order
        int nPadre = -1;
        QList<int> aFigli;
    };

    DocumentoHtml() = default;
    explicit DocumentoHtml(const QString& cHtml) { Analizza(cHtml); }

    // Parses the text; whatever the text holds, a tree comes out. Elements nested deeper than
    // ProfonditaMassima end the reading: what came before is kept and Errore() says why.
    void Analizza(const QString& cHtml);
    static constexpr int ProfonditaMassima = 512;
    // Why the page could not be read whole; empty when it could.
    const QString& Errore() const { return m_cErrore; }

    // The element with that id (the first one in page order, as a browser does), or -1.
    int Elemento(const QString& cId) const { return m_perId.value(cId, -1); }
    const Nodo& NodoN(int n) const { return m_nodi[size_t(n)]; }
    int NumeroNodi() const { return int(m_nodi.size()); }
    // The root (index 0), a pseudo element holding the whole page.
    static constexpr int Radice = 0;

    // Text content of a node: the text of every descendant, script and style excluded.
    QString Testo(int n) const;
    // Replaces the content of an element by one run of text.
    void ImpostaTesto(int n, const QString& cTesto);

    bool HaAttributo(int n, const QString& cNome) const;
    QString Attributo(int n, const QString& cNome) const;
    void ImpostaAttributo(int n, const QString& cNome, const QString& cValore);
    void RimuoviAttributo(int n, const QString& cNome);

    // A property of the inline style ("display"), empty when not given.
    QString Stile(int n, const QString& cProprieta) const;
    void ImpostaStile(int n, const QString& cProprieta, const QString& cValore);

    // Elements of the tree in page order (descendants of nDa, nDa excluded).
    QList<int> Discendenti(int nDa = Radice) const;
    bool Antenato(int nAntenato, int n) const;

    // Decodes character references (&amp; &#39; &egrave; ...); unknown ones stay as written.
    static QString DecodificaEntita(const QString& cTesto);

private:
    int NuovoNodo(int nPadre, const QString& cTag);
    void AggiungiTesto(int nPadre, const QString& cTesto);
    void TestoDi(int n, QString& cRisultato) const;

    std::vector<Nodo> m_nodi;
    QHash<QString, int> m_perId;
    QString m_cErrore;
};

} // namespace qv
