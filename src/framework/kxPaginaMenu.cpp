/*
 * Reads the HTML menu pages of the forms and the configuration they hold. PaginaMenu parses a page
 * into m_doc, then reads and writes elements by id: values, checked states, display styles,
 * sections paired as "grp"/"title" ids, and in-page links. RiceviStato stores the macro and
 * variable words the form sends, and NodoVisibile tests the stored macros against data-visibile
 * attributes. LeggiConfigurazioneMenu reads the page's fixed element ids in a set order and stops
 * with a message at the first one that is missing or malformed. Free helpers turn title commands,
 * column specs, button codes and macro states into values.
 */
#include "framework/kxPaginaMenu.h"

#include "core/Importo.h"
#include "core/kxMessaggio.h"
#include "core/mDittaInLinea.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace qv {

namespace {

// List column widths are in twips; the fixed pixel margins in LarghezzeColonne are turned into
// twips at this rate.
constexpr int TWIPS_PER_PIXEL = 15;

// Removes every "frm", matching case. "frmClienti" gives "Clienti", which then becomes
// "mnuClienti.HTM" as the menu page and "Clienti.HTM" as the help topic.
QString SenzaFrm(const QString& cNomeForm)
{
    QString c = cNomeForm;
    return c.remove(QStringLiteral("frm"), Qt::CaseSensitive);
}


double NumeroDi(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Importo>())
        return v.value<Importo>().ToDouble();
    return v.toDouble();
}

} // namespace

QString NomePaginaMenu(const QString& cNomeForm) { return QStringLiteral("mnu") + SenzaFrm(cNomeForm) + QStringLiteral(".HTM"); }

QString ArgomentoGuidaForm(const QString& cNomeForm) { return SenzaFrm(cNomeForm) + QStringLiteral(".HTM"); }

double NumeroIniziale(const QString& cTesto)
{
    static const QRegularExpression re(QStringLiteral("^[ \\t]*([-+]?[ \\t]*[0-9]*(\\.[0-9]*)?)"));
    QString c = re.match(cTesto).captured(1);
    c.remove(u' ');
    c.remove(u'\t');
    bool ok = false;
    const double n = c.toDouble(&ok);
    return ok ? n : 0.0;
}

// ---- The page --------------------------------------------------------------------------

bool PaginaMenu::Carica(const QString& cPercorso)
{
    // Path, name, mode, macros and variables are reset before opening. State from the previous
    // page therefore never survives a reload, even one that fails.
    m_cPercorso = cPercorso;
    m_cNome = QFileInfo(cPercorso).fileName();
    m_cModo.clear();
    m_macro.clear();
    m_variabili.clear();
    QFile f(cPercorso);
    if (!f.open(QIODevice::ReadOnly)) {
        // An unreadable file still replaces the document by parsing an empty text, so elements of
        // the old page can no longer be found.
        m_doc.Analizza(QString());
        m_lCaricata = false;
        return false;
    }
    QString testo = QString::fromUtf8(f.readAll());
    // A leading byte-order mark is dropped so it does not become text of the parsed document.
    if (testo.startsWith(QChar(0xFEFF)))
        testo.remove(0, 1);
    m_doc.Analizza(testo);
    // A page that cannot be read whole counts as unreadable.
    m_lCaricata = m_doc.Errore().isEmpty();
    return m_lCaricata;
}

// Loads a page from a text instead of a file. The name also serves as the path in messages, with
// the same resets as Carica.
void PaginaMenu::ImpostaHtml(const QString& cHtml, const QString& cNome)
{
    m_cPercorso = cNome;
    m_cNome = cNome;
    m_cModo.clear();
    m_macro.clear();
    m_variabili.clear();
    m_doc.Analizza(cHtml);
    m_lCaricata = m_doc.Errore().isEmpty();
}

QString PaginaMenu::Testo(const QString& cId) const { return m_doc.Testo(m_doc.Elemento(cId)).trimmed(); }

QString PaginaMenu::Attributo(const QString& cId, const QString& cNome) const
{
    return m_doc.Attributo(m_doc.Elemento(cId), cNome);
}

QString PaginaMenu::Visualizzazione(const QString& cId) const
{
    return m_doc.Stile(m_doc.Elemento(cId), QStringLiteral("display"));
}

void PaginaMenu::ImpostaVisualizzazione(const QString& cId, const QString& cValore)
{
    m_doc.ImpostaStile(m_doc.Elemento(cId), QStringLiteral("display"), cValore);
}

// A textarea keeps its value as its text content, and any other element keeps it in its value
// attribute. An unknown id gives an empty string.
QString PaginaMenu::Valore(const QString& cId) const
{
    const int n = m_doc.Elemento(cId);
    if (n < 0)
        return {};
    if (m_doc.NodoN(n).cTag == QLatin1String("textarea"))
        return m_doc.Testo(n);
    return m_doc.Attributo(n, QStringLiteral("value"));
}

