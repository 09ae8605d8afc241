/*
 * Folder paths, process checks, the single-instance marker, and reversible scrambling of text with
 * two keys. The temporary folder is prepared on every request and ends with a separator.
 * TrasformaTesto encodes text to uppercase hexadecimal with a chained key stream, and decodes it
 * back when given the same two keys.
 */
#include "core/kxSistema.h"

#include "core/kxGestioneStringhe.h"
#include "platform/GestioneCartelle.h"
#include "platform/MarcatoreEsclusivo.h"
#include "platform/Processi.h"

#include <QDir>
#include <QStandardPaths>
#include <memory>

namespace qv {

QString CartellaTemporanea()
{
    QString c = PercorsoCartellaPrivata();
    // The preparation result is ignored here; VerificaCartellaTemporanea reports it.
    PreparaCartellaPrivata(c);
    AggiungiBarra(c);
    return c;
}

bool VerificaCartellaTemporanea(QString* pErrore)
{
    return PreparaCartellaPrivata(PercorsoCartellaPrivata(), pErrore);
}

QString CartellaWindows()
{
    QString c = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    AggiungiBarra(c);
    return c;
}

QString CartellaSistema() { return QStringLiteral("/usr/bin/"); }

QString CartellaFileComuni()
{
    const QString chiave = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    QString c = LeggiRegistro(QStringLiteral("CommonFilesDir"), 1, HKEY_LOCAL_MACHINE_QV, chiave).toString();
    // Falls back to ProgramFilesDir. When both values are missing the result stays empty, because
    // AggiungiBarra leaves empty text alone.
    if (c.isEmpty())
        c = LeggiRegistro(QStringLiteral("ProgramFilesDir"), 1, HKEY_LOCAL_MACHINE_QV, chiave).toString();
    AggiungiBarra(c);
    return c;
}

QString TagliaAlNullo(const QString& cTesto)
{
    const qsizetype i = cTesto.indexOf(QChar(u'\0'));
    return i < 0 ? cTesto : cTesto.left(i);
}

void AggiungiBarra(QString& cTesto)
{
    // Trailing blanks go first, so "dati  " becomes "dati/", not "dati  /".
    while (cTesto.endsWith(u' '))
        cTesto.chop(1);
    // An empty folder stays empty: a lone "/" would name the root of the file system.
    if (cTesto.isEmpty())
        return;
    if (!cTesto.endsWith(u'/') && !cTesto.endsWith(u'\\'))
        cTesto += u'/';
}

bool EsisteFile(const QString& cPercorso)
{
    // A path ending in a separator names a folder, so it is rejected before any lookup.
    if (cPercorso.isEmpty() || cPercorso.endsWith(u'/') || cPercorso.endsWith(u'\\'))
        return false;
    return !DirSicura(cPercorso, faCartella | faNascosto | faSistema).isEmpty();
}

bool ProcessoAttivo(const QString& cEseguibile)
{
    if (cEseguibile.isEmpty())
        return false;
    const QList<ProcessoInEsecuzione> processi = ElencoProcessi();
    for (const ProcessoInEsecuzione& p : processi) {
        // Names are compared with case, so "App" does not match "app".
        if (p.aNomi.contains(cEseguibile, Qt::CaseSensitive))
            return true;
    }
    return false;
}

void TerminaProcesso(const QString& cEseguibile)
{
    if (cEseguibile.isEmpty())
        return;
    const qint64 io = PidCorrente();
    const QList<ProcessoInEsecuzione> processi = ElencoProcessi();
    for (const ProcessoInEsecuzione& p : processi) {
        // The program's own process is skipped so it never ends itself.
        if (p.nPid != io && p.aNomi.contains(cEseguibile, Qt::CaseSensitive))
            TerminaPid(p.nPid);
    }
}

QString FileMarcatoreIstanza()
{
    return CartellaTemporanea() + QStringLiteral("KX-") + QStringLiteral("Quadrelvisto") + QStringLiteral(".EXEC");
}

MarcatoreEsclusivo::Esito PrendiMarcatoreIstanza(QString* pErrore)
{
    // Never released: the lock ends with the process.
    static std::unique_ptr<MarcatoreEsclusivo> marcatore;
    // Once the lock is held, later calls report Preso without opening a new marker. Otherwise each
    // call replaces the previous marker object.
    if (marcatore && marcatore->Preso())
        return MarcatoreEsclusivo::Esito::Preso;
    if (!VerificaCartellaTemporanea(pErrore))
        return MarcatoreEsclusivo::Esito::Inutilizzabile;
    marcatore = std::make_unique<MarcatoreEsclusivo>(FileMarcatoreIstanza());
    if (marcatore->Stato() == MarcatoreEsclusivo::Esito::Inutilizzabile && pErrore)
        *pErrore = QStringLiteral("Impossibile usare il file di controllo %1: %2.")
                       .arg(FileMarcatoreIstanza(), marcatore->Motivo());
    return marcatore->Stato();
}

namespace {

// The key stream of the scrambler: a splitmix64 sequence seeded by both keys.
class Flusso {
public:
    Flusso(const QString& cChiave1, const QString& cChiave2)
    {
        uint64_t h = 1469598103934665603ULL;
        auto mescola = [&h](const QByteArray& b) {
            for (const char c : b) {
                h ^= uint8_t(c);
                h *= 1099511628211ULL;
            }
        };
        mescola(cChiave1.toUtf8());
        // A 0xFF byte, which UTF-8 never produces, separates the keys, so ("ab", "c") and ("a",
        // "bc") give different seeds.
        mescola(QByteArray(1, '\xFF'));
        mescola(cChiave2.toUtf8());
        m_stato = h;
    }
    uint8_t Prossimo()
    {
        uint64_t z = (m_stato += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        // Each step returns only the top byte of the mixed value.
        return uint8_t((z ^ (z >> 31)) >> 56);
    }

private:
    uint64_t m_stato = 0;
};

int ValoreEsadecimale(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    return -1;
}

} // namespace

// Each byte of the UTF-8 text is mixed with the key stream and with the byte encoded before
// it, and written as two hexadecimal digits.
QString TrasformaTesto(int nModo, const QString& cTesto, const QString& cChiave1, const QString& cChiave2)
{
    Flusso flusso(cChiave1, cChiave2);
    uint8_t precedente = 0;
    if (nModo == 1) {
        const QByteArray in = cTesto.toUtf8();
        QByteArray out;
        out.reserve(in.size());
        for (const char c : in) {
            // The output byte is chained. The first byte is only input ^ key, and every later byte
            // also takes in the previous output byte.
            precedente = uint8_t(uint8_t(c) ^ flusso.Prossimo() ^ precedente);
            out.append(char(precedente));
        }
        return QString::fromLatin1(out.toHex().toUpper());
    }
    if (nModo == -1) {
        QByteArray out;
        // Digits are read in pairs. A trailing odd digit is ignored, and the first pair containing
        // a non-hexadecimal character ends the decoding.
        for (qsizetype i = 0; i + 1 < cTesto.size(); i += 2) {
            const int alto = ValoreEsadecimale(cTesto[i]);
            const int basso = ValoreEsadecimale(cTesto[i + 1]);
            if (alto < 0 || basso < 0)
                break;
            const uint8_t cifrato = uint8_t(alto * 16 + basso);
            out.append(char(cifrato ^ flusso.Prossimo() ^ precedente));
            // The chain uses the encoded byte, as the encoder did, so each output byte depends
            // only on its own encoded byte, the key stream and the encoded byte before it.
            precedente = cifrato;
        }
        return QString::fromUtf8(out);
    }
    // Any mode other than 1 or -1 returns the text unchanged.
    return cTesto;
}

QString CodificaTesto(const QString& cTesto, const QString& cChiave1, const QString& cChiave2)
{
    return TrasformaTesto(1, cTesto, cChiave1, cChiave2);
}

QString DecodificaTesto(const QString& cTesto, const QString& cChiave1, const QString& cChiave2)
{
    return TrasformaTesto(-1, cTesto, cChiave1, cChiave2);
}

} // namespace qv
