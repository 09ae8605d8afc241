/*
 * Writes, checks and extracts the zip backup archives through the loaded archive library. An
 * archive's first entry is a JSON list of groups of files, built by AggiungiGruppo and written by
 * Comprimi. Comprimi writes into a temporary file, reads it back through LeggiContenutoArchivio
 * and only then renames it to the final name. LeggiContenutoArchivio checks the list against the
 * sizes in the archive's headers. EstraiVociCopia checks the declared sizes and the free disk
 * space with one reader before a second reader writes anything, and removes what it wrote when it
 * fails. Tests can replace the free-space query through ImpostaSpazioLibero.
 */
#include "platform/ArchivioCopie.h"

#include "platform/LibreriaArchivi.h"
#include "platform/kxFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <cstdio>
#include <memory>

namespace qv {

namespace {

// The content list may hold up to 16,777,216 bytes; files are copied in blocks of 262,144 bytes.
constexpr qint64 nMassimoContenuto = 16 * 1024 * 1024;
constexpr qint64 nBlocco = 256 * 1024;

// The deleter frees a reader on every return path.
struct ChiudiLettura {
    void operator()(archive* a) const { LibArchive().read_free(a); }
};
using Lettore = std::unique_ptr<archive, ChiudiLettura>;

// Stores the reason of a failure for the caller; always false.
bool Errore(QString* pErrore, const QString& cMotivo)
{
    if (pErrore)
        *pErrore = cMotivo;
    return false;
}

// A null archive or one with no message gives a generic reason.
QString ErroreArchivio(archive* a)
{
    const char* c = a ? LibArchive().error_string(a) : nullptr;
    return c ? QString::fromLocal8Bit(c) : QStringLiteral("errore sconosciuto");
}

// Null, with the reason in *pErrore, when the library is missing or the file will not open; 65,536
// is the read block size handed to the library.
Lettore ApriLettura(const QString& cArchivio, QString* pErrore)
{
    const LibreriaArchivi& la = LibArchive();
    if (!la.Caricata()) {
        Errore(pErrore, la.Motivo());
        return nullptr;
    }
    Lettore a(la.read_new());
    // The seekable reader takes the entries from the central directory: an archive cut short
    // of it is refused before anything is read.
    la.read_support_format_zip_seekable(a.get());
    if (la.read_open_filename(a.get(), QFile::encodeName(cArchivio).constData(), 64 * 1024) != ARCHIVE_OK) {
        if (pErrore)
            *pErrore = QStringLiteral("archivio non leggibile (%1)").arg(ErroreArchivio(a.get()));
        return nullptr;
    }
    return a;
}

// The UTF-8 name is preferred; otherwise the local 8-bit one; with neither, an empty name.
QString NomeVoce(archive_entry* voce)
{
    const char* utf8 = LibArchive().entry_pathname_utf8(voce);
    if (utf8)
        return QString::fromUtf8(utf8);
    const char* c = LibArchive().entry_pathname(voce);
    return c ? QString::fromLocal8Bit(c) : QString();
}

// write_data may take fewer bytes than offered, so the loop goes on from where it stopped; a
// result of 0 or less is a failure.
bool ScriviBlocco(archive* a, const QByteArray& b)
{
    qint64 n = 0;
    while (n < b.size()) {
        const la_ssize_t r = LibArchive().write_data(a, b.constData() + n, size_t(b.size() - n));
        if (r <= 0)
            return false;
        n += r;
    }
    return true;
}

// A regular file with permissions 0644 whose size is declared before its data; the entry is freed
// whatever write_header returned.
bool ScriviIntestazione(archive* a, const QString& cNome, qint64 nDimensione, qint64 nData)
{
    const LibreriaArchivi& la = LibArchive();
    archive_entry* e = la.entry_new();
    la.entry_set_pathname_utf8(e, cNome.toUtf8().constData());
    la.entry_set_filetype(e, AE_IFREG);
    la.entry_set_perm(e, 0644);
    la.entry_set_size(e, nDimensione);
    la.entry_set_mtime(e, nData, 0);
    const bool ok = la.write_header(a, e) == ARCHIVE_OK;
    la.entry_free(e);
    return ok;
}

QJsonObject ContenutoInJson(const CompressoreArchivio& c)
{
    QJsonArray gruppi;
    for (const GruppoArchivio& g : c.Gruppi()) {
        QJsonArray voci;
        for (const VoceArchivio& v : g.voci)
            voci.append(QJsonObject{{"nome", v.cNome}, {"dimensione", v.nDimensione}, {"data", v.nData}});
        gruppi.append(QJsonObject{{"descrizione", g.cDescrizione}, {"codice", g.cCodice}, {"voci", voci}});
    }
    return QJsonObject{{"chiave", c.cChiaveProgramma}, {"prodotto", c.cProdotto}, {"titolo", c.cTitolo},
                       {"versione", c.cVersione},     {"note", c.cNote},         {"opzione", c.nOpzione},
                       {"gruppi", gruppi}};
}

// A whole number of bytes or seconds as the list stores it.
bool Intero(const QJsonValue& v, qint64& n)
{
    // JSON numbers are doubles: negatives, fractions such as 1.5, and values above 9.0e15 (below
    // 2^53, so still exact) are refused.
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (d < 0 || d > 9.0e15 || d != double(qint64(d)))
        return false;
    n = qint64(d);
    return true;
}

bool ContenutoDaJson(const QByteArray& testo, ContenutoArchivio& c)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(testo, &e);
    if (e.error != QJsonParseError::NoError || !d.isObject())
        return false;
    const QJsonObject o = d.object();
    // c is reset first, so after a false it may hold part of the list.
    c = ContenutoArchivio();
    // These text fields may be missing, but if present must be strings.
    for (const char* k : {"chiave", "prodotto", "titolo", "versione", "note"})
        if (o.contains(QLatin1String(k)) && !o.value(QLatin1String(k)).isString())
            return false;
    c.cChiave = o.value("chiave").toString();
    c.cProdotto = o.value("prodotto").toString();
    c.cTitolo = o.value("titolo").toString();
    c.cVersione = o.value("versione").toString();
    c.cNote = o.value("note").toString();
    if (!o.value("gruppi").isArray())
        return false;
    for (const QJsonValue& vg : o.value("gruppi").toArray()) {
        // toObject on a value that is not an object gives an empty object; the check right after
        // refuses it.
        const QJsonObject og = vg.toObject();
        if (!vg.isObject() || !og.value("descrizione").isString() || !og.value("codice").isString() ||
            !og.value("voci").isArray())
            return false;
        GruppoArchivio g;
        g.cDescrizione = og.value("descrizione").toString();
        g.cCodice = og.value("codice").toString();
        for (const QJsonValue& vv : og.value("voci").toArray()) {
            const QJsonObject ov = vv.toObject();
            VoceArchivio v;
            v.cNome = ov.value("nome").toString();
            if (!vv.isObject() || v.cNome.isEmpty() || !Intero(ov.value("dimensione"), v.nDimensione) ||
                !Intero(ov.value("data"), v.nData))
                return false;
            g.voci.append(v);
        }
        c.gruppi.append(g);
    }
    return true;
}

// The size each entry of the archive declares, by name, read from the headers (the central
// directory) without extracting; false with *pErrore when a name is held twice or a size is
// missing.
bool DimensioniVoci(archive* a, QHash<QString, qint64>& dimensioni, QString* pErrore)
{
    const LibreriaArchivi& la = LibArchive();
    archive_entry* voce = nullptr;
    int rc = ARCHIVE_OK;
    // Warnings do not stop the scan; anything other than EOF afterwards is a damaged archive.
    while ((rc = la.read_next_header(a, &voce)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
        const QString cNome = NomeVoce(voce);
        // The caller may seed the map, so an entry with a seeded name also counts as held twice.
        if (dimensioni.contains(cNome))
            return Errore(pErrore, QStringLiteral("la voce '%1' compare più volte nell'archivio").arg(cNome));
        if (!la.entry_size_is_set(voce) || la.entry_size(voce) < 0)
            return Errore(pErrore, QStringLiteral("la voce '%1' non dichiara la sua dimensione").arg(cNome));
        dimensioni.insert(cNome, la.entry_size(voce));
    }
    if (rc != ARCHIVE_EOF)
        return Errore(pErrore, QStringLiteral("archivio danneggiato (%1)").arg(ErroreArchivio(a)));
    return true;
}

SpazioLibero& FunzioneSpazio()
{
    // Empty until a test installs a function; then the real disk is queried.
    static SpazioLibero f;
    return f;
}

QString Dimensione(qint64 n)
{
    // Italian decimals: 1,610,612,736 bytes give "1,5 GB", 524,288 bytes give "0,5 MB".
    const QLocale it(QLocale::Italian, QLocale::Italy);
    return n >= (qint64(1) << 30) ? it.toString(double(n) / double(qint64(1) << 30), 'f', 1) + QStringLiteral(" GB")
                                  : it.toString(double(n) / double(1 << 20), 'f', 1) + QStringLiteral(" MB");
}

} // namespace

ScrittoreZip::ScrittoreZip(const QString& cFile, bool lNomiUtf8)
{
    // Without the library the writer stays closed: Errore() says why.
    const LibreriaArchivi& la = LibArchive();
    if (!la.Caricata())
        return;
    m_a = la.write_new();
    la.write_set_format_zip(m_a);
    // Entry names are stored as UTF-8 only when asked for.
    if (lNomiUtf8)
        la.write_set_options(m_a, "hdrcharset=UTF-8");
    // m_a may exist even when the open fails; the destructor frees it either way.
    m_lAperto = la.write_open_filename(m_a, QFile::encodeName(cFile).constData()) == ARCHIVE_OK;
}

ScrittoreZip::~ScrittoreZip()
{
    if (m_a)
        LibArchive().write_free(m_a);
}

bool ScrittoreZip::AggiungiDati(const QString& cNome, const QByteArray& dati, qint64 nData)
{
    return Aperto() && ScriviIntestazione(m_a, cNome, dati.size(), nData) && ScriviBlocco(m_a, dati);
}

// The size must still be the one recorded when the group was listed, since the header declares it
// before any data.
bool ScrittoreZip::AggiungiFile(const QString& cNome, const QString& cFile, qint64 nDimensione, qint64 nData,
                                QString* pMotivo)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly) || f.size() != nDimensione)
        return qv::Errore(pMotivo, QStringLiteral("il file '%1' non è leggibile o è cambiato").arg(cFile));
    // Failures of the writer leave *pMotivo untouched; the caller reads Errore().
    if (!Aperto() || !ScriviIntestazione(m_a, cNome, nDimensione, nData))
        return false;
    qint64 nLetti = 0;
    while (nLetti < nDimensione) {
        const QByteArray b = f.read(qMin(nBlocco, nDimensione - nLetti));
        // An empty read before reaching the size means the file shrank or failed.
        if (b.isEmpty())
            return qv::Errore(pMotivo, QStringLiteral("lettura di '%1' non riuscita").arg(cFile));
        nLetti += b.size();
        if (!ScriviBlocco(m_a, b))
            return false;
    }
    return true;
}

