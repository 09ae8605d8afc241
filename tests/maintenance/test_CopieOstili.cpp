// Hostile backup sets: each is refused with its reason before anything is written, and a
// restore, whatever its end, leaves no work folder behind.
#include "supporto_copie.h"

#include <QtEndian>

#include <archive.h>
#include <archive_entry.h>

using namespace qv;
using namespace qvtest;

namespace {

struct VoceZip {
    QByteArray nome;
    QByteArray dati;
};

// A zip written by the archive library, entries in the order given (a name may repeat).
QByteArray Zip(const QList<VoceZip>& voci)
{
    QByteArray out(1 << 20, '\0');
    size_t n = 0;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, out.data(), size_t(out.size()), &n);
    for (const VoceZip& v : voci) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, v.nome.constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, v.dati.size());
        archive_write_header(a, e);
        archive_write_data(a, v.dati.constData(), size_t(v.dati.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    out.resize(qsizetype(n));
    return out;
}

quint32 Crc32(const QByteArray& b)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : b) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

template <typename T> void Aggiungi(QByteArray& b, T v)
{
    char c[sizeof(T)];
    qToLittleEndian(v, c);
    b.append(c, sizeof(T));
}

// A zip whose second entry declares nDichiarata bytes (zip64 sizes, both in its local header
// and in the central directory) while it holds only `dati` stored: an archive of a few bytes
// that claims a huge file.
QByteArray ZipDichiarato(const QByteArray& elenco, const QByteArray& cNome, const QByteArray& dati, qint64 nDichiarata)
{
    struct Voce {
        QByteArray nome, dati;
        qint64 nDichiarata;
        quint32 nPosizione = 0;
    };
    QList<Voce> voci{{VOCE_CONTENUTO_ARCHIVIO.toUtf8(), elenco, elenco.size()}, {cNome, dati, nDichiarata}};
    QByteArray z;
    // The fields the local header and the central directory share: flags, method (stored),
    // time and date, CRC, the sizes (in the zip64 field), name and field lengths.
    const auto comuni = [&z](const Voce& v) {
        for (quint16 n : {0, 0, 0, 0x21})
            Aggiungi<quint16>(z, n);
        Aggiungi<quint32>(z, Crc32(v.dati));
        Aggiungi<quint32>(z, 0xFFFFFFFFu);
        Aggiungi<quint32>(z, 0xFFFFFFFFu);
        Aggiungi<quint16>(z, quint16(v.nome.size()));
        Aggiungi<quint16>(z, 20);
    };
    const auto nomeEDimensioni = [&z](const Voce& v) {
        z += v.nome;
        Aggiungi<quint16>(z, 1);
        Aggiungi<quint16>(z, 16);
        Aggiungi<quint64>(z, quint64(v.nDichiarata));
        Aggiungi<quint64>(z, quint64(v.nDichiarata));
    };
    for (Voce& v : voci) {
        v.nPosizione = quint32(z.size());
        Aggiungi<quint32>(z, 0x04034b50);
        Aggiungi<quint16>(z, 45);
        comuni(v);
        nomeEDimensioni(v);
        z += v.dati;
    }
    const quint32 nCentrale = quint32(z.size());
    for (const Voce& v : voci) {
        Aggiungi<quint32>(z, 0x02014b50);
        Aggiungi<quint16>(z, 0x0300 | 45);
        Aggiungi<quint16>(z, 45);
        comuni(v);
        for (quint16 n : {0, 0, 0})  // comment, disk, internal attributes
            Aggiungi<quint16>(z, n);
        Aggiungi<quint32>(z, 0100644u << 16);
        Aggiungi<quint32>(z, v.nPosizione);
        nomeEDimensioni(v);
    }
    const quint32 nDimensioneCentrale = quint32(z.size()) - nCentrale;
    Aggiungi<quint32>(z, 0x06054b50);
    Aggiungi<quint16>(z, 0);
    Aggiungi<quint16>(z, 0);
    Aggiungi<quint16>(z, quint16(voci.size()));
    Aggiungi<quint16>(z, quint16(voci.size()));
    Aggiungi<quint32>(z, nDimensioneCentrale);
    Aggiungi<quint32>(z, nCentrale);
    Aggiungi<quint16>(z, 0);
    return z;
}

