/*
 * Reads the earlier balance program's XML export and turns it into imported accounts. DaTesto
 * walks the XML once with a stack of open elements. For the first two elements of each lower-case
 * name it records the opening tag, the names of its children, all its text, and the text after its
 * last child. ElementoVoce picks the element that carries a year's word, ImportoVoce rounds its
 * text with UnitaIniziali, and LeggiContiDatiEsterni asks both years of every chart line. Leggi
 * only bounds the bytes read before handing them to DaTesto.
 */
#include "imports/DatiEsterniXml.h"

#include "companies/GestioneEsercizi.h"
#include "core/Importo.h"
#include "core/kxCartellaDati.h"
#include "core/kxGestioneStringheXML.h"

#include <QFile>
#include <QXmlStreamReader>

namespace qv {

namespace {

// Whole units an amount may hold.
constexpr qint64 UNITA_MASSIME = Importo::MASSIMO / Importo::SCALA;

// Only the four XML whitespace characters count as blanks; other Unicode spaces stop the number.
bool Spazio(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

} // namespace

std::optional<qint64> UnitaIniziali(const QString& cTesto)
{
    qsizetype i = 0;
    const qsizetype n = cTesto.size();
    // Blanks are skipped before the sign, after the sign and between digits, so " - 1 234" reads
    // as -1234.
    const auto salta = [&] {
        while (i < n && Spazio(cTesto[i]))
            ++i;
    };
    salta();
    bool lNegativo = false;
    if (i < n && (cTesto[i] == u'-' || cTesto[i] == u'+')) {
        lNegativo = cTesto[i] == u'-';
        ++i;
    }
    qint64 nUnita = 0;
    // Only ASCII digits are accepted: isDigit alone would take other scripts' digits, whose code
    // minus '0' is not their value.
    for (salta(); i < n && cTesto[i].isDigit() && cTesto[i].unicode() < 128; ++i, salta()) {
        nUnita = nUnita * 10 + (cTesto[i].unicode() - u'0');
        // Checked at every digit so the running value cannot overflow qint64 before it is refused.
        if (nUnita > UNITA_MASSIME)
            return std::nullopt;
    }
    // Only the first decimal decides the rounding of a half.
    if (i < n && cTesto[i] == u'.') {
        ++i;
        salta();
        // Rounding adds one to the magnitude before the sign is applied, so "12.5" gives 13,
        // "-12.5" gives -13, and "12.49" gives 12.
        if (i < n && cTesto[i].unicode() >= u'5' && cTesto[i].unicode() <= u'9')
            ++nUnita;
    }
    // Checked again because the rounding increment can take a value that was at the maximum past
    // it.
    if (nUnita > UNITA_MASSIME)
        return std::nullopt;
    return lNegativo ? -nUnita : nUnita;
}

EsportazioneLetta EsportazioneLetta::DaTesto(const QByteArray& aTesto, QString* pErrore)
{
    const auto rifiuta = [pErrore](const QString& cMotivo) {
        if (pErrore)
            *pErrore = cMotivo.isEmpty() ? FILE_NON_VALIDO : FILE_NON_VALIDO + u'\n' + cMotivo;
        return EsportazioneLetta();
    };
    // The size is checked before decoding, so an oversized file is refused without being turned
    // into text.
    if (aTesto.size() > DIMENSIONE_MASSIMA_DATI_ESTERNI)
        return rifiuta(QStringLiteral("(il file è troppo grande per essere un'esportazione di bilancio)"));
    // Single-byte text: the declared encoding is not looked at.
    const QString cTesto = QString::fromLatin1(aTesto);
    // The marker may appear anywhere in the text, not only in a particular element.
    if (!cTesto.contains(MARCATORE_DATI_ESTERNI, Qt::CaseInsensitive))
        return rifiuta(FILE_SENZA_MARCATORE);

    EsportazioneLetta e;
    bool lCodiceFiscale = false;
    struct Aperto {
        QString cChiave;      // lower-case name
        qsizetype nIndice;    // position in m_voci[cChiave], -1 when not kept
        bool lCodiceFiscale;
        QString cValore;
    };
    QList<Aperto> aperti;
    QXmlStreamReader x(cTesto);
    while (!x.atEnd()) {
        switch (x.readNext()) {
        // Refused at the first DTD or entity reference, before any of its content is used.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return rifiuta(QStringLiteral("(contiene dichiarazioni DTD o di entità)"));
        case QXmlStreamReader::StartElement: {
            // Every open element takes the text of what it holds: the depth bounds the work.
            if (aperti.size() >= PROFONDITA_MASSIMA_DATI_ESTERNI)
                return rifiuta(QStringLiteral("(elementi annidati oltre %1 livelli, riga %2)")
                                   .arg(PROFONDITA_MASSIMA_DATI_ESTERNI)
                                   .arg(x.lineNumber()));
            const QString cNome = x.qualifiedName().toString();
            const QString cChiave = cNome.toLower();
            // The content of an element goes to the ones that hold it.
            for (Aperto& a : aperti) {
                a.cValore.clear();
                if (a.nIndice >= 0)
                    e.m_voci[a.cChiave][a.nIndice].cIntestazione += u' ' + cNome;
            }
            Aperto a{cChiave, -1, false, QString()};
            QList<Elemento>& elenco = e.m_voci[cChiave];
            // Only the first two elements of a name are kept; later ones still take part in the
            // stack (nIndice -1) but record nothing.
            if (elenco.size() < 2) {
                Elemento el;
                el.cNome = cNome;
                el.cIntestazione = cNome;
                for (const QXmlStreamAttribute& at : x.attributes())
                    el.cIntestazione += u' ' + at.qualifiedName().toString() + QStringLiteral("=\"") + at.value().toString() + u'"';
                elenco.append(el);
                a.nIndice = elenco.size() - 1;
            }
            // Only the first CodiceFiscaleDitta element, in any case, is marked; later ones are
            // ignored.
            if (!lCodiceFiscale && cChiave == QLatin1String("codicefiscaleditta")) {
                lCodiceFiscale = true;
                a.lCodiceFiscale = true;
            }
            aperti.append(a);
            break;
        }
        case QXmlStreamReader::Characters:
            // Text goes to every open element, so an element's heading holds the text of all its
            // descendants.
            for (Aperto& a : aperti) {
                a.cValore += x.text();
                if (a.nIndice >= 0)
                    e.m_voci[a.cChiave][a.nIndice].cIntestazione += x.text();
            }
            break;
        case QXmlStreamReader::EndElement: {
            // Guards against an end with no matching start on the stack.
            if (aperti.isEmpty())
                break;
            const Aperto a = aperti.takeLast();
            if (a.nIndice >= 0)
                e.m_voci[a.cChiave][a.nIndice].cValore = a.cValore;
            if (a.lCodiceFiscale)
                e.m_cCodiceFiscale = a.cValore.trimmed();
            // What follows a child element is the text the holders are read from.
            for (Aperto& b : aperti)
                b.cValore.clear();
            break;
        }
        default:
            break;
        }
    }
    // A parse error leaves the object invalid, with the reader's description and the line.
    if (x.hasError())
        return rifiuta(QStringLiteral("(") + DescrizioneErroreXml(x) + QStringLiteral(", riga ") + QString::number(x.lineNumber()) +
                       u')');
    for (auto it = e.m_voci.begin(); it != e.m_voci.end();) {
        if (it->isEmpty())
            it = e.m_voci.erase(it);
        else
            ++it;
    }
    e.m_lValida = true;
    return e;
}

EsportazioneLetta EsportazioneLetta::Leggi(const QString& cFile, QString* pErrore)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly)) {
        if (pErrore)
            *pErrore = FILE_NON_VALIDO + QStringLiteral("\n(") + f.errorString() + u')';
        return EsportazioneLetta();
    }
    // One byte past the limit is enough for the refusal.
    return DaTesto(f.read(DIMENSIONE_MASSIMA_DATI_ESTERNI + 1), pErrore);
}

