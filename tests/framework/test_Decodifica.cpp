// Decode and verify rules of card fields and grid columns, over a small reference database:
// label texts and colours, codes completed from the address book, not-found captions and
// messages, the existing-record question, values bound safely, failing lookups refused.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoScheda.h"
#include "framework/kxDecodifica.h"

#include <QFile>
#include <QHash>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <vector>

using namespace qv;
using qvtest::CreaFile;

namespace {

// Rows are chosen for edge cases: a NULL description and a group value with an apostrophe in
// TipoSede, a key with an apostrophe in Ateco2007, and address-book codes of two, three and six
// digits plus one row with a VAT number. Conti has aliases, and Aziende has codes that NOCASE
// matches regardless of case.
const char* TABELLE =
    "CREATE TABLE TipoSede (Codice LONG, Descrizione TEXT(80) COLLATE NOCASE, Gruppo TEXT(10) COLLATE NOCASE);"
    "INSERT INTO TipoSede VALUES (1, 'Sede legale', 'A'), (2, 'Sede amministrativa e operativa principale', 'A'),"
    " (3, 'Uffici & magazzini', 'A'), (4, NULL, 'A'), (5, 'Filiale estera', 'D''Italia');"
    "CREATE TABLE Ateco2007 (Sigla TEXT(10) COLLATE NOCASE, Descrizione TEXT(80) COLLATE NOCASE);"
    "INSERT INTO Ateco2007 VALUES ('01.11.10', 'Coltivazione di cereali'), ('X''Y', 'Codice con apostrofo');"
    "CREATE TABLE Rubrica (Codice LONG, RagioneSociale TEXT(80) COLLATE NOCASE, PartitaIva TEXT(11) COLLATE NOCASE,"
    " ChiaveRicerca TEXT(50) COLLATE NOCASE);"
    "INSERT INTO Rubrica VALUES (45, 'Fornitore Quarantacinque', '', 'FORNITOREQ'),"
    " (123, 'Cliente Centoventitre', '', 'CLIENTEC'), (123456, 'Sei Cifre S.r.l.', '', 'SEICIFRE'),"
    " (200, 'Rossi Mario', '', 'ROSSIMARIO'), (300, 'Verdi S.p.A.', '01234567897', 'VERDISPA');"
    "CREATE TABLE Conti (ID INTEGER PRIMARY KEY AUTOINCREMENT, Codice TEXT(10) COLLATE NOCASE,"
    " Alias TEXT(10) COLLATE NOCASE, Descrizione TEXT(80) COLLATE NOCASE);"
    "INSERT INTO Conti (Codice, Alias, Descrizione) VALUES ('100', 'CASSA', 'Cassa contanti'), ('200', 'BANCA', 'Banca');"
    "CREATE TABLE Aziende (Id INTEGER PRIMARY KEY AUTOINCREMENT, Codice TEXT(16) COLLATE NOCASE);"
    "INSERT INTO Aziende (Codice) VALUES ('ALFA'), ('BETA');";

// Unlike the control in the descriptor tests, this one's ImpostaTesto signals nothing, so the
// engine's rewrites of the field's text are just stored.
class ControlloProva : public ControlloDato {
public:
    QString cTesto;
    QString Testo() const override { return cTesto; }
    void ImpostaTesto(const QString& c) override { cTesto = c; }
    bool Abilitato() const override { return true; }
    void ImpostaAbilitato(bool) override {}
    bool Visibile() const override { return true; }
    void ImpostaVisibile(bool) override {}
    void DaiFuoco() override {}
    QString Nome() const override { return QStringLiteral("txtProva"); }
};

// A label whose auto-size gives 100 twips a character.
class EtichettaProva : public EtichettaDecodifica {
public:
    // Tag holds the design width as text once the engine first runs, e.g. "1500".
    QString cTag;
    int nLarghezza = 1500;
    // "prima" marks a caption no run has touched. Many cases expect it back.
    QString cCaption = QStringLiteral("prima");
    bool lVisibile = true;
    bool lAutoSize = false;
    bool lBordo = true;
    bool lOpaco = false;
    // White background by default. The grid cases check it is never changed.
    uint32_t nColore = 0xFFFFFF;
    QString cSuggerimento;

