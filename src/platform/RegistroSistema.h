#pragma once
// The settings store that stands in for the registry: an INI file, one section per key path.
// The file is ~/.config/Quorvel/Quadrelvisto.ini, or the file named by QUADRELVISTO_SETTINGS.

#include <QString>
#include <QVariant>

namespace qv {

constexpr int HKEY_CURRENT_USER_QV = 0;   // the only root the program uses; 0 stands for it
constexpr int HKEY_LOCAL_MACHINE_QV = 2;
inline const QString CHIAVE_PROGRAMMA = QStringLiteral("Software\\Quorvel\\Quadrelvisto");

// The settings file in use.
QString FileImpostazioni();
// Why the settings file cannot be written ("al suo posto c'è una cartella", …); empty when it
// can (or can be created).
QString MotivoImpostazioniNonScrivibili();

class RegistroSistema {
public:
    int hRadice = HKEY_CURRENT_USER_QV;
    QString cChiave = CHIAVE_PROGRAMMA;
    QString cNome;
    int nTipo = 1;
    QVariant vPredefinito;          // returned by Leggi for an absent value (empty text if unset)

    QVariant Leggi() const;
    // False when the settings file could not be written.
    bool Scrivi(const QVariant& vValore) const;
    bool Esiste() const;
    void Elimina() const;
};

// A change set of the settings file: the values written and removed while it lives are kept
// in memory (reads see them) and the file is written once, at its end, and only when some
// value changed. Change sets nest: the outermost one writes. Without one, each change is
// written at once; a value written again unchanged never rewrites the file.
class ModificheImpostazioni {
public:
    ModificheImpostazioni();
    ~ModificheImpostazioni();
    ModificheImpostazioni(const ModificheImpostazioni&) = delete;
    ModificheImpostazioni& operator=(const ModificheImpostazioni&) = delete;
};

// Reads a value of the program's key (or of cChiave); absent values read as the empty text.
QVariant LeggiRegistro(const QString& cNome, int nTipo = 1, int hRadice = 0, const QString& cChiave = QString());
// Writes a value; false when the settings file could not be written.
bool ScriviRegistro(const QString& cNome, int nTipo, const QVariant& vValore, int hRadice = 0,
                    const QString& cChiave = QString());

} // namespace qv
