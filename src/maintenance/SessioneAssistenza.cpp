/*
 * Sends support requests and fetches the service's replies over an FTP session, keeping the local
 * support database in step. InviaRichiesta writes the request text, may have the installed backup
 * runner stage the company's archive, packs both into one archive and uploads it through
 * ApriSessioneFtp, InviaFile and ChiudiSessioneFtp. VerificaRisposte opens a session and
 * RiceviRisposte downloads, unpacks and registers each reply. Every FTP call is followed by
 * AttendiEventoFtp, which waits on the flags set by the Completata handler, so operations run
 * strictly one after another. The interruption flag and the bar state m_barra are shared by all
 * these steps.
 */
#include "maintenance/SessioneAssistenza.h"

#include "core/kxArchivioProgramma.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/kxSistema.h"
#include "core/kxTransazione.h"
#include "platform/FtpSession.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace qv {

namespace {

const QString MSG_CONNESSIONE = QStringLiteral(
    "Impossibile collegarsi al Servizio Assistenza: accertarsi di essere connessi ad internet, quindi ritentare!");
const QString MSG_INVIO_FALLITO = QStringLiteral(
    "L'invio della richiesta al Servizio Assistenza non è riuscito: la richiesta non è stata registrata, ritentare!");
const QString MSG_INVIATA = QStringLiteral("La richiesta al Servizio Assistenza è stata inviata con successo!");
const QString MSG_NESSUN_NUOVO = QStringLiteral("Nessun messaggio nuovo!");
const QString DB_SUPPORTO = QStringLiteral("dbSupporto");

// The work folder of the unpacked replies, emptied.
QString SvuotaCartellaLavoro()
{
    const QString c = CartellaTemporanea() + NOME_CARTELLA_LAVORO_ASSISTENZA;
    // Removed whole and recreated, so files of an earlier reply never count among this reply's
    // attachments.
    QDir(c).removeRecursively();
    QDir().mkpath(c);
    return c + u'/';
}

} // namespace

SessioneAssistenza::SessioneAssistenza(QObject* parent) : QObject(parent) {}

SessioneAssistenza::~SessioneAssistenza() = default;

double SessioneAssistenza::Secondi() const
{
    // Seconds since midnight on the program's clock, with a millisecond fraction; only differences
    // of it are used.
    return OrologioCorrente().Adesso().time().msecsSinceStartOfDay() / 1000.0;
}

void SessioneAssistenza::ImpostaBarra(qint64 nValore)
{
    // Clamped to the maximum, so step units never push the bar past full.
    m_barra.nValore = std::min(nValore, m_barra.nMassimo);
    emit BarraCambiata();
}

void SessioneAssistenza::Interrompi()
{
    // Outside a send or fetch there is nothing to interrupt. A busy transfer is aborted so its
    // wait ends, and the flag is read after each awaited event.
    if (!m_lInCorso)
        return;
    emit InfoUtente(QStringLiteral("Annullamento invio..."));
    if (m_ftp && m_ftp->Occupato())
        m_ftp->Interrompi();
    m_lInterrotto = true;
}

// ---- Session routines -----------------------------------------------------------------------

