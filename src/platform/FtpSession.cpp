/*
 * Runs FTP operations through the curl library, which is loaded at run time, on a worker thread so
 * the caller's thread is not blocked. Each public call builds a Lavoro with the URL and any raw
 * commands, and Avvia starts a thread that runs Esegui on it; when Esegui returns, the results are
 * posted back to the session's thread, which stores the current folder, the listing or the remote
 * size and emits Completata. Only one operation runs at a time, and a call made while busy is
 * answered with ERRORE_OCCUPATO. Status changes and progress also arrive as queued signals, and
 * the one curl handle in m_curl is reused from one operation to the next.
 */
#include "platform/FtpSession.h"

#include "platform/FunzioniLibreria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

// The transfer library is loaded when the first session starts, not with the program: its
// dependencies (TLS, Kerberos, LDAP and more) would otherwise be loaded and bound at every start.
// The header gives the types and constants; the functions are looked up at load time.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace qv {

namespace {

constexpr const char* LIBRERIA_CURL = "libcurl.so.4";

// The functions of the library, all null when it cannot be loaded (cErrore says why).
struct LibreriaCurl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    QString cFile;
    QString cErrore;

    explicit LibreriaCurl(const QString& f) : cFile(f)
    {
        // The library keeps global state for the whole run.
        void* h = ApriLibreria(QFile::encodeName(cFile).constData(), cErrore);
        if (!h)
            return;
        // The name looked up is always the field's own, prefixed.
#define QV_CERCA(f) CercaFunzione(h, f, "curl_" #f, cErrore)
        const bool lCompleta = QV_CERCA(global_init) && QV_CERCA(easy_init) && QV_CERCA(easy_cleanup)
            && QV_CERCA(easy_reset) && QV_CERCA(easy_setopt) && QV_CERCA(easy_perform) && QV_CERCA(easy_getinfo)
            && QV_CERCA(easy_strerror) && QV_CERCA(slist_append) && QV_CERCA(slist_free_all);
#undef QV_CERCA
        // Clearing easy_init is what marks the library unusable: MotivoLibreria and Avvia test
        // only that pointer, so after a partial lookup or a failed global set-up no handle is ever
        // made, even though other pointers may be set.
        if (!lCompleta || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            if (cErrore.isEmpty())
                cErrore = QStringLiteral("inizializzazione non riuscita");
            easy_init = nullptr;
        }
    }
};

CaricatoriLibreria<LibreriaCurl> caricatori(LIBRERIA_CURL);

// Loaded once, by the first session that needs it; the library's global set-up runs then, before
// any handle is made.
const LibreriaCurl& Curl()
{
    return caricatori.Corrente();
}

// Why the library is missing, for the user; empty when it is loaded.
QString MotivoLibreria()
{
    const LibreriaCurl& l = Curl();
    if (l.easy_init)
        return QString();
    return QStringLiteral("la libreria per il trasferimento dei file (%1) non è installata su questo computer o non si "
                          "può caricare: va installato il pacchetto libcurl4 (%2)")
        .arg(l.cFile, l.cErrore);
}

// The value is passed as curl's variadic argument, so the caller must give the type the option
// expects, such as long for numeric options; hence the 1L and long(...) below.
template <typename T>
void Opzione(CURL* c, CURLoption o, T v)
{
    Curl().easy_setopt(c, o, v);
}

QByteArray Utf8(const QString& c) { return c.toUtf8(); }

// Write callback for listings: appends each block of n*m bytes to the QByteArray given as write
// data and reports all of it taken.
size_t ScriviMemoria(char* p, size_t n, size_t m, void* dati)
{
    static_cast<QByteArray*>(dati)->append(p, qsizetype(n * m));
    return n * m;
}

// A short count, or the -1 of a failed write turned into size_t, differs from n*m, and that makes
// curl end the transfer with a write error.
size_t ScriviFile(char* p, size_t n, size_t m, void* dati)
{
    return size_t(static_cast<QSaveFile*>(dati)->write(p, qint64(n * m)));
}

} // namespace

// One operation's input and output: the inputs are set before Avvia, the results by Esegui on the
// worker thread, and they are read on the session's thread only after Esegui has returned.
struct FtpSession::Lavoro {
    int nOperazione = 0;
    QByteArray url;
    QList<QByteArray> comandi;   // sent before the operation (absolute names)
    QString cFileLocale;
    bool lCaricamento = false;
    // Results.
    int nStato = 0;
    QString cErrore;
    QByteArray testo;
    QString cCartella;
    qint64 nDimensione = -1;
};

