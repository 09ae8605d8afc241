// Menu search: tokeniser, weighting, results page, highlighting, the search database built from
// the menu tree, opened read-only, and the installer's copy.
#include "common/supporto.h"

#include "core/schema/SqliteStrutture.h"
#include "shell/kxIndicizzazioneTesti.h"
#include "shell/kxRicercaMenu.h"
#include "shell/mMenuPrincipale.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace qv;
using qvtest::CartellaProva;

namespace {

// Opening tag of a highlight, as EvidenziaParole and PaginaRisultati write it.
const QString EVIDENZA = QStringLiteral("<span style='background-color: #CCFFCC'>");

// Keeps only the non-empty words, dropping the blank rows IndicizzaTesto appends after the kept
// words.
QStringList Parole(const QList<ParolaIndicizzata>& t)
{
    QStringList r;
    for (const auto& p : t)
        if (!p.cParola.isEmpty())
            r << p.cParola;
    return r;
}

// SHA-256 of the whole file, or an empty array if it cannot be opened; two equal results show the
// file was not rewritten.
QByteArray Impronta(const QString& cFile)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every menu item present and enabled, but for the keys given.
StatoVoce Menu(QSet<QString> spente = {}, QSet<QString> assenti = {})
{
    // Absent keys give nullopt, disabled keys false, and every other key true.
    return [spente, assenti](const QString& k) -> std::optional<bool> {
        if (assenti.contains(k))
            return std::nullopt;
        return !spente.contains(k);
    };
}

// The files of a folder in name order.
QStringList FileDi(const CartellaProva& c)
{
    // Hidden files are listed too, and sorting makes the comparison independent of directory
    // order.
    QStringList r = QDir(c.Percorso()).entryList(QDir::Files | QDir::Hidden);
    r.sort();
    return r;
}

// Distinct command names in the order they first appear, so the ranking of the results is kept.
QStringList Comandi(const QList<RigaRisultato>& righe)
{
    QStringList r;
    for (const auto& x : righe)
        if (!r.contains(x.NomeForm))
            r << x.NomeForm;
    return r;
}

// The text of an HTML fragment, or a null string when it is not well-formed.
QString TestoDi(const QString& cHtml)
{
    // Wrapping the fragment in one root lets a sequence of nodes and bare text parse as XML.
    // Entities such as &lt; are read back as characters, so the result can be compared with the
    // raw title.
    QXmlStreamReader x(QStringLiteral("<r>") + cHtml + QStringLiteral("</r>"));
    QString t;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isCharacters())
            t += x.text();
    }
    return x.hasError() ? QString() : t;
}

} // namespace

// ---- Tokeniser and weighting -------------------------------------------------------------------

