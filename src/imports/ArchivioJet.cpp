#include "imports/ArchivioJet.h"

#include "core/Importo.h"
#include "core/kxDatabase.h"
#include "core/kxServizi.h"
#include "imports/ProtocolloJet.h"
#include "platform/Processi.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <sys/resource.h>
#include <utility>

namespace qv {

using namespace jet;

namespace {

LimitiLettoreJet& Limiti()
{
    static LimitiLettoreJet l;
    return l;
}

// What the reader's standard error keeps, from its end.
constexpr qsizetype MASSIMO_ERRORE = 16 << 10;

// Why the reader process stopped before the end of its output.
enum class CausaFine {
    Guasto,    // the file's bytes made it fail
    Limite,    // the file made it reach one of its bounds: damaged, or too large to be read
    Esterna,   // something that is not the file: the reading may be tried again
};

struct FineLettore {
    CausaFine nCausa = CausaFine::Guasto;
    QString cMotivo;   // what stopped it; empty for a failure
};

const QString cCalcoloEsaurito = QStringLiteral("il lettore ha esaurito il tempo di calcolo concesso");
const QString cTroppiDati = QStringLiteral("il lettore ha dato più dati di quanti ne siano concessi");

// The end of a process that did not finish its output: a crash on the file's bytes (a signal of
// a fault, or the status of a checker that caught one), one of its bounds reached (processor
// time, memory, output size), or a stop that is no fault of the file (an end from outside, an
// output that could not be written). SIGKILL comes from outside, or from the kernel when the
// processor time passes its hard bound: lCalcoloEsaurito tells that the reader had used
// up its processor time.
FineLettore Fine(QProcess::ExitStatus stato, int nCodice, const QByteArray& errore, bool lCalcoloEsaurito)
{
    const bool lMemoria = errore.contains("failed to allocate") || errore.contains("std::bad_alloc") ||
                          errore.contains("out of memory") || errore.contains("out-of-memory");
    if (lMemoria)
        return {CausaFine::Limite, QStringLiteral("il lettore ha esaurito la memoria concessa")};
    if (stato == QProcess::NormalExit) {
        if (nCodice == ESITO_USCITA_NON_APERTA || nCodice == ESITO_USCITA_NON_SCRITTA)
            return {CausaFine::Esterna, QStringLiteral("il lettore non ha potuto consegnare i dati")};
        return {};
    }
    switch (nCodice) {
    case SIGXCPU:
        return {CausaFine::Limite, cCalcoloEsaurito};
    case SIGXFSZ:
        return {CausaFine::Limite, cTroppiDati};
    case SIGKILL:
        if (lCalcoloEsaurito)
            return {CausaFine::Limite, cCalcoloEsaurito};
        [[fallthrough]];
    case SIGTERM:
    case SIGINT:
    case SIGHUP:
    case SIGQUIT:
        return {CausaFine::Esterna, QStringLiteral("il lettore è stato terminato dall'esterno")};
    case SIGPIPE:
        return {CausaFine::Esterna, QStringLiteral("il lettore non ha potuto consegnare i dati")};
    default:
        return {};
    }
}

QString NelCampo(const QString& cCampo, const QString& cTabella)
{
    return QStringLiteral("campo %1 della tabella %2").arg(cCampo, cTabella);
}

struct ColonnaJet {
    QString cNome;
    uint8_t nTipo = 0;
};

struct TabellaJet {
    QString cNome;
    QList<ColonnaJet> colonne;

    const ColonnaJet* Colonna(const QString& c) const
    {
        for (const ColonnaJet& col : colonne)
            if (col.cNome.compare(c, Qt::CaseInsensitive) == 0)
                return &col;
        return nullptr;
    }
};

bool TipoLetto(uint8_t n)
{
    switch (n) {
    case tjSiNo: case tjByte: case tjInteger: case tjLong: case tjCurrency: case tjSingle: case tjDouble:
    case tjDataOra: case tjTesto: case tjMemo:
        return true;
    default:
        return false;
    }
}

// The reader's output, read with every length checked against what is left.
class Protocollo {
public:
    explicit Protocollo(const QByteArray& b) : m_b(b) {}

