/*
 * Builds the list of base paragraphs and the preview of their user texts. RigheParagrafiBase reads
 * the catalogue in SequenzaAbb order, inserts a title row whenever the section changes, and tracks
 * nesting through LivelloNota. PaginaParagrafiBase then walks those rows from an introduction up
 * to FineParagrafo. For each row it reads <tag>.txt from the user folder through
 * TestoParagrafoBaseHtml.
 */
#include "notes/ParagrafiBase.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRighe.h"
#include "notes/TestiParagrafo.h"

namespace qv {

bool& TestoBaseConDati()
{
    // A single flag for the whole program: the editor sets it and the manager reads it afterwards.
    static bool l = false;
    return l;
}

QString TitoloSezioneBase(int nSezione)
{
    // Sections 4 and below have no title and so get no title row; section 9 has a title of its
    // own.
    if (nSezione <= 4)
        return QString();
    if (nSezione == 9)
        return QStringLiteral("Conclusioni, Suggerimenti e Dichiarazione Conformità");
    return TitoloSezione(nSezione);
}

StileParagrafo StileParagrafoBase(int nTipoTag, int nLivello)
{
    if (nTipoTag == 4)
        return {255, 8};
    // Levels deeper than the table repeat its last entry.
    static const StileParagrafo stili[] = {{16576, 12}, {16711680, 12}, {32768, 10}, {0, 8}, {16711680, 7}};
    // The level is clamped to 0–4, so negative levels take the first entry and deeper ones the
    // last.
    return stili[qBound(0, nLivello, 4)];
}

bool EsisteTestoBase(const QString& cTag)
{
    // An empty tag never has a base text; otherwise the file <tag>.txt must exist in the user
    // folder.
    return !cTag.isEmpty() && !DirSicura(Percorso(pNIUtente) + cTag + QStringLiteral(".txt")).isEmpty();
}

QList<RigaNota> RigheParagrafiBase(const QString& cTabelle)
{
    const auto catalogo = LeggiRighe(
        cTabelle,
        QStringLiteral("SELECT TagTo, Descrizione, TipoTag, TipoFunzione, TagFromDescrizione, OldCodiceCee, SequenzaAbb"
                       " FROM _TagNI WHERE NiAbb AND TipoTag > 0 AND TipoTag <> 3 ORDER BY SequenzaAbb, ID"));
    QList<RigaNota> righe;
    int nSezionePrec = 4, nLivello = 0, nTipoPrec = 0;
    for (const QVariantList& c : catalogo) {
        RigaNota r = RigaCatalogo(c);
        // The section is SequenzaAbb divided by 10000: 50123 is section 5, and a change from 4 to
        // 5 adds section 5's title row.
        const int nSezione = int(c.value(6).toLongLong() / 10000);
        if (nSezione != nSezionePrec) {
            nSezionePrec = nSezione;
            // Sections without a title get no row.
            if (const QString cTitolo = TitoloSezioneBase(nSezione); !cTitolo.isEmpty()) {
                RigaNota s;
                s.lSezione = true;
                s.cDescrizione = cTitolo;
                righe << s;
            }
        }
        // Type-9 rows still feed the level before they are dropped, so they shape the nesting of
        // the rows after them.
        nLivello = LivelloNota(nLivello, r.nTipoTag, nTipoPrec, r.cTagTo);
        // Caption rows do not break a run of introductions or comments.
        if (r.nTipoTag != 4)
            nTipoPrec = r.nTipoTag;
        if (r.nTipoTag == 9)
            continue;
        r.nLivello = nLivello;
        r.cDescrizione = DescrizioneNota(c.value(1).toString(), nLivello, 4);
        // Only types 1 and 2, the introductions and comments, carry the base-text mark.
        r.lConferma = (r.nTipoTag == 1 || r.nTipoTag == 2) && EsisteTestoBase(r.cTagTo);
        righe << r;
    }
    return righe;
}

std::array<bool, 3> RegolaOpzioni(std::array<bool, 3> aStato, int n)
{
    // A ticked box n leaves only itself ticked: {true, true, false} with n = 1 gives {false, true,
    // false}. Unticking box 1 there leaves boxes 1 and 2 both empty, so box 0 is ticked again.
    if (n >= 0 && n < 3 && aStato[n])
        for (int i = 0; i < 3; ++i)
            aStato[i] = i == n;
    if (!aStato[1] && !aStato[2])
        aStato[0] = true;
    return aStato;
}

QString TestoParagrafoBaseHtml(const QString& cFile)
{
    const QString cPercorso = Percorso(pNIUtente) + cFile;
    if (DirSicura(cPercorso).isEmpty())
        return QString();
    return ParagrafiHtml(LeggiFileUtf8(cPercorso).trimmed());
}

QString PaginaParagrafiBase(const QList<RigaNota>& righe, int nInizio, int nContenuto, bool lVuoti)
{
    const int nFine = FineParagrafo(righe, nInizio);
    if (nFine == nInizio)
        return QString();
    QString p = QStringLiteral("<html><body><table align=\"center\" style=\"width: 1000px;\" border = \"0\"><tr><td>");
    for (int i = nInizio; i < nFine; ++i) {
        const RigaNota& r = righe[i];
        const int nTipo = r.lSezione ? 0 : r.nTipoTag;
        const int nLiv = r.lSezione ? 0 : r.nLivello;
        // Title rows count as type 0 and are never written. Type 1 is left out only for comments
        // only, and type 2 only for introductions only.
        const bool lIncluso = (nTipo == 1 && nContenuto != apCommenti) || (nTipo == 2 && nContenuto != apIntroduzioni);
        if (!lIncluso)
            continue;
        // Nesting level 0 gives <h1>, and level 2 gives <h3>.
        const QString cApri = QStringLiteral("<h%1>").arg(nLiv + 1);
        const QString cChiudi = QStringLiteral("</h%1>").arg(nLiv + 1);
        const QString cTesto = TestoParagrafoBaseHtml(r.cTagTo + QStringLiteral(".txt"));
        if (!cTesto.isEmpty())
            p += cApri + r.cDescrizione + cChiudi + cTesto;
        else if (lVuoti)
            p += cApri + r.cDescrizione + QStringLiteral(" - testo vuoto") + cChiudi;
    }
    return p + QStringLiteral("</td></tr></table></body></html>");
}

} // namespace qv