bool ScrittoreZip::Chiudi()
{
    // The writer is marked closed even after a failed close, so a second call returns false.
    const bool ok = Aperto() && LibArchive().write_close(m_a) == ARCHIVE_OK;
    m_lAperto = false;
    return ok;
}

QString ScrittoreZip::Errore() const
{
    return LibArchive().Caricata() ? ErroreArchivio(m_a) : LibArchive().Motivo();
}

// Backslashes become slashes; a leading slash, a drive letter such as "C:x" or any ".." part gives
// an empty name; empty parts are dropped, so "a//b\\c" becomes "a/b/c".
QString NomeVoceSicuro(const QString& cNome)
{
    QString c = cNome;
    c.replace(u'\\', u'/');
    if (c.startsWith(u'/') || (c.size() > 1 && c.at(1) == u':'))
        return QString();
    const QStringList parti = c.split(u'/', Qt::SkipEmptyParts);
    for (const QString& p : parti)
        if (p == QLatin1String(".."))
            return QString();
    return parti.join(u'/');
}

// A mask ending in "*.*" loses its last two characters, so "*.*" becomes "*" and matches names
// without a dot as well; '?' matches one character, the rest literally, ignoring case: "dati?.db"
// matches "DATI1.DB".
bool CorrispondeMaschera(const QString& cNome, const QString& cMaschera)
{
    QString m = cMaschera;
    if (m.endsWith(QLatin1String("*.*")))
        m.chop(2);
    QString re;
    for (const QChar ch : m) {
        if (ch == u'*')
            re += QLatin1String(".*");
        else if (ch == u'?')
            re += u'.';
        else
            re += QRegularExpression::escape(QString(ch));
    }
    const QRegularExpression r(QRegularExpression::anchoredPattern(re),
                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return r.match(cNome).hasMatch();
}

// The folder part of the mask (default "./") is resolved, and only files, sorted by name, are
// matched. m_percorsi grows in the same order as the groups' entries, which Comprimi relies on; a
// group with no match is still added.
int CompressoreArchivio::AggiungiGruppo(const QString& cMaschera, const QString& cDescrizione, const QString& cCodice)
{
    const QString cPercorso = QDir::fromNativeSeparators(cMaschera);
    const int nBarra = cPercorso.lastIndexOf(u'/');
    const QString cCartellaMaschera = nBarra >= 0 ? cPercorso.left(nBarra + 1) : QStringLiteral("./");
    const QString cNomeMaschera = cPercorso.mid(nBarra + 1);
    GruppoArchivio g{cDescrizione, cCodice, {}};
    const QDir d(RisolviPercorso(cCartellaMaschera));
    const QFileInfoList file = d.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : file) {
        if (!CorrispondeMaschera(f.fileName(), cNomeMaschera))
            continue;
        g.voci.append({f.fileName(), f.size(), f.lastModified().toSecsSinceEpoch()});
        m_percorsi.append(f.absoluteFilePath());
    }
    m_gruppi.append(g);
    return int(g.voci.size());
}