    QString Tag() const override { return cTag; }
    void ImpostaTag(const QString& c) override { cTag = c; }
    int Larghezza() const override { return nLarghezza; }
    void ImpostaLarghezza(int n) override { nLarghezza = n; }
    QString Caption() const override { return cCaption; }
    // Setting a caption re-sizes the label at once when auto-size is on, as a real label would.
    void ImpostaCaption(const QString& c) override
    {
        cCaption = c;
        Adatta();
    }
    bool Visibile() const override { return lVisibile; }
    void ImpostaVisibile(bool l) override { lVisibile = l; }
    void ImpostaAutoSize(bool l) override
    {
        lAutoSize = l;
        Adatta();
    }
    void ImpostaBordo(bool l) override { lBordo = l; }
    void ImpostaOpaco(bool l) override { lOpaco = l; }
    void ImpostaColoreSfondo(uint32_t n) override { nColore = n; }
    void ImpostaSuggerimento(const QString& c) override { cSuggerimento = c; }

private:
    // Only with auto-size on: "Sede legale" has 11 characters and gives 1100.
    void Adatta()
    {
        if (lAutoSize)
            nLarghezza = int(cCaption.size()) * 100;
    }
};

// Turns every element into a QString, so a rule built here has no null elements.
QVariantList Regola(std::initializer_list<const char*> elementi)
{
    QVariantList l;
    for (const char* e : elementi)
        l << QString::fromUtf8(e);
    return l;
}

// Elements: command, connection name, statement with @VALORE, label name, field to show.
const QVariantList TIPO_SEDE =
    Regola({"VerificaCodice", "dbTabelle", "SELECT Descrizione FROM TipoSede WHERE Codice=@VALORE", "etcLabel_35",
            "Descrizione"});
const QVariantList ATECO =
    Regola({"VerificaCodice", "dbTabelle", "SELECT Descrizione FROM Ateco2007 WHERE Sigla='@VALORE'", "etcLabel_21",
            "Descrizione"});
const QVariantList DECODIFICA_SEDE =
    Regola({"DecodificaCodice", "dbTabelle", "SELECT Descrizione FROM TipoSede WHERE Codice=@VALORE", "etcLabel_35",
            "Descrizione"});
// After the label and the field come a statement that finds an ID by Alias, then the table and the
// field whose value replaces the text: "cassa" becomes Codice "100".
const QVariantList ALTERNATIVO =
    Regola({"VerificaCodiceAlternativo", "dbTabelle", "SELECT Descrizione FROM Conti WHERE Codice='@VALORE'",
            "etcLabel_35", "Descrizione", "SELECT ID FROM Conti WHERE Alias='@VALORE'", "Conti", "Codice"});
// Only command, connection and statement: no label is named.
const QVariantList ESISTENTE =
    Regola({"CodiceEsistente", "dbTabelle", "SELECT Id FROM Aziende WHERE Codice='@VALORE'"});
// Address-book rules carry no statement, only command, connection and label.
QVariantList Rubrica(const char* cComando) { return Regola({cComando, "dbTabelle", "etcLabel_35"}); }

// What a run left behind.
struct Risultato {
    // -1 tells a run that never set a result apart from any real one.
    int nEsito = -1;
    QString cValore;     // the field's text afterwards
    QString cCaption;
    bool lVisibile = false;
    uint32_t nColore = 0;
    QStringList messaggi;
    QList<int> stili;
    QStringList titoli;
    QList<long> aperti;  // records opened by the existing-code question
};

class Decodifica_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds the database file from the script and opens it under the connection name
        // "dbTabelle" that the rules use.
        CreaFile(cartella.File("Tabelle.mdb"), TABELLE);
        ASSERT_TRUE(ApriDatabase(0, "Tabelle", "dbTabelle", cartella.Percorso()));
        etichetta = std::make_shared<EtichettaProva>();
        auto* c = new ControlloProva;
        controllo = c;
        dato.ImpostaControllo(std::unique_ptr<ControlloDato>(c));
        dato.ImpostaCaption(QStringLiteral("Tipo sede"));
        ambiente.cTitolo = QStringLiteral("Dati anagrafici");
        // Only the two label names used by the rules resolve to the shared fake label. Any other
        // name gives nullptr.
        ambiente.etichetta = [this](const QVariant& v) -> std::shared_ptr<EtichettaDecodifica> {
            return v.toString() == u"etcLabel_35" || v.toString() == u"etcLabel_21" ? etichetta : nullptr;
        };
        // Records the ID of each record the existing-code question asks to open.
        ambiente.modificaScheda = [this](long n) { aperti << n; };
        ambiente.etichettaGriglia = etichetta;
    }
    void TearDown() override
    {
        // Each test must leave the engine's decode recordset closed, including after failed
        // lookups.
        EXPECT_FALSE(RecordsetAperto(QString::fromLatin1(cRecordsetDecodifica)));
        qvtest::ChiudiArchivi();
    }

    // Runs one rule set on one text, as a card field or as a grid cell. The grid's boolean result
    // maps to accepted or refused. risposte are the answers the questions receive.
    Risultato Esegui(const QVariantList& regole, const QString& cValore, ModoDecodifica modo = ModoDecodifica::Scheda,
                     QList<int> risposte = {})
    {
        // Created before the run so that the messages shown during it are collected and the given
        // answers used.
        qvtest::RisposteMessaggi r(std::move(risposte));
        aperti.clear();
        controllo->cTesto = cValore;
        // The rules are replaced on every call, so a run never sees the previous call's rules.
        dato.ImpostaDecodifica(regole);
        // Takes a snapshot of the text, the label and the messages, since the fixture's objects
        // change on the next call.
        Risultato ris;
        ris.nEsito = modo == ModoDecodifica::Scheda ? DecodificaCampo(dato, ambiente)
                                                    : (DecodificaColonna(dato, ambiente) ? edAccettato : edRifiutato);
        ris.cValore = controllo->cTesto;
        ris.cCaption = etichetta->cCaption;
        ris.lVisibile = etichetta->lVisibile;
        ris.nColore = etichetta->nColore;
        for (const auto& m : r.Mostrati()) {
            ris.messaggi << m.cMessaggio;
            ris.stili << m.nStile;
            ris.titoli << m.cTitolo;
        }
        ris.aperti = aperti;
        return ris;
    }

    qvtest::CartellaProva cartella;
    qvtest::StatoGlobale stato;
    DatoScheda dato;
    ControlloProva* controllo = nullptr;
    std::shared_ptr<EtichettaProva> etichetta;
    AmbienteDecodifica ambiente;
    QList<long> aperti;
};

