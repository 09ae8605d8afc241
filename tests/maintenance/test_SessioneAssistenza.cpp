// Requests and replies through a real FTP server on the loopback address: a request lands under
// its final name and is registered; a transmission test comes back as a reply, closes its
// thread and is removed; replies of other installations and read marks are left alone; an
// interrupted upload, a dead port and an unreadable reply leave a consistent history.
#include "AmbienteAssistenza.h"
#include "core/kxArchivioProgramma.h"
#include "core/kxSistema.h"
#include "maintenance/SessioneAssistenza.h"
#include "platform/FtpSession.h"

#include <QFileInfo>

using namespace qv;
using qvtest::RisposteMessaggi;

namespace {

// The fixture supplies the loopback server, the work folder c, the recorded company copies and the
// Righe query over the message history.
class InvioAssistenza : public qvtest::AmbienteAssistenza {
protected:
    // lProva sends a transmission test; lArchivi asks for the company's archive to be attached.
    // The protocol becomes part of the remote file name, as in Quadrelvisto-20240515-3600000.KXB.
    RichiestaAssistenza Richiesta(bool lProva, bool lArchivi)
    {
        RichiestaAssistenza r;
        r.cMittente = QStringLiteral("Studio Rossi");
        r.cUtente = QStringLiteral("mario");
        r.cOggetto = QStringLiteral("Stampa bilancio");
        r.cDescrizione = QStringLiteral("La stampa del bilancio si interrompe alla seconda pagina.");
        r.cProtocollo = QStringLiteral("20240515-3600000");
        r.lProva = lProva;
        r.lInviaArchivi = lArchivi;
        r.cCodice = QStringLiteral("ROSSI");
        r.cDescrizioneAzienda = QStringLiteral("Rossi S.r.l.");
        return r;
    }
    // The entries of an archive.
    QStringList Voci(const QString& cArchivio)
    {
        // Each archive is extracted into its own folder under voci. Names come back sorted, so
        // comparisons do not depend on archive order. A negative result from the extraction fails
        // the test.
        const QString cCartella = c.File("voci/" + QFileInfo(cArchivio).fileName());
        EXPECT_GE(EstraiVociArchivio(cArchivio, cCartella, QString()), 0);
        return QDir(cCartella).entryList(QDir::Files, QDir::Name);
    }
    // A reply of the service: an archive holding RICHIESTA.TMP and the further files.
    void Risposta(const QString& cNome, const QString& cTesto, const QStringList& aAltri = {})
    {
        // Builds a reply as the service would: RICHIESTA.TMP holds an empty subject and the given
        // text, the further files hold "allegato". The archive is written straight into the
        // server's RICEZIONE folder under cNome.
        const QString cCartella = c.File("servizio/" + cNome + "/");
        QDir().mkpath(cCartella);
        QFile f(cCartella + FILE_RICHIESTA);
        f.open(QIODevice::WriteOnly);
        f.write(TestoRichiesta(QString(), cTesto));
        f.close();
        QStringList aFile = {cCartella + FILE_RICHIESTA};
        for (const QString& a : aAltri)
            aFile << c.Scrivi("servizio/" + cNome + "/" + a, "allegato");
        ASSERT_TRUE(CreaArchivioRichiesta(server.File("ASSISTENZA/RICEZIONE/" + cNome), aFile));
    }

    SessioneAssistenza s;
};

// The exact text shown to the user after a successful send. The tests compare the dialog texts
// against it.
const QString INVIATA = QStringLiteral("La richiesta al Servizio Assistenza è stata inviata con successo!");
const QString CONNESSIONE = QStringLiteral(
    "Impossibile collegarsi al Servizio Assistenza: accertarsi di essere connessi ad internet, quindi ritentare!");

} // namespace