QString CompressoreArchivio::FileArchivio() const
{
    // The folder with a trailing slash, then the program key and the archive extension.
    return RisolviPercorso(ConBarraFinale(QDir::fromNativeSeparators(cCartella)) + cChiaveProgramma + ESTENSIONE_ARCHIVIO);
}

bool CompressoreArchivio::Comprimi(QString* pErrore)
{
    const QString cFinale = FileArchivio();
    const QFileInfo fi(cFinale);
    if (!QFileInfo(fi.absolutePath()).isDir())
        return Errore(pErrore, QStringLiteral("la cartella '%1' non esiste").arg(fi.absolutePath()));
    // The temporary file sits in the final folder, so the rename does not cross file systems; a
    // leftover one from an earlier attempt is removed.
    const QString cTemporaneo = fi.absolutePath() + QStringLiteral("/~") + fi.fileName() + QStringLiteral(".tmp");
    QFile::remove(cTemporaneo);

    bool ok = true;
    QString cMotivo;
    {
        // The writer is freed at the end of this block, before the archive is read back.
        ScrittoreZip z(cTemporaneo, true);
        if (!z.Aperto())
            return Errore(pErrore, QStringLiteral("impossibile creare '%1' (%2)").arg(cTemporaneo, z.Errore()));

        const QByteArray contenuto = QJsonDocument(ContenutoInJson(*this)).toJson(QJsonDocument::Compact);
        // The content list goes first: LeggiContenutoArchivio refuses an archive whose first entry
        // is anything else.
        ok = z.AggiungiDati(VOCE_CONTENUTO_ARCHIVIO, contenuto, QDateTime::currentSecsSinceEpoch());

        int i = 0;
        for (const GruppoArchivio& g : std::as_const(m_gruppi)) {
            for (const VoceArchivio& v : g.voci) {
                if (!ok)
                    break;
                // i runs over all groups in order, matching the paths AggiungiGruppo appended.
                ok = z.AggiungiFile(v.cNome, m_percorsi.at(i++), v.nDimensione, v.nData, &cMotivo);
            }
        }
        if (ok && !z.Chiudi())
            ok = false;
        // A reason from a file is kept; otherwise the writer's.
        if (!ok && cMotivo.isEmpty())
            cMotivo = QStringLiteral("scrittura di '%1' non riuscita (%2)").arg(cTemporaneo, z.Errore());
    }
    // The archive must read back with every group before it takes the final name.
    ContenutoArchivio letto;
    if (ok && (!LeggiContenutoArchivio(cTemporaneo, letto, &cMotivo) || letto.gruppi.size() != m_gruppi.size())) {
        if (cMotivo.isEmpty())
            cMotivo = QStringLiteral("l'archivio scritto non corrisponde ai dati");
        ok = false;
    }
    // On POSIX the rename replaces an archive of the same name in one step.
    if (ok && std::rename(QFile::encodeName(cTemporaneo).constData(), QFile::encodeName(cFinale).constData()) != 0) {
        cMotivo = QStringLiteral("impossibile rinominare '%1' in '%2'").arg(cTemporaneo, cFinale);
        ok = false;
    }
    // Any failure removes the temporary file and leaves the final name as it was.
    if (!ok) {
        QFile::remove(cTemporaneo);
        return Errore(pErrore, cMotivo);
    }
    return true;
}

