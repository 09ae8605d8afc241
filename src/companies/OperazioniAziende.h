#pragma once
// What the company and year operations share beyond the data-folder helpers: the connection to
// the studio database.

#include "core/kxCartellaDati.h"

#include "core/kxDatabase.h"

#include <QString>
#include <QStringList>

namespace qv {

// The studio database open as dbDatiStudio for the life of the object (opened here when it was
// not, and then closed again). Throws ErroreOperazione when it cannot be opened.
class ConnessioneStudio {
public:
    ConnessioneStudio();
    ~ConnessioneStudio();
    ConnessioneStudio(const ConnessioneStudio&) = delete;
    ConnessioneStudio& operator=(const ConnessioneStudio&) = delete;

private:
    bool m_lAperta = false;
};

class MarcatoreEsclusivo;

// The record of an operation on a company's folder (its creation, or its replacement by an
// import): DIT/.<code>.incorso, held locked by the process that runs it, so that a run cut short
// is finished or undone at the next start and no other workstation touches the folder meanwhile.
// Its lines, each written through before the step it announces:
//   "N\t<name>"   the folder <code> is reserved for a new company of that name;
//   "A\t<folder>" the company's previous folder is set aside under that name;
//   "F"           the catalogue row is committed: the new company is in place for good.
class OperazioneAzienda {
public:
    explicit OperazioneAzienda(const QString& cCodice);
    // The record goes (emptied first: a process that opened it meanwhile reads nothing).
    ~OperazioneAzienda();
    OperazioneAzienda(const OperazioneAzienda&) = delete;
    OperazioneAzienda& operator=(const OperazioneAzienda&) = delete;

    // Another process runs an operation on this code.
    bool Occupata() const;
    // Adds a line; throws ErroreOperazione when it cannot be written.
    void Annota(const QString& cRiga);
    // What the record holds (left by a run cut short until it is dealt with), and emptying it.
    QStringList Righe() const;
    void Azzera();

    // The record's file of a code in the companies folder.
    static QString File(const QString& cDit, const QString& cCodice);
    // The suffix of the records' names.
    static const QString SUFFISSO;

private:
    QString m_cFile;
    MarcatoreEsclusivo* m_pBlocco;
};

// A folder of the companies folder with no file in it (or in its subfolders).
bool CartellaSenzaFile(const QString& cCartella);

} // namespace qv