FtpSession::FtpSession(QObject* parent) : QObject(parent) {}

bool FtpSession::LibreriaDisponibile(QString* pMotivo)
{
    const QString c = MotivoLibreria();
    if (pMotivo)
        *pMotivo = c;
    return c.isEmpty();
}

void FtpSession::ImpostaFileLibreria(const QString& cFile)
{
    caricatori.ImpostaFile(cFile);
}

FtpSession::~FtpSession()
{
    // The flag makes the progress callback abort a running transfer, so the join waits only until
    // curl notices; the handle is freed only after the thread has ended.
    m_lInterrompi = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_curl)
        Curl().easy_cleanup(static_cast<CURL*>(m_curl));
}

// A relative name is resolved against the current folder, or the root before one is known;
// cleanPath folds "." and "..", so "../x" from /a/b gives /a/x.
QString FtpSession::Assoluto(const QString& cNome) const
{
    if (cNome.startsWith(u'/'))
        return QDir::cleanPath(cNome);
    return QDir::cleanPath((m_cCartella.isEmpty() ? QStringLiteral("/") : m_cCartella) + u'/' + cNome);
}

QString FtpSession::Url(const QString& cPercorso, bool lCartella) const
{
    QString c = QStringLiteral("ftp://%1:%2/").arg(m_cServer).arg(m_nPorta) + QStringLiteral("%2F");
    for (const QString& parte : cPercorso.split(u'/', Qt::SkipEmptyParts))
        c += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(parte));
    if (lCartella || cPercorso == QStringLiteral("/"))
        c += u'/';
    return c;
}

void FtpSession::Connetti()
{
    auto l = std::make_unique<Lavoro>();
    // The URL names the server only; the starting folder comes from the server's entry path once
    // connected.
    l->url = Utf8(QStringLiteral("ftp://%1:%2/").arg(m_cServer).arg(m_nPorta));
    Avvia(opConnetti, std::move(l));
}

void FtpSession::CambiaCartella(const QString& cCartella)
{
    auto l = std::make_unique<Lavoro>();
    l->cCartella = Assoluto(cCartella);
    l->url = Utf8(Url(l->cCartella, true));
    Avvia(opCartella, std::move(l));
}

void FtpSession::Carica(const QString& cFileLocale, const QString& cNomeRemoto)
{
    auto l = std::make_unique<Lavoro>();
    l->url = Utf8(Url(Assoluto(cNomeRemoto), false));
    l->cFileLocale = cFileLocale;
    l->lCaricamento = true;
    Avvia(opCarica, std::move(l));
}

void FtpSession::Rinomina(const QString& cNome, const QString& cNuovoNome)
{
    auto l = std::make_unique<Lavoro>();
    l->url = Utf8(Url(m_cCartella, true));
    // Renames and deletes are sent as quote commands ahead of a request without body on the
    // current folder; absolute names keep them independent of the folder the server is in.
    l->comandi = {"RNFR " + Utf8(Assoluto(cNome)), "RNTO " + Utf8(Assoluto(cNuovoNome))};
    Avvia(opRinomina, std::move(l));
}

void FtpSession::Elimina(const QString& cNome)
{
    auto l = std::make_unique<Lavoro>();
    l->url = Utf8(Url(m_cCartella, true));
    l->comandi = {"DELE " + Utf8(Assoluto(cNome))};
    Avvia(opElimina, std::move(l));
}

void FtpSession::Elenca()
{
    auto l = std::make_unique<Lavoro>();
    l->url = Utf8(Url(m_cCartella, true));
    Avvia(opElenca, std::move(l));
}

void FtpSession::Scarica(const QString& cNomeRemoto, const QString& cFileLocale)
{
    auto l = std::make_unique<Lavoro>();
    l->url = Utf8(Url(Assoluto(cNomeRemoto), false));
    l->cFileLocale = cFileLocale;
    Avvia(opScarica, std::move(l));
}

void FtpSession::Dimensione(const QString& cNomeRemoto)
{
    auto l = std::make_unique<Lavoro>();
    l->url = Utf8(Url(Assoluto(cNomeRemoto), false));
    Avvia(opDimensione, std::move(l));
}

void FtpSession::Chiudi() { Avvia(opChiudi, std::make_unique<Lavoro>()); }

