// The tagged value pages: binding on small fixture catalogues (the template, the two-column
// balance sheet, the paired tax losses), totals and the mark, the rows a save writes, the
// shipped catalogue against every page and against the opening table.
#include "common/StampaTesti.h"
#include "core/kxGestioneStringhe.h"
#include "notes/schedules/DefinizioniPagine.h"
#include "notes/schedules/MembriSchede.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Looks a page up by member name. On a miss it records a failure and returns a static empty
// definition, so the caller still gets a reference rather than a null pointer.
const DefinizionePagina& Def(const char* cMembro)
{
    const DefinizionePagina* d = DefinizionePaginaDi(QString::fromLatin1(cMembro));
    EXPECT_NE(d, nullptr) << cMembro;
    static const DefinizionePagina vuota;
    return d ? *d : vuota;
}

// Bound slots as "slot=tag".
QString Legati(const ModelloPagina& m)
{
    QStringList r;
    for (int i = 0; i < m.Tag().size(); ++i)
        if (m.Legato(i))
            r << QString::number(i) + u'=' + m.Tag()[i];
    return r.join(u' ');
}

// The rows a save writes as "tag:column=value".
QString Scritture(const ModelloPagina& m)
{
    // Text columns show the string as it is; every other column is formatted with two decimals.
    QStringList r;
    for (const ValoreNI& v : m.Scritture())
        r << v.cTag + u':' + NomeColonnaNI(v.colonna) + u'=' +
                 (v.colonna == ColonnaNI::Stringa ? v.valore.toString() : Importo::DaVariant(v.valore).Formato(2, false));
    return r.join(u' ');
}

struct CasoLegame {
    const char* membro;
    QStringList tag;
    const char* atteso;
};

TEST(PagineValori, PagesBindTheirFixtureCataloguesByTheirRules)
{
    const CasoLegame casi[] = {
        {"RetroImmobilizzati",
         {"CreditiVersoImpreseControllate", "CreditiVersoImpreseCollegate", "CreditiVersoImpreseControllanti",
          "CreditiVersoImpreseSottoposteControlloControllanti", "CreditiVersoAltri", "CreditiTotale", "Introduzione"},
         "0=CreditiVersoImpreseControllate 1=CreditiVersoImpreseCollegate 2=CreditiVersoImpreseControllanti "
         "3=CreditiVersoAltri 4=CreditiTotale"},
        {"RetroImmobilizzati", {"TotaleControllate"}, "0=TotaleControllate 4=TotaleControllate"},
        {"RetroDebiti", {"DebitiVersoAltri", "AltriDebiti"}, "6=AltriDebiti"},
        {"SPCoordinamento", {"DebitiUltimoEsercizio", "DebitiEsercizioPrecedente", "TotalePatrimonioNettoUltimoEsercizio",
                             "PatrimonioNettoEsercizioPrecedente", "GaranzieEsercizioPrecedente", "TotalePassivoEsercizioPrecedente"},
         "9=DebitiUltimoEsercizio 21=DebitiEsercizioPrecedente 23=GaranzieEsercizioPrecedente "
         "26=TotalePassivoEsercizioPrecedente 28=TotalePatrimonioNettoUltimoEsercizio"},
        {"CECoordinamento", {"UtileUltimoEsercizio", "UtilePrecedente"}, "12=UtilePrecedente 13=UtileUltimoEsercizio"},
        {"Informativa", {"EsercizioAmmontare", "PerditeFiscaliEserciziPrecedentiAmmontare", "PerditeFiscaliTotalePerditeFiscaliAmmontare"},
         "2=PerditeFiscaliEserciziPrecedentiAmmontare 3=PerditeFiscaliEserciziPrecedentiAmmontare "
         "10=PerditeFiscaliTotalePerditeFiscaliAmmontare 11=PerditeFiscaliTotalePerditeFiscaliAmmontare"},
        {"OneriCapitalizzati", {"ImmaterialiCorsoAcconti", "MaterialiCorsoAcconti", "ImpiantiAltri"},
         "4=ImmaterialiCorsoAcconti 7=ImpiantiAltri 9=ImpiantiAltri 10=MaterialiCorsoAcconti"},
        {"Titoli", {"NumeroGodimentoAltri", "Godimento", "DirittiObbligazioni"}, "0=NumeroGodimentoAltri 2=NumeroGodimentoAltri 4=DirittiObbligazioni"},
        {"RilevazioneImposte", {"FondoFineEsercizioIRES"}, "3=FondoFineEsercizioIRES 5=FondoFineEsercizioIRES"},
        {"Interessi", {"Altri", "Totale"}, ""},
        {"CompensiAmm", {"Amministratori"}, ""},
    };
    for (const CasoLegame& c : casi) {
        ModelloPagina m(Def(c.membro));
        m.Lega(c.tag);
        EXPECT_EQ(Legati(m), QString::fromUtf8(c.atteso)) << c.membro;
    }
}

