/*
 * Builds the balance as RTF table text from the print rows and stores it in the Macro catalogue.
 * TestoBilancioRtf reads the rows in order, feeds each to ProduzioneBilancio for the production
 * difference, and drives a Tabella that holds one pending row. Each new row first flushes the
 * pending one with Scarica, which lets a total fold onto its heading's row and separators slip in
 * before it. BilancioRtf calls it for the company's layout and writes the result into the
 * "Bilancio" row.
 */
#include "balance/BilancioRtf.h"

#include "balance/StampaBilancio.h"
#include "core/Importo.h"
#include "core/kxRecordset.h"
#include "core/kxRichText.h"
#include "core/mDittaInLinea.h"

#include <QStringList>

namespace qv {

namespace {

const QString cDb = DB_ESERCIZIO;
const QString cRsRighe = QStringLiteral("rsStampaBilancio");
const QString cRsMacro = QStringLiteral("TabBilRtf");

// With false, c is returned without bold codes.
QString Grassetto(bool lGrassetto, const QString& c)
{
    return lGrassetto ? RtfGrassetto(1) + c + RtfGrassetto(0) : c;
}

// The table text: rows are appended one step late, so that the next chart row may still change
// the pending one (a total folded onto its heading). A description's indent would carry over
// into the amount cells after it (a paragraph keeps its properties from cell to cell): each
// amount cell clears it, so that the dashes under a deep line keep to one line.
class Tabella {
public:
    // Widths pair with cells by position: an empty leading cell of width 0, description 100, two
    // amount cells of 35.
    Tabella()
        : m_aLarghezze{0, 100, 35, 35},
          m_aAllineamenti{QString(), RtfASinistra(), QStringLiteral("\\li0") + RtfADestra(), QStringLiteral("\\li0") + RtfADestra()}
    {
    }

