#include "xbrl/FattiBilancio.h"

#include "balance/ArchivioBilancio.h"
#include "core/kxDatabase.h"

#include <QHash>

namespace qv {

namespace {

enum class Classe { Stato, Economico, Nessuna };

Classe ClasseDi(const QString& cCodice)
{
    const QString p = cCodice.left(2).toUpper();
    if (p == u"AT" || p == u"PA" || p == u"OR")
        return Classe::Stato;
    if (p == u"EC" || p == u"E.")
        return Classe::Economico;
    return Classe::Nessuna;
}

// One year: the amount column and the two contexts.
struct Anno {
    const char* cColonna;
    QString cIstante, cDurata;
};

// Which of the fixed sets of lines written at zero a row belongs to.
enum class Insieme : unsigned char { Nessuno, EconomicoZero, Classi, Ordine };

struct Riga {
    QString cCodice, cXbrl;
    Importo importo;
    bool lImporto;      // an amount other than zero
    Insieme insieme;
};

// Which fixed set of lines written at zero a code belongs to (codes compared without regard to
// case, as the column does).
Insieme InsiemeDi(const QString& cCodice)
{
    const auto e = [&](const char* c) { return cCodice.compare(QLatin1String(c), Qt::CaseInsensitive) == 0; };
    if (e("EC.A") || e("EC.A.01") || e("E.23"))
        return Insieme::EconomicoZero;
    if (e("AT") || e("PA"))
        return Insieme::Classi;
    return e("OR") ? Insieme::Ordine : Insieme::Nessuno;
}

// Balance rows whose chart line exists, has an element and belongs to the layout, in store
// order, read through the balance store with the chart.
QList<Riga> Righe(const QString& db, const Anno& a, bool lAbbreviato)
{
    const bool lAttuale = qstrcmp(a.cColonna, "ImportoAnnoAttuale") == 0;
    QList<Riga> r;
    try {
        const PianoConti piano = LeggiPianoConti(db);
        QHash<QString, const VocePiano*> voci;   // code in upper case -> its chart line
        for (const VocePiano& v : piano)
            if (!voci.contains(v.cCodice.toUpper()))
                voci.insert(v.cCodice.toUpper(), &v);
        for (const auto& [cCodice, importi] : RigheImportiBilancio(db)) {
            const VocePiano* v = voci.value(cCodice.toUpper());
            if (!v || v->cXbrl.isEmpty() || !(lAbbreviato ? v->lAbbreviato : v->lCompleto))
                continue;
            const std::optional<Importo>& n = importi.Anno(lAttuale);
            r.append({cCodice, v->cXbrl, n.value_or(Importo()), n && !n->Zero(), InsiemeDi(cCodice)});
        }
    } catch (const ErroreDatabase& e) {
        throw ErroreDatabase(0, QStringLiteral("Impossibile leggere il bilancio: ") + e.Descrizione());
    }
    return r;
}

// The items the abridged layout groups (art. 2435-bis): the element of each group and its lines.
struct Gruppo {
    const char* cElemento;
    QStringList aCodici;
};

const QList<Gruppo>& Gruppi()
{
    static const QList<Gruppo> g = {
        {"ValoreProduzioneVariazioniRimanenzeProdottiCorsoLavorazioneSemilavoratiFinitiLavoriCorsoOrdinazione",
         {QStringLiteral("EC.A.02"), QStringLiteral("EC.A.03")}},
        {"CostiProduzionePersonaleTrattamentoFineRapportoTrattamentoQuiescenzaAltriCostiPersonale",
         {QStringLiteral("EC.B.09.c"), QStringLiteral("EC.B.09.d"), QStringLiteral("EC.B.09.e")}},
        {"CostiProduzioneAmmortamentiSvalutazioniAmmortamentoImmobilizzazioniImmaterialiMaterialiAltreSvalutazioni"
         "Immobilizzazioni",
         {QStringLiteral("EC.B.10.a"), QStringLiteral("EC.B.10.b"), QStringLiteral("EC.B.10.c")}},
        {"ProventiOneriFinanziariAltriProventiFinanziariTitoliIscrittiImmobilizzazioniNonCostituisconoPartecipazioni"
         "TitoliIscrittiAttivoCircolanteNonCostituisconoPartecipazioni",
         {QStringLiteral("EC.C.16.b"), QStringLiteral("EC.C.16.c")}},
    };
    return g;
}

void PassoAnno(IstanzaXbrl& x, const QString& db, const Anno& a)
{
    const bool lAbb = x.Parametri().lAbbreviato;
    bool lStato = false, lEconomico = false;
    QHash<QString, Importo> economici;   // the profit and loss lines written, by code
    const auto economico = [&](const Riga& r) {
        x.FattoImporto(r.cXbrl, a.cDurata, r.importo);
        economici.insert(r.cCodice.toUpper(), r.importo);
    };

    const QList<Riga> righe = Righe(db, a, lAbb);
    const auto aZero = [&righe](Insieme i) {
        QList<const Riga*> l;
        for (const Riga& r : righe)
            if (!r.lImporto && (i == Insieme::Nessuno || r.insieme == i))
                l << &r;
        return l;
    };

    // Lines with an amount.
    for (const Riga& r : righe) {
        if (!r.lImporto)
            continue;
        switch (ClasseDi(r.cCodice)) {
        case Classe::Stato: {
            const bool lDurata = r.cCodice.compare(u"AT.D.1", Qt::CaseInsensitive) == 0 ||
                                 r.cCodice.compare(u"AT.D.2", Qt::CaseInsensitive) == 0;
            x.FattoImporto(r.cXbrl, lDurata ? a.cDurata : a.cIstante, r.importo);
            lStato = true;
            break;
        }
        case Classe::Economico:
            economico(r);
            lEconomico = true;
            break;
        case Classe::Nessuna:
            break;
        }
    }

    // Profit and loss at zero.
    if (lEconomico || !lStato) {
        for (const Riga* r : aZero(Insieme::EconomicoZero))
            economico(*r);
    } else {
        for (const Riga* r : aZero(Insieme::Nessuno))
            if (ClasseDi(r->cCodice) == Classe::Economico)
                economico(*r);
    }

    // The abridged totals add up the grouped items: each group written with the sum of its lines.
    if (lAbb)
        for (const Gruppo& g : Gruppi()) {
            Importo somma;
            bool lScritto = false;
            for (const QString& c : g.aCodici)
                if (const auto it = economici.constFind(c.toUpper()); it != economici.constEnd()) {
                    somma += *it;
                    lScritto = true;
                }
            if (lScritto)
                x.FattoImporto(QString::fromLatin1(g.cElemento), a.cDurata, somma);
        }

    // Class totals at zero, once the balance sheet has facts.
    if (lStato)
        for (const Riga* r : aZero(Insieme::Classi))
            x.FattoImporto(r->cXbrl, a.cIstante, Importo());

    // Memorandum accounts at zero, full layout only.
    if (!lAbb)
        for (const Riga* r : aZero(Insieme::Ordine))
            x.FattoImporto(r->cXbrl, a.cIstante, Importo());
}

// Current and previous amounts of the first row of a code; 0 when it has none.
std::pair<Importo, Importo> Importi(const QString& db, const QString& cCodice)
{
    return ImportiVoce(cCodice, db).value_or(std::pair<Importo, Importo>());
}

} // namespace

QStringList ElementiRaggruppatiAbbreviato()
{
    QStringList l;
    for (const Gruppo& g : Gruppi())
        l << QString::fromLatin1(g.cElemento);
    return l;
}

void ScriviValoriBilancio(IstanzaXbrl& x, const QString& db)
{
    const Anno attuale{"ImportoAnnoAttuale", ctxIAttuale, ctxDAttuale};
    const Anno precedente{"ImportoAnnoPrecedente", ctxIPrecedente, ctxDPrecedente};

    PassoAnno(x, db, attuale);

    const auto [aAtt, aPrec] = Importi(db, QStringLiteral("EC.A"));
    const auto [bAtt, bPrec] = Importi(db, QStringLiteral("EC.B"));
    const QString cDifferenza = QStringLiteral("DifferenzaValoreCostiProduzione");
    if (!(aAtt - bAtt).Zero())
        x.FattoImporto(cDifferenza, ctxDAttuale, aAtt - bAtt);
    if (!(aPrec - bPrec).Zero())
        x.FattoImporto(cDifferenza, ctxDPrecedente, aPrec - bPrec);

    PassoAnno(x, db, precedente);
}

} // namespace qv