    bool Fine() const { return m_n == m_b.size(); }
    std::optional<uint8_t> Byte()
    {
        if (m_b.size() - m_n < 1)
            return std::nullopt;
        return uint8_t(m_b[m_n++]);
    }
    std::optional<uint32_t> Intero(int nByte)
    {
        if (m_b.size() - m_n < nByte)
            return std::nullopt;
        uint32_t v = 0;
        for (int i = nByte - 1; i >= 0; --i)
            v = (v << 8) | uint8_t(m_b[m_n + i]);
        m_n += nByte;
        return v;
    }
    std::optional<QByteArray> Testo()
    {
        const auto n = Intero(4);
        if (!n || qsizetype(*n) > m_b.size() - m_n)
            return std::nullopt;
        const QByteArray r = m_b.mid(m_n, qsizetype(*n));
        m_n += qsizetype(*n);
        return r;
    }

private:
    const QByteArray& m_b;
    qsizetype m_n = 0;
};

// A value of the reader in the program's types; empty when its bytes do not fit its kind.
std::optional<QVariant> Valore(uint8_t nTipo, const QByteArray& b)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData());
    auto misura = [&](qsizetype n) { return b.size() == n; };
    switch (nTipo) {
    case tjTesto:
    case tjMemo:
        return QVariant(QString::fromUtf8(b));
    case tjSiNo:
        if (!misura(1))
            return std::nullopt;
        return QVariant(p[0] != 0);
    case tjByte:
        if (!misura(1))
            return std::nullopt;
        return QVariant(int(p[0]));
    case tjInteger:
        if (!misura(2))
            return std::nullopt;
        return QVariant(int(qFromLittleEndian<qint16>(p)));
    case tjLong:
        if (!misura(4))
            return std::nullopt;
        return QVariant(int(qFromLittleEndian<qint32>(p)));
    case tjCurrency:
        if (!misura(8))
            return std::nullopt;
        return QVariant::fromValue(Importo::DaDecimillesimi(qFromLittleEndian<qint64>(p)));
    case tjSingle: {
        if (!misura(4))
            return std::nullopt;
        const quint32 n = qFromLittleEndian<quint32>(p);
        float f = 0;
        std::memcpy(&f, &n, sizeof f);
        return QVariant(double(f));
    }
    case tjDouble:
    case tjDataOra: {
        if (!misura(8))
            return std::nullopt;
        const quint64 n = qFromLittleEndian<quint64>(p);
        double d = 0;
        std::memcpy(&d, &n, sizeof d);
        if (nTipo == tjDouble)
            return QVariant(d);
        return DataJet(d);
    }
    default:
        return std::nullopt;
    }
}

class ArchivioJet : public ArchivioEsterno {
public:
    explicit ArchivioJet(const QString& cFile) : m_cFile(cFile)
    {
        const QByteArray b = Esegui({});
        Protocollo p(b);
        for (;;) {
            const uint8_t tag = Tag(p, QString());
            if (tag == uint8_t(REC_FINE))
                break;
            if (tag != uint8_t(REC_TABELLA))
                throw Interrotta(QString());
            TabellaJet t;
            const auto nome = p.Testo();
            const auto nColonne = p.Intero(2);
            if (!nome || !nColonne)
                throw Interrotta(QString());
            t.cNome = QString::fromUtf8(*nome);
            for (uint32_t i = 0; i < *nColonne; ++i) {
                const auto c = p.Testo();
                const auto nTipo = p.Byte();
                if (!c || !nTipo)
                    throw Interrotta(QString());
                t.colonne.append({QString::fromUtf8(*c), *nTipo});
            }
            m_tabelle.append(t);
        }
        Chiusura(p, uint32_t(m_tabelle.size()), QString());
    }

    bool HaTabella(const QString& cTabella) const override { return Tabella(cTabella) != nullptr; }

    QStringList Campi(const QString& cTabella) const override
    {
        QStringList r;
        if (const TabellaJet* t = Tabella(cTabella))
            for (const ColonnaJet& c : t->colonne)
                r << c.cNome;
        return r;
    }

