// Browse list: statement, order by the search keys, search as you type, filter, positioning
// by Id, and the texts the list grid shows.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "core/Importo.h"
#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "framework/kxElenco.h"

#include <QFile>

#include <sqlite3.h>

using namespace qv;
using qvtest::CreaFile;

namespace {

// Six companies; the page's condition keeps the five of Tipo 1 and 2.
const char* AZIENDE =
    "CREATE TABLE Aziende (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " Codice TEXT(6) COLLATE NOCASE, Chiave TEXT(50) COLLATE NOCASE,"
    " RagioneSociale TEXT(80) COLLATE NOCASE, Descrizione TEXT(50) COLLATE NOCASE,"
    " CodiceFiscale TEXT(16) COLLATE NOCASE, Capitale CURRENCY, Costituzione DATETIME, Tipo LONG);"
    "INSERT INTO Aziende (Codice, Chiave, RagioneSociale, Descrizione, CodiceFiscale, Capitale, Costituzione, Tipo) VALUES"
    " ('     7', 'BIANCHISPA', 'Bianchi S.p.A.', 'Alfa', 'BNCMRA80A01H501U', 12345678900, '2001-03-15', 1),"
    " ('    12', 'LAQUILASRL', 'L''Aquila S.r.l.', 'Delta', 'LQLSRL66D04A345Z', -2500, '2024-01-31', 1),"
    " ('   123', 'ROSSICSNC', 'Rossi & C. s.n.c.', 'Mare', 'RSSMRA70B02F205X', 0, NULL, 1),"
    " ('   200', 'ROSSIMARIO', 'Rossi Mario', 'Monte', 'RSSMRA75C03L219Y', 1000000, '1999-12-31', 2),"
    " ('  1000', 'VERDISRL', 'Verdi S.r.l.', 'Zeta', '01234567890', NULL, NULL, 2),"
    " ('ABC', 'ZANZIBAR', 'Zanzibar Import', 'Beta', 'ZNZMPR90E05G273W', 500000, NULL, 3);";

const QStringList CHIAVI = {
    "A.RagioneSociale, A.Codice",   // 1
    "Descrizione DESC, Codice",     // 2
    "Codice",                       // 3
    "Chiave",                       // 4
    "CodiceFiscale",                // 5
    "Capitale",                     // 6
};

class Elenco_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreaFile(cartella.File("Studio.mdb"), AZIENDE);
        ASSERT_TRUE(ApriDatabase(0, "Studio", "dbProva", cartella.Percorso()));
        elenco.ImpostaIstruzione("A.ID, A.Codice, Chiave, RagioneSociale, Descrizione, CodiceFiscale, Capitale, Costituzione",
                                 "Aziende AS A", "Tipo = 1 OR Tipo = 2");
        elenco.ImpostaChiaviRicerca(CHIAVI);
        QObject::connect(&elenco, &kxElenco::RigaCorrenteCambiata, [this](int n) { avvisi.append(n); });
        elenco.Apri("dbProva", "datElenco");
    }
    void TearDown() override
    {
        elenco.Chiudi();
        qvtest::ChiudiArchivi();
    }

    // The Ids of the list, in its order.
    QList<qint64> Ids() const
    {
        QList<qint64> l;
        for (int r = 0; r < elenco.Modello()->rowCount(); ++r)
            l.append(elenco.Modello()->Id(r));
        return l;
    }
    int RigheTabella() const { return EseguiConteggio(); }
    static int EseguiConteggio()
    {
        GuardiaRecordset g("conta");
        EXPECT_TRUE(ApriRecordset("dbProva", "SELECT count(*) AS n FROM Aziende", adOpenStatic, adLockReadOnly, "conta"));
        return colRecordset("conta").Campo(u"n").toInt();
    }

    qvtest::CartellaProva cartella;
    qvtest::StatoGlobale stato;
    qvtest::RisposteMessaggi messaggi;
    qvtest::OrologioProva orologio;
    qvtest::PompaProva pompa;
    qvtest::AttesaProva attesa;
    kxElenco elenco;
    QList<int> avvisi;
};

} // namespace

