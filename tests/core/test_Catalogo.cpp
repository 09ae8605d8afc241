// The rebuild of the catalogue of companies from the company folders.
#include "test_DittaInLinea.h"

#include "core/kxRecordset.h"
#include "core/mCataloghi.h"

#include <QFileInfo>

using namespace qv;
using namespace qvtest;

namespace {

class Catalogo : public ArchiviDitte {
protected:
    void SetUp() override
    {
        ArchiviDitte::SetUp();
        StrutturaDatiStudio();
    }

    // The catalogue as codes, names and keys, in code order.
    QStringList Elenco() const
    {
        QStringList r;
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(RisolviPercorso(cDati + QStringLiteral("DatiStudio.MDB"))).constData(), &db,
                        SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Codice || '|' || Descrizione || '|' || Chiave FROM ElencoAziende ORDER BY Codice",
                           -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return r;
    }

    bool Esiste(const QString& cFile) const { return QFileInfo::exists(RisolviPercorso(cDit + cFile)); }
};

TEST_F(Catalogo, CataloghiLeCartelleDelleDitte)
{
    const QString cLungo = QStringLiteral("Società Lunghissima di Prova per la Verifica della ChiaveSrl");
    ASSERT_EQ(cLungo.size(), 60);
    // The latest year is the greatest code: 2024A after 2024.
    CreaDitta(QStringLiteral("ACME"), {QStringLiteral("2023"), QStringLiteral("2024A"), QStringLiteral("2024")},
              {{QStringLiteral("2024"), {QStringLiteral("Nome vecchio")}},
               {QStringLiteral("2024A"), {QStringLiteral("Acme & Co. S.p.A."), QStringLiteral("Seconda riga")}}});
    CreaDitta(QStringLiteral("LUNGA"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {cLungo}}});
    // Set aside by a restore: never catalogued.
    CreaDitta(QStringLiteral("ACME.BAK"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {QStringLiteral("Copia")}}});
    // Left out silently: no year listed, no company data, not a company folder at all.
    CreaDitta(QStringLiteral("SENZAANNI"), {}, {});
    CreaDitta(QStringLiteral("VUOTA"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {}}});
    QDir().mkpath(cDit + QStringLiteral("CARTELLA"));
    cartella.Scrivi(QStringLiteral("dati/DIT/leggimi.txt"), "testo");
    // Left out with a message: the latest year's database is missing, the code is too long
    // for the catalogue, the company has no name.
    CreaDitta(QStringLiteral("MANCA"), {QStringLiteral("2024")}, {});
    CreaDitta(QStringLiteral("CODICETROPPOLUNGO"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {QStringLiteral("Lunga")}}});
    CreaDitta(QStringLiteral("ANONIMA"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {QStringLiteral("  ")}}});

    // A stale row of the catalogue goes.
    ASSERT_TRUE(ApriDatabase(pDati, QStringLiteral("DatiStudio"), QStringLiteral("dbProva")));
    EseguiSQL(QStringLiteral("dbProva"), QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES ('OLD', 'Vecchia', 'VECCHIA')"));
    ChiudiDatabase(QStringLiteral("dbProva"));

    const QStringList atteso = {
        "ACME|Acme & Co. S.p.A.|ACMECOSPA",
        "LUNGA|" + cLungo + "|" + QStringLiteral("SOCIETLUNGHISSIMADIPROVAPERLAVERIFICADELLACHIAVESRL").left(50),
    };
    RicreaCatalogoAziende(true);
    EXPECT_EQ(Elenco(), atteso);
    EXPECT_EQ(messaggi.Testi(), QStringList({
        "L'azienda con codice 'ANONIMA' non ha la ragione sociale; l'azienda non verrà aggiunta al catalogo!",
        "Il codice dell'azienda 'CODICETROPPOLUNGO' supera i 16 caratteri; l'azienda non verrà aggiunta al catalogo!",
        "Errore nell'apertura dell'azienda con codice 'MANCA', esercizio '2024'; l'azienda non verrà aggiunta al catalogo!",
    }));
    for (const auto& m : messaggi.Mostrati())
        EXPECT_EQ(m.nStile, 16);

    // Nothing was created in the folders scanned, nothing is left open.
    EXPECT_FALSE(Esiste(QStringLiteral("MANCA/Esercizio2024.MDB")));
    EXPECT_FALSE(Esiste(QStringLiteral("CARTELLA/DatiGenerali.MDB")));
    EXPECT_FALSE(Esiste(QStringLiteral("SENZAANNI/Esercizio2023.MDB")));
    EXPECT_TRUE(QFileInfo(cDit + QStringLiteral("leggimi.txt")).isFile());
    EXPECT_TRUE(DatabaseAperti().isEmpty());
    EXPECT_TRUE(RecordsetAperti().isEmpty());
    EXPECT_EQ(attesa.Messaggi().first(), QStringLiteral("Attendere prego, creazione elenchi in corso..."));
    EXPECT_TRUE(attesa.Messaggi().contains(QStringLiteral("Attendere prego, aggiunta azienda ACME in corso...")));
    EXPECT_FALSE(attesa.Messaggi().contains(QStringLiteral("Attendere prego, aggiunta azienda ACME.BAK in corso...")));
    EXPECT_FALSE(attesa.Visibile());

    // A second run gives the same catalogue.
    RicreaCatalogoAziende(false);
    EXPECT_EQ(Elenco(), atteso);
}