void FtpSession::Interrompi()
{
    // Only sets the flag the progress callback reads; a call while idle is ignored, and Avvia
    // clears the flag anyway.
    if (m_lOccupato)
        m_lInterrompi = true;
}

void FtpSession::Avvia(int nOperazione, std::unique_ptr<Lavoro> lavoro)
{
    // A second operation is refused, not queued; the reply is posted so that Completata always
    // arrives after the call returns, as it does for an accepted operation.
    if (m_lOccupato) {
        QMetaObject::invokeMethod(this, [this, nOperazione] {
            emit Completata(nOperazione, ERRORE_OCCUPATO);
        }, Qt::QueuedConnection);
        return;
    }
    // The last thread may have ended Esegui and still be joinable; assigning over a joinable
    // std::thread would terminate the program.
    if (m_thread.joinable())
        m_thread.join();
    m_lOccupato = true;
    m_lInterrompi = false;
    m_nUltimoProgresso = -1;
    lavoro->nOperazione = nOperazione;
    // The handle is made here, on the session's thread, when first needed; opChiudi needs none,
    // and with the library missing m_curl stays null and Esegui reports why.
    if (!m_curl && nOperazione != opChiudi && Curl().easy_init)
        m_curl = Curl().easy_init();
    // A shared_ptr lets both this thread and the queued completion hold the work item, which lives
    // until the completion has run.
    m_thread = std::thread([this, l = std::shared_ptr<Lavoro>(std::move(lavoro))] {
        Esegui(*l);
        // Results are applied on the session's thread only; the folder changes only on success,
        // except after connecting, where it becomes the entry path or "/" on failure.
        QMetaObject::invokeMethod(this, [this, l] {
            switch (l->nOperazione) {
            case opConnetti:
                m_cCartella = l->cCartella.isEmpty() ? QStringLiteral("/") : l->cCartella;
                break;
            case opCartella:
                if (l->nStato == 0)
                    m_cCartella = l->cCartella;
                break;
            case opElenca:
                m_elenco = l->nStato == 0 ? LeggiElencoMlsd(l->testo) : QList<VoceFtp>();
                break;
            case opDimensione:
                m_nDimensioneRemota = l->nDimensione;
                break;
            default:
                break;
            }
            Termina(l->nOperazione, l->nStato, l->cErrore);
        }, Qt::QueuedConnection);
    });
}

void FtpSession::Termina(int nOperazione, int nStato, const QString& cErrore)
{
    // The busy flag is cleared before emitting, so a slot on Completata can start the next
    // operation at once; Avvia then joins the finished thread.
    m_lOccupato = false;
    m_cErrore = cErrore;
    emit Completata(nOperazione, nStato);
}

void FtpSession::Segnala(int nStato)
{
    QMetaObject::invokeMethod(this, [this, nStato] { emit StatoCambiato(nStato); }, Qt::QueuedConnection);
}

