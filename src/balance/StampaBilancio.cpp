/*
 * Describes the official balance print on a print engine and runs it. DescriviStampaBilancio opens
 * the chart rows, the company data and the CEE data by name. It describes the page frame and
 * starts the job, with the row count as progress. Then it writes the title block and the rows.
 * Corpo walks the rows in statement order, folding a total onto its heading's line and drawing
 * rules over totals. It keeps the closing rows together and adds the production difference after
 * the costs total. ProduzioneBilancio carries the EC.A and EC.B amounts forward, so it relies on
 * those rows coming before the costs total.
 */
#include "balance/StampaBilancio.h"

#include "core/Importo.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "stampa/DescrittoreStampa.h"
#include "stampa/TestiStampa.h"

namespace qv {

namespace {

const QString cDb = DB_ESERCIZIO;
const QString cRsRighe = QStringLiteral("rsStampaBilancio");
const QString cRsDitta = QStringLiteral("TabDitta");
const QString cRsCee = QStringLiteral("tmpCee");
const QString cRsSedi = QStringLiteral("TabDatiDittaSedi");
const QString cRsSede = QStringLiteral("TabSedi");
const QString cTitoloMessaggi = QStringLiteral("Stampa bilancio");

// Amounts are aligned up to these X positions: the current year ends at 160 and the previous one
// at 190; titles and underlines start at 14.
constexpr int nXAttuale = 160;
constexpr int nXPrecedente = 190;
constexpr int nXSottolineatura = 14;
// Fifteen dashes, drawn under each amount column before a total.
const QString cRegola = QString(15, u'-');

// A field as text: Null as empty, an amount in its plain form ("12345").
QString TestoCampo(const QVariant& v)
{
    // Invalid and Null both give empty text, so a missing field prints like a Null one.
    if (!v.isValid() || v.isNull())
        return QString();
    // An Importo is written through its own Testo rather than QVariant's string conversion.
    if (v.metaType() == QMetaType::fromType<Importo>())
        return v.value<Importo>().Testo();
    return v.toString();
}

// A field of the first row of a recordset; empty when it has none.
QString CampoPrimaRiga(const QString& cRecordset, const char* cCampo)
{
    // Reads the current row, which is the first one for every recordset used here because none of
    // them is moved.
    const Recordset& rs = colRecordset(cRecordset);
    if (rs.RecordCount() == 0)
        return QString();
    return TestoCampo(rs.Campo(QLatin1String(cCampo)));
}

// A field of the first row of a recordset as it is; Null when it has none.
QVariant CampoVariante(const QString& cRecordset, const char* cCampo)
{
    const Recordset& rs = colRecordset(cRecordset);
    return rs.RecordCount() == 0 ? QVariant() : rs.Campo(QLatin1String(cCampo));
}

// Postal code, town and province, each left out when empty, and the address of the seat.
QString SqlSede(const char* cCondizione)
{
    // Citta example: CAP 20100, Comune Milano, Provincia MI gives "20100 Milano (MI)"; CAP alone
    // gives "20100" with no trailing blank; no CAP gives "Milano (MI)". The condition text is
    // appended after the table name.
    return QStringLiteral("SELECT Indirizzo, iif(ifnull(CAP,'') <> '' AND ifnull(Comune,'') || ifnull(Provincia,'') <> '', "
                          "ifnull(CAP,'') || ' ', ifnull(CAP,'')) || ifnull(Comune,'') || "
                          "iif(ifnull(Provincia,'') <> '', ' (' || Provincia || ')', '') AS Citta FROM DatiDittaSedi ")
        + QLatin1String(cCondizione);
}

// "Sede in" and the registered office; the first seat of any kind when there is none; empty
// without seats.
QString RigaSede()
{
    GuardiaRecordset guardia({cRsSedi, cRsSede});
    // Type-1 seats in insertion order come first; the query for the first seat of any kind runs
    // only when that one finds no row, because the loop returns at the first query with rows.
    for (const auto& [cNome, cCondizione] : {std::pair{cRsSedi, "WHERE TipoSede = 1 ORDER BY rowid"},
                                              std::pair{cRsSede, "ORDER BY rowid LIMIT 1"}}) {
        // The throw is caught in DescriviStampaBilancio, which shows the error text and returns
        // false.
        if (!ApriRecordset(cDb, SqlSede(cCondizione), adOpenStatic, adLockReadOnly, cNome))
            throw ErroreDatabase(0, QStringLiteral("sedi della ditta non leggibili"));
        if (colRecordset(cNome).RecordCount() > 0) {
            const QString cCitta = CampoPrimaRiga(cNome, "Citta");
            // For example "Sede in Via Roma 1 - 20100 Milano (MI)"; with no town there is no dash.
            return QStringLiteral("Sede in ") + CampoPrimaRiga(cNome, "Indirizzo")
                + (cCitta.isEmpty() ? QString() : QStringLiteral(" - ") + cCitta);
        }
    }
    return QString();
}

void Dimensione(DescrittoreStampa& m, int nLivello)
{
    // Level 0 prints at 13 points and levels 4 and 5 at 9; a level outside 0..5 keeps the size
    // already set.
    static const int dimensioni[] = {13, 12, 11, 10, 9, 9};
    if (nLivello >= 0 && nLivello <= 5)
        m.Font().Size = dimensioni[nLivello];
}

// "Bilancio esteso al 31/12/2015".
QString TitoloBilancio(bool lAbbreviato)
{
    return QStringLiteral("Bilancio ") + (lAbbreviato ? QStringLiteral("abbreviato") : QStringLiteral("esteso"))
        + QStringLiteral(" al ") + DataAttualeBilancio();
}

// The rule over a total, on a line of its own kept with the line above and the total below.
void Regola(DescrittoreStampa& m)
{
    // The rules get a line of their own, bound to the row above and to the total that follows, so
    // a rule never ends a page on its own.
    m.NuovaLinea();
    m.TieniConPrecedente();
    m.StampaTesto(cRegola, AllineaFinoX, 0, nXAttuale, false);
    m.StampaTesto(cRegola, AllineaFinoX, 0, nXPrecedente, false);
    m.TieniConSeguente();
}

// Both amounts are right-aligned on the current line; the caller ends the line.
void Importi(DescrittoreStampa& m, const QString& cAttuale, const QString& cPrecedente)
{
    m.StampaTesto(cAttuale, AllineaFinoX, 0, nXAttuale, false);
    m.StampaTesto(cPrecedente, AllineaFinoX, 0, nXPrecedente, false);
}

// Header with the company's identity, under it from the second page on the title and the
// years of the columns; footer with the page number; the description columns.
void DescriviPagina(DescrittoreStampa& m, const QString& cRagioneSociale, bool lAbbreviato)
{
    // The header set between IniziaIntestazione and FineIntestazione holds the company line and
    // blank spacing. The part between IniziaIntestazioneSeguito and FineIntestazioneSeguito adds
    // the title, the column dates and an underline from 14 to 190.
    m.NuovoDocumento();
    m.IniziaIntestazione();
    m.Font().Name = QStringLiteral("ARIAL");
    m.Font().Size = 8;
    m.Font().Bold = true;
    // Tax code, company name and R.E.A. number are read here, so the company and CEE recordsets
    // must still be open.
    m.StampaTesto(RigaDittaIntestazione(CampoPrimaRiga(cRsDitta, "CodiceFiscale"), cRagioneSociale,
                                        TestoNumeroRea(CampoVariante(cRsCee, "ReaNumero"))),
                  AllineaCentrato, 0, 0, true);
    m.Font().Size = 10;
    m.Font().Bold = false;
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.NuovaLinea();
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.FineIntestazione();
    m.IniziaIntestazioneSeguito();
    m.Font().Size = 9;
    m.Font().Bold = true;
    // The title starts at X 14 and the year-end dates stand over the two amount columns.
    m.StampaTesto(TitoloBilancio(lAbbreviato), AllineaDaX, 0, nXSottolineatura, false);
    Importi(m, DataAttualeBilancio(), DataPrecedenteBilancio());
    m.Filetto(nXSottolineatura, nXPrecedente - nXSottolineatura, true);
    m.Font().Size = 10;
    m.Font().Bold = false;
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.FineIntestazioneSeguito();
    PiePaginaNumerata(m);
    m.Font().Size = 10;
    // One column per level, each indented by 4 mm, all ending at 134.
    for (int n = 1; n <= 6; ++n)
        m.DefinisciColonna(n, 10 + 4 * n, 124 - 4 * n, 1);
}

// Company name, seat, tax numbers, capital and register when known, and the title.
void BloccoTitolo(DescrittoreStampa& m, const QString& cRagioneSociale, bool lAbbreviato)
{
    // RigaSede may throw before anything of the block is printed.
    const QString cSede = RigaSede();
    const QString cCodiceFiscale = CampoPrimaRiga(cRsDitta, "CodiceFiscale");
    m.Font().Size = 14;
    m.StampaTesto(cRagioneSociale, AllineaCentrato, 0, 0, true);
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.Font().Size = 12;
    m.StampaTesto(cSede, AllineaCentrato, 0, 0, true);
    // The tax numbers, each left out with its label when not stored.
    m.StampaTesto(UnisciTestiStampa({{QStringLiteral("P.Iva "), CampoPrimaRiga(cRsDitta, "PartitaIva")},
                                     {QStringLiteral("C.F. "), cCodiceFiscale}}),
                  AllineaCentrato, 0, 0, true);
    const Recordset& cee = colRecordset(cRsCee);
    // Without a CEE data row there is no capital, register or R.E.A. line.
    if (cee.RecordCount() > 0) {
        const auto capitale = [&](const char* cCampo) {
            return TestoValutaStampa(Importo::DaVariant(cee.Campo(QLatin1String(cCampo))), 2);
        };
        m.StampaTesto(QStringLiteral("Capitale sociale ") + capitale("CapitaleSociale") + QStringLiteral(" - versato ")
                          + capitale("CapitaleVersato"),
                      AllineaCentrato, 0, 0, true);
        // The town of the register and the R.E.A. office and number, each left out when not stored.
        const QString cRegistro = CampoPrimaRiga(cRsCee, "RegistroImprese").trimmed();
        // "Registro imprese di Milano: " plus the tax code; with neither stored it is just
        // "Registro imprese".
        m.StampaTesto(QStringLiteral("Registro imprese") + (cRegistro.isEmpty() ? QString() : QStringLiteral(" di ") + cRegistro)
                          + (cCodiceFiscale.trimmed().isEmpty() ? QString() : QStringLiteral(": ") + cCodiceFiscale),
                      AllineaCentrato, 0, 0, true);
        const QString cUfficio = CampoPrimaRiga(cRsCee, "Rea").trimmed();
        const QString cNumero = TestoNumeroRea(cee.Campo(u"ReaNumero"));
        // The whole R.E.A. line is left out when both the office and the number are empty.
        if (!cUfficio.isEmpty() || !cNumero.isEmpty())
            m.StampaTesto(QStringLiteral("R.E.A.") + (cUfficio.isEmpty() ? QString() : u' ' + cUfficio)
                              + (cNumero.isEmpty() ? QString() : QStringLiteral(" n. ") + cNumero),
                          AllineaCentrato, 0, 0, true);
    }
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.Font().Size = 14;
    m.StampaTesto(TitoloBilancio(lAbbreviato), AllineaCentrato, 0, 0, true);
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    // The company and CEE recordsets are closed only now, after DescriviPagina and this block have
    // read them.
    ChiudiRecordset(cRsCee);
    ChiudiRecordset(cRsDitta);
    m.Font().Size = 10;
}

// The chart rows. False when the user stopped the job.
bool Corpo(DescrittoreStampa& m)
{
    Recordset& rs = colRecordset(cRsRighe);
    const QString cDataAttuale = DataAttualeBilancio();
    const QString cDataPrecedente = DataPrecedenteBilancio();
    ProduzioneBilancio produzione;
    QString cUltimaChiave;
    bool lTotalePrecedente = false;
    int nRiga = 0;
    // Each row advances the progress counter. An interruption by the user ends the loop before
    // Eof, so the function then returns false.
    rs.MoveFirst();
    while (!rs.Eof() && !m.Interrotta()) {
        m.Avanzamento(++nRiga);
        RigaStampaBilancio r = LeggiRigaStampaBilancio(rs);
        // Leggi runs before printing because it may replace this row's amounts with the costs of
        // production.
        produzione.Leggi(r);
        Dimensione(m, r.nLivello);
        // The result before taxes, the taxes and the result stay on one page with the line
        // before them.
        const bool lChiusura = r.cClasse == QLatin1String("5") || r.cCodice == QLatin1String("EC2");
        // One empty line between a closing total and the next heading.
        if (r.Intestazione() && lTotalePrecedente) {
            m.NuovaLinea();
            if (lChiusura)
                m.TieniConPrecedente();
            m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, false);
            m.NuovaLinea();
        }
        const QString cDescrizione = r.Descrizione();
        // A total right after its own heading goes on the heading's line.
        const bool lPiegato = r.Totale() && r.nLivello != 0 && r.Chiave() == cUltimaChiave;
        if (r.Totale() && r.Chiave() != cUltimaChiave)
            Regola(m);
        // The key is updated on every row, so only a total right after its own heading matches.
        cUltimaChiave = r.Chiave();
        if (!lPiegato) {
            m.NuovaLinea();
            if (lChiusura)
                m.TieniConPrecedente();
            m.Font().Bold = r.Intestazione() || r.Totale();
            Dimensione(m, r.nLivello);
            // All six columns are cleared and the text goes to column level+1: level 0 starts at X
            // 14 and level 2 at X 22.
            for (int n = 1; n <= 6; ++n)
                m.StampaColonna(n, QString(), false);
            m.StampaColonna(r.nLivello + 1, cDescrizione, false);
            // A heading goes onto the page of its first line.
            if (r.Intestazione())
                m.TieniConSeguente();
        }
        // The amounts close the line. For a folded total, they land on the line its heading left
        // open.
        if (r.ConImporti()) {
            Importi(m, TestoImportoBilancio(r.vAttuale), TestoImportoBilancio(r.vPrecedente));
            m.NuovaLinea();
        }
        // A level-0 heading gets the year-end dates over the amount columns, an underline and a
        // blank line bound to the next row.
        if (r.nLivello == 0 && r.Intestazione()) {
            Importi(m, cDataAttuale, cDataPrecedente);
            // The underline runs from the description to the end of the last amount column.
            m.Filetto(nXSottolineatura, nXPrecedente - nXSottolineatura);
            m.NuovaLinea();
            m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, false);
            m.TieniConSeguente();
        }
        // The match is on the full description, so only a total whose denomination is "COSTI DELLA
        // PRODUZIONE" triggers the difference line at X 18.
        if (cDescrizione == QLatin1String(cTotaleCostiProduzione)) {
            Regola(m);
            m.NuovaLinea();
            m.StampaTesto(QLatin1String(cDifferenzaProduzione), AllineaDaX, 0, 18, false);
            Importi(m, TestoImportoBilancio(produzione.DifferenzaAttuale()),
                    TestoImportoBilancio(produzione.DifferenzaPrecedente()));
            m.NuovaLinea();
        }
        lTotalePrecedente = r.Totale();
        rs.MoveNext();
    }
    // Eof is reached only when every row was printed.
    return rs.Eof();
}

} // namespace