// The list of contents of one company group with the entries given as name and size.
QByteArray Elenco(const QList<std::pair<const char*, qint64>>& voci)
{
    QByteArray v;
    for (const auto& [cNome, n] : voci)
        v += (v.isEmpty() ? "" : ",") + QByteArray(R"({"nome":")") + cNome + R"(","dimensione":)" + QByteArray::number(n) +
             R"(,"data":1500000000})";
    return R"({"chiave":"Quadrelvisto","gruppi":[{"descrizione":"Azienda 77","codice":"77","voci":[)" + v + "]}]}";
}

const QByteArray DB = "{DITTA}{77}DatiGenerali.MDB";

class CopieOstili : public DatiCopie {
protected:
    QString Scrivi(const QByteArray& b)
    {
        const QString c = Copie() + QStringLiteral("ostile.KXB");
        QFile f(c);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
        return c;
    }
    QString Lavoro() const { return cartella.File(QStringLiteral("tmp/KXtmp")); }
};

// Each hostile set: refused when its list is read, with its reason; the restore says so and
// writes nothing, and leaves no work folder.
TEST_F(CopieOstili, InsiemiOstiliRifiutatiPrimaDiScrivere)
{
    CreaDati();
    const QByteArray dati(3000, 'x');
    const QByteArray giusto = Elenco({{DB.constData(), dati.size()}});
    const QByteArray buono = Zip({{VOCE_CONTENUTO_ARCHIVIO.toUtf8(), giusto}, {DB, dati}});
    // The central directory begins with the signature PK\1\2 after the last entry.
    const QByteArray senzaDirectory = buono.left(buono.indexOf(QByteArray("PK\x01\x02", 4)));

    // lArchivio: the archive itself is at fault, and extraction refuses it too.
    const struct {
        const char* cCaso;
        QByteArray archivio;
        const char* cMotivo;
        bool lArchivio = false;
    } casi[] = {
        {"voce di 10 GiB", ZipDichiarato(Elenco({{DB.constData(), qint64(10) << 30}}), DB, dati, qint64(10) << 30),
         "dichiara una dimensione non ammessa (10,0 GB)", true},
        {"database doppio nell'archivio", Zip({{VOCE_CONTENUTO_ARCHIVIO.toUtf8(), giusto}, {DB, dati}, {DB, "altro"}}),
         "compare più volte nell'archivio", true},
        {"database doppio nell'elenco",
         Zip({{VOCE_CONTENUTO_ARCHIVIO.toUtf8(), Elenco({{DB.constData(), dati.size()}, {DB.constData(), dati.size()}})},
              {DB, dati}}),
         "compare più volte nell'elenco"},
        {"elenco non è un oggetto", Zip({{VOCE_CONTENUTO_ARCHIVIO.toUtf8(), "[1,2]"}, {DB, dati}}), "elenco del contenuto"},
        {"gruppi non sono un elenco",
         Zip({{VOCE_CONTENUTO_ARCHIVIO.toUtf8(), R"({"gruppi":{"voci":[]}})"}, {DB, dati}}), "elenco del contenuto"},
        {"voce senza dimensione",
         Zip({{VOCE_CONTENUTO_ARCHIVIO.toUtf8(),
               R"({"gruppi":[{"descrizione":"A","codice":"77","voci":[{"nome":"{DITTA}{77}DatiGenerali.MDB"}]}]})"},
              {DB, dati}}),
         "elenco del contenuto"},
        {"dimensione negativa", Zip({{VOCE_CONTENUTO_ARCHIVIO.toUtf8(), Elenco({{DB.constData(), -1}})}, {DB, dati}}),
         "elenco del contenuto"},
        {"dimensione sbagliata", Zip({{VOCE_CONTENUTO_ARCHIVIO.toUtf8(), Elenco({{DB.constData(), 10}})}, {DB, dati}}),
         "non corrisponde all'elenco"},
        {"voce elencata assente", Zip({{VOCE_CONTENUTO_ARCHIVIO.toUtf8(), giusto}}), "non contiene la voce", true},
        {"directory centrale tagliata", senzaDirectory, "archivio non leggibile", true},
    };
    ContenutoArchivio c;
    ASSERT_TRUE(LeggiContenutoArchivio(Scrivi(buono), c));

    const QMap<QString, QString> prima = Istantanea(cDati);
    for (const auto& k : casi) {
        SCOPED_TRACE(k.cCaso);
        const QString cArchivio = Scrivi(k.archivio);
        QString cErrore;
        EXPECT_FALSE(LeggiContenutoArchivio(cArchivio, c, &cErrore));
        EXPECT_TRUE(cErrore.contains(QString::fromUtf8(k.cMotivo))) << cErrore.toStdString();

        // Extracting the entry anyway writes nothing either.
        const QString cFuori = cartella.File(QStringLiteral("fuori/"));
        QDir().mkpath(cFuori);
        if (k.lArchivio) {
            EXPECT_FALSE(EstraiVociCopia(cArchivio, {QString::fromUtf8(DB)}, cFuori, &cErrore));
            EXPECT_TRUE(cErrore.contains(QString::fromUtf8(k.cMotivo))) << cErrore.toStdString();
        }
        EXPECT_TRUE(QDir(cFuori).isEmpty());

        scelta.cArchivio = cArchivio;
        scelta.offerti = {};
        RisposteMessaggi risposte;
        RipristinaCopiaDiSicurezza();
        ASSERT_EQ(risposte.Quanti(), 1);
        EXPECT_TRUE(risposte.Testi().constFirst().startsWith(QStringLiteral("Ripristino copie interrotto!")));
        EXPECT_TRUE(risposte.Testi().constFirst().contains(QString::fromUtf8(k.cMotivo))) << risposte.Testi().constFirst().toStdString();
        EXPECT_TRUE(scelta.offerti.gruppi.isEmpty());
        EXPECT_EQ(Differenze(Istantanea(cDati), prima), "");
        EXPECT_FALSE(QFileInfo::exists(Lavoro()));
    }
}

// The declared sizes against the free space: a set that does not fit is refused before any
// entry is written, by the extraction and by the restore.
TEST_F(CopieOstili, SpazioInsufficienteRifiutato)
{
    CreaDati();
    ASSERT_TRUE(Backup());
    const QMap<QString, QString> prima = Istantanea(cDati);
    ripristini.Sostituisci(ImpostaSpazioLibero, [](const QString&) { return qint64(nMargineSpazio + 1000); });
    ContenutoArchivio c;
    ASSERT_TRUE(LeggiContenutoArchivio(Archivio(), c));
    QStringList voci;
    for (const VoceArchivio& v : c.gruppi.value(1).voci)
        voci << v.cNome;
    const QString cFuori = cartella.File(QStringLiteral("fuori/"));
    QDir().mkpath(cFuori);
    QString cErrore;
    EXPECT_FALSE(EstraiVociCopia(Archivio(), voci, cFuori, &cErrore));
    EXPECT_TRUE(cErrore.startsWith(QStringLiteral("spazio insufficiente su disco"))) << cErrore.toStdString();
    EXPECT_TRUE(QDir(cFuori).isEmpty());

    scelta.cArchivio = Archivio();
    RisposteMessaggi risposte;
    RipristinaCopiaDiSicurezza();
    ImpostaSpazioLibero({});
    ASSERT_EQ(risposte.Quanti(), 1);
    EXPECT_TRUE(risposte.Testi().constFirst().contains(QStringLiteral("spazio insufficiente su disco")))
        << risposte.Testi().constFirst().toStdString();
    EXPECT_EQ(Differenze(Istantanea(cDati), prima), "");
    EXPECT_FALSE(QFileInfo::exists(Lavoro()));

    // With room enough the same set is restored, and its work folder goes too.
    RipristinaCopiaDiSicurezza();
    EXPECT_TRUE(QFileInfo::exists(cDit + QStringLiteral("123.BAK")));
    EXPECT_FALSE(QFileInfo::exists(Lavoro()));
    EXPECT_EQ(QDir(cDit).entryList({QStringLiteral("__*")}, QDir::Dirs), QStringList());
}

// A set that would expand far beyond what a company's data compress to is restored only when the
// user says so; a plain No leaves everything as it was.
TEST_F(CopieOstili, UnaCopiaCheSiEspandeOltreMisuraChiedePrimaDiRipristinare)
{
    CreaDati();
    // 40 MB that pack into a few tens of kilobytes.
    cartella.Scrivi(QStringLiteral("dati/DIT/123/Allegati/zeri.bin"), QByteArray(40 << 20, '\0'));
    ASSERT_TRUE(Backup());
    QFile::remove(cDit + QStringLiteral("123/Allegati/zeri.bin"));
    const QMap<QString, QString> prima = Istantanea(cDati);
    scelta.cArchivio = Archivio();
    {
        RisposteMessaggi risposte({mrNO});
        RipristinaCopiaDiSicurezza();
        ASSERT_EQ(risposte.Quanti(), 2) << risposte.Testi().join(u'\n').toStdString();
        EXPECT_TRUE(risposte.Testi().constFirst().contains(QStringLiteral("una volta ripristinata occuperebbe")))
            << risposte.Testi().constFirst().toStdString();
        EXPECT_EQ(risposte.Mostrati().constFirst().nStile, msSINO | msDomanda | msSecondoPulsante);
        EXPECT_EQ(Differenze(Istantanea(cDati), prima), "");
        EXPECT_FALSE(QFileInfo::exists(Lavoro()));
    }
    RisposteMessaggi risposte({mrSI});
    RipristinaCopiaDiSicurezza();
    EXPECT_EQ(risposte.Quanti(), 1);
    EXPECT_EQ(QFileInfo(cDit + QStringLiteral("123/Allegati/zeri.bin")).size(), qint64(40) << 20);
}

} // namespace
