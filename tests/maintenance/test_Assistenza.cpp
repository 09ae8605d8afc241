// The support service's local rules: protocol numbers, remote names, the request text file,
// the transfer figures, and the history's threads, states and order.
#include "AmbienteAssistenza.h"
#include "maintenance/SessioneAssistenza.h"

#include <QTimeZone>

using namespace qv;

TEST(ProtocolloAssistenza, DataESecondiPerCentoASetteCifre)
{
    const QLocale it(QLocale::Italian, QLocale::Italy), en(QLocale::English, QLocale::UnitedStates);
    struct Caso {
        QTime ora;
        QLocale locale;
        const char* atteso;
    };
    // Hundredths of a second since midnight are kept to seven significant digits, with trailing
    // zeros dropped and the locale's decimal separator. For example, 00:00:01.505 is 150.5
    // hundredths, written 150,5 in Italian; 02:46:40 is exactly 1000000; and 10:00:00.126 is
    // 3600012.6, rounded to 3600013.
    const QList<Caso> casi = {
        {QTime(0, 0, 1, 500), it, "20240515-150"},
        {QTime(0, 0, 1, 505), it, "20240515-150,5"},
        {QTime(0, 0, 1, 505), en, "20240515-150.5"},
        {QTime(2, 46, 39, 999), it, "20240515-999999,9"},
        {QTime(2, 46, 40), it, "20240515-1000000"},
        {QTime(10, 0, 0, 123), it, "20240515-3600012"},
        {QTime(10, 0, 0, 250), it, "20240515-3600025"},
        {QTime(10, 0, 0, 126), it, "20240515-3600013"},
        {QTime(0, 0, 0, 0), it, "20240515-0"},
        {QTime(23, 59, 59, 990), it, "20240515-8639999"},
    };
    for (const Caso& k : casi)
        EXPECT_EQ(ProtocolloRichiesta(QDateTime(QDate(2024, 5, 15), k.ora), k.locale), k.atteso) << k.atteso;
}

TEST(ProtocolloAssistenza, NomiRemotiEProtocolloDalNome)
{
    EXPECT_EQ(NomeRemotoTemporaneo("20240515-150PROVA"), "_Quadrelvisto-20240515-150PROVA.TMP");
    EXPECT_EQ(NomeRemotoFinale("20240515-150PROVA"), "Quadrelvisto-20240515-150PROVA.KXB");
    // The prefix and the extension are removed even when the extension is lower case, and the
    // protocol keeps its decimal comma.
    EXPECT_EQ(ProtocolloDaNome("Quadrelvisto-20240515-150,5.kxb"), "20240515-150,5");
    // Read marks and upload names never give a bare protocol.
    EXPECT_EQ(ProtocolloDaNome("__Quadrelvisto-20240515-150.KXB"), "__20240515-150");
    EXPECT_EQ(ProtocolloDaNome("_Quadrelvisto-20240515-150.TMP"), "_20240515-150.TMP");
}

TEST(TestoRichiestaAssistenza, FormatoELetturaDellaDescrizione)
{
    const QByteArray b = TestoRichiesta(QStringLiteral("Stampa"), QStringLiteral("Non stampa più\r\nriga due"));
    // The file is CR LF text with OGGETTO: and DESCRIZIONE: header lines, the accented letter is
    // written as one Latin-1 byte, and DescrizioneDaTesto reads the description back.
    EXPECT_EQ(b, QByteArray("OGGETTO:\r\nStampa\r\nDESCRIZIONE:\r\nNon stampa pi\xf9\r\nriga due"));
    EXPECT_EQ(DescrizioneDaTesto(b), QStringLiteral("Non stampa più\r\nriga due"));
    // Without the marker line: the text from its 16th character on.
    EXPECT_EQ(DescrizioneDaTesto("0123456789ABCDEFGH"), "FGH");
}

TEST(FigureTrasferimento, PercentualeVelocitaERestante)
{
    struct Caso {
        qint64 nContati, nMassimo;
        double nTrascorsi;
        const char* atteso;
    };
    // In the first case 460800 of 1024000 bytes is 45%, 450 Kb in 36.5853 s gives 12,3 Kb/Sec, and
    // the 550 Kb left take about 45 s. In the second, 1853,1 Kb are left at 10 Kb/Sec, which is
    // 185 s, written 3 min 5 sec. The third and fourth cases show no time, and a whole minute
    // shows no seconds.
    const QList<Caso> casi = {
        {460800, 1024000, 36.5853, "45% (12,3 Kb/Sec) 550 Kb, 45 sec"},
        {102400, 2000000, 10, "5% (10,0 Kb/Sec) 1.853 Kb, 3 min 5 sec"},
        {1024, 2048, 2, "50% (0,5 Kb/Sec) 1 Kb"},
        {0, 2048, 0, "0% (0,0 Kb/Sec) 2 Kb"},
        {61440, 122880, 60, "50% (1,0 Kb/Sec) 60 Kb, 1 min "},
    };
    for (const Caso& k : casi)
        EXPECT_EQ(FigureTrasferimento(k.nContati, k.nMassimo, k.nTrascorsi), k.atteso) << k.atteso;
}

