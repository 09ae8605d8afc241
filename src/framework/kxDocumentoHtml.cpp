/*
 * Parses HTML leniently into a flat table of nodes, then lets callers read text, edit attributes
 * and inline styles, and walk the tree. Every node lives in m_nodi, index 0 being the "#documento"
 * root; an element has a lowercase tag, a text node has an empty tag and carries cTesto, and
 * parents and children are indices, so detached nodes stay in the table. Analizza rebuilds
 * everything with a stack of open elements and a per-tag count of them, and m_perId maps the first
 * element with each id to its index. Editing methods refuse index 0 and indices out of range;
 * readers give empty results.
 */
#include "framework/kxDocumentoHtml.h"

#include <QSet>

namespace qv {

namespace {

bool Vuoto(const QString& cTag)
{
    // Void elements are never put on the open stack, so they need no closing tag and take no
    // children.
    static const QSet<QString> vuoti = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                        "link", "meta", "param", "source", "track", "wbr"};
    return vuoti.contains(cTag);
}

// Elements whose content is taken as it stands, up to their closing tag.
bool TestoGrezzo(const QString& cTag) { return cTag == "script" || cTag == "style"; }
// Their content is taken up to the closing tag like script and style, but with entities decoded.
bool TestoConEntita(const QString& cTag) { return cTag == "title" || cTag == "textarea"; }

// An open element of this tag is closed by a new element of the same family.
bool ChiudeFratello(const QString& cNuovo, const QString& cAperto)
{
    static const QSet<QString> celle = {"td", "th"};
    static const QSet<QString> definizioni = {"dt", "dd"};
    // The same tag closes an open one only for li, option, p, tr and table cells or definition
    // items: "<li>a<li>b" gives two sibling items. Otherwise td and th close each other, and so do
    // dt and dd.
    if (cNuovo == cAperto)
        return cNuovo == "li" || cNuovo == "option" || cNuovo == "p" || cNuovo == "tr" || celle.contains(cNuovo)
               || definizioni.contains(cNuovo);
    return (celle.contains(cNuovo) && celle.contains(cAperto)) || (definizioni.contains(cNuovo) && definizioni.contains(cAperto));
}

bool Spazio(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

} // namespace

QString DocumentoHtml::DecodificaEntita(const QString& cTesto)
{
    // Text without "&" is returned without rebuilding it.
    if (!cTesto.contains(u'&'))
        return cTesto;
    // Only these names are recognised; any other name leaves the "&" as it was typed.
    static const QHash<QString, QChar> nomi = {
        {"amp", u'&'},       {"lt", u'<'},        {"gt", u'>'},        {"quot", u'"'},      {"apos", u'\''},
        {"nbsp", QChar(0xA0)}, {"agrave", QChar(0xE0)}, {"egrave", QChar(0xE8)}, {"eacute", QChar(0xE9)},
        {"igrave", QChar(0xEC)}, {"ograve", QChar(0xF2)}, {"ugrave", QChar(0xF9)}, {"Agrave", QChar(0xC0)},
        {"Egrave", QChar(0xC8)}, {"Eacute", QChar(0xC9)}, {"Igrave", QChar(0xCC)}, {"Ograve", QChar(0xD2)},
        {"Ugrave", QChar(0xD9)}, {"euro", QChar(0x20AC)}, {"copy", QChar(0xA9)}, {"laquo", QChar(0xAB)},
        {"raquo", QChar(0xBB)}, {"deg", QChar(0xB0)},
        {"lsquo", QChar(0x2018)}, {"rsquo", QChar(0x2019)}, {"ldquo", QChar(0x201C)}, {"rdquo", QChar(0x201D)},
        {"hellip", QChar(0x2026)}};
    QString r;
    r.reserve(cTesto.size());
    for (qsizetype i = 0; i < cTesto.size(); ++i) {
        const QChar c = cTesto[i];
        if (c != u'&') {
            r += c;
            continue;
        }
        // A reference is short: look for its ";" only nearby, so that a text full of "&" stays linear.
        const qsizetype nPosizione = QStringView(cTesto).mid(i + 1, 12).indexOf(u';');
        // Without a ";" within the next 12 characters, as in "&amp" with no semicolon, the "&" is
        // kept as text.
        if (nPosizione < 0) {
            r += c;
            continue;
        }
        const qsizetype fine = i + 1 + nPosizione;
        const QString nome = cTesto.mid(i + 1, fine - i - 1);
        if (nome.startsWith(u'#')) {
            bool ok = false;
            // "&#x41;" reads as hex and "&#65;" as decimal, both giving "A".
            const uint codice = nome.size() > 1 && (nome[1] == u'x' || nome[1] == u'X') ? nome.mid(2).toUInt(&ok, 16)
                                                                                          : nome.mid(1).toUInt(&ok, 10);
            // Zero, a value above 0x10FFFF or digits that do not parse leave the reference as
            // text.
            if (ok && codice > 0 && codice <= 0x10FFFF) {
                const char32_t u = char32_t(codice);
                r += QString::fromUcs4(&u, 1);
                // i moves to the ";" and the loop's ++i steps past it.
                i = fine;
                continue;
            }
        } else if (const auto it = nomi.constFind(nome); it != nomi.constEnd()) {
            r += *it;
            i = fine;
            continue;
        }
        // Only the "&" is copied here; the characters after it are copied one by one in the
        // following passes.
        r += c;
    }
    return r;
}

int DocumentoHtml::NuovoNodo(int nPadre, const QString& cTag)
{
    Nodo n;
    n.cTag = cTag;
    n.nPadre = nPadre;
    m_nodi.push_back(std::move(n));
    const int nNuovo = int(m_nodi.size()) - 1;
    // The node is appended before it is linked, so its index is the table size minus one.
    if (nPadre >= 0)
        m_nodi[size_t(nPadre)].aFigli.append(nNuovo);
    return nNuovo;
}

void DocumentoHtml::AggiungiTesto(int nPadre, const QString& cTesto)
{
    // Empty text creates no node, so adjacent tags get no empty text children.
    if (cTesto.isEmpty())
        return;
    const int n = NuovoNodo(nPadre, QString());
    m_nodi[size_t(n)].cTesto = cTesto;
}

void DocumentoHtml::Analizza(const QString& h)
{
    m_nodi.clear();
    m_perId.clear();
    m_cErrore.clear();
    NuovoNodo(-1, QStringLiteral("#documento"));
    // The root is never popped: closing tags search from position 1 and chiudiFinoA keeps at least
    // that many.
    QList<int> aperti{Radice};
    // How many elements of each tag are open: a closing tag that matches none costs nothing.
    QHash<QString, int> nApertiPerTag;
    // Pops until k elements remain, decrementing each tag's count and erasing it at zero so that
    // value() reads 0.
    const auto chiudiFinoA = [&](qsizetype k) {
        while (aperti.size() > k) {
            const auto it = nApertiPerTag.find(m_nodi[size_t(aperti.last())].cTag);
            if (it != nApertiPerTag.end() && --*it == 0)
                nApertiPerTag.erase(it);
            aperti.removeLast();
        }
    };
    const qsizetype nLen = h.size();
    qsizetype i = 0;
    QString testo;
    // Before each tag or comment the pending text becomes a text node of the innermost open
    // element, entities decoded.
    auto scaricaTesto = [&] {
        AggiungiTesto(aperti.last(), DecodificaEntita(testo));
        testo.clear();
    };
    while (i < nLen) {
        const QChar c = h[i];
        // A "<" as the last character is text.
        if (c != u'<' || i + 1 >= nLen) {
            testo += c;
            ++i;
            continue;
        }
        const QChar d = h[i + 1];
        if (h.mid(i, 4) == QLatin1String("<!--")) {
            scaricaTesto();
            const qsizetype fine = h.indexOf(QLatin1String("-->"), i + 4);
            // An unterminated comment swallows the rest of the input.
            i = fine < 0 ? nLen : fine + 3;
            continue;
        }
        // Doctype and processing instructions are dropped up to the next ">".
        if (d == u'!' || d == u'?') {
            scaricaTesto();
            const qsizetype fine = h.indexOf(u'>', i);
            i = fine < 0 ? nLen : fine + 1;
            continue;
        }
        if (d == u'/') {
            // Closing tag: closes the nearest open element of that name, and whatever is open inside it.
            qsizetype j = i + 2;
            while (j < nLen && h[j] != u'>' && !Spazio(h[j]))
                ++j;
            const QString nome = h.mid(i + 2, j - i - 2).toLower();
            const qsizetype fine = h.indexOf(u'>', j);
            // "</" followed by no letter, as in "</ 3", keeps only the "<" as text and reads on
            // from the next character.
            if (nome.isEmpty() || !nome[0].isLetter()) {
                testo += c;
                ++i;
                continue;
            }
            scaricaTesto();
            // A closing tag with no open element of its name is ignored; otherwise "<b><i>x</b>"
            // closes both i and b.
            if (nApertiPerTag.value(nome) > 0) {
                for (qsizetype k = aperti.size() - 1; k > 0; --k) {
                    if (m_nodi[size_t(aperti[k])].cTag == nome) {
                        chiudiFinoA(k);
                        break;
                    }
                }
            }
            // The rest of the closing tag, up to ">", is skipped.
            i = fine < 0 ? nLen : fine + 1;
            continue;
        }
        if (!d.isLetter()) {
            // "<" that opens no tag, as in a condition "Importo < 0".
            testo += c;
            ++i;
            continue;
        }
        scaricaTesto();
        qsizetype j = i + 1;
        // The name stops at a blank, ">" or "/": "<br/>" gives "br".
        while (j < nLen && h[j] != u'>' && h[j] != u'/' && !Spazio(h[j]))
            ++j;
        const QString tag = h.mid(i + 1, j - i - 1).toLower();
        // Each pass looks only at the innermost open element, so a new "tr" leaves an open "td" in
        // place, while a chain of matching items is closed one by one.
        while (aperti.size() > 1 && ChiudeFratello(tag, m_nodi[size_t(aperti.last())].cTag))
            chiudiFinoA(aperti.size() - 1);
        const int n = NuovoNodo(aperti.last(), tag);
        bool chiusoDaSe = false;
        // Attributes.
        while (j < nLen) {
            while (j < nLen && Spazio(h[j]))
                ++j;
            if (j >= nLen)
                break;
            if (h[j] == u'>') {
                ++j;
                break;
            }
            // "/>" closes the element itself; a lone "/" is skipped.
            if (h[j] == u'/') {
                if (j + 1 < nLen && h[j + 1] == u'>') {
                    chiusoDaSe = true;
                    j += 2;
                    break;
                }
                ++j;
                continue;
            }
            qsizetype k = j;
            while (k < nLen && !Spazio(h[k]) && h[k] != u'=' && h[k] != u'>' && !(h[k] == u'/' && k + 1 < nLen && h[k + 1] == u'>'))
                ++k;
            const QString nome = h.mid(j, k - j).toLower();
            j = k;
            while (j < nLen && Spazio(h[j]))
                ++j;
            QString valore;
            if (j < nLen && h[j] == u'=') {
                ++j;
                while (j < nLen && Spazio(h[j]))
                    ++j;
                // A quoted value runs to the same quote, or to the end of the input when
                // unterminated; an unquoted one stops at a blank or ">".
                if (j < nLen && (h[j] == u'"' || h[j] == u'\'')) {
                    const QChar q = h[j];
                    const qsizetype fine = h.indexOf(q, j + 1);
                    const qsizetype f = fine < 0 ? nLen : fine;
                    valore = h.mid(j + 1, f - j - 1);
                    j = fine < 0 ? nLen : fine + 1;
                } else {
                    k = j;
                    while (k < nLen && !Spazio(h[k]) && h[k] != u'>')
                        ++k;
                    valore = h.mid(j, k - j);
                    j = k;
                }
            }
            // The first of duplicate attributes wins; an attribute without "=" is stored with an
            // empty value.
            if (!nome.isEmpty() && !HaAttributo(n, nome))
                m_nodi[size_t(n)].attributi.append({nome, DecodificaEntita(valore)});
        }
        i = j;
        const QString id = Attributo(n, QStringLiteral("id"));
        // Only the first element carrying a given id is indexed.
        if (!id.isEmpty() && !m_perId.contains(id))
            m_perId.insert(id, n);
        // Self-closed and void elements are not pushed, so what follows becomes their siblings.
        if (chiusoDaSe || Vuoto(tag))
            continue;
        if (TestoGrezzo(tag) || TestoConEntita(tag)) {
            // The closing tag is found case-insensitively; the content becomes one text node, raw
            // for script and style, and the element is never pushed.
            const qsizetype fine = h.indexOf(QLatin1String("</") + tag, i, Qt::CaseInsensitive);
            const qsizetype f = fine < 0 ? nLen : fine;
            const QString contenuto = h.mid(i, f - i);
            AggiungiTesto(n, TestoGrezzo(tag) ? contenuto : DecodificaEntita(contenuto));
            const qsizetype chiusura = fine < 0 ? -1 : h.indexOf(u'>', fine);
            i = chiusura < 0 ? nLen : chiusura + 1;
            continue;
        }
        // Past the depth limit parsing stops: m_cErrore is set, pending text is dropped and the
        // nodes built so far, this one included, stay.
        if (aperti.size() > ProfonditaMassima) {
            // No page of ours nests this deep: the rest is not read.
            m_cErrore = QStringLiteral("elementi annidati oltre %1 livelli").arg(ProfonditaMassima);
            testo.clear();
            break;
        }
        aperti.append(n);
        ++nApertiPerTag[tag];
    }
    // Flushes text after the last tag; after the depth stop the text is empty and nothing is
    // added.
    scaricaTesto();
}

void DocumentoHtml::TestoDi(int nDa, QString& r) const
{
    // Depth first without recursion: a deep page cannot exhaust the stack.
    QList<int> pila{nDa};
    while (!pila.isEmpty()) {
        // Text nodes add their text and script or style content is skipped; children are pushed in
        // reverse so they pop in document order.
        const Nodo& nodo = m_nodi[size_t(pila.takeLast())];
        if (nodo.cTag.isEmpty()) {
            r += nodo.cTesto;
            continue;
        }
        if (TestoGrezzo(nodo.cTag))
            continue;
        for (qsizetype k = nodo.aFigli.size() - 1; k >= 0; --k)
            pila.append(nodo.aFigli[k]);
    }
}

QString DocumentoHtml::Testo(int n) const
{
    if (n < 0 || n >= NumeroNodi())
        return {};
    QString r;
    TestoDi(n, r);
    return r;
}

void DocumentoHtml::ImpostaTesto(int n, const QString& cTesto)
{
    // Refuses the root, text nodes and bad indices; the content becomes one text node, or none
    // when cTesto is empty.
    if (n <= 0 || n >= NumeroNodi() || m_nodi[size_t(n)].cTag.isEmpty())
        return;
    // The old children stay in the table, detached.
    for (int f : m_nodi[size_t(n)].aFigli)
        m_nodi[size_t(f)].nPadre = -1;
    m_nodi[size_t(n)].aFigli.clear();
    AggiungiTesto(n, cTesto);
}

bool DocumentoHtml::HaAttributo(int n, const QString& cNome) const
{
    if (n < 0 || n >= NumeroNodi())
        return false;
    // Names are stored lowercase, so lookups lowercase the name asked for.
    const QString nome = cNome.toLower();
    for (const auto& a : m_nodi[size_t(n)].attributi)
        if (a.first == nome)
            return true;
    return false;
}

QString DocumentoHtml::Attributo(int n, const QString& cNome) const
{
    if (n < 0 || n >= NumeroNodi())
        return {};
    const QString nome = cNome.toLower();
    for (const auto& a : m_nodi[size_t(n)].attributi)
        if (a.first == nome)
            return a.second;
    return {};
}

void DocumentoHtml::ImpostaAttributo(int n, const QString& cNome, const QString& cValore)
{
    if (n <= 0 || n >= NumeroNodi())
        return;
    const QString nome = cNome.toLower();
    for (auto& a : m_nodi[size_t(n)].attributi) {
        if (a.first == nome) {
            a.second = cValore;
            return;
        }
    }
    // A new attribute goes at the end, its value stored as given with no entity decoding.
    m_nodi[size_t(n)].attributi.append({nome, cValore});
}

void DocumentoHtml::RimuoviAttributo(int n, const QString& cNome)
{
    if (n <= 0 || n >= NumeroNodi())
        return;
    const QString nome = cNome.toLower();
    auto& a = m_nodi[size_t(n)].attributi;
    // Removes every attribute of that name.
    a.removeIf([&](const QPair<QString, QString>& p) { return p.first == nome; });
}

QString DocumentoHtml::Stile(int n, const QString& cProprieta) const
{
    const QStringList dichiarazioni = Attributo(n, QStringLiteral("style")).split(u';');
    QString r;
    for (const QString& d : dichiarazioni) {
        const qsizetype p = d.indexOf(u':');
        // The name matches case-insensitively and the value comes back lowercased: "color: Red;
        // color: blue" gives "blue"; no style gives an empty string.
        if (p > 0 && d.left(p).trimmed().compare(cProprieta, Qt::CaseInsensitive) == 0)
            r = d.mid(p + 1).trimmed().toLower(); // the last declaration wins
    }
    return r;
}

void DocumentoHtml::ImpostaStile(int n, const QString& cProprieta, const QString& cValore)
{
    if (n <= 0 || n >= NumeroNodi())
        return;
    QStringList risultato;
    for (const QString& d : Attributo(n, QStringLiteral("style")).split(u';')) {
        const qsizetype p = d.indexOf(u':');
        // Empty pieces and the property's old declarations are dropped and the rest kept in order,
        // so setting color blue on "color:red; font-weight:bold" gives "font-weight:bold; color:
        // blue"; an empty value only removes.
        if (d.trimmed().isEmpty() || (p > 0 && d.left(p).trimmed().compare(cProprieta, Qt::CaseInsensitive) == 0))
            continue;
        risultato << d.trimmed();
    }
    if (!cValore.isEmpty())
        risultato << cProprieta + QStringLiteral(": ") + cValore;
    ImpostaAttributo(n, QStringLiteral("style"), risultato.join(QStringLiteral("; ")));
}

QList<int> DocumentoHtml::Discendenti(int nDa) const
{
    QList<int> r;
    // Elements only, in document order, nDa itself excluded; text nodes are skipped.
    if (nDa < 0 || nDa >= NumeroNodi())
        return r;
    QList<int> pila;
    const auto& figli = m_nodi[size_t(nDa)].aFigli;
    for (qsizetype k = figli.size() - 1; k >= 0; --k)
        pila.append(figli[k]);
    while (!pila.isEmpty()) {
        const int n = pila.takeLast();
        if (m_nodi[size_t(n)].cTag.isEmpty())
            continue;
        r.append(n);
        const auto& f = m_nodi[size_t(n)].aFigli;
        for (qsizetype k = f.size() - 1; k >= 0; --k)
            pila.append(f[k]);
    }
    return r;
}

bool DocumentoHtml::Antenato(int nAntenato, int n) const
{
    // Walks the parent chain from n's parent, so n is not its own ancestor; a detached node or an
    // invalid n has none.
    for (int p = n >= 0 && n < NumeroNodi() ? m_nodi[size_t(n)].nPadre : -1; p >= 0; p = m_nodi[size_t(p)].nPadre)
        if (p == nAntenato)
            return true;
    return false;
}

} // namespace qv