// The not-found caption, built from the field's caption "Tipo sede" and framed by asterisks. The
// message box text has no asterisks.
const QString INESISTENTE = QStringLiteral("**** Tipo sede inesistente! ****");

} // namespace

// ---- Statements: values only as bound parameters ----

TEST(PreparaIstruzione, PlaceholdersBecomeBoundParameters)
{
    struct Caso {
        const char* cSql;
        const char* cValore;
        const char* cAtteso;
        QVariantList parametri;
    };
    // An unquoted @VALORE binds a number as qlonglong, and any other text as a string. A quoted
    // placeholder drops its quotes. A placeholder inside a longer literal becomes a concatenation,
    // e.g. '@VALORE%' gives (? || '%'). Other literals and quoted names are left as they are.
    const std::vector<Caso> casi = {
        {"SELECT D FROM T WHERE Codice=@VALORE", "12", "SELECT D FROM T WHERE Codice=?", {qlonglong(12)}},
        {"SELECT D FROM T WHERE Codice=@VALORE", "1 OR 1=1", "SELECT D FROM T WHERE Codice=?", {QStringLiteral("1 OR 1=1")}},
        {"SELECT D FROM T WHERE Sigla='@VALORE'", "X'Y", "SELECT D FROM T WHERE Sigla=?", {QStringLiteral("X'Y")}},
        {"SELECT D FROM T WHERE Trim(Codice)='@VALORE'", "007", "SELECT D FROM T WHERE Trim(Codice)=?", {QStringLiteral("007")}},
        {"SELECT D FROM T WHERE S LIKE '@VALORE%'", "ab", "SELECT D FROM T WHERE S LIKE (? || '%')", {QStringLiteral("ab")}},
        {"SELECT D FROM T WHERE S='l''@VALORE' OR C=@VALORE", "7", "SELECT D FROM T WHERE S=('l''' || ?) OR C=?",
         {QStringLiteral("7"), qlonglong(7)}},
        {"SELECT D FROM T WHERE S='it''s' AND \"Col\"=1", "x", "SELECT D FROM T WHERE S='it''s' AND \"Col\"=1", {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cSql);
        const IstruzioneDecodifica i = PreparaIstruzione(QString::fromUtf8(c.cSql), QString::fromUtf8(c.cValore));
        EXPECT_EQ(i.cSql, QString::fromUtf8(c.cAtteso));
        EXPECT_EQ(i.parametri, c.parametri);
    }

    // Square brackets name global parameters (bound as well); without "]" they stay.
    const auto variabile = [](const QString& n) { return n == u"Ditta" ? QVariant(QStringLiteral("D'A")) : QVariant(QString()); };
    // The fourth argument enables brackets. [Ignoto] is unknown to the lookup and is bound as an
    // empty string.
    IstruzioneDecodifica i = PreparaIstruzione(QStringLiteral("SELECT 1 WHERE D='[Ditta]' AND C=@VALORE AND N=[Ignoto]"),
                                               QStringLiteral("5"), true, variabile);
    EXPECT_EQ(i.cSql, QStringLiteral("SELECT 1 WHERE D=? AND C=? AND N=?"));
    EXPECT_EQ(i.parametri, QVariantList({QStringLiteral("D'A"), qlonglong(5), QString()}));
    // An unclosed "[x" is left as literal text.
    i = PreparaIstruzione(QStringLiteral("SELECT 1 WHERE C=@VALORE AND [x"), QStringLiteral("5"), true, variabile);
    EXPECT_EQ(i.cSql, QStringLiteral("SELECT 1 WHERE C=? AND [x"));
    // Without the variables flag brackets are left alone.
    EXPECT_EQ(PreparaIstruzione(QStringLiteral("[Ditta]"), QString()).cSql, QStringLiteral("[Ditta]"));
}

// ---- Card fields ----

TEST_F(Decodifica_, CardRulesGiveTheirResultLabelAndMessages)
{
    struct Caso {
        const char* cNome;
        QVariantList regole;
        const char* cValore;
        int nEsito;
        QString cCaption;
        bool lVisibile;
        uint32_t nColore;
        const char* cValoreDopo;    // null: unchanged
        QStringList messaggi;
    };
    // The message text. The caption shown on the label is INESISTENTE instead.
    const QString nonTrovato = QStringLiteral("Tipo sede inesistente!");
    // Compared with verify rules, a decode rule accepts a key that is not found and shows no
    // message. Address-book rules complete F45 to F00045 and turn a search key or VAT number into
    // the record's code. "c123" in lower case is taken as a search key and finds nothing.
    const std::vector<Caso> casi = {
        {"empty field", TIPO_SEDE, "", edAccettato, QString(), false, nColoreDecodificato, nullptr, {}},
        {"seat type found", TIPO_SEDE, "1", edAccettato, "Sede legale", true, nColoreDecodificato, nullptr, {}},
        {"ampersand shown once", TIPO_SEDE, "3", edAccettato, "Uffici & magazzini", true, nColoreDecodificato, nullptr, {}},
        {"null description", TIPO_SEDE, "4", edAccettato, QString(), true, nColoreDecodificato, nullptr, {}},
        {"seat type missing", TIPO_SEDE, "99", edRifiutato, INESISTENTE, true, nColoreInesistente, nullptr, {nonTrovato}},
        {"word in a number key", TIPO_SEDE, "abc", edRifiutato, INESISTENTE, true, nColoreInesistente, nullptr, {nonTrovato}},
        {"quoted key with apostrophe", ATECO, "X'Y", edAccettato, "Codice con apostrofo", true, nColoreDecodificato, nullptr, {}},
        {"apostrophe cannot widen the search", ATECO, "x' OR '1'='1", edRifiutato, INESISTENTE, true, nColoreInesistente,
         nullptr, {nonTrovato}},
        {"decode not found passes", DECODIFICA_SEDE, "99", edAccettato, INESISTENTE, true, nColoreInesistente, nullptr, {}},
        {"decode found", DECODIFICA_SEDE, "1", edAccettato, "Sede legale", true, nColoreDecodificato, nullptr, {}},
        {"account code F45", Rubrica("DecodificaRubricaConto"), "F45", edAccettato, "Fornitore Quarantacinque", true,
         nColoreDecodificato, "F00045", {}},
        {"account code C123", Rubrica("DecodificaRubricaConto"), "C123", edAccettato, "Cliente Centoventitre", true,
         nColoreDecodificato, "C00123", {}},
        {"small c is a search key", Rubrica("DecodificaRubricaConto"), "c123", edRifiutato, INESISTENTE, true,
         nColoreInesistente, nullptr, {}},
        {"six digits are a code", Rubrica("DecodificaRubrica"), "123456", edAccettato, "Sei Cifre S.r.l.", true,
         nColoreDecodificato, "123456", {}},
        {"search key fills the code", Rubrica("DecodificaRubrica"), "ros", edAccettato, "Rossi Mario", true,
         nColoreDecodificato, "200", {}},
        {"VAT number fills the code", Rubrica("DecodificaRubrica"), "01234567897", edAccettato, "Verdi S.p.A.", true,
         nColoreDecodificato, "300", {}},
        {"code not in the book passes", Rubrica("DecodificaRubrica"), "777", edAccettato, INESISTENTE, true,
         nColoreInesistente, nullptr, {}},
        {"name not in the book refused", Rubrica("DecodificaRubrica"), "zzz", edRifiutato, INESISTENTE, true,
         nColoreInesistente, nullptr, {}},
        {"punctuation alone matches nothing", Rubrica("DecodificaRubrica"), "'%", edRifiutato, INESISTENTE, true,
         nColoreInesistente, nullptr, {}},
        {"verify book code missing", Rubrica("VerificaRubrica"), "777", edRifiutato, INESISTENTE, true,
         nColoreInesistente, nullptr, {nonTrovato}},
        {"alternative key names the record", ALTERNATIVO, "cassa", edAccettato, "Cassa contanti", true,
         nColoreDecodificato, "100", {}},
        {"no alternative: main key decides", ALTERNATIVO, "200", edAccettato, "Banca", true, nColoreDecodificato, "200", {}},
        {"neither key", ALTERNATIVO, "999", edRifiutato, INESISTENTE, true, nColoreInesistente, nullptr, {nonTrovato}},
        {"unknown command touches nothing", Regola({"Decodifica", "dbTabelle", "x", "etcLabel_35"}), "1", edAccettato,
         "prima", true, 0xFFFFFF, nullptr, {}},
    };
    // Each case starts from a fresh label: caption "prima", width 1500, empty Tag, border,
    // transparent, white.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        *etichetta = EtichettaProva();
        const Risultato r = Esegui(c.regole, QString::fromUtf8(c.cValore));
        EXPECT_EQ(r.nEsito, c.nEsito);
        EXPECT_EQ(r.cCaption, c.cCaption);
        EXPECT_EQ(r.lVisibile, c.lVisibile);
        EXPECT_EQ(r.nColore, c.nColore);
        EXPECT_EQ(r.cValore, c.cValoreDopo ? QString::fromUtf8(c.cValoreDopo) : QString::fromUtf8(c.cValore));
        EXPECT_EQ(r.messaggi, c.messaggi);
        // Every message in these cases has style 48 and the title set in the environment.
        for (int s : r.stili)
            EXPECT_EQ(s, 48);
        for (const QString& t : r.titoli)
            EXPECT_EQ(t, QStringLiteral("Dati anagrafici"));
        // An unknown command leaves the label untouched, so the reset is checked only for the
        // others.
        if (c.regole.value(0).toString() != u"Decodifica") {
            // The label was reset: no border, opaque, the tooltip repeats the caption.
            EXPECT_FALSE(etichetta->lBordo);
            EXPECT_TRUE(etichetta->lOpaco);
            EXPECT_EQ(etichetta->cSuggerimento, r.cCaption);
        }
    }
}