TEST(IndicizzaTesto, ParoleRadiciECondizione)
{
    // Stop words, single letters, two-letter words such as "xy" and digits are dropped, and the
    // words are lowercased. "dell'" falls away because the apostrophe splits it off, and the stem
    // drops the last letter. With no stems left the condition is "0", so it matches no row.
    struct Caso {
        QString cQuery;
        QStringList parole;
        QStringList radici;
        QString cCondizione;
    };
    const QList<Caso> casi = {
        {"i crediti verso banche", {"crediti", "verso", "banche"}, {"credit", "vers", "banc"},
         "Chiave = ? OR Chiave = ? OR Chiave = ?"},
        // The stem rule drops the last letter only.
        {"dell'esercizio", {"esercizio"}, {"esercizi"}, "Chiave = ?"},
        {"2 crediti", {"crediti"}, {"credit"}, "Chiave = ?"},
        {"12", {}, {}, "0"},
        {"banca fondi", {"banca", "fondi"}, {"banc", "fond"}, "Chiave = ? OR Chiave = ?"},
        {"Più DEGLI già ecco xy", {}, {}, "0"},
        {"Solidità È", {"solidità"}, {"solidit"}, "Chiave = ?"},
        {"", {}, {}, "0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cQuery.toStdString());
        const auto t = IndicizzaTesto(c.cQuery);
        EXPECT_EQ(Parole(t), c.parole);
        EXPECT_EQ(Radici(t), c.radici);
        // One "Chiave = ?" per stem, joined by OR, and the parameters are the stems in the same
        // order.
        const CondizionePesi w = CondizioneRicerca(t);
        EXPECT_EQ(w.cSql, c.cCondizione);
        EXPECT_EQ(w.parametri, c.radici);
    }
}

// There is one row for each part between blanks, so the double space gives an empty part and four
// rows in all. The kept words come first and the rest are empty entries. A lone digit gives no
// rows at all.
TEST(IndicizzaTesto, TabellaHaUnaRigaPerParteConLeParoleTenuteInTesta)
{
    const auto t = IndicizzaTesto(QStringLiteral("i crediti  verso"));
    ASSERT_EQ(t.size(), 4);   // "i", "crediti", "", "verso"
    EXPECT_EQ(t[0], (ParolaIndicizzata{"crediti", "credit"}));
    EXPECT_EQ(t[1], (ParolaIndicizzata{"verso", "vers"}));
    EXPECT_EQ(t[2], ParolaIndicizzata{});
    EXPECT_EQ(t[3], ParolaIndicizzata{});
    EXPECT_TRUE(IndicizzaTesto(QStringLiteral("7")).isEmpty());
}

TEST(IndicizzaTesto, SoloLettereTieneLeMinuscoleAccentateELaLunghezza)
{
    // Every non-letter and the capital È become blanks, so the length stays at 12 characters.
    // Lowercase accented letters and plain capitals such as Z are kept.
    EXPECT_EQ(SoloLettere(QStringLiteral("dell'È2èàx-Z")), QStringLiteral("dell   èàx Z"));
}

// A query longer than 50 characters is cut after its last blank within the first 50, blank
// included. Here the blank is at index 44, giving 45 characters. With no blank it is cut at 50,
// and a query of 50 characters or fewer is unchanged.
TEST(AccorciaRicerca, TagliaDopoLUltimoSpazioEntroIlCinquantesimoCarattere)
{
    const QString a = QString(44, u'a') + u' ' + QString(15, u'b');   // blank at position 45
    EXPECT_EQ(AccorciaRicerca(a), a.left(45));
    EXPECT_EQ(AccorciaRicerca(QString(60, u'c')), QString(50, u'c'));
    EXPECT_EQ(AccorciaRicerca(QString(49, u'd')), QString(49, u'd'));
    const QString b = QString(49, u'e') + u' ' + QStringLiteral("fff");
    // 49 + 1 + 3 = 53 characters, with the blank at index 49, so exactly 50 are kept, ending with
    // the blank.
    EXPECT_EQ(AccorciaRicerca(b), QString(49, u'e') + u' ');
}

// ---- Results page ------------------------------------------------------------------------------

TEST(PaginaRisultati, NessunaUnaOPiuCorrispondenze)
{
    // The last step of the menu path becomes a link to '#' plus the command name, and the count is
    // singular for one match.
    const RigaRisultato bilancio{"Bilancio -> Gestione Importi di Bilancio", "GestioneBilancio", {}, false,
                                 "Gestione Importi di Bilancio"};
    EXPECT_EQ(PaginaRisultati({}, Menu(), "x"), QStringLiteral("Nessuna corrispondenza trovata!"));
    EXPECT_EQ(PaginaRisultati({bilancio}, Menu(), "bilancio"),
              QStringLiteral("È stata trovata 1 corrispondenza:<BR><BR><BR><B>Bilancio -> <A HREF='#GestioneBilancio'>"
                             "Gestione Importi di Bilancio</A></B>"));
    // A command the menu does not hold counts for nothing.
    EXPECT_EQ(PaginaRisultati({bilancio}, Menu({}, {"GestioneBilancio"}), "bilancio"),
              QStringLiteral("Nessuna corrispondenza trovata!"));

    // Two rows of one command, a card with its title and fields, a command missing from the
    // menu, and a disabled command without link.
    const QList<RigaRisultato> righe = {
        {"Bilancio -> Gestione", "G", "Crediti", true, "Crediti verso clienti"},
        {"Bilancio -> Gestione", "G", "Crediti", false, "Fondo svalutazione"},
        {{}, "G", {}, false, "Senza menu"},
        {"File -> Apri -> Esercizio", "Assente", {}, false, "Esercizio"},
        {"File -> Apri -> Esercizio", "Assente", "Dati", true, "Esercizio"},
        {"Anagrafica", "Spenta", {}, false, "Anagrafica"},
    };
    // The count is 2: command G and the disabled "Anagrafica", which gets bold text without a
    // link. Both rows of "Assente" are dropped because the menu lacks that command. All three rows
    // of G are merged under a single heading, and the query word is highlighted in the titles.
    EXPECT_EQ(PaginaRisultati(righe, Menu({"Spenta"}, {"Assente"}), "crediti"),
              QStringLiteral("Sono state trovate 2 corrispondenze:<BR><BR><BR><B>Bilancio -> <A HREF='#G'>Gestione</A></B>"
                             "<BR>Scheda <I>Crediti</I>: <BR>Scheda <I>") +
                  EVIDENZA +
                  QStringLiteral("Crediti</span> verso clienti</I>, Fondo svalutazione, Senza menu"
                                 "<BR><BR><B>Anagrafica</B>"));
}

// Both the query words and their stems are matched on the original title, ignoring case.
// Overlapping matches are merged into one highlighted range.
TEST(EvidenziaParole, ParoleERadiciSulTitoloOriginale)
{
    struct Caso {
        QString cTitolo, cQuery, cAtteso;
    };
    const QString C = QStringLiteral("</span>");
    const QList<Caso> casi = {
        // "i" falls inside "Crediti", which the whole word covers: one range.
        {"Crediti verso clienti", "i crediti", EVIDENZA + "Crediti" + C + " verso clienti"},
        {"Crediti verso clienti", "i", "Cred" + EVIDENZA + "i" + C + "ti verso clienti"},
        // The stem finds the singular.
        {"Banca e fondi", "banche", EVIDENZA + "Banc" + C + "a e fondi"},
        // Words that only occur in the markup of a wrap are never found there.
        {"Crediti verso clienti", "crediti span style background color b class",
         EVIDENZA + "Crediti" + C + " verso clienti"},
        // The title is escaped; a query word never matches an entity.
        {"Costi < ricavi & altro", "ricavi amp lt", "Costi &lt; " + EVIDENZA + "ricavi" + C + " &amp; a" + EVIDENZA +
                                                          "lt" + C + "ro"},
        {"Nessuna", "", "Nessuna"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.cTitolo + " / " + c.cQuery).toStdString());
        const QString r = EvidenziaParole(c.cTitolo, c.cQuery);
        EXPECT_EQ(r, c.cAtteso);
        // Highlighting may only add markup: the text read back must equal the title, and the
        // output must be well-formed.
        EXPECT_EQ(TestoDi(r), c.cTitolo);
    }
}

