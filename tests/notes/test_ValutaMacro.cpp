// The values of the paragraph macros, read from a year database made by the builders.
#include "supporto_note.h"

#include "notes/ValutaMacro.h"

using namespace qv;
using namespace qvtest;

namespace {

// One macro word and the exact text it must evaluate to.
struct Caso {
    const char* cMacro;
    const char* cValore;
};

class ValoriMacro : public EsercizioNote {
protected:
    // Each word is copied into m because ValutaMacro takes a non-const reference and can trim it.
    // After all cases, the check confirms that no evaluation left a recordset open.
    void Verifica(std::initializer_list<Caso> casi)
    {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.cMacro);
            QString m = QString::fromUtf8(c.cMacro);
            EXPECT_EQ(ValutaMacro(m), QString::fromUtf8(c.cValore));
        }
        EXPECT_TRUE(RecordsetAperti().isEmpty());
    }

    // The cells of the tables, as the board and leasing tables write them.
    static QString Centro(const QString& c) { return "<td style=\"text-align:center\" >" + c + "</td>"; }
    // These helpers build the expected cells. The alignment names match HtmlCella's codes: 1 for
    // left, 0 for centre, 2 for right.
    static QString Sinistra(const QString& c) { return "<td style=\"text-align:left\" >" + c + "</td>"; }
    static QString Destra(const QString& c) { return "<td style=\"text-align:right\" >" + c + "</td>"; }
    // This is a header row spanning both columns. With an empty text it is the 64 characters
    // counted in the length test.
    static QString Titolo(const QString& c)
    {
        return "<tr ><td colspan = \"2\" rowspan = \"1\"><center>" + c + "</center></td></tr>";
    }
    static QString Apri() { return "<p><table align=\"center\" style=\"width: 50%;\" border = \"1\"> <tbody> "; }
    static QString Chiudi() { return "</tbody></table></p>"; }
};

// The lengths pin the exact strings. The title row adds 5 for "<tr >", 40 for the cell opening
// with its <center>, 14 for "</center></td>" and 5 for "</tr>".
TEST_F(ValoriMacro, TheHtmlPiecesHaveTheirExactLengths)
{
    EXPECT_EQ(HtmlApriTabella().size(), 67);
    EXPECT_EQ(HtmlChiudiTabella().size(), 20);
    EXPECT_EQ(HtmlRigaTitolo(QString()).size(), 5 + 40 + 14 + 5);
    struct Cella {
        QString cTesto;
        int nAllineamento;
        QString cAtteso;
        QString cTestoDopo;
    };
    // With alignment 2, a text that is not a non-zero number ("0", "", "abc", "  0.0") becomes a
    // centred "-". The caller's string is replaced by "-" too. Negative amounts such as "-5" stay
    // right-aligned.
    const Cella celle[] = {
        {"Mario", 1, Sinistra("Mario"), "Mario"},
        {"Mario", 0, Centro("Mario"), "Mario"},
        {"1.234", 2, Destra("1.234"), "1.234"},
        {"-5", 2, Destra("-5"), "-5"},
        {"0", 2, Centro("-"), "-"},
        {"", 2, Centro("-"), "-"},
        {"abc", 2, Centro("-"), "-"},
        {"  0.0", 2, Centro("-"), "-"},
    };
    for (const Cella& c : celle) {
        SCOPED_TRACE(c.cTesto.toStdString());
        // HtmlCella may rewrite its argument, so each case works on a copy and checks it
        // afterwards.
        QString t = c.cTesto;
        EXPECT_EQ(HtmlCella(t, c.nAllineamento), c.cAtteso);
        EXPECT_EQ(t, c.cTestoDopo);
    }
}

