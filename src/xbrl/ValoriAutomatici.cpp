#include "xbrl/ValoriAutomatici.h"

#include "balance/ArchivioBilancio.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "core/mConfermaScheda.h"
#include "core/kxRighe.h"
#include "notes/schedules/RegoleMovimenti.h"
#include "notes/schedules/ValoriNote.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace qv {

namespace {

// The confirmation mark the equity movements matrix keeps up to date.
const QString cConfermaMatrice = QStringLiteral("AnalisiVariazioniVociPatrimonioNettoProspetto");

QList<QVariantList> Leggi(const QString& db, const QString& cSql, const QVariantList& valori = {})
{
    return LeggiRighe(db, cSql, valori);
}

std::optional<Importo> ImportoOpzionale(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<Importo>(Importo::DaVariant(v));
}

Importo Zero(const std::optional<Importo>& v) { return v.value_or(Importo()); }

// The notes values and the balance of the year as a rebuild reads them: each table read once,
// the automatic rows added and changed here, and written back with few statements at the end.
class Archivio {
public:
    explicit Archivio(const QString& db) : m_db(db)
    {
        for (const QVariantList& r : Leggi(db, QStringLiteral("SELECT ID, CodTagTo, CodTagTo IS NULL, NumeroScheda, Importo, "
                                                              "ImportoPrec, ifnull(Stringa, '') <> '', ifnull(Automatico, 0) <> 0 "
                                                              "FROM NIUfficiale ORDER BY ID"))) {
            Riga x;
            x.nId = r.value(0).toLongLong();
            if (!r.value(2).toBool()) {
                x.cTag = r.value(1).toString();
                x.cChiave = Minuscole(*x.cTag);
            }
            x.nScheda = r.value(3).isNull() ? std::nullopt : std::optional<qint64>(r.value(3).toLongLong());
            x.imp = ImportoOpzionale(r.value(4));
            x.prec = ImportoOpzionale(r.value(5));
            x.lStringa = r.value(6).toBool();
            x.lAuto = r.value(7).toBool();
            m_righe.push_back(std::move(x));
        }
    }

    // Every automatic row goes, here and in the file.
    void TogliAutomatici()
    {
        EseguiSQL(m_db, QStringLiteral("DELETE FROM NIUfficiale WHERE ifnull(Automatico, 0) <> 0"));
        std::erase_if(m_righe, [](const Riga& r) { return r.lAuto; });
    }

    // The automatic row of cTag under nScheda (Null when empty) gets the amounts; the first of
    // them by Id, else a new one.
    void Memorizza(const QString& cTag, std::optional<int> nScheda, std::optional<Importo> imp, std::optional<Importo> prec)
    {
        const QString k = Minuscole(cTag);
        const std::optional<qint64> scheda = nScheda ? std::optional<qint64>(*nScheda) : std::nullopt;
        for (Riga& r : m_righe)
            if (r.lAuto && r.cTag && r.cChiave == k && r.nScheda == scheda) {
                Cambia(r, imp, prec);
                return;
            }
        Aggiungi(cTag, scheda, imp, prec);
    }

    // The automatic row of cTag whatever its schedule gets the amounts; else a row is added under
    // the schedule of the first typed row of the tag (none when it has none).
    void MemorizzaVariazione(const QString& cTag, std::optional<Importo> imp, std::optional<Importo> prec)
    {
        const QString k = Minuscole(cTag);
        const Riga* pTipizzata = nullptr;
        for (Riga& r : m_righe) {
            if (!r.cTag || r.cChiave != k)
                continue;
            if (r.lAuto) {
                Cambia(r, imp, prec);
                return;
            }
            if (!pTipizzata)
                pTipizzata = &r;
        }
        Aggiungi(cTag, pTipizzata ? pTipizzata->nScheda : std::nullopt, imp, prec);
    }

    // The first row typed by the user for cTag.
    const std::optional<Importo>* ImportoUtente(const QString& cTag) const
    {
        const QString k = Minuscole(cTag);
        for (const Riga& r : m_righe)
            if (!r.lAuto && r.cTag && r.cChiave == k)
                return &r.imp;
        return nullptr;
    }

    // Whether a row typed by the user, or stored by an import, holds an amount for cTag.
    bool ValoreUtente(const QString& cTag) const
    {
        const QString k = Minuscole(cTag);
        for (const Riga& r : m_righe)
            if (!r.lAuto && r.cTag && r.cChiave == k && (r.imp || r.prec))
                return true;
        return false;
    }