    // Appends the pending row without clearing it: callers follow with Svuota or Imposta, or the
    // next Scarica repeats it.
    void Scarica() { m_cRtf += RtfRigaDati({QString(), m_cDescrizione, m_cAttuale, m_cPrecedente}, m_aAllineamenti); }
    void Svuota() { Imposta(QString(), QString(), QString()); }
    void Imposta(const QString& cDescrizione, const QString& cAttuale, const QString& cPrecedente)
    {
        m_cDescrizione = cDescrizione;
        m_cAttuale = cAttuale;
        m_cPrecedente = cPrecedente;
    }
    void Separatore()
    {
        // Fifteen bold dashes under each amount column, no description.
        const QString c = Grassetto(true, QString(15, u'-'));
        Imposta(QString(), c, c);
    }
    void Descrizione(const QString& c) { m_cDescrizione = c; }
    void Importi(const QString& cAttuale, const QString& cPrecedente)
    {
        m_cAttuale = cAttuale;
        m_cPrecedente = cPrecedente;
    }
    // A bordered heading row of the section, then the row layout of its data rows, unbordered.
    void Sezione(const QString& cNome, const QString& cDataAttuale, const QString& cDataPrecedente, bool lPar)
    {
        // The caller passes false for class "0", so no paragraph break precedes that section.
        if (lPar)
            m_cRtf += RtfFineParagrafo(true);
        Imposta(Grassetto(true, cNome), Grassetto(true, cDataAttuale), Grassetto(true, cDataPrecedente));
        // The heading row is defined bordered with its content; then the pending row is cleared
        // and an unbordered one-cell layout follows for the data rows.
        m_cRtf += RtfDefinisciRiga(m_aLarghezze, {QString(), m_cDescrizione, m_cAttuale, m_cPrecedente},
                                   m_aAllineamenti, true, 0);
        m_cRtf += RtfFineParagrafo(false);
        Svuota();
        m_cRtf += RtfDefinisciRiga(m_aLarghezze, {QString()}, m_aAllineamenti, false, 0);
    }
    void Fine(const QString& c) { m_cRtf += c; }
    const QString& Testo() const { return m_cRtf; }

private:
    QList<qint32> m_aLarghezze;
    QStringList m_aAllineamenti;
    QString m_cRtf;
    QString m_cDescrizione, m_cAttuale, m_cPrecedente;
};

QString ImportoGrassetto(const QVariant& v) { return Grassetto(true, TestoImportoBilancio(v)); }

} // namespace

QString TestoBilancioRtf(bool lAbbreviato)
{
    GuardiaRecordset guardia(cRsRighe);
    if (!ApriRecordset(cDb, SqlRigheBilancio(lAbbreviato, false), adOpenStatic, adLockBatchOptimistic, cRsRighe))
        throw ErroreDatabase(0, QStringLiteral("righe del bilancio non leggibili"));

    const QString cDataAttuale = DataAttualeBilancio();
    const QString cDataPrecedente = DataPrecedenteBilancio();
    ProduzioneBilancio produzione;
    // Carried across rows: the previous key, to fold a total onto its heading, and whether the
    // previous row was a total.
    QString cChiavePrecedente;
    bool lTotalePrecedente = false;
    Tabella t;
    Recordset& rs = colRecordset(cRsRighe);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        RigaStampaBilancio r = LeggiRigaStampaBilancio(rs);
        produzione.Leggi(r);
        // After a total, a heading emits the total's row and clears it; the flush below then emits
        // that cleared row, leaving a blank row before the heading.
        if (lTotalePrecedente && r.Intestazione()) {
            t.Scarica();
            t.Svuota();
        }
        const bool lGrassetto = r.Intestazione() || r.Totale();
        const QString cDescrizione = r.Descrizione();
        // A total right after its own heading puts its amounts on the heading's row.
        const bool lTotaleStessaVoce = r.Totale() && r.Chiave() == cChiavePrecedente && r.nLivello != 0;
        // A total whose key differs from the row before gets a dash row above it; with the same
        // key, not at level 0, its amounts go onto the heading's pending row.
        if (r.Totale() && r.Chiave() != cChiavePrecedente) {
            t.Scarica();
            t.Separatore();
        }
        cChiavePrecedente = r.Chiave();
        // Starts a new pending row indented 200 per level beyond the first: levels 0 and 1 get
        // none, level 3 gets 400; skipped while no text is written yet.
        if (!t.Testo().isEmpty() && !lTotaleStessaVoce) {
            t.Scarica();
            t.Svuota();
            t.Descrizione(RtfRientro(r.nLivello > 0 ? 200 * (r.nLivello - 1) : 0) + Grassetto(lGrassetto, cDescrizione));
        }
        if (r.ConImporti())
            t.Importi(Grassetto(lGrassetto, TestoImportoBilancio(r.vAttuale)),
                      Grassetto(lGrassetto, TestoImportoBilancio(r.vPrecedente)));
        if (r.nLivello == 0 && r.Intestazione())
            t.Sezione(r.cDenominazione, cDataAttuale, cDataPrecedente, r.cClasse != QLatin1String("0"));
        // The production costs total is followed by a separator and a pending row with the
        // difference of the rows read so far.
        if (cDescrizione == QLatin1String(cTotaleCostiProduzione)) {
            t.Scarica();
            t.Separatore();
            t.Scarica();
            t.Imposta(Grassetto(true, QLatin1String(cDifferenzaProduzione)),
                      ImportoGrassetto(produzione.DifferenzaAttuale()),
                      ImportoGrassetto(produzione.DifferenzaPrecedente()));
        }
        lTotalePrecedente = r.Totale();
    }
    // Flushes the last pending row, then closes the paragraph.
    t.Scarica();
    t.Fine(RtfFineParagrafo(true));
    return t.Testo();
}

bool BilancioRtf()
{
    // Built before the catalogue is opened, so a failure to read the rows throws before Macro is
    // touched.
    const QString cRtf = TestoBilancioRtf(DittaInLinea().lBilancioAbbreviato);
    GuardiaRecordset guardia(cRsMacro);
    if (!ApriRecordset(cDb, QStringLiteral("SELECT * FROM Macro WHERE trim(CodiceMacro) = 'Bilancio' COLLATE NOCASE"),
                       adOpenStatic, adLockOptimistic, cRsMacro, true))
        throw ErroreDatabase(0, QStringLiteral("catalogo dei prospetti non leggibile"));
    Recordset& rs = colRecordset(cRsMacro);
    // Only the first matching row is updated.
    if (rs.RecordCount() == 0)
        return false;
    rs.MoveFirst();
    ModificaRecord(cRsMacro);
    rs.ImpostaCampo(u"ProspettoRtf", cRtf);
    rs.ImpostaCampo(u"PresenzaRighe", true);
    AggiornaRecord(cRsMacro);
    return true;
}

} // namespace qv