// One page case: slot values set in order, tags bound, totals as Testo shows them after Ricalcola,
// and the expected ConDati, where nullopt means the page reports no mark.
struct CasoValori {
    const char* membro;
    QList<std::pair<int, QVariant>> valori;
    QStringList tag;           // bound in catalogue order
    QList<std::pair<int, const char*>> totali;  // slot, text shown
    std::optional<bool> lConDati;
};

QVariant N(qlonglong n) { return n; }
// A turns text with a decimal comma into an amount through ValoreImporto, so "27,5" later saves as
// 27.50.
QVariant A(const char* c) { return QVariant::fromValue(ValoreImporto(QString::fromLatin1(c))); }

TEST(PagineValori, TotalsAreShownWithTheirFormatAndTheMarkFollowsTheInputs)
{
    const QStringList retro = {"XControllate", "XCollegate", "XControllanti", "XAltri", "XTotale"};
    const QStringList debiti = {"Banche", "Finanziatori", "Fornitori", "Controllate", "Collegate", "Controllanti", "AltriDebiti", "Totale"};
    // Traces: 1000 + 2000 + 500 gives 3.500; on CECoordinamento 1.810 is 1000 + 800 - 50 + 20 + 40
    // from slots 0, 1, 2, 4, 5 and 130 is 1000 - 800 - 50 + 20 - 40 from slots 6, 7, 8, 10, 11.
    // Most totals end in a space, the Informativa ones do not, and NumeroMedio shows 2 + 3 + 10 +
    // 40 + 1 with decimals as 56,00.
    const CasoValori casi[] = {
        {"RetroImmobilizzati", {{0, N(1000)}, {1, N(2000)}, {3, N(500)}}, retro, {{4, "3.500 "}}, true},
        {"RetroImmobilizzati", {}, retro, {{4, "0 "}}, false},
        {"RetroImmobilizzati", {{0, N(7)}}, {}, {{4, "7 "}}, false},  // nothing bound: nothing holds data
        {"RetroDebiti", {{0, N(100)}, {6, N(50)}}, debiti, {{7, "150 "}}, true},
        {"NumeroMedio", {{0, N(2)}, {1, N(3)}, {2, N(10)}, {3, N(40)}, {4, N(1)}}, {"Dirigenti", "Totale"}, {{5, "56,00 "}}, true},
        {"CompensiAmm", {{0, N(700)}}, {"AmministratoriCompensi"}, {{2, "700 "}}, true},
        {"OneriCapitalizzati", {{0, N(100)}, {12, N(-40)}}, {"Impianto"}, {{15, "60 "}}, true},
        {"CECoordinamento", {{0, N(1000)}, {1, N(800)}, {2, N(-50)}, {4, N(20)}, {5, N(40)}, {7, N(-800)}, {11, N(-40)}, {6, N(1000)},
                             {8, N(-50)}, {10, N(20)}},
         {"ValoreProduzioneUltimoEsercizio"}, {{13, "130 "}, {12, "1.810 "}}, true},
        {"SPCoordinamento", {{0, N(1)}, {3, N(2)}, {4, N(10)}, {6, N(5)}, {7, N(100)}, {11, N(9999)}, {16, N(3)}, {22, N(4)}},
         {"GaranzieUltimoEsercizio"}, {{27, "3 "}, {28, "15 "}, {29, "115 "}, {24, "0 "}, {25, "3 "}, {26, "7 "}}, true},
        {"Informativa", {{0, N(1000)}, {2, N(500)}, {1, N(7)}}, {"PerditeFiscaliEsercizioAmmontare"}, {{10, "1.500"}, {11, "7"}}, true},
        {"Informativa", {{6, A("27,5")}}, {"PerditeFiscaliRagionevoleCertezzaAliquotaFiscale"}, {}, true},
        {"Titoli", {{3, QString::fromLatin1("diritti di voto")}}, {"DirittiGodimento"}, {}, true},
        {"Titoli", {{3, QString()}}, {"DirittiGodimento"}, {}, false},
        {"RilevazioneImposte", {{3, N(5)}}, {"FondoFineEsercizioIRES"}, {}, true},
        {"RetroImmobilizzatiAbb", {{0, N(5)}}, {}, {}, std::nullopt},  // no tag: the preset mark stays
        {"RetroImmobilizzatiAbb", {{0, N(0)}}, {"TermineAmmontare"}, {}, false},
    };
    for (const CasoValori& c : casi) {
        SCOPED_TRACE(c.membro);
        ModelloPagina m(Def(c.membro));
        m.Lega(c.tag);
        for (const auto& [n, v] : c.valori)
            m.ImpostaValore(n, v);
        // Totals and the mark are read after Ricalcola, which computes them from the values just
        // set.
        m.Ricalcola();
        for (const auto& [n, t] : c.totali)
            EXPECT_EQ(m.Testo(n), QString::fromUtf8(t)) << n;
        EXPECT_EQ(m.ConDati(), c.lConDati);
    }
}

