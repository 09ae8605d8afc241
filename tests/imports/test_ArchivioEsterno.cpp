// The sibling programs' archives through the one reader of foreign tables: real Jet 3 and
// Jet 4 files against what mdb-export printed for them, one table written by the tests in both
// formats, and the errors of missing, damaged and foreign files.
#include "jet_prova.h"

#include "common/supporto.h"
#include "core/Importo.h"
#include "core/kxDatabase.h"
#include "imports/AperturaArchivio.h"
#include "imports/ArchivioJet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::jet;
using namespace qvtest;

namespace {

const QString JET = QStringLiteral(QV_FIXTURES "/jet/");

using RigaCsv = QList<std::optional<QString>>;

// A CSV file as mdb-export writes it: texts and dates in double quotes (a quote doubled),
// possibly over several lines; an empty field without quotes is Null.
QList<RigaCsv> LeggiCsv(const QString& cFile)
{
    QFile f(cFile);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cFile.toStdString();
    const QString t = QString::fromUtf8(f.readAll());
    QList<RigaCsv> righe;
    RigaCsv riga;
    qsizetype i = 0;
    while (i < t.size()) {
        std::optional<QString> campo;
        if (t[i] == u'"') {
            QString c;
            for (++i; i < t.size(); ++i) {
                if (t[i] == u'"' && i + 1 < t.size() && t[i + 1] == u'"')
                    c += t[i++];
                else if (t[i] == u'"')
                    break;
                else
                    c += t[i];
            }
            ++i;
            campo = c;
        } else {
            const qsizetype j = i;
            while (i < t.size() && t[i] != u',' && t[i] != u'\n')
                ++i;
            if (i > j)
                campo = t.mid(j, i - j);
        }
        riga << campo;
        if (i >= t.size() || t[i] == u'\n') {
            righe << riga;
            riga.clear();
        }
        ++i;
    }
    return righe;
}

// A value in mdb-export's form (dates as "%Y-%m-%d %H:%M:%S", amounts with four decimals,
// Yes/No as 1 and 0); empty for Null.
std::optional<QString> ComeEsportato(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Importo>()) {
        const qint64 n = v.value<Importo>().Decimillesimi();
        const qint64 a = n < 0 ? -n : n;
        return QStringLiteral("%1%2.%3").arg(n < 0 ? "-" : "").arg(a / 10000).arg(a % 10000, 4, 10, QChar(u'0'));
    }
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return QString::number(v.toBool() ? 1 : 0);
    default: return v.toString();
    }
}

// A value with its type, for comparing the two readers: "Importo:-12.5", "QDate:2015-12-31".
QString ConTipo(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.metaType() == QMetaType::fromType<Importo>())
        return QStringLiteral("Importo:") + v.value<Importo>().Testo();
    if (v.metaType().id() == QMetaType::QDateTime)
        return QStringLiteral("QDateTime:") + v.toDateTime().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::Double)
        return QStringLiteral("double:") + QString::number(v.toDouble(), 'g', 17);
    return QString::fromLatin1(v.metaType().name()) + u':' + v.toString();
}

QStringList ConTipo(const QList<QVariantList>& righe)
{
    QStringList r;
    for (const QVariantList& riga : righe) {
        QStringList c;
        for (const QVariant& v : riga)
            c << ConTipo(v);
        r << c.join(u'|');
    }
    return r;
}

// One archive table of every kind of field, with its values and Nulls.
const char* const STRUTTURA_TIPI =
    "CREATE TABLE Tipi (Testo TEXT(40), Nota LONGTEXT, Piccolo BYTE, Numero LONG, Importo CURRENCY, Reale DOUBLE,"
    " Giorno DATETIME, Vero YESNO);"
    "INSERT INTO Tipi VALUES ('Società più € ñ', 'riga uno\r\nriga due', 255, -2147483648, -12345678, 1.5e-7,"
    "                         '2015-12-31', 1),"
    "                        ('', NULL, 0, 2147483647, 9223372036854775807, -0.25, '2015-06-30 13:45:10', 0),"
    "                        (NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0);";