    // The sums of both years over the rows that count (a typed row whose tag also has an
    // automatic row gives way to it) and that prende takes; *pRighe, the rows taken.
    template <typename F>
    std::pair<Importo, Importo> Somma(F prende, qsizetype* pRighe = nullptr) const
    {
        QSet<QString> automatici;
        for (const Riga& r : m_righe)
            if (r.lAuto && r.cTag)
                automatici.insert(r.cChiave);
        Importo imp, prec;
        for (const Riga& r : m_righe) {
            if (!r.lAuto && r.cTag && automatici.contains(r.cChiave))
                continue;
            if (!prende(r))
                continue;
            imp += Zero(r.imp);
            prec += Zero(r.prec);
            if (pRighe)
                ++*pRighe;
        }
        return {imp, prec};
    }

    // Whether schedule nScheda or nSeconda holds a value.
    bool SchedaConDati(qint64 nScheda, qint64 nSeconda) const
    {
        for (const Riga& r : m_righe)
            if (r.nScheda && (*r.nScheda == nScheda || *r.nScheda == nSeconda) &&
                (!Zero(r.imp).Zero() || !Zero(r.prec).Zero() || r.lStringa))
                return true;
        return false;
    }

    // The amounts of the first row of a balance line; 0 when missing or empty.
    std::pair<Importo, Importo> Bilancio(const QString& cCodice)
    {
        LeggiBilancio();
        const auto it = m_primaRiga.constFind(Minuscole(cCodice));
        if (it == m_primaRiga.constEnd())
            return {};
        const RigaBilancio& b = m_bilancio[size_t(*it)];
        return {Zero(b.attuale), Zero(b.precedente)};
    }

    struct RigaBilancio {
        QString cCodice;
        std::optional<Importo> attuale, precedente;
    };
    // The rows of the balance in the order they were stored.
    const std::vector<RigaBilancio>& RigheBilancio()
    {
        LeggiBilancio();
        return m_bilancio;
    }

    // The rows added or changed, written back: the changed ones one by one, the new ones together.
    void Scrivi()
    {
        QVariantList nuove;
        qsizetype nNuove = 0;
        const auto scriviNuove = [&] {
            if (nNuove == 0)
                return;
            const QString cRiga = QStringLiteral("(?, ?, ?, ?, 1)");
            EseguiSQL(m_db,
                      QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec, Automatico) VALUES ")
                          + (cRiga + u',').repeated(nNuove - 1) + cRiga,
                      nuove);
            nuove.clear();
            nNuove = 0;
        };
        for (const Riga& r : m_righe) {
            if (!r.lCambiata)
                continue;
            if (r.nId != 0) {
                EseguiSQL(m_db, QStringLiteral("UPDATE NIUfficiale SET Importo = ?, ImportoPrec = ? WHERE ID = ?"),
                          {Valore(r.imp), Valore(r.prec), r.nId});
                continue;
            }
            nuove << *r.cTag << (r.nScheda ? QVariant(*r.nScheda) : QVariant()) << Valore(r.imp) << Valore(r.prec);
            if (++nNuove == 1000)
                scriviNuove();
        }
        scriviNuove();
        // What is written is kept as the file has it: a later write changes it again.
        for (Riga& r : m_righe)
            r.lCambiata = false;
    }

    const QString& Db() const { return m_db; }

    struct Riga {
        qint64 nId = 0;              // 0 for a row not yet written
        std::optional<QString> cTag;
        QString cChiave;             // the tag as the collation compares it
        std::optional<qint64> nScheda;
        std::optional<Importo> imp, prec;
        bool lStringa = false;
        bool lAuto = false;
        bool lCambiata = false;
    };

private:
    static QVariant Valore(const std::optional<Importo>& v) { return v ? QVariant::fromValue(v->Decimillesimi()) : QVariant(); }

