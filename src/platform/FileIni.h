#pragma once
// INI files with sections: "[Sezione]" lines followed by "Chiave=Valore" lines. Sections and
// keys are found without regard to case; lines beginning with ";" are comments. A file that is
// not valid UTF-8 is read as Latin-1; files are always written in UTF-8.

#include <QList>
#include <QPair>
#include <QString>

namespace qv {

class FileIni {
public:
    QString cFile;
    QString cSezione;
    QString cChiave;

    // The value of the key, without blanks around it and without a pair of quotes enclosing
    // it; cPredefinito when the file, the section or the key is missing.
    QString Leggi(const QString& cPredefinito = QString()) const;
    // Stores cValore under the section and key, creating the file, the section and the key
    // when missing and replacing an old value; the rest of the file is kept as it is. Line
    // breaks in the value become blanks. False when the file cannot be written.
    bool Scrivi(const QString& cValore) const;
    // Stores several keys of the section (cChiave is not used) as Scrivi does, with one write
    // of the file, and none when it already holds every value.
    bool Scrivi(const QList<QPair<QString, QString>>& valori) const;
};

QString LeggiIni(const QString& cFile, const QString& cSezione, const QString& cChiave,
                 const QString& cPredefinito = QString());
bool ScriviIni(const QString& cFile, const QString& cSezione, const QString& cChiave, const QString& cValore);

} // namespace qv
