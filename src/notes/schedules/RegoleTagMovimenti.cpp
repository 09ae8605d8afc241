/*
 * Fills the fields of a movement schedule with a line's tags. A fixed table of rules is built once
 * by small builder functions and kept in a function-local static. For every tag given,
 * AssegnaSlotMovimenti walks that whole table, and each rule of the requested set that passes its
 * code, schedule, empty-slot and fragment tests writes the tag, or its fixed tag, into its slot.
 * The order of the tags decides which tag a slot ends with, since a later match overwrites an
 * earlier one. TagMovimentiDelCodice reads a code's tags from the catalogue's _TagNI table, then
 * drops duplicates and sorts them through TagMovimentiUtilizzabili.
 */
#include "notes/schedules/RegoleTagMovimenti.h"

#include "core/kxRighe.h"

#include <algorithm>

namespace qv {

namespace {

using I = InsiemeRegoleMovimenti;

// A rule that matches by fragment alone: it has no code or schedule limit, and nSlotVuoto stays
// -1, so it fills its slot whatever the slot already holds.
RegolaTagMovimenti R(I i, int nSlot, const char* cContiene)
{
    RegolaTagMovimenti r;
    r.insieme = i;
    r.nSlot = nSlot;
    r.cContiene = QString::fromLatin1(cContiene);
    return r;
}

// The rule holds only for cCodice (lAltro: for any other code).
RegolaTagMovimenti PerCodice(RegolaTagMovimenti r, const char* cCodice, bool lAltro)
{
    r.cCodice = QString::fromLatin1(cCodice);
    r.lAltroCodice = lAltro;
    return r;
}

RegolaTagMovimenti Fisso(I i, int nSlot, const char* cTag, const char* cCodice)
{
    // The empty fragment never decides anything, because Vale accepts a rule with cFisso before it
    // looks at cContiene.
    RegolaTagMovimenti r = PerCodice(R(i, nSlot, ""), cCodice, false);
    r.cFisso = QString::fromLatin1(cTag);
    return r;
}

// lAltra reverses the test: with 52 and true the rule holds for every schedule number except 52,
// while nScheda 0 means no schedule limit at all.
RegolaTagMovimenti PerScheda(RegolaTagMovimenti r, int nScheda, bool lAltra)
{
    r.nScheda = nScheda;
    r.lAltraScheda = lAltra;
    return r;
}

// The rule is skipped while slot nSlot holds a tag, so nSlot must be below the count of slots
// asked for to ever block it.
RegolaTagMovimenti SeVuoto(RegolaTagMovimenti r, int nSlot)
{
    r.nSlotVuoto = nSlot;
    return r;
}

// Within one tag the rules are tried top to bottom, so the slot-7 and slot-9 rules run before the
// SeVuoto rules that look at those slots. Each code-bound rule and its "any other code" twin
// exclude each other, so one slot never has two competing sources.
QList<RegolaTagMovimenti> Tabella()
{
    return {
        // Fixed assets: values at the start of the year, movements, total.
        R(I::Immobilizzazioni, 0, "costo"),
        R(I::Immobilizzazioni, 2, "ammortamentifondoammortamento"),
        R(I::Immobilizzazioni, 4, "variazioniesercizioincrementi"),
        R(I::Immobilizzazioni, 5, "variazioniesercizioriclassifiche"),
        R(I::Immobilizzazioni, 6, "variazionieserciziodecrementi"),
        R(I::Immobilizzazioni, 7, "variazionieserciziorivalutazioni"),
        R(I::Immobilizzazioni, 8, "variazioniesercizioammortamento"),
        R(I::Immobilizzazioni, 9, "variazionieserciziosvalutazioni"),
        // The other assets' line also holds the other changes of the tangible total.
        Fisso(I::Immobilizzazioni, 10, "VariazioniEsercizioAltreVariazioniAltreImmobilizzazioniMateriali", "AT.B.II.4"),
        PerCodice(R(I::Immobilizzazioni, 10, "variazioniesercizioaltrevariazioni"), "AT.B.II.4", true),
        PerScheda(R(I::Immobilizzazioni, 11, "totalevariazioni"), 52, false),
        PerScheda(R(I::Immobilizzazioni, 11, "variazionieserciziototalevariazioni"), 52, true),
        // After the year's revaluations and write-downs of the same tag.
        SeVuoto(R(I::Immobilizzazioni, 1, "rivalutazioni"), 7),
        SeVuoto(R(I::Immobilizzazioni, 3, "svalutazioni"), 9),

        R(I::Patrimonio, 0, "attribuzionedividendi"),
        R(I::Patrimonio, 1, "altredestinazioni"),
        R(I::Patrimonio, 2, "incrementi"),
        R(I::Patrimonio, 3, "decrementi"),
        R(I::Patrimonio, 4, "riclassifiche"),

        R(I::Fondi, 0, "accantonamento"),
        R(I::Fondi, 1, "utilizzo"),
        R(I::Fondi, 2, "altrevariazioni"),
        R(I::Fondi, 3, "totalevariazioni"),

        R(I::FondiAbbreviato, 0, "accantonamentoeserciziofondirischioneri"),
        R(I::FondiAbbreviato, 1, "utilizzoeserciziofondirischioneri"),
        R(I::FondiAbbreviato, 2, "altrevariazionifondirischioneri"),
        R(I::FondiAbbreviato, 3, "totalevariazionifondirischioneri"),

        R(I::GaranzieReali, 0, "ipoteche"),
        R(I::GaranzieReali, 1, "pegni"),
        R(I::GaranzieReali, 2, "privilegispeciali"),
        R(I::GaranzieReali, 3, "nonassistitigaranzie"),
        R(I::GaranzieReali, 4, "totaledebiti"),

        R(I::OriginePatrimonio, 0, "origine"),
        R(I::OriginePatrimonio, 1, "possibilita"),
        Fisso(I::OriginePatrimonio, 2, "QuotaDisponibileRiservaNonDistribuibileRivalutazionePartecipazioni", "PA.A.VII.e"),
        PerCodice(R(I::OriginePatrimonio, 2, "quotadisponibile"), "PA.A.VII.e", true),
        Fisso(I::OriginePatrimonio, 3,
              "RiepilogoUtilizzazioniEffettuatePrecedentiEserciziCoperturaPerditeVersamentiCoperturaPerdite", "PA.A.VII.i"),
        PerCodice(R(I::OriginePatrimonio, 3, "coperturaperdite"), "PA.A.VII.i", true),
        R(I::OriginePatrimonio, 4, "altreragioni"),

        R(I::CreditiDebiti, 0, "5anni"),
    };
}

bool Vale(const RegolaTagMovimenti& r, const QString& cTag, const QStringList& slot, const ContestoRegoleMovimenti& c)
{
    // The rule is skipped when the code equality equals the flag: with lAltroCodice false the code
    // must match, and with true it must differ.
    if (!r.cCodice.isEmpty() && (c.cCodice == r.cCodice) == r.lAltroCodice)
        return false;
    if (r.nScheda != 0 && (c.nScheda == r.nScheda) == r.lAltraScheda)
        return false;
    // slot.value gives an empty string past the end. For the tag
    // "variazionieserciziorivalutazioni", the slot-7 rule fills slot 7 first, so the slot-1
    // "rivalutazioni" rule then finds slot 7 set and fails.
    if (r.nSlotVuoto >= 0 && !slot.value(r.nSlotVuoto).isEmpty())
        return false;
    // cTag arrives already lower-cased, which is why every fragment is written in lower case. A
    // fixed rule passes for every tag of its code and rewrites the slot with the same fixed tag
    // each time.
    return !r.cFisso.isEmpty() || cTag.contains(r.cContiene);
}

} // namespace

const QList<RegolaTagMovimenti>& RegoleTagMovimenti()
{
    // Built on the first call and shared by every later one.
    static const QList<RegolaTagMovimenti> t = Tabella();
    return t;
}

QStringList AssegnaSlotMovimenti(InsiemeRegoleMovimenti insieme, int nSlot, const QStringList& aTag, const ContestoRegoleMovimenti& c)
{
    // The list starts as nSlot empty strings. Rules aimed at slot nSlot or beyond are ignored, so
    // a caller asking for fewer slots drops the later fields.
    QStringList slot(nSlot);
    for (const QString& cTag : aTag) {
        // Only the fragment test uses the lowered copy, and the slot keeps the tag as given.
        const QString t = cTag.toLower();
        for (const RegolaTagMovimenti& r : RegoleTagMovimenti())
            if (r.insieme == insieme && r.nSlot < nSlot && Vale(r, t, slot, c))
                slot[r.nSlot] = r.cFisso.isEmpty() ? cTag : r.cFisso;
    }
    return slot;
}

QStringList TagMovimentiUtilizzabili(QStringList aTag, const QString& cCodice)
{
    // Only codes prefixed AT. or PA. lose the controlled-companies tags; other codes keep them.
    if (cCodice.startsWith(QLatin1String("AT.")) || cCodice.startsWith(QLatin1String("PA.")))
        aTag.removeIf([](const QString& t) { return t.contains(QLatin1String("SottoposteControlloControllanti"), Qt::CaseInsensitive); });
    aTag.removeDuplicates();
    // QString's operator< compares UTF-16 code units, so upper-case letters sort before lower-case
    // ones.
    std::sort(aTag.begin(), aTag.end());
    return aTag;
}

QStringList TagMovimentiDelCodice(const QString& cCodice)
{
    QStringList a;
    // The query already drops null and empty TagTo values and duplicates, so no empty tag reaches
    // the slots from here.
    for (const QVariantList& r : LeggiRighe(DB_TABELLE, QStringLiteral("SELECT DISTINCT TagTo FROM _TagNI WHERE OldCodiceCee = ? "
                                                                      "AND ifnull(TagTo, '') <> ''"),
                                           {cCodice}))
        a << r.value(0).toString();
    return TagMovimentiUtilizzabili(a, cCodice);
}

} // namespace qv