    void Cambia(Riga& r, std::optional<Importo> imp, std::optional<Importo> prec)
    {
        r.imp = imp;
        r.prec = prec;
        r.lCambiata = true;
    }
    void Aggiungi(const QString& cTag, std::optional<qint64> nScheda, std::optional<Importo> imp, std::optional<Importo> prec)
    {
        Riga r;
        r.cTag = cTag;
        r.cChiave = Minuscole(cTag);
        r.nScheda = nScheda;
        r.imp = imp;
        r.prec = prec;
        r.lAuto = true;
        r.lCambiata = true;
        m_righe.push_back(std::move(r));
    }
    void LeggiBilancio()
    {
        if (m_lBilancio)
            return;
        m_lBilancio = true;
        for (const auto& [cCodice, v] : RigheImportiBilancio(m_db)) {
            if (!cCodice.isEmpty() && !m_primaRiga.contains(Minuscole(cCodice)))
                m_primaRiga.insert(Minuscole(cCodice), qsizetype(m_bilancio.size()));
            m_bilancio.push_back({cCodice, v.attuale, v.precedente});
        }
    }

    QString m_db;
    std::vector<Riga> m_righe;   // by Id, the rows added last
    bool m_lBilancio = false;
    std::vector<RigaBilancio> m_bilancio;
    QHash<QString, qsizetype> m_primaRiga;
};

// The catalogue tags of each balance code, read with one query (cSql selects the code and the
// tag, in the order wanted). The codes compare without regard to case, as the column does; a
// catalogue with a code beyond ASCII is asked per code (cPerCodice, the code bound to "?").
class TagPerCodice {
public:
    TagPerCodice(const QString& db, const QString& cSql, const QString& cPerCodice, const QVariantList& valori = {})
        : m_db(db), m_cPerCodice(cPerCodice)
    {
        for (const QVariantList& r : Leggi(db, cSql, valori)) {
            const QString c = r.value(0).toString();
            if (!SoloAscii(c))
                m_lSoloAscii = false;
            m_tag[Minuscole(c)].append(r.value(1).toString());
        }
    }
    QStringList Tag(const QString& cCodice) const
    {
        if (!m_lSoloAscii || !SoloAscii(cCodice)) {
            QStringList l;
            for (const QVariantList& t : Leggi(m_db, m_cPerCodice, {cCodice}))
                l << t.value(0).toString();
            return l;
        }
        return m_tag.value(Minuscole(cCodice));
    }

private:
    QString m_db, m_cPerCodice;
    bool m_lSoloAscii = true;
    QHash<QString, QStringList> m_tag;
};

// How an operation selects the rows it sums.
enum class Fonte {
    Scheda,            // every row of the schedules
    Contiene,          // rows of the schedules whose tag contains the name
    Immobilizzazioni,  // as Contiene, but the revaluations and write-downs must begin with it
    QuotaScadente,     // the current amount of a balance line (the second argument)
    BilancioRiga,      // the current amount of line PA.A.VIII
    TotalePatrimonio,  // the current amounts of lines PA.A.I to PA.A.VIII
    Eccezioni,         // NIEccezioni of schedules 62 and 63
    Distribuibile,     // available total minus the non-distributable quota
};

enum class Precedente { NonScritto, Zero, Somma };

// One operation of the automatic totals: what it sums, the tag and schedule it writes, and
// its calls in order (a name and, for the due-date splits, the balance line).
struct Operazione {
    Fonte fonte;
    QList<int> schede;
    QStringList esclusi;  // a tag containing one of these stays out of the sum
    std::optional<int> nScritta;
    Precedente precedente;
    std::function<QString(const QString& cNome, const QString& cArgomento)> tag;
    QList<std::pair<QString, QString>> chiamate;
};

QList<std::pair<QString, QString>> Nomi(const QStringList& l)
{
    QList<std::pair<QString, QString>> r;
    for (const QString& n : l)
        r.append({n, QString()});
    return r;
}

QString Con(const QString& a, const QString& b) { return a + b; }

const QStringList nomiImmobilizzazioni = {
    QStringLiteral("Costo"), QStringLiteral("Rivalutazioni"), QStringLiteral("AmmortamentiFondoAmmortamento"),
    QStringLiteral("Svalutazioni"), QStringLiteral("VariazioniEsercizioIncrementiAcquisizioni"),
    QStringLiteral("VariazioniEsercizioRiclassificheDelValoreBilancio"),
    QStringLiteral("VariazioniEsercizioDecrementiAlienazioniDismissioniDelValoreBilancio"),
    QStringLiteral("VariazioniEsercizioRivalutazioniEffettuateEsercizio"),
    QStringLiteral("VariazioniEsercizioAmmortamentoEsercizio"),
    QStringLiteral("VariazioniEsercizioSvalutazioniEffettuateEsercizio"),
    QStringLiteral("VariazioniEsercizioAltreVariazioni"), QStringLiteral("VariazioniEsercizioTotaleVariazioni")};