void ImpostaSpazioLibero(SpazioLibero f) { FunzioneSpazio() = std::move(f); }

bool SpazioSufficiente(const QString& cCartella, qint64 nByte, QString* pErrore)
{
    // When the free space cannot be known (-1) the check passes.
    qint64 nLibero = -1;
    if (FunzioneSpazio()) {
        nLibero = FunzioneSpazio()(cCartella);
    } else {
        // The folder may not exist yet: its nearest existing parent tells the disk.
        QString c = QDir::cleanPath(QDir::fromNativeSeparators(cCartella));
        // Climbs until an existing folder or the root, where adding "/.." no longer changes the
        // path: "/home/u/nuova/sotto" missing goes to "/home/u/nuova", then "/home/u".
        while (!c.isEmpty() && !QFileInfo(c).isDir() && c != QDir::cleanPath(c + QStringLiteral("/..")))
            c = QDir::cleanPath(c + QStringLiteral("/.."));
        const QStorageInfo s(c);
        if (s.isValid())
            nLibero = s.bytesAvailable();
    }
    // nMargineSpazio is always required on top of the bytes asked for.
    if (nLibero < 0 || nByte + nMargineSpazio <= nLibero)
        return true;
    return Errore(pErrore, QStringLiteral("spazio insufficiente su disco in '%1' (servono %2, liberi %3)")
                               .arg(QDir::toNativeSeparators(cCartella), Dimensione(nByte + nMargineSpazio),
                                    Dimensione(nLibero)));
}

