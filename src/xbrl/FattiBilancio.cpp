#include "xbrl/FattiBilancio.h"

#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "core/kxRighe.h"

#include <QHash>

namespace qv {

namespace {

const QString rsBilancio = QStringLiteral("rsBilancioXbrl");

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

// Balance rows whose chart line exists, has an element and belongs to the layout, in store
// order, all read at once (the chart has no index on its code: each join builds one). The
// amount test and the sets of lines are asked of the engine, so codes and amounts compare
// as the columns do. The column name is one of two fixed names, never data.
QList<Riga> Righe(const QString& db, const Anno& a, bool lAbbreviato)
{
    const QString col = QString::fromLatin1(a.cColonna);
    const QString cSql =
        QStringLiteral("SELECT b.codPianoContiCee, b.%1, p.Xbrl, ifnull(b.%1, 0) <> 0, "
                       "CASE WHEN b.codPianoContiCee IN ('EC.A', 'EC.A.01', 'E.23') THEN 1 "
                       "WHEN b.codPianoContiCee IN ('AT', 'PA') THEN 2 WHEN b.codPianoContiCee = 'OR' THEN 3 ELSE 0 END "
                       "FROM BilancioUfficiale b LEFT JOIN PianoContiCEE p ON b.codPianoContiCee = p.CodiceCEE "
                       "WHERE ifnull(p.Xbrl, '') <> '' AND ifnull(p.%2, 0) <> 0 ORDER BY b.rowid")
            .arg(col, lAbbreviato ? QStringLiteral("Abbreviato") : QStringLiteral("Completo"));
    QList<Riga> r;
    try {
        LeggiRigaPerRiga(db, cSql, {}, [&r](const RigaInLettura& s) {
            r.append({s.Testo(0), s.Testo(2), s.Ammontare(1), s.Vero(3), Insieme(s.Intero(4))});
        });
    } catch (const ErroreDatabase&) {
        throw ErroreDatabase(0, QStringLiteral("Impossibile leggere il bilancio: ") + cSql);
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
    GuardiaRecordset guardia(rsBilancio);
    if (!ApriRecordsetParametri(db,
                                QStringLiteral("SELECT ImportoAnnoAttuale, ImportoAnnoPrecedente FROM BilancioUfficiale "
                                               "WHERE codPianoContiCee = ? ORDER BY rowid LIMIT 1"),
                                adOpenStatic, adLockReadOnly, rsBilancio, false, {cCodice}))
        throw ErroreDatabase(0, QStringLiteral("Impossibile leggere il bilancio"));
    Recordset& s = colRecordset(rsBilancio);
    if (s.Eof())
        return {};
    return {Importo::DaVariant(s.Campo(0)), Importo::DaVariant(s.Campo(1))};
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