void SessioneAssistenza::ApriSessioneFtp(const QString& cCartella)
{
    emit InfoUtente(QStringLiteral("Connessione al server del Servizio assistenza..."));
    m_lEventoFtp = false;
    m_lErroreFtp = false;
    // The transfer library is loaded now, not with the program: a machine without it is told so
    // instead of seeing a connection that failed.
    QString cMotivo;
    // A missing library stops here with its own reason; the error flag then makes the later steps
    // do nothing.
    if (!FtpSession::LibreriaDisponibile(&cMotivo)) {
        m_lErroreFtp = true;
        MostraMessaggio(QStringLiteral("Impossibile collegarsi al Servizio Assistenza: ") + cMotivo + u'.', msOK | msAttenzione,
                        TITOLO_ASSISTENZA);
        return;
    }
    const ImpostazioniAssistenza imp = LeggiImpostazioniAssistenza();
    m_ftp = std::make_unique<FtpSession>();
    m_ftp->ImpostaServer(imp.cServer, imp.nPorta);
    m_ftp->ImpostaCredenziali(imp.cUtente, imp.cPassword);
    m_ftp->ImpostaTempoMassimo(imp.nTempoMassimo);
    m_ftp->ImpostaVelocitaMassima(m_nVelocitaMassima);
    // Completion of a close is ignored: ChiudiSessioneFtp never waits for it, so it must not leave
    // the event flag set for a later wait.
    connect(m_ftp.get(), &FtpSession::Completata, this, [this](int nOperazione, int nStato) {
        if (nOperazione == FtpSession::opChiudi)
            return;
        m_lEventoFtp = true;
        m_lErroreFtp = nStato != 0;
    });
    connect(m_ftp.get(), &FtpSession::Progresso, this, &SessioneAssistenza::MostraFigure);
    connect(m_ftp.get(), &FtpSession::StatoCambiato, this, [this](int n) { emit InfoFtp(TestoStatoFtp(n)); });

    // An empty server setting counts as unreachable without trying.
    bool lRaggiunto = !imp.cServer.isEmpty();
    if (lRaggiunto) {
        m_ftp->Connetti();
        AttendiEventoFtp();
        lRaggiunto = !m_lErroreFtp;
    }
    if (lRaggiunto) {
        AggiungiBarra(1000);
        m_ftp->CambiaCartella(imp.cCartellaRadice + QStringLiteral("ASSISTENZA/") + cCartella);
        AttendiEventoFtp();
        lRaggiunto = !m_lErroreFtp;
    }
    if (lRaggiunto) {
        AggiungiBarra(1000);
        return;
    }
    // The connection message is skipped after a user interruption.
    m_lErroreFtp = true;
    if (!m_lInterrotto)
        MostraMessaggio(MSG_CONNESSIONE, msOK | msAttenzione, TITOLO_ASSISTENZA);
}

void SessioneAssistenza::AttendiEventoFtp()
{
    if (!m_ftp)
        return;
    // The flag is tested before each loop: a completion emitted before the wait has already set
    // it, and a loop started then would wait for an event that never comes. The quit is queued so
    // it reaches the loop once it runs. The flag is reset so the next operation waits afresh.
    while (!m_lEventoFtp) {
        QEventLoop ciclo;
        connect(m_ftp.get(), &FtpSession::Completata, &ciclo, &QEventLoop::quit, Qt::QueuedConnection);
        ciclo.exec();
    }
    m_lEventoFtp = false;
}

void SessioneAssistenza::InviaFile(const QString& cFileLocale, const QString& cProtocollo)
{
    if (m_lErroreFtp || !m_ftp)
        return;
    emit InfoUtente(QStringLiteral("Invio archivi al Servizio Assistenza in corso..."));
    // Start time for the speed and remaining-time figures.
    m_nInizioTrasferimento = Secondi();
    // The upload goes under a temporary name first, so no partial archive ever carries the final
    // name.
    const QString cTemporaneo = NomeRemotoTemporaneo(cProtocollo);
    // The completion always comes, also after an interruption.
    m_ftp->Carica(cFileLocale, cTemporaneo);
    AttendiEventoFtp();
    AggiungiBarra(1000);
    bool lCompleto = !m_lErroreFtp && !m_lInterrotto;
    if (lCompleto) {
        // Only a whole file takes the final name.
        m_ftp->Dimensione(cTemporaneo);
        AttendiEventoFtp();
        // The remote size must equal the local file's size before the rename.
        lCompleto = !m_lErroreFtp && !m_lInterrotto && m_ftp->DimensioneRemota() == QFileInfo(cFileLocale).size();
    }
    if (lCompleto) {
        m_ftp->Rinomina(cTemporaneo, NomeRemotoFinale(cProtocollo));
        AttendiEventoFtp();
        AggiungiBarra(1000);
        if (!m_lErroreFtp)
            return;
    }
    // An interrupted or failed upload leaves nothing on the server.
    m_ftp->Elimina(cTemporaneo);
    AttendiEventoFtp();
    m_lErroreFtp = true;
    // On failure the bar jumps near its end: the archive size plus 3000 of the 5000 step units.
    if (m_barra.lVisibile)
        ImpostaBarra(m_nByteTotali + 3000);
}