TEST(PagineValori, ASaveWritesEveryBoundSlotInSlotOrderWithTheColumnsOfItsPage)
{
    struct Caso {
        const char* membro;
        QStringList tag;
        QList<std::pair<int, QVariant>> valori;
        const char* atteso;
    };
    const Caso casi[] = {
        // A tag on two slots is written twice; the later slot's value stays.
        {"RetroImmobilizzati", {"TotaleControllate", "XAltri"}, {{0, N(5)}, {3, N(2)}},
         "TotaleControllate:Importo=5.00 XAltri:Importo=2.00 TotaleControllate:Importo=7.00"},
        // The tax losses: one row per tag, previous year first.
        {"Informativa", {"PerditeFiscaliEsercizioAmmontare"}, {{0, N(1000)}, {1, N(300)}},
         "PerditeFiscaliEsercizioAmmontare:ImportoPrec=1000.00 PerditeFiscaliEsercizioAmmontare:Importo=300.00"},
        {"Informativa", {"PerditeFiscaliRagionevoleCertezzaAliquotaFiscale"}, {{6, A("27,5")}, {7, A("24")}},
         "PerditeFiscaliRagionevoleCertezzaAliquotaFiscale:ImportoPrec=27.50 PerditeFiscaliRagionevoleCertezzaAliquotaFiscale:Importo=24.00"},
        // The two-year pages clear the previous-year column of every row.
        {"CECoordinamento", {"UtileUltimoEsercizio"}, {{0, N(10)}},
         "UtileUltimoEsercizio:ImportoPrec=0.00 UtileUltimoEsercizio:Importo=10.00"},
        // Securities: every row is cleared first, then takes its count or its text.
        {"Titoli", {"NumeroGodimento", "DirittiGodimento"}, {{0, N(1500000)}, {3, QString::fromLatin1("voto")}},
         "NumeroGodimento:Stringa= NumeroGodimento:Importo=0.00 NumeroGodimento:Importo=1500000.00 "
         "DirittiGodimento:Stringa= DirittiGodimento:Importo=0.00 DirittiGodimento:Stringa=voto"},
        {"RilevazioneImposte", {"FondoFineEsercizioIRES"}, {{3, N(4)}, {5, N(6)}},
         "FondoFineEsercizioIRES:ImportoPrec=4.00 FondoFineEsercizioIRES:Importo=6.00"},
    };
    // Trace of the first case: TotaleControllate fills slots 0 and 4 and XAltri fills slot 3; in
    // slot order the writes are 5 at slot 0, 2 at slot 3, then the total 5 + 2 = 7 at slot 4 on
    // the same tag, so that row ends at 7.
    for (const Caso& c : casi) {
        ModelloPagina m(Def(c.membro));
        m.Lega(c.tag);
        for (const auto& [n, v] : c.valori)
            m.ImpostaValore(n, v);
        m.Ricalcola();
        // Formato puts a comma before the decimals, as in 5,00; the expected strings spell them
        // with a dot.
        EXPECT_EQ(Scritture(m).replace(u',', u'.'), QString::fromUtf8(c.atteso)) << c.membro;
    }
}

