// Every print of the analysis and of the balance on a complete company of two years, with the
// amounts of a real small firm: nothing drawn over anything else, everything inside the margins,
// no heading left at the foot of a page nor a total at the top of one, the years of the columns
// and the company's R.E.A. number and an Italian date on every page. With QV_CARTELLA_STAMPE
// set, the PDFs are also copied there to be looked at.
#include "supporto_stampa.h"

#include "common/StampaProva.h"

#include "analysis/Rendiconto.h"
#include "analysis/StampeAnalisi.h"
#include "balance/ArchivioBilancio.h"
#include "balance/StampaBilancio.h"
#include "notes/schedules/Locazione.h"
#include "notes/schedules/StampaRigheModello.h"
#include "stampa/MotoreStampa.h"

#include <QDir>

using namespace qv;
using namespace qvtest;

namespace {

class StampeAzienda : public AnnoBilancio {
protected:
    void SetUp() override
    {
        AnnoBilancio::SetUp();
        // A fixed clock, so every page's date reads "Data 28/03/2016".
        orologio.Imposta(QDateTime(QDate(2016, 3, 28), QTime(10, 0)));
        // The fiscal code and the name form the page heading "02468135790 - OFFICINE MECCANICHE
        // BERTOLDI S.R.L.", checked on every page.
        Esegui("INSERT INTO DatiDitta (CodiceFiscale, PartitaIva, RagioneSociale) "
               "VALUES ('02468135790', '02468135790', 'OFFICINE MECCANICHE BERTOLDI S.R.L.')");
        // The capital of 50.000 and the R.E.A. province and number feed the checked texts
        // "Capitale sociale E. 50.000,00 - versato E. 50.000,00" and "R.E.A. BS n. 412873".
        Esegui("INSERT INTO DatiDittaCee (CapitaleSociale, CapitaleVersato, Rea, ReaNumero, RegistroImprese) "
               "VALUES (?, ?, 'BS', ?, 'Brescia')",
               {QVariant::fromValue(Importo::DaUnita(50000)), QVariant::fromValue(Importo::DaUnita(50000)),
                QVariant::fromValue(Importo::DaUnita(412873))});
        Sede(1, "Via dell'Industria 14", "25030", "Castel Mella", "BS");
        Bilancio();
    }

