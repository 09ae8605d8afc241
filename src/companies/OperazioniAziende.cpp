/*
 * Keeps the studio database open for a scope, and manages the record file of an operation on a
 * company folder. ConnessioneStudio opens DatiStudio only when it is not already open, and on
 * destruction it closes it only in that case, so an outer opening is left alone. OperazioneAzienda
 * builds its file name from the companies folder and a code, and creates a MarcatoreEsclusivo on
 * that file at construction. Reads, appends, resets and the final removal all act only while the
 * marker's Preso() is true. The destructor empties and removes the file before it deletes the
 * marker.
 */
#include "companies/OperazioniAziende.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "platform/MarcatoreEsclusivo.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qv {

ConnessioneStudio::ConnessioneStudio()
{
    // An opening already in place belongs to someone else, so m_lAperta stays false and the
    // destructor will not close it.
    if (DatabaseAperto(DB_DATI_STUDIO))
        return;
    if (!ApriDatabase(pDati, QStringLiteral("DatiStudio"), DB_DATI_STUDIO))
        throw ErroreOperazione(QStringLiteral("Impossibile aprire l'archivio delle aziende"));
    m_lAperta = true;
}

ConnessioneStudio::~ConnessioneStudio()
{
    // Both conditions are needed: the object must have opened the database itself, and the
    // database must still be open.
    if (m_lAperta && DatabaseAperto(DB_DATI_STUDIO))
        ChiudiDatabase(DB_DATI_STUDIO, false);
}

const QString OperazioneAzienda::SUFFISSO = QStringLiteral(".incorso");

QString OperazioneAzienda::File(const QString& cDit, const QString& cCodice)
{
    // The name is the folder, a dot, the code and SUFFISSO. With a folder ending in a separator
    // and code 0001, this gives <folder>.0001.incorso.
    return cDit + u'.' + cCodice + SUFFISSO;
}

OperazioneAzienda::OperazioneAzienda(const QString& cCodice)
    : m_cFile(File(Percorso(pDit), cCodice)), m_pBlocco(new MarcatoreEsclusivo(m_cFile))
{
}

QStringList OperazioneAzienda::Righe() const
{
    QFile f(m_cFile);
    // Without the marker the file may belong to another process. Nothing is read in that case, and
    // an empty list comes back, just as for a file that cannot be opened.
    if (!m_pBlocco->Preso() || !f.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are skipped, so an emptied record, or one that ends with a newline, yields only
    // its real lines.
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void OperazioneAzienda::Azzera()
{
    if (m_pBlocco->Preso())
        QFile(m_cFile).resize(0);
}

OperazioneAzienda::~OperazioneAzienda()
{
    if (m_pBlocco->Preso()) {
        // If the removal below fails, the emptied file remains, and Righe reads it as having no
        // lines.
        QFile(m_cFile).resize(0);
        QFile::remove(m_cFile);
    }
    // The marker is released only after the record has been cleared.
    delete m_pBlocco;
}

bool OperazioneAzienda::Occupata() const { return m_pBlocco->Stato() == MarcatoreEsclusivo::Esito::Occupato; }

void OperazioneAzienda::Annota(const QString& cRiga)
{
    // A record that cannot be used (a file of another user) leaves the operation as it was
    // without it: undone by its own error handling only.
    if (!m_pBlocco->Preso())
        return;
    QFile f(m_cFile);
    const QByteArray b = (cRiga + u'\n').toUtf8();
    // The flush is checked as well as the byte count, so a line reported as written has left the
    // process before the step it announces runs.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(b) != b.size() || !f.flush())
        throw ErroreOperazione(QStringLiteral("Impossibile scrivere nella cartella delle aziende"));
}

bool CartellaSenzaFile(const QString& cCartella)
{
    // Gives false for a path that is not an existing directory. Subfolders that hold no file at
    // any depth still count as empty.
    return QFileInfo(cCartella).isDir() &&
           !QDirIterator(cCartella, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories).hasNext();
}

} // namespace qv