class ArchivioEsternoProva : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ApriDatabase(-1, "Appoggio", "dbAppoggio", cartella.Percorso(), true)); }
    void TearDown() override { ChiudiDatabase("dbAppoggio"); }

    std::unique_ptr<ArchivioEsterno> Apri(const QString& cFile) { return ApriArchivioEsterno(cFile, "dbAppoggio"); }

    // The text of the error of fn, empty when it throws none.
    static QString Errore(const std::function<void()>& fn)
    {
        try {
            fn();
        } catch (const std::exception& e) {
            return TestoEccezione(e);
        }
        return QString();
    }

    // The reader's bounds while the test lives.
    void Limiti(const LimitiLettoreJet& l)
    {
        ripristini.Dopo([prima = ImpostaLimitiLettoreJet(l)] { ImpostaLimitiLettoreJet(prima); });
    }

    // A Jet file of the table Tipi, and its bytes.
    QString JetTipi(const QString& cNome)
    {
        const QString f = cartella.File(cNome);
        CreaFile(f, STRUTTURA_TIPI);
        SqliteInJet(f);
        return f;
    }

    CartellaProva cartella;
    Ripristini ripristini;
};

TEST_F(ArchivioEsternoProva, UnFileJet3SiLeggeComeLoEsporta_mdb_export)
{
    const auto a = Apri(JET + "nwind.mdb");
    for (const char* t : {"Customers", "Products", "Orders", "Employees"}) {
        SCOPED_TRACE(t);
        const QList<RigaCsv> attese = LeggiCsv(JET + t + ".csv");
        ASSERT_FALSE(attese.isEmpty());
        QStringList campi;
        for (const auto& c : attese[0])
            campi << c.value_or(QString());
        EXPECT_EQ(a->Campi(t), campi);
        // Pictures are no values the program reads.
        const qsizetype nFoto = campi.indexOf(QStringLiteral("Photo"));
        if (nFoto >= 0)
            campi.removeAt(nFoto);
        const QList<QVariantList> righe = a->Righe(t, campi);
        ASSERT_EQ(righe.size(), attese.size() - 1);
        for (qsizetype r = 0; r < righe.size(); ++r) {
            RigaCsv attesa = attese[r + 1];
            if (nFoto >= 0)
                attesa.removeAt(nFoto);
            for (qsizetype c = 0; c < campi.size(); ++c)
                ASSERT_EQ(ComeEsportato(righe[r][c]), attesa.value(c)) << "riga " << r << " campo " << campi[c].toStdString();
        }
    }
    // Amounts come exactly as amounts, small numbers as whole numbers, Yes/No as truth values;
    // accented texts of the Windows code page keep their accents.
    const QList<QVariantList> chai = a->Righe("products", {"ProductName", "UnitPrice", "UnitsInStock", "Discontinued"}).mid(0, 1);
    EXPECT_EQ(ConTipo(chai), QStringList{"QString:Chai|Importo:18|int:39|bool:false"});
    const QList<QVariantList> clienti = a->Righe("Customers", {"CustomerID", "City", "Address", "Region"});
    EXPECT_EQ(ConTipo(clienti.mid(1, 1)),
              QStringList{"QString:ANATR|QString:México D.F.|QString:Avda. de la Constitución 2222|<null>"});
    // A table named with a letter outside ASCII, found without regard to case.
    ASSERT_TRUE(a->HaTabella("UMSÄTZE"));
    EXPECT_EQ(a->Righe("umsätze", {"OrderID"}).size(), 830);
    EXPECT_FALSE(a->HaTabella("MSysObjects"));
}