void SessioneAssistenza::ChiudiSessioneFtp()
{
    emit InfoUtente(QStringLiteral("Disconnessione dal server del Servizio assistenza..."));
    if (m_ftp && !m_ftp->Occupato())
        m_ftp->Chiudi();
    AggiungiBarra(1000);
}

void SessioneAssistenza::RilasciaFtp() { m_ftp.reset(); }

// ---- Transfer figures -----------------------------------------------------------------------

void SessioneAssistenza::MostraFigure(qint64 nByte)
{
    if (m_barra.lVisibile) {
        ImpostaBarra(m_barra.nScostamento + nByte);
        // When receiving, the offset holds the bytes of earlier files, so the figures cover the
        // whole fetch; when sending, only the current file's bytes are counted.
        const qint64 nContati = m_lRicezione ? m_barra.nScostamento + nByte : nByte;
        emit InfoFtp(FigureTrasferimento(nContati, m_barra.nMassimo, Secondi() - m_nInizioTrasferimento));
    }
    emit ByteTrasferiti(nByte);
}

QString FigureTrasferimento(qint64 nContati, qint64 nMassimo, double nTrascorsi)
{
    const QLocale it(QLocale::Italian, QLocale::Italy);
    // Example: 512000 of 1024000 bytes after 10 s gives "50% (50,0 Kb/Sec) 500 Kb" with the
    // Italian decimal comma, and the remaining time 10*1024000/512000 - 10 = 10 adds ", 10 sec". A
    // zero maximum or elapsed time gives 0 percent or 0 speed instead of a division by zero.
    const int nPercento = nMassimo > 0 ? int(std::floor(double(nContati) / double(nMassimo) * 100.0)) : 0;
    const double nVelocita = nTrascorsi > 0 ? double(nContati) / nTrascorsi / 1024.0 : 0.0;
    QString c = QString::number(nPercento) + QStringLiteral("% (") + it.toString(nVelocita, 'f', 1) +
                QStringLiteral(" Kb/Sec) ") + it.toString(std::round(double(nMassimo - nContati) / 1024.0), 'f', 0) +
                QStringLiteral(" Kb");
    // The estimate appears only after 5 seconds and while the transfer is partial; 130 s left
    // reads "2 min 10 sec", 120 s reads "2 min ".
    if (nTrascorsi > 5 && nContati > 0 && nContati < nMassimo) {
        const long nResto = std::lrint(nTrascorsi * double(nMassimo) / double(nContati) - nTrascorsi);
        if (nResto > 0) {
            c += QStringLiteral(", ");
            if (nResto / 60 > 0)
                c += QString::number(nResto / 60) + QStringLiteral(" min ");
            if (nResto % 60 != 0)
                c += QString::number(nResto % 60) + QStringLiteral(" sec");
        }
    }
    return c;
}

// ---- Sending --------------------------------------------------------------------------------

bool SessioneAssistenza::PreparaArchiviAssistenza(const RichiestaAssistenza& r)
{
    const QString cCartella = CartellaTemporanea() + QStringLiteral("KXtmp");
    // Points the backup's temporary folder at KXtmp so the runner stages and packs there;
    // InviaRichiesta finds the archive through the same path.
    Percorso(pTemporaneaBackup, cCartella + u'/');
    QDir(cCartella).removeRecursively();
    QDir().mkpath(cCartella);
    // Without an installed runner nothing is made, and the check below fails.
    if (const EsecutoreCopiaAssistenza& f = CopiaAssistenzaCorrente())
        f({TITOLO_ASSISTENZA, cCartella + u'/', r.cCodice, r.cDescrizioneAzienda});
    // Success is judged only by the archive being present.
    return QFileInfo::exists(cCartella + u'/' + ARCHIVIO_ASSISTENZA);
}