const QStringList nomiPartecipazioni = {
    QStringLiteral("CostoPartecipazioni"), QStringLiteral("RivalutazioniPartecipazioni"),
    QStringLiteral("SvalutazioniPartecipazioni"), QStringLiteral("VariazioniEsercizioIncrementiAcquisizioniPartecipazioni"),
    QStringLiteral("VariazioniEsercizioRiclassifichePartecipazioni"),
    QStringLiteral("VariazioniEsercizioDecrementiAlienazioniPartecipazioni"),
    QStringLiteral("VariazioniEsercizioRivalutazioniPartecipazioni"),
    QStringLiteral("VariazioniEsercizioSvalutazioniPartecipazioni"),
    QStringLiteral("VariazioniEsercizioAltreVariazioniPartecipazioni"), QStringLiteral("TotaleVariazioniPartecipazioni")};
const QStringList nomiMovimenti = {QStringLiteral("AttribuzioneDividendi"), QStringLiteral("AltreDestinazioni"),
                                   QStringLiteral("Incrementi"), QStringLiteral("Decrementi"),
                                   QStringLiteral("Riclassifiche")};
const QStringList nomiDisponibilita = {QStringLiteral("QuotaDisponibile"),
                                       QStringLiteral("RiepilogoUtilizzazioniEffettuatePrecedentiEserciziCoperturaPerdite"),
                                       QStringLiteral("RiepilogoUtilizzazioniEffettuatePrecedentiEserciziAltreRagioni")};

// Dividends and other destinations put the name after the total, the other movements before it.
std::function<QString(const QString&, const QString&)> TagMovimento(const QString& cTotale)
{
    return [cTotale](const QString& n, const QString&) {
        if (n == u"AttribuzioneDividendi" || n == u"AltreDestinazioni")
            return QStringLiteral("PatrimonioNetto") + cTotale + n;
        return QStringLiteral("PatrimonioNetto") + n + cTotale;
    };
}

Operazione Immobilizzazioni(int n, const QString& cCoda)
{
    return {Fonte::Immobilizzazioni, {n}, {}, n + 800, Precedente::Somma,
            [cCoda](const QString& c, const QString&) { return Con(QString(c).remove(QStringLiteral("Partecipazioni")), cCoda); },
            Nomi(n == 52 ? nomiPartecipazioni : nomiImmobilizzazioni)};
}