    QList<QVariantList> Righe(const QString& cTabella, const QStringList& aCampi) const override
    {
        const TabellaJet* t = Tabella(cTabella);
        if (!t)
            throw ErroreTabellaMancante(m_cFile, cTabella);
        QList<const ColonnaJet*> colonne;
        QStringList argomenti{t->cNome};
        for (const QString& c : aCampi) {
            const ColonnaJet* col = t->Colonna(c);
            if (!col)
                throw ErroreCampoMancante(m_cFile, t->cNome, c);
            if (!TipoLetto(col->nTipo))
                throw ErroreDatabase(edTipoNonCorrispondente,
                                     QStringLiteral("Il %1 dell'archivio %2 è di un tipo che il programma non legge.")
                                         .arg(NelCampo(col->cNome, t->cNome), m_cFile));
            colonne << col;
            argomenti << col->cNome;
        }
        const QByteArray b = Esegui(argomenti);
        Protocollo p(b);
        QList<QVariantList> righe;
        for (;;) {
            const uint8_t tag = Tag(p, t->cNome);
            if (tag == uint8_t(REC_FINE))
                break;
            if (tag != uint8_t(REC_RIGA))
                throw Interrotta(t->cNome);
            QVariantList riga;
            riga.reserve(colonne.size());
            for (const ColonnaJet* col : colonne) {
                const auto lPresente = p.Byte();
                if (!lPresente)
                    throw Interrotta(t->cNome);
                if (*lPresente == 0) {
                    riga << QVariant();
                    continue;
                }
                const auto dati = p.Testo();
                if (!dati)
                    throw Interrotta(t->cNome);
                const std::optional<QVariant> v = Valore(col->nTipo, *dati);
                if (!v && col->nTipo == tjDataOra)
                    throw ErroreDatabase(edOverflow, QStringLiteral("Data fuori dall'intervallo gestito (dall'1/1/100 al "
                                                                    "31/12/9999) nel %1 dell'archivio %2.")
                                                         .arg(NelCampo(col->cNome, t->cNome), m_cFile));
                if (!v)
                    throw ErroreArchivioDanneggiato(m_cFile, QStringLiteral("valore illeggibile nel ") + NelCampo(col->cNome, t->cNome));
                riga << *v;
            }
            righe.append(riga);
        }
        Chiusura(p, uint32_t(righe.size()), t->cNome);
        return righe;
    }

private:
    const TabellaJet* Tabella(const QString& cTabella) const
    {
        for (const TabellaJet& t : m_tabelle)
            if (t.cNome.compare(cTabella, Qt::CaseInsensitive) == 0)
                return &t;
        return nullptr;
    }

    // The output stopped before its end: the reader could not go on with the file, reached one
    // of its bounds, or was stopped by something else, which its end tells.
    ErroreDatabase Interrotta(const QString& cTabella) const
    {
        if (m_fine.nCausa == CausaFine::Esterna)
            return ErroreLetturaInterrotta(m_cFile, m_fine.cMotivo);
        if (m_fine.nCausa == CausaFine::Limite)
            return ErroreArchivioTroppoGrande(m_cFile, m_fine.cMotivo);
        return ErroreArchivioDanneggiato(m_cFile, cTabella.isEmpty()
                                        ? QStringLiteral("la lettura si è interrotta")
                                        : QStringLiteral("la lettura della tabella %1 si è interrotta").arg(cTabella));
    }