TEST(PagineValori, EveryPageIsAMemberAndItsCardNamesEverySlotOnce)
{
    QSet<QString> membri;
    for (const DefinizionePagina& d : DefinizioniPagine()) {
        SCOPED_TRACE(d.cMembro.toStdString());
        const MembroScheda* m = MembroDiNome(d.cMembro);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->famiglia, FamigliaScheda::PaginaValori);
        membri.insert(d.cMembro);
        const DisposizioneScheda t = DisposizionePagina(d);
        // VerificaDisposizione returns its complaints, empty when the layout holds; the second
        // call only prints them.
        EXPECT_TRUE(VerificaDisposizione(t).isEmpty()) << VerificaDisposizione(t).join(u';').toStdString();
        for (const SlotPagina& s : d.slot)
            EXPECT_NE(ControlloDi(t, s.cControllo), nullptr) << s.cControllo.toStdString();
        // A total's slot must not be an input, while the slot that takes focus must be one.
        for (const TotaleSlot& tot : d.totali)
            EXPECT_FALSE(d.Input(tot.nSlot));
        EXPECT_TRUE(d.Input(d.SlotFuoco()));
    }
    for (const MembroScheda& m : MembriSchede()) {
        if (m.famiglia == FamigliaScheda::PaginaValori) {
            EXPECT_TRUE(membri.contains(m.cNome)) << m.cNome.toStdString();
        }
    }
    // Together with the loop above, this ties the page list to the PaginaValori members, so adding
    // a page means changing this count.
    EXPECT_EQ(membri.size(), 18);
}

// The shipped catalogue: TagTo, OldCodiceCee, TipoFunzione and TipoTag of every row.
struct RigaCatalogo {
    // TagTo and OldCodiceCee.
    QString cTag, cCodice;
    // TipoFunzione, the schedule number, and TipoTag, where 3 marks the row that opens a schedule.
    int nScheda = 0, nTipoTag = 0;
};

// Splits one CSV line on commas outside double quotes, where a doubled quote inside quotes stands
// for one quote. Trace: a,"b,""c""",d gives a, then b,"c", then d. The last field is always
// appended, so an empty line yields one empty field.
QStringList CampiCsv(const QString& riga)
{
    QStringList r;
    QString c;
    bool lVirgolette = false;
    for (int i = 0; i < riga.size(); ++i) {
        const QChar ch = riga[i];
        if (ch == u'"') {
            if (lVirgolette && i + 1 < riga.size() && riga[i + 1] == u'"')
                c += ch, ++i;
            else
                lVirgolette = !lVirgolette;
        } else if (ch == u',' && !lVirgolette) {
            r << c;
            c.clear();
        } else {
            c += ch;
        }
    }
    return r << c;
}

