#include "xbrl/FattiBilancio.h"

#include "core/kxDatabase.h"
#include "core/kxRecordset.h"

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

struct Riga {
    QString cCodice, cXbrl;
    Importo importo;
};

// Balance rows whose chart line exists, has an element and belongs to the layout, in store
// order, filtered by cCondizione (its "?" bound to valori). The column name is one of two
// fixed names, never data.
QList<Riga> Righe(const QString& db, const Anno& a, bool lAbbreviato, const QString& cCondizione,
                  const QVariantList& valori = {})
{
    const QString col = QString::fromLatin1(a.cColonna);
    const QString cSql =
        QStringLiteral("SELECT b.codPianoContiCee, b.%1, p.Xbrl FROM BilancioUfficiale b "
                       "LEFT JOIN PianoContiCEE p ON b.codPianoContiCee = p.CodiceCEE "
                       "WHERE ifnull(p.Xbrl, '') <> '' AND ifnull(p.%2, 0) <> 0 AND %3 ORDER BY b.rowid")
            .arg(col, lAbbreviato ? QStringLiteral("Abbreviato") : QStringLiteral("Completo"), cCondizione);
    GuardiaRecordset guardia(rsBilancio);
    if (!ApriRecordsetParametri(db, cSql, adOpenStatic, adLockReadOnly, rsBilancio, false, valori))
        throw ErroreDatabase(0, QStringLiteral("Impossibile leggere il bilancio: ") + cSql);
    QList<Riga> r;
    for (Recordset& s = colRecordset(rsBilancio); !s.Eof(); s.MoveNext()) {
        const QVariant& c = s.Campo(0);
        r.append({c.isNull() ? QString() : c.toString(), s.Campo(2).toString(), Importo::DaVariant(s.Campo(1))});
    }
    return r;
}

QString NonZero(const char* c)
{
    return QStringLiteral("ifnull(b.%1, 0) <> 0").arg(QLatin1String(c));
}

QString Zero(const char* c)
{
    return QStringLiteral("ifnull(b.%1, 0) = 0").arg(QLatin1String(c));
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

    // Lines with an amount.
    for (const Riga& r : Righe(db, a, lAbb, NonZero(a.cColonna))) {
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
        for (const Riga& r : Righe(db, a, lAbb, QStringLiteral("b.codPianoContiCee IN (?, ?, ?) AND ") + Zero(a.cColonna),
                                   {QStringLiteral("EC.A"), QStringLiteral("EC.A.01"), QStringLiteral("E.23")}))
            economico(r);
    } else {
        for (const Riga& r : Righe(db, a, lAbb, Zero(a.cColonna)))
            if (ClasseDi(r.cCodice) == Classe::Economico)
                economico(r);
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
        for (const Riga& r : Righe(db, a, lAbb, QStringLiteral("b.codPianoContiCee IN (?, ?) AND ") + Zero(a.cColonna),
                                   {QStringLiteral("AT"), QStringLiteral("PA")}))
            x.FattoImporto(r.cXbrl, a.cIstante, Importo());

    // Memorandum accounts at zero, full layout only.
    if (!lAbb)
        for (const Riga& r : Righe(db, a, lAbb, QStringLiteral("b.codPianoContiCee = ? AND ") + Zero(a.cColonna),
                                   {QStringLiteral("OR")}))
            x.FattoImporto(r.cXbrl, a.cIstante, Importo());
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