// Runs on the worker thread: touches only the handle, the work item and the atomics.
void FtpSession::Esegui(Lavoro& l)
{
    if (l.nOperazione == opChiudi) {
        // The handle is freed on the worker thread; the next operation makes a new one in Avvia.
        if (m_curl) {
            Curl().easy_cleanup(static_cast<CURL*>(m_curl));   // sends QUIT
            m_curl = nullptr;
        }
        Segnala(stChiuso);
        return;
    }
    CURL* c = static_cast<CURL*>(m_curl);
    if (!c) {
        l.nStato = CURLE_FAILED_INIT;
        l.cErrore = MotivoLibreria();
        return;
    }
    const LibreriaCurl& curl = Curl();
    // Reset clears every option of the last operation, including callbacks and the quote list,
    // while the handle keeps its connection for reuse.
    curl.easy_reset(c);
    char errore[CURL_ERROR_SIZE] = {};
    Opzione(c, CURLOPT_ERRORBUFFER, errore);
    Opzione(c, CURLOPT_URL, l.url.constData());
    const QByteArray utente = Utf8(m_cUtente), password = Utf8(m_cPassword);
    Opzione(c, CURLOPT_USERNAME, utente.constData());
    Opzione(c, CURLOPT_PASSWORD, password.constData());
    Opzione(c, CURLOPT_NOSIGNAL, 1L);
    Opzione(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // The limit in milliseconds rounded up to whole seconds, at least one: 1500 ms gives 2 s. It
    // bounds the wait for a reply and, with a limit of 1 byte per second, ends a transfer that
    // stalls that long.
    const long nSecondi = std::max(1L, long((m_nTempoMassimo + 999) / 1000));
    Opzione(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_nTempoMassimo));
    Opzione(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, nSecondi);
    Opzione(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Opzione(c, CURLOPT_LOW_SPEED_TIME, nSecondi);
    if (m_nVelocitaMassima > 0) {
        Opzione(c, CURLOPT_MAX_SEND_SPEED_LARGE, curl_off_t(m_nVelocitaMassima));
        Opzione(c, CURLOPT_MAX_RECV_SPEED_LARGE, curl_off_t(m_nVelocitaMassima));
    }
    // Progress has to be on for the transfer-info callback to run at all, and that callback is how
    // Interrompi stops a transfer.
    Opzione(c, CURLOPT_NOPROGRESS, 0L);
    // Progress and interruption.
    struct Contesto {
        FtpSession* s;
        bool lCaricamento;
    } ctx{this, l.lCaricamento};
    Opzione(c, CURLOPT_XFERINFODATA, &ctx);
    // A non-zero return aborts the transfer. The byte count of the direction in use is posted only
    // when it differs from the last one sent; Avvia resets m_nUltimoProgresso to -1.
    Opzione(c, CURLOPT_XFERINFOFUNCTION,
            +[](void* p, curl_off_t, curl_off_t dl, curl_off_t, curl_off_t ul) -> int {
                auto* x = static_cast<Contesto*>(p);
                FtpSession* s = x->s;
                if (s->m_lInterrompi)
                    return 1;
                const qint64 n = x->lCaricamento ? qint64(ul) : qint64(dl);
                if (n > 0 && s->m_nUltimoProgresso.exchange(n) != n)
                    QMetaObject::invokeMethod(s, [s, n] { emit s->Progresso(n); }, Qt::QueuedConnection);
                return 0;
            });

    curl_slist* comandi = nullptr;
    for (const QByteArray& b : std::as_const(l.comandi))
        comandi = curl.slist_append(comandi, b.constData());
    if (comandi)
        Opzione(c, CURLOPT_QUOTE, comandi);

    FILE* in = nullptr;
    // A download goes through QSaveFile, so the local file is replaced only on commit after
    // success; without commit the partial file is discarded when out goes out of scope.
    QSaveFile out;
    switch (l.nOperazione) {
    case opConnetti:
        Segnala(stConnessione);
        Opzione(c, CURLOPT_NOBODY, 1L);
        break;
    case opCartella:
        Segnala(stCambioCartella);
        Opzione(c, CURLOPT_NOBODY, 1L);
        break;
    case opRinomina:
        Segnala(stRinomina);
        Opzione(c, CURLOPT_NOBODY, 1L);
        break;
    case opElimina:
        Segnala(stEliminazione);
        Opzione(c, CURLOPT_NOBODY, 1L);
        break;
    case opDimensione:
        Opzione(c, CURLOPT_NOBODY, 1L);
        break;
    case opElenca:
        Segnala(stLetturaCartella);
        Opzione(c, CURLOPT_CUSTOMREQUEST, "MLSD");
        Opzione(c, CURLOPT_WRITEFUNCTION, ScriviMemoria);
        Opzione(c, CURLOPT_WRITEDATA, &l.testo);
        break;
    case opCarica: {
        in = std::fopen(QFile::encodeName(l.cFileLocale).constData(), "rb");
        if (!in) {
            l.nStato = ERRORE_FILE_LOCALE;
            l.cErrore = QStringLiteral("cannot read ") + l.cFileLocale;
            curl.slist_free_all(comandi);
            return;
        }
        Segnala(stCaricamento);
        Opzione(c, CURLOPT_UPLOAD, 1L);
        Opzione(c, CURLOPT_READDATA, in);
        Opzione(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(QFileInfo(l.cFileLocale).size()));
        break;
    }
    case opScarica:
        out.setFileName(l.cFileLocale);
        if (!out.open(QIODevice::WriteOnly)) {
            l.nStato = ERRORE_FILE_LOCALE;
            l.cErrore = QStringLiteral("cannot write ") + l.cFileLocale;
            curl.slist_free_all(comandi);
            return;
        }
        Segnala(stScaricamento);
        Opzione(c, CURLOPT_WRITEFUNCTION, ScriviFile);
        Opzione(c, CURLOPT_WRITEDATA, &out);
        break;
    default:
        break;
    }

    const CURLcode rc = curl.easy_perform(c);
    l.nStato = int(rc);
    if (rc != CURLE_OK)
        l.cErrore = QString::fromUtf8(errore[0] ? errore : curl.easy_strerror(rc));
    curl.slist_free_all(comandi);
    // The list was freed just above, so its pointer is removed from the handle before the handle
    // is used again.
    Opzione(c, CURLOPT_QUOTE, nullptr);
    if (in)
        std::fclose(in);

    switch (l.nOperazione) {
    case opConnetti:
        if (rc == CURLE_OK) {
            const char* cIngresso = nullptr;
            // The folder the server placed the login in; anything that is not an absolute path is
            // taken as the root.
            curl.easy_getinfo(c, CURLINFO_FTP_ENTRY_PATH, &cIngresso);
            QString cCartella = cIngresso ? QString::fromUtf8(cIngresso) : QString();
            if (!cCartella.startsWith(u'/'))
                cCartella = QStringLiteral("/");
            l.cCartella = QDir::cleanPath(cCartella);
            Segnala(stAutenticato);
        }
        break;
    case opElenca:
        if (rc == CURLE_OK)
            Segnala(stCartellaLetta);
        break;
    case opCarica:
        if (rc == CURLE_OK)
            Segnala(stCaricato);
        break;
    case opScarica:
        if (rc == CURLE_OK && !out.commit()) {
            l.nStato = ERRORE_FILE_LOCALE;
            l.cErrore = QStringLiteral("cannot write ") + l.cFileLocale;
        } else if (rc == CURLE_OK) {
            Segnala(stScaricato);
        }
        break;
    case opDimensione:
        if (rc == CURLE_OK) {
            curl_off_t n = -1;
            // Stays -1 when the server gave no size.
            curl.easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &n);
            l.nDimensione = qint64(n);
        }
        break;
    default:
        break;
    }
    // stPronto ends only operations without a final status of their own, such as folder change,
    // rename, delete and size.
    if (rc == CURLE_OK && l.nOperazione != opScarica && l.nOperazione != opCarica
        && l.nOperazione != opElenca && l.nOperazione != opConnetti)
        Segnala(stPronto);
}