// The operations in the order they run.
const QList<Operazione>& Operazioni()
{
    static const QString cUtile = QStringLiteral("UtilePerditaEsercizio"), cPortati = QStringLiteral("UtiliPerditePortatiNuovo");
    static const QList<Operazione> t = {
        {Fonte::Scheda, {21}, {}, 821, Precedente::NonScritto,
         [](auto, auto) { return QStringLiteral("TotaleCreditiImmobilizzatiQuotaScadenteOltre5Anni"); }, Nomi({QString()})},
        {Fonte::Scheda, {22}, {}, 822, Precedente::NonScritto,
         [](auto, auto) { return QStringLiteral("TotaleCreditiIscrittiAttivoCircolanteQuotaScadenteOltre5Anni"); }, Nomi({QString()})},
        {Fonte::Scheda, {23}, {}, 823, Precedente::NonScritto,
         [](auto, auto) { return QStringLiteral("TotaleDebitiCuiDurataSuperiore5Anni"); }, Nomi({QString()})},
        {Fonte::QuotaScadente, {}, {}, 0, Precedente::NonScritto,
         [](const QString& cSuffisso, const QString& cCodice) {
             const QString p = cCodice.startsWith(u"AT.B.III.2") ? QStringLiteral("TotaleCreditiImmobilizzati")
                               : cCodice.startsWith(u"AT.C.II")  ? QStringLiteral("TotaleCreditiIscrittiAttivoCircolante")
                                                                 : QStringLiteral("TotaleDebiti");
             return p + cSuffisso;
         },
         {{QStringLiteral("QuotaScadenteEntroEsercizio"), QStringLiteral("AT.B.III.2.e")},
          {QStringLiteral("QuotaScadenteEntroEsercizio"), QStringLiteral("AT.C.II.a")},
          {QStringLiteral("QuotaScadenteEntroEsercizio"), QStringLiteral("PA.D.a")},
          {QStringLiteral("QuotaScadenteOltreEsercizio"), QStringLiteral("AT.B.III.2.f")},
          {QStringLiteral("QuotaScadenteOltreEsercizio"), QStringLiteral("AT.C.II.b")},
          {QStringLiteral("QuotaScadenteOltreEsercizio"), QStringLiteral("PA.D.b")}}},
        Immobilizzazioni(50, QStringLiteral("TotaleImmobilizzazioniImmateriali")),
        Immobilizzazioni(51, QStringLiteral("TotaleImmobilizzazioniMateriali")),
        Immobilizzazioni(52, QStringLiteral("TotalePartecipazioni")),
        {Fonte::Contiene, {61}, {cUtile, cPortati}, 861, Precedente::Somma, TagMovimento(QStringLiteral("TotaleAltreRiserve")),
         Nomi(nomiMovimenti)},
        {Fonte::BilancioRiga, {}, {}, 62, Precedente::Zero, [](const QString& n, auto) { return n; },
         Nomi({QStringLiteral("ImportoUtiliPortatiNuovo")})},
        {Fonte::TotalePatrimonio, {}, {}, 862, Precedente::Zero, [](const QString& n, auto) { return n; },
         Nomi({QStringLiteral("ImportoTotale")})},
        {Fonte::Contiene, {60, 61}, {}, 860, Precedente::Somma, TagMovimento(QStringLiteral("TotalePatrimonioNetto")),
         Nomi(nomiMovimenti)},
        {Fonte::Contiene, {63}, {cPortati}, 863, Precedente::Somma,
         [](const QString& n, auto) { return n + QStringLiteral("TotaleAltreRiserve"); }, Nomi(nomiDisponibilita)},
        {Fonte::Contiene, {62, 63}, {cUtile}, 862, Precedente::Somma,
         [](const QString& n, auto) { return n + QStringLiteral("Totale"); }, Nomi(nomiDisponibilita)},
        {Fonte::Eccezioni, {62, 63}, {}, 862, Precedente::Zero, [](const QString& n, auto) { return n; },
         Nomi({QStringLiteral("QuotaDisponibileQuotaNonDistribuibile")})},
        {Fonte::Distribuibile, {}, {}, 862, Precedente::Zero, [](const QString& n, auto) { return n; },
         Nomi({QStringLiteral("QuotaDisponibileResiduaQuotaDistribuibile")})},
        {Fonte::Contiene, {64}, {}, 864, Precedente::Somma,
         [](const QString& n, auto) { return n + QStringLiteral("TotaleFondiRischiOneri"); },
         Nomi({QStringLiteral("AccantonamentoEsercizio"), QStringLiteral("UtilizzoEsercizio"),
               QStringLiteral("AltreVariazioni"), QStringLiteral("TotaleVariazioni")})},
        {Fonte::Contiene, {67}, {}, 867, Precedente::Somma,
         [](const QString& n, auto) {
             return n == u"DebitiAssistitiGaranzieReali" ? QStringLiteral("Totale") + n + QStringLiteral("TotaleDebiti")
                                                         : n + QStringLiteral("TotaleDebiti");
         },
         Nomi({QStringLiteral("DebitiAssistitiIpoteche"), QStringLiteral("DebitiAssistitiPegni"),
               QStringLiteral("DebitiAssistitiPrivilegiSpeciali"), QStringLiteral("DebitiAssistitiGaranzieReali"),
               QStringLiteral("DebitiNonAssistitiGaranzieReali")})},
    };
    return t;
}

