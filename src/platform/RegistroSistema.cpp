#include "platform/RegistroSistema.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QStandardPaths>

#include <optional>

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

// The settings file is UTF-8. A file left by an older version in Latin-1 is read as Latin-1,
// and turned into UTF-8 as a whole before the first write, so that a write never changes how
// the other keys read. The text of a file that is not UTF-8, in UTF-8; nullopt when it is.
std::optional<QByteArray> TestoLatin1(const QString& cFile)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray dati = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString testo = utf8.decode(dati);
    if (!utf8.hasError())
        return std::nullopt;
    return QString::fromLatin1(dati).toUtf8();
}

// Settings to read: a Latin-1 file is read through a UTF-8 copy of it.
class Lettura {
public:
    Lettura()
    {
        const QString cFile = FileImpostazioni();
        if (const auto testo = TestoLatin1(cFile); testo && m_copia.open()) {
            m_copia.write(*testo);
            m_copia.flush();
            m_s.emplace(m_copia.fileName(), QSettings::IniFormat);
        } else {
            m_s.emplace(cFile, QSettings::IniFormat);
        }
    }
    QSettings& operator*() { return *m_s; }
    QSettings* operator->() { return &*m_s; }

private:
    QTemporaryFile m_copia;
    std::optional<QSettings> m_s;
};

// Settings to write: a Latin-1 file is first rewritten in UTF-8.
QString FileDaScrivere()
{
    const QString cFile = FileImpostazioni();
    if (const auto testo = TestoLatin1(cFile)) {
        QSaveFile f(cFile);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(*testo);
            f.commit();
        }
    }
    return cFile;
}

} // namespace

QVariant RegistroSistema::Leggi() const
{
    Lettura s;
    const QVariant v = s->value(Chiave(*this));
    if (!v.isValid())
        return vPredefinito.isValid() ? vPredefinito : QVariant(QString());
    return v;
}

void RegistroSistema::Scrivi(const QVariant& vValore) const
{
    QSettings s(FileDaScrivere(), QSettings::IniFormat);
    s.setValue(Chiave(*this), nTipo == 1 ? QVariant(vValore.toString()) : vValore);
    s.sync();
}

bool RegistroSistema::Esiste() const
{
    Lettura s;
    return s->contains(Chiave(*this));
}

void RegistroSistema::Elimina() const
{
    QSettings s(FileDaScrivere(), QSettings::IniFormat);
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
