// A company's whole year written as an instance by the program's own generator, read back into
// another year database: the same balance, register data, notes values and paragraphs, and the
// instance written again from the new year is the same text.
#include "supporto_istanze.h"

#include "notes/TestiParagrafo.h"
#include "xbrl/GeneraIstanza.h"

using namespace qv;
using namespace qvtest;

namespace {

const QStringList colonneCee = {
    "CapitaleSociale", "CapitaleVersato", "Rea", "ReaNumero", "FormaGiuridica", "Ateco2007", "AppartenenzaGruppo",
    "SocietaCapogruppo", "PaeseCapogruppo", "SocietaLiquidazione", "SocietaSocioUnico", "SocietaAltruiAttivita",
    "DenominazioneSocietaEnte", "NumeroAlboCooperative", "BilancioAbbreviato"};

const QMap<QString, QString> paragrafi = {
    {"IntroduzioneNotaIntegrativaAttivo", "Prima riga dell'introduzione, con città e perché.\r\n  Seconda riga rientrata."},
    {"CommentoImmobilizzazioniImmateriali", "Le immobilizzazioni immateriali sono iscritte al costo: 100 più di 90."},
};

class Girotondo : public ImportazioneIstanza {
protected:
    // Every chart line of the full layout with an element gets two amounts of its own (some
    // negative); the exchange result and the taxes are kept consistent with their parts, as a
    // balance is.
    void PreparaFonte()
    {
        for (const char* t : {"BilancioUfficiale", "DatiDitta", "DatiDittaSedi", "DatiDittaCee", "NIUfficiale", "NIConferma"})
            Esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
                              "SELECT CodiceCEE, CASE WHEN ifnull(Xbrl, '') <> '' AND Completo <> 0 "
                              "THEN (ID * 101 + 7) * (CASE WHEN ID % 7 = 0 THEN -1 ELSE 1 END) * 10000 ELSE 0 END, "
                              "CASE WHEN ifnull(Xbrl, '') <> '' AND Completo <> 0 THEN (ID * 53 + 3) * 10000 ELSE 0 END "
                              "FROM PianoContiCEE ORDER BY CodiceCEE"));
        auto importi = [](const char* c, qint64 att, qint64 prec) {
            Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = ?, ImportoAnnoPrecedente = ? "
                                  "WHERE codPianoContiCee = ?"),
                   {att * 10000, prec * 10000, QLatin1String(c)});
        };
        // Equity lines unchanged: a change would bring movements computed by the generator, which
        // come back from the instance as values of their own and are then written earlier.
        Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = ImportoAnnoAttuale "
                              "WHERE codPianoContiCee LIKE 'PA.A%'"));
        importi("EC.C.17-BIS", 300, -200);
        importi("EC.C.17-BIS.1", 300, 0);
        importi("EC.C.17-BIS.2", 0, 200);
        importi("E.22.b", -150, 80);
        Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = (SELECT sum(ImportoAnnoAttuale) FROM "
                              "BilancioUfficiale WHERE codPianoContiCee IN ('E.22.a', 'E.22.b', 'E.22.c', 'E.22.d')), "
                              "ImportoAnnoPrecedente = (SELECT sum(ImportoAnnoPrecedente) FROM BilancioUfficiale "
                              "WHERE codPianoContiCee IN ('E.22.a', 'E.22.b', 'E.22.c', 'E.22.d')) "
                              "WHERE codPianoContiCee = 'E.22'"));

        Esegui(QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, PartitaIva, CodiceFiscale) "
                              "VALUES ('Alfa Servizi Srl', '01234567890', '01234567890')"));
        Esegui(QStringLiteral("INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, Comune, RecapitoPostale) "
                              "VALUES (0, 'Via Roma 1', 'Forlì', 1)"));
        Esegui(QStringLiteral("INSERT INTO DatiDittaCee (CapitaleSociale, CapitaleVersato, Rea, ReaNumero, FormaGiuridica, "
                              "Ateco2007, AppartenenzaGruppo, SocietaCapogruppo, PaeseCapogruppo, SocietaLiquidazione, "
                              "SocietaSocioUnico, SocietaAltruiAttivita, DenominazioneSocietaEnte, NumeroAlboCooperative, "
                              "BilancioAbbreviato) VALUES (100000000, 100000000, 'FC', 1234560000, 'Società a "
                              "responsabilità limitata', '471100', 1, 'Capogruppo Spa', 'Italia', 0, 1, 1, 'Ente di "
                              "controllo Spa', 'A123456', 0)"));

        const QString ni = QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, Importo, ImportoPrec, Stringa, NumeroScheda) "
                                          "VALUES (?, ?, ?, ?, ?)");
        Esegui(ni, {"AmministratoriAnticipazioni", 15000000, 12000000, QVariant(), 0});
        Esegui(ni, {"ImpegniImporto", QVariant(), 7000000, QVariant(), 0});
        Esegui(ni, {"NumeroMedioImpiegati", 120000, 110000, QVariant(), 0});
        Esegui(ni, {"PerditeFiscaliNuovoRecuperabiliRagionevoleCertezzaAliquotaFiscale", 240000, 39000, QVariant(), 0});
        Esegui(ni, {"NotaIntegrativaImmobilizzazioniImmateriali", QVariant(), QVariant(),
                    QStringLiteral("Costi capitalizzati nell'anno: più di 3 voci, sede di Forlì"), 0});
        Esegui(ni, {"CostoCostiImpiantoAmpliamento", 50000000, 40000000, QVariant(), 50});

        const QString cNI = Percorso(pNIEsercizio);
        for (auto it = paragrafi.cbegin(); it != paragrafi.cend(); ++it) {
            ScriviFileUtf8(cNI + it.key() + QStringLiteral(".txt"), it.value());
            Esegui(QStringLiteral("INSERT INTO NIConferma (TagTo, Conferma) VALUES (?, 1)"), {it.key()});
        }
    }

    static QStringList Bilancio(const QString& db)
    {
        return Righe(db, QStringLiteral("SELECT codPianoContiCee, ifnull(ImportoAnnoAttuale, 0), "
                                        "ifnull(ImportoAnnoPrecedente, 0) FROM BilancioUfficiale ORDER BY codPianoContiCee"));
    }
};

} // namespace

