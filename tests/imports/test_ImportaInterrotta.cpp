// An import killed at each of its steps (in a child process): at the next opening the year and
// its notes texts come from the same side of the import, and no staged text is left over.
#include "core/TestiInSospeso.h"
#include "imports/ImportaXbrl.h"
#include "imports/ParagrafiInSospeso.h"
#include "platform/kxFile.h"
#include "supporto_importazioni.h"
#include "xbrl/IstanzaXbrl.h"

#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

// The texts of a notes folder by file name, staging folders included as "<cartella>".
QMap<QString, QString> Testi(const QString& cNI)
{
    QMap<QString, QString> m;
    const QDir d(cNI);
    for (const QString& c : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        QFile f(d.filePath(c));
        m.insert(c, f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QStringLiteral("<cartella>"));
    }
    return m;
}

class ImportaInterrotta : public AmbienteImportazioni {
protected:
    void SetUp() override
    {
        AmbienteImportazioni::SetUp();
        // Readers that bring an amount, then the paragraphs the notes texts are written from.
        ripristini.Sostituisci(ImpostaPassiImportazioneXbrl, QList<PassoImportazioneXbrl>{
            {QString(), false,
             [](const IstanzaLetta&, const RiferimentiIstanza&, ContiImportati& c) {
                 c.bilancio.Imposta(QStringLiteral("AT.C.IV.1"), true, Importo::DaUnita(1500));
             }},
            {QString(), false,
             [](const IstanzaLetta&, const RiferimentiIstanza&, ContiImportati& c) {
                 c.note.paragrafi = {{QStringLiteral("Uno"), QStringLiteral("testo importato")},
                                     {QStringLiteral("Due"), QStringLiteral(" ")},
                                     {QStringLiteral("Tre"), QStringLiteral("nuovo paragrafo")}};
             }},
        });
    }
    QString NI(const QString& cAnno) const { return cDati + QStringLiteral("DIT/ALFA/Documenti") + cAnno + QStringLiteral("/NI/"); }

    static IstanzaLetta Istanza(int nAnno)
    {
        ParametriIstanza p;
        p.dInizioEsercizio = QDate(nAnno, 1, 1);
        p.dFineEsercizio = QDate(nAnno, 12, 31);
        IstanzaXbrl x(p);
        x.ScriviIntestazioneXml();
        x.ScriviContestiUnita();
        x.FattoTesto(QStringLiteral("DatiAnagraficiDenominazione"), ctxDAttuale, QStringLiteral("Alfa"));
        x.FattoTesto(QStringLiteral("DatiAnagraficiCodiceFiscale"), ctxDAttuale, QString());
        x.ScriviChiusura();
        return IstanzaLetta::DaTesto(x.Testo().toUtf8(), nullptr);
    }
};

