// The notes values written as facts: typed and dated by the catalogue, filtered by layout and
// by the cash-flow methods, one fact per element and context.
#include "supporto_note.h"

#include "xbrl/FattiNotaIntegrativa.h"

#include <QDir>
#include <QFile>

using namespace qv;
using namespace qvtest;

namespace {

// Test fixture that builds on NoteEsercizio. Its helpers write only the notes values into a bare
// instance, with no header or contexts, so each test compares just the fact lines it produced.
class FattiNota : public NoteEsercizio {
protected:
    // Writes the notes values for the full or abridged layout, with each cash-flow method switched
    // on or off, into a fresh IstanzaXbrl. It returns the fact lines that RigheFatti finds in the
    // text. Warnings are collected into pAvvisi only when the caller passes a list.
    static QStringList Scrivi(bool lAbbreviato = false, bool lDiretto = true, bool lIndiretto = true,
                              QStringList* pAvvisi = nullptr)
    {
        // The second argument of ParametriProva is the design-mode flag, and it is off here. The
        // two cash-flow flags below are the only parameters a test can vary.
        ParametriIstanza p = ParametriProva(lAbbreviato, false);
        p.lIncludiDiretto = lDiretto;
        p.lIncludiIndiretto = lIndiretto;
        IstanzaXbrl x(p);
        ScriviValoriNotaIntegrativa(x, pAvvisi);
        return RigheFatti(x.Testo());
    }

    // Builds one expected monetary fact line, with unit eur and zero decimals. %1 fills both the
    // opening and the closing tag, so a name containing an apostrophe or prefix-free text still
    // matches.
    static QString Eur(const QString& cTag, const QString& cContesto, const QString& v)
    {
        return QStringLiteral("<itcc-ci:%1 contextRef=\"%2\" unitRef=\"eur\" decimals=\"0\">%3</itcc-ci:%1>").arg(cTag, cContesto, v);
    }
};

} // namespace

// One shared cash-flow tag, one direct, one indirect and one unrelated tag each get a catalogue
// entry with default type and period and a note row with amount 1. With those defaults, every
// surviving value is a eur fact in i_Attuale.
TEST_F(FattiNota, FiltroDelRendicontoFinanziario)
{
    for (const auto& [cTag, n] : {std::pair{"FlussoComune", 250}, {"FlussoDiretto", 251}, {"FlussoIndiretto", 252}, {"Altro", 60}}) {
        Catalogo(QString(), QLatin1String(cTag));
        Nota(QLatin1String(cTag), n, 1);
    }
    // Each case lists the tags expected for one combination of the two flags. The direct tag drops
    // out when lDiretto is off and the indirect tag when lIndiretto is off. The shared and
    // unrelated tags are written in every case, so both flags off leaves only Altro.
    const struct {
        bool lDiretto, lIndiretto;
        QStringList attesi;
    } casi[] = {
        {true, true, {"FlussoComune", "FlussoDiretto", "FlussoIndiretto", "Altro"}},
        {false, true, {"FlussoComune", "FlussoIndiretto", "Altro"}},
        {true, false, {"FlussoComune", "FlussoDiretto", "Altro"}},
        {false, false, {"Altro"}},
    };
    // The expected lines are built in the order of attesi, so the comparison also checks that the
    // output keeps the catalogue order, not just the set of facts.
    for (const auto& c : casi) {
        QStringList attese;
        for (const QString& t : c.attesi)
            attese << Eur(t, QStringLiteral("i_Attuale"), QStringLiteral("1"));
        EXPECT_EQ(Scrivi(false, c.lDiretto, c.lIndiretto), attese) << c.lDiretto << c.lIndiretto;
    }
}

