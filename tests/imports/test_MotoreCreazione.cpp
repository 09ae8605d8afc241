// The accounting program's take-over and the XBRL import create companies and years through
// the one creation engine: each goes through the engine's steps, and a failure at any of them
// (or in the import's own filling) leaves the data folder and the company in line as they were.
#include "supporto_importazioni.h"

#include "companies/GestioneEsercizi.h"
#include "core/kxCartellaDati.h"
#include "imports/ImportaXbrl.h"
#include "imports/PrelievoOstrel.h"
#include "xbrl/IstanzaXbrl.h"

#include <QDirIterator>

using namespace qv;
using namespace qvtest;

namespace {

// Each value picks one branch of Crea: the accounting program's take-over or the XBRL import, each
// able to create either a new company or a new year.
enum class Via { OstrelAzienda, XbrlAzienda, OstrelEsercizio, XbrlEsercizio };

// A single 2018 year with master data and one balance row; SetUp files it under two source
// companies so that each Ostrel route has its own source.
const char* const ANNO_OSTREL =
    "INSERT INTO DatiDitta VALUES ('Cento S.r.l.', 'CNTSRL80A01H501X', '01234567890', NULL, '2018-01-01', '2018-12-31');"
    "INSERT INTO BilancioUfficiale VALUES ('AT.B.I.1', 10000, 20000);";

class MotoreCreazione : public AmbienteImportazioni {
protected:
    void SetUp() override
    {
        AmbienteImportazioni::SetUp();
        // Company 123's 2018 is what the OstrelAzienda route takes over as a new company, giving
        // DIT/123/Esercizio2018.mdb.
        Fonte(PROGRAMMA_CONTABILITA, QStringLiteral("123"), QStringLiteral("2018"), ANNO_OSTREL);
        // ALFA's 2018 is taken over by the OstrelEsercizio route as a new year of ALFA, which the
        // first test then expects as DIT/ALFA/Esercizio2018.mdb.
        Fonte(PROGRAMMA_CONTABILITA, QStringLiteral("ALFA"), QStringLiteral("2018"), ANNO_OSTREL);
        // The XBRL import's readers: one balance amount, then a failure on demand.
        ImpostaPassiImportazioneXbrl({{QString(), false, [](const IstanzaLetta&, const RiferimentiIstanza&, ContiImportati& c) {
                                           // One unit on AT.C.IV.1 gives the XBRL import something
                                           // to write.
                                           c.bilancio.Imposta(QStringLiteral("AT.C.IV.1"), true, Importo::DaUnita(1));
                                           // Names the step "Riempimento" so that GuastoA can make
                                           // the import's own filling fail; the second test adds
                                           // it to the XBRL cases.
                                           PassoOperazione(QStringLiteral("Riempimento"));
                                       }}});
        // Empties the readers after the test so that this reader, and the failure it can raise,
        // does not carry over into other tests.
        ripristini.Dopo([] { ImpostaPassiImportazioneXbrl({}); });
    }

    // Builds a minimal 2017 instance with only a name and a tax code, then parses it from its
    // UTF-8 text; the tax code becomes the new company's folder, as in DIT/09876543210.
    static IstanzaLetta Istanza(const QString& cCodiceFiscale)
    {
        ParametriIstanza p;
        p.dInizioEsercizio = QDate(2017, 1, 1);
        p.dFineEsercizio = QDate(2017, 12, 31);
        p.dDataProgramma = QDate(2026, 1, 1);
        IstanzaXbrl x(p);
        x.ScriviIntestazioneXml();
        x.ScriviContestiUnita();
        x.FattoTesto(QStringLiteral("DatiAnagraficiDenominazione"), ctxDAttuale, QStringLiteral("Beta S.r.l."));
        x.FattoTesto(QStringLiteral("DatiAnagraficiCodiceFiscale"), ctxDAttuale, cCodiceFiscale);
        x.ScriviChiusura();
        QString cErrore;
        return IstanzaLetta::DaTesto(x.Testo().toUtf8(), &cErrore);
    }

    // Runs one route and returns whether it succeeded; the Ostrel routes name their source by
    // company code and year.
    bool Crea(Via v)
    {
        const QString cTitolo = QStringLiteral("Prova");
        switch (v) {
        case Via::OstrelAzienda:
            return PrelevaDittaOstrel({QStringLiteral("123"), QStringLiteral("2018")});
        case Via::OstrelEsercizio:
            return PrelevaEsercizioOstrel({QStringLiteral("ALFA"), QStringLiteral("2018")});
        case Via::XbrlAzienda:
        case Via::XbrlEsercizio: {
            const IstanzaLetta ist = Istanza(QStringLiteral("09876543210"));
            // One instance serves both XBRL routes; only the destination type differs, and
            // DatiIstanza fills in the rest from the instance.
            DestinazioneXbrl d{v == Via::XbrlAzienda ? TipoDestinazioneXbrl::NuovaAzienda : TipoDestinazioneXbrl::NuovoEsercizio,
                               DatiIstanza(ist)};
            return ImportaIstanzaXbrl(ist, d, cTitolo);
        }
        }
        // Reached only for a value outside the enum, because each case of the switch returns.
        return false;
    }