    // A firm's year and the one before: leaves typed, totals and results by the program's rule.
    static void Bilancio()
    {
        // Leaf lines only, in whole units, current then previous year; the totals are left to
        // RicalcolaTotaliBilancio.
        const struct {
            const char* c;
            qint64 nAttuale, nPrecedente;
        } voci[] = {
            {"AT.B.I.1", 3200, 4800},        {"AT.B.I.7", 12500, 15000},     {"AT.B.II.1", 420000, 435000},
            {"AT.B.II.2", 86400, 92300},     {"AT.B.II.3", 14750, 17900},    {"AT.B.II.4", 22310, 18640},
            {"AT.B.III.1.a", 50000, 50000},  {"AT.C.I.1", 41220, 38410},     {"AT.C.I.4", 96380, 101135},
            {"AT.C.II.1.a", 312640, 287410}, {"AT.C.II.2.a", 24000, 0},      {"AT.C.II.4bis.a", 18920, 9870},
            {"AT.C.II.5.a", 4310, 6020},     {"AT.C.IV.1", 84214, 46684},    {"AT.C.IV.3", 1250, 980},
            {"AT.D.II", 3480, 2950},         {"PA.A.I", 50000, 50000},       {"PA.A.IV", 10000, 9000},
            {"PA.A.VII.a", 190000, 175000},  {"PA.A.VIII", 0, -20000},       {"PA.B.3", 12000, 8000},
            {"PA.C.I", 64350, 58120},        {"PA.D.04.a", 78400, 102300},   {"PA.D.04.b", 180000, 210000},
            {"PA.D.07.a", 214870, 198430},   {"PA.D.12.a", 21330, 18610},    {"PA.D.13.a", 9870, 9120},
            {"PA.D.14.a", 12640, 11980},     {"PA.E.II", 2100, 1750},        {"EC.A.01", 1487320, 1392650},
            {"EC.A.02", -4755, 3120},        {"EC.A.05.b", 12400, 8930},     {"EC.B.06", 512300, 488150},
            {"EC.B.07", 312480, 298140},     {"EC.B.08", 48000, 46500},      {"EC.B.09.a", 286400, 271300},
            {"EC.B.09.b", 92310, 87640},     {"EC.B.09.c", 19870, 18760},    {"EC.B.10.a", 4100, 3900},
            {"EC.B.10.b", 38620, 36450},     {"EC.B.11", -2810, 1610},       {"EC.B.12", 4000, 0},
            {"EC.B.14", 8940, 7320},         {"EC.C.16.d", 320, 410},        {"EC.C.17", 14230, 16870},
            {"EC.E.20.b", 1500, 0},          {"EC.E.21.c", 0, 2400},         {"E.22.a", 48200, 39600},
            {"E.22.b", -1100, 0},
        };
        RigheBilancio righe = LeggiRigheBilancio();
        // Each chart line takes the amounts of the entry with the same code; a code that matches
        // no line is ignored without notice.
        for (RigaBilancio& r : righe)
            for (const auto& v : voci)
                if (r.cCodice == QLatin1String(v.c)) {
                    r.nAttuale = Importo::DaUnita(v.nAttuale);
                    r.nPrecedente = Importo::DaUnita(v.nPrecedente);
                }
        // The first recompute gives E.23, the year's result, which the liabilities need before
        // they can close.
        RicalcolaTotaliBilancio(righe);
        // The year's result closes the liabilities.
        Importo nAttuale, nPrecedente;
        for (const RigaBilancio& r : righe)
            if (r.cCodice == QLatin1String("E.23")) {
                nAttuale = r.nAttuale;
                nPrecedente = r.nPrecedente;
            }
        for (RigaBilancio& r : righe)
            if (r.cCodice == QLatin1String("PA.A.XX")) {
                r.nAttuale = nAttuale;
                r.nPrecedente = nPrecedente;
            }
        // A second recompute, after the result is copied into PA.A.XX, so the liabilities' totals
        // include it; saving after the first would leave them short by the result.
        RicalcolaTotaliBilancio(righe);
        SalvaBilancio(righe);
    }

    // Prints to a PDF through the engine, checks the layout and the page, and returns the text
    // of the PDF's pages.
    QStringList Controlla(const QString& cNome, const std::function<bool(MotoreStampa&)>& stampa)
    {
        SCOPED_TRACE(cNome.toStdString());
        const QString cPdf = cartella.File(cNome + QStringLiteral(".pdf"));
        MotoreStampa m;
        m.Uscita({TipoUscitaStampa::FilePdf, cPdf});
        EXPECT_TRUE(stampa(m));
        const DocumentoStampa& d = m.Documento();
        // Kept so a test can look at fonts and texts of the rows after the check;
        // ProspettiRiclassificati reads it for the bold results.
        ultimo = d;
        const QList<PaginaImpaginata> pagine = Impagina(d);
        // DifettiPagine reports anything drawn over something else or outside the page's margins;
        // the defects are printed one per line.
        const QStringList difetti = DifettiPagine(pagine, d.pagina);
        EXPECT_TRUE(difetti.isEmpty()) << difetti.join(u'\n').toStdString();
        ControllaInterruzioni(d, pagine);
        if (const QString c = qEnvironmentVariable("QV_CARTELLA_STAMPE"); !c.isEmpty()) {
            // The old copy is removed first, because QFile::copy does not overwrite an existing
            // file.
            QFile::remove(QDir(c).filePath(cNome + QStringLiteral(".pdf")));
            QFile::copy(cPdf, QDir(c).filePath(cNome + QStringLiteral(".pdf")));
        }
        // The PDF's text holds one form feed per page. The empty piece after the last one is
        // dropped, so the count can match the paginated pages.
        QStringList testo = TestoPdf(cPdf).split(u'\f');
        if (!testo.isEmpty() && testo.last().trimmed().isEmpty())
            testo.removeLast();
        EXPECT_EQ(testo.size(), pagine.size());
        return testo;
    }