// The catalogue's type chooses the unit and decimals, and its period chooses the d_ or i_ context.
// A zero or missing amount gives no fact for that year: the second case writes only the previous
// 700. An empty period falls back to the instant context.
TEST_F(FattiNota, TipoEPeriodoDalCatalogo)
{
    // In the table, importo and prec are the current and previous amounts, and cTesto marks a text
    // row. The percent case divides by 100, so 25 gives 0.25 and 12.5 gives 0.125. A decimal value
    // with a fraction gets two decimals, so 12.5 gives 12.50, while 3 stays 3 with zero decimals.
    const struct {
        const char *cTipo, *cPeriodo;
        QVariant importo, prec;
        const char* cTesto;
        QStringList attesi;  // TAG stands for the row's tag
    } casi[] = {
        {"monetary", "duration", 1500, -20, nullptr,
         {"<itcc-ci:TAG contextRef=\"d_Attuale\" unitRef=\"eur\" decimals=\"0\">1500</itcc-ci:TAG>",
          "<itcc-ci:TAG contextRef=\"d_Precedente\" unitRef=\"eur\" decimals=\"0\">-20</itcc-ci:TAG>"}},
        {"monetary", "instant", 0, 700, nullptr,
         {"<itcc-ci:TAG contextRef=\"i_Precedente\" unitRef=\"eur\" decimals=\"0\">700</itcc-ci:TAG>"}},
        {"monetary", "", 5, QVariant(), nullptr,
         {"<itcc-ci:TAG contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">5</itcc-ci:TAG>"}},
        {"decimal", "instant", 3, QVariant(), nullptr,
         {"<itcc-ci:TAG contextRef=\"i_Attuale\" unitRef=\"pure\" decimals=\"0\">3</itcc-ci:TAG>"}},
        // An average headcount keeps its fraction.
        {"decimal", "duration", 12.5, -0.25, nullptr,
         {"<itcc-ci:TAG contextRef=\"d_Attuale\" unitRef=\"pure\" decimals=\"2\">12.50</itcc-ci:TAG>",
          "<itcc-ci:TAG contextRef=\"d_Precedente\" unitRef=\"pure\" decimals=\"2\">-0.25</itcc-ci:TAG>"}},
        {"shares", "instant", QVariant(), 1000, nullptr,
         {"<itcc-ci:TAG contextRef=\"i_Precedente\" unitRef=\"shares\" decimals=\"0\">1000</itcc-ci:TAG>"}},
        {"num:percent", "duration", 25, 12.5, nullptr,
         {"<itcc-ci:TAG contextRef=\"d_Attuale\" unitRef=\"pure\" decimals=\"2\">0.25</itcc-ci:TAG>",
          "<itcc-ci:TAG contextRef=\"d_Precedente\" unitRef=\"pure\" decimals=\"2\">0.125</itcc-ci:TAG>"}},
        // A text has no previous-year fact.
        {"string", "duration", QVariant(), 9, "Città <Roma>",
         {"<itcc-ci:TAG contextRef=\"d_Attuale\">Citt&#224; &lt;Roma&gt;</itcc-ci:TAG>"}},
        {"string", "instant", 4, QVariant(), "", {}},
        {"date", "instant", 4, 4, nullptr, {}},
    };
    // The counter gives each case its own tag, Tag1, Tag2 and so on. A failure then names the row
    // that caused it, both in SCOPED_TRACE and in the expected lines.
    int n = 0;
    for (const auto& c : casi) {
        const QString cTag = QStringLiteral("Tag%1").arg(++n);
        SCOPED_TRACE(cTag.toStdString());
        // Only NIUfficiale is emptied. Catalogue entries from earlier cases stay, but they have no
        // value row, so only the current tag can be written.
        Esegui(QStringLiteral("DELETE FROM NIUfficiale"));
        Catalogo(QString(), cTag, QLatin1String(c.cTipo), QLatin1String(c.cPeriodo));
        // Text rows go through NotaTesto, which carries the previous-year value as well. In the
        // string case, the 9 given for the previous year still produces no fact, and an empty text
        // produces none at all.
        if (c.cTesto)
            NotaTesto(cTag, 70, QString::fromUtf8(c.cTesto), c.prec);
        else
            Nota(cTag, 70, c.importo, c.prec);
        // Replaces the TAG placeholder in the expected lines with this case's real tag name.
        QStringList attesi = c.attesi;
        attesi.replaceInStrings(QStringLiteral("TAG"), cTag);
        EXPECT_EQ(Scrivi(), attesi);
    }
}

// One catalogue entry is marked for the full layout only and one for the abridged layout only. A
// third value has no catalogue entry at all and is never written in either layout.
TEST_F(FattiNota, VarianteDellaNota)
{
    Catalogo(QString(), QStringLiteral("SoloCompleta"), QStringLiteral("monetary"), QStringLiteral("instant"), true, false);
    Catalogo(QString(), QStringLiteral("SoloAbbreviata"), QStringLiteral("monetary"), QStringLiteral("instant"), false, true);
    Nota(QStringLiteral("SoloCompleta"), 70, 1);
    Nota(QStringLiteral("SoloAbbreviata"), 170, 2);
    Nota(QStringLiteral("FuoriCatalogo"), 70, 3);
    EXPECT_EQ(Scrivi(false), QStringList{Eur(QStringLiteral("SoloCompleta"), QStringLiteral("i_Attuale"), QStringLiteral("1"))});
    EXPECT_EQ(Scrivi(true), QStringList{Eur(QStringLiteral("SoloAbbreviata"), QStringLiteral("i_Attuale"), QStringLiteral("2"))});
}

// The expected output traces the merge rules. For Scadente, the automatic row supplies the current
// 900 and the typed row fills the empty previous year with 66. For Utili, the automatic 40 and its
// previous zero win, so the typed 22 is not written. For Doppio, only the first typed value, 1, is
// written.
TEST_F(FattiNota, UnFattoPerElementoEContesto)
{
    for (const char* t : {"Scadente", "Utili", "Doppio", "L'apostrofo"})
        Catalogo(QString(), QLatin1String(t));
    // A typed row and the automatic one of its tag: the automatic value, and the typed previous
    // year where the automatic row leaves it empty.
    Nota(QStringLiteral("Scadente"), 23, 77, 66);
    Nota(QStringLiteral("Scadente"), 0, 900, QVariant(), true);
    // An automatic zero holds its context.
    Nota(QStringLiteral("Utili"), 62, 11, 22);
    Nota(QStringLiteral("Utili"), 62, 40, 0, true);
    // Two typed rows: the first one, and a warning; nothing deleted.
    Nota(QStringLiteral("Doppio"), 64, 1);
    Nota(QStringLiteral("Doppio"), 164, 2);
    Nota(QStringLiteral("L'apostrofo"), 64, 3);
    // A snapshot of the whole table is taken before writing, so the test can prove that writing
    // the facts deletes or changes nothing in the database.
    const QStringList prima = RigheDb(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT * FROM NIUfficiale ORDER BY ID"));

    QStringList avvisi;
    // Both lists are joined into a single string, so a failure prints the full lists with their
    // order visible instead of a length mismatch.
    EXPECT_EQ(Scrivi(false, true, true, &avvisi).join(u'\n').toStdString(),
              (QStringList{Eur(QStringLiteral("Scadente"), QStringLiteral("i_Precedente"), QStringLiteral("66")),
                           Eur(QStringLiteral("Scadente"), QStringLiteral("i_Attuale"), QStringLiteral("900")),
                           Eur(QStringLiteral("Utili"), QStringLiteral("i_Attuale"), QStringLiteral("40")),
                           Eur(QStringLiteral("Doppio"), QStringLiteral("i_Attuale"), QStringLiteral("1")),
                           Eur(QStringLiteral("L'apostrofo"), QStringLiteral("i_Attuale"), QStringLiteral("3"))})
                  .join(u'\n').toStdString());
    // Exactly one warning is expected, and only for the tag with two typed rows, naming the
    // first-inserted value as the one kept.
    EXPECT_EQ(avvisi, QStringList{QStringLiteral("Doppio: più valori per lo stesso elemento; scritto quello inserito per primo")});
    EXPECT_EQ(RigheDb(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT * FROM NIUfficiale ORDER BY ID")), prima);
}

// Each non-blank line becomes one escaped paragraph, and non-ASCII letters become numeric
// references. A less-than or greater-than sign with spaces on both sides becomes a word, while x<y
// stays as an escaped sign. An ampersand becomes "e", a slash becomes "-", and blank-only text
// gives an empty result.
TEST(TestoBloccoNota, ParagrafiEscapeEParole)
{
    const struct {
        const char *cTesto, *cAtteso;
    } casi[] = {
        {"Premessa\r\nIl bilancio è redatto.", "&lt;p&gt;Premessa&lt;/p&gt;&lt;p&gt;Il bilancio &#232; redatto.&lt;/p&gt;"},
        {"a < b e c > d, x<y", "&lt;p&gt;a meno di b e c pi&#249; di d, x&lt;y&lt;/p&gt;"},
        // Empty lines and line ends at either end give no empty paragraph; LF and CR alone too.
        {"\r\nUno\r\n\r\nDue\nTre\rQuattro\r\n", "&lt;p&gt;Uno&lt;/p&gt;&lt;p&gt;Due&lt;/p&gt;&lt;p&gt;Tre&lt;/p&gt;&lt;p&gt;Quattro&lt;/p&gt;"},
        {"Al 31/12/2015 Rossi & C.", "&lt;p&gt;Al 31-12-2015 Rossi e C.&lt;/p&gt;"},
        {"  \r\n \t ", ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(TestoBloccoNota(QString::fromUtf8(c.cTesto)).toStdString(), c.cAtteso) << c.cTesto;
}

// Of the four paragraph files, only Criteri is written: it has a confirmation row with Conferma 1
// and non-blank text. Vuoto is confirmed but blank, Negato has Conferma 0, and Non'Confermato has
// no confirmation row.
TEST_F(FattiNota, SoloParagrafiConfermatiENonVuoti)
{
    const QString cCartella = cartella.Percorso() + QStringLiteral("paragrafi/");
    QDir().mkpath(cCartella);
    const auto scrivi = [&](const char* cTag, const QByteArray& testo) {
        QFile f(cCartella + QLatin1String(cTag) + QStringLiteral(".txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Every file is written with the UTF-8 byte order mark first, so the reader has to skip it
        // before splitting paragraphs.
        f.write("\xEF\xBB\xBF" + testo);
    };
    scrivi("Criteri", "Premessa\r\nIl bilancio \xC3\xA8 redatto.");
    // A long text whose tag contains an apostrophe; since it has no confirmation row, its length
    // and name never reach the output.
    scrivi("Non'Confermato", QByteArray(5000, 'x'));
    scrivi("Vuoto", "  \r\n  ");
    scrivi("Negato", "Testo");
    for (const auto& [cTag, n] : {std::pair{"Criteri", 1}, {"Vuoto", 1}, {"Negato", 0}})
        Esegui(QStringLiteral("INSERT INTO NIConferma (TagTo, Conferma) VALUES (?, ?)"), {QLatin1String(cTag), n});

    // Texts are written from the folder on their own, without notes values, so the single expected
    // fact comes only from the paragraph files.
    IstanzaXbrl x(ParametriProva(false, false));
    ScriviTestiNotaIntegrativa(x, cCartella);
    EXPECT_EQ(RigheFatti(x.Testo()).join(u'\n').toStdString(),
              "<itcc-ci:Criteri contextRef=\"i_Attuale\">&lt;p&gt;Premessa&lt;/p&gt;&lt;p&gt;Il bilancio &#232; redatto.&lt;/p&gt;"
              "</itcc-ci:Criteri>");
}