void PaginaMenu::ImpostaValore(const QString& cId, const QString& cValore)
{
    const int n = m_doc.Elemento(cId);
    if (n < 0)
        return;
    if (m_doc.NodoN(n).cTag == QLatin1String("textarea"))
        m_doc.ImpostaTesto(n, cValore);
    else
        m_doc.ImpostaAttributo(n, QStringLiteral("value"), cValore);
}

bool PaginaMenu::Selezionato(const QString& cId) const
{
    return m_doc.HaAttributo(m_doc.Elemento(cId), QStringLiteral("checked"));
}

// Clearing removes only this element's checked attribute. Setting a radio input that has a name
// first unchecks every radio input of that group in the page, so at most one stays checked. A
// checkbox or an unnamed radio is simply checked.
void PaginaMenu::ImpostaSelezionato(const QString& cId, bool lSelezionato)
{
    const int n = m_doc.Elemento(cId);
    if (n < 0)
        return;
    if (!lSelezionato) {
        m_doc.RimuoviAttributo(n, QStringLiteral("checked"));
        return;
    }
    const QString gruppo = m_doc.Attributo(n, QStringLiteral("name"));
    if (m_doc.Attributo(n, QStringLiteral("type")).compare(QLatin1String("radio"), Qt::CaseInsensitive) == 0 && !gruppo.isEmpty()) {
        for (int k : m_doc.Discendenti()) {
            if (m_doc.NodoN(k).cTag == QLatin1String("input") && m_doc.Attributo(k, QStringLiteral("name")) == gruppo
                && m_doc.Attributo(k, QStringLiteral("type")).compare(QLatin1String("radio"), Qt::CaseInsensitive) == 0)
                m_doc.RimuoviAttributo(k, QStringLiteral("checked"));
        }
    }
    m_doc.ImpostaAttributo(n, QStringLiteral("checked"), QStringLiteral("checked"));
}

int PaginaMenu::OpzioneRicerca() const
{
    // Takes the first checked element, in document order, whose id is "opz" followed by digits: a
    // checked "opz3" gives 3, and no checked option gives 0.
    static const QRegularExpression re(QStringLiteral("^opz([0-9]+)$"));
    for (int k : m_doc.Discendenti()) {
        const auto m = re.match(m_doc.Attributo(k, QStringLiteral("id")));
        if (m.hasMatch() && m_doc.HaAttributo(k, QStringLiteral("checked")))
            return m.captured(1).toInt();
    }
    return 0;
}

// The menu items are the anchors whose href starts with '#', in document order. Each item keeps
// its node so that Sezioni can place it under its section.
QList<VocePagina> PaginaMenu::Voci() const
{
    QList<VocePagina> r;
    for (int k : m_doc.Discendenti()) {
        const auto& nodo = m_doc.NodoN(k);
        const QString href = m_doc.Attributo(k, QStringLiteral("href"));
        if (nodo.cTag == QLatin1String("a") && href.startsWith(u'#'))
            r.append({k, m_doc.Attributo(k, QStringLiteral("id")), m_doc.Testo(k).simplified(), href});
    }
    return r;
}

// A section is an element with id "grp" plus a name, and its heading has id "title" plus the same
// name. A section counts as open unless its display style is "none". Its items are those for which
// Antenato holds between the section body and the item's node.
QList<SezioneMenu> PaginaMenu::Sezioni() const
{
    QList<SezioneMenu> r;
    const QList<VocePagina> voci = Voci();
    for (int k : m_doc.Discendenti()) {
        const QString id = m_doc.Attributo(k, QStringLiteral("id"));
        // Skips "grp" alone, with no name. It also skips an element that shares its id with
        // another but is not the one Elemento returns, so each section name is listed once.
        if (!id.startsWith(QLatin1String("grp")) || id.size() <= 3 || m_doc.Elemento(id) != k)
            continue;
        SezioneMenu s;
        s.cNome = id.mid(3);
        s.nCorpo = k;
        s.nIntestazione = m_doc.Elemento(QStringLiteral("title") + s.cNome);
        s.cTitolo = m_doc.Testo(s.nIntestazione).simplified();
        s.lAperta = m_doc.Stile(k, QStringLiteral("display")) != QLatin1String("none");
        for (const VocePagina& v : voci)
            if (m_doc.Antenato(k, v.nNodo))
                s.aVoci.append(v);
        r.append(s);
    }
    return r;
}

bool PaginaMenu::SezioneAperta(const QString& cSezione) const
{
    const int n = m_doc.Elemento(QStringLiteral("grp") + cSezione);
    return n >= 0 && m_doc.Stile(n, QStringLiteral("display")) != QLatin1String("none");
}

// Switches between display "none" and "block" only when both the "grp" body and the "title"
// heading exist; otherwise it does nothing.
void PaginaMenu::CommutaSezione(const QString& cSezione)
{
    const int n = m_doc.Elemento(QStringLiteral("grp") + cSezione);
    if (n < 0 || m_doc.Elemento(QStringLiteral("title") + cSezione) < 0)
        return;
    m_doc.ImpostaStile(n, QStringLiteral("display"), SezioneAperta(cSezione) ? QStringLiteral("none") : QStringLiteral("block"));
}