TEST_F(InvioAssistenza, UnaRichiestaArrivaColSuoNomeEVieneRegistrata)
{
    RisposteMessaggi risposte;
    RichiestaAssistenza r = Richiesta(false, true);
    ASSERT_TRUE(s.InviaRichiesta(r));

    // The request lands in INVIO under its final name. Nothing appears in RICEZIONE, because it is
    // not a transmission test.
    EXPECT_EQ(server.FileIn("ASSISTENZA/INVIO"), QStringList{"Quadrelvisto-20240515-3600000.KXB"});
    EXPECT_TRUE(server.FileIn("ASSISTENZA/RICEZIONE").isEmpty());
    // The company archive travels next to the request text.
    EXPECT_EQ(Voci(server.File("ASSISTENZA/INVIO/Quadrelvisto-20240515-3600000.KXB")),
              QStringList({"Quadrelvisto.KXB", "RICHIESTA.TMP"}));
    QFile t(c.File("voci/Quadrelvisto-20240515-3600000.KXB/RICHIESTA.TMP"));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), TestoRichiesta(r.cOggetto, r.cDescrizione));
    // Exactly one company copy was asked for, for code ROSSI, with the service as sender.
    ASSERT_EQ(copie.size(), 1);
    EXPECT_EQ(copie[0].cCodice, "ROSSI");
    EXPECT_EQ(copie[0].cMittente, "Servizio Assistenza");

    // One history row: type I, state A, the protocol, user, subject and one attachment.
    EXPECT_EQ(Righe("Tipo || Stato || ' ' || Protocollo || ' ' || Utente || ' ' || Oggetto || ' ' || Allegati"),
              QStringList{"IA 20240515-3600000 mario Stampa bilancio 1"});
    EXPECT_EQ(risposte.Testi(), QStringList{INVIATA});
    // No work file is left behind.
    EXPECT_FALSE(QFileInfo::exists(Temp(ARCHIVIO_ASSISTENZA)));
    EXPECT_FALSE(QFileInfo::exists(c.File("ditta/RICHIESTA.TMP")));
    EXPECT_FALSE(s.Barra().lVisibile);
}

TEST_F(InvioAssistenza, SenzaCopiaDellaDittaLaRichiestaPartePrivaDiAllegato)
{
    RisposteMessaggi risposte;
    // The company copy fails, yet the send still succeeds. InviaRichiesta clears lInviaArchivi in
    // the caller's request, and only the text is archived.
    lCopiaRiesce = false;
    RichiestaAssistenza r = Richiesta(false, true);
    ASSERT_TRUE(s.InviaRichiesta(r));
    EXPECT_FALSE(r.lInviaArchivi);
    EXPECT_EQ(Voci(server.File("ASSISTENZA/INVIO/Quadrelvisto-20240515-3600000.KXB")), QStringList{"RICHIESTA.TMP"});
    EXPECT_EQ(Righe("Allegati"), QStringList{"false"});
}

