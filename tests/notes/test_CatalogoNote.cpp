// The rows of the notes manager: the shipped catalogue for both layouts, the nesting and
// descriptions on a small catalogue, the marks read from and completed in NIConferma, and the
// preview page of one paragraph.
#include "supporto_note.h"

#include "core/mConfermaScheda.h"
#include "notes/CatalogoNote.h"
#include "notes/TestiParagrafo.h"

using namespace qv;
using namespace qvtest;

namespace {

struct VoceCatalogo {
    const char* cTag;
    const char* cDescrizione;
    int nTipoTag;
    int nTipoFunzione;
    int nSequenza;
};

class CatalogoNote : public DittaNote {
protected:
    // A small catalogue of its own in the year database, listed in both layouts.
    void Catalogo(const QList<VoceCatalogo>& voci)
    {
        Esegui("CREATE TABLE _TagNI (ID INTEGER PRIMARY KEY, TagTo TEXT, Descrizione TEXT, TipoTag INTEGER, TipoFunzione INTEGER,"
               " TagFromDescrizione TEXT, OldCodiceCee TEXT, Sequenza INTEGER, SequenzaAbb INTEGER, Ni INTEGER, NiAbb INTEGER,"
               " Flag2015 INTEGER)");
        for (const VoceCatalogo& v : voci)
            Esegui("INSERT INTO _TagNI (TagTo, Descrizione, TipoTag, TipoFunzione, TagFromDescrizione, OldCodiceCee, Sequenza,"
                   " SequenzaAbb, Ni, NiAbb, Flag2015) VALUES (?, ?, ?, ?, '', 'AT.X', ?, ?, 1, 1, 1)",
                   {v.cTag, QString::fromUtf8(v.cDescrizione), v.nTipoTag, v.nTipoFunzione, v.nSequenza, v.nSequenza});
    }
    static QList<RigaNota> Righe() { return RigheNotaIntegrativa(false, QStringLiteral("dbEsercizio")); }

    // "level description" of each row; section rows as "# title".
    static QStringList Vista(const QList<RigaNota>& righe)
    {
        QStringList l;
        for (const RigaNota& r : righe)
            l << (r.lSezione ? QStringLiteral("# ") + r.cDescrizione : QString::number(r.nLivello) + u' ' + r.cDescrizione);
        return l;
    }
};

} // namespace

TEST_F(CatalogoNote, ShippedCatalogueListsEachLayoutInItsOrderUnderSections)
{
    for (const bool lAbbreviato : {false, true}) {
        SCOPED_TRACE(lAbbreviato ? "abridged" : "full");
        const QList<RigaNota> righe = RigheNotaIntegrativa(lAbbreviato);
        // Tables without a schedule number are not listed.
        const QStringList attesi = Colonna(lAbbreviato ? "SELECT TagTo FROM _TagNI WHERE NiAbb AND TipoTag > 0 AND Flag2015 "
                                                         "AND NOT (TipoTag = 3 AND TipoFunzione = 0) ORDER BY SequenzaAbb, ID"
                                                       : "SELECT TagTo FROM _TagNI WHERE Ni AND TipoTag > 0 AND Flag2015 "
                                                         "AND NOT (TipoTag = 3 AND TipoFunzione = 0) ORDER BY Sequenza, ID",
                                           {}, QStringLiteral("dbTabelle"));
        QStringList tag, sezioni;
        for (const RigaNota& r : righe)
            (r.lSezione ? sezioni : tag) << (r.lSezione ? r.cDescrizione : r.cTagTo);
        EXPECT_EQ(tag, attesi);
        ASSERT_FALSE(righe.isEmpty());
        EXPECT_TRUE(righe.first().lSezione);
        EXPECT_EQ(righe.first().cDescrizione, "Nota Integrativa - Parte Iniziale");
        // Each section appears once, in the order of the notes.
        EXPECT_EQ(sezioni.removeDuplicates(), 0);
        EXPECT_TRUE(sezioni.contains("Stato Patrimoniale Attivo"));
        EXPECT_TRUE(sezioni.contains("Conto Economico"));
        for (const RigaNota& r : righe)
            EXPECT_TRUE(r.lSezione || (r.nTipoTag >= 1 && r.nTipoTag <= 4)) << r.cTagTo.toStdString();
    }
}