TEST_F(Girotondo, IstanzaRilettaDaUnNuovoEsercizioDaLaStessaIstanza)
{
    PreparaFonte();
    const ParametriIstanza p = ParametriProva(false, false);
    const QString cPrima = GeneraIstanzaXbrl(p);
    ASSERT_TRUE(cPrima.contains(QStringLiteral("IntroduzioneNotaIntegrativaAttivo")));

    // The target step gives the new year its company row.
    EseguiSQL(dbDestinazione, QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, PartitaIva, CodiceFiscale) "
                                             "VALUES ('Alfa Servizi Srl', '01234567890', '01234567890')"));

    const IstanzaLetta x = Leggi(cPrima.toUtf8());
    ASSERT_TRUE(x.Valida());
    NotaImportata nota;
    bool lAbbreviato = true;
    QString e;
    {
        Transazione t(dbDestinazione);
        ASSERT_TRUE(ImportaSedi(x, dbDestinazione, &e)) << e.toStdString();
        ASSERT_TRUE(ImportaDatiCee(x, dbDestinazione, &lAbbreviato, &e)) << e.toStdString();
        ASSERT_TRUE(ImportaValoriBilancio(x, dbDestinazione, lAbbreviato, true, &e)) << e.toStdString();
        ASSERT_TRUE(ImportaValoriBilancio(x, dbDestinazione, lAbbreviato, false, &e)) << e.toStdString();
        ASSERT_TRUE(ImportaNotaIntegrativa(x, dbDestinazione, &nota, &e)) << e.toStdString();
        t.Conferma();
    }
    ScriviParagrafiImportati(nota, cNIDestinazione);
    EXPECT_FALSE(lAbbreviato);
    EXPECT_TRUE(nota.lDisponibile);

    EXPECT_EQ(Bilancio(dbDestinazione), Bilancio(QStringLiteral("dbEsercizio")));
    const QString cCee = QStringLiteral("SELECT ") + colonneCee.join(u',') + QStringLiteral(" FROM DatiDittaCee");
    EXPECT_EQ(Righe(dbDestinazione, cCee), Righe(QStringLiteral("dbEsercizio"), cCee));
    const QString cNota = QStringLiteral("SELECT CodTagTo, ifnull(Importo, 0), ifnull(ImportoPrec, 0), ifnull(Stringa, ''), "
                                         "NumeroScheda FROM NIUfficiale WHERE ifnull(Automatico, 0) = 0 ORDER BY CodTagTo");
    const QStringList fonte = Righe(QStringLiteral("dbEsercizio"), cNota);
    const QStringList letti = Righe(dbDestinazione, cNota);
    for (const QString& r : fonte)
        EXPECT_TRUE(letti.contains(r)) << r.toStdString();
    for (auto it = paragrafi.cbegin(); it != paragrafi.cend(); ++it)
        EXPECT_EQ(LeggiFileUtf8(cNIDestinazione + it.key() + QStringLiteral(".txt"), true), it.value());

    Percorso(pNIEsercizio, cNIDestinazione);
    const QString cSeconda = GeneraIstanzaXbrl(p, dbDestinazione);
    EXPECT_EQ(cSeconda.split(QStringLiteral("\r\n")), cPrima.split(QStringLiteral("\r\n")));
}