TEST_F(ValoriMacro, AmountsByCeeCode)
{
    ApriDitta2015();
    // The third argument feeds the ...PRECEDENTE macros.
    Importo("AT.B", "2500000", "1234,5");
    Importo("AT.B.I", "12,75", "-1234,5");
    Importo("AT.C", "-0,4");
    // VALORE rounds to whole units and groups thousands with dots: 1234,5 gives 1.235, -1234,5
    // gives -1.235, 12,75 gives 13, and -0,4 gives "0" with no sign. IMPORTO gives the stored
    // amount with a comma decimal and no grouping. An unknown, empty or dot-ended code gives "0".
    // A lowercase macro name is not recognised and gives "".
    Verifica({
        {"@@VALOREBILANCIO_AT.B", "2.500.000"},
        {"@@VALOREBILANCIO_AT.B.I", "13"},
        {"@@IMPORTOBILANCIO_AT.B.I", "12,75"},
        {"@@IMPORTOBILANCIO_AT.B", "2500000"},
        {"@@VALOREBILANCIOPRECEDENTE_AT.B", "1.235"},
        {"@@VALOREBILANCIOPRECEDENTE_AT.B.I", "-1.235"},
        {"@@IMPORTOBILANCIOPRECEDENTE_AT.B.I", "-1234,5"},
        {"@@VALOREBILANCIO_AT.C", "0"},
        {"@@IMPORTOBILANCIO_AT.C", "-0,4"},
        {"@@VALOREBILANCIO_XX", "0"},
        {"@@VALOREBILANCIO_", "0"},
        {"@@VALOREBILANCIO_AT.B.", "0"},
        {"@@IMPORTOBILANCIO_XX", "0"},
        // A code with an apostrophe is only a code that is not there.
        {"@@VALOREBILANCIO_AT'B", "0"},
        {"  @@VALOREBILANCIO_AT.B  ", "2.500.000"},
        {"@@valorebilancio_AT.B", ""},
    });
}

TEST_F(ValoriMacro, DatesAndYearsOfAJulyToJuneYear)
{
    // ANNOATTUALE follows the end date's year (2016) and dates are written dd-MM-yyyy. Macro names
    // are case-sensitive, so "@@AnnoAttuale" gives "" just as an unknown name does.
    ApriDitta({{QStringLiteral("2016"), QDate(2015, 7, 1), QDate(2016, 6, 30)}});
    Verifica({
        {"@@DATAINIZIOESERCIZIO", "01-07-2015"},
        {"@@DATAFINEESERCIZIO", "30-06-2016"},
        {"@@ANNOPRECEDENTE", "2015"},
        {"@@ANNOATTUALE", "2016"},
        {"@@AnnoAttuale", ""},
        {"@@FORMATOBILANCIO", "esteso"},
        {"@@NONESISTE", ""},
    });
    // Only this flag switches FORMATOBILANCIO from "esteso" to "abbreviato".
    DittaInLinea().lBilancioAbbreviato = true;
    Verifica({{"@@FORMATOBILANCIO", "abbreviato"}});

    // The caller's word is left trimmed.
    QString m = QStringLiteral(" @@ANNOATTUALE ");
    EXPECT_EQ(ValutaMacro(m), QStringLiteral("2016"));
    EXPECT_EQ(m, QStringLiteral("@@ANNOATTUALE"));
}

// With no company opened there is no year database. The word comes back untrimmed, and the
// caller's string is not touched.
TEST_F(ValoriMacro, WithoutAYearDatabaseTheWordComesBackAsItIs)
{
    QString m = QStringLiteral(" @@ANNOATTUALE ");
    EXPECT_EQ(ValutaMacro(m), QStringLiteral(" @@ANNOATTUALE "));
    EXPECT_EQ(m, QStringLiteral(" @@ANNOATTUALE "));
}

