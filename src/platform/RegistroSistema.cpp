#include "platform/RegistroSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <memory>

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

// The settings file as QSettings reads it. The file is UTF-8; one left in Latin-1 by an older
// version is first rewritten whole in UTF-8, so that every key reads as it was written and a
// write never changes how the others read. When it cannot be rewritten, it is read through a
// UTF-8 copy kept in `copia`.
std::unique_ptr<QSettings> ApriImpostazioni(std::unique_ptr<QTemporaryFile>& copia)
{
    const QString cFile = FileImpostazioni();
    QFile f(cFile);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray dati = f.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString testo = utf8.decode(dati);
        if (utf8.hasError()) {
            const QByteArray convertito = QString::fromLatin1(dati).toUtf8();
            QSaveFile nuovo(cFile);
            if (!nuovo.open(QIODevice::WriteOnly) || nuovo.write(convertito) != convertito.size() || !nuovo.commit()) {
                copia = std::make_unique<QTemporaryFile>();
                if (copia->open() && copia->write(convertito) == convertito.size() && copia->flush())
                    return std::make_unique<QSettings>(copia->fileName(), QSettings::IniFormat);
            }
        }
    }
    return std::make_unique<QSettings>(cFile, QSettings::IniFormat);
}

// The open change set: its settings object and how many change sets are nested in it.
struct Modifiche {
    std::unique_ptr<QTemporaryFile> copia;
    std::unique_ptr<QSettings> impostazioni;
    int nLivello = 0;
};

Modifiche& InCorso()
{
    static Modifiche m;
    return m;
}

// True when the stored value a is already v. A single value read back from the file is text.
bool Uguale(const QVariant& a, const QVariant& v)
{
    if (!a.isValid())
        return false;
    if (a == v)
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
        return a.typeId() == QMetaType::QString && a.toString() == v.toString();
    default:
        return false;
    }
}

// Runs f on the change set's settings, or on a settings object of its own that writes the
// file when f changed something.
template <typename F>
auto ConImpostazioni(F f)
{
    if (QSettings* s = InCorso().impostazioni.get())
        return f(*s);
    std::unique_ptr<QTemporaryFile> copia;
    const std::unique_ptr<QSettings> s = ApriImpostazioni(copia);
    return f(*s);
}

} // namespace

QVariant RegistroSistema::Leggi() const
{
    const QVariant v = ConImpostazioni([this](QSettings& s) { return s.value(Chiave(*this)); });
    if (!v.isValid())
        return vPredefinito.isValid() ? vPredefinito : QVariant(QString());
    return v;
}

bool RegistroSistema::Scrivi(const QVariant& vValore) const
{
    const QVariant v = nTipo == 1 ? QVariant(vValore.toString()) : vValore;
    return ConImpostazioni([&](QSettings& s) {
        const QString k = Chiave(*this);
        if (Uguale(s.value(k), v))
            return true;
        s.setValue(k, v);
        // Inside a change set the file is written when the set ends.
        if (InCorso().impostazioni.get() == &s)
            return true;
        s.sync();
        return s.status() == QSettings::NoError;
    });
}

bool RegistroSistema::Esiste() const
{
    return ConImpostazioni([this](QSettings& s) { return s.contains(Chiave(*this)); });
}

void RegistroSistema::Elimina() const
{
    ConImpostazioni([this](QSettings& s) {
        if (s.contains(Chiave(*this)))
            s.remove(Chiave(*this));
    });
}

ModificheImpostazioni::ModificheImpostazioni()
{
    Modifiche& m = InCorso();
    if (m.nLivello++ == 0)
        m.impostazioni = ApriImpostazioni(m.copia);
}

ModificheImpostazioni::~ModificheImpostazioni()
{
    Modifiche& m = InCorso();
    if (--m.nLivello == 0) {
        m.impostazioni.reset();  // writes the file when something changed
        m.copia.reset();
    }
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
