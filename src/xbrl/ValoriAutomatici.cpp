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

#include <functional>

namespace qv {

namespace {

// The confirmation mark the equity movements matrix keeps up to date.
const QString cConfermaMatrice = QStringLiteral("AnalisiVariazioniVociPatrimonioNettoProspetto");

QList<QVariantList> Leggi(const QString& db, const QString& cSql, const QVariantList& valori = {})
{
    return LeggiRighe(db, cSql, valori);
}

// A sum of amounts stored as ten-thousandths; 0 when no row.
Importo Somma(const QString& db, const QString& cSql, const QVariantList& valori = {})
{
    const QList<QVariantList> r = Leggi(db, cSql, valori);
    return r.isEmpty() ? Importo() : Importo::DaDecimillesimi(r.first().value(0).toLongLong());
}

// Rows that count in a sum: a typed row whose tag also has an automatic row gives way to it.
const QString cEffettive = QStringLiteral(
    "NOT (ifnull(n.Automatico, 0) = 0 AND EXISTS (SELECT 1 FROM NIUfficiale a "
    "WHERE ifnull(a.Automatico, 0) <> 0 AND a.CodTagTo = n.CodTagTo))");

// Current and previous amount of the first row of a balance line; 0 when missing or empty.
std::pair<Importo, Importo> ImportiBilancio(const QString& db, const QString& cCodice)
{
    return ImportiVoce(cCodice, db).value_or(std::pair<Importo, Importo>());
}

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

QVariant Valore(const std::optional<Importo>& v)
{
    return v ? QVariant::fromValue(v->Decimillesimi()) : QVariant();
}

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

// The sums of both years over the rows an operation selects with the name cNome.
std::pair<Importo, Importo> SommaSchede(const QString& db, const Operazione& o, const QString& cNome)
{
    QStringList cond;
    QVariantList valori;
    QStringList schede;
    for (int n : o.schede) {
        schede << QStringLiteral("?");
        valori << n;
    }
    cond << QStringLiteral("n.NumeroScheda IN (%1)").arg(schede.join(u','));
    if (o.fonte == Fonte::Immobilizzazioni &&
        (o.schede.first() == 52 ? (cNome == u"RivalutazioniPartecipazioni" || cNome == u"SvalutazioniPartecipazioni")
                                : (cNome == u"Rivalutazioni" || cNome == u"Svalutazioni"))) {
        cond << QStringLiteral("substr(n.CodTagTo, 1, ?) = ?");
        valori << int(cNome.size()) << cNome;
    } else if (o.fonte != Fonte::Scheda) {
        cond << QStringLiteral("instr(n.CodTagTo, ?) > 0");
        valori << cNome;
    }
    for (const QString& e : o.esclusi) {
        cond << QStringLiteral("instr(n.CodTagTo, ?) = 0");
        valori << e;
    }
    cond << cEffettive;
    const QList<QVariantList> r =
        Leggi(db, QStringLiteral("SELECT ifnull(sum(n.Importo), 0), ifnull(sum(n.ImportoPrec), 0) FROM NIUfficiale n WHERE ") + cond.join(u" AND "),
              valori);
    return {Importo::DaDecimillesimi(r.value(0).value(0).toLongLong()),
            Importo::DaDecimillesimi(r.value(0).value(1).toLongLong())};
}

void Esegui(const QString& db, const Operazione& o, const QString& cNome, const QString& cArgomento)
{
    Importo imp, prec;
    switch (o.fonte) {
    case Fonte::Scheda:
    case Fonte::Contiene:
    case Fonte::Immobilizzazioni:
        std::tie(imp, prec) = SommaSchede(db, o, cNome);
        break;
    case Fonte::QuotaScadente:
        imp = ImportiBilancio(db, cArgomento).first;
        break;
    case Fonte::BilancioRiga:
        imp = ImportiBilancio(db, QStringLiteral("PA.A.VIII")).first;
        break;
    case Fonte::TotalePatrimonio:
        for (const char* l : {"PA.A.I", "PA.A.II", "PA.A.III", "PA.A.IV", "PA.A.V", "PA.A.VI", "PA.A.VII", "PA.A.VIII"})
            imp += ImportiBilancio(db, QLatin1String(l)).first;
        break;
    case Fonte::Eccezioni:
        imp = Somma(db, QStringLiteral("SELECT ifnull(sum(Importo), 0) FROM NIEccezioni WHERE NumeroScheda IN (?, ?)"),
                    {o.schede.value(0), o.schede.value(1)});
        break;
    case Fonte::Distribuibile: {
        const QString q = QStringLiteral("SELECT ifnull(sum(n.Importo), 0) FROM NIUfficiale n WHERE n.CodTagTo = ? AND ") + cEffettive;
        imp = Somma(db, q, {QStringLiteral("QuotaDisponibileTotale")}) -
              Somma(db, q, {QStringLiteral("QuotaDisponibileQuotaNonDistribuibile")});
        break;
    }
    }
    std::optional<Importo> p;
    if (o.precedente == Precedente::Somma)
        p = prec;
    else if (o.precedente == Precedente::Zero)
        p = Importo();
    MemorizzaAutomatico(db, o.tag(cNome, cArgomento), o.nScritta, imp, p);
}

} // namespace

void MemorizzaAutomatico(const QString& db, const QString& cTag, std::optional<int> nScheda,
                         std::optional<Importo> importo, std::optional<Importo> importoPrec)
{
    const QVariant vScheda = nScheda ? QVariant(*nScheda) : QVariant();
    const QList<QVariantList> r = Leggi(db,
                                        QStringLiteral("SELECT ID FROM NIUfficiale WHERE ifnull(Automatico, 0) <> 0 AND CodTagTo = ? "
                                                       "AND +NumeroScheda IS ? ORDER BY ID LIMIT 1"),
                                        {cTag, vScheda});
    if (r.isEmpty())
        EseguiSQL(db,
                  QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec, Automatico) VALUES (?, ?, ?, ?, 1)"),
                  {cTag, vScheda, Valore(importo), Valore(importoPrec)});
    else
        EseguiSQL(db, QStringLiteral("UPDATE NIUfficiale SET Importo = ?, ImportoPrec = ? WHERE ID = ?"),
                  {Valore(importo), Valore(importoPrec), r.first().value(0)});
}

