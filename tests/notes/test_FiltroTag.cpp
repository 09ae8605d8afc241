// The filters of the tag catalogue browser: the tags each command keeps from a small catalogue,
// the heading it shows, and the typed CEE code, which only ever travels as a bound value.
#include "supporto_note.h"

#include "core/kxRighe.h"
#include "notes/FiltroTag.h"

using namespace qv;
using namespace qvtest;

namespace {

class FiltroTagTest : public EsercizioNote {
protected:
    void SetUp() override
    {
        EsercizioNote::SetUp();
        ApriDitta2015();
        Esegui("CREATE TABLE _TagNI (ID INTEGER PRIMARY KEY, TagTo TEXT COLLATE NOCASE, Bil INTEGER, BilAbb INTEGER, Ni INTEGER,"
               " NiAbb INTEGER, Flag2014 INTEGER, Flag2015 INTEGER, OldCodiceCee TEXT COLLATE NOCASE)");
        // Tag, Bil, BilAbb, Ni, NiAbb, 2014, 2015, CEE code.
        const QList<QVariantList> righe = {
            {"Tutto", 1, 1, 1, 1, 1, 1, "AT.B.II"},
            {"SoloEstesi", 1, 0, 1, 0, 1, 1, "AT.B.II.1"},
            {"SoloAbbreviati", 0, 1, 0, 1, 1, 1, "AT.B.III"},
            {"BilancioEsteso", 1, 0, 0, 0, 0, 1, "at.b.ii.2"},
            {"NotaAbbreviata", 0, 0, 0, 1, 1, 0, "PA.D"},
            {"Abrogato", 0, 0, 1, 0, 1, 0, ""},
            {"SenzaCodice", 0, 0, 0, 0, 0, 0, QVariant()},
        };
        for (const QVariantList& r : righe)
            Esegui("INSERT INTO _TagNI (TagTo, Bil, BilAbb, Ni, NiAbb, Flag2014, Flag2015, OldCodiceCee) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   r);
    }

    // The tags the filter keeps, in catalogue order.
    static QStringList Tag(const FiltroTag& f)
    {
        const QString cSql = QStringLiteral("SELECT TagTo FROM _TagNI") +
                             (f.cCondizione.isEmpty() ? QString() : QStringLiteral(" WHERE ") + f.cCondizione) +
                             QStringLiteral(" ORDER BY ID");
        QStringList l;
        for (const QVariantList& r : LeggiRighe(QStringLiteral("dbEsercizio"), cSql, f.aParametri))
            l << r.value(0).toString();
        return l;
    }
};

} // namespace

TEST_F(FiltroTagTest, EachCommandKeepsItsTagsAndShowsItsCondition)
{
    struct Caso {
        const char* cComando;
        const char* cIntestazione;
        QStringList tag;
    };
    const QStringList tutti = {"Tutto", "SoloEstesi", "SoloAbbreviati", "BilancioEsteso", "NotaAbbreviata", "Abrogato", "SenzaCodice"};
    const QList<Caso> casi = {
        {"Nessuno", "Nessuno", tutti},
        {"BilNi", "Bil AND Ni", {"Tutto", "SoloEstesi"}},
        {"BilAbbNiAbb", "BilAbb AND NiAbb", {"Tutto", "SoloAbbreviati"}},
        {"Ni", "Ni", {"Tutto", "SoloEstesi", "Abrogato"}},
        {"NiAbb", "NiAbb", {"Tutto", "SoloAbbreviati", "NotaAbbreviata"}},
        {"Bil", "Bil", {"Tutto", "SoloEstesi", "BilancioEsteso"}},
        {"BilAbb", "BilAbb", {"Tutto", "SoloAbbreviati"}},
        {"Abrogati", "Flag2014 AND NOT Flag2015", {"NotaAbbreviata", "Abrogato"}},
        {"Nuovi", "Flag2015 AND NOT Flag2014", {"BilancioEsteso"}},
        {"NuoviAbrogati", "(Flag2015 AND NOT Flag2014) OR (Flag2014 AND NOT Flag2015)",
         {"BilancioEsteso", "NotaAbbreviata", "Abrogato"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cComando);
        const auto f = FiltroComandoTag(QString::fromLatin1(c.cComando));
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(IntestazioneFiltroTag(f->cNiWhere), c.cIntestazione);
        EXPECT_EQ(Tag(*f), c.tag);
    }
    // Commands are compared exactly; anything else is no filter at all.
    for (const char* c : {"bilni", "Altro", "", "Bil AND Ni"})
        EXPECT_FALSE(FiltroComandoTag(QString::fromLatin1(c)).has_value()) << c;
}

TEST_F(FiltroTagTest, CeeCodeIsAPrefixBoundAsAValue)
{
    struct Caso {
        const char* cCodice;
        const char* cIntestazione;
        QStringList tag;
    };
    const QList<Caso> casi = {
        // The prefix takes the sub-codes, AT.B.III and codes in other case as well.
        {"AT.B.II", "LEFT(OldCodiceCee,7)='AT.B.II'", {"Tutto", "SoloEstesi", "SoloAbbreviati", "BilancioEsteso"}},
        {"PA", "LEFT(OldCodiceCee,2)='PA'", {"NotaAbbreviata"}},
        // Nothing typed (or the box cancelled): every tag that has a code at all.
        {"", "LEFT(OldCodiceCee,0)=''", {"Tutto", "SoloEstesi", "SoloAbbreviati", "BilancioEsteso", "NotaAbbreviata", "Abrogato"}},
        // Quotes and SQL in the code are only text to compare.
        {"AT' OR 1=1 --", "LEFT(OldCodiceCee,13)='AT' OR 1=1 --'", {}},
    };
    QStringList condizioni;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cCodice);
        const auto f = FiltroComandoTag(QStringLiteral("CodCee"), QString::fromUtf8(c.cCodice));
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->cNiWhere, c.cIntestazione);
        EXPECT_EQ(Tag(*f), c.tag);
        condizioni << f->cCondizione;
    }
    // The statement is the same whatever was typed.
    EXPECT_EQ(condizioni.removeDuplicates(), casi.size() - 1);
    EXPECT_TRUE(FiltroConCodice(QStringLiteral("CodCee")));
    EXPECT_FALSE(FiltroConCodice(QStringLiteral("Bil")));
}

TEST_F(FiltroTagTest, AMissingFilterReadsAsNone)
{
    ImpostaParametro(QString());   // opening a company empties the parameters
    EXPECT_EQ(NiWhere(), "");
    EXPECT_EQ(IntestazioneFiltroTag(NiWhere()), "Nessuno");
    ImpostaParametro(QStringLiteral("NiWhere"), QStringLiteral("Bil"));
    EXPECT_EQ(IntestazioneFiltroTag(NiWhere()), "Bil");
}