// Even when the title already holds span and b tags, the output must read back as that literal
// text, keep its span tags balanced and highlight at least once.
TEST(EvidenziaParole, UnTitoloGiaEvidenziatoRestaMarkupValido)
{
    // A title that itself holds the markup of a highlight, searched for the words of that markup.
    const QString cTitolo = EVIDENZA + QStringLiteral("span</span> <b class='x'>b</b>");
    for (const QString q : {"span", "b", "class", "span class b style background", "<span", "</b>"}) {
        SCOPED_TRACE(q.toStdString());
        const QString r = EvidenziaParole(cTitolo, q);
        EXPECT_EQ(TestoDi(r), cTitolo);
        EXPECT_EQ(r.count(QStringLiteral("<span")), r.count(QStringLiteral("</span>")));
        EXPECT_GE(r.count(QStringLiteral("<span")), 1);
    }
}

// ---- The search database -----------------------------------------------------------------------

class ArchivioProva : public ::testing::Test {
protected:
    // Every test gets a freshly built search database in its own folder; on failure the error text
    // is printed.
    void SetUp() override
    {
        cFile = cartella.File(FILE_RICERCA);
        QString e;
        ASSERT_TRUE(CreaIndiceRicerca(cFile, &e)) << e.toStdString();
    }
    // Gives the owner full rights on the folder again, undoing the read-only folder one test sets
    // up.
    void TearDown() override
    {
        QFile::setPermissions(cartella.Percorso(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
    }
    CartellaProva cartella;
    QString cFile;
};

// The command matching both stems ranks above the one matching only one. A command reached
// directly has a null card name.
TEST_F(ArchivioProva, PesiDelleRadiciScelgonoEOrdinanoIComandi)
{
    ArchivioRicerca a;
    ASSERT_TRUE(a.Apri(cFile));
    const auto diretto = a.Cerca(QStringLiteral("rendiconto diretto"));
    ASSERT_TRUE(diretto);
    // Two matching keys before one.
    EXPECT_EQ(Comandi(*diretto).mid(0, 2), QStringList({"RendicontoDiretto", "RendicontoIndiretto"}));
    EXPECT_EQ(diretto->first().Menu.toString(),
              QStringLiteral("Bilancio -> Rendiconto Finanziario -> Rendiconto Finanziario (Metodo DIRETTO)"));
    EXPECT_TRUE(diretto->first().NomeScheda.isNull());

    const auto crediti = a.Cerca(QStringLiteral("i crediti verso banche"));
    ASSERT_TRUE(crediti);
    EXPECT_TRUE(Comandi(*crediti).contains(QStringLiteral("GestioneBilancio")));
    // Words of the menu path and the extra words find a command too.
    EXPECT_EQ(Comandi(*a.Cerca(QStringLiteral("backup"))), QStringList({"CopiaDiSicurezza", "RipristinoCopia"}));
    // Only stop words and digits: every weight 0, nothing listed.
    EXPECT_TRUE(a.Cerca(QStringLiteral("12"))->isEmpty());
    EXPECT_TRUE(a.Cerca(QStringLiteral("il della"))->isEmpty());
}

TEST_F(ArchivioProva, FileInSolaLetturaDueRicercheInsiemeSenzaScriverlo)
{
    ASSERT_TRUE(QFile::setPermissions(cFile, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // With the folder read-only no journal file can be created, so the opens and searches that
    // follow must not write at all.
    ASSERT_TRUE(QFile::setPermissions(cartella.Percorso(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QByteArray prima = Impronta(cFile);

    ArchivioRicerca a, b;
    ASSERT_TRUE(a.Apri(cFile));
    ASSERT_TRUE(b.Apri(cFile));
    for (int giro = 0; giro < 2; ++giro) {
        const auto ra = a.Cerca(QStringLiteral("backup"));
        const auto rb = b.Cerca(QStringLiteral("leasing"));
        ASSERT_TRUE(ra && rb);
        EXPECT_EQ(Comandi(*ra), QStringList({"CopiaDiSicurezza", "RipristinoCopia"}));
        EXPECT_EQ(Comandi(*rb).first(), QStringLiteral("BeniInLeasing"));
    }
    a.Chiudi();
    b.Chiudi();

    QString q = QStringLiteral("copia sicurezza");
    // EseguiRicercaMenu takes the query by reference and may shorten it in place, so it is a named
    // variable.
    const QString p1 = EseguiRicercaMenu(q, cartella.Percorso(), Menu());
    const QString p2 = EseguiRicercaMenu(q, cartella.Percorso(), Menu());
    EXPECT_EQ(p1, p2);
    EXPECT_TRUE(p1.contains(QStringLiteral("<A HREF='#CopiaDiSicurezza'>Copia di sicurezza</A>")));
    EXPECT_EQ(Impronta(cFile), prima);
    // The stored weights were never written.
    sqlite3* db = strutture::Apri(cFile, SQLITE_OPEN_READONLY);
    ASSERT_TRUE(db);
    EXPECT_EQ(strutture::Valore(db, QStringLiteral("SELECT count(*) FROM Chiavi WHERE Peso <> 0")).toInt(), 0);
    EXPECT_EQ(strutture::Valore(db, QStringLiteral("SELECT count(*) FROM Risultati")).toInt(), 0);
    strutture::Chiudi(db);
}

// A missing file and a file that is not a database both give the same page.
TEST_F(ArchivioProva, SenzaArchivioLaPaginaLoDice)
{
    QFile::remove(cFile);
    QString q = QStringLiteral("bilancio");
    EXPECT_EQ(EseguiRicercaMenu(q, cartella.Percorso(), Menu()), PaginaArchivioMancante());
    cartella.Scrivi(FILE_RICERCA, "non è un archivio");
    EXPECT_EQ(EseguiRicercaMenu(q, cartella.Percorso(), Menu()), PaginaArchivioMancante());
}

// The query is 57 characters long; its last blank within the first 50 is at index 6, so it is
// shortened in place to "backup ". The page overwrites the old one and is written in the local
// 8-bit encoding.
TEST_F(ArchivioProva, LaRicercaAccorciaLaQueryEScriveLaPagina)
{
    // The results page goes to the temporary folder: one of this test's own.
    qvtest::VariabileAmbiente xdg("XDG_RUNTIME_DIR", cartella.Percorso());
    ASSERT_TRUE(QDir().mkpath(cartella.File("quadrelvisto")));
    cartella.Scrivi(QStringLiteral("quadrelvisto/") + PAGINA_RICERCA, "vecchia pagina");

    QString q = QStringLiteral("backup ") + QString(50, u'x');
    const QString pagina = EseguiRicercaMenu(q, cartella.Percorso(), Menu());
    EXPECT_EQ(q, QStringLiteral("backup "));
    EXPECT_TRUE(pagina.startsWith(QStringLiteral("Sono state trovate 2 corrispondenze:<BR><BR><BR><B>Strumenti -> "
                                                 "<A HREF='#CopiaDiSicurezza'>")));
    QFile f(cartella.File(QStringLiteral("quadrelvisto/") + PAGINA_RICERCA));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(f.readAll()), pagina);
}

// A valid installer copy replaces the damaged database and is removed, leaving only the database
// file.
TEST_F(ArchivioProva, LaCopiaDellInstallatoreSostituisceLArchivio)
{
    // The installer's copy is a good database, the old file is not.
    ASSERT_TRUE(QFile::rename(cFile, cartella.File(FILE_RICERCA_NUOVO)));
    cartella.Scrivi(FILE_RICERCA, "vecchio");
    QString q = QStringLiteral("backup");
    EXPECT_TRUE(EseguiRicercaMenu(q, cartella.Percorso(), Menu()).startsWith(QStringLiteral("Sono state trovate 2")));
    EXPECT_FALSE(QFile::exists(cartella.File(FILE_RICERCA_NUOVO)));
    EXPECT_EQ(FileDi(cartella), QStringList({FILE_RICERCA}));

}

// When the database's name is taken by a folder, the installation fails, the copy stays, and the
// search reports the database missing. FileDi lists files only, so the folder does not appear.
TEST_F(ArchivioProva, UnaCopiaDellInstallatoreCheNonSiPuoInstallareResta)
{
    // The old search database cannot be replaced (here a folder stands in its place).
    ASSERT_TRUE(QFile::rename(cFile, cartella.File(FILE_RICERCA_NUOVO)));
    cartella.Scrivi(FILE_RICERCA + QStringLiteral("/dentro"), "x");
    EXPECT_FALSE(InstallaCopiaRicerca(cartella.Percorso()));
    QString q = QStringLiteral("backup");
    EXPECT_EQ(EseguiRicercaMenu(q, cartella.Percorso(), Menu()), PaginaArchivioMancante());
    EXPECT_TRUE(QFile::exists(cartella.File(FILE_RICERCA_NUOVO)));
    EXPECT_EQ(FileDi(cartella), QStringList({FILE_RICERCA_NUOVO}));
}

// A damaged installer copy (4096 bytes of 'z') is not installed: the database is unchanged and
// both files remain.
TEST_F(ArchivioProva, UnaCopiaDellInstallatoreGuastaNonSostituisceLArchivio)
{
    cartella.Scrivi(FILE_RICERCA_NUOVO, QByteArray(4096, 'z'));
    const QByteArray prima = Impronta(cFile);
    QString q = QStringLiteral("backup");
    EXPECT_TRUE(EseguiRicercaMenu(q, cartella.Percorso(), Menu()).startsWith(QStringLiteral("Sono state trovate 2")));
    EXPECT_EQ(Impronta(cFile), prima);
    EXPECT_EQ(FileDi(cartella), QStringList({FILE_RICERCA, FILE_RICERCA_NUOVO}));
}

// The database the build puts in the program folder has titles for exactly the command items of
// the menu tree. Each menu path ends with "-> " and the title, and no title keeps an '&'.
TEST(IndiceRicerca, LArchivioDellaCartellaDelProgrammaHaSoloChiaviDelMenu)
{
    QSet<QString> comandi;
    for (const VoceMenu& v : AlberoMenu())
        if (v.tipo == TipoVoce::Comando)
            comandi.insert(v.cKey);

    sqlite3* db = strutture::Apri(QStringLiteral(QV_BIN) + QStringLiteral("/") + FILE_RICERCA, SQLITE_OPEN_READONLY);
    ASSERT_TRUE(db) << "the build writes the search database into the program folder";
    const auto righe = strutture::Righe(db, QStringLiteral("SELECT NomeForm, Menu, TITOLO FROM Titoli"));
    ASSERT_TRUE(righe);
    QSet<QString> trovati;
    for (const QVariantList& r : *righe) {
        EXPECT_TRUE(comandi.contains(r[0].toString())) << r[0].toString().toStdString();
        EXPECT_TRUE(r[1].toString().endsWith(QStringLiteral("-> ") + r[2].toString())) << r[1].toString().toStdString();
        EXPECT_FALSE(r[2].toString().contains(u'&'));
        trovati.insert(r[0].toString());
    }
    EXPECT_EQ(trovati, comandi);
    // Every key of a title is a key of Chiavi, in the form the tokeniser gives.
    EXPECT_EQ(strutture::Valore(db, QStringLiteral("SELECT count(*) FROM ChiaviTitoli WHERE Chiave NOT IN "
                                                   "(SELECT Chiave FROM Chiavi)")).toInt(), 0);
    const auto chiavi = strutture::Righe(db, QStringLiteral("SELECT Chiave FROM Chiavi"));
    ASSERT_TRUE(chiavi);
    for (const QVariantList& r : *chiavi)
        EXPECT_EQ(Radici(IndicizzaTesto(r[0].toString() + u'x')), QStringList({r[0].toString()}));
    strutture::Chiudi(db);
}

// A single '&' is removed, "&&" becomes "&", and the shortcut text after a long run of blanks is
// cut off together with the blanks.
TEST(IndiceRicerca, CaptionPulite)
{
    EXPECT_EQ(CaptionPulita(QStringLiteral("Eli&mina")), QStringLiteral("Elimina"));
    EXPECT_EQ(CaptionPulita(QStringLiteral("&Guida utente") + QString(51, u' ') + QStringLiteral("F1")),
              QStringLiteral("Guida utente"));
    EXPECT_EQ(CaptionPulita(QStringLiteral("A && B")), QStringLiteral("A & B"));
}