TEST_F(Elenco_, OpensOnTheFirstKeyWithThePageCondition)
{
    EXPECT_EQ(elenco.Sorgente(),
              "SELECT A.ID, A.Codice, Chiave, RagioneSociale, Descrizione, CodiceFiscale, Capitale, Costituzione"
              " FROM Aziende AS A WHERE Tipo = 1 OR Tipo = 2 ORDER BY A.RagioneSociale, A.Codice");
    EXPECT_TRUE(elenco.Parametri().isEmpty());
    EXPECT_EQ(Ids(), QList<qint64>({1, 2, 3, 4, 5}));
    EXPECT_EQ(elenco.RigaCorrente(), 0);
    EXPECT_EQ(elenco.IdCorrente(), 1);
    EXPECT_TRUE(RecordsetAperto("datElenco"));
    EXPECT_EQ(avvisi, QList<int>({0}));
}

// Search as you type: the row found for a text under each search key, by the Ricerca command
// (CercaElenco) or the Filtro command with the filter box clear (FiltraElenco).
TEST_F(Elenco_, SearchCriteriaOfEachKey)
{
    struct Caso {
        int nChiave;
        bool lComandoFiltro;
        QString cTesto;
        qint64 nId;
    };
    const Caso casi[] = {
        {3, false, "123", 3},          // right-aligned to the width of 6: "   123"
        {3, false, "124", 4},          // the first code not below: "   200"
        {3, false, " 12 ", 2},         // trimmed first: "    12", not "   123"
        {3, false, "9999", 5},         // nothing not below: the last row
        {4, false, "rossi & c.", 3},   // a key column is searched as ROSSIC
        {4, false, "rossi m", 4},      // ROSSIM
        {5, false, " rss", 5},         // the tax code as typed: the blank sorts first
        {5, true, " rss", 3},          // the Filtro command trims and upper-cases it
        {1, false, "ROSSI", 3},        // a prefixed column, without regard to case
        {1, false, "città", 2},        // accents aside: after Bianchi, before L'Aquila
        {6, false, "100", 4},          // a number column compares numbers
        {6, false, "50,5", 4},
        {6, false, "abc", 5},          // no number: the list keeps its row (the first)
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(qPrintable(QStringLiteral("key %1 text '%2'").arg(c.nChiave).arg(c.cTesto)));
        ASSERT_TRUE(elenco.OrdinaElenco(c.nChiave, QString(), false));
        if (c.lComandoFiltro)
            elenco.FiltraElenco(c.cTesto, false);
        else
            elenco.CercaElenco(c.cTesto, false);
        EXPECT_EQ(elenco.IdCorrente(), c.nId);
        EXPECT_FALSE(elenco.Filtrato());
    }
}

TEST_F(Elenco_, FilterKeepsThePageConditionWholeAndClears)
{
    elenco.CercaElenco("ROSSI", true);
    EXPECT_TRUE(elenco.Filtrato());
    // Verdi has Tipo 2: with the page's OR outside parentheses it would slip in.
    EXPECT_EQ(Ids(), QList<qint64>({3, 4}));
    EXPECT_EQ(elenco.Parametri(), QVariantList({"%ROSSI%"}));
    EXPECT_FALSE(elenco.Sorgente().contains("ROSSI"));
    EXPECT_TRUE(elenco.Sorgente().contains("AND (Tipo = 1 OR Tipo = 2)"));

    // Typing on without the filter box moves inside the filtered list.
    elenco.CercaElenco("rossi m", false);
    EXPECT_TRUE(elenco.Filtrato());
    EXPECT_EQ(elenco.IdCorrente(), 4);

    // A requery of the record source in use keeps the filter.
    elenco.Aggiorna();
    EXPECT_EQ(Ids(), QList<qint64>({3, 4}));

    // Clearing the text drops the filter and goes to the first row.
    elenco.CercaElenco(QString(), true);
    EXPECT_FALSE(elenco.Filtrato());
    EXPECT_EQ(Ids(), QList<qint64>({1, 2, 3, 4, 5}));
    EXPECT_EQ(elenco.RigaCorrente(), 0);

    // The Filtro command with the box clear reads the whole list and positions in it.
    elenco.FiltraElenco("verdi", true);
    EXPECT_EQ(Ids(), QList<qint64>({5}));
    elenco.FiltraElenco("rossi", false);
    EXPECT_FALSE(elenco.Filtrato());
    EXPECT_EQ(Ids(), QList<qint64>({1, 2, 3, 4, 5}));
    EXPECT_EQ(elenco.IdCorrente(), 3);

    // Wildcards of the text are plain characters.
    for (const char* c : {"%", "_", "\\"}) {
        elenco.CercaElenco(c, true);
        EXPECT_TRUE(Ids().isEmpty()) << c;
    }
}