    // A heading is a bold line without amounts; a total opens with "TOTALE" or is a rule. No page
    // ends with a heading nor starts with a total, and none holds less than three lines.
    static void ControllaInterruzioni(const DocumentoStampa& d, const QList<PaginaImpaginata>& pagine)
    {
        // A row counts only if some element has visible text; blank spacing rows take no part in
        // the page rules.
        const auto piena = [](const RigaStampa& r) {
            for (const ElementoStampa& e : r.aElementi)
                if (!e.cTesto.trimmed().isEmpty())
                    return true;
            return false;
        };
        const auto testo = [](const RigaStampa& r) {
            QStringList t;
            for (const ElementoStampa& e : r.aElementi)
                if (!e.cTesto.trimmed().isEmpty())
                    t << e.cTesto.trimmed();
            return t.join(QStringLiteral(" | "));
        };
        // Elements without text and fill elements are skipped. Any element aligned AllineaFinoX
        // rules the row out. Otherwise the bold of the last remaining element decides.
        const auto intestazione = [](const RigaStampa& r) {
            bool lGrassetto = false;
            for (const ElementoStampa& e : r.aElementi) {
                if (e.cTesto.trimmed().isEmpty() || e.lRiempi)
                    continue;
                if (e.nAllineamento == AllineaFinoX)
                    return false;
                lGrassetto = e.carattere.Bold;
            }
            return lGrassetto;
        };
        for (qsizetype p = 0; p < pagine.size(); ++p) {
            QList<const RigaStampa*> righe;
            // Only the body rows assigned to page p, from nPrimaRigaCorpo for nRigheCorpo rows;
            // headers and footers are not looked at.
            for (int i = pagine[p].nPrimaRigaCorpo; i < pagine[p].nPrimaRigaCorpo + pagine[p].nRigheCorpo; ++i)
                if (piena(d.aCorpo[i]))
                    righe << &d.aCorpo[i];
            if (righe.isEmpty())
                continue;
            // The minimum of three lines applies only when the print runs to several pages, so a
            // short single page passes.
            if (pagine.size() > 1) {
                EXPECT_GE(righe.size(), 3) << "pagina " << p + 1 << ": " << testo(*righe.first()).toStdString();
            }
            // The last page may end with anything; only a page followed by another must not end on
            // a heading.
            if (p + 1 < pagine.size()) {
                EXPECT_FALSE(intestazione(*righe.last())) << "in fondo a pagina " << p + 1 << ": "
                                                          << testo(*righe.last()).toStdString();
            }
            // The first page is exempt. On later pages a first row opening with "TOTALE", "Totale"
            // or a "---" rule means a total was split from its lines.
            if (p > 0) {
                const QString c = testo(*righe.first());
                EXPECT_FALSE(c.startsWith(QLatin1String("TOTALE")) || c.startsWith(QLatin1String("Totale"))
                             || c.startsWith(QLatin1String("---")))
                    << "in cima a pagina " << p + 1 << ": " << c.toStdString();
            }
        }
    }

    DocumentoStampa ultimo;   // the document of the last print checked