TEST_F(ArchivioEsternoProva, UnFileJet4DaLeDateDiOgniSecoloELeMemo)
{
    const auto a = Apri(JET + "DateTestDatabase.mdb");
    EXPECT_EQ(a->Campi("DateTest"),
              (QStringList{"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol"}));
    // The library's own text of a date fails before 1900 and in the year 9999; the days the
    // file holds are these.
    EXPECT_EQ(ConTipo(a->Righe("DateTest", a->Campi("DateTest"))),
              (QStringList{
                  "int:1|QDate:2021-12-02|QDate:2021-12-02|QDate:2021-12-02|QString:Hello|QString:Hello",
                  "int:2|QDate:9999-01-01|QDate:9999-01-01|QDate:9999-01-01|QString:Year 9999|QString:Year 1999",
                  "int:3|QDate:1898-01-01|QDate:1899-01-01|QDate:1900-01-01|QString:Pre-1900 years|QString:Pre-1900 years",
                  "int:4|QDate:0632-01-01|QDate:0633-01-01|QDate:0634-01-01|QString:Pre-1000 years|QString:Pre-1000 years",
                  "int:5|QDate:2021-12-02|QDate:2021-12-02|QDate:2021-12-02|QString:Escaped new line \\r\\n in field|"
                  "QString:Escaped new line \\r\\n in field",
                  "int:6|QDate:2021-12-02|QDate:2021-12-02|QDate:2021-12-02|QString:New line\r\nin field|QString:No new line",
              }));
}

