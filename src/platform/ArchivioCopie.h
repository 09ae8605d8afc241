#pragma once
// The archive of a backup set (<key>.KXB): a zip holding a list of contents (properties,
// groups and their entries) followed by the entries, each under its flat name and with its
// file date. Written to a temporary name and renamed when complete; read back by groups.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct archive;

namespace qv {

// The list of contents inside every archive (never a name the backup stages).
inline const QString VOCE_CONTENUTO_ARCHIVIO = QStringLiteral("KXB-CONTENUTO.json");
inline const QString ESTENSIONE_ARCHIVIO = QStringLiteral(".KXB");

struct VoceArchivio {
    QString cNome;
    qint64 nDimensione = 0;
    qint64 nData = 0;  // modification time, seconds since the epoch
};

struct GruppoArchivio {
    QString cDescrizione;
    QString cCodice;  // the company code as listed; empty for a group that is no company
    QList<VoceArchivio> voci;
};

struct ContenutoArchivio {
    QString cChiave;
    QString cProdotto;
    QString cTitolo;
    QString cVersione;
    QString cNote;
    QList<GruppoArchivio> gruppi;
};

// The entry's name as a relative path inside a target folder; empty when it would lead
// outside it (an absolute name, a drive, "..").
QString NomeVoceSicuro(const QString& cNome);

// True when cNome matches the mask (the wildcards * and ?, "*.*" taking every name) without
// regard to case.
bool CorrispondeMaschera(const QString& cNome, const QString& cMaschera);

// A zip file being written: entries from bytes or from files, each under its flat name and
// with its date. Closed (and released) by Chiudi or when it goes out of scope.
class ScrittoreZip {
public:
    // With lNomiUtf8 the headers mark the names as UTF-8.
    ScrittoreZip(const QString& cFile, bool lNomiUtf8);
    ~ScrittoreZip();
    ScrittoreZip(const ScrittoreZip&) = delete;
    ScrittoreZip& operator=(const ScrittoreZip&) = delete;

    bool Aperto() const { return m_a != nullptr && m_lAperto; }
    bool AggiungiDati(const QString& cNome, const QByteArray& dati, qint64 nData);
    // The file cFile under cNome; false (with *pMotivo) when it cannot be read whole or does
    // not hold nDimensione bytes.
    bool AggiungiFile(const QString& cNome, const QString& cFile, qint64 nDimensione, qint64 nData,
                      QString* pMotivo = nullptr);
    // Writes the end of the archive; false when it could not be written.
    bool Chiudi();
    // The library's description of the last failure.
    QString Errore() const;

private:
    ::archive* m_a = nullptr;
    bool m_lAperto = false;
};

// The packer. Set the properties, add the groups, then pack.
class CompressoreArchivio {
public:
    QString cChiaveProgramma;  // the archive is cCartella & cChiaveProgramma & ".KXB"
    QString cProdotto;
    QString cTitolo;
    QString cVersione;
    QString cCartella;
    QString cNote;
    int nOpzione = 0;

    // Takes every plain file that matches the mask (a path whose name may hold wildcards), as
    // the folder holds it now. The number of files taken.
    int AggiungiGruppo(const QString& cMaschera, const QString& cDescrizione, const QString& cCodice = QString());
    const QList<GruppoArchivio>& Gruppi() const { return m_gruppi; }

    // The archive's full path.
    QString FileArchivio() const;
    // Writes the archive under a temporary name in the folder, checks it can be read back and
    // renames it. On failure no archive is left behind (an older one stays as it was) and
    // *pErrore tells why.
    bool Comprimi(QString* pErrore = nullptr);

private:
    QList<GruppoArchivio> m_gruppi;
    QStringList m_percorsi;  // full path of each entry, in the order of the groups
};

// The largest entry a set may hold, and the most one extraction may write: a set of company
// databases and documents never comes near them.
inline constexpr qint64 nMassimoVoceArchivio = qint64(2) << 30;
inline constexpr qint64 nMassimoEstrazione = qint64(8) << 30;
// What an extraction leaves free on its disk.
inline constexpr qint64 nMargineSpazio = qint64(64) << 20;

// The free bytes of the disk holding cCartella (-1 when unknown). Tests install their own; an
// empty function restores the system's.
using SpazioLibero = std::function<qint64(const QString& cCartella)>;
void ImpostaSpazioLibero(SpazioLibero f);
// True when nByte more fit on cCartella's disk with the margin; false with *pErrore otherwise.
bool SpazioSufficiente(const QString& cCartella, qint64 nByte, QString* pErrore = nullptr);

// Reads the list of contents of an archive; false (with *pErrore) when the file is not a
// readable archive of ours: no central directory, a list of the wrong structure, an entry listed
// twice or held twice, a listed entry missing or of another size than the archive declares, an
// entry larger than nMassimoVoceArchivio.
bool LeggiContenutoArchivio(const QString& cArchivio, ContenutoArchivio& contenuto, QString* pErrore = nullptr);

// Called before each entry is written, with the count of entries written so far; returning
// false stops the extraction as a failure.
using AvanzamentoEstrazione = std::function<bool(int nScritte, int nTotale)>;

// Writes the named entries of the archive into cCartella, each under its own name and with
// its stored date. The declared sizes are checked first against nMassimoVoceArchivio,
// nMassimoEstrazione and the free space, and nothing is written when they do not fit. Any entry
// that cannot be read or written whole or holds another size than declared, a name held twice
// or that would land outside the folder and an entry listed but missing all count as failures:
// false with *pErrore, and the files this call wrote are removed.
bool EstraiVociCopia(const QString& cArchivio, const QStringList& voci, const QString& cCartella,
                     QString* pErrore = nullptr, const AvanzamentoEstrazione& avanzamento = {});

} // namespace qv