// Example with lAbbreviato and lContiZero false: "WHERE CompletoObbligatorio OR (CompletoOpzionale
// AND (ImportoAnnoPrecedente <> 0 OR ImportoAnnoAttuale <> 0))". An optional code with no balance
// row has Null amounts from the LEFT JOIN, and those comparisons do not hold, so it is dropped.
QString SqlRigheBilancio(bool lAbbreviato, bool lContiZero)
{
    return QStringLiteral("SELECT PianoContiCEEStampa.*, BilancioUfficiale.ImportoAnnoPrecedente, "
                          "BilancioUfficiale.ImportoAnnoAttuale FROM PianoContiCEEStampa LEFT JOIN BilancioUfficiale "
                          "ON PianoContiCEEStampa.CodiceCEE = BilancioUfficiale.codPianoContiCEE WHERE ")
        + (lAbbreviato ? QStringLiteral("AbbreviatoObbligatorio OR (AbbreviatoOpzionale")
                       : QStringLiteral("CompletoObbligatorio OR (CompletoOpzionale"))
        + (lContiZero ? QString() : QStringLiteral(" AND (ImportoAnnoPrecedente <> 0 OR ImportoAnnoAttuale <> 0)"))
        + QStringLiteral(") ORDER BY Classe,CodiceOrder");
}