TEST_F(CatalogoNote, ShippedCatalogueNestsAndNamesTheFixedAssetParagraphs)
{
    const QList<RigaNota> righe = RigheNotaIntegrativa(false);
    const auto riga = [&](const char* cTag) {
        for (const RigaNota& r : righe)
            if (r.cTagTo == QLatin1String(cTag))
                return r;
        ADD_FAILURE() << cTag;
        return RigaNota();
    };
    EXPECT_EQ(riga("IntroduzioneNotaIntegrativa").cDescrizione, "Nota integrativa (Introduzione)");
    EXPECT_EQ(riga("IntroduzioneImmobilizzazioni").nLivello, 0);
    EXPECT_EQ(riga("IntroduzioneImmobilizzazioniImmateriali").nLivello, 1);
    EXPECT_EQ(riga("IntroduzioneImmobilizzazioniImmateriali").cDescrizione, "   Immobilizzazioni immateriali (Introduzione)");
    EXPECT_EQ(riga("IntroduzioneMovimentiImmobilizzazioniImmateriali").nLivello, 2);
    EXPECT_EQ(riga("CommentoMovimentiImmobilizzazioniImmateriali").nLivello, 2);
    EXPECT_EQ(riga("CommentoImmobilizzazioniImmateriali").nLivello, 1);
    // The action column: a schedule, a row taken from the balance sheet, a text, a caption.
    EXPECT_EQ(AzioneRiga(riga("AnalisiMovimentiImmobilizzazioniImmaterialiProspetto")), AzioneNota::Scheda);
    EXPECT_EQ(AzioneRiga(riga("AnalisiVariazioniCreditiVersoSociVersamentiAncoraDovutiProspetto")), AzioneNota::DaBilancio);
    EXPECT_EQ(AzioneRiga(riga("CommentoPrincipiRedazione")), AzioneNota::Testo);
    EXPECT_EQ(AzioneRiga(riga("NotaIntegrativaImmobilizzazioni")), AzioneNota::Nessuna);
}

TEST_F(CatalogoNote, NestingFollowsIntroductionsAndCommentsWithTheExceptions)
{
    Catalogo({{"IntroduzioneA", "Introduzione A", 1, 0, 40001},
              {"IntroduzioneA1", "Introduzione A1", 1, 0, 40002},
              {"SchedaA1", "Prospetto A1", 3, 50, 40003},
              {"CommentoA1", "Commento A1", 2, 0, 40004},
              {"IntroduzioneA2", "Introduzione A2", 1, 0, 40005},
              {"CommentoA2", "Commento A2", 2, 0, 40006},
              {"CommentoA", "Commento A", 2, 0, 40007},
              {"CommentoImpegniX", "Commento Impegni", 2, 0, 40008},
              {"IntroduzioneB", "Introduzione", 1, 0, 50001},
              {"IntroduzioneB1", "Introduzione", 1, 0, 50002},
              {"CommentoB1", "Commento", 2, 0, 50003},
              {"CommentoB", "Commento", 2, 0, 50004},
              {"CommentoFuori", "Commento", 2, 0, 50005},
              {"Senza2015", "Introduzione Z", 1, 0, 50006},
              {"Didascalia", "Titolo", 4, 0, 120000}});
    Esegui("UPDATE _TagNI SET Flag2015 = 0 WHERE TagTo = 'Senza2015'");
    EXPECT_EQ(Vista(Righe()), QStringList({"# Nota Integrativa - Parte Iniziale",
                                           "0 A (Introduzione)",
                                           "1    A1 (Introduzione)",
                                           "1    Prospetto A1",
                                           "1    A1 (Commento)",
                                           "1    A2 (Introduzione)",
                                           "1    A2 (Commento)",
                                           "0 A (Commento)",
                                           // Never changes the level, yet counts as a comment.
                                           "0 Impegni (Commento)",
                                           "# Stato Patrimoniale Attivo",
                                           "0 Nota Integrativa (Introduzione)",
                                           "1    Introduzione (Introduzione)",
                                           "1    Commento (Commento)",
                                           "0 Nota Integrativa (Commento)",
                                           "0 Nota Integrativa (Commento)",
                                           // A position past the title table: an empty title.
                                           "# ",
                                           "0 Titolo"}));
}