TEST_F(ImportaInterrotta, AnnoETestiDallaStessaParte)
{
    const QMap<QString, QString> vecchi{{QStringLiteral("Due.txt"), QStringLiteral("da togliere")},
                                        {QStringLiteral("Uno.txt"), QStringLiteral("testo vecchio")}};
    const QMap<QString, QString> importati{{QStringLiteral("Tre.txt"), QStringLiteral("nuovo paragrafo")},
                                           {QStringLiteral("Uno.txt"), QStringLiteral("testo importato")}};
    const struct {
        const char* cCaso;
        int nAnno;
        TipoDestinazioneXbrl tipo;
    } destinazioni[] = {
        {"esercizio non in linea", 2016, TipoDestinazioneXbrl::SovrascriviEsercizio},
        {"esercizio in linea", 2015, TipoDestinazioneXbrl::SovrascriviEsercizio},
        {"nuovo esercizio", 2017, TipoDestinazioneXbrl::NuovoEsercizio},
    };
    int nCommessi = 0;
    for (const auto& d : destinazioni) {
        for (const char* cPasso : {"ImportaXbrl.Svuotato", "ImportaXbrl.Conferma", "ImportaXbrl.Confermato",
                                   "ImportaXbrl.Testi"}) {
            SCOPED_TRACE(std::string(d.cCaso) + " / " + cPasso);
            const QString cAnno = QString::number(d.nAnno);
            // The year as the user left it, its texts among them.
            ImpostaDittaInLinea(QStringLiteral("ALFA"), QStringLiteral("2015"));
            ASSERT_TRUE(CaricaDittaInLinea(false));
            if (d.tipo == TipoDestinazioneXbrl::NuovoEsercizio) {
                for (const QString& f : QDir(cDati + QStringLiteral("DIT/ALFA")).entryList({QStringLiteral("*Esercizio2017*")}))
                    QFile::remove(cDati + QStringLiteral("DIT/ALFA/") + f);
                QDir(cDati + QStringLiteral("DIT/ALFA/Documenti2017")).removeRecursively();
                EseguiSQL(DB_DATI_GENERALI, QStringLiteral("DELETE FROM ElencoEsercizi WHERE Codice = '2017'"));
            } else {
                Anno(cAnno, QStringLiteral("DELETE FROM BilancioUfficiale"));
                QDir(NI(cAnno)).removeRecursively();
                QDir().mkpath(NI(cAnno));
                for (auto it = vecchi.cbegin(); it != vecchi.cend(); ++it) {
                    QFile f(NI(cAnno) + it.key());
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(it.value().toUtf8());
                }
            }
            const IstanzaLetta ist = Istanza(d.nAnno);
            ASSERT_TRUE(ist.Valida());
            DestinazioneXbrl dest{d.tipo, DatiIstanza(ist)};
            const int rc = InProcessoFiglio([&] {
                ImpostaPuntoControllo([&](const QString& p) {
                    if (p == QLatin1String(cPasso))
                        ::_exit(77);
                });
                ImportaIstanzaXbrl(ist, dest, QStringLiteral("Importa"));
                return 0;
            });
            ASSERT_EQ(rc, 77);

            // The next opening of the year (the company in line reloaded first, as at start).
            ChiudiDittaInLinea(true);
            ImpostaDittaInLinea(QStringLiteral("ALFA"), QStringLiteral("2015"));
            ASSERT_TRUE(CaricaDittaInLinea(false));
            const bool lEsiste = QFileInfo::exists(RisolviPercorso(cDati + QStringLiteral("DIT/ALFA/Esercizio") + cAnno +
                                                                    QStringLiteral(".MDB")));
            if (lEsiste) {
                ImpostaDittaInLinea(QStringLiteral("ALFA"), cAnno);
                ASSERT_TRUE(CaricaDittaInLinea(false));
            }
            const bool lImportato =
                lEsiste && Righe(DB_ESERCIZIO, QStringLiteral("SELECT ImportoAnnoAttuale / 10000 FROM BilancioUfficiale "
                                                              "WHERE codPianoContiCee = 'AT.C.IV.1'")) == QStringList{"1500"};
            nCommessi += lImportato;
            // Committed from the step after the commit on; a new year only once it is listed.
            const QByteArray passo(cPasso);
            EXPECT_EQ(lImportato, passo == "ImportaXbrl.Testi" ||
                                      (passo == "ImportaXbrl.Confermato" && d.tipo != TipoDestinazioneXbrl::NuovoEsercizio));
            // A new year starts from the user's base texts: none here.
            const QMap<QString, QString> prima = d.tipo == TipoDestinazioneXbrl::NuovoEsercizio ? QMap<QString, QString>() : vecchi;
            EXPECT_EQ(Testi(NI(cAnno)), lImportato ? importati : prima);
        }
    }
    EXPECT_EQ(nCommessi, 5);
}

// A move into place cut half way goes on at the next opening, and a staging never sealed goes.
TEST_F(ImportaInterrotta, SpostamentoRipresoOScartato)
{
    const QString cNI = NI(QStringLiteral("2015"));
    QDir().mkpath(cNI);
    cartella.Scrivi(QStringLiteral("dati/DIT/ALFA/Documenti2015/NI/Due.txt"), "da togliere");
    // Sealed on the year's own connection and committed; one file already moved.
    const QString cSospesi = PreparaTestiInSospeso(cNI);
    cartella.Scrivi(QStringLiteral("dati/DIT/ALFA/Documenti2015/NI/Uno.txt"), "testo importato");
    cartella.Scrivi(QStringLiteral("dati/DIT/ALFA/Documenti2015/NI/") + CARTELLA_TESTI_IN_SOSPESO + QStringLiteral("/Tre.txt"),
                    "nuovo paragrafo");
    SigillaTestiInSospeso(cNI, {QStringLiteral("Due.txt")}, QStringLiteral("dbEsercizio"));
    ChiudiDittaInLinea(true);
    ImpostaDittaInLinea(QStringLiteral("ALFA"), QStringLiteral("2015"));
    ASSERT_TRUE(CaricaDittaInLinea(false));
    EXPECT_FALSE(QFileInfo::exists(cSospesi));
    const QMap<QString, QString> attesi{{QStringLiteral("Tre.txt"), QStringLiteral("nuovo paragrafo")},
                                        {QStringLiteral("Uno.txt"), QStringLiteral("testo importato")}};
    EXPECT_EQ(Testi(cNI), attesi);

    // Staged but never sealed: the import did not reach its commit.
    PreparaTestiInSospeso(cNI);
    cartella.Scrivi(QStringLiteral("dati/DIT/ALFA/Documenti2015/NI/") + CARTELLA_TESTI_IN_SOSPESO + QStringLiteral("/Uno.txt"),
                    "mai confermato");
    ChiudiDittaInLinea(true);
    ImpostaDittaInLinea(QStringLiteral("ALFA"), QStringLiteral("2015"));
    ASSERT_TRUE(CaricaDittaInLinea(false));
    EXPECT_FALSE(QFileInfo::exists(cSospesi));
    EXPECT_EQ(Testi(cNI).value(QStringLiteral("Uno.txt")), QStringLiteral("testo importato"));
}

} // namespace