TEST_F(Decodifica_, LabelNeverGrowsPastItsDesignWidth)
{
    // Design width 1500 twips, kept in the Tag at the first run.
    Risultato r = Esegui(TIPO_SEDE, QStringLiteral("2"));
    EXPECT_EQ(r.cCaption, QStringLiteral("Sede amministrativa e operativa principale"));
    EXPECT_EQ(etichetta->cTag, QStringLiteral("1500"));
    EXPECT_EQ(etichetta->nLarghezza, 1500);
    EXPECT_FALSE(etichetta->lAutoSize);
    EXPECT_EQ(etichetta->cSuggerimento, r.cCaption);

    // A short description fits: auto-size stays on; the Tag is not rewritten.
    r = Esegui(TIPO_SEDE, QStringLiteral("1"));
    EXPECT_EQ(etichetta->nLarghezza, 1100);
    EXPECT_TRUE(etichetta->lAutoSize);
    EXPECT_EQ(etichetta->cTag, QStringLiteral("1500"));
}

TEST_F(Decodifica_, RuleRunsAgainOnTheStatementAsGivenAndLeavesTheDescriptorsListAlone)
{
    dato.ImpostaDecodifica(TIPO_SEDE);
    QVariantList copia = dato.Decodifica();
    controllo->cTesto = QStringLiteral("1");
    // This form works on the list it is given and rewrites its statement to the bound form. The
    // descriptor's stored rule is left unchanged.
    EXPECT_EQ(DecodificaCampo(copia, dato, ambiente), edAccettato);
    EXPECT_EQ(copia.value(2).toString(), QStringLiteral("SELECT Descrizione FROM TipoSede WHERE Codice=?"));
    EXPECT_EQ(dato.Decodifica(), TIPO_SEDE);

    // A later run starts from the stored statement with @VALORE, not the rewritten copy, and finds
    // code 5.
    const Risultato r = Esegui(TIPO_SEDE, QStringLiteral("5"));
    EXPECT_EQ(r.cCaption, QStringLiteral("Filiale estera"));

    // The alternative marker is written into the copy only.
    dato.ImpostaDecodifica(ALTERNATIVO);
    copia = dato.Decodifica();
    controllo->cTesto = QStringLiteral("banca");
    // "banca" is found by its alias, the text becomes Codice "200", and the copy's alternative
    // statement is replaced by "@#".
    EXPECT_EQ(DecodificaCampo(copia, dato, ambiente), edAccettato);
    EXPECT_EQ(copia.value(5).toString(), QStringLiteral("@#"));
    EXPECT_EQ(dato.Decodifica(), ALTERNATIVO);
    EXPECT_EQ(controllo->cTesto, QStringLiteral("200"));
}

