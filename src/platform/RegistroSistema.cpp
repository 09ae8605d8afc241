#include "platform/RegistroSistema.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace qv {

QString FileImpostazioni()
{
    const QString env = qEnvironmentVariable("QUADRELVISTO_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.config/Quorvel/Quadrelvisto.ini");
}

QString MotivoImpostazioniNonScrivibili()
{
    const QFileInfo file(FileImpostazioni());
    if (file.isDir())
        return QStringLiteral("al suo posto c'è una cartella");
    if (file.exists())
        return file.isWritable() ? QString() : QStringLiteral("il file è di sola lettura");
    // The nearest folder that exists must let the missing ones and the file be created.
    QFileInfo cartella(file.absolutePath());
    while (!cartella.exists() && cartella.absoluteFilePath() != cartella.absolutePath())
        cartella = QFileInfo(cartella.absolutePath());
    if (!cartella.isDir())
        return QStringLiteral("la cartella ") + file.absolutePath() + QStringLiteral(" non può essere creata");
    if (!cartella.isWritable())
        return QStringLiteral("la cartella ") + cartella.absoluteFilePath() + QStringLiteral(" non consente la scrittura");
    return {};
}

namespace {

// A section per root and key path; the program's own key is written without its root.
QString Gruppo(int hRadice, const QString& cChiave)
{
    QString k = cChiave.isEmpty() ? CHIAVE_PROGRAMMA : cChiave;
    k.replace(u'\\', u'/');
    if (hRadice == HKEY_LOCAL_MACHINE_QV)
        k.prepend(QStringLiteral("HKEY_LOCAL_MACHINE/"));
    return k;
}

QString Chiave(const RegistroSistema& r) { return Gruppo(r.hRadice, r.cChiave) + u'/' + r.cNome; }

} // namespace

QVariant RegistroSistema::Leggi() const
{
    QSettings s(FileImpostazioni(), QSettings::IniFormat);
    const QVariant v = s.value(Chiave(*this));
    if (!v.isValid())
        return vPredefinito.isValid() ? vPredefinito : QVariant(QString());
    return v;
}

bool RegistroSistema::Scrivi(const QVariant& vValore) const
{
    QSettings s(FileImpostazioni(), QSettings::IniFormat);
    s.setValue(Chiave(*this), nTipo == 1 ? QVariant(vValore.toString()) : vValore);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool RegistroSistema::Esiste() const
{
    QSettings s(FileImpostazioni(), QSettings::IniFormat);
    return s.contains(Chiave(*this));
}

void RegistroSistema::Elimina() const
{
    QSettings s(FileImpostazioni(), QSettings::IniFormat);
    s.remove(Chiave(*this));
    s.sync();
}

QVariant LeggiRegistro(const QString& cNome, int nTipo, int hRadice, const QString& cChiave)
{
    RegistroSistema r;
    r.hRadice = hRadice;
    if (!cChiave.isEmpty())
        r.cChiave = cChiave;
    r.cNome = cNome;
    r.nTipo = nTipo;
    return r.Leggi();
}

bool ScriviRegistro(const QString& cNome, int nTipo, const QVariant& vValore, int hRadice, const QString& cChiave)
{
    RegistroSistema r;
    r.hRadice = hRadice;
    if (!cChiave.isEmpty())
        r.cChiave = cChiave;
    r.cNome = cNome;
    r.nTipo = nTipo;
    return r.Scrivi(vValore);
}

} // namespace qv