bool SessioneAssistenza::InviaRichiesta(RichiestaAssistenza& r)
{
    m_lInCorso = true;
    m_lInterrotto = false;
    m_lErroreFtp = false;
    m_lRicezione = false;
    // The test suffix is added once, even when the same request is sent again.
    if (r.lProva && !r.cProtocollo.contains(SUFFISSO_PROVA))
        r.cProtocollo += SUFFISSO_PROVA;
    emit InfoUtente(QStringLiteral("Preparazione richiesta assistenza in corso..."));

    QString cCartellaRichiesta = ConBarraFinale(Percorso(pDitta));
    // The request text goes in the company folder when it exists, else in the temporary folder.
    if (cCartellaRichiesta.isEmpty() || !QFileInfo(cCartellaRichiesta).isDir())
        cCartellaRichiesta = CartellaTemporanea();
    const QString cFileRichiesta = cCartellaRichiesta + FILE_RICHIESTA;
    const QString cArchivio = CartellaTemporanea() + ARCHIVIO_ASSISTENZA;
    const QString cLavoro = CartellaTemporanea() + QStringLiteral("KXtmp");
    // Whatever the end of the send: the request text, the request archive and the copy of the
    // company's archives go.
    struct Pulizia {
        QStringList file;
        QString cCartella;
        // Runs on every return and on exceptions, so the request text, the packed archive and the
        // staged copy never stay behind.
        ~Pulizia()
        {
            for (const QString& f : std::as_const(file))
                QFile::remove(f);
            QDir(cCartella).removeRecursively();
        }
    } pulizia{{cFileRichiesta, cArchivio}, cLavoro};
    // Leftovers of an earlier attempt go before writing.
    QFile::remove(cFileRichiesta);
    QFile::remove(cArchivio);
    const QString cDescrizione = r.lProva ? TESTO_PROVA : r.cDescrizione;
    bool lPronto = false;
    {
        QFile f(cFileRichiesta);
        lPronto = f.open(QIODevice::WriteOnly) && f.write(TestoRichiesta(r.cOggetto, cDescrizione)) >= 0;
    }
    // A failed staging sends the request without archives; the caller sees the change through r.
    if (lPronto && r.lInviaArchivi && !PreparaArchiviAssistenza(r))
        r.lInviaArchivi = false;
    if (lPronto) {
        emit InfoUtente(QStringLiteral("Attendere prego, compressione archivi..."));
        QStringList aFile = {cFileRichiesta};
        if (r.lInviaArchivi)
            aFile << ConBarraFinale(Percorso(pTemporaneaBackup)) + ARCHIVIO_ASSISTENZA;
        lPronto = CreaArchivioRichiesta(cArchivio, aFile);
    }
    bool lRaggiunto = false;
    if (lPronto && !m_lInterrotto) {
        m_nByteTotali = QFileInfo(cArchivio).size();
        // The bar spans the archive's size plus 5000 units, one for each of the five
        // AggiungiBarra(1000) calls on a successful send: connect, folder change, upload, rename,
        // close.
        m_barra = {m_nByteTotali + 5000, 0, 2000, true};
        emit BarraCambiata();
        ApriSessioneFtp(r.lProva ? CARTELLA_RICEZIONE : CARTELLA_INVIO);
        lRaggiunto = !m_lErroreFtp;
        // InviaFile returns at once when the connection failed.
        InviaFile(cArchivio, r.cProtocollo);
        ChiudiSessioneFtp();
        RilasciaFtp();
    }
    m_barra.lVisibile = false;
    emit BarraCambiata();
    emit InfoUtente(QString());
    emit InfoFtp(QString());
    QFile::remove(cArchivio);

    // Sent means prepared, connected, uploaded and renamed without error or interruption.
    bool lInviata = lPronto && lRaggiunto && !m_lErroreFtp && !m_lInterrotto;
    if (lInviata) {
        QFile::remove(cFileRichiesta);
        MessaggioAssistenza m;
        m.cUtente = r.cUtente;
        m.dDataOra = OrologioCorrente().Adesso();
        // Milliseconds dropped; the record keeps the time to the second.
        m.dDataOra.setTime(QTime(m.dDataOra.time().hour(), m.dDataOra.time().minute(), m.dDataOra.time().second()));
        m.cProtocollo = r.cProtocollo;
        m.cOggetto = r.cOggetto.left(50);
        m.cDescrizione = cDescrizione;
        m.lAllegati = r.lInviaArchivi;
        m.cTipo = QStringLiteral("I");
        m.cStato = QStringLiteral("A");
        try {
            ApriDatabase(pSupporto, QStringLiteral("Supporto"), DB_SUPPORTO);
            {
                // The message and the request's new state "A" are written in one transaction.
                Transazione t(DB_SUPPORTO);
                RegistraMessaggio(DB_SUPPORTO, m);
                AggiornaStatoRichiesta(DB_SUPPORTO, r.cProtocollo, QStringLiteral("A"));
                t.Conferma();
            }
            ChiudiDatabase(DB_SUPPORTO);
        } catch (const std::exception& e) {
            if (DatabaseAperto(DB_SUPPORTO))
                ChiudiDatabase(DB_SUPPORTO);
            MostraMessaggio(QStringLiteral("La richiesta è stata inviata ma non è stato possibile registrarla "
                                           "nella cronologia:\r\n") + QString::fromUtf8(e.what()),
                            msOK | msAttenzione, TITOLO_FORM_ASSISTENZA);
            m_lInCorso = false;
            // The archive reached the server, so the send still counts as done although the record
            // failed.
            return true;
        }
        MostraMessaggio(MSG_INVIATA, msOK | msInformazione, TITOLO_FORM_ASSISTENZA);
    } else if (!m_lInterrotto && (lRaggiunto || !lPronto)) {
        MostraMessaggio(MSG_INVIO_FALLITO, msOK | msAttenzione, TITOLO_ASSISTENZA);
    }
    m_lInCorso = false;
    return lInviata;
}

