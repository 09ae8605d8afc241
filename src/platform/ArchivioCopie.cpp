#include "platform/ArchivioCopie.h"

#include "platform/kxFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <memory>

namespace qv {

namespace {

constexpr qint64 nMassimoContenuto = 16 * 1024 * 1024;
constexpr qint64 nBlocco = 256 * 1024;

struct ChiudiLettura {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Lettore = std::unique_ptr<archive, ChiudiLettura>;

// Stores the reason of a failure for the caller; always false.
bool Errore(QString* pErrore, const QString& cMotivo)
{
    if (pErrore)
        *pErrore = cMotivo;
    return false;
}

QString ErroreArchivio(archive* a)
{
    const char* c = a ? archive_error_string(a) : nullptr;
    return c ? QString::fromLocal8Bit(c) : QStringLiteral("errore sconosciuto");
}

Lettore ApriLettura(const QString& cArchivio, QString* pErrore)
{
    Lettore a(archive_read_new());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(cArchivio).constData(), 64 * 1024) != ARCHIVE_OK) {
        if (pErrore)
            *pErrore = QStringLiteral("archivio non leggibile (%1)").arg(ErroreArchivio(a.get()));
        return nullptr;
    }
    return a;
}

QString NomeVoce(archive_entry* voce)
{
    const char* utf8 = archive_entry_pathname_utf8(voce);
    if (utf8)
        return QString::fromUtf8(utf8);
    const char* c = archive_entry_pathname(voce);
    return c ? QString::fromLocal8Bit(c) : QString();
}

bool ScriviBlocco(archive* a, const QByteArray& b)
{
    qint64 n = 0;
    while (n < b.size()) {
        const la_ssize_t r = archive_write_data(a, b.constData() + n, size_t(b.size() - n));
        if (r <= 0)
            return false;
        n += r;
    }
    return true;
}

bool ScriviIntestazione(archive* a, const QString& cNome, qint64 nDimensione, qint64 nData)
{
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname_utf8(e, cNome.toUtf8().constData());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, nDimensione);
    archive_entry_set_mtime(e, nData, 0);
    const bool ok = archive_write_header(a, e) == ARCHIVE_OK;
    archive_entry_free(e);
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

bool ContenutoDaJson(const QByteArray& testo, ContenutoArchivio& c)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(testo, &e);
    if (e.error != QJsonParseError::NoError || !d.isObject())
        return false;
    const QJsonObject o = d.object();
    c = ContenutoArchivio();
    c.cChiave = o.value("chiave").toString();
    c.cProdotto = o.value("prodotto").toString();
    c.cTitolo = o.value("titolo").toString();
    c.cVersione = o.value("versione").toString();
    c.cNote = o.value("note").toString();
    for (const QJsonValue& vg : o.value("gruppi").toArray()) {
        const QJsonObject og = vg.toObject();
        GruppoArchivio g;
        g.cDescrizione = og.value("descrizione").toString();
        g.cCodice = og.value("codice").toString();
        for (const QJsonValue& vv : og.value("voci").toArray()) {
            const QJsonObject ov = vv.toObject();
            g.voci.append({ov.value("nome").toString(), qint64(ov.value("dimensione").toDouble()),
                           qint64(ov.value("data").toDouble())});
        }
        c.gruppi.append(g);
    }
    return true;
}

} // namespace

ScrittoreZip::ScrittoreZip(const QString& cFile, bool lNomiUtf8) : m_a(archive_write_new())
{
    archive_write_set_format_zip(m_a);
    if (lNomiUtf8)
        archive_write_set_options(m_a, "hdrcharset=UTF-8");
    m_lAperto = archive_write_open_filename(m_a, QFile::encodeName(cFile).constData()) == ARCHIVE_OK;
}

ScrittoreZip::~ScrittoreZip()
{
    if (m_a)
        archive_write_free(m_a);
}

bool ScrittoreZip::AggiungiDati(const QString& cNome, const QByteArray& dati, qint64 nData)
{
    return Aperto() && ScriviIntestazione(m_a, cNome, dati.size(), nData) && ScriviBlocco(m_a, dati);
}

bool ScrittoreZip::AggiungiFile(const QString& cNome, const QString& cFile, qint64 nDimensione, qint64 nData,
                                QString* pMotivo)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly) || f.size() != nDimensione)
        return qv::Errore(pMotivo, QStringLiteral("il file '%1' non è leggibile o è cambiato").arg(cFile));
    if (!Aperto() || !ScriviIntestazione(m_a, cNome, nDimensione, nData))
        return false;
    qint64 nLetti = 0;
    while (nLetti < nDimensione) {
        const QByteArray b = f.read(qMin(nBlocco, nDimensione - nLetti));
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
    const bool ok = Aperto() && archive_write_close(m_a) == ARCHIVE_OK;
    m_lAperto = false;
    return ok;
}

QString ScrittoreZip::Errore() const { return ErroreArchivio(m_a); }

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
    return RisolviPercorso(ConBarraFinale(QDir::fromNativeSeparators(cCartella)) + cChiaveProgramma + ESTENSIONE_ARCHIVIO);
}