TEST_F(Decodifica_, SquareBracketsTakeGlobalParametersAsBoundValues)
{
    const QVariantList regola =
        Regola({"VerificaCodice", "dbTabelle", "SELECT Descrizione FROM TipoSede WHERE Codice=@VALORE AND Gruppo='[Gruppo]'",
                "etcLabel_35", "Descrizione"});
    // The global value contains an apostrophe and is bound, not pasted. Only row 5 has that group,
    // so code 1 is refused.
    ImpostaParametro(QStringLiteral("Gruppo"), QStringLiteral("D'Italia"));
    EXPECT_EQ(Esegui(regola, QStringLiteral("5")).cCaption, QStringLiteral("Filiale estera"));
    const Risultato r = Esegui(regola, QStringLiteral("1"));
    EXPECT_EQ(r.nEsito, edRifiutato);
    EXPECT_EQ(r.cCaption, INESISTENTE);
}

TEST_F(Decodifica_, ExistingCodeAsksWhetherToOpenTheRecord)
{
    // Yes opens the record; either answer stops the validation.
    Risultato r = Esegui(ESISTENTE, QStringLiteral("beta"), ModoDecodifica::Scheda, {mrSI});
    EXPECT_EQ(r.nEsito, edEsistente);
    EXPECT_EQ(r.messaggi, QStringList{QStringLiteral("Tipo sede esistente. Vuoi modificarlo?")});
    EXPECT_EQ(r.stili, QList<int>{36});
    EXPECT_EQ(r.titoli, QStringList{QStringLiteral("Dati anagrafici")});
    EXPECT_EQ(r.aperti, QList<long>{2});
    EXPECT_EQ(r.cValore, QStringLiteral("beta"));

    // mrNO gives the same result but opens nothing.
    r = Esegui(ESISTENTE, QStringLiteral("ALFA"), ModoDecodifica::Scheda, {mrNO});
    EXPECT_EQ(r.nEsito, edEsistente);
    EXPECT_TRUE(r.aperti.isEmpty());
    EXPECT_EQ(r.cValore, QStringLiteral("ALFA"));

    // A new key, an empty field, a key with an apostrophe: no question.
    for (const char* v : {"GAMMA", "", "AL'FA"}) {
        SCOPED_TRACE(v);
        r = Esegui(ESISTENTE, QString::fromUtf8(v));
        EXPECT_EQ(r.nEsito, edAccettato);
        EXPECT_TRUE(r.messaggi.isEmpty());
        EXPECT_EQ(r.cCaption, QStringLiteral("prima")); // no label of its own
    }
}