// ---- Replies --------------------------------------------------------------------------------

int SessioneAssistenza::VerificaRisposte(bool lRichiesteAperte, bool lCronologiaVuota)
{
    // Nothing awaited: the message says whether no request was ever sent or all were answered, and
    // no connection is made.
    if (!lRichiesteAperte) {
        MostraMessaggio(QStringLiteral("Non sono attesi messaggi dal Servizio Assistenza: ") +
                            (lCronologiaVuota ? QStringLiteral("non è stata inviata nessuna richiesta!")
                                              : QStringLiteral("tutte le richieste inviate hanno avuto risposta.")),
                        msOK | msInformazione, TITOLO_ASSISTENZA);
        return 0;
    }
    if (MostraMessaggio(QStringLiteral("Si stanno per ricercare risposte alle richieste inviate al Servizio "
                                       "Assistenza: accertarsi di essere connessi internet!\r\n\r\nSelezionare OK "
                                       "per continuare, altrimenti ANNULLA per rinunciare."),
                        msOKAnnulla | msInformazione, TITOLO_ASSISTENZA) != mrOK)
        return 0;
    m_lInCorso = true;
    m_lInterrotto = false;
    m_lErroreFtp = false;
    int n = 0;
    // A database that cannot be opened is not reported; the check below then skips the fetch and 0
    // is returned.
    try {
        ApriDatabase(pSupporto, QStringLiteral("Supporto"), DB_SUPPORTO);
    } catch (const std::exception&) {
    }
    if (DatabaseAperto(DB_SUPPORTO)) {
        ApriSessioneFtp(CARTELLA_RICEZIONE);
        if (!m_lErroreFtp)
            n = RiceviRisposte();
        ChiudiSessioneFtp();
        RilasciaFtp();
        ChiudiDatabase(DB_SUPPORTO);
    }
    m_lInCorso = false;
    return n;
}

