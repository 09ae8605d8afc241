/*
 * Collects imported balance amounts by code and year, then places them on the chart of accounts
 * for each year in turn. CollocaBilancio sums each code's amount onto its chart row. It works the
 * derived rows through the InstradamentiDerivate table, then the totals from the deepest up,
 * moving an amount down to an input line only when nothing under it was given. What it cannot
 * place goes to nonCollocati with a reason. Amounts left on computed rows become verifiche, which
 * VerificaCalcolati later compares with the balance's own figures, and DescrizioneNonCollocati
 * turns the listed amounts into message text.
 */
#include "balance/BilancioImportato.h"

#include "core/kxFormatoNumero.h"

#include <algorithm>

namespace qv {

namespace {

// Lookup key for chart codes: spaces trimmed and upper-cased, so a code given in lower case meets
// its chart row.
QString Chiave(const QString& cCodice) { return cCodice.trimmed().toUpper(); }

bool SottoA(const QString& cCodice, const QString& cPrefisso)
{
    // True only for a strictly longer code, ignoring case: under "AT.B." the code "AT.B.I"
    // matches, "AT.B." itself does not.
    return cCodice.size() > cPrefisso.size() && cCodice.startsWith(cPrefisso, Qt::CaseInsensitive);
}

// The placement of one year.
class Anno {
public:
    Anno(const PianoConti& piano, bool lAttuale) : m_piano(piano), m_lAttuale(lAttuale) {}

    // Held by reference: an Anno lives only within one year's pass of CollocaBilancio, while piano
    // stays alive.
    const PianoConti& m_piano;
    bool m_lAttuale;
    QHash<int, Importo> dati;       // chart row -> amount given (input lines after routing)
    QHash<int, Importo> calcolati;  // chart row -> amount given on a computed line, to check