const QList<RigaCatalogo>& Catalogo()
{
    // Read once into a static list. Columns are found by header name; a missing one gives index
    // -1, whose value() is an empty string and so 0 for the numbers. Lines are trimmed so a line
    // end never sticks to the last field.
    static const QList<RigaCatalogo> l = [] {
        QList<RigaCatalogo> r;
        QFile f(QStringLiteral(QV_FIXTURES "/../../resources/Tabelle/_TagNI.csv"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList testa = CampiCsv(QString::fromUtf8(f.readLine()).trimmed());
        const qsizetype iTag = testa.indexOf(u"TagTo"), iCodice = testa.indexOf(u"OldCodiceCee"),
                        iScheda = testa.indexOf(u"TipoFunzione"), iTipo = testa.indexOf(u"TipoTag");
        while (!f.atEnd()) {
            const QStringList c = CampiCsv(QString::fromUtf8(f.readLine()).trimmed());
            r.append({c.value(iTag), c.value(iCodice), c.value(iScheda).toInt(), c.value(iTipo).toInt()});
        }
        return r;
    }();
    return l;
}

QStringList TagDi(const QString& cCodice)
{
    // All tags whose code equals cCodice without regard to case, in file order.
    QStringList r;
    for (const RigaCatalogo& c : Catalogo())
        if (c.cCodice.compare(cCodice, Qt::CaseInsensitive) == 0)
            r << c.cTag;
    return r;
}

// The row of the notes that opens schedule n: its code.
QString CodiceDellaScheda(int n)
{
    // The first row with this schedule number and TipoTag 3; empty when there is none.
    for (const RigaCatalogo& c : Catalogo())
        if (c.nScheda == n && c.nTipoTag == 3)
            return c.cCodice;
    return {};
}

TEST(PagineValori, TheShippedCatalogueServesEveryPageBut2018Gaps)
{
    // The slots the 2018 taxonomy has no element for: the abridged retrocession amounts, the
    // total of the directors' fees, the guarantees of the coordinating entity's balance sheet, the
    // extraordinary items of its income statement.
    const QHash<QString, QString> lacune = {{"RetroImmobilizzatiAbb", "0"},
                                            {"RetroCircolanteAbb", "0"},
                                            {"RetroDebitiAbb", "0"},
                                            {"CompensiAmm", "2"},
                                            {"SPCoordinamento", "11 23"},
                                            {"CECoordinamento", "4 10"}};
    // Each page number opens its page with its code, binds the catalogue's tags and must leave
    // exactly the listed slots unbound.
    for (const VoceApertura& v : TabellaAperturaSchede()) {
        if (v.famiglia != FamigliaScheda::PaginaValori)
            continue;
        SCOPED_TRACE(v.nScheda);
        const DefinizionePagina& d = Def(qPrintable(v.cMembro));
        // An abridged number without a row of its own is opened with the full schedule's code.
        QString cCodice = CodiceDellaScheda(v.nScheda);
        // For example, 153 with no row of its own is opened with the code of 53; the ASSERT stops
        // the case if neither has one.
        if (cCodice.isEmpty())
            cCodice = CodiceDellaScheda(v.nScheda - 100);
        ASSERT_FALSE(cCodice.isEmpty());
        ModelloPagina m(d);
        QStringList tag = TagDi(cCodice);
        // A page with a fixed tag binds only the catalogue rows spelled exactly as that tag (a
        // case-sensitive comparison), instead of the tags of its code.
        if (!d.cTagFisso.isEmpty()) {
            tag.clear();
            for (const RigaCatalogo& c : Catalogo())
                if (c.cTag == d.cTagFisso)
                    tag << c.cTag;
        }
        m.Lega(tag);
        QStringList liberi;
        QHash<QString, int> colonne;  // tag and column -> slot
        for (int n = 0; n < d.slot.size(); ++n) {
            if (!m.Legato(n)) {
                liberi << QString::number(n);
                continue;
            }
            // Two slots writing one tag and column would overwrite each other on save, as the save
            // test shows for a total, so no page may do that with the shipped catalogue.
            const QString k = m.Tag()[n] + u'|' + NomeColonnaNI(d.slot[n].colonna);
            EXPECT_FALSE(colonne.contains(k)) << "slots " << colonne.value(k) << " and " << n << " write " << k.toStdString();
            colonne.insert(k, n);
        }
        // A page absent from lacune gets an empty string from value(), so it must bind every slot.
        EXPECT_EQ(liberi.join(u' '), lacune.value(v.cMembro)) << v.cMembro.toStdString();
    }
}

TEST(PagineValori, EveryNumberOfTheOpeningTableIsReachedByACatalogueRowOrListed)
{
    // In the 2018 taxonomy most abridged tables share the full table's element, so no row carries
    // their numbers; 164, 242, 251 and 252 have no table row of their own either.
    const QList<int> senzaRiga = {153, 154, 155, 156, 157, 158, 164, 166, 168, 242, 251, 252};
    QList<int> mancanti;
    for (const VoceApertura& v : TabellaAperturaSchede()) {
        bool lRiga = false;
        for (const RigaCatalogo& c : Catalogo())
            lRiga = lRiga || (c.nScheda == v.nScheda && c.nTipoTag == 3);
        if (!lRiga)
            mancanti << v.nScheda;
    }
    // The lists are compared whole and in table order, so a number gaining a row fails just as one
    // losing it does.
    EXPECT_EQ(mancanti, senzaRiga);
}

} // namespace