TEST_F(ArchivioEsternoProva, LeDateJetVannoDalCentoAlNovemilanovecentonovantanove)
{
    struct Caso {
        double nGiorni;
        const char* atteso;   // nullptr: refused
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const Caso casi[] = {
        {0, "QDate:1899-12-30"},
        {0.5, "QDateTime:1899-12-30T12:00:00"},
        {-1.25, "QDateTime:1899-12-29T06:00:00"},          // the fraction is the time, without sign
        {1.9999999999, "QDate:1900-01-01"},                // to the nearest second
        {42369 + 49510.0 / 86400, "QDateTime:2015-12-31T13:45:10"},
        {2958465, "QDate:9999-12-31"},
        {2958465.99998, "QDateTime:9999-12-31T23:59:58"},
        {2958465.999999999, nullptr},                      // rounds into the year 10000
        {2958466, nullptr},
        {-657434, "QDate:0100-01-01"},
        {-657434.5, "QDateTime:0100-01-01T12:00:00"},
        {-657435, nullptr},
        {1e300, nullptr},
        {nan, nullptr},
        {inf, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nGiorni);
        const std::optional<QVariant> d = DataJet(c.nGiorni);
        EXPECT_EQ(d ? ConTipo(*d) : QString(), QString::fromLatin1(c.atteso));
    }
}

TEST_F(ArchivioEsternoProva, UnaTabellaSiLeggeUgualeDaJetEDaSqliteQualunqueSiaIlNomeDelFile)
{
    // The kind of file is told by its content: a Jet file without the usual extension, an
    // SQLite file with it.
    const QString cSqlite = cartella.File("Esercizio2015.mdb");
    const QString cJet = cartella.File("archivio.dat");
    CreaFile(cSqlite, STRUTTURA_TIPI);
    CreaFile(cJet, STRUTTURA_TIPI);
    SqliteInJet(cJet);
    const QStringList campi{"Testo", "Nota", "Piccolo", "Numero", "Importo", "Reale", "Giorno", "Vero"};
    const QStringList attese = {
        "QString:Società più € ñ|QString:riga uno\r\nriga due|int:255|int:-2147483648|Importo:-1234.5678|"
        "double:1.4999999999999999e-07|QDate:2015-12-31|bool:true",
        // The Jet library gives an empty text as no text at all.
        "<null>|<null>|int:0|int:2147483647|Importo:922337203685477.5807|double:-0.25|QDateTime:2015-06-30T13:45:10|bool:false",
        "<null>|<null>|<null>|<null>|<null>|<null>|<null>|bool:false",
    };
    const auto jet = Apri(cJet);
    EXPECT_EQ(jet->Campi("TIPI"), campi);
    EXPECT_EQ(ConTipo(jet->Righe("tipi", campi)), attese);
    const auto sqlite = Apri(cSqlite);
    EXPECT_EQ(sqlite->Campi("TIPI"), campi);
    QStringList daSqlite = ConTipo(sqlite->Righe("tipi", campi));
    ASSERT_EQ(daSqlite.size(), 3);
    EXPECT_EQ(daSqlite[1].section(u'|', 0, 0), "QString:");
    daSqlite[1] = daSqlite[1].replace(0, 8, QStringLiteral("<null>"));
    EXPECT_EQ(daSqlite, attese);
    // Fields asked in another order, and the same field twice.
    EXPECT_EQ(ConTipo(jet->Righe("Tipi", {"Vero", "piccolo", "Vero"}).mid(0, 1)), QStringList{"bool:true|int:255|bool:true"});
}

TEST_F(ArchivioEsternoProva, LeColonneSoloJetEUnaPasswordDelFile)
{
    ScriviJet(cartella.File("a.mdb"),
              {{"Jet",
                {{"Intero", tjInteger}, {"Singolo", tjSingle}, {"Foto", tjOle}, {"Quando", tjDataOra}},
                {{-32768, 0.15, QVariant(), 2958466.0}, {32767, -1.0, QVariant(), 42369.0}}}});
    QFile f(cartella.File("a.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    // The password of a Jet 4 file lies in the header's coded part: it keeps no reader out.
    for (int i = 0x42; i < 0x42 + 20; ++i)
        b[i] = char(b[i] ^ 0x5A);
    f.seek(0);
    f.write(b);
    f.close();
    const auto a = Apri(cartella.File("a.mdb"));
    EXPECT_EQ(ConTipo(a->Righe("Jet", {"Intero", "Singolo"})),
              (QStringList{"int:-32768|double:0.15000000596046448", "int:32767|double:-1"}));
    const QString cFile = cartella.File("a.mdb");
    EXPECT_EQ(Errore([&] { a->Righe("Jet", {"Intero", "Foto"}); }),
              "Il campo Foto della tabella Jet dell'archivio " + cFile + " è di un tipo che il programma non legge.");
    EXPECT_EQ(Errore([&] { a->Righe("Jet", {"Quando"}); }),
              "Data fuori dall'intervallo gestito (dall'1/1/100 al 31/12/9999) nel campo Quando della tabella Jet "
              "dell'archivio " + cFile + ".");
}

TEST_F(ArchivioEsternoProva, GliErroriNominanoFileTabellaECampo)
{
    const QString cSqlite = cartella.File("s.mdb");
    const QString cJet = cartella.File("j.mdb");
    for (const QString& f : {cSqlite, cJet})
        CreaFile(f, STRUTTURA_TIPI);
    SqliteInJet(cJet);
    for (const QString& f : {cSqlite, cJet}) {
        SCOPED_TRACE(f.toStdString());
        const auto a = Apri(f);
        EXPECT_FALSE(a->HaTabella("Altra"));
        EXPECT_EQ(a->Campi("Altra"), QStringList());
        EXPECT_EQ(Errore([&] { a->Righe("Altra", {"Testo"}); }), "Tabella Altra mancante nell'archivio " + f + ".");
        EXPECT_EQ(Errore([&] { a->Righe("Tipi", {"Testo", "Colore"}); }),
                  "Campo Colore mancante nella tabella Tipi dell'archivio " + f + ".");
    }

    const QByteArray jet = [&] {
        QFile f(cJet);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    struct Caso {
        const char* nome;
        QByteArray contenuto;
        const char* errore;   // after "<file>" where %1 stands
    };
    const Caso casi[] = {
        {"testo.mdb", "Esercizio 2015\n", "Il file %1 non è un archivio di dati: non è un database Jet né SQLite."},
        {"vuoto.mdb", "", "Il file %1 non è un archivio di dati: non è un database Jet né SQLite."},
        {"zip.mdb", QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'),
         "Il file %1 non è un archivio di dati: non è un database Jet né SQLite."},
        // The last page (the table's rows) cut away, or part of it.
        {"corto.mdb", jet.left(jet.size() - 4096), "L'archivio %1 è incompleto o danneggiato: della tabella Tipi sono "
                                                   "leggibili 0 righe su 3."},
        {"mezzo.mdb", jet.left(jet.size() - 1000), "L'archivio %1 è incompleto o danneggiato: il file è troncato."},
        {"intestazione.mdb", jet.left(300), "L'archivio %1 è incompleto o danneggiato: il file è troncato."},
        // The table's map of its pages points at no row: the library crashes on it, and only
        // its process ends.
        {"mappa.mdb", QByteArray(jet).replace(4 * 4096 + 0x37, 4, QByteArray("\x7F\x01\0\0", 4)),
         "L'archivio %1 è incompleto o danneggiato: la lettura della tabella Tipi si è interrotta."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString f = cartella.Scrivi(c.nome, c.contenuto);
        EXPECT_EQ(Errore([&] {
                      const auto a = Apri(f);
                      a->Righe("Tipi", {"Testo"});
                  }),
                  QString::fromUtf8(c.errore).arg(f));
    }
    EXPECT_EQ(Errore([&] { Apri(cartella.File("manca.mdb")); }),
              "L'archivio " + cartella.File("manca.mdb") + " non può essere letto (file non trovato).");
}

TEST_F(ArchivioEsternoProva, UnaMemoDalPuntatoreGuastoERifiutataNominandoTabellaECampo)
{
    const QString cJet = JetTipi("memo.mdb");
    QFile file(cJet);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray buono = file.readAll();
    file.close();
    // The first row's memo, kept in the row: a head of 12 bytes (length and kind, pointer)
    // before its text.
    const qsizetype nTesta = buono.indexOf(jetprova::Ucs2("riga uno")) - 12;
    ASSERT_GT(nTesta, 0);
    const quint32 nLunghezza = quint32(jetprova::Ucs2("riga uno\r\nriga due").size());
    ASSERT_EQ(qFromLittleEndian<quint32>(buono.constData() + nTesta), nLunghezza | 0x80000000u);
    // Pages: 0 the header, 1 the usage maps, 2 and 3 the table of objects, 4 and 5 Tipi.
    struct Caso {
        const char* nome;
        quint32 nTesta;
        quint32 nPuntatore;   // page << 8 | row
    };
    const Caso casi[] = {
        {"più lunga del campo", (nLunghezza + 2) | 0x80000000u, 0},
        {"in una pagina oltre il file", nLunghezza | 0x40000000u, 0x7FFF00u},
        {"in una riga di un'altra tabella", nLunghezza | 0x40000000u, 3u << 8},
        {"in una riga che la pagina non ha", nLunghezza | 0x40000000u, (3u << 8) | 200},
        {"in una catena che parte dall'intestazione", nLunghezza, (0u << 8) | 1},
        {"in una catena che porta a una riga di dati", nLunghezza, (5u << 8) | 2},
        {"di un tipo sconosciuto", nLunghezza | 0x20000000u, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QByteArray b = buono;
        qToLittleEndian(c.nTesta, b.data() + nTesta);
        qToLittleEndian(c.nPuntatore, b.data() + nTesta + 4);
        const QString f = cartella.Scrivi(QStringLiteral("guasta.mdb"), b);
        const auto a = Apri(f);
        EXPECT_EQ(Errore([&] { a->Righe("Tipi", {"Testo", "Nota"}); }),
                  "L'archivio " + f + " è incompleto o danneggiato: valore illeggibile nel campo Nota della tabella Tipi.");
        // The other fields of the table are read as they are.
        EXPECT_EQ(ConTipo(a->Righe("Tipi", {"Piccolo"})), (QStringList{"int:255", "int:0", "<null>"}));
    }
}

// A stand-in for the reader process: a shell script with the body given, which leaves no core
// file behind.
QString LettoreFinto(const CartellaProva& cartella, const QString& cNome, const QByteArray& corpo)
{
    const QString f = cartella.Scrivi(cNome, "#!/bin/sh\nulimit -c 0\n" + corpo + '\n');
    QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return f;
}

TEST_F(ArchivioEsternoProva, IlLettoreFermatoDalFileODallEsterno)
{
    const QString cJet = JetTipi("j.mdb");
    const QString cRipeti = QStringLiteral("La lettura dell'archivio %1 si è interrotta (%2): l'archivio non risulta "
                                           "danneggiato e la lettura si può ripetere.");
    const QString cTroppoGrande = QStringLiteral("L'archivio %1 è danneggiato o troppo grande per essere letto (%2).");
    const QString cDanneggiato = QStringLiteral("L'archivio %1 è incompleto o danneggiato: la lettura si è interrotta.");
    const char* const cCalcolo = "il lettore ha esaurito il tempo di calcolo concesso";
    const char* const cEsterno = "il lettore è stato terminato dall'esterno";
    enum Esito { Ripeti, TroppoGrande, Danneggiato };
    struct Caso {
        const char* nome;
        const char* corpo;
        Esito nEsito;
        const char* motivo;
        qint64 nTempoMs = 20000;
    };
    // The stand-in runs with one second of processor time, two before SIGKILL.
    const Caso casi[] = {
        // A bound the file made the reader reach.
        {"fuori tempo", "exec sleep 30", TroppoGrande, "il lettore non ha finito nel tempo concesso", 500},
        {"tempo di calcolo", "printf QVJ1T; while :; do :; done", TroppoGrande, cCalcolo},
        {"tempo di calcolo, SIGXCPU ignorato", "trap '' XCPU; printf QVJ1T; while :; do :; done", TroppoGrande, cCalcolo},
        {"memoria", "echo 'GLib-ERROR **: failed to allocate 65536 bytes' >&2; kill -TRAP $$", TroppoGrande,
         "il lettore ha esaurito la memoria concessa"},
        // A stop from outside the reader.
        {"terminato", "printf QVJ1T; kill -KILL $$", Ripeti, cEsterno},
        {"terminato mentre calcola", "(sleep 0.1; kill -KILL $$) & while :; do :; done", Ripeti, cEsterno},
        {"chiuso", "printf QVJ1T; kill -TERM $$", Ripeti, cEsterno},
        {"uscita non scritta", "printf QVJ1T; exit 3", Ripeti, "il lettore non ha potuto consegnare i dati"},
        // The file's bytes made the library fail: as a crash, or as the status of a checker
        // that caught the fault.
        {"guasto", "printf QVJ1T; kill -SEGV $$", Danneggiato, nullptr},
        {"guasto visto dal controllo", "echo 'ERROR: AddressSanitizer: SEGV' >&2; exit 1", Danneggiato, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        LimitiLettoreJet l;
        l.cLettore = LettoreFinto(cartella, QStringLiteral("lettore.sh"), c.corpo);
        l.nTempoMs = c.nTempoMs;
        l.nCalcoloS = 1;
        l.nCalcoloMassimoS = 2;
        Limiti(l);
        QElapsedTimer tempo;
        tempo.start();
        const QString cMotivo = QString::fromUtf8(c.motivo);
        EXPECT_EQ(Errore([&] { ApriArchivioJet(cJet); }),
                  c.nEsito == Ripeti ? cRipeti.arg(cJet, cMotivo)
                                     : c.nEsito == TroppoGrande ? cTroppoGrande.arg(cJet, cMotivo) : cDanneggiato.arg(cJet));
        EXPECT_LT(tempo.elapsed(), c.nTempoMs + 5000);
    }

    // The real reader within smaller bounds: the output it may give, the longest memo.
    LimitiLettoreJet l;
    l.nUscita = 64;
    Limiti(l);
    EXPECT_EQ(Errore([&] { ApriArchivioJet(cJet); }),
              cTroppoGrande.arg(cJet, "il lettore ha dato più dati di quanti ne siano concessi"));
    l.nUscita = LimitiLettoreJet().nUscita;
    l.nMemo = 17;   // "riga uno\r\nriga due" is 18 bytes
    Limiti(l);
    const auto a = Apri(cJet);
    EXPECT_EQ(Errore([&] { a->Righe("Tipi", {"Nota"}); }),
              "Testo troppo lungo nel campo Nota della tabella Tipi dell'archivio " + cJet + ".");
    EXPECT_EQ(a->Righe("Tipi", {"Testo"}).size(), 3);
    l.nMemo = 18;
    Limiti(l);
    EXPECT_EQ(a->Righe("Tipi", {"Nota"}).value(0).value(0).toString(), "riga uno\r\nriga due");

    // No reader beside the program.
    l.cLettore = cartella.File("manca/lettorejet");
    Limiti(l);
    EXPECT_EQ(Errore([&] { ApriArchivioJet(cJet); }),
              "Il lettore degli archivi Jet non è installato (" + l.cLettore + ").");
}

} // namespace
