// The checks of the data-folder dialog over a temporary folder tree: how a chosen path is cut,
// the verdict for each shape of path (new structure, existing data in any letter case, a tree
// without data, a folder without write permission), that no check leaves anything behind, the
// starting mode and the folder the picker gives.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "maintenance/LocalizzazioneArchivi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace qv;
using qvtest::CartellaProva;

namespace {

QStringList Contenuto(const QString& cCartella) { return qvtest::ContenutoCartella(cCartella); }

// Takes away the right to create folders in cCartella while it lives. The superuser creates
// folders anywhere, so there a file of the probe's name stands in the way instead.
class SenzaScrittura {
public:
    explicit SenzaScrittura(const QString& cCartella) : m_cCartella(cCartella)
    {
        if (geteuid() != 0) {
            m_permessi = QFile::permissions(cCartella);
            QFile::setPermissions(cCartella, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
        } else {
            QFile f(cCartella + CARTELLA_PROVA_SCRITTURA);
            f.open(QIODevice::WriteOnly);
            m_lFile = true;
        }
    }
    ~SenzaScrittura()
    {
        if (m_lFile)
            QFile::remove(m_cCartella + CARTELLA_PROVA_SCRITTURA);
        else
            QFile::setPermissions(m_cCartella, m_permessi);
    }

private:
    QString m_cCartella;
    QFileDevice::Permissions m_permessi;
    bool m_lFile = false;
};

class VerificaCartelle : public ::testing::Test {
protected:
    void SetUp() override
    {
        c.Scrivi("dati/ARCHIVI.KX/Quadrelvisto/DatiStudio.MDB", "x");
        c.Scrivi("minuscole/archivi.kx/quadrelvisto/datistudio.mdb", "x");
        QDir().mkpath(c.File("vuota"));
        QDir().mkpath(c.File("albero/ARCHIVI.KX/Quadrelvisto/DIT"));
        QDir().mkpath(c.File("soloarchivi/ARCHIVI.KX"));
    }
    QString P(const QString& cRelativo) const { return c.File(cRelativo); }