TEST_F(ValoriMacro, CompanyDataAndTheirEmptyFieldTexts)
{
    ApriDitta2015();
    // These are the exact warnings returned for fields left empty.
    const char* vuotoAttivita = "Campo vuoto! VERIFICARE Azienda Dati Cee - Altri Dati - Descrizione dell'Attività";
    const char* vuotoCapitale = "Campo vuoto! VERIFICARE Azienda Dati Cee - Informazioni Generali - Capitale Sottoscritto";
    const char* vuotoAmministratore = "Campo vuoto! VERIFICARE Azienda Dati Cee - Altri Dati - Amministratore - Liquidatore";
    const char* vuotoConsiglio = "Campo vuoto! VERIFICARE Azienda Dati Cee - Consiglio di Amministrazione";
    const char* vuotoCollegio = "Campo vuoto! VERIFICARE Azienda Dati Cee - Collegio Sindacale";

    // No row of Cee data yet, no result row.
    Verifica({
        {"@@DESCRIZIONEATTIVITA", ""},
        {"@@CAPITALESOCIALE", ""},
        {"@@TIPOAMMINISTRAZIONE", ""},
        {"@@NOMINATIVOAMMINISTRATOREUNICO", vuotoAmministratore},
        {"@@PRESIDENTECONSIGLIOAMMINISTRAZIONE", vuotoConsiglio},
        {"@@CONSIGLIOAMMINISTRAZIONE", vuotoConsiglio},
        {"@@COLLEGIOSINDACALE", vuotoCollegio},
        {"@@UTILI_PERDITE", ""},
        {"@@PROSPETTOLEASING", ""},
    });

    // With a row present, an empty description and a zero capital give warnings.
    // TipoAmministrazione 0 reads as "Amministratore unico".
    Esegui("INSERT INTO DatiDittaCee (TipoAmministrazione, CapitaleSociale) VALUES (0, 0)");
    Verifica({
        {"@@DESCRIZIONEATTIVITA", vuotoAttivita},
        {"@@CAPITALESOCIALE", vuotoCapitale},
        {"@@TIPOAMMINISTRAZIONE", "Amministratore unico"},
        {"@@NOMINATIVOAMMINISTRATOREUNICO", vuotoAmministratore},
    });

    // Type 1 reads as "Liquidatore", and the capital of 10000 is shown grouped as "10.000".
    Esegui("UPDATE DatiDittaCee SET TipoAmministrazione = 1, Amministratore = 'Anna Bianchi', CapitaleSociale = ?, "
           "DescrizioneAttivita = 'Commercio di ferramenta'",
           {QVariant::fromValue(ValoreImporto(QStringLiteral("10000")))});
    // A result of exactly zero in E.23 reads as "utili".
    Importo("E.23", "0");
    Verifica({
        {"@@DESCRIZIONEATTIVITA", "Commercio di ferramenta"},
        {"@@CAPITALESOCIALE", "10.000"},
        {"@@TIPOAMMINISTRAZIONE", "Liquidatore"},
        {"@@NOMINATIVOAMMINISTRATOREUNICO", "Anna Bianchi"},
        {"@@UTILI_PERDITE", "utili"},
    });

    // A board without a managing director: the board, and its president as the one who signs.
    Esegui("UPDATE DatiDittaCee SET TipoAmministrazione = 2, ConsiglioAmministrazione = 1, PresidenteConsiglio = 'Carlo Neri'");
    // Setting every row's current amount to -0,01 makes the result one cent below zero, which
    // already reads as "perdite".
    Esegui("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = ?", {QVariant::fromValue(ValoreImporto(QStringLiteral("-0,01")))});
    Verifica({
        {"@@TIPOAMMINISTRAZIONE", "Consiglio di amministrazione"},
        {"@@NOMINATIVOAMMINISTRATOREUNICO", "Carlo Neri"},
        {"@@PRESIDENTECONSIGLIOAMMINISTRAZIONE", "Carlo Neri"},
        {"@@UTILI_PERDITE", "perdite"},
    });
    // Once a managing director is named, the type text and the signing name switch from the
    // president to the director.
    Esegui("UPDATE DatiDittaCee SET AmministratoreDelegato = 'Dario Verdi'");
    Verifica({
        {"@@TIPOAMMINISTRAZIONE", "Amministratore delegato"},
        {"@@NOMINATIVOAMMINISTRATOREUNICO", "Dario Verdi"},
    });
    // A type outside the known values gives "" and the administrator warning.
    Esegui("UPDATE DatiDittaCee SET TipoAmministrazione = 7");
    Verifica({{"@@TIPOAMMINISTRAZIONE", ""}, {"@@NOMINATIVOAMMINISTRATOREUNICO", vuotoAmministratore}});
}

TEST_F(ValoriMacro, BoardAndAuditorsTablesSkipEmptyMembers)
{
    ApriDitta2015();
    // Rows follow the numbered columns: president first, then Consigliere2, then Consigliere9.
    // Columns with no value add no row.
    Esegui("INSERT INTO DatiDittaCee (ConsiglioAmministrazione, PresidenteConsiglio, Consigliere2, Consigliere9, "
           "CollegioSindacale, Sindaco4) VALUES (1, 'Carlo Neri', 'Elena Blu', 'Franco Gialli', 1, 'Gina Rosa')");
    const auto riga = [](const QString& e, const QString& v) { return "<tr>" + Centro(e) + Centro(v) + "</tr>"; };
    QString m = QStringLiteral("@@CONSIGLIOAMMINISTRAZIONE");
    EXPECT_EQ(ValutaMacro(m), Apri() + Titolo("Consiglio d'Amministrazione") + riga("Presidente", "Carlo Neri")
                                  + riga("Consigliere", "Elena Blu") + riga("Consigliere", "Franco Gialli") + Chiudi());
    m = QStringLiteral("@@COLLEGIOSINDACALE");
    EXPECT_EQ(ValutaMacro(m), Apri() + Titolo("Collegio Sindacale") + riga("Sindaco", "Gina Rosa") + Chiudi());

    // Every member empty: the title row alone.
    Esegui("UPDATE DatiDittaCee SET PresidenteConsiglio = NULL, Consigliere2 = '', Consigliere9 = NULL");
    m = QStringLiteral("@@CONSIGLIOAMMINISTRAZIONE");
    EXPECT_EQ(ValutaMacro(m), Apri() + Titolo("Consiglio d'Amministrazione") + Chiudi());
}

