#include "notes/schedules/RegoleMovimenti.h"

#include "core/kxNomiDatabase.h"

#include <QList>

#include <algorithm>
#include <initializer_list>

namespace qv {

namespace {

using I = InsiemeRegoleMovimenti;

// One row of the table: the rule of a set and where it holds.
struct RegolaMovimenti {
    InsiemeRegoleMovimenti insieme;
    RegolaTag regola;
    QString cCodice;            // when set: the rule holds only for this line code...
    bool lAltroCodice = false;  // ...or, with this flag, only for any other code
    int nScheda = 0;            // when set: only for this schedule number...
    bool lAltraScheda = false;  // ...or, with this flag, only for any other number
};

// Slot nSlot takes the tag that holds the lower-case fragment cContiene.
RegolaMovimenti R(I i, int nSlot, const char* cContiene)
{
    return {i, RegolaTag{{nSlot}, {QString::fromLatin1(cContiene)}}, {}, false, 0, false};
}

// The rule holds only for cCodice (lAltro: for any other code).
RegolaMovimenti PerCodice(RegolaMovimenti r, const char* cCodice, bool lAltro)
{
    r.cCodice = QString::fromLatin1(cCodice);
    r.lAltroCodice = lAltro;
    return r;
}

// Line cCodice gives slot nSlot the tag cTag as soon as it has any tag.
RegolaMovimenti Fisso(I i, int nSlot, const char* cTag, const char* cCodice)
{
    RegolaMovimenti r = PerCodice({i, RegolaTag{{nSlot}, {}}, {}, false, 0, false}, cCodice, false);
    r.regola.cFisso = QString::fromLatin1(cTag);
    return r;
}

RegolaMovimenti PerScheda(RegolaMovimenti r, int nScheda, bool lAltra)
{
    r.nScheda = nScheda;
    r.lAltraScheda = lAltra;
    return r;
}

RegolaMovimenti SeVuoto(RegolaMovimenti r, int nSlot)
{
    r.regola.nSlotVuoto = nSlot;
    return r;
}

// Slots da, da + 1, ... take in turn the tags holding each fragment.
QList<RegolaMovimenti> Serie(I i, int da, std::initializer_list<const char*> frammenti)
{
    QList<RegolaMovimenti> r;
    for (const char* c : frammenti)
        r << R(i, da++, c);
    return r;
}

QList<RegolaMovimenti> Tabella()
{
    QList<RegolaMovimenti> t;
    // Fixed assets: values at the start of the year, movements, total.
    t << R(I::Immobilizzazioni, 0, "costo") << R(I::Immobilizzazioni, 2, "ammortamentifondoammortamento");
    t << Serie(I::Immobilizzazioni, 4,
               {"variazioniesercizioincrementi", "variazioniesercizioriclassifiche", "variazionieserciziodecrementi",
                "variazionieserciziorivalutazioni", "variazioniesercizioammortamento", "variazionieserciziosvalutazioni"});
    // The other assets' line also holds the other changes of the tangible total.
    t << Fisso(I::Immobilizzazioni, 10, "VariazioniEsercizioAltreVariazioniAltreImmobilizzazioniMateriali", "AT.B.II.4")
      << PerCodice(R(I::Immobilizzazioni, 10, "variazioniesercizioaltrevariazioni"), "AT.B.II.4", true)
      << PerScheda(R(I::Immobilizzazioni, 11, "totalevariazioni"), 52, false)
      << PerScheda(R(I::Immobilizzazioni, 11, "variazionieserciziototalevariazioni"), 52, true);
    // After the year's revaluations and write-downs of the same tag.
    t << SeVuoto(R(I::Immobilizzazioni, 1, "rivalutazioni"), 7) << SeVuoto(R(I::Immobilizzazioni, 3, "svalutazioni"), 9);

    t << Serie(I::Patrimonio, 0, {"attribuzionedividendi", "altredestinazioni", "incrementi", "decrementi", "riclassifiche"});
    t << Serie(I::Fondi, 0, {"accantonamento", "utilizzo", "altrevariazioni", "totalevariazioni"});
    t << Serie(I::FondiAbbreviato, 0,
               {"accantonamentoeserciziofondirischioneri", "utilizzoeserciziofondirischioneri", "altrevariazionifondirischioneri",
                "totalevariazionifondirischioneri"});
    t << Serie(I::GaranzieReali, 0, {"ipoteche", "pegni", "privilegispeciali", "nonassistitigaranzie", "totaledebiti"});

    t << Serie(I::OriginePatrimonio, 0, {"origine", "possibilita"});
    t << Fisso(I::OriginePatrimonio, 2, "QuotaDisponibileRiservaNonDistribuibileRivalutazionePartecipazioni", "PA.A.VII.e")
      << PerCodice(R(I::OriginePatrimonio, 2, "quotadisponibile"), "PA.A.VII.e", true)
      << Fisso(I::OriginePatrimonio, 3,
               "RiepilogoUtilizzazioniEffettuatePrecedentiEserciziCoperturaPerditeVersamentiCoperturaPerdite", "PA.A.VII.i")
      << PerCodice(R(I::OriginePatrimonio, 3, "coperturaperdite"), "PA.A.VII.i", true)
      << R(I::OriginePatrimonio, 4, "altreragioni");

    t << R(I::CreditiDebiti, 0, "5anni");
    return t;
}

const QList<RegolaMovimenti>& Regole()
{
    static const QList<RegolaMovimenti> t = Tabella();
    return t;
}

bool Vale(const RegolaMovimenti& r, const ContestoRegoleMovimenti& c)
{
    if (!r.cCodice.isEmpty() && (c.cCodice == r.cCodice) == r.lAltroCodice)
        return false;
    return r.nScheda == 0 || (c.nScheda == r.nScheda) != r.lAltraScheda;
}

} // namespace

LegameTag LegameMovimenti(InsiemeRegoleMovimenti insieme, int nSlot, const ContestoRegoleMovimenti& c)
{
    LegameTag l;
    l.nSlot = nSlot;
    for (const RegolaMovimenti& r : Regole())
        if (r.insieme == insieme && Vale(r, c))
            l.regole << r.regola;
    return l;
}

QStringList TagMovimentiUtilizzabili(QStringList aTag, const QString& cCodice)
{
    if (cCodice.startsWith(QLatin1String("AT.")) || cCodice.startsWith(QLatin1String("PA.")))
        aTag.removeIf([](const QString& t) { return t.contains(QLatin1String("SottoposteControlloControllanti"), Qt::CaseInsensitive); });
    aTag.removeAll(QString());
    aTag.removeDuplicates();
    std::sort(aTag.begin(), aTag.end());
    return aTag;
}

QStringList TagMovimentiDelCodice(const QString& cCodice)
{
    return TagMovimentiUtilizzabili(TagDelCodice(cCodice, DB_TABELLE), cCodice);
}

} // namespace qv
