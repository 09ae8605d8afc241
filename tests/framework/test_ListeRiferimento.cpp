// The lists the company pickers show: the shipped menu pages run on the shipped reference
// database, searched as the user searches them.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "framework/kxElenco.h"
#include "framework/kxPaginaMenu.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace qv;

namespace {

class ListeRiferimento : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy: opening stamps the file, and the build's own must stay as built.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BIN "/Tabelle.mdb"), cartella.File("Tabelle.mdb")));
        ASSERT_TRUE(ApriDatabase(0, "Tabelle", "dbTabelle", cartella.Percorso()));
    }
    void TearDown() override
    {
        elenco.Chiudi();
        qvtest::ChiudiArchivi();
    }

    // Opens the list of the picker form's page.
    void Apri(const char* cForm)
    {
        PaginaMenu pagina;
        ASSERT_TRUE(pagina.Carica(QStringLiteral(QV_BIN "/Menu/") + NomePaginaMenu(QLatin1String(cForm))));
        const auto cfg = LeggiConfigurazioneMenu(pagina);
        ASSERT_TRUE(cfg.has_value());
        elenco.Imposta(*cfg);
        elenco.Apri("dbTabelle", "datElenco");
    }
    // Code and description of the current row, as the picker hands them back (columns 0 and 1).
    QString Scelta() const
    {
        const int r = elenco.RigaCorrente();
        return r < 0 ? QString() : elenco.Modello()->Testo(r, 0).trimmed() + " " + elenco.Modello()->Testo(r, 1);
    }

    qvtest::CartellaProva cartella;
    qvtest::RisposteMessaggi messaggi;
    qvtest::PompaProva pompa;
    kxElenco elenco;
};

} // namespace

TEST_F(ListeRiferimento, AtecoPerCodiceEPerParole)
{
    Apri("frmAteco2007");
    // Sub-categories only, each a six-digit code that fits the company's field.
    ASSERT_EQ(elenco.NumeroRighe(), 1224);
    for (int r = 0; r < elenco.NumeroRighe(); ++r)
        ASSERT_TRUE(QRegularExpression("^[0-9]{6}$").match(elenco.Modello()->Testo(r, 0)).hasMatch())
            << qPrintable(elenco.Modello()->Testo(r, 0)) << " " << qPrintable(elenco.Modello()->Testo(r, 1));

    const QString cAtteso = "692011 Servizi forniti da dottori commercialisti";
    // By code, as the field holds it.
    elenco.CercaElenco("692011", false);
    EXPECT_EQ(Scelta(), cAtteso);
    EXPECT_EQ(elenco.Modello()->Testo(elenco.RigaCorrente(), 2), "69.20.11");
    // By words: ordered by description, typing its start, or filtering on a word inside it.
    ASSERT_TRUE(elenco.OrdinaElenco(2, "servizi forniti da dottori", false));
    EXPECT_EQ(Scelta(), cAtteso);
    ASSERT_TRUE(elenco.OrdinaElenco(2, "commercialisti", true));
    EXPECT_TRUE(elenco.Filtrato());
    ASSERT_EQ(elenco.NumeroRighe(), 1);
    EXPECT_EQ(Scelta(), cAtteso);

    // The company form decodes the code it holds with its own rule.
    GuardiaRecordset g("dec");
    ASSERT_TRUE(ApriRecordset("dbTabelle", "SELECT Descrizione FROM Ateco2007 WHERE Sigla='692011'", adOpenStatic,
                              adLockReadOnly, "dec"));
    EXPECT_EQ(colRecordset("dec").Campo(u"Descrizione").toString(), "Servizi forniti da dottori commercialisti");
}

TEST_F(ListeRiferimento, TipiDiSedeEMansioni)
{
    struct Caso {
        const char* cForm;
        QStringList righe;
    };
    const Caso casi[] = {
        {"frmTipoSede", {"0 Indirizzo legale", "1 Indirizzo fiscale", "2 Altro"}},
        {"frmTipoMansione", {"0 Titolare", "1 Legale rappresentante", "2 Referente"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cForm);
        Apri(c.cForm);
        QStringList righe;
        for (int r = 0; r < elenco.NumeroRighe(); ++r) {
            elenco.ImpostaRigaCorrente(r);
            righe << Scelta();
        }
        EXPECT_EQ(righe, c.righe);
        elenco.Chiudi();
    }
}

// Every list column of a shipped page names a field its statement returns: a wrong name shows
// an empty column and hands an empty code back to a picker.
TEST(PagineDistribuite, LeColonneDegliElenchiNominanoCampiDellaSelezione)
{
    const QRegularExpression nome(QStringLiteral(R"((?:\bAS\s+|^|,)\s*(?:\w+\.)?(\w+)\s*(?=,|$))"),
                                  QRegularExpression::CaseInsensitiveOption);
    const QDir cartella(QStringLiteral(QV_BIN "/Menu"));
    int nElenchi = 0;
    for (const QString& f : cartella.entryList({QStringLiteral("*.HTM")}, QDir::Files)) {
        PaginaMenu pagina;
        ASSERT_TRUE(pagina.Carica(cartella.filePath(f))) << f.toStdString();
        const auto cfg = LeggiConfigurazioneMenu(pagina);
        if (!cfg || !cfg->lElenco || cfg->cSqlSelect.contains(u'*'))
            continue;
        ++nElenchi;
        QSet<QString> campi;
        for (const QString& parte : cfg->cSqlSelect.split(u',')) {
            const auto m = nome.match(parte.trimmed());
            if (m.hasMatch())
                campi.insert(m.captured(1).toLower());
        }
        for (const ColonnaElenco& c : cfg->aColonne)
            EXPECT_TRUE(campi.contains(c.cCampo.toLower()))
                << f.toStdString() << ": " << c.cCampo.toStdString() << " not in " << cfg->cSqlSelect.toStdString();
    }
    EXPECT_GT(nElenchi, 5);
}