TEST_F(Catalogo, UnGuastoNellaScritturaLasciaIlCatalogoPrecedente)
{
    CreaDitta(QStringLiteral("ACME"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {QStringLiteral("Acme")}}});
    CreaDitta(QStringLiteral("BETA"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {QStringLiteral("Beta")}}});
    RicreaCatalogoAziende(false);
    const QStringList prima = Elenco();
    ASSERT_EQ(prima, QStringList({"ACME|Acme|ACME", "BETA|Beta|BETA"}));

    // A changed name, and the studio database now refuses the row of BETA, written after the one of ACME.
    Esegui(QStringLiteral("ACME"), QStringLiteral("Esercizio2024"), QStringLiteral("UPDATE DatiDitta SET RagioneSociale = 'Acme nuova'"));
    ASSERT_TRUE(ApriDatabase(pDati, QStringLiteral("DatiStudio"), QStringLiteral("dbProva")));
    EseguiSQL(QStringLiteral("dbProva"),
              QStringLiteral("CREATE TRIGGER Rifiuta BEFORE INSERT ON ElencoAziende WHEN NEW.Codice = 'BETA' "
                             "BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
    ChiudiDatabase(QStringLiteral("dbProva"));

    RicreaCatalogoAziende(false);
    EXPECT_EQ(Elenco(), prima);
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi().first().startsWith(QStringLiteral("Errore nella creazione del catalogo delle aziende (")));
    EXPECT_TRUE(messaggi.Testi().first().endsWith(QStringLiteral("); il catalogo precedente non è stato modificato!")));
    EXPECT_TRUE(DatabaseAperti().isEmpty());
}

TEST_F(Catalogo, UnaDittaInLineaVieneChiusaPrimaDellaScansione)
{
    CreaDitta(QStringLiteral("ACME"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {QStringLiteral("Acme")}}});
    CreaDitta(QStringLiteral("BETA"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {QStringLiteral("Beta")}}});
    ImpostaDittaInLinea(QStringLiteral("ACME"), QStringLiteral("2024"));
    ASSERT_TRUE(CaricaDittaInLinea(false));

    // Its open connections would otherwise be read as every company's.
    RicreaCatalogoAziende(false);
    EXPECT_EQ(Elenco(), QStringList({"ACME|Acme|ACME", "BETA|Beta|BETA"}));
    EXPECT_TRUE(DatabaseAperti().isEmpty());
    EXPECT_EQ(DittaInLinea().cDittaCodice, QStringLiteral("ACME"));
    EXPECT_FALSE(principale.lComandiDitta);
}

TEST_F(Catalogo, UnaScansioneNonScriveNegliArchiviGiaAggiornati)
{
    CreaDitta(QStringLiteral("ACME"), {QStringLiteral("2023"), QStringLiteral("2024")},
              {{QStringLiteral("2023"), {QStringLiteral("Acme")}}, {QStringLiteral("2024"), {QStringLiteral("Acme")}}});
    CreaDitta(QStringLiteral("BETA"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {QStringLiteral("Beta")}}});
    // The first rebuild brings every file up to the current structure.
    RicreaCatalogoAziende(false);

    // Contents (the engine's change counter included) and modification times of every file scanned.
    const auto stato = [this] {
        QStringList r;
        for (const QString& f : {QStringLiteral("ACME/DatiGenerali.MDB"), QStringLiteral("ACME/Esercizio2024.MDB"),
                                 QStringLiteral("ACME/Esercizio2023.MDB"), QStringLiteral("BETA/DatiGenerali.MDB"),
                                 QStringLiteral("BETA/Esercizio2024.MDB")}) {
            QFile file(RisolviPercorso(cDit + f));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
            r << f + u'|' + QString::fromLatin1(file.readAll().toHex()) + u'|' +
                     QString::number(QFileInfo(file).lastModified().toMSecsSinceEpoch());
        }
        return r;
    };
    const QStringList prima = stato();
    RicreaCatalogoAziende(false);
    EXPECT_EQ(Elenco(), QStringList({"ACME|Acme|ACME", "BETA|Beta|BETA"}));
    EXPECT_EQ(stato(), prima);
    EXPECT_TRUE(messaggi.Testi().isEmpty());
}

} // namespace
