// The notes tables the program ships (the reference catalogue copied into the demonstration
// company's year): what the code relies on holds for every row, and every table, generated
// from a balance with an amount on every line or typed in, renders an RTF that a real RTF
// reader reads back with its cell texts intact.
#include "notes/supporto_note.h"

#include "common/StampaProva.h"

#include "core/kxFormatoNumero.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRichText.h"
#include "core/kxRighe.h"
#include "documents/ProspettiEditor.h"
#include "documents/ProspettiGenera.h"
#include "documents/ProspettiRtf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <set>

using namespace qv;
using namespace qvtest;

namespace {

class CatalogoProspetti : public DittaNote {
protected:
    static QList<RigaCampi> Tabelle()
    {
        return LeggiRigheCampi(QStringLiteral("dbEsercizio"),
                               QStringLiteral("SELECT * FROM Macro WHERE FlagProspetto ORDER BY Sequenza"));
    }
    static bool InPiano(const QString& cCodice, bool lCompleto = true)
    {
        return LeggiPrimaRiga(QStringLiteral("dbEsercizio"),
                              QStringLiteral("SELECT ID FROM PianoContiCee WHERE CodiceCee = ? COLLATE NOCASE AND (? = 0 OR Completo)"),
                              {cCodice, lCompleto ? 1 : 0})
            .has_value();
    }
};

TEST_F(CatalogoProspetti, LeRigheSpediteRispettanoLeRegoleDelCodice)
{
    const QList<RigaCampi> tabelle = Tabelle();
    ASSERT_GE(tabelle.size(), 20);
    const std::set<std::pair<int, int>> coppie{{2, 21}, {2, 52}, {3, 31}, {3, 32}, {3, 33}, {4, 41}, {4, 42}};
    const std::set<int> generate{11, 21, 31, 41, 42, 51};
    QStringList codici;
    std::set<int> famiglie;
    for (const RigaCampi& t : tabelle) {
        const QString c = t.Testo(QStringLiteral("CodiceMacro"));
        const int n = t[QStringLiteral("NumeroColonne")].toInt();
        const int f = t[QStringLiteral("TipoFunzione")].toInt();
        famiglie.insert(f);
        EXPECT_FALSE(codici.contains(c, Qt::CaseInsensitive)) << c.toStdString();
        codici << c;
        EXPECT_EQ(t.Testo(QStringLiteral("CodiceInterno")), QStringLiteral("TAB_")) << c.toStdString();
        EXPECT_FALSE(t.Testo(QStringLiteral("Titolo")).isEmpty()) << c.toStdString();
        // The layouts drawn: one column any family, fixed assets any count (two for the grid).
        EXPECT_TRUE(n == 1 || (f == 51 && n >= 2) || coppie.count({n, f})) << c.toStdString() << " " << n << "/" << f;
        const bool lGenera = t.Vero(QStringLiteral("FlagGeneraProspetto"));
        EXPECT_EQ(lGenera, generate.count(f) > 0) << c.toStdString();
        if (!lGenera && f != 33)
            continue;
        // Generated and four-row tables stand on a line of the full chart.
        ASSERT_TRUE(InPiano(c)) << c.toStdString();
        if (!lGenera)
            continue;
        const int nLivello = LeggiPrimaRiga(QStringLiteral("dbEsercizio"),
                                            QStringLiteral("SELECT Livello FROM PianoContiCee WHERE CodiceCee = ?"), {c})
                                 ->operator[](QStringLiteral("Livello")).toInt();
        const QList<QVariantList> conti = LeggiRighe(
            QStringLiteral("dbEsercizio"),
            QStringLiteral("SELECT CodiceCee FROM PianoContiCee WHERE Completo AND Livello = ? AND substr(CodiceCee, 1, ?) = ? "
                           "AND lower(substr(CodiceCee, -2)) NOT IN ('.a', '.b')"),
            {nLivello + 1, int(c.size() + 1), c + u'.'});
        EXPECT_FALSE(conti.isEmpty()) << c.toStdString();
        for (const QVariantList& r : conti) {
            const QString cConto = r.value(0).toString();
            if (f == 42) {
                EXPECT_TRUE(InPiano(cConto + QStringLiteral(".a")) && InPiano(cConto + QStringLiteral(".b"))) << cConto.toStdString();
            }
        }
        if (f == 51) {
            // The abridged layout's item and its derived lines.
            for (const char* s : {"", ".97", ".98", ".99"})
                EXPECT_TRUE(InPiano(c + QString::fromLatin1(s), false)) << c.toStdString() << s;
        }
    }
    // Every family has at least one table.
    EXPECT_EQ(famiglie, (std::set<int>{11, 12, 21, 31, 32, 33, 41, 42, 51, 52}));
}

TEST_F(CatalogoProspetti, OgniSezioneDellaNotaHaIlSuoTestoBase)
{
    // What the assembly of the notes document relies on in the shipped base texts: one text per
    // section of the catalogue and none without a section; the head of the first text serves all
    // of them, so they share it; the body follows the marker, titles the section as the catalogue
    // does and quotes its table. Written as 7-bit text, the texts read alike in any code page.
    const QString cCartella = QStringLiteral(QV_FIXTURES "/../../resources/TestiBaseRtf/");
    QStringList file = QDir(cCartella).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    const QList<RigaCampi> sezioni = LeggiRigheCampi(
        QStringLiteral("dbEsercizio"), QStringLiteral("SELECT * FROM Macro WHERE FlagTestoBase ORDER BY Sequenza"));
    ASSERT_FALSE(sezioni.isEmpty());
    EXPECT_TRUE(std::any_of(sezioni.begin(), sezioni.end(), [](const RigaCampi& r) { return r.Testo(QStringLiteral("CodiceMacro")) == u"Bilancio"; }));
    QString cTestaComune;
    for (const RigaCampi& r : sezioni) {
        const QString cCodice = r.Testo(QStringLiteral("CodiceMacro"));
        const QString cNome = SoloAlfanumerici(cCodice, true).toUpper() + QStringLiteral(".rtf");
        ASSERT_TRUE(file.removeOne(cNome)) << cNome.toStdString();
        QFile f(cCartella + cNome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](char c) { return c > 0; })) << cNome.toStdString();
        const QString cTesto = QString::fromLatin1(b);
        qint32 nInizio = 0, nFine = 0;
        const QString cCorpo = EstraiCorpoRtf(cTesto, nInizio, nFine);
        ASSERT_GT(nInizio, 0) << cNome.toStdString();
        const QString cTesta = cTesto.left(nInizio - 1);
        if (cTestaComune.isEmpty())
            cTestaComune = cTesta;
        EXPECT_EQ(cTesta, cTestaComune) << cNome.toStdString();
        EXPECT_TRUE(cCorpo.contains(QStringLiteral("\\b ") + RtfTesto(r.Testo(QStringLiteral("Titolo"))) + QStringLiteral("\\b0")))
            << cNome.toStdString();
        EXPECT_TRUE(cCorpo.contains(QStringLiteral("[@TAB_") + cCodice + u']')) << cNome.toStdString();
    }
    EXPECT_EQ(file, QStringList());
}