TEST_F(Decodifica_, LookupThatCannotRunRefusesTheFieldAndSaysWhy)
{
    struct Caso {
        const char* cNome;
        QVariantList regole;
        const char* cValore;
        const char* cMotivo;
    };
    // Each failure has to name its cause in the message: the table, the connection, part of the
    // broken statement, or the address-book table.
    const std::vector<Caso> casi = {
        {"missing table", Regola({"VerificaCodice", "dbTabelle", "SELECT Descrizione FROM Manca WHERE Codice=@VALORE",
                                  "etcLabel_35", "Descrizione"}), "1", "Manca"},
        {"missing connection", Regola({"DecodificaCodice", "dbNessuno", "SELECT Descrizione FROM TipoSede WHERE Codice=@VALORE",
                                       "etcLabel_35", "Descrizione"}), "1", "dbNessuno"},
        {"broken statement", Regola({"VerificaCodice", "dbTabelle", "SELECT Descrizione FROM TipoSede WHERE", "etcLabel_35",
                                     "Descrizione"}), "1", "TipoSede WHERE"},
        {"alternative statement broken", Regola({"VerificaCodiceAlternativo", "dbTabelle",
                                                 "SELECT Descrizione FROM Conti WHERE Codice='@VALORE'", "etcLabel_35",
                                                 "Descrizione", "SELECT ID FROM Nessuna WHERE Alias='@VALORE'", "Conti",
                                                 "Codice"}), "CASSA", "Nessuna"},
        {"address book missing", Regola({"DecodificaRubrica", "dbStudio", "etcLabel_35"}), "12", "Rubrica"},
    };
    // A second database with no Rubrica table, so the address-book rule that uses it fails.
    CreaFile(cartella.File("Studio.mdb"), "CREATE TABLE Altro (Id LONG);");
    ASSERT_TRUE(ApriDatabase(0, "Studio", "dbStudio", cartella.Percorso()));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        const Risultato r = Esegui(c.regole, QString::fromUtf8(c.cValore));
        EXPECT_EQ(r.nEsito, edRifiutato);
        ASSERT_EQ(r.messaggi.size(), 1);
        // One message that opens with the field's caption, uses style 16, and leaves the not-found
        // caption unset.
        EXPECT_TRUE(r.messaggi[0].startsWith(QStringLiteral("Errore nella verifica di Tipo sede!"))) << r.messaggi[0].toStdString();
        EXPECT_TRUE(r.messaggi[0].contains(QString::fromUtf8(c.cMotivo))) << r.messaggi[0].toStdString();
        EXPECT_EQ(r.stili, QList<int>{16});
        EXPECT_NE(r.cCaption, INESISTENTE);
    }

    // The existing-code lookup reports through the data layer, and refuses as well.
    const Risultato r = Esegui(Regola({"CodiceEsistente", "dbTabelle", "SELECT Id FROM Manca WHERE Codice='@VALORE'"}),
                               QStringLiteral("ALFA"));
    EXPECT_EQ(r.nEsito, edRifiutato);
    EXPECT_FALSE(r.messaggi.isEmpty());
    EXPECT_TRUE(r.aperti.isEmpty());
}