// Takes the state words of the form; only a page that did not load returns false. The word is
// first written as the value of txtInterfaceVB. "macroNome:valore" stores a macro.
// "varNome:valore" stores a variable and writes its value into every element whose data-variabile
// is that name. "InsertMode" and words starting with "EditMode" become the mode. Other words, or
// ones with no colon or an empty name, change nothing else but still return true.
bool PaginaMenu::RiceviStato(const QString& cParola)
{
    if (!m_lCaricata)
        return false;
    ImpostaValore(QStringLiteral("txtInterfaceVB"), cParola);
    auto nomeValore = [&](int nPrefisso, QString& cNome, QString& cValore) {
        // The split is at the first colon after the prefix, so "macrokxElenco:True" gives name
        // "kxElenco" and value "True". A value may itself hold colons.
        const qsizetype p = cParola.indexOf(u':', nPrefisso);
        if (p < 0)
            return false;
        cNome = cParola.mid(nPrefisso, p - nPrefisso);
        cValore = cParola.mid(p + 1);
        return !cNome.isEmpty();
    };
    QString nome, valore;
    if (cParola.startsWith(QLatin1String("macro"))) {
        if (nomeValore(5, nome, valore))
            m_macro.insert(nome, valore);
    } else if (cParola.startsWith(QLatin1String("var"))) {
        if (nomeValore(3, nome, valore)) {
            m_variabili.insert(nome, valore);
            // Elements that show the variable take its value.
            for (int k : m_doc.Discendenti())
                if (m_doc.Attributo(k, QStringLiteral("data-variabile")) == nome)
                    m_doc.ImpostaTesto(k, valore);
        }
    } else if (cParola == QLatin1String("InsertMode") || cParola.startsWith(QLatin1String("EditMode"))) {
        m_cModo = cParola;
    }
    return true;
}

bool PaginaMenu::Visibile(const QString& cId) const
{
    const int n = m_doc.Elemento(cId);
    return n >= 0 && NodoVisibile(n);
}