QString RigaStampaBilancio::Descrizione() const
{
    const QString cSub = cSubCodice.trimmed();
    // Totals get no sub-code. Sub-code "a" becomes the prefix "a) ", followed by a blank, giving
    // "a)  salari".
    const QString cPrefisso = Totale() || cSub.isEmpty() ? QString() : cSub + QStringLiteral(") ");
    QString c = (cPrefisso + u' ' + (Totale() ? QStringLiteral("TOTALE ") : QString()) + cDenominazione).trimmed();
    // A denomination starting with "-" loses the dash: "a)  - salari" becomes "a)  salari".
    c.replace(QStringLiteral(")  -"), QStringLiteral(") "));
    return c;
}

bool RigaStampaBilancio::ConImporti() const
{
    // Headings show amounts only in class 4 below level 0; EC2 always shows them.
    return !Intestazione() || (cClasse == QLatin1String("4") && nLivello > 0) || cCodice == QLatin1String("EC2");
}

void ProduzioneBilancio::Leggi(RigaStampaBilancio& r)
{
    if (r.cCodice == QLatin1String("EC.A")) {
        valoreAttuale = Importo::DaVariant(r.vAttuale);
        valorePrecedente = Importo::DaVariant(r.vPrecedente);
    } else if (r.cCodice == QLatin1String("EC.B")) {
        costiAttuale = Importo::DaVariant(r.vAttuale);
        costiPrecedente = Importo::DaVariant(r.vPrecedente);
    } else if (r.Descrizione() == QLatin1String(cTotaleCostiProduzione)) {
        r.vAttuale = QVariant::fromValue(costiAttuale);
        r.vPrecedente = QVariant::fromValue(costiPrecedente);
    }
}