// The sums of both years over the rows an operation selects with the name cNome, *pRighe the
// rows taken. Names are looked for in the tags as written (case counts); a row without a tag
// has none of them.
std::pair<Importo, Importo> SommaSchede(const Archivio& a, const Operazione& o, const QString& cNome, qsizetype* pRighe)
{
    const bool lInizio = o.fonte == Fonte::Immobilizzazioni &&
                         (o.schede.first() == 52 ? (cNome == u"RivalutazioniPartecipazioni" || cNome == u"SvalutazioniPartecipazioni")
                                                 : (cNome == u"Rivalutazioni" || cNome == u"Svalutazioni"));
    return a.Somma([&](const Archivio::Riga& r) {
        if (!r.nScheda || !o.schede.contains(int(*r.nScheda)) || qint64(int(*r.nScheda)) != *r.nScheda)
            return false;
        if (lInizio) {
            if (!r.cTag || !r.cTag->startsWith(cNome))
                return false;
        } else if (o.fonte != Fonte::Scheda && (!r.cTag || !r.cTag->contains(cNome))) {
            return false;
        }
        for (const QString& e : o.esclusi)
            if (!r.cTag || r.cTag->contains(e))
                return false;
        return true;
    }, pRighe);
}

void Esegui(Archivio& a, const Operazione& o, const QString& cNome, const QString& cArgomento)
{
    Importo imp, prec;
    switch (o.fonte) {
    case Fonte::Scheda:
    case Fonte::Contiene:
    case Fonte::Immobilizzazioni: {
        // A total over no rows gives way to the value stored for its tag (an imported instance
        // can bring a schedule's totals without its rows).
        qsizetype nRighe = 0;
        std::tie(imp, prec) = SommaSchede(a, o, cNome, &nRighe);
        if (nRighe == 0 && a.ValoreUtente(o.tag(cNome, cArgomento)))
            return;
        break;
    }
    case Fonte::QuotaScadente:
        imp = a.Bilancio(cArgomento).first;
        break;
    case Fonte::BilancioRiga:
        imp = a.Bilancio(QStringLiteral("PA.A.VIII")).first;
        break;
    case Fonte::TotalePatrimonio:
        for (const char* l : {"PA.A.I", "PA.A.II", "PA.A.III", "PA.A.IV", "PA.A.V", "PA.A.VI", "PA.A.VII", "PA.A.VIII"})
            imp += a.Bilancio(QLatin1String(l)).first;
        break;
    case Fonte::Eccezioni: {
        const QList<QVariantList> r = Leggi(a.Db(), QStringLiteral("SELECT ifnull(sum(Importo), 0) FROM NIEccezioni WHERE NumeroScheda IN (?, ?)"),
                                            {o.schede.value(0), o.schede.value(1)});
        imp = r.isEmpty() ? Importo() : Importo::DaDecimillesimi(r.first().value(0).toLongLong());
        break;
    }
    case Fonte::Distribuibile: {
        const auto somma = [&a](const QString& cTag) {
            const QString k = Minuscole(cTag);
            return a.Somma([&k](const Archivio::Riga& r) { return r.cTag && r.cChiave == k; }).first;
        };
        imp = somma(QStringLiteral("QuotaDisponibileTotale")) - somma(QStringLiteral("QuotaDisponibileQuotaNonDistribuibile"));
        break;
    }
    }
    std::optional<Importo> p;
    if (o.precedente == Precedente::Somma)
        p = prec;
    else if (o.precedente == Precedente::Zero)
        p = Importo();
    a.Memorizza(o.tag(cNome, cArgomento), o.nScritta, imp, p);
}

void TotaliAutomatici(Archivio& a)
{
    for (const Operazione& o : Operazioni())
        for (const auto& [cNome, cArgomento] : o.chiamate)
            Esegui(a, o, cNome, cArgomento);
}