TEST_F(InvioAssistenza, UnaProvaTornaComeRispostaEChiudeLaDiscussione)
{
    // Three dialog answers are queued; the third, mrSI, accepts the question that offers to
    // receive the new message.
    RisposteMessaggi risposte({mrOK, mrOK, mrSI});
    RichiestaAssistenza r = Richiesta(true, false);
    ASSERT_TRUE(s.InviaRichiesta(r));
    // A test gets PROVA appended to its protocol. It is written to RICEZIONE, so it comes back as
    // a reply.
    EXPECT_EQ(r.cProtocollo, "20240515-3600000PROVA");
    EXPECT_EQ(server.FileIn("ASSISTENZA/RICEZIONE"), QStringList{"Quadrelvisto-20240515-3600000PROVA.KXB"});
    EXPECT_EQ(Righe(), QStringList{"I A 20240515-3600000PROVA"});

    // Beside it: another installation's reply, a read mark and an upload name.
    for (const char* n : {"Quadrelvisto-19990101-1.KXB", "__Quadrelvisto-20240515-3600000PROVA.KXB",
                          "_Quadrelvisto-20240515-3600000PROVA.TMP"})
        c.Scrivi("x", "y"), QFile::copy(c.File("x"), server.File(QStringLiteral("ASSISTENZA/RICEZIONE/") + n));

    // Only the test is counted. Receiving it closes the request row and adds a closed reply row
    // with TESTO_PROVA and no attachments.
    EXPECT_EQ(s.VerificaRisposte(true, false), 1);
    const QStringList testi = risposte.Testi();
    ASSERT_EQ(testi.size(), 3);
    EXPECT_EQ(testi[2], "1 nuovo messaggio dal Servizio Assistenza.\r\nSi desidera riceverlo adesso?");
    EXPECT_EQ(Righe(), QStringList({"I C 20240515-3600000PROVA", "R C 20240515-3600000PROVA"}));
    EXPECT_EQ(Righe("Descrizione || '|' || Allegati")[1], TESTO_PROVA + "|0");
    // The test is gone from the server; the others are untouched.
    EXPECT_EQ(server.FileIn("ASSISTENZA/RICEZIONE"),
              QStringList({"Quadrelvisto-19990101-1.KXB", "_Quadrelvisto-20240515-3600000PROVA.TMP",
                           "__Quadrelvisto-20240515-3600000PROVA.KXB"}));
}

TEST_F(InvioAssistenza, LeRisposteVengonoRegistrateEMarcateComeLette)
{
    const QDate g(2024, 5, 15);
    for (const char* p : {"P1", "P2"}) {
        MessaggioAssistenza m;
        m.cUtente = "mario";
        m.dDataOra = QDateTime(g, QTime(9, 0));
        m.cProtocollo = p;
        m.cTipo = "I";
        m.cStato = "A";
        Registra(m);
    }
    // P1 comes with one extra file and P2 with none; the attachment counts in the history read 1
    // and 0.
    Risposta("Quadrelvisto-P1.KXB", "Risposta uno", {"guida.pdf"});
    Risposta("Quadrelvisto-P2.KXB", "Risposta due");

    RisposteMessaggi risposte({mrOK, mrSI});
    EXPECT_EQ(s.VerificaRisposte(true, false), 2);
    EXPECT_EQ(risposte.Testi()[1], "2 nuovi messaggi dal Servizio Assistenza.\r\nSi desidera riceverli adesso?");
    QStringList righe = Righe("Tipo || Stato || ' ' || Protocollo || ' ' || ifnull(Descrizione,'') || ' ' || Allegati");
    righe.sort();
    // Both requests become closed, with empty descriptions, and each gets a closed reply row
    // carrying its text.
    EXPECT_EQ(righe, QStringList({"IC P1  0", "IC P2  0", "RC P1 Risposta uno 1", "RC P2 Risposta due 0"}));
    // Read replies stay on the server, renamed with the __ prefix.
    EXPECT_EQ(server.FileIn("ASSISTENZA/RICEZIONE"),
              QStringList({"__Quadrelvisto-P1.KXB", "__Quadrelvisto-P2.KXB"}));

    // Every thread closed: the next check connects to nothing.
    RisposteMessaggi dopo;
    // With no open request the check returns 0 and tells the user so, without connecting.
    EXPECT_EQ(s.VerificaRisposte(false, false), 0);
    EXPECT_EQ(dopo.Testi(), QStringList{"Non sono attesi messaggi dal Servizio Assistenza: tutte le richieste "
                                        "inviate hanno avuto risposta."});
}