    // The next record's tag; an error record is thrown as the program's error.
    uint8_t Tag(Protocollo& p, const QString& cTabella) const
    {
        const auto tag = p.Byte();
        if (!tag)
            throw Interrotta(cTabella);
        if (*tag != uint8_t(REC_ERRORE))
            return *tag;
        const auto tipo = p.Byte();
        const auto dettaglio = p.Testo();
        if (!tipo || !dettaglio)
            throw Interrotta(cTabella);
        const QString d = QString::fromUtf8(*dettaglio);
        switch (ErroreJet(*tipo)) {
        case ErroreJet::FileIlleggibile:
            throw ErroreArchivioIlleggibile(m_cFile, d.isEmpty() ? QStringLiteral("intestazione illeggibile") : d);
        case ErroreJet::NonJet:
            throw ErroreNonArchivio(m_cFile);
        case ErroreJet::Troncato:
            if (d.contains(u'/'))
                throw ErroreArchivioDanneggiato(m_cFile, QStringLiteral("della tabella %1 sono leggibili %2 righe su %3")
                                               .arg(cTabella, d.section(u'/', 0, 0), d.section(u'/', 1, 1)));
            throw ErroreArchivioDanneggiato(m_cFile, d.isEmpty() ? QStringLiteral("il file è troncato")
                                                   : QStringLiteral("l'elenco delle tabelle è incompleto"));
        case ErroreJet::Catalogo:
            throw ErroreArchivioDanneggiato(m_cFile, QStringLiteral("l'elenco delle tabelle non può essere letto"));
        case ErroreJet::TabellaMancante:
            throw ErroreTabellaMancante(m_cFile, d);
        case ErroreJet::TabellaIlleggibile:
            throw ErroreArchivioDanneggiato(m_cFile, QStringLiteral("la tabella %1 non può essere letta").arg(d));
        case ErroreJet::CampoMancante:
            throw ErroreCampoMancante(m_cFile, cTabella, d);
        case ErroreJet::ValoreIlleggibile:
            throw ErroreArchivioDanneggiato(m_cFile, QStringLiteral("valore illeggibile nel ") + NelCampo(d, cTabella));
        case ErroreJet::TestoTroppoLungo:
            throw ErroreDatabase(edCampoTroppoPiccolo, QStringLiteral("Testo troppo lungo nel %1 dell'archivio %2.")
                                                           .arg(NelCampo(d, cTabella), m_cFile));
        case ErroreJet::Argomenti:
            break;
        }
        throw Interrotta(cTabella);
    }

    // After the end record: its count agrees with what was read, and nothing follows.
    void Chiusura(Protocollo& p, uint32_t nLetti, const QString& cTabella) const
    {
        const auto n = p.Intero(4);
        if (!n || *n != nLetti || !p.Fine())
            throw Interrotta(cTabella);
    }