TEST_F(Elenco_, DescendingKeyOrdersAndSearchesNearestRow)
{
    ASSERT_TRUE(elenco.OrdinaElenco(2, QString(), false));
    EXPECT_EQ(elenco.Ordine(), "Descrizione DESC, Codice");
    EXPECT_TRUE(elenco.Sorgente().endsWith(" ORDER BY Descrizione DESC, Codice"));
    EXPECT_EQ(Ids(), QList<qint64>({5, 4, 3, 2, 1}));  // Zeta, Monte, Mare, Delta, Alfa

    const QList<QPair<QString, qint64>> casi = {
        {"M", 3},    // Mare is the nearest not below M, not Zeta at the top
        {"mo", 4},   // Monte
        {"Z", 5},
        {"Zz", 5},   // nothing not below: the greatest, at the top
        {"A", 1},    // everything not below: the last row
    };
    for (const auto& [cTesto, nId] : casi) {
        elenco.CercaElenco(cTesto, false);
        EXPECT_EQ(elenco.IdCorrente(), nId) << qPrintable(cTesto);
    }

    // Ordering with the filter on filters the new order's column.
    ASSERT_TRUE(elenco.OrdinaElenco(3, QString(), false));
    ASSERT_TRUE(elenco.OrdinaElenco(2, "on", true));
    EXPECT_EQ(Ids(), QList<qint64>({4}));  // only Monte holds "on" in Descrizione

    // A key the page does not have changes nothing.
    EXPECT_FALSE(elenco.OrdinaElenco(0, QString(), false));
    EXPECT_FALSE(elenco.OrdinaElenco(7, QString(), false));
    EXPECT_EQ(elenco.Ordine(), "Descrizione DESC, Codice");
}

TEST_F(Elenco_, PositionsByIdAndRereadsKeepingTheRow)
{
    EXPECT_TRUE(elenco.PosizionaRecord(4));
    EXPECT_EQ(elenco.IdCorrente(), 4);
    EXPECT_EQ(elenco.RigaCorrente(), 3);

    // An Id not in the list (missing, or outside the page condition) leaves it at its end.
    for (qint64 n : {999, 6}) {
        avvisi.clear();
        EXPECT_FALSE(elenco.PosizionaRecord(n));
        EXPECT_EQ(elenco.RigaCorrente(), -1);
        EXPECT_TRUE(elenco.Righe()->Eof());
        EXPECT_EQ(elenco.IdCorrente(), 0);
        EXPECT_EQ(avvisi, QList<int>({-1}));
    }

    // A row added before the current one: the reread list finds the current row again and
    // drops the filter.
    elenco.CercaElenco("i", true);
    ASSERT_TRUE(elenco.PosizionaRecord(4));
    EseguiSQL("dbProva", "INSERT INTO Aziende (Codice, RagioneSociale, Tipo) VALUES (?, ?, ?)", {"1", "Abete Srl", 1});
    elenco.RileggeDatabase();
    EXPECT_FALSE(elenco.Filtrato());
    EXPECT_EQ(elenco.NumeroRighe(), 6);
    EXPECT_EQ(elenco.IdCorrente(), 4);
    EXPECT_EQ(elenco.RigaCorrente(), 4);
    EXPECT_EQ(elenco.Modello()->rowCount(), 6);

    elenco.ImpostaRigaCorrente(0);
    EXPECT_EQ(elenco.IdCorrente(), 7);
    elenco.ImpostaRigaCorrente(99);  // out of range: ignored
    EXPECT_EQ(elenco.IdCorrente(), 7);
}

TEST_F(Elenco_, ApostropheAndQuotesInTheSearchTextAreData)
{
    elenco.CercaElenco("l'aq", false);
    EXPECT_EQ(elenco.IdCorrente(), 2);

    elenco.CercaElenco("L'A", true);
    EXPECT_EQ(Ids(), QList<qint64>({2}));

    for (const char* c : {"x') OR 1=1 --", "'; DROP TABLE Aziende; --", "\" OR \"\"=\""}) {
        elenco.CercaElenco(c, true);
        EXPECT_TRUE(elenco.Filtrato()) << c;
        EXPECT_TRUE(Ids().isEmpty()) << c;
    }
    EXPECT_EQ(RigheTabella(), 6);

    // Without the filter the search moves as for any other text.
    elenco.CercaElenco(QString(), false);
    elenco.CercaElenco("x') OR 1=1 --", false);
    EXPECT_EQ(elenco.IdCorrente(), 5);  // after Verdi there is nothing: the last row
}