TEST_F(InvioAssistenza, UnaRispostaIlleggibileRestaSulServerENonVieneRegistrata)
{
    MessaggioAssistenza m;
    m.dDataOra = QDateTime(QDate(2024, 5, 15), QTime(9, 0));
    m.cTipo = "I";
    m.cStato = "A";
    for (const char* p : {"P1", "P2"}) {
        m.cProtocollo = p;
        Registra(m);
    }
    c.Scrivi("rotto", "non è un archivio");
    // A file that is not an archive stands as the reply to P1.
    QFile::copy(c.File("rotto"), server.File("ASSISTENZA/RICEZIONE/Quadrelvisto-P1.KXB"));
    Risposta("Quadrelvisto-P2.KXB", "Buona");

    RisposteMessaggi risposte({mrOK, mrSI});
    // Only P2 is received. P1 stays open in the history, its file keeps its name on the server,
    // and the user is told one message could not be received.
    EXPECT_EQ(s.VerificaRisposte(true, false), 1);
    EXPECT_EQ(Righe(), QStringList({"I A P1", "I C P2", "R C P2"}));
    EXPECT_EQ(server.FileIn("ASSISTENZA/RICEZIONE"), QStringList({"Quadrelvisto-P1.KXB", "__Quadrelvisto-P2.KXB"}));
    EXPECT_TRUE(risposte.Testi().last().startsWith("Non è stato possibile ricevere 1 messaggi"));
}

TEST_F(InvioAssistenza, SenzaRisposteNoteNessunMessaggioNuovo)
{
    MessaggioAssistenza m;
    m.dDataOra = QDateTime(QDate(2024, 5, 15), QTime(9, 0));
    m.cProtocollo = "P1";
    m.cTipo = "I";
    m.cStato = "A";
    Registra(m);
    // A reply to a protocol never sent and a reply already marked read: neither is new, so the
    // history keeps only the open P1.
    Risposta("Quadrelvisto-ALTRO.KXB", "di un altro");
    Risposta("__Quadrelvisto-P1.KXB", "già letta");
    RisposteMessaggi risposte({mrOK});
    EXPECT_EQ(s.VerificaRisposte(true, false), 0);
    EXPECT_EQ(risposte.Testi().last(), "Nessun messaggio nuovo!");
    EXPECT_EQ(Righe(), QStringList{"I A P1"});

    RisposteMessaggi nessuna;
    // With the second flag set the check reports that no request was sent, although P1 is still
    // open.
    EXPECT_EQ(s.VerificaRisposte(false, true), 0);
    EXPECT_EQ(nessuna.Testi(), QStringList{"Non sono attesi messaggi dal Servizio Assistenza: non è stata inviata "
                                           "nessuna richiesta!"});
}

TEST_F(InvioAssistenza, UnCaricamentoInterrottoNonLasciaNulla)
{
    RisposteMessaggi risposte;
    // A company archive big enough to be stopped on its way.
    ImpostaCopiaAssistenza([](const CopiaAssistenza& k) {
        // Replaces the company copy with a 3000000-byte file whose bytes vary with their index, so
        // the upload lasts long enough to be stopped.
        QFile f(k.cDestinazione + ARCHIVIO_ASSISTENZA);
        f.open(QIODevice::WriteOnly);
        QByteArray b(3000000, '\0');
        for (qsizetype i = 0; i < b.size(); ++i)
            b[i] = char((i * 2654435761u) >> 13);
        f.write(b);
    });
    s.ImpostaVelocitaMassima(200000);
    // The first transferred-bytes signal interrupts the send.
    QObject::connect(&s, &SessioneAssistenza::ByteTrasferiti, &s, [this](qint64) { s.Interrompi(); });
    RichiestaAssistenza r = Richiesta(false, true);
    // An interrupted send returns false and shows no message. It leaves nothing on the server, in
    // the history or in the temporary folder.
    EXPECT_FALSE(s.InviaRichiesta(r));
    EXPECT_TRUE(s.Interrotto());
    EXPECT_TRUE(server.FileIn("ASSISTENZA/INVIO").isEmpty());
    EXPECT_TRUE(Righe().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Temp(ARCHIVIO_ASSISTENZA)));
    EXPECT_TRUE(risposte.Testi().isEmpty());
}