RigaStampaBilancio LeggiRigaStampaBilancio(const Recordset& rs)
{
    RigaStampaBilancio r;
    r.cClasse = TestoCampo(rs.Campo(u"Classe"));
    r.cCodice = TestoCampo(rs.Campo(u"CodiceCEE"));
    r.cTipo = TestoCampo(rs.Campo(u"Tipo"));
    r.cSubCodice = TestoCampo(rs.Campo(u"SubCodice"));
    r.cDenominazione = TestoCampo(rs.Campo(u"Denominazione"));
    // A Null level reads as 0.
    r.nLivello = rs.Campo(u"Livello").toInt();
    r.vAttuale = rs.Campo(u"ImportoAnnoAttuale");
    r.vPrecedente = rs.Campo(u"ImportoAnnoPrecedente");
    return r;
}

QString TestoImportoBilancio(const QVariant& vImporto) { return TestoImportoStampa(Importo::DaVariant(vImporto)); }

QString DataAttualeBilancio() { return DataStampa(DittaInLinea().dFineEsercizio); }

QString DataPrecedenteBilancio()
{
    // An invalid start date leaves the previous column's date empty; a start of 01/01/2016 gives
    // 31/12/2015.
    const QDate d = DittaInLinea().dInizioEsercizio;
    return d.isValid() ? DataStampa(d.addDays(-1)) : QString();
}