TEST_F(ValoriMacro, OneLeasingTablePerContractInTheirOrder)
{
    ApriDitta2015();
    // Amounts are bound as ValoreImporto values parsed from the comma-decimal text, as the table
    // stores them.
    const auto importo = [](const char* c) { return QVariant::fromValue(ValoreImporto(QString::fromUtf8(c))); };
    // Contract 2 is inserted first. The expected output puts Tornio (order 1) before Furgone, so
    // tables follow NumeroOrdine, not insertion order.
    Esegui("INSERT INTO Leasing (NumeroOrdine, Descrizione, NumeroContrattoLeasing, DataContratto, DurataContratto, "
           "ValoreCanoni, OnereFinanziario, Ammortamenti, ValoreCosto, FondoAmmortamento, PercentualeInteresse, "
           "ValoreBilancio, Annotazioni) VALUES (2, 'Furgone', 'L-2', ?, 0, ?, 0, 0, 0, 0, 0, ?, NULL)",
           {QDate(2014, 3, 5), importo("0,3"), importo("0,2")});
    Esegui("INSERT INTO Leasing (NumeroOrdine, Descrizione, NumeroContrattoLeasing, DataContratto, DurataContratto, "
           "ValoreCanoni, OnereFinanziario, Ammortamenti, ValoreCosto, FondoAmmortamento, PercentualeInteresse, "
           "ValoreBilancio, Annotazioni) VALUES (1, 'Tornio', 'L-1', ?, 60, ?, ?, ?, ?, ?, ?, ?, 'Riscatto previsto')",
           {QDate(2013, 12, 31), importo("12345,5"), importo("800"), importo("1500"), importo("30000"),
            importo("4500"), importo("4,6"), importo("25500")});
    const auto riga = [](const QString& e, const QString& cella) { return "<tr>" + Sinistra(e) + cella + "</tr>"; };
    // Amounts are rounded and grouped: 12345,5 gives 12.346 and 4,6 gives 5. The contract date is
    // written dd/MM/yyyy here. The note becomes a closing title row.
    const QString tornio = Apri() + Titolo("Tornio") + riga("Numero contratto leasing", Centro("L-1"))
                           + riga("Data di stipula del contratto", Centro("31/12/2013"))
                           + riga("Durata del contratto", Destra("60"))
                           + riga("Valore canoni non scaduti", Destra("12.346"))
                           + riga("Onere finanziario effettivo", Destra("800"))
                           + riga("Ammortamenti virtuali e rettifiche di valore", Destra("1.500"))
                           + riga("Costo sostenuto dalla società di leasing", Destra("30.000"))
                           + riga("Fondo ammortamento virtuale", Destra("4.500"))
                           + riga("Saggio di interesse effettivo", Destra("5"))
                           + riga("Valore di bilancio", Destra("25.500")) + Titolo("Riscatto previsto") + Chiudi();
    QString furgone = Apri() + Titolo("Furgone") + riga("Numero contratto leasing", Centro("L-2"))
                      + riga("Data di stipula del contratto", Centro("05/03/2014"));
    // Furgone's duration is 0 and its amounts 0,3 and 0,2 round to zero, so every value cell falls
    // under the centred "-" rule.
    for (const char* e : {"Durata del contratto", "Valore canoni non scaduti", "Onere finanziario effettivo",
                          "Ammortamenti virtuali e rettifiche di valore", "Costo sostenuto dalla società di leasing",
                          "Fondo ammortamento virtuale", "Saggio di interesse effettivo", "Valore di bilancio"})
        furgone += riga(QString::fromUtf8(e), Centro("-"));
    // A NULL note still yields a title row, with empty text.
    furgone += Titolo(QString()) + Chiudi();
    QString m = QStringLiteral("@@PROSPETTOLEASING");
    EXPECT_EQ(ValutaMacro(m), tornio + furgone);
    EXPECT_TRUE(RecordsetAperti().isEmpty());
}

} // namespace
