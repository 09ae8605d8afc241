#include "xbrl/FattiNotaIntegrativa.h"

#include "core/kxDatabase.h"
#include "core/kxFormatoNumero.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxGestioneStringheXML.h"
#include "core/kxRecordset.h"
#include "notes/SostituzioneMacro.h"
#include "notes/TestiParagrafo.h"
#include "core/kxRighe.h"

#include <QDir>

#include <QHash>
#include <QSet>
#include <algorithm>

namespace qv {

namespace {


QList<QVariantList> Leggi(const QString& db, const QString& cSql, const QVariantList& valori = {})
{
    return LeggiRighe(db, cSql, valori);
}

// One fact a row could give.
struct Fatto {
    qint64 nId;
    qint64 nCatalogo;    // rowid of the tag's catalogue entry
    int nOrdine;         // 0 current, 1 previous
    bool lAutomatico;
    bool lScrive;        // false: an automatic row that holds the context with a zero value
    QString cTag, cContesto, cUnita, cValore;
    int nDecimali;
};

} // namespace

void ScriviValoriNotaIntegrativa(IstanzaXbrl& x, QStringList* pAvvisi, const QString& db)
{
    const ParametriIstanza& o = x.Parametri();
    QList<int> esclusi;
    if (!o.lIncludiIndiretto)
        esclusi << 252;
    if (!o.lIncludiDiretto)
        esclusi << 251;
    if (!o.lIncludiDiretto && !o.lIncludiIndiretto)
        esclusi << 250;
    // Each row with the catalogue's first entry (by rowid) of its tag in the layout; the tag
    // names compare without regard to case, as the catalogue's column does.
    QString cSql = QStringLiteral(
        "SELECT n.ID, n.CodTagTo, n.Importo, n.ImportoPrec, n.Stringa, ifnull(n.Automatico, 0) <> 0, t.rowid, t.Periodo, "
        "t.TipoDato FROM NIUfficiale n JOIN TagNI t ON t.rowid = (SELECT c.rowid FROM TagNI c WHERE c.TagTo = n.CodTagTo "
        "AND ifnull(c.%1, 0) <> 0 ORDER BY c.rowid LIMIT 1) "
        "WHERE ifnull(n.CodTagTo, '') <> '' AND (ifnull(n.Importo, 0) <> 0 OR ifnull(n.ImportoPrec, 0) <> 0 "
        "OR ifnull(n.Stringa, '') <> '' OR ifnull(n.Automatico, 0) <> 0)")
                       .arg(o.lAbbreviato ? QStringLiteral("NiAbb") : QStringLiteral("Ni"));
    QVariantList valori;
    for (int n : esclusi) {
        cSql += QStringLiteral(" AND ifnull(n.NumeroScheda, 0) <> ?");
        valori << n;
    }
    cSql += QStringLiteral(" ORDER BY n.ID");

    // One fact per element and context: the automatic row first, else the lowest Id. A tag's
    // catalogue entry fixes its period, so the entry and the year name the context. Whether a
    // row's fact is taken is known from its numbers alone: its texts are made only then, so the
    // rows that give way cost no more than their reading.
    struct Scelta {
        qsizetype nOrdine;   // the place of the fact among all the facts the rows give
        bool lAutomatico;
        Fatto fatto;
    };
    QHash<qint64, Scelta> scelti;
    QStringList conflitti;
    QSet<QString> giaSegnalati;
    qsizetype nFatti = 0;
    LeggiRigaPerRiga(db, cSql, valori, [&](const RigaInLettura& r) {
        const qint64 nId = r.Intero(0);
        const bool lAuto = r.Vero(5);
        const qint64 nCatalogo = r.Intero(6);
        const QString cTipoDato = r.Testo(8);
        // The period's first letter names the contexts: "i" (instant, also when empty) or "d".
        const auto contesto = [&r](int nOrdine) {
            const QString cPeriodo = r.Testo(7);
            const QChar p = cPeriodo.isEmpty() ? QChar(u'i') : cPeriodo.at(0);
            if (p == u'i' || p == u'd')
                return p == u'i' ? (nOrdine == 0 ? ctxIAttuale : ctxIPrecedente) : (nOrdine == 0 ? ctxDAttuale : ctxDPrecedente);
            return p + (nOrdine == 0 ? QStringLiteral("_Attuale") : QStringLiteral("_Precedente"));
        };
        // The fact of context nOrdine, when it is taken; fatto makes it.
        const auto proponi = [&](int nOrdine, const auto& fatto) {
            const qsizetype nPosto = nFatti++;
            const qint64 k = 2 * nCatalogo + nOrdine;
            auto s = scelti.find(k);
            if (s == scelti.end()) {
                scelti.insert(k, {nPosto, lAuto, fatto()});
                return;
            }
            if (lAuto && !s->lAutomatico) {
                *s = {nPosto, lAuto, fatto()};
            } else if (!s->lAutomatico) {
                const QString cTag = r.Testo(1);
                if (!giaSegnalati.contains(cTag)) {
                    giaSegnalati.insert(cTag);
                    conflitti << cTag;
                }
            }
        };
        if (cTipoDato == u"string") {
            if (r.Nullo(4) || r.Testo(4).isEmpty())
                return;
            proponi(0, [&] { return Fatto{nId, nCatalogo, 0, lAuto, true, r.Testo(1), contesto(0), QString(), TestoXml(r.Testo(4)), 0}; });
            return;
        }
        QString cUnita;
        int nDecimali = 0;
        bool lPercento = false;
        if (cTipoDato == u"monetary")
            cUnita = unitEur;
        else if (cTipoDato == u"decimal")
            cUnita = unitPure;
        else if (cTipoDato == u"shares")
            cUnita = unitShares;
        else if (cTipoDato == u"num:percent") {
            cUnita = unitPure;
            nDecimali = 2;
            lPercento = true;
        } else
            return;
        for (int i = 0; i < 2; ++i) {
            const Importo imp = r.Ammontare(2 + i);
            // An automatic row holds its context even at zero; an empty column does not.
            if (imp.Zero() && !(lAuto && !r.Nullo(2 + i)))
                continue;
            proponi(i, [&] {
                // A number with a fraction (an average headcount) keeps its two decimals.
                const bool lFrazione = cUnita == unitPure && !lPercento && Arrotonda(imp, 0) != imp;
                const QString cValore = lPercento ? ValorePercentualeXbrl(imp) : TestoImportoIstanza(imp, lFrazione ? 2 : 0);
                return Fatto{nId, nCatalogo, i, lAuto, !imp.Zero(), r.Testo(1), contesto(i), cUnita, cValore, lFrazione ? 2 : nDecimali};
            });
        }
    });

    QList<const Scelta*> ordine;
    ordine.reserve(scelti.size());
    for (const Scelta& s : std::as_const(scelti))
        ordine.append(&s);
    std::sort(ordine.begin(), ordine.end(), [](const Scelta* a, const Scelta* b) { return a->nOrdine < b->nOrdine; });
    for (const Scelta* s : std::as_const(ordine)) {
        const Fatto& f = s->fatto;
        if (!f.lScrive)
            continue;
        if (f.cUnita.isEmpty())
            x.FattoTesto(f.cTag, f.cContesto, f.cValore);
        else
            x.FattoNumerico(f.cTag, f.cContesto, f.cUnita, f.nDecimali, f.cValore);
    }
    if (pAvvisi)
        for (const QString& t : conflitti)
            *pAvvisi << QStringLiteral("%1: più valori per lo stesso elemento; scritto quello inserito per primo").arg(t);
}

QString TestoBloccoNota(const QString& cTesto)
{
    QString t = cTesto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    t = t.trimmed();
    if (t.isEmpty())
        return {};
    t.replace(QStringLiteral(" < "), QStringLiteral(" meno di ")).replace(QStringLiteral(" > "), QStringLiteral(" più di "));
    t = SostituisciMacroTesto(t);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList righe = t.split(u'\n');
    for (QString& r : righe)
        TestoXml(r);
    t = QStringLiteral("&lt;p&gt;") + righe.join(QStringLiteral("&lt;/p&gt;&lt;p&gt;")) + QStringLiteral("&lt;/p&gt;");
    return t.remove(QStringLiteral("&lt;p&gt;&lt;/p&gt;"));
}

void ScriviTestiNotaIntegrativa(IstanzaXbrl& x, const QString& cCartella, const QString& db)
{
    const QString c = cCartella.isEmpty() ? Percorso(pNIEsercizio) : cCartella;
    if (c.isEmpty())
        return;
    const QDir d(c);
    const QFileInfoList file = d.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : file) {
        const QString cTag = f.fileName().chopped(4);
        if (Leggi(db, QStringLiteral("SELECT 1 FROM NIConferma WHERE TagTo = ? AND ifnull(Conferma, 0) <> 0 LIMIT 1"), {cTag}).isEmpty())
            continue;
        const QString t = TestoBloccoNota(LeggiFileUtf8(f.filePath(), true));
        if (!t.isEmpty())
            x.FattoTesto(cTag, ctxIAttuale, t);
    }
}

} // namespace qv
