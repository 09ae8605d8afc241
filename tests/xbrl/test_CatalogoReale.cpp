// The scanner and the classification on the taxonomy files the project ships, and the shipped
// catalogue: regenerating it gives the same rows, and it holds what the notes schedules and the
// instance look up.
#include "supporto_xbrl.h"

#include "xbrl/CaricamentoTag.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qv;
using namespace qvtest;

namespace {

QString Testo(const QString& cFile)
{
    QFile f(cFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const RigaTagNI* Trova(const QList<RigaTagNI>& righe, const QString& cTag)
{
    for (const RigaTagNI& r : righe)
        if (r.cTagTo == cTag)
            return &r;
    return nullptr;
}

TEST(LinkbaseReali, AttivoDellaNotaCompletaEAbbreviata)
{
    ContatoriTag k;
    const QString cFile = FileTassonomia(QStringLiteral("niattivo"));
    const QList<RigaTagNI> righe = ScansionaLinkbase(Testo(cFile), DatiDaNomeFile(cFile), k);
    ASSERT_GT(righe.size(), 700);
    // Sequences from the file's base, one per row, in file order; every row of the full notes.
    EXPECT_EQ(righe.first().nSequenza.value_or(0), 50001);
    EXPECT_EQ(righe.last().nSequenza.value_or(0), 50000 + righe.size()) << righe.last().cTagTo.toStdString();
    for (const RigaTagNI& r : righe) {
        EXPECT_TRUE(r.lNi && r.lFlag2015 && !r.lBil && !r.lBilAbb) << r.cTagTo.toStdString();
        EXPECT_EQ(r.lNiAbb, r.nTipoFunzione == 241 || r.nTipoFunzione == 242) << r.cTagTo.toStdString();
        EXPECT_EQ(r.cOrigine, QStringLiteral("niattivo"));
        EXPECT_FALSE(r.cTagTo.contains(QLatin1String("itcc-ci_")));
        EXPECT_FALSE(r.cLabel.contains(QLatin1String("Colonna")));
    }

    // The fixed-asset movements: the table and its values.
    const RigaTagNI* p = Trova(righe, QStringLiteral("AnalisiMovimentiImmobilizzazioniImmaterialiProspetto"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->nTipoTag, ttProspetto);
    EXPECT_EQ(p->cOldCodiceCee, QStringLiteral("AT.B.I"));
    EXPECT_EQ(p->nTipoFunzione, 50);
    EXPECT_EQ(p->cDescrizione, QStringLiteral("Immobilizzazioni Immateriali"));
    const std::pair<const char*, const char*> valori[] = {
        {"CostoCostiImpiantoAmpliamento", "AT.B.I.1"},
        {"CostoCostiSviluppo", "AT.B.I.2"},
        {"VariazioniEsercizioAmmortamentoEsercizioTerreniFabbricati", "AT.B.II.1"},
        {"VariazioniEsercizioIncrementiAcquisizioniPartecipazioniImpreseControllate", "AT.B.III.1.a"},
        {"AnalisiMovimentiImmobilizzazioniMaterialiProspetto", "AT.B.II"},
        {"OperazioniLocazioneFinanziariaLocatarioProspetto", "LocazionePatrimonio"},
    };
    for (const auto& [cTag, cCodice] : valori) {
        const RigaTagNI* r = Trova(righe, QString::fromLatin1(cTag));
        ASSERT_TRUE(r) << cTag;
        EXPECT_EQ(r->cOldCodiceCee, QString::fromLatin1(cCodice)) << cTag;
    }
    // The financial fixed assets' table opens the movements of the holdings.
    const RigaTagNI* f = Trova(righe, QStringLiteral("AnalisiMovimentiPartecipazioniAltriTitoliStrumentiFinanziariDerivatiAttiviImmobilizzatiProspetto"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cOldCodiceCee, QStringLiteral("AT.B.III.1"));
    EXPECT_EQ(f->nTipoFunzione, 52);
    const RigaTagNI* v = Trova(righe, QStringLiteral("CostoCostiImpiantoAmpliamento"));
    EXPECT_EQ(v->nTipoTag, ttValore);
    EXPECT_EQ(v->nTipoFunzione, 0);
    // The finance-lease grid counts in the abridged layout at the full position.
    const RigaTagNI* l = Trova(righe, QStringLiteral("OperazioniLocazioneFinanziariaLocatarioProspetto"));
    EXPECT_EQ(l->nTipoFunzione, 241);
    EXPECT_TRUE(l->lNiAbb);
    EXPECT_EQ(l->nSequenzaAbb, l->nSequenza);

    // The abridged file: its tables get the abridged number, its rows only the abridged sequence.
    const QString cAbb = FileTassonomia(QStringLiteral("niattivoabb"));
    const QList<RigaTagNI> abb = ScansionaLinkbase(Testo(cAbb), DatiDaNomeFile(cAbb), k);
    const RigaTagNI* o = Trova(abb, QStringLiteral("AnalisiOneriFinanziariCapitalizzatiAbbreviatoProspetto"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->cOldCodiceCee, QStringLiteral("OneriCapitalizzati"));
    EXPECT_EQ(o->nTipoFunzione, 159);
    EXPECT_EQ(abb.first().nSequenzaAbb.value_or(0), 50001);
    EXPECT_FALSE(abb.first().nSequenza.has_value());
}

TEST(LinkbaseReali, BilancioEContoEconomico)
{
    ContatoriTag k;
    const QString cSp = FileTassonomia(QStringLiteral("sp"));
    const QList<RigaTagNI> sp = ScansionaLinkbase(Testo(cSp), DatiDaNomeFile(cSp), k);
    const std::pair<const char*, const char*> casi[] = {
        {"CreditiVersoClienti", "AT.C.II.1"},
        {"ImmobilizzazioniMaterialiTerreniFabbricati", "AT.B.II.1"},
        {"TotaleImmobilizzazioni", "AT.B"},
    };
    for (const auto& [cTag, cCodice] : casi) {
        const RigaTagNI* r = Trova(sp, QString::fromLatin1(cTag));
        ASSERT_TRUE(r) << cTag;
        EXPECT_EQ(r->cOldCodiceCee, QString::fromLatin1(cCodice)) << cTag;
        EXPECT_TRUE(r->lBil && !r->lBilAbb && !r->lNi);
    }
    EXPECT_EQ(sp.first().nSequenza.value_or(0), 11001);

    const QString cCe = FileTassonomia(QStringLiteral("ce"));
    const QList<RigaTagNI> ce = ScansionaLinkbase(Testo(cCe), DatiDaNomeFile(cCe), k);
    EXPECT_EQ(ce.first().nSequenza.value_or(0), 30001);
    const RigaTagNI* r = Trova(ce, QStringLiteral("ValoreProduzioneRicaviVenditePrestazioni"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cOldCodiceCee, QStringLiteral("EC.A"));
}

// The reference database of the build holds the catalogue shipped in resources/Tabelle.
class CatalogoSpedito : public ::testing::Test {
protected:
    QStringList Righe(const QString& cSql) const
    {
        QStringList r;
        sqlite3* db = nullptr;
        sqlite3_open_v2(QV_BIN "/Tabelle.mdb", &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, cSql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return r;
    }
    int Conta(const QString& cSql) const { return Righe(cSql).value(0).toInt(); }
};

TEST_F(CatalogoSpedito, RigenerarloDaGliStessiRighe)
{
    QTemporaryDir tmp;
    const QString cCsv = tmp.filePath(QStringLiteral("_TagNI.csv"));
    QString cErrore;
    EsitoCaricamentoTag e;
    ASSERT_TRUE(GeneraCatalogoTag(CartellaTassonomia(), cCsv, &cErrore, &e)) << cErrore.toStdString();
    // The package lacks six of the twenty roles, and says so.
    QStringList mancanti;
    for (const QString& c : e.aMancanti)
        mancanti << DatiDaNomeFile(c).cRuolo;
    EXPECT_EQ(mancanti, (QStringList{"co", "niinizioabb", "niimpegni", "cecons", "spcons", "nirendi"}));
    EXPECT_EQ(Testo(cCsv), Testo(QStringLiteral(QV_FIXTURES "/../../resources/Tabelle/_TagNI.csv")))
        << "rigenerare con: creacatalogotag resources/taxonomy/2018-11-04 resources/Tabelle/_TagNI.csv";
}

// The descriptions are the taxonomy's Italian labels (a comment's or an introduction's reads
// as the notes expect it); none has digits or capitals spelt out one by one.
TEST_F(CatalogoSpedito, DescrizioniDalleEtichetteItaliane)
{
    const struct {
        const char* cTag;
        const char* cDescrizione;
    } casi[] = {
        {"InformazioniRelativeStartupAncheVocazioneSocialePMIInnovative",
         "Informazioni relative a startup, anche a vocazione sociale, e PMI innovative"},
        {"InformazioniExArt1Comma125Legge4Agosto2017N124", "Informazioni ex art. 1, comma 125, della legge 4 agosto 2017 n. 124"},
        {"CommentoRimanenze", "Commento Rimanenze"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Righe(QStringLiteral("SELECT Descrizione FROM _TagNI WHERE TagTo = '%1'").arg(QLatin1String(c.cTag))),
                  QStringList{QString::fromUtf8(c.cDescrizione)});
    static const QRegularExpression sillabate(QStringLiteral("\\b\\d \\d\\b|\\b[A-Z] [A-Z] [A-Z]\\b|Grandepiu|Passivita\\b"));
    QStringList male;
    for (const QString& d : Righe(QStringLiteral("SELECT Descrizione || ' / ' || TagFromDescrizione FROM _TagNI")))
        if (sillabate.match(d).hasMatch())
            male << d;
    EXPECT_EQ(male.join(u'\n').toStdString(), "");
}

TEST_F(CatalogoSpedito, OgniSchedaHaIsuoiTag)
{
    EXPECT_GT(Conta("SELECT count(*) FROM _TagNI"), 1500);
    EXPECT_EQ(Conta("SELECT count(*) FROM (SELECT TagTo FROM _TagNI GROUP BY TagTo HAVING count(*) > 1)"), 0);
    // The tables the notes manager opens a schedule for.
    for (int n : {1, 21, 22, 23, 50, 51, 53, 54, 55, 56, 57, 58, 59, 60, 62, 64, 65, 66, 67, 68, 69, 71, 72, 73, 74, 75,
                  76, 77, 78, 79, 91, 92, 93, 94, 95, 96, 97, 98, 159, 167, 221, 222, 241})
        EXPECT_GT(Conta(QStringLiteral("SELECT count(*) FROM _TagNI WHERE TipoFunzione = %1 AND TipoTag = 3").arg(n)), 0) << n;
    // The schedules that find their lines by code: fixed assets (50-52), equity (60/61),
    // provisions (64), the cash-flow statement (250-252).
    for (const char* c : {"AT.B.I.%", "AT.B.II.%", "AT.B.III.1.%", "PA.A.%", "PA.A.VII.%", "PA.B.%", "RendicontoDiretto",
                          "RendicontoIndiretto"})
        EXPECT_GT(Conta(QStringLiteral("SELECT count(*) FROM _TagNI WHERE OldCodiceCee LIKE '%1' AND TipoDato = 'monetary' "
                                       "AND Ni <> 0").arg(QString::fromLatin1(c))),
                  0) << c;
    // Every row shows in the notes manager of the declared taxonomy; every tag has its types.
    EXPECT_EQ(Conta("SELECT count(*) FROM _TagNI WHERE Flag2015 = 0 OR Flag2014 <> 0"), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM _TagNI WHERE Origine LIKE 'ni%' AND Ni = 0 AND NiAbb = 0"), 0);
    // Tuples have no type.
    EXPECT_EQ(Righe("SELECT DISTINCT Periodo FROM _TagNI WHERE TipoDato <> '' ORDER BY 1"), (QStringList{"duration", "instant"}));
    EXPECT_EQ(Conta("SELECT count(*) FROM _TagNI WHERE TipoDato IN ('monetary','string','decimal','shares','num:percent')"),
              Conta("SELECT count(*) FROM _TagNI WHERE TipoDato <> '' AND TipoDato NOT IN ('nonnum:textBlock','boolean','date')"));
    EXPECT_EQ(Righe("SELECT TipoDato || ' ' || Periodo FROM _TagNI WHERE TagTo = 'CostoCostiImpiantoAmpliamento'"),
              QStringList{"monetary instant"});
}

} // namespace