void MatricePatrimonioNetto(Archivio& a)
{
    const QString& db = a.Db();
    // The five movement columns of an equity line, as the equity movements schedule binds them:
    // dividends, other uses, increases, decreases, reclassifications.
    const LegameTag legame = LegameMovimenti(InsiemeRegoleMovimenti::Patrimonio, 5, {});
    // The range lets the code's index serve; the prefix itself is compared as written.
    const QList<QVariantList> linee =
        Leggi(db, QStringLiteral("SELECT DISTINCT OldCodiceCee FROM TagNI WHERE OldCodiceCee >= 'PA.A' AND OldCodiceCee < 'PA.B' "
                                 "AND substr(OldCodiceCee, 1, 4) = 'PA.A' AND OldCodiceCee <> 'PA.A.VII' ORDER BY OldCodiceCee"));
    // Only the equity lines' tags, their codes compared without regard to case (as the column
    // does, its index with it).
    const TagPerCodice catalogo(db,
                                QStringLiteral("SELECT OldCodiceCee, TagTo FROM TagNI WHERE OldCodiceCee >= 'PA.A' COLLATE NOCASE "
                                               "AND OldCodiceCee < 'PA.B' COLLATE NOCASE ORDER BY ID"),
                                QStringLiteral("SELECT TagTo FROM TagNI WHERE OldCodiceCee = ? ORDER BY ID"));
    for (const QVariantList& l : linee) {
        const QString cCodice = l.value(0).toString();
        const auto [attuale, precedente] = a.Bilancio(cCodice);
        if (attuale == precedente)
            continue;

        const QStringList slot = legame.Lega(catalogo.Tag(cCodice));

        bool lMovimenti = false;
        for (const QString& cTag : slot) {
            if (cTag.isEmpty())
                continue;
            const std::optional<Importo>* v = a.ImportoUtente(cTag);
            if (v && !Zero(*v).Zero())
                lMovimenti = true;
        }
        if (lMovimenti)
            continue;

        const QString& cTarget = attuale > precedente ? slot[2] : slot[3];
        if (cTarget.isEmpty())
            continue;
        const int nScheda = (cCodice == u"PA.A.XX" || cCodice.left(8) == u"PA.A.VII") ? 61 : 60;
        a.Memorizza(cTarget, nScheda, (attuale - precedente).Assoluto(), std::nullopt);
    }
    // The mark of the equity movements table: whether its schedules hold a value.
    ScriviConfermaNI(cConfermaMatrice, a.SchedaConDati(60, 61), db);
}

} // namespace

void MemorizzaAutomatico(const QString& db, const QString& cTag, std::optional<int> nScheda,
                         std::optional<Importo> importo, std::optional<Importo> importoPrec)
{
    Archivio a(db);
    a.Memorizza(cTag, nScheda, importo, importoPrec);
    a.Scrivi();
}

void CalcolaTotaliAutomatici(const QString& db)
{
    Archivio a(db);
    TotaliAutomatici(a);
    a.Scrivi();
}

void CalcolaMatricePatrimonioNetto(const QString& db)
{
    Archivio a(db);
    MatricePatrimonioNetto(a);
    a.Scrivi();
}

QList<QVariantList> ValoriAutomaticiScritti(const QString& db)
{
    const QList<QVariantList> colonne =
        Leggi(db, QStringLiteral("SELECT group_concat(name, ', ') FROM pragma_table_info('NIUfficiale') WHERE name <> 'ID' COLLATE NOCASE"));
    QList<QVariantList> r = Leggi(db, QStringLiteral("SELECT %1 FROM NIUfficiale WHERE ifnull(Automatico, 0) <> 0 ORDER BY ID")
                                          .arg(colonne.value(0).value(0).toString()));
    r += Leggi(db, QStringLiteral("SELECT TagTo, Conferma FROM NIConferma WHERE TagTo = ? ORDER BY rowid"), {cConfermaMatrice});
    return r;
}

namespace {

// The balance lines whose notes tags receive the change of the year.
const QStringList& LineeVariazione()
{
    static const QStringList l = {
        "AT.A", "AT.A.I", "AT.A.II", "AT.B.III.2", "AT.B.III.2.a", "AT.B.III.2.b", "AT.B.III.2.c", "AT.B.III.2.d",
        "AT.C.I", "AT.C.I.1", "AT.C.I.2", "AT.C.I.3", "AT.C.I.4", "AT.C.I.5", "AT.C.II", "AT.C.II.1", "AT.C.II.2",
        "AT.C.II.3", "AT.C.II.4", "AT.C.II.4bis", "AT.C.II.4ter", "AT.C.II.5", "AT.C.III", "AT.C.III.1", "AT.C.III.2",
        "AT.C.III.3", "AT.C.III.4", "AT.C.III.5", "AT.C.III.6", "AT.C.IV", "AT.C.IV.1", "AT.C.IV.2", "AT.C.IV.3",
        "AT.D", "AT.D.I", "AT.D.II", "PA.D", "PA.D.01", "PA.D.02", "PA.D.03", "PA.D.04", "PA.D.05", "PA.D.06",
        "PA.D.07", "PA.D.08", "PA.D.09", "PA.D.10", "PA.D.11", "PA.D.12", "PA.D.13", "PA.D.14", "PA.E", "PA.E.I",
        "PA.E.II"};
    return l;
}

// The fixed tag of a line: its levels (both years) or its change (current year only).
struct Speciale {
    const char *cLinea, *cTag;
    bool lLivelli;
};
constexpr Speciale speciali[] = {
    {"PA.E.II", "RateiPassiviValoreInizioEsercizio", true},
    {"AT.C.III.5", "AttivitaFinanziarieNonCostituisconoImmobilizzazioniAzioniProprie", true},
    {"AT.D", "RateiRiscontiAttiviVariazioneEsercizio", false},
    {"AT.B.III.2", "CreditiImmobilizzatiVariazioneEsercizio", false},
    {"AT.C.I", "RimanenzeVariazioneEsercizio", false},
    {"AT.C.II", "CreditiIscrittiAttivoCircolanteVariazioneEsercizio", false},
};

} // namespace