TEST_F(InvioAssistenza, UnaPortaChiusaDaIlMessaggioDiConnessione)
{
    // Two answers are queued, but only the connection message may appear.
    Impostazioni(qvtest::PortaChiusa());
    RisposteMessaggi risposte({mrOK, mrOK});
    RichiestaAssistenza r = Richiesta(false, false);
    EXPECT_FALSE(s.InviaRichiesta(r));
    EXPECT_EQ(risposte.Testi(), QStringList{CONNESSIONE});
    EXPECT_TRUE(Righe().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Temp(ARCHIVIO_ASSISTENZA)));
    EXPECT_FALSE(QFileInfo::exists(c.File("ditta/RICHIESTA.TMP")));
}

// The transfer library is loaded at the first send: a machine without it is told that, not
// that the connection failed, and nothing is registered or left behind.
TEST_F(InvioAssistenza, SenzaLaLibreriaDiTrasferimentoLoDiceAllInvio)
{
    Ripristini ripristini;
    // The library file name is replaced by one that does not exist. Ripristini puts the original
    // back when Esegui runs or when it goes out of scope.
    ripristini.Sostituisci(FtpSession::ImpostaFileLibreria, QStringLiteral("libquadrelvisto-assente.so.0"));
    RisposteMessaggi risposte({mrOK, mrOK});
    RichiestaAssistenza r = Richiesta(false, false);
    EXPECT_FALSE(s.InviaRichiesta(r));
    ASSERT_FALSE(risposte.Testi().isEmpty());
    EXPECT_TRUE(risposte.Testi().constFirst().startsWith(
        QStringLiteral("Impossibile collegarsi al Servizio Assistenza: la libreria per il trasferimento dei file "
                       "(libquadrelvisto-assente.so.0) non è installata su questo computer o non si può caricare: va "
                       "installato il pacchetto libcurl4 (")))
        << risposte.Testi().join(u'\n').toStdString();
    // The generic connection message must not follow the library message.
    EXPECT_FALSE(risposte.Testi().contains(CONNESSIONE));
    EXPECT_TRUE(Righe().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Temp(ARCHIVIO_ASSISTENZA)));

    // With the library back the request goes.
    ripristini.Esegui();
    RisposteMessaggi ancora({mrOK});
    RichiestaAssistenza ancoraRichiesta = Richiesta(false, false);
    EXPECT_TRUE(s.InviaRichiesta(ancoraRichiesta));
    EXPECT_EQ(ancora.Testi(), QStringList{INVIATA});
}

// Whatever the end of a send with the company's archives, neither the user's temporary folder
// nor the company folder keeps a work file: the request text, the request archive, the copy
// of the company.
TEST_F(InvioAssistenza, UnInvioNonLasciaFileDiLavoroComunqueFinisca)
{
    for (const char* cCaso : {"inviata", "porta chiusa", "server che rifiuta"}) {
        SCOPED_TRACE(cCaso);
        const QByteArray caso(cCaso);
        // The first case sends through the real port; the closed port makes the connection fail.
        Impostazioni(caso == "porta chiusa" ? qvtest::PortaChiusa() : server.Porta());
        // The service's folder missing: the upload cannot start.
        if (caso == "server che rifiuta")
            QDir(server.File("ASSISTENZA/INVIO")).removeRecursively();
        RisposteMessaggi risposte({mrOK, mrOK});
        RichiestaAssistenza r = Richiesta(false, true);
        // Only the first case succeeds, and every case shows at least one message.
        EXPECT_EQ(s.InviaRichiesta(r), caso == "inviata");
        EXPECT_FALSE(risposte.Testi().isEmpty());
        // The user's temporary folder must be completely empty, hidden entries included.
        EXPECT_EQ(QDir(CartellaTemporanea()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
        EXPECT_FALSE(QFileInfo::exists(c.File("ditta/RICHIESTA.TMP")));
    }
    // INVIO is recreated after the last case removed it.
    QDir().mkpath(server.File("ASSISTENZA/INVIO"));
}