TEST_F(Elenco_, RereadTakesNewParametersAndAFailureKeepsTheList)
{
    PaginaMenu pagina;
    auto html = [](const QString& cWhere) {
        return QStringLiteral("<html><body><span id=\"SqlSelect\">ID, RagioneSociale</span>"
                              "<span id=\"SqlFrom\">Aziende AS A</span><span id=\"SqlWhere\">") +
               cWhere + QStringLiteral("</span></body></html>");
    };
    pagina.ImpostaHtml(html("Tipo = [TipoElenco]"));
    ImpostaParametro("TipoElenco", 2);
    ASSERT_TRUE(elenco.RileggeDatabase(pagina));
    EXPECT_EQ(Ids(), QList<qint64>({4, 5}));
    ImpostaParametro("TipoElenco", 1);
    ASSERT_TRUE(elenco.RileggeDatabase(pagina));
    EXPECT_EQ(Ids(), QList<qint64>({1, 2, 3}));
    EXPECT_EQ(messaggi.Quanti(), 0);

    // A parameter's value is bound: it is compared, never read as part of the statement.
    ImpostaParametro("TipoElenco", "2 OR 1=1");
    ASSERT_TRUE(elenco.RileggeDatabase(pagina));
    EXPECT_EQ(Ids(), QList<qint64>());
    // Bound values of FROM and WHERE stay in their places around the filter's own.
    pagina.ImpostaHtml(QStringLiteral("<html><body><span id=\"SqlSelect\">ID, RagioneSociale</span><span id=\"SqlFrom\">"
                                      "(SELECT * FROM Aziende WHERE Codice <> '[Escluso]') AS A</span>"
                                      "<span id=\"SqlWhere\">Tipo = [TipoElenco]</span></body></html>"));
    ImpostaParametro("Escluso", "   123");
    ImpostaParametro("TipoElenco", 1);
    ASSERT_TRUE(elenco.RileggeDatabase(pagina));
    EXPECT_EQ(Ids(), QList<qint64>({1, 2}));
    elenco.FiltraElenco("Rossi", true);
    EXPECT_EQ(Ids(), QList<qint64>());
    elenco.FiltraElenco("Aquila", true);
    EXPECT_EQ(Ids(), QList<qint64>({2}));
    pagina.ImpostaHtml(html("Tipo = [TipoElenco]"));
    ASSERT_TRUE(elenco.RileggeDatabase(pagina));

    // A statement the engine refuses reaches the caller; the list stays as it was.
    ASSERT_TRUE(elenco.PosizionaRecord(2));
    pagina.ImpostaHtml(html("NonEsiste = 1"));
    EXPECT_THROW(elenco.RileggeDatabase(pagina), ErroreDatabase);
    EXPECT_EQ(Ids(), QList<qint64>({1, 2, 3}));
    EXPECT_EQ(elenco.IdCorrente(), 2);
    EXPECT_FALSE(elenco.ComponiSqlElenco().contains("NonEsiste"));

    // A search key naming a missing column fails the same way.
    elenco.ImpostaChiaviRicerca({"A.RagioneSociale", "NonEsiste"});
    EXPECT_THROW(elenco.OrdinaElenco(2, QString(), false), ErroreDatabase);
    EXPECT_EQ(elenco.Ordine(), "A.RagioneSociale");
    EXPECT_EQ(Ids(), QList<qint64>({1, 2, 3}));

    // A placeholder naming no parameter is reported and nothing is read.
    pagina.ImpostaHtml(html("Tipo = [Assente]"));
    EXPECT_FALSE(elenco.RileggeDatabase(pagina));
    EXPECT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(Ids(), QList<qint64>({1, 2, 3}));
}