TEST_F(CatalogoProspetti, OgniProspettoSiLeggeConUnLettoreRtf)
{
    const QString cUnrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (cUnrtf.isEmpty())
        GTEST_SKIP() << "unrtf non installato";
    // An amount on every line of the chart, both years.
    Esegui("DELETE FROM BilancioUfficiale");
    Esegui("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
           "SELECT CodiceCee, ID * 1234567 + 5000, -ID * 370000 FROM PianoContiCee");
    ASSERT_TRUE(VerificaGeneraProspetti(true));
    ASSERT_TRUE(CreaProspettiTripli());
    // The typed-in tables get rows with texts that RTF must escape.
    for (const RigaCampi& t : Tabelle()) {
        const long nID = long(t[QStringLiteral("ID")].toLongLong());
        const int f = t[QStringLiteral("TipoFunzione")].toInt();
        if (t.Vero(QStringLiteral("FlagGeneraProspetto")))
            continue;
        QList<RigaProspetto> righe = LeggiRigheProspetto(nID);
        if (righe.isEmpty()) {
            for (int i = 1; i <= 2; ++i) {
                RigaProspetto r;
                r.nSequenza = i;
                r.cDescrizione = QStringLiteral("Voce {%1} à \\ è").arg(i);
                righe << r;
            }
        }
        for (RigaProspetto& r : righe) {
            for (int k = 0; k < 10; ++k)
                r.aColonne[size_t(k)] = qv::Importo::DaUnita((k + 1) * 1000 + r.nSequenza) * (k % 3 == 2 ? -1 : 1);
            if (f == 12)
                r.aColonne[0] = qv::Importo::DaUnita(20);
            SalvaRigaProspetto(nID, r);
        }
    }
    int nTabelle = 0;
    QString cTutte;
    for (const RigaCampi& t : Tabelle()) {
        const long nID = long(t[QStringLiteral("ID")].toLongLong());
        const QString cCodice = t.Testo(QStringLiteral("CodiceMacro"));
        const QList<RigaProspetto> righe = LeggiRigheProspetto(nID);
        const QString cRtf = LeggiPrimaRiga(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT ProspettoRtf FROM Macro WHERE ID = ?"),
                                            {qlonglong(nID)})->Testo(QStringLiteral("ProspettoRtf"));
        if (righe.isEmpty())
            continue;
        ++nTabelle;
        cTutte += QStringLiteral("\\b1 ") + RtfTesto(t.Testo(QStringLiteral("Titolo"))) + QStringLiteral("\\b0\\par\r\n") + cRtf;
        const QString cFile = cartella.File(QStringLiteral("p%1.rtf").arg(nID));
        QFile f(cFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(DocumentoAnteprimaProspetto(cRtf).toLatin1());
        f.close();
        QProcess p;
        p.start(cUnrtf, {QStringLiteral("--text"), cFile});
        ASSERT_TRUE(p.waitForFinished(20000)) << cCodice.toStdString();
        // The reader folds runs of blanks into one.
        const QString cTesto = QString::fromLatin1(p.readAllStandardOutput()).simplified();
        const int nFunzione = t[QStringLiteral("TipoFunzione")].toInt();
        for (const RigaProspetto& r : righe) {
            EXPECT_TRUE(cTesto.contains(r.cDescrizione.simplified())) << cCodice.toStdString() << ": " << r.cDescrizione.toStdString();
            const qv::Importo v = nFunzione == 52 ? r.Colonna(2) : r.Colonna(1);
            // Whole euros when every amount of the table is whole, else with cents.
            EXPECT_TRUE(cTesto.contains(TestoImportoRtf(v, 0)) || cTesto.contains(TestoImportoRtf(v)))
                << cCodice.toStdString() << ": " << TestoImportoRtf(v).toStdString();
        }
    }
    EXPECT_GE(nTabelle, 20);
    ConservaStampa(QStringLiteral("prospetti.rtf"), DocumentoAnteprimaProspetto(cTutte).toLatin1());
}

} // namespace