bool LeggiContenutoArchivio(const QString& cArchivio, ContenutoArchivio& contenuto, QString* pErrore)
{
    Lettore a = ApriLettura(RisolviPercorso(cArchivio), pErrore);
    if (!a)
        return false;
    const LibreriaArchivi& la = LibArchive();
    archive_entry* voce = nullptr;
    if (la.read_next_header(a.get(), &voce) != ARCHIVE_OK)
        return Errore(pErrore, QStringLiteral("archivio non leggibile (%1)").arg(ErroreArchivio(a.get())));
    if (NomeVoce(voce) != VOCE_CONTENUTO_ARCHIVIO)
        return Errore(pErrore, QStringLiteral("il file non è una copia di sicurezza"));
    const la_int64_t nDimensione = la.entry_size(voce);
    // Only a list of 1 to 16,777,216 bytes is read, in one piece, and it must come back whole.
    if (nDimensione <= 0 || nDimensione > nMassimoContenuto)
        return Errore(pErrore, QStringLiteral("l'elenco del contenuto è danneggiato"));
    QByteArray testo(qsizetype(nDimensione), Qt::Uninitialized);
    if (la.read_data(a.get(), testo.data(), size_t(testo.size())) != nDimensione ||
        !ContenutoDaJson(testo, contenuto))
        return Errore(pErrore, QStringLiteral("l'elenco del contenuto è danneggiato"));

    // The list must describe the archive: each entry once, as large as the archive declares it.
    QHash<QString, qint64> dimensioni{{VOCE_CONTENUTO_ARCHIVIO, nDimensione}};
    if (!DimensioniVoci(a.get(), dimensioni, pErrore))
        return false;
    QSet<QString> elencate;
    // Only listed entries are checked: entries in the archive not named by the list do not fail
    // here.
    for (const GruppoArchivio& g : std::as_const(contenuto.gruppi)) {
        for (const VoceArchivio& v : g.voci) {
            if (elencate.contains(v.cNome))
                return Errore(pErrore, QStringLiteral("la voce '%1' compare più volte nell'elenco del contenuto").arg(v.cNome));
            elencate.insert(v.cNome);
            if (!dimensioni.contains(v.cNome))
                return Errore(pErrore, QStringLiteral("l'archivio non contiene la voce '%1'").arg(v.cNome));
            if (dimensioni.value(v.cNome) != v.nDimensione)
                return Errore(pErrore, QStringLiteral("la dimensione della voce '%1' non corrisponde all'elenco del "
                                                      "contenuto").arg(v.cNome));
            if (v.nDimensione > nMassimoVoceArchivio)
                return Errore(pErrore, QStringLiteral("la voce '%1' dichiara una dimensione non ammessa (%2)")
                                           .arg(v.cNome, Dimensione(v.nDimensione)));
        }
    }
    return true;
}

