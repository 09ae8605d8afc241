/*
 * Reads the facts of a parsed XBRL instance into NoteImportate against a tag catalogue.
 * LeggiNotaIstanza first checks the taxonomy with NotaDisponibile and indexes the catalogue by
 * tag. It then walks the facts once, turning text blocks into paragraph texts through
 * TestoParagrafoDaBlocco and note values into schedule-numbered values. Tuples, the coordinating
 * dates and the non-distributable amount are gathered after that walk.
 */
#include "imports/NotaDaIstanza.h"

#include "core/kxChiaveTesto.h"
#include "core/kxGestioneStringhe.h"
#include "imports/TupleDaIstanza.h"
#include "notes/TestiParagrafo.h"
#include "xbrl/TupleRegistri.h"
#include "xbrl/ValoriAutomatici.h"

#include <QHash>
#include <QRegularExpression>

namespace qv {

namespace {

const QString cTagNonDistribuibile = QStringLiteral("PatrimonioNettoAltreRiserveDistintamenteIndicateVarieAltreRiserve");

// The values of the fixed-asset lines are amounts whatever their type.
bool LineaImmobilizzazioni(const QString& cCodice)
{
    // Anchored and case-insensitive: "AT.B.I.3" and "at.b.ii.5" match, while "AT.B.I.8",
    // "AT.B.III.1" and "XAT.B.I.1" do not.
    static const QRegularExpression re(QStringLiteral("^AT\\.B\\.(I\\.[1-7]|II\\.[1-5])$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(cCodice).hasMatch();
}

// The coordinating entity's dates of its last approved accounts, kept per schedule when the
// instance gives either date of it: of each element the current period's fact, else the last
// one.
void LeggiDateCoordinamento(const IstanzaLetta& x, NoteImportate& n)
{
    const int aSchede[] = {97, 98};
    // For example, the previous-accounts date of the second schedule in aSchede goes to slot 2 * 1
    // + 1 = 3 of fatti.
    QHash<ChiaveTesto, int> posti;   // element -> 2 * schedule index + (previous accounts)
    for (int i = 0; i < 2; ++i)
        for (int p = 0; p < 2; ++p)
            posti.insert(ElementoDataUltimoBilancio(aSchede[i], p == 1), 2 * i + p);
    const FattoXbrl* fatti[4] = {};
    for (const FattoXbrl& f : x.Fatti()) {
        const auto it = posti.constFind(f.cNome);
        if (it == posti.constEnd())
            continue;
        const FattoXbrl*& a = fatti[*it];
        // A held current-period fact is never replaced, so the first current-period fact wins.
        // With no current-period fact, each later fact replaces the one held, so the last one
        // wins.
        if (!a || x.AnnoFatto(*a) != 1)
            a = &f;
    }
    for (int i = 0; i < 2; ++i) {
        DateCoordinamento d;
        for (int p = 0; p < 2; ++p)
            if (const FattoXbrl* f = fatti[2 * i + p])
                (p == 0 ? d.dUltimo : d.dPrecedente) = ValoreXbrl(f->cNome, f->cValore, TipoValoreXbrl::Data, 0, f->nRiga).toDate();
        // A schedule whose two dates are both missing or unreadable adds no entry.
        if (d.dUltimo.isValid() || d.dPrecedente.isValid())
            n.dateCoordinamento.append({aSchede[i], d});
    }
}

} // namespace

bool NotaDisponibile(const IstanzaLetta& x)
{
    const QString v = x.VersioneTassonomia();
    // An empty version, or exactly "2011-01-04", means the instance has no notes.
    return !v.isEmpty() && v != u"2011-01-04";
}

QString TestoParagrafoDaBlocco(const QString& cValore)
{
    // Closing tags and br become line breaks before all markup is stripped, so that paragraphs
    // survive. For example, "<p>A</p><p>B</p>" becomes "<p>A\n<p>B\n", then "A\nB\n", and finally
    // "A\r\nB".
    static const QRegularExpression reFine(QStringLiteral("<\\s*(br|/p|/div|/li|/h[1-6]|/tr)\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression reMarcatore(QStringLiteral("<[^<>]*>"));
    QString t = ValoreXbrl(QString(), cValore, TipoValoreXbrl::Testo).toString();
    t.replace(reFine, QStringLiteral("\n"));
    t.remove(reMarcatore);
    QStringList righe = t.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Only lines that are exactly empty are dropped; a line of blanks stays.
    righe.removeIf([](const QString& r) { return r.isEmpty(); });
    return righe.join(QStringLiteral("\r\n"));
}

void LeggiNotaIstanza(const IstanzaLetta& x, const RiferimentiNota& rif, NoteImportate& n)
{
    if (!NotaDisponibile(x))
        return;
    // Set as soon as the taxonomy carries notes, even when no fact matches the catalogue.
    n.lComplete = true;
    // The text blocks, and the values of the notes that are not balance values, by tag.
    QHash<ChiaveTesto, QList<const VoceCatalogoNI*>> catalogo;
    for (const VoceCatalogoNI& v : rif.catalogo)
        if (v.nTipoTag == 1 || v.nTipoTag == 2 || (v.nTipoTag == 0 && v.lNota && !v.lBilancio))
            catalogo[v.cTag].append(&v);

    QString cNonDistribuibile;
    bool lNonDistribuibileAttuale = false, lNonDistribuibile = false;
    for (const FattoXbrl& f : x.Fatti()) {
        const auto it = catalogo.constFind(f.cNome);
        if (it == catalogo.constEnd())
            continue;
        const bool lAttuale = x.AnnoFatto(f) == 1;
        const bool lPrecedente = x.AnnoFatto(f) == 2;
        for (const VoceCatalogoNI* v : *it) {
            if (v->nTipoTag > 0) {
                // Any earlier paragraph of the same tag is removed first, so the last block in
                // document order is kept, and a tag listed twice still leaves one paragraph.
                n.paragrafi.removeIf([&](const ParagrafoImportato& a) { return a.cTag == f.cNome; });
                n.paragrafi.append({f.cNome, TestoParagrafoDaBlocco(f.cValore)});
                continue;
            }
            if (FamigliaDiGruppo(v->cCodice))
                continue;  // the tuples are read whole below
            if (v->cCodice.compare(u"NONDISTRIBUIBILE", Qt::CaseInsensitive) == 0) {
                // A current-period fact always replaces the held one, and any other fact replaces
                // it only while no current-period fact is held. The result is the last
                // current-period fact, else the last fact.
                if (lAttuale || !lNonDistribuibileAttuale) {
                    cNonDistribuibile = f.cValore;
                    lNonDistribuibileAttuale = lAttuale;
                    lNonDistribuibile = true;
                }
                continue;
            }
            // Fixed-asset lines count as numbers whatever their declared type.
            const bool lNumero = v->cTipoDato == u"monetary" || v->cTipoDato == u"decimal" ||
                                 v->cTipoDato == u"shares" || LineaImmobilizzazioni(v->cCodice);
            const bool lPercento = !lNumero && v->cTipoDato == u"num:percent";
            const bool lTesto = !lNumero && !lPercento && v->cTipoDato == u"string";
            // Strings are kept for any period. Numbers and percentages are kept only for year 1 or
            // 2, and every other data type is skipped.
            if (!lTesto && !((lNumero || lPercento) && (lAttuale || lPrecedente)))
                continue;
            // A schedule number from SchedaValoreAutomatico takes precedence over the one in the
            // catalogue's schedules.
            const int nScheda =
                SchedaValoreAutomatico(f.cNome, v->cCodice).value_or(rif.schede.Scheda(f.cNome, v->cCodice));
            ValoreNI valore;
            valore.cTag = f.cNome;
            if (lTesto) {
                valore.colonna = ColonnaNI::Stringa;
                valore.valore = ValoreXbrl(f.cNome, f.cValore, TipoValoreXbrl::Testo);
            } else {
                valore.colonna = lAttuale ? ColonnaNI::Importo : ColonnaNI::ImportoPrec;
                valore.valore =
                    ValoreXbrl(f.cNome, f.cValore, lNumero ? TipoValoreXbrl::Numero : TipoValoreXbrl::Percentuale, 0, f.nRiga);
            }
            n.valori.append({nScheda, std::move(valore)});
        }
    }

    // Group families were skipped in the loop because this call reads them.
    LeggiTupleIstanza(x, n);
    LeggiDateCoordinamento(x, n);
    // Added only when a matching fact was seen, under number 63, with its value converted as a
    // number and then to Importo.
    if (lNonDistribuibile)
        n.eccezioni.append({cTagNonDistribuibile, 63,
                            ValoreXbrl(cTagNonDistribuibile, cNonDistribuibile, TipoValoreXbrl::Numero).value<Importo>()});
}

} // namespace qv