int SessioneAssistenza::RiceviRisposte()
{
    emit InfoUtente(QStringLiteral("Ricerca nuovi messaggi..."));
    m_ftp->Elenca();
    AttendiEventoFtp();
    QList<VoceFtp> voci;
    m_nByteTotali = 0;
    if (!m_lErroreFtp) {
        const QStringList aNote = ProtocolliRegistrati(DB_SUPPORTO);
        // Only files whose protocol is registered locally are fetched; their sizes add up to the
        // bar's total.
        for (const VoceFtp& v : std::as_const(m_ftp->ElencoFile())) {
            if (!aNote.contains(ProtocolloDaNome(v.cNome)))
                continue;
            voci.append(v);
            m_nByteTotali += v.nDimensione;
        }
    }
    const int n = int(voci.size());
    if (n == 0) {
        MostraMessaggio(MSG_NESSUN_NUOVO, msOK | msInformazione, TITOLO_ASSISTENZA);
        return 0;
    }
    const QString cDomanda = QString::number(n) + (n == 1 ? QStringLiteral(" nuovo messaggio") : QStringLiteral(" nuovi messaggi")) +
                             QStringLiteral(" dal Servizio Assistenza.\r\nSi desidera riceverl") +
                             (n == 1 ? QStringLiteral("o") : QStringLiteral("i")) + QStringLiteral(" adesso?");
    if (MostraMessaggio(cDomanda, msSINO | msInformazione, TITOLO_ASSISTENZA) != mrSI)
        return 0;

    m_barra = {m_nByteTotali, 0, 0, true};
    emit BarraCambiata();
    m_lRicezione = true;
    m_nInizioTrasferimento = Secondi();
    // nPausa is the time spent after each download on unpacking, registering and marking; adding
    // it to the start time keeps it out of the speed figure.
    double nPausa = 0;
    int nRicevuti = 0, nFalliti = 0;
    for (int i = 0; i < n; ++i) {
        const VoceFtp& v = voci[i];
        emit InfoUtente(QStringLiteral("Ricezione %1 di %2 messaggi in corso...").arg(i + 1).arg(n));
        m_nInizioTrasferimento += nPausa;
        const QString cLocale = CartellaTemporanea() + v.cNome;
        m_ftp->Scarica(v.cNome, cLocale);
        AttendiEventoFtp();
        const double t = Secondi();
        bool lOk = !m_lErroreFtp;
        // The offset advances by the listed size even for a failed download, so the bar stays in
        // step with the total.
        m_barra.nScostamento += v.nDimensione;
        ImpostaBarra(m_barra.nScostamento);

        // Each reply is registered and committed before the server copy is marked or removed;
        // one that cannot be read stays on the server for the next fetch.
        const QString cLavoro = SvuotaCartellaLavoro();
        const QString cTesto = cLavoro + FILE_RICHIESTA;
        lOk = lOk && EstraiVociArchivio(cLocale, cLavoro, QString()) >= 0 && QFileInfo(cTesto).isFile();
        if (lOk) {
            MessaggioAssistenza m;
            QFile f(cTesto);
            lOk = f.open(QIODevice::ReadOnly);
            const QByteArray testo = f.readAll();
            f.close();
            // Date from the unpacked text's file date, time of day from the server's listing.
            m.dDataOra = QDateTime(QFileInfo(cTesto).lastModified().date(), v.dDataOra.time());
            QFile::remove(cTesto);
            m.cProtocollo = ProtocolloDaNome(v.cNome);
            m.cDescrizione = DescrizioneDaTesto(testo);
            // With the text removed, anything left in the freshly emptied work folder counts as
            // attachments.
            m.lAllegati = !QDir(cLavoro).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
            m.cTipo = QStringLiteral("R");
            m.cStato = QStringLiteral("C");
            try {
                Transazione t(DB_SUPPORTO);
                // A reply already registered with the same protocol and time is not added twice
                // when fetched again; the request is still marked closed.
                if (!RispostaRegistrata(DB_SUPPORTO, m.cProtocollo, m.dDataOra))
                    RegistraMessaggio(DB_SUPPORTO, m);
                AggiornaStatoRichiesta(DB_SUPPORTO, m.cProtocollo, QStringLiteral("C"));
                t.Conferma();
            } catch (const std::exception&) {
                lOk = false;
            }
        }
        if (lOk) {
            ++nRicevuti;
            // Test replies are deleted from the server, the others kept under a "__" prefix.
            if (v.cNome.toUpper().contains(SUFFISSO_PROVA))
                m_ftp->Elimina(v.cNome);
            else
                m_ftp->Rinomina(v.cNome, QStringLiteral("__") + v.cNome);
            AttendiEventoFtp();
        } else {
            ++nFalliti;
        }
        nPausa = Secondi() - t;
    }
    m_barra.lVisibile = false;
    m_lRicezione = false;
    emit BarraCambiata();
    // Failed replies stay untouched on the server and are only counted here.
    if (nFalliti > 0)
        MostraMessaggio(QStringLiteral("Non è stato possibile ricevere %1 messaggi dal Servizio Assistenza: "
                                       "restano sul server e saranno ricercati alla prossima verifica.")
                            .arg(nFalliti),
                        msOK | msAttenzione, TITOLO_ASSISTENZA);
    return nRicevuti;
}

} // namespace qv