namespace {

void VariazioniBilancio(Archivio& a, bool lAbbreviato)
{
    const QString& db = a.Db();
    const QString cFiltro = QStringLiteral("TipoDato = 'monetary' AND ifnull(%1, 0) <> 0 ORDER BY rowid")
                                .arg(lAbbreviato ? QStringLiteral("NiAbb") : QStringLiteral("Ni"));
    // Only the tags of the lines above, their codes compared without regard to case.
    const QVariantList linee(LineeVariazione().cbegin(), LineeVariazione().cend());
    const QString cSegnaposti = QStringLiteral("?,").repeated(linee.size()).chopped(1);
    const TagPerCodice catalogo(db,
                                QStringLiteral("SELECT OldCodiceCee, TagTo FROM TagNI WHERE OldCodiceCee COLLATE NOCASE IN (%1) AND ").arg(cSegnaposti) + cFiltro,
                                QStringLiteral("SELECT TagTo FROM TagNI WHERE OldCodiceCee = ? AND ") + cFiltro, linee);
    for (const Archivio::RigaBilancio& b : a.RigheBilancio()) {
        const QString& cCodice = b.cCodice;
        if (!LineeVariazione().contains(cCodice))
            continue;
        const std::optional<Importo> attuale = b.attuale, precedente = b.precedente;
        // A line without amounts in either year (a detail the abridged layout leaves out) leaves
        // the values stored for its tags standing.
        if (attuale.value_or(Importo()).Zero() && precedente.value_or(Importo()).Zero())
            continue;
        std::optional<Importo> variazione;
        if (attuale && precedente)
            variazione = *attuale - *precedente;
        const Speciale* sp = nullptr;
        for (const Speciale& s : speciali)
            if (cCodice == QLatin1String(s.cLinea))
                sp = &s;
        for (const QString& cTag : catalogo.Tag(cCodice)) {
            if (cTag.contains(u"VariazioniEsercizio") || cTag.contains(u"VariazioneEsercizio"))
                a.MemorizzaVariazione(cTag, variazione, std::nullopt);
            if (sp)
                a.MemorizzaVariazione(QLatin1String(sp->cTag), sp->lLivelli ? attuale : variazione,
                                      sp->lLivelli ? precedente : std::nullopt);
        }
    }
}

} // namespace

void CalcolaVariazioniBilancio(const QString& db, bool lAbbreviato)
{
    Archivio a(db);
    VariazioniBilancio(a, lAbbreviato);
    a.Scrivi();
}

std::optional<int> SchedaValoreAutomatico(const QString& cTag, const QString& cCodice)
{
    static const QHash<QString, int> totali = [] {
        QHash<QString, int> t;
        for (const Operazione& o : Operazioni())
            for (const auto& [cNome, cArgomento] : o.chiamate)
                t.insert(o.tag(cNome, cArgomento), o.nScritta.value_or(0));
        return t;
    }();
    if (const auto it = totali.constFind(cTag); it != totali.constEnd())
        return *it;
    for (const Speciale& s : speciali)
        if (cTag == QLatin1String(s.cTag))
            return 0;
    if (LineeVariazione().contains(cCodice) && (cTag.contains(u"VariazioniEsercizio") || cTag.contains(u"VariazioneEsercizio")))
        return 0;
    return std::nullopt;
}

void CalcolaValoriAutomatici(const QString& db, bool lAbbreviato)
{
    Archivio a(db);
    a.TogliAutomatici();
    VariazioniBilancio(a, lAbbreviato);
    MatricePatrimonioNetto(a);
    TotaliAutomatici(a);
    a.Scrivi();
}

} // namespace qv
