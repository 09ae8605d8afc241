#include "platform/RegistroSistema.h"

#include <QDir>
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

void RegistroSistema::Scrivi(const QVariant& vValore) const
{
    QSettings s(FileImpostazioni(), QSettings::IniFormat);
    s.setValue(Chiave(*this), nTipo == 1 ? QVariant(vValore.toString()) : vValore);
    s.sync();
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
    r.Scrivi(vValore);
    return true;
}

} // namespace qv