    // The reader's output for the arguments after the file (none: the catalogue), from its
    // signature on. Whatever the process did after writing it, the output stands on its own:
    // the parsers accept it only when it is complete. When it is not, the way the process ended
    // (m_fine) tells a damaged file, or one too large to read, from an interrupted reading.
    QByteArray Esegui(const QStringList& argomenti) const
    {
        const QString cTabella = argomenti.value(0);
        const LimitiLettoreJet& l = Limiti();
        const QString cLettore =
            l.cLettore.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/lettorejet") : l.cLettore;
        if (!QFileInfo(cLettore).isExecutable())
            throw ErroreDatabase(SQLITE_CANTOPEN,
                                 QStringLiteral("Il lettore degli archivi Jet non è installato (%1).").arg(cLettore));
        m_fine = {};
        QProcess p;
        p.setProgram(cLettore);
        p.setArguments(QStringList{QFileInfo(m_cFile).absoluteFilePath()} + argomenti);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("MDBICONV"), QStringLiteral("UTF-8"));
        ambiente.insert(QStringLiteral("MDB_JET3_CHARSET"), QStringLiteral("CP1252"));
        ambiente.remove(QStringLiteral("MDBOPTS"));
        ambiente.insert(QString::fromLatin1(AMBIENTE_MASSIMO_MEMO), QString::number(l.nMemo));
        p.setProcessEnvironment(ambiente);
        p.setStandardInputFile(QProcess::nullDevice());
        // The bounds of processor time and memory, set in the child before the reader starts.
        const rlimit calcolo{rlim_t(std::max(l.nCalcoloS, 1)), rlim_t(std::max(l.nCalcoloMassimoS, l.nCalcoloS))};
        const rlimit memoria{rlim_t(l.nMemoria), rlim_t(l.nMemoria)};
        p.setChildProcessModifier([calcolo, memoria] {
            setrlimit(RLIMIT_CPU, &calcolo);
            if constexpr (MEMORIA_LIMITABILE)
                setrlimit(RLIMIT_AS, &memoria);
        });
        p.start(QIODevice::ReadOnly);
        if (!p.waitForStarted())
            throw ErroreLetturaInterrotta(m_cFile, QStringLiteral("il lettore degli archivi Jet non si è avviato"));
        QByteArray b;
        QByteArray errore;
        const auto leggi = [&] {
            b += p.readAllStandardOutput();
            errore += p.readAllStandardError();
            if (errore.size() > MASSIMO_ERRORE)
                errore = errore.right(MASSIMO_ERRORE);
        };
        QElapsedTimer tempo;
        tempo.start();
        // Our own bounds of time and output: the file made the reader reach them.
        const auto interrompi = [&](const QString& cPerche) {
            p.kill();
            p.waitForFinished();
            Riferisci(errore);
            return ErroreArchivioTroppoGrande(m_cFile, cPerche);
        };
        // The processor time the reader has used, read at every turn while it runs.
        qint64 nCalcoloMs = 0;
        const auto misura = [&] {
            if (const qint64 pid = p.processId(); pid > 0)
                nCalcoloMs = std::max(nCalcoloMs, TempoCalcoloMs(pid));
        };
        while (p.state() != QProcess::NotRunning) {
            misura();
            p.waitForReadyRead(100);
            misura();
            leggi();
            if (b.size() > l.nUscita)
                throw interrompi(cTroppiDati);
            if (tempo.elapsed() > l.nTempoMs)
                throw interrompi(QStringLiteral("il lettore non ha finito nel tempo concesso"));
            LasciaPassareEventi();
        }
        leggi();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            // Read every tenth of a second, the time used comes within half a second of the
            // bound when the bound stopped the reader.
            const bool lCalcoloEsaurito = nCalcoloMs >= qint64(calcolo.rlim_cur) * 1000 - 500;
            m_fine = Fine(p.exitStatus(), p.exitCode(), errore, lCalcoloEsaurito);
            Riferisci(errore);
        }
        if (!b.startsWith(QByteArray(FIRMA)))
            throw Interrotta(cTabella);
        return b.mid(4);
    }

    // The reader's complaints, kept on the program's standard error for whoever looks into a
    // reading that failed.
    void Riferisci(const QByteArray& errore) const
    {
        if (!errore.trimmed().isEmpty())
            qWarning().noquote() << "lettorejet" << m_cFile << ":" << QString::fromLocal8Bit(errore.trimmed());
    }

    QString m_cFile;
    QList<TabellaJet> m_tabelle;
    mutable FineLettore m_fine;
};

} // namespace

std::optional<QVariant> DataJet(double nGiorni)
{
    if (!std::isfinite(nGiorni) || std::fabs(nGiorni) > 4e6)
        return std::nullopt;
    const double nIntero = std::trunc(nGiorni);
    qint64 nSecondi = std::llround(std::fabs(nGiorni - nIntero) * 86400.0);
    QDate d = QDate(1899, 12, 30).addDays(qint64(nIntero));
    if (nSecondi >= 86400) {
        d = d.addDays(1);
        nSecondi -= 86400;
    }
    if (!d.isValid() || d < QDate(100, 1, 1) || d > QDate(9999, 12, 31))
        return std::nullopt;
    if (nSecondi == 0)
        return QVariant(d);
    return QVariant(QDateTime(d, QTime(0, 0).addSecs(int(nSecondi))));
}

const LimitiLettoreJet& LimitiLettoreJetCorrenti() { return Limiti(); }

LimitiLettoreJet ImpostaLimitiLettoreJet(const LimitiLettoreJet& limiti)
{
    return std::exchange(Limiti(), limiti);
}

std::unique_ptr<ArchivioEsterno> ApriArchivioJet(const QString& cFile) { return std::make_unique<ArchivioJet>(cFile); }

} // namespace qv