// Takes the named entries flat into the folder; duplicate names in voci count once.
bool EstraiVociCopia(const QString& cArchivio, const QStringList& voci, const QString& cCartella, QString* pErrore,
                     const AvanzamentoEstrazione& avanzamento)
{
    const QString cFile = RisolviPercorso(cArchivio);
    QString cDestinazione = QDir::fromNativeSeparators(cCartella);
    if (!cDestinazione.endsWith(u'/'))
        cDestinazione += u'/';
    QSet<QString> mancanti(voci.cbegin(), voci.cend());

    // What the extraction would write, as the archive declares it, before anything is written.
    {
        // The first reader only reads headers, so caps and free space are checked before any file
        // is created.
        Lettore a = ApriLettura(cFile, pErrore);
        if (!a)
            return false;
        QHash<QString, qint64> dimensioni;
        if (!DimensioniVoci(a.get(), dimensioni, pErrore))
            return false;
        qint64 nTotale = 0;
        for (const QString& v : std::as_const(mancanti)) {
            if (!dimensioni.contains(v))
                return Errore(pErrore, QStringLiteral("l'archivio non contiene la voce '%1'").arg(v));
            const qint64 n = dimensioni.value(v);
            if (n > nMassimoVoceArchivio)
                return Errore(pErrore, QStringLiteral("la voce '%1' dichiara una dimensione non ammessa (%2)").arg(v, Dimensione(n)));
            nTotale += n;
        }
        if (nTotale > nMassimoEstrazione)
            return Errore(pErrore, QStringLiteral("le voci da estrarre superano la dimensione ammessa (%1)").arg(Dimensione(nTotale)));
        if (!SpazioSufficiente(cDestinazione, nTotale, pErrore))
            return false;
    }

    // A second reader starts again from the first entry to extract.
    Lettore a = ApriLettura(cFile, pErrore);
    if (!a)
        return false;
    const LibreriaArchivi& la = LibArchive();
    QStringList scritti;
    // Every file opened so far is removed before the reason is returned.
    const auto fallita = [&](const QString& cMotivo) {
        for (const QString& c : std::as_const(scritti))
            QFile::remove(c);
        return Errore(pErrore, cMotivo);
    };
    const int nTotale = int(mancanti.size());
    int nScritte = 0;
    archive_entry* voce = nullptr;
    int rc = ARCHIVE_OK;
    // Reading stops as soon as every asked name is written, so later entries are not scanned.
    while (!mancanti.isEmpty() && ((rc = la.read_next_header(a.get(), &voce)) == ARCHIVE_OK || rc == ARCHIVE_WARN)) {
        const QString cNome = NomeVoce(voce);
        if (!mancanti.contains(cNome))
            continue;
        // Entries are flat names: anything else would land outside the folder or in a sub-folder.
        if (NomeVoceSicuro(cNome) != cNome || cNome.contains(u'/') || la.entry_filetype(voce) != AE_IFREG)
            return fallita(QStringLiteral("la voce '%1' non ha un nome ammesso").arg(cNome));
        // The callback gets the files written so far and the total before each file; false stops
        // and removes them.
        if (avanzamento && !avanzamento(nScritte, nTotale))
            return fallita(QStringLiteral("estrazione interrotta"));
        const la_int64_t nDichiarata = la.entry_size(voce);
        const QString cUscita = cDestinazione + cNome;
        QFile f(cUscita);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fallita(QStringLiteral("impossibile scrivere '%1'").arg(cUscita));
        scritti << cUscita;
        const void* blocco = nullptr;
        size_t nDim = 0;
        la_int64_t nPosizione = 0;
        int r = ARCHIVE_OK;
        // Blocks come with their offset; seeking to it lets gaps in the data stay as they are.
        while ((r = la.read_data_block(a.get(), &blocco, &nDim, &nPosizione)) == ARCHIVE_OK) {
            // Never past the declared size, whatever the data unpack to.
            if (nPosizione < 0 || nPosizione + la_int64_t(nDim) > nDichiarata)
                return fallita(QStringLiteral("la voce '%1' non ha la dimensione dichiarata").arg(cNome));
            if (!f.seek(nPosizione) || f.write(static_cast<const char*>(blocco), qint64(nDim)) != qint64(nDim))
                return fallita(QStringLiteral("impossibile scrivere '%1'").arg(cUscita));
        }
        if (r != ARCHIVE_EOF)
            return fallita(QStringLiteral("la voce '%1' è danneggiata (%2)").arg(cNome, ErroreArchivio(a.get())));
        if (!f.flush())
            return fallita(QStringLiteral("impossibile scrivere '%1'").arg(cUscita));
        // Data shorter than declared is caught here, after the flush.
        if (f.size() != nDichiarata)
            return fallita(QStringLiteral("la voce '%1' non ha la dimensione dichiarata").arg(cNome));
        // The modification time is set only when the archive records one.
        if (la.entry_mtime_is_set(voce))
            f.setFileTime(QDateTime::fromSecsSinceEpoch(la.entry_mtime(voce)), QFileDevice::FileModificationTime);
        f.close();
        mancanti.remove(cNome);
        ++nScritte;
    }
    // When the loop ended because every name was found, rc still holds the last OK.
    if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN && rc != ARCHIVE_EOF)
        return fallita(QStringLiteral("archivio danneggiato (%1)").arg(ErroreArchivio(a.get())));
    if (!mancanti.isEmpty())
        return fallita(QStringLiteral("l'archivio non contiene la voce '%1'").arg(*mancanti.cbegin()));
    return true;
}

} // namespace qv