bool DescriviStampaBilancio(DescrittoreStampa& m, bool lAbbreviato, bool lContiZero)
{
    GuardiaRecordset guardia({cRsRighe, cRsDitta, cRsCee});
    QString cErrore;
    try {
        // The opens short-circuit, so a failure skips the later ones, and any failure gives the
        // same message.
        if (!ApriRecordset(cDb, SqlRigheBilancio(lAbbreviato, lContiZero), adOpenStatic,
                           adLockBatchOptimistic, cRsRighe)
            || !ApriRecordset(cDb, QStringLiteral("SELECT * FROM DatiDitta"), adOpenStatic, adLockReadOnly, cRsDitta)
            || !ApriRecordset(cDb, QStringLiteral("SELECT * FROM DatiDittaCee"), adOpenStatic, adLockReadOnly, cRsCee)) {
            MostraMessaggio(QStringLiteral("Impossibile leggere il bilancio dell'esercizio in linea."), msOK | msErrore,
                            cTitoloMessaggi);
            return false;
        }
        const QString cRagioneSociale = CampoPrimaRiga(cRsDitta, "RagioneSociale");

        m.Modalita(1);
        DescriviPagina(m, cRagioneSociale, lAbbreviato);
        bool lAvviata = false;
        // The rows give the progress window, from which the user may stop the job.
        if (!m.AvviaStampa(QStringLiteral("Bilancio ufficiale"), 10, 10, 5, 5, colRecordset(cRsRighe).RecordCount(),
                           lAvviata))
            return false;
        m.OpzioneAvvio(true);
        BloccoTitolo(m, cRagioneSociale, lAbbreviato);
        const bool lCompleta = Corpo(m);
        ChiudiRecordset(cRsRighe);
        // ConcludiStampa is evaluated first, so the output is concluded even after the user
        // stopped the job; true needs both a good output and every row printed.
        return m.ConcludiStampa() && lCompleta;
    } catch (const ErroreDatabase& e) {
        cErrore = e.Descrizione();
    } catch (const std::exception& e) {
        cErrore = QString::fromUtf8(e.what());
    }
    MostraMessaggio(QStringLiteral("Errore durante la stampa del bilancio!\n(") + cErrore + u')', msOK | msErrore,
                    cTitoloMessaggi);
    return false;
}

} // namespace qv