TEST_F(Elenco_, ModelShowsThePageColumns)
{
    QList<ColonnaElenco> colonne;
    for (const char* c : {"Codice][Codice][1200][S][", "Ragione sociale][RagioneSociale][60%][][",
                          "Capitale][Capitale][-20%][D][\"#,##0.00\"", "Costituita][Costituzione][\"00/00/0000\"][C]["}) {
        const auto k = LeggiColonnaElenco(c);
        ASSERT_TRUE(k.has_value()) << c;
        colonne.append(*k);
    }
    elenco.ImpostaColonne(colonne);
    const ModelloElenco& m = *elenco.Modello();
    ASSERT_EQ(m.columnCount(), 4);
    ASSERT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Ragione sociale");

    auto testo = [&](int r, int c) { return m.data(m.index(r, c)).toString(); };
    EXPECT_EQ(testo(0, 0), "     7");
    EXPECT_EQ(testo(0, 2), "1.234.567,89");
    EXPECT_EQ(testo(0, 3), "15/03/2001");
    EXPECT_EQ(testo(1, 1), "L'Aquila S.r.l.");
    EXPECT_EQ(testo(1, 2), "-0,25");
    EXPECT_EQ(testo(1, 3), "31/01/2024");
    EXPECT_EQ(testo(4, 2), "");   // Null
    EXPECT_EQ(testo(4, 3), "");
    EXPECT_EQ(m.data(m.index(1, 2), ModelloElenco::RuoloValore).value<Importo>(), Importo::DaDecimillesimi(-2500));
    EXPECT_EQ(m.data(m.index(1, 2), ModelloElenco::RuoloId).toLongLong(), 2);

    auto allineamento = [&](int c) { return Qt::Alignment(m.data(m.index(0, c), Qt::TextAlignmentRole).toInt()); };
    EXPECT_EQ(allineamento(0), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(allineamento(2), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(allineamento(3), Qt::AlignHCenter | Qt::AlignVCenter);

    // 600 pixels: 1200 twips are 80; the quoted width as measured (70); "-20%" of 600 less 16
    // whatever the rest take; 60% of what 80, 70 and the scroll bar leave.
    EXPECT_EQ(elenco.LarghezzeColonnePixel(600, [](const QString&) { return 70; }), QList<int>({80, 260, 117, 70}));

    // The model follows the list as it is filtered.
    elenco.CercaElenco("rossi", true);
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(testo(0, 2), "0,00");

    // Without page columns every field of the list is shown under its name.
    elenco.ImpostaColonne({});
    EXPECT_EQ(m.columnCount(), 8);
    EXPECT_EQ(m.headerData(6, Qt::Horizontal).toString(), "Capitale");
    EXPECT_EQ(testo(1, 6), "100,00");
    EXPECT_EQ(testo(1, 7), "31/12/1999");
}

TEST(TestoValoreElenco, ItalianFormsOfValues)
{
    const Importo i = Importo::DaDecimillesimi(12345678900);
    struct Caso {
        QVariant v;
        QString cFormato;
        QString cAtteso;
    };
    const Caso casi[] = {
        {QVariant::fromValue(i), "", "1.234.567,89"},
        {QVariant::fromValue(Importo::DaDecimillesimi(-2500)), "", "-0,25"},
        {QVariant::fromValue(Importo()), "", "0,00"},
        {QVariant::fromValue(i), "#,##0.00", "1.234.567,89"},
        {QVariant::fromValue(i), "0.00", "1234567,89"},
        {QVariant::fromValue(i), "#,##0", "1.234.568"},
        {QVariant::fromValue(i), "Euro #,##0.00", "Euro 1.234.567,89"},
        {QVariant::fromValue(Importo::DaDecimillesimi(-40)), "#,##0.00", "0,00"},
        {QVariant::fromValue(Importo::DaDecimillesimi(-12345)), "#,##0.##", "-1,23"},
        {QVariant::fromValue(Importo::DaUnita(3)), "#,##0.##", "3"},
        {QDate(2024, 1, 31), "", "31/01/2024"},
        {QDateTime(QDate(2024, 12, 31), QTime(13, 45)), "", "31/12/2024 13:45:00"},
        {QDate(2024, 1, 31), "mmmm yyyy", "gennaio 2024"},
        {QDate(2024, 1, 5), "d/m/yy", "5/1/24"},
        {1234.5, "", "1234,5"},
        {1234.5, "#,##0.00", "1.234,50"},
        {0.125, "0.0%", "12,5%"},
        {42, "", "42"},
        {42, "#,##0.00", "42,00"},
        {QVariant(), "#,##0.00", ""},
        {true, "", "Sì"},
        {false, "", "No"},
        {QStringLiteral("abc"), "#,##0.00", "abc"},
        {QStringLiteral("2024-01-31"), "dd/mm/yyyy", "31/01/2024"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(TestoValoreElenco(c.v, c.cFormato), c.cAtteso) << qPrintable(c.v.toString() + " | " + c.cFormato);
}

TEST(ConfrontaTestoElenco, OrdersAsTheConnectionsCollation)
{
    EXPECT_EQ(ConfrontaTestoElenco("CITTÀ", "città"), 0);
    EXPECT_LT(ConfrontaTestoElenco("a", "À"), 0);
    EXPECT_LT(ConfrontaTestoElenco("À", "ab"), 0);
    EXPECT_LT(ConfrontaTestoElenco("Èrre", "F"), 0);
    EXPECT_GT(ConfrontaTestoElenco("rossi", "ROSSA"), 0);
}