    CartellaProva c;
};

} // namespace

TEST(ScomposizionePercorso, PartiDalTestoOriginale)
{
    struct Caso {
        QString cPercorso, cBase, cArchivi, cCoda, cServer;
    };
    const QList<Caso> casi = {
        {"/d/Dati/", "/d/Dati/", "", "", ""},
        {"/d/Dati/ARCHIVI.KX/", "/d/Dati", "/ARCHIVI.KX/", "", ""},
        {"/d/Dati/ARCHIVI.KX/Quadrelvisto/", "/d/Dati", "/ARCHIVI.KX/Quadrelvisto/", "/ARCHIVI.KX/Quadrelvisto/", ""},
        // Searches ignore case, the parts keep the text as written.
        {"/d/dati/archivi.kx/QuadrelVisto/", "/d/dati", "/archivi.kx/QuadrelVisto/", "/archivi.kx/QuadrelVisto/", ""},
        // The first ARCHIVI.KX splits the base, the last data tail is the tail.
        {"/a/ARCHIVI.KX/x/ARCHIVI.KX/Quadrelvisto/", "/a", "/ARCHIVI.KX/x/ARCHIVI.KX/Quadrelvisto/",
         "/ARCHIVI.KX/Quadrelvisto/", ""},
        {"/d/ARCHIVI.KXX/", "/d/ARCHIVI.KXX/", "", "", ""},
        {"//SRV/dati/ARCHIVI.KX/Quadrelvisto/", "//SRV/dati", "/ARCHIVI.KX/Quadrelvisto/", "/ARCHIVI.KX/Quadrelvisto/",
         "//SRV"},
        // A bare server path names the server itself.
        {"//SRV", "//SRV", "", "", "//SRV"},
    };
    for (const Caso& k : casi) {
        const PartiPercorso p = ScomponiPercorso(k.cPercorso);
        EXPECT_EQ(p.cPercorsoBase, k.cBase) << k.cPercorso.toStdString();
        EXPECT_EQ(p.cPercorsoArchivi, k.cArchivi) << k.cPercorso.toStdString();
        EXPECT_EQ(p.cCodaDati, k.cCoda) << k.cPercorso.toStdString();
        EXPECT_EQ(p.cServer, k.cServer) << k.cPercorso.toStdString();
    }
}

TEST_F(VerificaCartelle, EsitoESuffissoPerOgniFormaDelPercorso)
{
    struct Caso {
        QString cRelativo;
        uint8_t nEsito;
        QString cSuffisso;
    };
    const QList<Caso> casi = {
        {"vuota/", epNuovaStruttura, "ARCHIVI.KX/Quadrelvisto/"},
        {"dati/", epDatiEsistenti, "ARCHIVI.KX/Quadrelvisto/"},
        {"dati/ARCHIVI.KX/", epDatiEsistenti, "Quadrelvisto/"},
        {"dati/ARCHIVI.KX/Quadrelvisto/", epDatiEsistenti, ""},
        // The data folder itself in another case, and data whose names are all lower case.
        {"dati/archivi.kx/QUADRELVISTO/", epDatiEsistenti, ""},
        {"minuscole/", epDatiEsistenti, "ARCHIVI.KX/Quadrelvisto/"},
        {"minuscole/archivi.kx/quadrelvisto/", epDatiEsistenti, ""},
        // Inside an ARCHIVI.KX tree without data.
        {"albero/ARCHIVI.KX/Quadrelvisto/DIT/", epNonValido, ""},
        {"albero/ARCHIVI.KX/Quadrelvisto/", epNonValido, ""},
        {"soloarchivi/ARCHIVI.KX/", epNonValido, "Quadrelvisto/"},
    };
    const QStringList prima = Contenuto(c.Percorso());
    for (const Caso& k : casi) {
        const VerificaArchivi v = VerificaPercorso(P(k.cRelativo), DATABASE_STUDIO);
        EXPECT_EQ(v.nEsito, k.nEsito) << k.cRelativo.toStdString();
        EXPECT_EQ(v.cSuffissoArchivi, k.cSuffisso) << k.cRelativo.toStdString();
    }
    // No probe folder is left anywhere.
    EXPECT_EQ(Contenuto(c.Percorso()), prima);
    EXPECT_EQ(VerificaPercorso(QString(), DATABASE_STUDIO).nEsito, epNonValido);
}

TEST_F(VerificaCartelle, UnaCartellaMancanteNonVieneLasciataCreata)
{
    const QStringList prima = Contenuto(c.Percorso());
    const VerificaArchivi v = VerificaPercorso(P("nuova/sotto/"), DATABASE_STUDIO);
    EXPECT_EQ(v.nEsito, epNuovaStruttura);
    EXPECT_EQ(v.cSuffissoArchivi, "ARCHIVI.KX/Quadrelvisto/");
    EXPECT_FALSE(QFileInfo::exists(P("nuova")));
    EXPECT_EQ(Contenuto(c.Percorso()), prima);
}

TEST_F(VerificaCartelle, SenzaPermessoDiScritturaEsito3)
{
    {
        SenzaScrittura s(P("vuota/"));
        EXPECT_FALSE(ProvaScrittura(P("vuota/")));
        EXPECT_EQ(VerificaPercorso(P("vuota/"), DATABASE_STUDIO).nEsito, epSenzaPermessi);
    }
    {
        // Existing data in a folder where nothing can be written, reached three ways.
        SenzaScrittura s(P("dati/ARCHIVI.KX/Quadrelvisto/"));
        for (const char* r : {"dati/", "dati/ARCHIVI.KX/", "dati/ARCHIVI.KX/Quadrelvisto/"})
            EXPECT_EQ(VerificaPercorso(P(r), DATABASE_STUDIO).nEsito, epSenzaPermessi) << r;
    }
    // A file where a folder should be: nothing can be created below it.
    c.Scrivi("unfile", "x");
    EXPECT_EQ(VerificaPercorso(P("unfile/"), DATABASE_STUDIO).nEsito, epSenzaPermessi);
    // The rights back, the same folders check as before.
    EXPECT_TRUE(ProvaScrittura(P("vuota/")));
    EXPECT_EQ(VerificaPercorso(P("dati/"), DATABASE_STUDIO).nEsito, epDatiEsistenti);
}

TEST_F(VerificaCartelle, ModalitaDiPartenza)
{
    EXPECT_EQ(ModalitaIniziale(QString(), DATABASE_STUDIO), mlPrimoAvvio);
    EXPECT_EQ(ModalitaIniziale(P("vuota/"), DATABASE_STUDIO), mlNonRaggiungibili);
    EXPECT_EQ(ModalitaIniziale(P("perduta/ARCHIVI.KX/Quadrelvisto/"), DATABASE_STUDIO), mlNonRaggiungibili);
    EXPECT_EQ(ModalitaIniziale(P("dati/ARCHIVI.KX/Quadrelvisto/"), DATABASE_STUDIO), mlSpostamento);
    EXPECT_EQ(ModalitaIniziale(P("minuscole/ARCHIVI.KX/Quadrelvisto/"), DATABASE_STUDIO), mlSpostamento);
    // A folder named like the database is no database.
    QDir().mkpath(P("cartellaDb/DatiStudio.MDB"));
    EXPECT_EQ(ModalitaIniziale(P("cartellaDb/"), DATABASE_STUDIO), mlNonRaggiungibili);
}

TEST(PercorsoSelezionato, BarraFinaleEUnitaFloppy)
{
    ImpostaRilevaUnita([](const QString& c) {
        if (c.startsWith("/media/floppy/"))
            return InfoUnita{"Floppy drive", "/media/floppy"};
        return InfoUnita{"Fixed drive", "/"};
    });
    EXPECT_EQ(PercorsoSelezionato("/home/u/Dati"), "/home/u/Dati/");
    EXPECT_EQ(PercorsoSelezionato("/home/u/Dati/"), "/home/u/Dati/");
    EXPECT_EQ(PercorsoSelezionato("/media/floppy/X"), "/media/floppy/");
    EXPECT_EQ(PercorsoSelezionato(QString()), QString());
    ImpostaRilevaUnita({});
    // The system's lookup: an ordinary folder keeps its path.
    CartellaProva c;
    EXPECT_EQ(PercorsoSelezionato(c.File("x")), c.File("x/"));
}