void CalcolaTotaliAutomatici(const QString& db)
{
    for (const Operazione& o : Operazioni())
        for (const auto& [cNome, cArgomento] : o.chiamate)
            Esegui(db, o, cNome, cArgomento);
}

void CalcolaMatricePatrimonioNetto(const QString& db)
{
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
        const auto [attuale, precedente] = ImportiBilancio(db, cCodice);
        if (attuale == precedente)
            continue;

        const QStringList slot = legame.Lega(catalogo.Tag(cCodice));

        bool lMovimenti = false;
        for (const QString& cTag : slot) {
            if (cTag.isEmpty())
                continue;
            const std::optional<QVariant> v = LeggiValoreNI(db, cTag, ColonnaNI::Importo);
            if (v && !Importo::DaVariant(*v).Zero())
                lMovimenti = true;
        }
        if (lMovimenti)
            continue;

        const QString& cTarget = attuale > precedente ? slot[2] : slot[3];
        if (cTarget.isEmpty())
            continue;
        const int nScheda = (cCodice == u"PA.A.XX" || cCodice.left(8) == u"PA.A.VII") ? 61 : 60;
        MemorizzaAutomatico(db, cTarget, nScheda, (attuale - precedente).Assoluto(), std::nullopt);
    }
    AggiornaConfermaScheda(60, cConfermaMatrice, db);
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

// An automatic row of cTag whatever its schedule: the one already stored is updated, else one
// is added under the schedule of the first typed row of the tag (none when it has none), so
// that it takes that row's place in its schedule's sums.
void MemorizzaVariazione(const QString& db, const QString& cTag, std::optional<Importo> imp, std::optional<Importo> prec)
{
    const QList<QVariantList> r = Leggi(db,
                                        QStringLiteral("SELECT ID, NumeroScheda, ifnull(Automatico, 0) <> 0 FROM NIUfficiale "
                                                       "WHERE CodTagTo = ? ORDER BY ifnull(Automatico, 0) <> 0 DESC, ID LIMIT 1"),
                                        {cTag});
    if (!r.isEmpty() && r.first().value(2).toBool())
        EseguiSQL(db, QStringLiteral("UPDATE NIUfficiale SET Importo = ?, ImportoPrec = ? WHERE ID = ?"),
                  {Valore(imp), Valore(prec), r.first().value(0)});
    else
        EseguiSQL(db,
                  QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec, Automatico) VALUES (?, ?, ?, ?, 1)"),
                  {cTag, r.isEmpty() ? QVariant() : r.first().value(1), Valore(imp), Valore(prec)});
}

} // namespace

void CalcolaVariazioniBilancio(const QString& db, bool lAbbreviato)
{
    const QString cFiltro = QStringLiteral("TipoDato = 'monetary' AND ifnull(%1, 0) <> 0 ORDER BY rowid")
                                .arg(lAbbreviato ? QStringLiteral("NiAbb") : QStringLiteral("Ni"));
    // Only the tags of the lines above, their codes compared without regard to case.
    const QVariantList linee(LineeVariazione().cbegin(), LineeVariazione().cend());
    const QString cSegnaposti = QStringLiteral("?,").repeated(linee.size()).chopped(1);
    const TagPerCodice catalogo(db,
                                QStringLiteral("SELECT OldCodiceCee, TagTo FROM TagNI WHERE OldCodiceCee COLLATE NOCASE IN (%1) AND ").arg(cSegnaposti) + cFiltro,
                                QStringLiteral("SELECT TagTo FROM TagNI WHERE OldCodiceCee = ? AND ") + cFiltro, linee);
    for (const auto& [cCodice, importi] : RigheImportiBilancio(db)) {
        if (!LineeVariazione().contains(cCodice))
            continue;
        const std::optional<Importo> attuale = importi.attuale, precedente = importi.precedente;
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
                MemorizzaVariazione(db, cTag, variazione, std::nullopt);
            if (sp)
                MemorizzaVariazione(db, QLatin1String(sp->cTag), sp->lLivelli ? attuale : variazione,
                                    sp->lLivelli ? precedente : std::nullopt);
        }
    }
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
    EseguiSQL(db, QStringLiteral("DELETE FROM NIUfficiale WHERE ifnull(Automatico, 0) <> 0"));
    CalcolaVariazioniBilancio(db, lAbbreviato);
    CalcolaMatricePatrimonioNetto(db);
    CalcolaTotaliAutomatici(db);
}

} // namespace qv