bool CompressoreArchivio::Comprimi(QString* pErrore)
{
    const QString cFinale = FileArchivio();
    const QFileInfo fi(cFinale);
    if (!QFileInfo(fi.absolutePath()).isDir())
        return Errore(pErrore, QStringLiteral("la cartella '%1' non esiste").arg(fi.absolutePath()));
    const QString cTemporaneo = fi.absolutePath() + QStringLiteral("/~") + fi.fileName() + QStringLiteral(".tmp");
    QFile::remove(cTemporaneo);

    bool ok = true;
    QString cMotivo;
    {
        ScrittoreZip z(cTemporaneo, true);
        if (!z.Aperto())
            return Errore(pErrore, QStringLiteral("impossibile creare '%1' (%2)").arg(cTemporaneo, z.Errore()));

        const QByteArray contenuto = QJsonDocument(ContenutoInJson(*this)).toJson(QJsonDocument::Compact);
        ok = z.AggiungiDati(VOCE_CONTENUTO_ARCHIVIO, contenuto, QDateTime::currentSecsSinceEpoch());

        int i = 0;
        for (const GruppoArchivio& g : std::as_const(m_gruppi)) {
            for (const VoceArchivio& v : g.voci) {
                if (!ok)
                    break;
                ok = z.AggiungiFile(v.cNome, m_percorsi.at(i++), v.nDimensione, v.nData, &cMotivo);
            }
        }
        if (ok && !z.Chiudi())
            ok = false;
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
    if (ok && std::rename(QFile::encodeName(cTemporaneo).constData(), QFile::encodeName(cFinale).constData()) != 0) {
        cMotivo = QStringLiteral("impossibile rinominare '%1' in '%2'").arg(cTemporaneo, cFinale);
        ok = false;
    }
    if (!ok) {
        QFile::remove(cTemporaneo);
        return Errore(pErrore, cMotivo);
    }
    return true;
}

bool LeggiContenutoArchivio(const QString& cArchivio, ContenutoArchivio& contenuto, QString* pErrore)
{
    Lettore a = ApriLettura(RisolviPercorso(cArchivio), pErrore);
    if (!a)
        return false;
    archive_entry* voce = nullptr;
    if (archive_read_next_header(a.get(), &voce) != ARCHIVE_OK || NomeVoce(voce) != VOCE_CONTENUTO_ARCHIVIO)
        return Errore(pErrore, QStringLiteral("il file non è una copia di sicurezza"));
    const la_int64_t nDimensione = archive_entry_size(voce);
    if (nDimensione <= 0 || nDimensione > nMassimoContenuto)
        return Errore(pErrore, QStringLiteral("l'elenco del contenuto è danneggiato"));
    QByteArray testo(qsizetype(nDimensione), Qt::Uninitialized);
    if (archive_read_data(a.get(), testo.data(), size_t(testo.size())) != nDimensione ||
        !ContenutoDaJson(testo, contenuto))
        return Errore(pErrore, QStringLiteral("l'elenco del contenuto è danneggiato"));
    return true;
}

bool EstraiVociCopia(const QString& cArchivio, const QStringList& voci, const QString& cCartella, QString* pErrore,
                     const AvanzamentoEstrazione& avanzamento)
{
    Lettore a = ApriLettura(RisolviPercorso(cArchivio), pErrore);
    if (!a)
        return false;
    QString cDestinazione = QDir::fromNativeSeparators(cCartella);
    if (!cDestinazione.endsWith(u'/'))
        cDestinazione += u'/';
    QSet<QString> mancanti(voci.cbegin(), voci.cend());
    const int nTotale = int(mancanti.size());
    int nScritte = 0;
    archive_entry* voce = nullptr;
    int rc = ARCHIVE_OK;
    while (!mancanti.isEmpty() && ((rc = archive_read_next_header(a.get(), &voce)) == ARCHIVE_OK || rc == ARCHIVE_WARN)) {
        const QString cNome = NomeVoce(voce);
        if (!mancanti.contains(cNome))
            continue;
        // Entries are flat names: anything else would land outside the folder or in a sub-folder.
        if (NomeVoceSicuro(cNome) != cNome || cNome.contains(u'/') || archive_entry_filetype(voce) != AE_IFREG)
            return Errore(pErrore, QStringLiteral("la voce '%1' non ha un nome ammesso").arg(cNome));
        if (avanzamento && !avanzamento(nScritte, nTotale))
            return Errore(pErrore, QStringLiteral("estrazione interrotta"));
        const QString cUscita = cDestinazione + cNome;
        QFile f(cUscita);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Errore(pErrore, QStringLiteral("impossibile scrivere '%1'").arg(cUscita));
        const void* blocco = nullptr;
        size_t nDim = 0;
        la_int64_t nPosizione = 0;
        int r = ARCHIVE_OK;
        while ((r = archive_read_data_block(a.get(), &blocco, &nDim, &nPosizione)) == ARCHIVE_OK) {
            if (!f.seek(nPosizione) || f.write(static_cast<const char*>(blocco), qint64(nDim)) != qint64(nDim))
                return Errore(pErrore, QStringLiteral("impossibile scrivere '%1'").arg(cUscita));
        }
        if (r != ARCHIVE_EOF)
            return Errore(pErrore, QStringLiteral("la voce '%1' è danneggiata (%2)").arg(cNome, ErroreArchivio(a.get())));
        if (!f.flush())
            return Errore(pErrore, QStringLiteral("impossibile scrivere '%1'").arg(cUscita));
        if (archive_entry_mtime_is_set(voce))
            f.setFileTime(QDateTime::fromSecsSinceEpoch(archive_entry_mtime(voce)), QFileDevice::FileModificationTime);
        f.close();
        mancanti.remove(cNome);
        ++nScritte;
    }
    if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN && rc != ARCHIVE_EOF)
        return Errore(pErrore, QStringLiteral("archivio danneggiato (%1)").arg(ErroreArchivio(a.get())));
    if (!mancanti.isEmpty())
        return Errore(pErrore, QStringLiteral("l'archivio non contiene la voce '%1'").arg(*mancanti.cbegin()));
    return true;
}

} // namespace qv