const EsportazioneLetta::Elemento* EsportazioneLetta::ElementoVoce(const QString& cCodice, bool lAttuale) const
{
    // Names are keyed in lower case, so a code in any case finds its elements.
    const auto it = m_voci.constFind(cCodice.toLower());
    if (it == m_voci.constEnd())
        return nullptr;
    const QString cParola = lAttuale ? QStringLiteral("Attuale") : QStringLiteral("Precedente");
    const QList<Elemento>& elenco = *it;
    for (qsizetype i = 0; i < elenco.size(); ++i) {
        // The year is told by the word anywhere in the heading (tag, attributes, child names or
        // text), ignoring case.
        if (elenco[i].cIntestazione.contains(cParola, Qt::CaseInsensitive))
            return &elenco[i];
        // The second element counts only after a first one named exactly as the code.
        if (elenco[i].cNome != cCodice)
            break;
    }
    return nullptr;
}

std::optional<qint64> EsportazioneLetta::ImportoVoce(const QString& cCodice, bool lAttuale) const
{
    const Elemento* e = ElementoVoce(cCodice, lAttuale);
    // A line without the year's element gives 0, not an empty value; only a number out of range
    // gives empty.
    return e ? UnitaIniziali(e->cValore) : 0;
}

const QStringList& TabelleDatiEsterni()
{
    // Built once: the tables reset for a year, except CatalogoDocumenti, which the import keeps.
    static const QStringList t = [] {
        QStringList l = TabelleDaAzzerare();
        l.removeAll(QStringLiteral("CatalogoDocumenti"));
        return l;
    }();
    return t;
}

ContiImportati LeggiContiDatiEsterni(const EsportazioneLetta& e, const PianoConti& piano)
{
    ContiImportati c;
    c.aTabelleDaSvuotare = TabelleDatiEsterni();
    // Both columns are reset, so chart lines the export lacks end at 0 rather than keeping the
    // year's earlier amounts.
    c.bilancio.lAzzeraAttuale = c.bilancio.lAzzeraPrecedente = true;
    for (const VocePiano& p : piano)
        for (const bool lAttuale : {true, false}) {
            // A line the export does not give for a year is left to that reset.
            if (!e.HaVoce(p.cCodice, lAttuale))
                continue;
            const std::optional<qint64> n = e.ImportoVoce(p.cCodice, lAttuale);
            // One amount out of range stops the whole import before anything is written.
            if (!n)
                throw ErroreOperazione(QStringLiteral("Importo fuori misura per la voce ") + p.cCodice);
            c.bilancio.Imposta(p.cCodice, lAttuale, Importo::DaUnita(*n));
        }
    return c;
}

} // namespace qv