    // Each text must appear on each page, not just somewhere in the document; a failure prints the
    // whole page.
    static void ContienePerPagina(const QStringList& pagine, const QStringList& testi)
    {
        for (qsizetype p = 0; p < pagine.size(); ++p)
            for (const QString& t : testi)
                EXPECT_TRUE(pagine[p].contains(t)) << "pagina " << p + 1 << " senza " << t.toStdString() << "\n"
                                                   << pagine[p].toStdString();
    }
};

TEST_F(StampeAzienda, BilancioEstesoEAbbreviato)
{
    for (const bool lAbbreviato : {false, true}) {
        const QStringList pagine = Controlla(lAbbreviato ? QStringLiteral("bilancio-abbreviato") : QStringLiteral("bilancio"),
                                             [&](MotoreStampa& m) { return DescriviStampaBilancio(m, lAbbreviato, false); });
        // At least three pages for the full balance and two for the abridged one, so the per-page
        // checks below really cover page breaks.
        ASSERT_GE(pagine.size(), lAbbreviato ? 2 : 3);
        // Every page names the company with its R.E.A. number, its number and the two years.
        ContienePerPagina(pagine, {"02468135790 - OFFICINE MECCANICHE BERTOLDI S.R.L. - R.E.A. 412873", "31/12/2015",
                                   "31/12/2014"});
        // Pages must be numbered in order: the page at position p shows "Pag. p+1".
        for (qsizetype p = 0; p < pagine.size(); ++p)
            EXPECT_TRUE(pagine[p].contains(QStringLiteral("Pag. %1").arg(p + 1)));
        const QString t = pagine.join(u'\n');
        EXPECT_TRUE(t.contains("Capitale sociale E. 50.000,00 - versato E. 50.000,00")) << t.toStdString();
        EXPECT_TRUE(t.contains("R.E.A. BS n. 412873"));
        // A negative change of inventories in brackets, as every amount of the prints.
        EXPECT_TRUE(t.contains("(4.755)")) << t.toStdString();
    }
}

TEST_F(StampeAzienda, ProspettiRiclassificati)
{
    // Each of the three statements is printed with and without the accounts' detail: six PDFs in
    // all, named by the form with a "-conti" suffix for the detailed one.
    for (const TipoProspetto tipo : {TipoProspetto::Finanziario, TipoProspetto::AreeFunzionali, TipoProspetto::ValoreAggiunto}) {
        for (const bool lDettaglio : {false, true}) {
            const DefinizioneProspetto& d = Prospetto(tipo);
            ModelloGriglia g;
            // The grid fills g; g is what the print later reads, so the columns and the load must
            // come before Controlla.
            GrigliaProspetto griglia(d, g);
            griglia.AggiungiColonne(QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"));
            griglia.Carica(LeggiProspetto(d));
            const QString cNome = d.cNomeForm + (lDettaglio ? QStringLiteral("-conti") : QString());
            const QStringList pagine = Controlla(cNome, [&](MotoreStampa& m) {
                return DescriviStampaRiclassificato(m, d, g, {lDettaglio, false, QStringLiteral("31/12/2015"),
                                                              QStringLiteral("31/12/2014")});
            });
            ContienePerPagina(pagine, {"02468135790 - OFFICINE MECCANICHE BERTOLDI S.R.L. - R.E.A. 412873",
                                       "Data 28/03/2016", "31/12/2015", "31/12/2014", "Pag. "});
            // The results (VALORE AGGIUNTO, RISULTATO OPERATIVO...) print as large as the lines they sum.
            if (tipo == TipoProspetto::ValoreAggiunto) {
                // Counts bold elements whose text opens with "RISULTATO", and wants each at size
                // 10; at least three of them must be found.
                int nRisultati = 0;
                for (const RigaStampa& r : ultimo.aCorpo)
                    for (const ElementoStampa& e : r.aElementi)
                        if (e.carattere.Bold && e.cTesto.trimmed().startsWith(QLatin1String("RISULTATO"))) {
                            ++nRisultati;
                            EXPECT_EQ(e.carattere.Size, 10) << e.cTesto.toStdString();
                        }
                EXPECT_GE(nRisultati, 3);
            }
        }
    }
}

TEST_F(StampeAzienda, IndiciERol)
{
    for (int n = 1; n <= 4; ++n) {
        // Groups are numbered 1 to 4, while TitoliGruppi is indexed from 0.
        const QString cTitolo = TitoliGruppi().value(n - 1);
        const QStringList pagine = Controlla(QStringLiteral("indici-%1").arg(n), [&](MotoreStampa& m) {
            return DescriviStampaIndici(m, CalcolaIndici(n), cTitolo, QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"));
        });
        ContienePerPagina(pagine, {"R.E.A. 412873", "Data 28/03/2016", "31/12/2015", "31/12/2014", "Pag. 1"});
    }
    // The ROL print has its own heading, name and then "P.I." with the VAT number, so only that
    // and the date are checked per page.
    const QStringList rol = Controlla(QStringLiteral("rol"), [](MotoreStampa& m) {
        return DescriviStampaRol(m, CalcolaRolEsercizio().righe);
    });
    ContienePerPagina(rol, {"OFFICINE MECCANICHE BERTOLDI S.R.L. - P.I. 02468135790", "Data 28/03/2016"});
    EXPECT_TRUE(rol.join(u'\n').contains("30% del ROL"));
}

TEST_F(StampeAzienda, RendicontoELocazione)
{
    ModelloRendiconto r;
    r.Carica(SCHEDA_RENDICONTO_INDIRETTO_NI);
    // Fills the current amounts from the balance sheet; Ricalcola must follow so the totals
    // printed match the filled lines.
    r.PrelevaImportiBilancio();
    r.Ricalcola();
    DescrizioneStampaRighe d;
    d.cLavoro = QStringLiteral("Rendiconto Finanziario");
    d.aTitoli = {QStringLiteral("RENDICONTO FINANZIARIO"), QStringLiteral("(Metodo ") + NomeMetodoRendiconto(r.nMetodo) + u')'};
    // Each year's heading text comes with its horizontal position; the two amount columns below
    // sit at 135 and 160.
    d.aTestiAnni = {{QStringLiteral("2015"), 160}, {QStringLiteral("2014"), 185}};
    d.aColonneImporti = {135, 160};
    const QStringList rendiconto = Controlla(QStringLiteral("rendiconto"), [&](MotoreStampa& m) {
        DescriviStampaRighe(m, d, r.RigheStampa());
        return m.Conclusa();
    });
    ContienePerPagina(rendiconto, {"RENDICONTO FINANZIARIO", "2015", "2014"});

    ModelloLocazione l;
    l.Carica(SCHEDA_LOCAZIONE_PATRIMONIO);
    // Each non-total, non-title line gets an amount that grows with its description, so amounts
    // differ in width. For example, a 20-character description gives 1000 + 37 × 20 = 1740.
    for (RigaModello& riga : l.righe)
        if (!riga.Totale() && !riga.Titolo())
            riga.importi[0] = Importo::DaUnita(1000 + 37 * riga.cDescrizione.size());
    // Totals are recomputed from the filled lines before printing.
    l.Ricalcola();
    DescrizioneStampaRighe dl;
    dl.cLavoro = QStringLiteral("Locazione Finanziaria");
    // Three titles: the statement's name, the variant's own heading, and an empty one.
    dl.aTitoli = {QStringLiteral("Operazioni di locazione finanziaria (locatario)"), l.variante.cIntestazione, QString()};
    dl.aTestiAnni = {{QStringLiteral("Anno 2015"), 180}};
    dl.nLarghezzaDescrizione = 150;
    // A single amount column at 155 for the one year, with the description 150 wide.
    dl.aColonneImporti = {155};
    const QStringList locazione = Controlla(QStringLiteral("locazione"), [&](MotoreStampa& m) {
        DescriviStampaRighe(m, dl, l.righe);
        return m.Conclusa();
    });
    ContienePerPagina(locazione, {"Operazioni di locazione finanziaria (locatario)", "Anno 2015"});
}

} // namespace