TEST_F(Decodifica_, StaleRecordsetOfTheSameNameDoesNotAnswerForTheLookup)
{
    // A recordset under the engine's own name is already open on code 1's row. The lookup for 99
    // must not answer from it, and TearDown then expects that name closed.
    ASSERT_TRUE(ApriRecordset("dbTabelle", "SELECT Descrizione FROM TipoSede WHERE Codice=1", adOpenStatic,
                              adLockBatchOptimistic, QString::fromLatin1(cRecordsetDecodifica)));
    const Risultato r = Esegui(TIPO_SEDE, QStringLiteral("99"));
    EXPECT_EQ(r.nEsito, edRifiutato);
    EXPECT_EQ(r.cCaption, INESISTENTE);
}

// ---- Grid columns: the same engine with the grid's policy ----

TEST_F(Decodifica_, GridVariantAcceptsRefusesAndCaptionsAsTheGridDoes)
{
    // A sixth element gives the caption for a key that is not found, and makes the grid accept it.
    QVariantList seiElementi = TIPO_SEDE;
    seiElementi << QStringLiteral("Nuovo tipo");
    QVariantList decodificaSei = DECODIFICA_SEDE;
    decodificaSei << QStringLiteral("Non in tabella");
    struct Caso {
        const char* cNome;
        QVariantList regole;
        const char* cValore;
        bool lAccetta;
        QString cCaption;
        const char* cValoreDopo;
        QStringList messaggi;
    };
    // Compared with cards, the grid shows its message without a title, keeps "prima" when nothing
    // is found, and takes six digits as a search key. It refuses verify-address-book and
    // existing-code rules even on an empty cell, and refuses an unknown command.
    const std::vector<Caso> casi = {
        {"found", TIPO_SEDE, "3", true, "Uffici & magazzini", nullptr, {}},
        {"not found: message without title", TIPO_SEDE, "99", false, "prima", nullptr, {"Tipo sede inesistente!"}},
        {"sixth element accepts and captions", seiElementi, "99", true, "Nuovo tipo", nullptr, {}},
        {"decode not found, no sixth element", DECODIFICA_SEDE, "99", true, "prima", nullptr, {}},
        {"decode not found, sixth element", decodificaSei, "99", true, "Non in tabella", nullptr, {}},
        {"empty cell accepted, label kept", TIPO_SEDE, "", true, "prima", nullptr, {}},
        {"six digits are a search key here", Rubrica("DecodificaRubrica"), "123456", false, "prima", nullptr, {}},
        {"five digits are a code", Rubrica("DecodificaRubrica"), "45", true, "Fornitore Quarantacinque", nullptr, {}},
        {"code not in the book passes", Rubrica("DecodificaRubrica"), "777", true, "prima", nullptr, {}},
        {"account code completed", Rubrica("DecodificaRubricaConto"), "F45", true, "Fornitore Quarantacinque", "F00045", {}},
        {"search key fills the code", Rubrica("DecodificaRubrica"), "ros", true, "Rossi Mario", "200", {}},
        {"verify book refused", Rubrica("VerificaRubrica"), "45", false, "prima", nullptr, {}},
        {"verify account refused even empty", Rubrica("VerificaRubricaConto"), "", false, "prima", nullptr, {}},
        {"existing code refused even empty", ESISTENTE, "", false, "prima", nullptr, {}},
        {"unknown command refused", Regola({"Altro"}), "1", false, "prima", nullptr, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        *etichetta = EtichettaProva();
        // Griglia mode uses the fixture's grid label for captions, whatever label name the rule
        // holds.
        const Risultato r = Esegui(c.regole, QString::fromUtf8(c.cValore), ModoDecodifica::Griglia);
        EXPECT_EQ(r.nEsito == edAccettato, c.lAccetta);
        EXPECT_EQ(r.cCaption, c.cCaption);
        EXPECT_EQ(r.cValore, c.cValoreDopo ? QString::fromUtf8(c.cValoreDopo) : QString::fromUtf8(c.cValore));
        EXPECT_EQ(r.messaggi, c.messaggi);
        for (const QString& t : r.titoli)
            EXPECT_TRUE(t.isEmpty());
        // Only the caption of the grid's label is touched.
        EXPECT_TRUE(etichetta->lVisibile);
        EXPECT_EQ(etichetta->nColore, 0xFFFFFFu);
        EXPECT_TRUE(etichetta->cTag.isEmpty());
    }

    // A table lookup that cannot run refuses the cell; the data layer has said why.
    const Risultato r = Esegui(Regola({"VerificaCodice", "dbTabelle", "SELECT Descrizione FROM Manca WHERE Codice=@VALORE",
                                       "x", "Descrizione"}),
                               QStringLiteral("1"), ModoDecodifica::Griglia);
    EXPECT_EQ(r.nEsito, edRifiutato);
    EXPECT_EQ(r.messaggi.size(), 1);
}
