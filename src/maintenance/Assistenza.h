#pragma once
// The support service's local side: settings, protocol numbers, the request text file and
// archive, and the history of requests and replies (table ServizioAssistenza of Supporto.mdb).
// No window here: the forms bind these to their controls.

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

inline const QString TITOLO_ASSISTENZA = QStringLiteral("Servizio Assistenza");
inline const QString TITOLO_FORM_ASSISTENZA = QStringLiteral("Servizio assistenza");
inline const QString CARTELLA_INVIO = QStringLiteral("INVIO");
inline const QString CARTELLA_RICEZIONE = QStringLiteral("RICEZIONE");
inline const QString FILE_RICHIESTA = QStringLiteral("RICHIESTA.TMP");
inline const QString ARCHIVIO_ASSISTENZA = QStringLiteral("Quadrelvisto.KXB");
// The folder of the temporary folder into which replies are unpacked.
inline const QString NOME_CARTELLA_LAVORO_ASSISTENZA = QStringLiteral("Quadrelvisto");
inline const QString SUFFISSO_PROVA = QStringLiteral("PROVA");
inline const QString TESTO_PROVA = QStringLiteral(
    "Il messaggio di test trasmissione è stato ricevuto correttamente dal Servizio Assistenza!");

// Where the support service is: a section of the settings file. The password is kept scrambled.
struct ImpostazioniAssistenza {
    QString cServer;
    int nPorta = 21;
    QString cUtente;
    QString cPassword;
    QString cCartellaRadice;        // "ASSISTENZA/" is appended to it as it stands
    int nTempoMassimo = 30000;      // milliseconds
};
ImpostazioniAssistenza LeggiImpostazioniAssistenza();
void ScriviImpostazioniAssistenza(const ImpostazioniAssistenza& i);

// What remote assistance starts: a section of the settings file.
struct ImpostazioniTeleAssistenza {
    QString cComando;               // the program of a session; empty: none configured
    QStringList aArgomenti;
    QString cIndirizzo;             // the download of the alternative mode
    QString cProcesso = QStringLiteral("TeamViewer.exe");   // a running session to end first
};
ImpostazioniTeleAssistenza LeggiImpostazioniTeleAssistenza();
void ScriviImpostazioniTeleAssistenza(const ImpostazioniTeleAssistenza& i);

// Protocol number of a request made at dOra: the date digits, "-", and the seconds since
// midnight x 100 in single precision, as text with at most seven significant digits and the
// locale's decimal separator.
QString ProtocolloRichiesta(const QDateTime& dOra, const QLocale& locale = QLocale());
// Remote names of a protocol's archive.
QString NomeRemotoFinale(const QString& cProtocollo);      // Quadrelvisto-<p>.KXB
QString NomeRemotoTemporaneo(const QString& cProtocollo);  // _Quadrelvisto-<p>.TMP
// The protocol that a name of the replies folder carries.
QString ProtocolloDaNome(const QString& cNome);

// The request text file: "OGGETTO:", subject, "DESCRIZIONE:" (each with CR LF), then the text,
// in the Windows code page.
QByteArray TestoRichiesta(const QString& cOggetto, const QString& cDescrizione);
// The text after the line "DESCRIZIONE:" of such a file.
QString DescrizioneDaTesto(const QByteArray& testo);

// Packs the files into a zip archive cArchivio, each under its file name, keeping its date.
// False (and no archive left) on any failure.
bool CreaArchivioRichiesta(const QString& cArchivio, const QStringList& aFile);

// The company archive sent with a request: makes a backup set of the company cCodice into the
// folder cDestinazione (named Quadrelvisto.KXB). Set by the program; unset, no archive is made.
struct CopiaAssistenza {
    QString cMittente;          // "Servizio Assistenza"
    QString cDestinazione;
    QString cCodice;
    QString cDescrizione;
};
using EsecutoreCopiaAssistenza = std::function<void(const CopiaAssistenza&)>;
void ImpostaCopiaAssistenza(EsecutoreCopiaAssistenza f);
const EsecutoreCopiaAssistenza& CopiaAssistenzaCorrente();

// ---- History ---------------------------------------------------------------------------------

struct MessaggioAssistenza {
    long nID = 0;
    QString cUtente;
    QDateTime dDataOra;
    QString cProtocollo;
    QString cOggetto;
    QString cDescrizione;
    bool lAllegati = false;
    QString cTipo;               // "I" sent, "R" received
    QString cStato;              // "A" open, "C" closed
};

// One line of the history grid: a thread heading or a message.
struct RigaCronologia {
    bool lIntestazione = false;
    QString cMittente;           // message: the user, or "Assistenza"
    QString cMessaggio;          // heading: its text; message: date and text
    int nIcona = -1;             // 0 reply, 2 attachment, 3 closed thread, 4 sent; -1 none
    bool lAllegato = false;
    QString cProtocollo;
    QString cOggetto;
    bool lChiusa = false;
    unsigned nColore = 0;        // back colour, 0x00BBGGRR
};

struct Cronologia {
    QList<RigaCronologia> righe;
    bool lRichiesteAperte = false;
    bool lVuota = true;
};

// The history, newest activity first, each thread's messages in order. An unreadable
// database gives an empty history.
Cronologia CaricaCronologia();
// Every row of the protocol gets the state and the newest DataOra of the thread, on the open
// connection cConnessione.
void AggiornaStatoRichiesta(const QString& cConnessione, const QString& cProtocollo, const QString& cStato);
// Adds a row on the open connection; its ID.
long RegistraMessaggio(const QString& cConnessione, const MessaggioAssistenza& m);
// The protocols of this program's rows (upper case).
QStringList ProtocolliRegistrati(const QString& cConnessione);
// A reply with this protocol and time is already registered.
bool RispostaRegistrata(const QString& cConnessione, const QString& cProtocollo, const QDateTime& dDataOra);

} // namespace qv