// Walks from the node up to just below the root. Any node on the way that has display none, a
// hidden attribute or is a hidden input hides it. A data-visibile list needs at least one entry
// that holds: "a, !b" shows when macro a is true or b is not.
bool PaginaMenu::NodoVisibile(int nNodo) const
{
    auto vero = [](const QString& c) {
        if (c.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double n = c.toDouble(&ok);
        return ok && n != 0;
    };
    for (int n = nNodo; n > DocumentoHtml::Radice; n = m_doc.NodoN(n).nPadre) {
        if (m_doc.Stile(n, QStringLiteral("display")) == QLatin1String("none") || m_doc.HaAttributo(n, QStringLiteral("hidden"))
            || (m_doc.NodoN(n).cTag == QLatin1String("input")
                && m_doc.Attributo(n, QStringLiteral("type")).compare(QLatin1String("hidden"), Qt::CaseInsensitive) == 0))
            return false;
        if (m_doc.HaAttributo(n, QStringLiteral("data-visibile"))) {
            static const QRegularExpression sep(QStringLiteral("[,\\s]+"));
            bool almenoUna = false;
            for (QString nome : m_doc.Attributo(n, QStringLiteral("data-visibile")).split(sep, Qt::SkipEmptyParts)) {
                const bool negata = nome.startsWith(u'!');
                if (negata)
                    nome.remove(0, 1);
                if (vero(m_macro.value(nome)) != negata) {
                    almenoUna = true;
                    break;
                }
            }
            if (!almenoUna)
                return false;
        }
    }
    // The node itself must lie above the root and within the document.
    return nNodo > DocumentoHtml::Radice && nNodo < m_doc.NumeroNodi();
}

// ---- Placeholders ----------------------------------------------------------------------

QString TestoParametro(const QVariant& v)
{
    // An invalid or null value gives an empty text, so an unset parameter substitutes as nothing.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Importo>())
        return v.value<Importo>().Testo();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        // Booleans are written "True"/"False"; ValoreMacro compares these without regard to case
        // against the expected text of a macro.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        // Dates and date-times are written in ISO order, so the text does not depend on the
        // locale.
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

// Each name between cApri and the next cChiudi must be an existing parameter. Without pParametri,
// the placeholder is replaced by the parameter's text: "Id={Ditta}" with Ditta 7 gives "Id=7".
// With pParametri, it becomes '?' and the value is appended in order of appearance, ready for
// binding. An unclosed placeholder or an unknown name gives nullopt with the reason in cErrore.
std::optional<QString> SostituisciSegnaposti(const QString& cTesto, QChar cApri, QChar cChiudi, QString* cErrore,
                                             QVariantList* pParametri)
{
    QString r;
    qsizetype i = 0;
    while (true) {
        const qsizetype p = cTesto.indexOf(cApri, i);
        if (p < 0) {
            r += cTesto.mid(i);
            return r;
        }
        const qsizetype q = cTesto.indexOf(cChiudi, p + 1);
        if (q < 0) {
            if (cErrore)
                *cErrore = QStringLiteral("manca la chiusura ") + cChiudi + QStringLiteral(" dopo ") + cTesto.mid(p);
            return std::nullopt;
        }
        const QString nome = cTesto.mid(p + 1, q - p - 1);
        if (!EsisteParametro(nome)) {
            if (cErrore)
                *cErrore = QStringLiteral("il parametro ") + nome + QStringLiteral(" non esiste");
            return std::nullopt;
        }
        if (!pParametri) {
            r += cTesto.mid(i, p - i);
            r += TestoParametro(LeggiParametro(nome));
            i = q + 1;
            continue;
        }
        // A value of its own: never part of the statement's text.
        qsizetype nInizio = p, nDopo = q + 1;
        // If the same quote, double quote or '#' stands on both sides of the placeholder, it is
        // dropped too, so "X='[Nome]'" becomes "X=?". The check p > i keeps an opening quote that
        // was already consumed from being taken twice.
        if (p > i && nDopo < cTesto.size() && cTesto[p - 1] == cTesto[nDopo]
            && (cTesto[nDopo] == u'\'' || cTesto[nDopo] == u'"' || cTesto[nDopo] == u'#')) {
            --nInizio;
            ++nDopo;
        }
        r += cTesto.mid(i, nInizio - i);
        r += u'?';
        pParametri->append(LeggiParametro(nome));
        i = nDopo;
    }
}

// ---- Strip codes and columns -------------------------------------------------------------

std::optional<PulsantiScheda> LeggiPulsantiScheda(const QString& cCodice)
{
    // The leading number, 0 to 255, is the button count, and a trailing '*' sets lInterna. "12*"
    // gives 12 buttons and lInterna, "3.7" gives 3, and a code with no number gives 0 buttons.
    // Negatives or counts over 255 give nullopt.
    const double n = NumeroIniziale(cCodice);
    if (n < 0 || n > 255)
        return std::nullopt;
    PulsantiScheda p;
    p.nPulsanti = uint8_t(n);
    p.lInterna = cCodice.trimmed().endsWith(u'*');
    return p;
}

std::optional<ColonnaElenco> LeggiColonnaElenco(const QString& cSpecifica, QString* cErrore)
{
    auto errore = [&](const QString& c) {
        if (cErrore)
            *cErrore = c;
        return std::nullopt;
    };
    // A spec reads "Intestazione][Campo][Larghezza][Allineamento][Formato". Fewer than five parts
    // are refused, and parts past the fifth are ignored.
    const QStringList parti = cSpecifica.split(QStringLiteral("]["));
    if (parti.size() < 5)
        return errore(QStringLiteral("servono cinque parti separate da ]["));
    ColonnaElenco c;
    c.cIntestazione = parti[0];
    c.cCampo = parti[1];
    c.cLarghezza = parti[2];
    const QString l = parti[2].trimmed();
    static const QRegularExpression percentuale(QStringLiteral("^(-?)([0-9]+(\\.[0-9]+)?)%$"));
    static const QRegularExpression twips(QStringLiteral("^[0-9]+$"));
    // The width takes one of four forms. "25%" is a share of what the fixed columns leave, and
    // "-25%" is a share of the whole grid. A text in quotes is measured later by LarghezzeColonne.
    // Plain digits are twips. Anything else, such as "12px" or "1.5", is refused.
    if (l.endsWith(u'%')) {
        const auto m = percentuale.match(l);
        if (!m.hasMatch())
            return errore(QStringLiteral("larghezza non valida"));
        c.tipoLarghezza = m.captured(1).isEmpty() ? ColonnaElenco::Percentuale : ColonnaElenco::PercentualeGriglia;
        c.nLarghezza = 0;
        c.nPercentuale = m.captured(2).toDouble();
    } else if (l.startsWith(u'"')) {
        c.tipoLarghezza = ColonnaElenco::Testo;
    } else if (twips.match(l).hasMatch()) {
        bool ok = false;
        c.nLarghezza = l.toInt(&ok);
        if (!ok)
            return errore(QStringLiteral("larghezza non valida"));
        c.tipoLarghezza = ColonnaElenco::Twips;
    } else {
        return errore(QStringLiteral("larghezza non valida"));
    }
    const QString a = parti[3];
    if (a.isEmpty() || a == QLatin1String("S"))
        c.nAllineamento = 0;
    else if (a == QLatin1String("D"))
        c.nAllineamento = 1;
    else if (a == QLatin1String("C"))
        c.nAllineamento = 2;
    else
        return errore(QStringLiteral("allineamento non valido"));
    // The format drops its first and last characters, so "\"#,##0\"" gives #,##0. An empty format
    // stays empty, and a single character is refused.
    const QString f = parti[4];
    if (f.size() == 1)
        return errore(QStringLiteral("formato non valido"));
    if (!f.isEmpty())
        c.cFormato = f.mid(1, f.size() - 2);
    return c;
}

// Gives one width in twips per column, in order. Fixed and measured columns also use up the
// remainder: grid width minus a 17-pixel margin. "%" columns share what is left, clamped at 0.
// "-%" columns take a share of the grid minus 16 pixels and use up nothing. For grid 6000 with a
// 1500 column and a 50% column: 6000-255-1500=4245, and 4245×0.5=2122.5 rounds to 2123.
QList<int> LarghezzeColonne(const QList<ColonnaElenco>& aColonne, int nLarghezzaGriglia,
                            const std::function<int(const QString&)>& fMisura)
{
    QList<int> r;
    double avanzo = nLarghezzaGriglia - 17 * TWIPS_PER_PIXEL;
    for (const ColonnaElenco& c : aColonne) {
        int n = 0;
        switch (c.tipoLarghezza) {
        case ColonnaElenco::PercentualeGriglia:
            n = int(std::lround((nLarghezzaGriglia - 16 * TWIPS_PER_PIXEL) * c.nPercentuale / 100.0));
            break;
        case ColonnaElenco::Percentuale:
            break; // set below, from what is left over
        case ColonnaElenco::Testo:
            // With no measuring function, a text-width column gets 0.
            n = fMisura ? fMisura(c.cLarghezza) : 0;
            avanzo -= n;
            break;
        case ColonnaElenco::Twips:
            n = c.nLarghezza;
            avanzo -= n;
            break;
        }
        r.append(n);
    }
    for (qsizetype i = 0; i < aColonne.size(); ++i)
        if (aColonne[i].tipoLarghezza == ColonnaElenco::Percentuale)
            r[i] = int(std::lround(std::max(0.0, avanzo) * aColonne[i].nPercentuale / 100.0));
    return r;
}

// ---- Configuration -----------------------------------------------------------------------

QString ComponiSqlElenco(const QString& cSelect, const QString& cFrom, const QString& cWhere, const QString& cOrdine)
{
    // WHERE and ORDER BY are added only when their part is not empty.
    QString c = QStringLiteral("SELECT ") + cSelect + QStringLiteral(" FROM ") + cFrom;
    if (!cWhere.isEmpty())
        c += QStringLiteral(" WHERE ") + cWhere;
    if (!cOrdine.isEmpty())
        c += QStringLiteral(" ORDER BY ") + cOrdine;
    return c;
}

QString ConfigurazioneMenu::SqlElenco(const QString& cOrdine) const
{
    return ComponiSqlElenco(cSqlSelect, cSqlFrom, cSqlWhere, cOrdine);
}

// Summed as int, so several cards of up to 255 buttons each cannot wrap as a uint8_t would.
int ConfigurazioneMenu::SommaPulsanti() const
{
    int n = 0;
    for (const auto& p : aPulsantiScheda)
        n += p.nPulsanti;
    return n;
}

// Takes the first field of a key list, without a trailing DESC in any case and, with
// lSenzaTabella, without its table prefix. "c.Nome DESC, c.Id" gives "c.Nome", or "Nome".
QString CampoRicerca(const QString& cChiave, bool lSenzaTabella)
{
    QString c = cChiave.section(u',', 0, 0).trimmed();
    static const QRegularExpression desc(QStringLiteral("\\s+DESC$"), QRegularExpression::CaseInsensitiveOption);
    c.remove(desc);
    if (lSenzaTabella && c.contains(u'.'))
        c = c.mid(c.indexOf(u'.') + 1);
    return c;
}

namespace {

// Reads the elements of one page and reports the first fault.
class Lettore {
public:
    Lettore(const PaginaMenu& p, const QString& cTitolo) : m_p(p), m_cTitolo(cTitolo) {}

    // A missing element is reported and gives nullopt; a present one gives its trimmed text, which
    // may be empty.
    std::optional<QString> Richiesto(const QString& cId)
    {
        if (!m_p.Esiste(cId)) {
            Segnala(QStringLiteral("Pagina di menu ") + m_p.Nome() + QStringLiteral(": manca l'elemento ") + cId + u'!');
            return std::nullopt;
        }
        return m_p.Testo(cId);
    }
    std::optional<QString> NonVuoto(const QString& cId)
    {
        auto c = Richiesto(cId);
        if (c && c->isEmpty())
            return NonValido(cId, *c);
        return c;
    }
    // Accepts one to three digits up to 255: "12" passes, while "300", "-1", "0255" and " 12 x"
    // are reported as invalid.
    std::optional<uint8_t> Conteggio(const QString& cId)
    {
        const auto c = Richiesto(cId);
        if (!c)
            return std::nullopt;
        static const QRegularExpression re(QStringLiteral("^[0-9]{1,3}$"));
        if (!re.match(*c).hasMatch() || c->toInt() > 255) {
            NonValido(cId, *c);
            return std::nullopt;
        }
        return uint8_t(c->toInt());
    }
    // Returns nullopt_t so a caller can return it directly from a function of any optional type.
    std::nullopt_t NonValido(const QString& cId, const QString& cValore, const QString& cMotivo = QString())
    {
        Segnala(QStringLiteral("Pagina di menu ") + m_p.Nome() + QStringLiteral(": valore non valido nell'elemento ") + cId
                + QStringLiteral(" (\"") + cValore + u'"' + (cMotivo.isEmpty() ? QString() : QStringLiteral(": ") + cMotivo)
                + QStringLiteral(")!"));
        return std::nullopt;
    }
    // Reports a fault in the element's text together with the reason from SostituisciSegnaposti.
    std::optional<QString> Sostituito(const QString& cId, QChar cApri, QChar cChiudi, QVariantList* pParametri = nullptr)
    {
        const auto c = Richiesto(cId);
        if (!c)
            return std::nullopt;
        QString errore;
        auto r = SostituisciSegnaposti(*c, cApri, cChiudi, &errore, pParametri);
        if (!r)
            return NonValido(cId, *c, errore);
        return r;
    }
    void Segnala(const QString& cMessaggio) { MostraMessaggio(cMessaggio, msErrore, m_cTitolo); }

private:
    const PaginaMenu& m_p;
    QString m_cTitolo;
};

// Every reader starts here, so an unloaded page produces a single message naming its path.
bool PaginaLeggibile(const PaginaMenu& pagina, const QString& cTitolo)
{
    if (pagina.Caricata())
        return true;
    MostraMessaggio(QStringLiteral("Impossibile leggere la pagina di menu ") + pagina.Percorso() + u'!', msErrore, cTitolo);
    return false;
}

} // namespace

// SqlSelect placeholders in braces become text. SqlWhere and SqlFrom placeholders in brackets
// become '?' with values in two separate lists. Select is read first, then where, then from, so
// the first fault in that order is the one reported.
std::optional<IstruzioneElenco> LeggiIstruzioneElenco(const PaginaMenu& pagina, const QString& cTitolo)
{
    if (!PaginaLeggibile(pagina, cTitolo))
        return std::nullopt;
    Lettore l(pagina, cTitolo);
    IstruzioneElenco r;
    const auto s = l.Sostituito(QStringLiteral("SqlSelect"), u'{', u'}');
    if (!s)
        return std::nullopt;
    QVariantList parametriWhere, parametriFrom;
    const auto w = l.Sostituito(QStringLiteral("SqlWhere"), u'[', u']', &parametriWhere);
    if (!w)
        return std::nullopt;
    const auto f = l.Sostituito(QStringLiteral("SqlFrom"), u'[', u']', &parametriFrom);
    if (!f)
        return std::nullopt;
    return IstruzioneElenco{*s, *f, *w, parametriFrom, parametriWhere};
}

std::optional<ConfigurazioneMenu> LeggiConfigurazioneMenu(const PaginaMenu& pagina, const QString& cTitolo)
{
    if (!PaginaLeggibile(pagina, cTitolo))
        return std::nullopt;
    Lettore l(pagina, cTitolo);
    ConfigurazioneMenu c;

    const auto nSchede = l.Conteggio(QStringLiteral("TotaleSchedeInput"));
    if (!nSchede)
        return std::nullopt;
    c.nSchedeInput = *nSchede;
    // ComandoSchedeInput and the title and button code of cards 1 to n are needed only when there
    // is at least one input card.
    if (c.nSchedeInput > 0) {
        const auto comando = l.Richiesto(QStringLiteral("ComandoSchedeInput"));
        if (!comando)
            return std::nullopt;
        c.cComandoSchedeInput = *comando;
        for (int i = 1; i <= c.nSchedeInput; ++i) {
            const auto titolo = l.Richiesto(QStringLiteral("TitoloSchedaInput") + QString::number(i));
            if (!titolo)
                return std::nullopt;
            const QString id = QStringLiteral("PulsantiSchedaInput") + QString::number(i);
            const auto codice = l.Richiesto(id);
            if (!codice)
                return std::nullopt;
            const auto pulsanti = LeggiPulsantiScheda(*codice);
            if (!pulsanti)
                return l.NonValido(id, *codice);
            c.aTitoliSchedaInput << *titolo;
            c.aPulsantiScheda << *pulsanti;
        }
    }

    const auto nStampa = l.Conteggio(QStringLiteral("TotaleSchedeStampa"));
    if (!nStampa)
        return std::nullopt;
    c.nSchedeStampa = *nStampa;
    for (int i = 1; i <= c.nSchedeStampa; ++i) {
        const QString id = QStringLiteral("TitoloSchedaStampa") + QString::number(i);
        // Print card titles are optional. A missing one is stored as nullopt, so the list keeps
        // one entry per card.
        c.aTitoliSchedaStampa << (pagina.Esiste(id) ? std::optional<QString>(pagina.Testo(id)) : std::nullopt);
    }

    const auto guida = l.Richiesto(QStringLiteral("IDHelp"));
    if (!guida)
        return std::nullopt;
    bool ok = false;
    // IDHelp must be an integer; any other text is reported as invalid.
    c.nIDHelp = guida->toInt(&ok);
    if (!ok)
        return l.NonValido(QStringLiteral("IDHelp"), *guida);

    const auto nMacro = l.Conteggio(QStringLiteral("TotaleMacro"));
    if (!nMacro)
        return std::nullopt;
    for (int i = 1; i <= *nMacro; ++i) {
        const auto nome = l.NonVuoto(QStringLiteral("Macro") + QString::number(i));
        if (!nome)
            return std::nullopt;
        c.colMacro << *nome;
    }
    const auto nVariabili = l.Conteggio(QStringLiteral("TotaleVariabili"));
    if (!nVariabili)
        return std::nullopt;
    for (int i = 1; i <= *nVariabili; ++i) {
        const auto nome = l.NonVuoto(QStringLiteral("Variabile") + QString::number(i));
        if (!nome)
            return std::nullopt;
        c.colVariabili << *nome;
    }

    const auto istruzione = LeggiIstruzioneElenco(pagina, cTitolo);
    if (!istruzione)
        return std::nullopt;
    c.cSqlSelect = istruzione->cSqlSelect;
    c.cSqlFrom = istruzione->cSqlFrom;
    c.cSqlWhere = istruzione->cSqlWhere;
    c.aParametriFrom = istruzione->aParametriFrom;
    c.aParametriWhere = istruzione->aParametriWhere;
    // An empty SqlFrom means the page has no list. Reading stops here, and search keys, header
    // fields, the list title and the columns keep their defaults.
    c.lElenco = !c.cSqlFrom.isEmpty();
    if (!c.lElenco)
        return c;

    const auto nChiavi = l.Conteggio(QStringLiteral("TotaleChiaviRicerca"));
    if (!nChiavi)
        return std::nullopt;
    for (int i = 1; i <= *nChiavi; ++i) {
        const auto chiave = l.NonVuoto(QStringLiteral("ChiaveRicerca") + QString::number(i));
        if (!chiave)
            return std::nullopt;
        c.aChiaviRicerca << *chiave;
    }
    if (pagina.Esiste(QStringLiteral("CampiIntestazione"))) {
        QStringList campi;
        // The optional header fields are a comma-separated list, each entry trimmed; empty entries
        // are kept.
        for (const QString& campo : pagina.Testo(QStringLiteral("CampiIntestazione")).split(u','))
            campi << campo.trimmed();
        c.aCampiIntestazione = campi;
    }
    const auto titolo = l.Richiesto(QStringLiteral("TitoloElenco"));
    if (!titolo)
        return std::nullopt;
    c.cTitoloElenco = *titolo;
    const auto nColonne = l.Conteggio(QStringLiteral("TotaleColumnGrid"));
    if (!nColonne)
        return std::nullopt;
    c.nColonne = *nColonne;
    for (int i = 1; i <= c.nColonne; ++i) {
        const QString id = QStringLiteral("ColumnGrid") + QString::number(i);
        const auto specifica = l.Richiesto(id);
        if (!specifica)
            return std::nullopt;
        QString errore;
        const auto colonna = LeggiColonnaElenco(*specifica, &errore);
        if (!colonna)
            return l.NonValido(id, *specifica, errore);
        c.aColonne << *colonna;
    }
    return c;
}

// ---- Title commands ---------------------------------------------------------------------

std::optional<ComandoMenu> AnalizzaTitolo(const QString& cTitolo)
{
    // Reads the text after the first '#'. Its four characters, upper-cased, give the type, and the
    // rest is the command. "Voce#cmd:Stampa2" gives type "CMD:", command "Stampa" and card 2. Only
    // a CMD takes a trailing digit as its card. An unknown type counts as a menu. A title with no
    // '#' gives nullopt.
    const qsizetype p = cTitolo.indexOf(u'#');
    if (p < 0)
        return std::nullopt;
    ComandoMenu c;
    c.cTipo = cTitolo.mid(p + 1, 4).toUpper();
    c.cComando = cTitolo.mid(p + 5);
    if (c.cTipo == QLatin1String("CMD:")) {
        c.nTipo = tcComando;
        if (!c.cComando.isEmpty()) {
            const QChar u = c.cComando.back();
            if (u >= u'0' && u <= u'9') {
                c.nScheda = uint8_t(u.unicode() - '0');
                c.cComando.chop(1);
            }
        }
    } else if (c.cTipo == QLatin1String("HLP:")) {
        c.nTipo = tcGuida;
    } else if (c.cTipo == QLatin1String("WEB:")) {
        c.nTipo = tcWeb;
    } else if (c.cTipo == QLatin1String("DOC:")) {
        c.nTipo = tcDocumento;
    } else {
        c.nTipo = tcMenu;
    }
    return c;
}

ChiaveMenu DividiChiaveMenu(const QString& cComando)
{
    // "Clienti_3" gives "Clienti" and 3. Without '_' the number is 0, and so is it when the text
    // after '_' has no leading number.
    const qsizetype p = cComando.indexOf(u'_');
    if (p < 0)
        return {cComando, 0};
    return {cComando.left(p), int(NumeroIniziale(cComando.mid(p + 1)))};
}

ComandoIncorporato RiconosciComando(const QString& cComando, uint8_t nScheda)
{
    // Names match exactly, including case.
    static const QHash<QString, ComandoIncorporato> senzaNumero = {
        {"Aggiungi", ciAggiungi},       {"Modifica", ciModifica},     {"Seleziona", ciSeleziona},
        {"Precedente", ciPrecedente},   {"Successivo", ciSuccessivo}, {"Elimina", ciElimina},
        {"Ricerca", ciRicerca},         {"Filtro", ciFiltro},         {"AggiungiScheda", ciAggiungiScheda},
        {"ModificaScheda", ciModificaScheda}, {"EliminaScheda", ciEliminaScheda}, {"RicercaFocus", ciRicercaFocus},
        {"RicercaBlur", ciRicercaBlur}};
    static const QHash<QString, ComandoIncorporato> conNumero = {
        {"Scheda", ciScheda}, {"Stampa", ciStampa}, {"Ordine", ciOrdine}};
    if (const auto it = senzaNumero.constFind(cComando); it != senzaNumero.constEnd())
        return *it;
    // Scheda, Stampa and Ordine need a card from 1 to 9. Card 0, which AnalizzaTitolo leaves when
    // there is no digit, gives ciNessuno.
    if (const auto it = conNumero.constFind(cComando); it != conNumero.constEnd())
        return nScheda >= 1 && nScheda <= 9 ? *it : ciNessuno;
    return ciNessuno;
}

// ---- Macros and variables ---------------------------------------------------------------

QString ValoreMacro(const QString& cNome, const StatoVista& stato)
{
    static const QString vero = QStringLiteral("True");
    static const QString falso = QStringLiteral("False");
    // Names starting "kx" describe the view. kxInputN holds in view 2 when the 0-based input card
    // plus 1 equals N, with 255 meaning no card: card 0 makes "kxInput1" true. kxElenco holds in
    // view 3, and kxStampaN holds in view 4 by the same rule. Any other kx name is false.
    if (cNome.startsWith(QLatin1String("kx"))) {
        if (cNome.startsWith(QLatin1String("kxInput")))
            return stato.nVisualizza == 2 && stato.nSchedaInput != 255
                           && stato.nSchedaInput + 1 == NumeroIniziale(cNome.mid(7))
                       ? vero
                       : falso;
        if (cNome.startsWith(QLatin1String("kxElenco")))
            return stato.nVisualizza == 3 ? vero : falso;
        if (cNome.startsWith(QLatin1String("kxStampa")))
            return stato.nVisualizza == 4 && stato.nSchedaStampa != 255
                           && stato.nSchedaStampa + 1 == NumeroIniziale(cNome.mid(8))
                       ? vero
                       : falso;
        return falso;
    }
    // "Nome_valore" compares parameter Nome with valore. Numbers are compared as numbers, so
    // "Tipo_2.0" matches 2. Booleans are compared as text without regard to case, and anything
    // else exactly. A missing parameter gives False.
    const qsizetype p = cNome.indexOf(u'_');
    if (p >= 0) {
        const QString chiave = cNome.left(p);
        const QString atteso = cNome.mid(p + 1);
        if (!EsisteParametro(chiave))
            return falso;
        const QVariant v = LeggiParametro(chiave);
        if (VarianteNumerica(v)) {
            bool ok = false;
            const double n = atteso.trimmed().toDouble(&ok);
            return ok && n == NumeroDi(v) ? vero : falso;
        }
        if (v.metaType().id() == QMetaType::Bool)
            return TestoParametro(v).compare(atteso, Qt::CaseInsensitive) == 0 ? vero : falso;
        return TestoParametro(v) == atteso ? vero : falso;
    }
    // A plain name gives the parameter's text, or empty when there is no such parameter.
    return EsisteParametro(cNome) ? TestoParametro(LeggiParametro(cNome)) : QString();
}

// Builds the words RiceviStato reads back: "macro" plus name, ':' and value for each macro, then
// "var" plus name, ':' and text for each variable.
QStringList ParoleStatoMacro(const QStringList& colMacro, const QStringList& colVariabili, const StatoVista& stato)
{
    QStringList r;
    for (const QString& nome : colMacro)
        r << QStringLiteral("macro") + nome + u':' + ValoreMacro(nome, stato);
    for (const QString& nome : colVariabili)
        r << QStringLiteral("var") + nome + u':'
                 + (EsisteParametro(nome) ? TestoParametro(LeggiParametro(nome)) : QString());
    return r;
}

} // namespace qv