QString TestoStatoFtp(int nStato)
{
    static const char* const testi[] = {
        "Ready", "The control connection is closed", "Connecting to the server...", "Connected",
        "Authentication in progress...", "User has been logged in successfully", "Changing current directory...",
        "Deleting file...", "Removing directory...", "Creating directory...", "Renaming file...",
        "Establishing data connection...", "Data connection established", "Retrieving directory info...",
        "Directory info retrieved", "Download in progress...", "Download complete", "Upload in progress...",
        "Upload complete"};
    // Out of range values give an empty text.
    if (nStato < 0 || nStato >= int(std::size(testi)))
        return {};
    return QString::fromLatin1(testi[nStato]);
}

QList<VoceFtp> LeggiElencoMlsd(const QByteArray& testo)
{
    QList<VoceFtp> l;
    // Each MLSD line holds facts split by ";", one space, then the name; only the first space
    // splits, so names may hold spaces. Only entries whose type is file are kept. Example:
    // "type=file;size=120; a b.txt" gives "a b.txt" of 120 bytes.
    for (QByteArray riga : testo.split('\n')) {
        riga = riga.trimmed();
        const qsizetype nSpazio = riga.indexOf(' ');
        if (nSpazio <= 0)
            continue;
        VoceFtp v;
        v.cNome = QString::fromUtf8(riga.mid(nSpazio + 1));
        bool lFile = false;
        for (const QByteArray& fatto : riga.left(nSpazio).split(';')) {
            const qsizetype nUguale = fatto.indexOf('=');
            if (nUguale <= 0)
                continue;
            const QByteArray chiave = fatto.left(nUguale).toLower(), valore = fatto.mid(nUguale + 1);
            if (chiave == "type")
                lFile = valore.toLower() == "file";
            else if (chiave == "size")
                v.nDimensione = valore.toLongLong();
            else if (chiave == "modify") {
                // The modify fact is UTC with optional fractions of a second, which left(14) cuts
                // off; the time is then turned into local time.
                QDateTime d = QDateTime::fromString(QString::fromLatin1(valore.left(14)), QStringLiteral("yyyyMMddHHmmss"));
                d.setTimeSpec(Qt::UTC);
                v.dDataOra = d.toLocalTime();
            }
        }
        if (lFile && !v.cNome.isEmpty())
            l.append(v);
    }
    return l;
}

} // namespace qv
