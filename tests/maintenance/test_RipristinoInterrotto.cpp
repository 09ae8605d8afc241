// A restore killed at each of its steps (in a child process): at the next start every item is
// whole, either as it was or as restored, listed when it is there, and no work folder is left.
#include "supporto_copie.h"

#include "companies/OperazioniAziende.h"
#include "platform/MarcatoreEsclusivo.h"

#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

void CopiaCartella(const QString& cDa, const QString& cA)
{
    QDir(cA).removeRecursively();
    QDirIterator it(cDa, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir().mkpath(cA);
    while (it.hasNext()) {
        const QString c = it.next();
        const QString d = cA + u'/' + QDir(cDa).relativeFilePath(c);
        if (QFileInfo(c).isDir()) {
            QDir().mkpath(d);
            continue;
        }
        QFile::copy(c, d);
        QFile f(d);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QFileInfo(c).lastModified(), QFileDevice::FileModificationTime);
    }
}

class RipristinoInterrotto : public DatiCopie {
protected:
    QMap<QString, QMap<QString, QString>> Elementi() const
    {
        QMap<QString, QMap<QString, QString>> m;
        for (const QString& c : {QStringLiteral("DOC"), QStringLiteral("DIT/123"), QStringLiteral("DIT/AB-1")})
            m.insert(c, QFileInfo::exists(cDati + c) ? Istantanea(cDati + c) : QMap<QString, QString>());
        return m;
    }
};

TEST_F(RipristinoInterrotto, OgniElementoRestaIntegroDopoUnArresto)
{
    CreaDati();
    ASSERT_TRUE(Backup());
    // Work after the backup: a document and an attachment more, one company deleted.
    cartella.Scrivi(QStringLiteral("dati/DIT/123/Allegati/nuovo.pdf"), "nuovo");
    cartella.Scrivi(QStringLiteral("dati/DOC/nuovo.rtf"), "nuovo");
    ASSERT_TRUE(QDir(cDit + QStringLiteral("AB-1")).removeRecursively());
    ASSERT_TRUE(ApriDatabase(pDati, QStringLiteral("DatiStudio"), QStringLiteral("dbProva")));
    EseguiSQL(QStringLiteral("dbProva"), QStringLiteral("DELETE FROM ElencoAziende WHERE trim(Codice) = 'AB-1'"));
    ChiudiDatabase(QStringLiteral("dbProva"));
    const QString cPristino = cartella.File(QStringLiteral("pristino"));
    CopiaCartella(cDati, cPristino);
    const auto vecchi = Elementi();
    const QStringList elencoVecchio = ElencoAziende();

    // The whole restore, for what each item becomes.
    scelta.cArchivio = Archivio();
    RipristinaCopiaDiSicurezza();
    ASSERT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(u'\n').toStdString();
    const auto nuovi = Elementi();
    const QStringList elencoNuovo = ElencoAziende();
    ASSERT_NE(nuovi, vecchi);
    ASSERT_NE(elencoNuovo, elencoVecchio);

    int nCasi = 0;
    for (const char* cPasso : {"Ripristino.Estratto", "Ripristino.Preparato", "Ripristino.Accantonato",
                               "Ripristino.Sostituito", "Ripristino.Registrato"}) {
        for (int nVolta = 1; nVolta <= 3; ++nVolta) {
            SCOPED_TRACE(std::string(cPasso) + " #" + std::to_string(nVolta));
            CopiaCartella(cPristino, cDati);
            const int rc = InProcessoFiglio([&] {
                int n = 0;
                ImpostaPuntoControllo([&](const QString& p) {
                    if (p == QLatin1String(cPasso) && ++n == nVolta)
                        ::_exit(77);
                });
                RipristinaCopiaDiSicurezza();
                return 0;
            });
            if (rc == 0)
                break;  // the step does not come that many times
            ASSERT_EQ(rc, 77);
            ++nCasi;
            ASSERT_TRUE(QFileInfo::exists(cDati + FILE_RIPRISTINO_IN_CORSO));

            if (nCasi == 1) {
                // While a restore runs on another workstation its work is not touched.
                const auto inCorso = Istantanea(cDati);
                const MarcatoreEsclusivo altro(cDati + QStringLiteral("RipristinoInCorso.Flag"));
                ASSERT_TRUE(altro.Preso());
                RiprendiRipristinoInterrotto();
                EXPECT_EQ(Differenze(Istantanea(cDati), inCorso), "");
            }
            RiprendiRipristinoInterrotto();

            const auto dopo = Elementi();
            for (auto it = dopo.cbegin(); it != dopo.cend(); ++it)
                EXPECT_TRUE(it.value() == vecchi.value(it.key()) || it.value() == nuovi.value(it.key()))
                    << it.key().toStdString() << "\n"
                    << Differenze(it.value(), vecchi.value(it.key()));
            EXPECT_FALSE(dopo.value(QStringLiteral("DOC")).isEmpty());
            EXPECT_FALSE(dopo.value(QStringLiteral("DIT/123")).isEmpty());
            // A company in its folder is in the list.
            EXPECT_EQ(ElencoAziende(), dopo.value(QStringLiteral("DIT/AB-1")).isEmpty() ? elencoVecchio : elencoNuovo);
            EXPECT_EQ(QDir(cDit).entryList({QStringLiteral("__*")}, QDir::AllEntries), QStringList());
            EXPECT_FALSE(QFileInfo::exists(cDati + QStringLiteral("__DOC")));
            EXPECT_FALSE(QFileInfo::exists(cartella.File(QStringLiteral("tmp/KXtmp"))));
            EXPECT_FALSE(QFileInfo::exists(cDati + FILE_RIPRISTINO_IN_CORSO));

            // Nothing more to do at a further start, and a new restore works.
            const auto ripreso = Istantanea(cDati);
            RiprendiRipristinoInterrotto();
            EXPECT_EQ(Differenze(Istantanea(cDati), ripreso), "");
        }
    }
    EXPECT_GE(nCasi, 8);

    RipristinaCopiaDiSicurezza();
    EXPECT_EQ(Elementi(), nuovi);
    EXPECT_EQ(ElencoAziende(), elencoNuovo);
}

} // namespace
