// The instance of a company with the whole chart and every notes table filled: generated,
// checked and written; its safe write costs within ten times one durable write of the same
// bytes.
#include "supporto_generazione.h"

#include "core/kxRecordset.h"
#include "xbrl/GeneraIstanza.h"
#include "xbrl/GenerazioneXbrl.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <functional>

using namespace qv;
using namespace qvtest;

namespace {

// The best of a few runs, in nanoseconds: the least disturbed by the rest of the machine.
qint64 Migliore(int nVolte, const std::function<void()>& fn)
{
    qint64 n = std::numeric_limits<qint64>::max();
    for (int i = 0; i < nVolte; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        n = std::min(n, t.nsecsElapsed());
    }
    return n;
}

// nRighe rows in the table, every column but the key holding a value of its declared type.
void Riempi(const QString& cTabella, int nRighe)
{
    QStringList colonne, tipi;
    {
        const QString rs = QStringLiteral("rsColonneProva");
        GuardiaRecordset g(rs);
        ASSERT_TRUE(ApriRecordset(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT name, type FROM pragma_table_info('")
                                                                     + cTabella + QStringLiteral("')"),
                                  adOpenStatic, adLockReadOnly, rs));
        for (Recordset& r = colRecordset(rs); !r.Eof(); r.MoveNext()) {
            if (r.Campo(0).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                continue;
            colonne << r.Campo(0).toString();
            tipi << r.Campo(1).toString().toUpper();
        }
    }
    ASSERT_FALSE(colonne.isEmpty()) << cTabella.toStdString();
    for (int n = 1; n <= nRighe; ++n) {
        QVariantList v;
        for (qsizetype i = 0; i < colonne.size(); ++i) {
            const QString& c = colonne[i];
            const QString& t = tipi[i];
            if (c == QLatin1String("Tipo"))
                v << n % 2 + 1;
            else if (c == QLatin1String("NumeroScheda"))
                v << 221;
            else if (c == QLatin1String("NumeroSchedaDisponibilita"))
                v << 222;
            else if (c == QLatin1String("MastroImmobilizzazioni"))
                v << QStringLiteral("AltriTitoli");
            else if (t.startsWith(u"TEXT") || t.startsWith(u"MEMO"))
                v << QStringLiteral("Voce %1 è").arg(n);
            else if (t.startsWith(u"DATE"))
                v << QStringLiteral("2015-06-30");
            else if (t.startsWith(u"YESNO"))
                v << n % 2;
            else if (t.startsWith(u"CURRENCY"))
                v << qint64(n) * 1234500;
            else
                v << n;
        }
        QStringList segnaposto;
        for (qsizetype i = 0; i < colonne.size(); ++i)
            segnaposto << QStringLiteral("?");
        EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                      .arg(cTabella, colonne.join(u','), segnaposto.join(u',')),
                  v);
    }
}

using VelocitaIstanza = DittaRossi;

TEST_F(VelocitaIstanza, EntroDieciVolteUnaScritturaSola)
{
    // Every chart line in both years, a notes value for every tag of the catalogue, rows in
    // every list and register the tuples read.
    Esegui("DELETE FROM BilancioUfficiale");
    Esegui("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente)"
           " SELECT CodiceCEE, ID * 10000, ID * 7000 FROM PianoContiCEE");
    for (const char* t : {"Partecipazioni", "Soci", "AreaCreditiImmobilizzati", "AreaCreditiCircolante", "AreaDebiti",
                          "NIElenco", "NIDifferenze", "Azioni", "ValueDettagli", "Strumenti", "VarieAltreRiserve"}) {
        Riempi(QLatin1String(t), 25);
        ASSERT_FALSE(HasFatalFailure()) << t;
    }
    // A notes value for every other tag of the catalogue: those the balance, the automatic
    // values and the tuples write are theirs.
    Esegui("DELETE FROM NIUfficiale");
    QSet<QString> scritti;
    static const QRegularExpression reElemento(QStringLiteral("<itcc-ci:(\\w+)"));
    for (auto m = reElemento.globalMatch(GeneraIstanzaXbrl(ParametriDittaInLinea())); m.hasNext();)
        scritti.insert(m.next().captured(1));
    Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec, Stringa)"
           " SELECT TagTo, 0, ID * 10000, ID * 5000, CASE WHEN TipoDato = 'string' THEN 'Testo ' || ID END FROM TagNI");
    for (const QString& n : scritti)
        Esegui("DELETE FROM NIUfficiale WHERE CodTagTo = ? AND ifnull(Automatico, 0) = 0", {n});
    ASSERT_GT(Colonna("SELECT count(*) FROM NIUfficiale").value(0).toInt(), 1000);

    // The whole generation of that company passes the check and reaches the file.
    const ParametriIstanza p = ParametriDittaInLinea();
    const QString cFile = Documenti() + "ROSSI-2015.xbrl";
    QElapsedTimer t;
    t.start();
    const EsitoGenerazioneXbrl e = GeneraFileXbrl(cFile, p);
    RecordProperty("generazione_ms", int(t.elapsed()));
    ASSERT_TRUE(e.Riuscito()) << e.cErrore.toStdString() << e.aRilievi.join(u'\n').toStdString();
    const QByteArray byte = Leggi(cFile);
    ASSERT_GT(byte.size(), 100000);
    const QString cTesto = QString::fromUtf8(byte);

    // The text reaches the disk as safely as one write made durable: encoded, written to a
    // file beside the target, synced and renamed over it.
    const qint64 nIstanza = Migliore(5, [&] { ASSERT_TRUE(ScriviFileIstanza(cFile, cTesto)); });
    const QString cCopia = cartella.File("copia.xbrl");
    const qint64 nUnaScrittura = Migliore(5, [&] {
        QFile f(cCopia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(byte), byte.size());
        ASSERT_TRUE(f.flush());
        ::fdatasync(f.handle());
        f.close();
    });
    EXPECT_EQ(Leggi(cFile), byte);
    RecordProperty("scrittura_istanza_us", int(nIstanza / 1000));
    RecordProperty("scrittura_unica_us", int(nUnaScrittura / 1000));
#if !defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers the times measure the instrumentation of the encoding, not the write.
    EXPECT_LE(nIstanza, 10 * nUnaScrittura) << "istanza " << nIstanza / 1000 << " us, una scrittura "
                                           << nUnaScrittura / 1000 << " us, " << byte.size() << " byte";
#endif
}

} // namespace