    // A row counts as given only with a nonzero amount, so a 0 in the source does not stop an
    // amount above it from coming down.
    bool ConImporto(int i) const
    {
        const auto it = dati.constFind(i);
        return it != dati.constEnd() && !it->Zero();
    }
    // The input lines under cPrefisso (a code followed by its dot), of maturity cMesi when given.
    QList<int> Immissioni(const QString& cPrefisso, const QString& cMesi = QString()) const
    {
        QList<int> r;
        // Scans the whole chart in order, so the result is in chart order and its first element is
        // the first input line under the prefix; an empty cMesi accepts any maturity.
        for (int i = 0; i < m_piano.size(); ++i)
            if (m_piano[i].Immissione() && SottoA(m_piano[i].cCodice, cPrefisso)
                && (cMesi.isEmpty() || m_piano[i].cMesi.compare(cMesi, Qt::CaseInsensitive) == 0))
                r << i;
        return r;
    }
    bool QualcunoConImporto(const QList<int>& righe) const
    {
        return std::any_of(righe.begin(), righe.end(), [this](int i) { return ConImporto(i); });
    }
};

// Year wording for the messages of DescrizioneNonCollocati.
QString TestoAnno(bool lAttuale) { return lAttuale ? QStringLiteral("anno attuale") : QStringLiteral("anno precedente"); }

} // namespace

void BilancioImportato::Aggiungi(const QString& cCodice, bool lAttuale, Importo v)
{
    // The key is trimmed but keeps its case, so "AT" and "at" are two entries here that
    // CollocaBilancio sums onto one chart row.
    const QString k = cCodice.trimmed();
    // A code enters m_codici only once, keeping first-given order; the year starts from zero when
    // unset, so 100 then 50 gives 150.
    if (!m_importi.contains(k))
        m_codici << k;
    std::optional<Importo>& a = m_importi[k].Anno(lAttuale);
    a = a.value_or(Importo()) + v;
}

// Unlike Aggiungi, replaces the year's amount; the other year of the code stays as it was.
void BilancioImportato::Imposta(const QString& cCodice, bool lAttuale, Importo v)
{
    const QString k = cCodice.trimmed();
    if (!m_importi.contains(k))
        m_codici << k;
    m_importi[k].Anno(lAttuale) = v;
}

std::optional<Importo> BilancioImportato::Valore(const QString& cCodice, bool lAttuale) const
{
    // Looked up by the trimmed code with its case; nullopt for an unknown code or a year never
    // set.
    const auto it = m_importi.constFind(cCodice.trimmed());
    return it == m_importi.constEnd() ? std::nullopt : it->Anno(lAttuale);
}

const QList<InstradamentoDerivata>& InstradamentiDerivate()
{
    // A prefix entry routes to the first input line of that maturity under the prefix; AT.B.III.97
    // routes to the single line AT.B.III.3; entries with neither have no destination, so their
    // amount stays for checking unless sums are kept.
    static const QList<InstradamentoDerivata> t = {
        {"AT.C.II.a", "AT.C.II.", "a", nullptr},          {"AT.C.II.b", "AT.C.II.", "b", nullptr},
        {"PA.D.a", "PA.D.", "a", nullptr},                {"PA.D.b", "PA.D.", "b", nullptr},
        {"AT.B.III.2.e", "AT.B.III.2.", "a", nullptr},    {"AT.B.III.2.f", "AT.B.III.2.", "b", nullptr},
        {"AT.B.III.97", nullptr, nullptr, "AT.B.III.3"},  {"AT.B.I.97", nullptr, nullptr, nullptr},
        {"AT.B.I.98", nullptr, nullptr, nullptr},         {"AT.B.I.99", nullptr, nullptr, nullptr},
        {"AT.B.II.97", nullptr, nullptr, nullptr},        {"AT.B.II.98", nullptr, nullptr, nullptr},
        {"AT.B.II.99", nullptr, nullptr, nullptr},
    };
    return t;
}

BilancioCollocato CollocaBilancio(const BilancioImportato& b, const PianoConti& piano)
{
    BilancioCollocato c;
    c.lAzzeraAttuale = b.lAzzeraAttuale;
    c.lAzzeraPrecedente = b.lAzzeraPrecedente;
    // A code repeated in the chart keeps its last row, since insert replaces the earlier one.
    QHash<QString, int> indice;
    for (int i = 0; i < piano.size(); ++i)
        indice.insert(Chiave(piano[i].cCodice), i);

    // Row-keyed across both years; an entry may hold one year only, the other left nullopt.
    QHash<int, ImportoVoce> collocati, verificati, tenuti;
    const bool lTenute = b.somme == BilancioImportato::Somme::Tenute;
    // Each year is placed on its own; a code given for one year only is skipped in the other at
    // the !v test.
    for (const bool lAttuale : {true, false}) {
        Anno a(piano, lAttuale);
        const auto nonCollocato = [&](const QString& cCodice, Importo v, const QString& cMotivo) {
            // Zero amounts are dropped, not listed, so a zero total without detail raises no
            // message.
            if (!v.Zero())
                c.nonCollocati.append({cCodice, lAttuale, v, cMotivo});
        };
        // Every amount on its line of the chart, rounded once summed.
        QList<int> totali, derivate;
        for (const QString& cCodice : b.Codici()) {
            const std::optional<Importo> v = b.Valore(cCodice, lAttuale);
            if (!v)
                continue;
            // Rounded per code before summing onto its row.
            const Importo n = Arrotonda(*v, 0);
            const auto it = indice.constFind(Chiave(cCodice));
            if (it == indice.constEnd()) {
                nonCollocato(cCodice, n, QStringLiteral("voce non presente nel piano dei conti"));
                continue;
            }
            const VocePiano& p = piano[*it];
            // Input lines take the amount; totals and derived rows keep it in calcolati for the
            // passes below, which find it as 0 after removal if the row was listed twice.
            if (p.Immissione()) {
                a.dati[*it] += n;
            } else {
                a.calcolati[*it] += n;
                (p.Totale() ? totali : derivate) << *it;
            }
        }

        // Derived rows first: they bring the maturity split and the other financial fixed
        // assets down to their lines, which the totals above them then find.
        for (int i : std::as_const(derivate)) {
            const VocePiano& p = piano[i];
            const Importo n = a.calcolati.value(i);
            const auto r = std::find_if(InstradamentiDerivate().begin(), InstradamentiDerivate().end(),
                                         [&](const InstradamentoDerivata& d) {
                                             return p.cCodice.compare(QLatin1String(d.cDerivata), Qt::CaseInsensitive) == 0;
                                         });
            // The input lines of the entry's prefix and maturity, or the cVoce row when the chart
            // has it; empty for a row not in the table or an entry naming neither.
            QList<int> destinazioni;
            if (r != InstradamentiDerivate().end() && r->cPrefisso)
                destinazioni = a.Immissioni(QLatin1String(r->cPrefisso), QLatin1String(r->cMesi));
            else if (r != InstradamentiDerivate().end() && r->cVoce)
                if (const int j = indice.value(Chiave(QLatin1String(r->cVoce)), -1); j >= 0)
                    destinazioni << j;
            // E.g. AT.C.II.a = 500 stays for checking when an input line of maturity a under
            // AT.C.II. already holds 300; with none given it goes to the first such line.
            if (n.Zero() || a.QualcunoConImporto(destinazioni) || (destinazioni.isEmpty() && !lTenute))
                continue;   // checked once computed
            // With Tenute the amount is kept on its own row even where empty destinations exist;
            // either way it leaves calcolati and is not checked.
            if (lTenute)
                tenuti[i].Anno(lAttuale) = n;
            else
                a.dati[destinazioni.first()] += n;
            a.calcolati.remove(i);
        }

        // Totals from the deepest up, so that a routed amount counts for the totals above it.
        std::stable_sort(totali.begin(), totali.end(),
                         [&](int x, int y) { return piano[x].cCodice.count(u'.') > piano[y].cCodice.count(u'.'); });
        // Sorted by dot count descending and stably, so AT.B.III precedes AT.B and equal depths
        // keep given order; a total then sees amounts already moved below it.
        for (int i : std::as_const(totali)) {
            const VocePiano& p = piano[i];
            const Importo n = a.calcolati.value(i);
            // Every input line at any depth under the total, not only its direct children.
            const QList<int> sotto = a.Immissioni(p.cCodice + u'.');
            // Kept as given: a sum of lines the source does not give, or a total over one kept.
            const bool lTenuta = std::any_of(tenuti.keyBegin(), tenuti.keyEnd(), [&](int j) {
                return tenuti.value(j).Anno(lAttuale) && SottoA(piano[j].cCodice, p.cCodice + u'.');
            });
            // So an abridged source giving only AT.B keeps AT.B and, through lTenuta, every given
            // total above it, even one of 0.
            if (lTenute && (lTenuta || (!n.Zero() && !a.QualcunoConImporto(sotto)))) {
                tenuti[i].Anno(lAttuale) = n;
                a.calcolati.remove(i);
                continue;
            }
            if (n.Zero() || sotto.isEmpty() || a.QualcunoConImporto(sotto))
                continue;   // a result line or a sum of lines: checked once computed
            // A total that only splits by maturity: its lines are its direct ".a" and ".b".
            const bool lScadenze = std::all_of(sotto.begin(), sotto.end(), [&](int j) {
                // The rest after the total's code and dot must have no further dot and a maturity:
                // for X, X.a qualifies, X.1.a does not.
                return !piano[j].cCodice.mid(p.cCodice.size() + 1).contains(u'.') && !piano[j].cMesi.isEmpty();
            });
            int nDestinazione = -1;
            // The first within-year line in chart order, whatever the sums setting; with only ".b"
            // lines nothing is found and the amount is listed.
            if (lScadenze) {
                for (int j : sotto)
                    if (piano[j].cMesi.compare(u"a", Qt::CaseInsensitive) == 0 && nDestinazione < 0)
                        nDestinazione = j;
            } else if (b.somme == BilancioImportato::Somme::PrimaVoce) {
                // Moved to the first input line under the total and also listed, naming that line.
                nDestinazione = sotto.first();
                nonCollocato(p.cCodice, n, QStringLiteral("riportato sulla voce ") + piano[nDestinazione].cCodice);
            }
            // Removed in every remaining case, so a routed or listed total is not checked again.
            a.calcolati.remove(i);
            if (nDestinazione < 0) {
                nonCollocato(p.cCodice, n, QStringLiteral("voce di totale senza voci di dettaglio nel piano dei conti"));
                continue;
            }
            // Added: no line under the total holds a nonzero amount, or this total would have been
            // skipped.
            a.dati[nDestinazione] += n;
        }

        // Both years of a row end in one ImportoVoce.
        for (auto it = a.dati.cbegin(); it != a.dati.cend(); ++it)
            collocati[it.key()].Anno(lAttuale) = *it;
        for (auto it = a.calcolati.cbegin(); it != a.calcolati.cend(); ++it)
            verificati[it.key()].Anno(lAttuale) = *it;
    }
    // Emitted in chart order, only for rows touched in some year.
    for (int i = 0; i < piano.size(); ++i) {
        if (collocati.contains(i))
            c.importi.append({piano[i].cCodice, collocati.value(i)});
        if (verificati.contains(i))
            c.verifiche.append({piano[i].cCodice, verificati.value(i)});
        if (tenuti.contains(i))
            c.tenuti.append({piano[i].cCodice, tenuti.value(i)});
    }
    return c;
}

void VerificaCalcolati(const BilancioCollocato& c, const QHash<QString, ImportoVoce>& calcolati,
                       QList<ImportoNonCollocato>* pNonCollocati)
{
    for (const auto& [cCodice, dato] : c.verifiche) {
        // Looked up by the normalised code, so the caller's keys must be trimmed and upper-cased;
        // a code or year not computed counts as 0, and a nonzero given amount is then reported.
        const ImportoVoce calcolato = calcolati.value(Chiave(cCodice));
        for (const bool lAttuale : {true, false}) {
            const std::optional<Importo>& v = dato.Anno(lAttuale);
            const Importo nCalcolato = calcolato.Anno(lAttuale).value_or(Importo());
            if (v && *v != nCalcolato)
                pNonCollocati->append({cCodice, lAttuale, *v,
                                       QStringLiteral("il bilancio calcola ") + TestoImportoGriglia(nCalcolato) +
                                           QStringLiteral(" dalle voci di dettaglio")});
        }
    }
}

QString DescrizioneNonCollocati(const QList<ImportoNonCollocato>& a)
{
    QStringList r;
    for (const ImportoNonCollocato& n : a)
        r << n.cCodice + QStringLiteral(", ") + TestoAnno(n.lAttuale) + QStringLiteral(": ") + TestoImportoGriglia(n.importo) +
                 QStringLiteral(" (") + n.cMotivo + u')';
    // One line per amount joined by CR LF, no trailing separator.
    return r.join(QStringLiteral("\r\n"));
}

} // namespace qv