    // Every file of the data folder (lock markers aside); databases by the rows of their tables.
    QMap<QString, QString> Istantanea() const
    {
        QMap<QString, QString> m;
        // Hidden files and subfolders are included, so a leftover anywhere under the data folder
        // changes the snapshot.
        QDirIterator it(cDati, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // Databases are compared by their rows rather than their bytes, and other files only
            // by their relative path, which maps to an empty string.
            if (!f.endsWith(QStringLiteral(".Flag"), Qt::CaseInsensitive))
                m.insert(QDir(cDati).relativeFilePath(f),
                         f.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive) ? RigheDatabase(f).join(u'\n') : QString());
        }
        return m;
    }

    // The code and year of the company in line, joined with a slash, so that one string comparison
    // catches a change to either.
    static QString Stato() { return DittaInLinea().cDittaCodice + u'/' + DittaInLinea().cEsercizioCodice; }
};

struct Caso {
    Via via;
    const char* cNome;
    QStringList passi;   // the engine's steps, in their order
};
// The order the checkpoint callback must record for a new company; the test compares whole lists,
// so a missing, extra or reordered step fails it.
const QStringList PASSI_AZIENDA = {"CreaAzienda.Archivi", "CreaAzienda.DatiDitta", "CreaAzienda.Riempito",
                                   "CreaAzienda.Catalogo"};
const QStringList PASSI_ESERCIZIO = {"CreaEsercizio.Copia", "CreaEsercizio.Date", "CreaEsercizio.Riempito",
                                     "CreaEsercizio.Elenco", "CreaEsercizio.Rinominato"};
// The new years first: a new company goes in line.
const QList<Caso> CASI = {
    {Via::XbrlEsercizio, "esercizio da XBRL", PASSI_ESERCIZIO},
    {Via::OstrelEsercizio, "esercizio da Ostrel", PASSI_ESERCIZIO},
    {Via::OstrelAzienda, "azienda da Ostrel", PASSI_AZIENDA},
    {Via::XbrlAzienda, "azienda da XBRL", PASSI_AZIENDA},
};

} // namespace

// Every route must succeed and must pass through exactly its engine's steps in order; the files
// checked afterwards show each route created its target.
TEST_F(MotoreCreazione, OgniImportazioneCreaConIlMotoreUnico)
{
    for (const Caso& c : CASI) {
        SCOPED_TRACE(c.cNome);
        QStringList passi;
        // Only CreaAzienda and CreaEsercizio checkpoints are kept, so the import's own steps, such
        // as Riempimento, do not enter the comparison.
        ImpostaPuntoControllo([&](const QString& p) {
            if (p.startsWith(QStringLiteral("CreaAzienda.")) || p.startsWith(QStringLiteral("CreaEsercizio.")))
                passi << p;
        });
        // On failure, the messages gathered so far are printed to show why the creation stopped.
        EXPECT_TRUE(Crea(c.via)) << messaggi.Testi().join(u'\n').toStdString();
        EXPECT_EQ(passi, c.passi);
    }
    // Removes the callback so that later code does not append to the local list.
    ImpostaPuntoControllo({});
    EXPECT_TRUE(EsisteVoce(cDati + QStringLiteral("DIT/ALFA/"), QStringLiteral("Esercizio2017.mdb")));
    EXPECT_TRUE(EsisteVoce(cDati + QStringLiteral("DIT/ALFA/"), QStringLiteral("Esercizio2018.mdb")));
    EXPECT_TRUE(EsisteVoce(cDati + QStringLiteral("DIT/123/"), QStringLiteral("Esercizio2018.mdb")));
    EXPECT_TRUE(EsisteVoce(cDati + QStringLiteral("DIT/09876543210/"), QStringLiteral("Esercizio2017.mdb")));
}

TEST_F(MotoreCreazione, UnGuastoInQualsiasiPassoNonLasciaNulla)
{
    // Taken once, because every Crea below must fail and so leave the data folder exactly as it
    // started.
    const auto prima = Istantanea();
    const QString cStato = Stato();
    for (const Caso& c : CASI) {
        QStringList passi = c.passi;
        // Besides the engine's steps, each route's own filling step is made to fail too:
        // Riempimento for XBRL, the balance step for Ostrel.
        if (c.via == Via::XbrlAzienda || c.via == Via::XbrlEsercizio)
            passi << QStringLiteral("Riempimento");
        else
            passi << (c.via == Via::OstrelAzienda ? QStringLiteral("PrelevaDittaOstrel.Bilancio")
                                                  : QStringLiteral("PrelevaEsercizioOstrel.Bilancio"));
        for (const QString& cPasso : std::as_const(passi)) {
            SCOPED_TRACE(std::string(c.cNome) + " " + cPasso.toStdString());
            GuastoA(cPasso);
            // Counting messages first lets ASSERT_GT prove a new one was added, and it stops the
            // test before last() runs on an unchanged list.
            const int n = messaggi.Quanti();
            EXPECT_FALSE(Crea(c.via));
            EXPECT_EQ(Istantanea(), prima);
            EXPECT_EQ(Stato(), cStato);
            ASSERT_GT(messaggi.Quanti(), n);
            EXPECT_TRUE(messaggi.Testi().last().contains(QStringLiteral("guasto di prova"))) << messaggi.Testi().last().toStdString();
        }
    }
}