namespace {

class CronologiaAssistenza : public qvtest::AmbienteAssistenza {
protected:
    // Only type "I" messages get a user name; the history shows the others as sent by Assistenza.
    static MessaggioAssistenza M(const QString& p, const QString& tipo, const QString& stato, QDateTime d,
                                 const QString& testo, const QString& oggetto = QString(), bool lAllegati = false)
    {
        MessaggioAssistenza m;
        m.cUtente = tipo == "I" ? QStringLiteral("mario") : QString();
        m.dDataOra = d;
        m.cProtocollo = p;
        m.cOggetto = oggetto;
        m.cDescrizione = testo;
        m.lAllegati = lAllegati;
        m.cTipo = tipo;
        m.cStato = stato;
        return m;
    }
};

} // namespace

TEST_F(CronologiaAssistenza, VuotaSenzaRigheNeRichiesteAperte)
{
    // An empty support database gives no rows, no open request and lVuota set.
    const Cronologia k = CaricaCronologia();
    EXPECT_TRUE(k.righe.isEmpty());
    EXPECT_FALSE(k.lRichiesteAperte);
    EXPECT_TRUE(k.lVuota);
}

TEST_F(CronologiaAssistenza, DiscussioniPerUltimaAttivitaConStatiEMessaggiInOrdine)
{
    const QDate g(2024, 5, 15);
    // Registra also sets the message's state on every row of its protocol, so P1 stays A while P2
    // ends C after the reply.
    Registra(M("P1", "I", "A", QDateTime(g, QTime(9, 0)), "prima", "Stampa", true));
    Registra(M("P2", "I", "A", QDateTime(g, QTime(10, 0)), "seconda", "Bilancio"));
    Registra(M("P1", "I", "A", QDateTime(g, QTime(11, 0)), "sollecito", "RE: Stampa"));
    Registra(M("P2", "R", "C", QDateTime(g, QTime(12, 0)), "risposta"));

    const Cronologia k = CaricaCronologia();
    EXPECT_TRUE(k.lRichiesteAperte);
    EXPECT_FALSE(k.lVuota);
    struct Attesa {
        bool lIntestazione;
        QString cMittente, cMessaggio;
        int nIcona;
        unsigned nColore;
        QString cProtocollo, cOggetto;
    };
    // P2's last message (12:00) is later than P1's (11:00), so P2's thread comes first. Each
    // thread is a header with its first subject, which the later "RE: Stampa" does not replace,
    // followed by its messages in time order as date, CR LF and text. The closed and open headers
    // differ in icon, indent and colours.
    const QList<Attesa> attese = {
        {true, "", "Oggetto: Bilancio", 3, 0xF0F0F0, "P2", "Bilancio"},
        {false, "mario", "15/05/24 10:00\r\nseconda", 4, 0xFAFAFA, "P2", "Bilancio"},
        {false, "Assistenza", "15/05/24 12:00\r\nrisposta", 0, 0xFAFAFA, "P2", "Bilancio"},
        {true, "", "     Oggetto: Stampa", -1, 0xE0E0FF, "P1", "Stampa"},
        {false, "mario", "15/05/24 09:00\r\nprima", 4, 0xF0F0FF, "P1", "Stampa"},
        {false, "mario", "15/05/24 11:00\r\nsollecito", 4, 0xF0F0FF, "P1", "Stampa"},
    };
    ASSERT_EQ(k.righe.size(), attese.size());
    for (int i = 0; i < attese.size(); ++i) {
        const RigaCronologia& r = k.righe[i];
        EXPECT_EQ(r.lIntestazione, attese[i].lIntestazione) << i;
        EXPECT_EQ(r.cMittente, attese[i].cMittente) << i;
        EXPECT_EQ(r.cMessaggio, attese[i].cMessaggio) << i;
        EXPECT_EQ(r.nIcona, attese[i].nIcona) << i;
        EXPECT_EQ(r.nColore, attese[i].nColore) << i;
        EXPECT_EQ(r.cProtocollo, attese[i].cProtocollo) << i;
        EXPECT_EQ(r.cOggetto, attese[i].cOggetto) << i;
    }
    EXPECT_TRUE(k.righe[4].lAllegato);
    EXPECT_FALSE(k.righe[5].lAllegato);
}

TEST_F(CronologiaAssistenza, AggiornareUnaDiscussioneDaATutteLeRigheStatoEUltimaData)
{
    const QDate g(2024, 5, 15);
    Registra(M("P1", "I", "A", QDateTime(g, QTime(9, 0)), "a"));
    Registra(M("P1", "I", "A", QDateTime(g, QTime(11, 0)), "b"));
    Registra(M("P9", "I", "A", QDateTime(g, QTime(13, 0)), "altra"));
    Registra(M("P1", "R", "C", QDateTime(g, QTime(10, 0)), "c"));
    // The reply closes P1, so all three P1 rows read C. Their last date is 11:00, the latest P1
    // message, not the 10:00 of the reply registered last. P9 keeps its own state and date.
    EXPECT_EQ(Righe("Stato || ' ' || Protocollo || ' ' || DataUltimoMsg"),
              QStringList({"C P1 2024-05-15 11:00:00", "C P1 2024-05-15 11:00:00", "A P9 2024-05-15 13:00:00",
                           "C P1 2024-05-15 11:00:00"}));
}
