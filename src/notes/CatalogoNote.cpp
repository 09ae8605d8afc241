/*
 * Builds the notes manager's rows from the _TagNI catalogue and renders paragraph previews.
 * RigheNotaIntegrativa reads the catalogue in the order of the full or abridged sequence and drops
 * a few tables. It adds a section title row whenever the sequence's section changes, tracks the
 * nesting level through LivelloNota, formats descriptions with DescrizioneNota and reads marks for
 * the rows RigaConMarca accepts. FineParagrafo and PaginaParagrafo then work on that finished
 * list: the first finds where an introduction's paragraph ends, and the second joins the shown
 * texts in that range into one HTML page through TestoParagrafoHtml.
 */
#include "notes/CatalogoNote.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRighe.h"
#include "core/mConfermaScheda.h"
#include "notes/SostituzioneMacro.h"
#include "notes/TestiParagrafo.h"

namespace qv {

namespace {

// Comments that close a paragraph without ending a nesting level.
bool FuoriAnnidamento(const QString& cTag)
{
    // These four tags must match whole. Any tag that starts with "CommentoImpegni" (its first 15
    // characters) also counts.
    static const QStringList eccezioni = {
        QStringLiteral("CommentoOperazioniLocazioneFinanziaria"), QStringLiteral("CommentoCostiProduzione"),
        QStringLiteral("CommentoRettificheValoreAttivitaFinanziarie"), QStringLiteral("CommentoProventiOneriStraordinari")};
    return eccezioni.contains(cTag) || cTag.left(15) == QLatin1String("CommentoImpegni");
}

// Tables of the 2018 catalogue that the layout the program files has not (they came with the
// 2016 reform) or that another row serves: no schedule opens them, so they are not listed.
bool TabellaNonElencata(const QString& cTag)
{
    // Tags match whole. RigheNotaIntegrativa checks this list only for rows of kind 3.
    static const QStringList tabelle = {
        // The abridged fixed-asset movements: the rows of the three full tables serve them.
        QStringLiteral("AnalisiMovimentiImmobilizzazioniAbbreviatoProspetto"),
        QStringLiteral("AnalisiVariazioniImmobilizzazioniMaterialiDestinateAllaVenditaProspetto"),
        QStringLiteral("AnalisiVariazioniRiservaOperazioniCoperturaFlussiFinanziariAttesiProspetto"),
        QStringLiteral("ImportoNaturaSingoliElementiRicavoEntitaIncidenzaEccezionaliProspetto"),
        QStringLiteral("ImportoNaturaSingoliElementiCostoEntitaIncidenzaEccezionaliProspetto"),
        QStringLiteral("ImportoComplessivoImpegniGaranziePassivitaPotenzialiNonRisultantiDalloStatoPatrimonialeProspetto"),
        QStringLiteral("NomeSedeLegaleImpreseRedigonoBilancioConsolidatoInsiemePiuGrandepiuPiccoloImpreseSiFaParte"
                       "QuantoImpresaControllataProspetto")};
    return tabelle.contains(cTag);
}

} // namespace

// Exceptions are tested first, so they keep the level even inside a run. Example from level 0:
// three introductions give 0, 1, 2. Two comments after them give 2 (the first follows an
// introduction, so nothing changes) and then 1. The decrease stops at 0.
int LivelloNota(int nLivello, int nTipoTag, int nTipoPrecedente, const QString& cTag)
{
    if (FuoriAnnidamento(cTag))
        return nLivello;
    if (nTipoTag == 1 && nTipoPrecedente == 1)
        return nLivello + 1;
    if (nTipoTag == 2 && nTipoPrecedente == 2 && nLivello > 0)
        return nLivello - 1;
    return nLivello;
}

// The order of the tests matters. A number above 1 other than 101 wins over the tag kind, so a
// paragraph row with such a number shows the schedule action. Numbers 1 and 101 read from the
// balance. Only rows numbered 0 or below fall through to the text action of kinds 1 and 2, or to
// none.
AzioneNota AzioneRiga(const RigaNota& r)
{
    if (r.lSezione)
        return AzioneNota::Nessuna;
    if (r.nTipoFunzione > 1 && r.nTipoFunzione != 101)
        return AzioneNota::Scheda;
    if (r.nTipoFunzione == 1 || r.nTipoFunzione == 101)
        return AzioneNota::DaBilancio;
    if (r.nTipoTag == 1 || r.nTipoTag == 2)
        return AzioneNota::Testo;
    return AzioneNota::Nessuna;
}

// Unlike AzioneRiga, this test counts 101 as above 1, so those rows carry a mark. A row numbered 1
// carries one only when it is an introduction or a comment.
bool RigaConMarca(const RigaNota& r)
{
    return !r.lSezione && (r.nTipoFunzione > 1 || r.nTipoTag == 1 || r.nTipoTag == 2);
}

QString TitoloSezione(int nSezione)
{
    // Entries 0 to 3 are blank. RigheNotaIntegrativa starts from section 3, so no title row
    // precedes rows of that section.
    static const char* const titoli[] = {"", "", "", "",
                                         "Nota Integrativa - Parte Iniziale", "Stato Patrimoniale Attivo",
                                         "Stato Patrimoniale Passivo", "Conto Economico", "Impegni", "Conclusioni",
                                         "Nota Integrativa - Parte Finale", "RENDICONTO FINANZIARIO"};
    // Any number outside 0 to 11 gives an empty text instead of reading past the 12 entries.
    return nSezione >= 0 && nSezione < 12 ? QString::fromUtf8(titoli[nSezione]) : QString();
}

// Only a level-0 row can equal the bare words, because indentation puts blanks in front. Trace:
// "Introduzione" at level 0 becomes "Introduzione Nota Integrativa" and then "Nota Integrativa
// (Introduzione)". "Commento Attivo" at level 1 becomes "   Attivo (Commento)". The introduction
// test runs first, so a text holding both words gets both suffixes.
QString DescrizioneNota(const QString& cDescrizione, int nLivello, int nRientro)
{
    QString c = QString(nRientro * nLivello, u' ') + cDescrizione;
    if (c == QLatin1String("Commento") || c == QLatin1String("Introduzione"))
        c += QStringLiteral(" Nota Integrativa");
    if (c.contains(QLatin1String("Introduzione"))) {
        c.remove(QStringLiteral("Introduzione "));
        c += QStringLiteral(" (Introduzione)");
    }
    if (c.contains(QLatin1String("Commento"))) {
        c.remove(QStringLiteral("Commento "));
        c += QStringLiteral(" (Commento)");
    }
    return c;
}

// Only the introduction suffix is removed, so comment rows keep "(Commento)". Trimming also strips
// the indentation: "   Nota Integrativa (Introduzione)" gives "Nota Integrativa".
QString TitoloAnteprima(const QString& cDescrizione)
{
    QString c = cDescrizione;
    c = c.remove(QStringLiteral("(Introduzione)")).trimmed();
    return c.isEmpty() ? QStringLiteral("NOTA INTEGRATIVA") : c;
}

// Column 1 (Descrizione) and column 6 (the sequence) are left to RigheNotaIntegrativa.
// QVariantList::value past the end gives an invalid variant, which converts to an empty text or 0.
RigaNota RigaCatalogo(const QVariantList& c)
{
    RigaNota r;
    r.cTagTo = c.value(0).toString();
    r.nTipoTag = c.value(2).toInt();
    r.nTipoFunzione = c.value(3).toInt();
    r.cTagFrom = c.value(4).toString();
    r.cOldCodiceCee = c.value(5).toString();
    return r;
}

QList<RigaNota> RigheNotaIntegrativa(bool lAbbreviato, const QString& cTabelle, const QString& cEsercizio)
{
    // The sequence column is both selected and used for ordering, and Ni/NiAbb picks the rows of
    // the chosen layout. All of these are fixed literals placed into the statement.
    const QString cSequenza = lAbbreviato ? QStringLiteral("SequenzaAbb") : QStringLiteral("Sequenza");
    const QString cSql = QStringLiteral("SELECT TagTo, Descrizione, TipoTag, TipoFunzione, TagFromDescrizione, OldCodiceCee, %1"
                                        " FROM _TagNI WHERE %2 AND TipoTag > 0 AND Flag2015 ORDER BY %1, ID")
                             .arg(cSequenza, lAbbreviato ? QStringLiteral("NiAbb") : QStringLiteral("Ni"));
    const auto catalogo = LeggiRighe(cTabelle, cSql);

    QList<RigaNota> righe;
    // nTipoPrec holds the kind of the last kept row, schedules and captions included. So a
    // schedule between two introductions breaks their run.
    int nSezionePrec = 3, nLivello = 0, nTipoPrec = 0;
    for (const QVariantList& c : catalogo) {
        RigaNota r = RigaCatalogo(c);
        // The row is skipped before the section check, so a dropped table neither adds a section
        // title nor changes the level or the previous kind.
        if (r.nTipoTag == 3 && TabellaNonElencata(r.cTagTo))
            continue;
        // The sequence holds the section in its ten-thousands: 50012 / 10000 gives 5, "Stato
        // Patrimoniale Attivo".
        const int nSezione = int(c.value(6).toLongLong() / 10000);
        // A title row is added each time the section number differs from the last one, even when
        // it goes back to an earlier section.
        if (nSezione != nSezionePrec) {
            RigaNota s;
            s.lSezione = true;
            s.cDescrizione = TitoloSezione(nSezione);
            righe << s;
            nSezionePrec = nSezione;
        }
        nLivello = LivelloNota(nLivello, r.nTipoTag, nTipoPrec, r.cTagTo);
        nTipoPrec = r.nTipoTag;
        r.nLivello = nLivello;
        r.cDescrizione = DescrizioneNota(c.value(1).toString(), nLivello);
        // Only rows that show a mark query NIConferma; the others keep false.
        if (RigaConMarca(r))
            r.lConferma = ConfermaNI(r.cTagTo, cEsercizio);
        righe << r;
    }
    return righe;
}

// Section rows have an empty tag and are skipped.
void CompletaConfermeNI(const QList<RigaNota>& righe, const QString& cEsercizio)
{
    for (const RigaNota& r : righe)
        if (!r.cTagTo.isEmpty())
            AggiungiConfermaNI(r.cTagTo, cEsercizio);
}

// Macros are replaced before the text becomes HTML, so any line breaks a macro produces also
// become paragraph breaks.
QString TestoParagrafoHtml(const QString& cFile)
{
    const QString cPercorso = Percorso(pNIEsercizio) + cFile;
    if (DirSicura(cPercorso).isEmpty())
        return QString();
    return ParagrafiHtml(SostituisciMacroTesto(LeggiFileUtf8(cPercorso).trimmed()));
}

// CRLF is folded first so no lone "\r" is left behind. Example: "a\r\nb" gives "<p>a</p><p>b</p>",
// and an empty text gives "<p></p>".
QString ParagrafiHtml(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\n', QStringLiteral("</p><p>"));
    return QStringLiteral("<p>") + t + QStringLiteral("</p>");
}

// Section rows count as level 0, so the next section always ends the paragraph. Example: an
// introduction at level 1 at index 4, followed by a comment at 1, an introduction at 2, a comment
// at 2 and an introduction at 1 at index 8. The loop stops at 8 and returns 8. When nothing ends
// the paragraph, the list size is returned.
int FineParagrafo(const QList<RigaNota>& righe, int nInizio)
{
    if (nInizio < 0 || nInizio >= righe.size() || righe[nInizio].lSezione || righe[nInizio].nTipoTag != 1)
        return nInizio;
    const int nLivello = righe[nInizio].nLivello;
    int i = nInizio + 1;
    for (; i < righe.size(); ++i) {
        const RigaNota& r = righe[i];
        // A section row counts as kind 0 at level 0.
        const int nTipo = r.lSezione ? 0 : r.nTipoTag;
        const int nLiv = r.lSezione ? 0 : r.nLivello;
        if ((nTipo == 1 && nLiv == nLivello) || nLiv < nLivello)
            break;
    }
    return i;
}

QString PaginaParagrafo(const QList<RigaNota>& righe, int nInizio)
{
    const int nFine = FineParagrafo(righe, nInizio);
    // FineParagrafo returns nInizio for anything that is not an introduction, which gives the
    // empty page.
    if (nFine == nInizio)
        return QString();
    QString p = QStringLiteral("<html><body><table align=\"center\" style=\"width: 800px;\" border = \"0\"><tr><td>");
    for (int i = nInizio; i < nFine; ++i) {
        const RigaNota& r = righe[i];
        const int nTipo = r.lSezione ? 0 : r.nTipoTag;
        // Rows whose text comes from the balance (1 or 101) appear even without a mark. Captions
        // of kind 4 pass this test but add nothing to the page.
        if (r.lSezione || !(r.lConferma || r.nTipoFunzione == 1 || r.nTipoFunzione == 101))
            continue;
        const QString cTitolo = TitoloAnteprima(r.cDescrizione);
        const QString cFile = r.cTagTo + QStringLiteral(".txt");
        if (nTipo == 1)
            p += QStringLiteral("<h3><center>") + cTitolo + QStringLiteral("</h3></center>") + TestoParagrafoHtml(cFile);
        else if (nTipo == 2)
            p += QStringLiteral("<center>(") + cTitolo + QStringLiteral(") </center>") + TestoParagrafoHtml(cFile);
        else if (nTipo == 3)
            p += QStringLiteral("<center>(Tabella: ") + cTitolo + QStringLiteral(")</center>");
    }
    return p + QStringLiteral("</td></tr></table></body></html>");
}

} // namespace qv