TEST_F(CatalogoNote, MarksComeFromNIConfermaOnlyForTextsAndSchedules)
{
    Catalogo({{"IntroduzioneA", "Introduzione A", 1, 0, 40001},
              {"SchedaA", "Prospetto", 3, 50, 40002},
              {"DaBilancioA", "Variazioni", 3, 1, 40003},
              {"DidascaliaA", "Titolo", 4, 0, 40004},
              {"CommentoA", "Commento A", 2, 0, 40005}});
    for (const char* t : {"IntroduzioneA", "SchedaA", "DaBilancioA", "DidascaliaA"})
        ScriviConfermaNI(QString::fromLatin1(t), true);
    QStringList marche;
    for (const RigaNota& r : Righe())
        if (!r.lSezione)
            marche << r.cTagTo + u'=' + QString::number(r.lConferma);
    EXPECT_EQ(marche, QStringList({"IntroduzioneA=1", "SchedaA=1", "DaBilancioA=0", "DidascaliaA=0", "CommentoA=0"}));

    // Closing gives the tags without a row one, not confirmed; stored marks stay.
    CompletaConfermeNI(Righe());
    EXPECT_EQ(Conferme(), QStringList({"CommentoA=0", "DaBilancioA=1", "DidascaliaA=1", "IntroduzioneA=1", "SchedaA=1"}));
}

TEST_F(CatalogoNote, PreviewRunsFromAnIntroductionToTheNextParagraphOfItsLevel)
{
    Catalogo({{"IntroduzioneA", "Introduzione A", 1, 0, 40001},
              {"IntroduzioneA1", "Introduzione A1", 1, 0, 40002},
              {"SchedaA1", "Prospetto A1", 3, 50, 40003},
              {"DaBilancioA1", "Variazioni A1", 3, 1, 40004},
              {"CommentoA1", "Commento A1", 2, 0, 40005},
              {"IntroduzioneA2", "Introduzione A2", 1, 0, 40006},
              {"CommentoA2", "Commento A2", 2, 0, 40007},
              {"CommentoA", "Commento A", 2, 0, 40008},
              {"IntroduzioneB", "Introduzione B", 1, 0, 50001}});
    for (const char* t : {"IntroduzioneA", "SchedaA1", "CommentoA1", "IntroduzioneA2", "CommentoA", "IntroduzioneB"})
        ScriviConfermaNI(QString::fromLatin1(t), true);
    ScriviFileUtf8(Percorso(pNIEsercizio) + QStringLiteral("CommentoA1.txt"), QStringLiteral("Prima riga\r\nSeconda riga"));
    const QList<RigaNota> righe = Righe();
    // Rows: section, A, A1, table, balance, comment A1, A2, comment A2, comment A, section, B.
    const QString cInizio = "<html><body><table align=\"center\" style=\"width: 800px;\" border = \"0\"><tr><td>";
    const QString cFine = "</td></tr></table></body></html>";
    // From A1 (level 1, not confirmed): its heading is left out; stops at A2.
    EXPECT_EQ(PaginaParagrafo(righe, 2), cInizio + "<center>(Tabella: Prospetto A1)</center>"
                                             "<center>(Tabella: Variazioni A1)</center>"
                                             "<center>(A1 (Commento)) </center><p>Prima riga</p><p>Seconda riga</p>" + cFine);
    // From A2 (level 1): stops at the comment of level 0.
    EXPECT_EQ(PaginaParagrafo(righe, 6), cInizio + "<h3><center>A2</h3></center>" + cFine);
    // From A (level 0): passes over nothing of level 0 but the next introduction of level 0.
    EXPECT_TRUE(PaginaParagrafo(righe, 1).contains("<center>(A (Commento)) </center>"));
    EXPECT_FALSE(PaginaParagrafo(righe, 1).contains("B</h3>"));
    // From the last paragraph: to the end of the grid.
    EXPECT_EQ(PaginaParagrafo(righe, 10), cInizio + "<h3><center>B</h3></center>" + cFine);
    // Not an introduction: no page.
    EXPECT_EQ(PaginaParagrafo(righe, 3), QString());
    EXPECT_EQ(PaginaParagrafo(righe, 0), QString());
}
