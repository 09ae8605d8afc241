/*
 * Stores user tables by code in ProspettiGenerici of the year database. Index 0 is the title row
 * and holds the row and column counts; every other index is a cell with its own row, column, text
 * and style. SalvaProspetto writes all PG_CAMPI rows in one transaction, then writes the HTML
 * fragment <code>.txt in the year's documents folder. FrammentoProspetto reads that fragment
 * wherever the table is quoted and rebuilds it from the stored rows when the file is missing.
 * ControllaSigla vets codes before saving, while DisponiCelle and the preview functions serve the
 * editing form.
 */
#include "notes/ProspettiGenerici.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxGestioneStringheXML.h"
#include "core/kxRecordset.h"
#include "core/kxSistema.h"
#include "core/kxTransazione.h"
#include "core/kxRighe.h"
#include "notes/SceltaMacro.h"
#include "notes/TestiParagrafo.h"
#include "notes/ValutaMacro.h"
#include "platform/kxFile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <stdexcept>

namespace qv {

namespace {

const QString ESERCIZIO = DB_ESERCIZIO;

// A style field of a stored row; Null gives the default.
int Stile(const RigaCampi& r, const char* cCampo, int nPredefinito)
{
    const QVariant v = r[QLatin1String(cCampo)];
    return v.isNull() ? nPredefinito : v.toInt();
}

bool DentroTabella(int nIndice, int nRighe, int nColonne)
{
    // A cell belongs to the table when both the row and the column derived from its index are
    // within the counts.
    return RigaDaIndice(nIndice) <= nRighe && ColonnaDaIndice(nIndice) <= nColonne;
}

// Removes the fragment of a code; the reason in Italian when it stays.
QString RimuoviFrammento(const QString& cSigla)
{
    const QString cFile = RisolviPercorso(FileFrammento(cSigla));
    // A fragment that never existed counts as removed; only a failed removal gives the message.
    if (!QFileInfo::exists(cFile) || QFile::remove(cFile))
        return QString();
    return QStringLiteral("Impossibile eliminare il file %1.").arg(cFile);
}

QString CellaHtml(const QString& cApertura, const QString& cTesto, const StileCampo& s)
{
    const PezziStile p = StileHtmlCella(s);
    // cApertura finishes the <td> tag after the text-align quote, and cDimensione finishes the
    // <span> tag. Right alignment, size 12, bold and cApertura ">" give <td
    // style="text-align:right;"><strong><span style="font-size:12pt;" > text</span>
    // </strong></td>.
    return QStringLiteral("<td style=\"text-align:") + p.cAllineamento + cApertura + p.cApriGrassetto + p.cApriCorsivo
           + QStringLiteral("<span style=\"font-size:") + p.cDimensione + cTesto + QStringLiteral("</span> ")
           + p.cChiudiCorsivo + p.cChiudiGrassetto + QStringLiteral("</td>");
}

} // namespace

// Steps of 2 while below 14: 12 gives 14, 13 gives 15, and 14 stays.
int DimensioneMaggiore(int nDimensione) { return nDimensione < 14 ? nDimensione + 2 : nDimensione; }
// Steps of 2 while above 8: 10 gives 8, 9 gives 7, and 8 stays.
int DimensioneMinore(int nDimensione) { return nDimensione > 8 ? nDimensione - 2 : nDimensione; }

PezziStile StileHtmlCella(const StileCampo& s)
{
    PezziStile p;
    switch (s.nAllineamento) {
    case 0: p.cAllineamento = QStringLiteral("left;\""); break;
    case 1: p.cAllineamento = QStringLiteral("right;\""); break;
    // 0 is left, 1 is right, and any other value is centred.
    default: p.cAllineamento = QStringLiteral("center;\""); break;
    }
    p.cDimensione = QString::number(s.nDimensione) + QStringLiteral("pt;\" > ");
    // Only the value 1 turns on bold, and below it italic.
    if (s.nGrassetto == 1) {
        p.cApriGrassetto = QStringLiteral("<strong>");
        p.cChiudiGrassetto = QStringLiteral("</strong>");
    }
    if (s.nCorsivo == 1) {
        p.cApriCorsivo = QStringLiteral("<em>");
        p.cChiudiCorsivo = QStringLiteral("</em>");
    }
    return p;
}

QString TestoCellaProspetto(const QString& cTesto)
{
    if (cTesto.isEmpty())
        return QStringLiteral("-");
    QString t = cTesto;
    // Ampersands become "e" before PulisciTesto; an empty cell shows "-".
    t.replace(u'&', u'e');
    return PulisciTesto(t);
}

QString CreaHtmlProspetto(const QString& cTitolo, int nRighe, int nColonne, const QStringList& aTesti,
                          const StiliProspetto& aStili)
{
    // Missing texts read as empty.
    const auto testo = [&aTesti](int i) { return i < aTesti.size() ? aTesti[i] : QString(); };
    QString c = QStringLiteral("<p><table align=\"center\" style=\"width: 50%;\" border = \"1\"> <tbody> <tr >");
    // The title cell spans every column in use.
    c += CellaHtml(QStringLiteral(" colspan = \"%1\" rowspan = \"1\">").arg(nColonne), cTitolo, aStili[0]);
    c += QStringLiteral("</tr>");
    for (int i = 1; i <= PG_CELLE; ++i) {
        if (!DentroTabella(i, nRighe, nColonne))
            continue;
        const int nColonna = ColonnaDaIndice(i);
        // A row opens at column 1 and closes at the last column in use, so cells outside the table
        // are skipped without leaving gaps.
        if (nColonna == 1)
            c += QStringLiteral("<tr>");
        c += CellaHtml(QStringLiteral(">"), testo(i), aStili[i]);
        if (nColonna == nColonne)
            c += QStringLiteral("</tr>");
    }
    return c + QStringLiteral("</tbody></table></p>");
}

std::optional<DisposizioneCelle> DisponiCelle(int nRighe, int nColonne)
{
    nColonne = qMin(nColonne, PG_MAX_COLONNE);
    // Rows and columns must both be zero or both non-zero; a zero paired with a non-zero count is
    // refused.
    if ((nRighe == 0) != (nColonne == 0))
        return std::nullopt;
    DisposizioneCelle d{};
    if (nRighe == 0)
        return d;   // every cell hidden, none moved
    // With 4 columns the width is round(15000 / 5) = 3000 and nX is round(1500 − 1250) = 250.
    // Column 1 then starts at 250 + 0 + 120 = 370 and column 2 at 3370. Cells in columns beyond
    // the count are not moved.
    const int nLarghezza = int(std::lround(15000.0 / (nColonne + 1)));
    const int nX = int(std::lround(nLarghezza / 2.0 - 1250));
    for (int i = 1; i <= PG_CELLE; ++i) {
        const int c = ColonnaDaIndice(i);
        PosizioneCella& p = d[i];
        if (c <= nColonne) {
            p.lSposta = true;
            p.nLarghezza = nLarghezza;
            p.nSinistra = nX + nLarghezza * (c - 1) + 30 * nColonne;
        }
        p.lVisibile = DentroTabella(i, nRighe, nColonne);
    }
    return d;
}

std::optional<ProspettoGenerico> CaricaProspetto(long nId)
{
    const auto testa = LeggiPrimaRiga(DB_ESERCIZIO,
                                          QStringLiteral("SELECT * FROM ProspettiGenerici WHERE ID = ?"), {qlonglong(nId)});
    if (!testa)
        return std::nullopt;
    ProspettoGenerico p;
    p.nId = nId;
    p.cSigla = testa->Testo(QStringLiteral("Sigla"));
    // The counts come from the title row, whose Riga and Colonna hold the table's size and not a
    // cell position.
    p.nRighe = testa->Testo(QStringLiteral("Riga")).toInt();
    p.nColonne = testa->Testo(QStringLiteral("Colonna")).toInt();
    // Cells beyond the counts are left out, as are indices outside 0 to PG_CAMPI − 1; fields not
    // loaded keep their defaults.
    const QList<RigaCampi> righe = LeggiRigheCampi(
        DB_ESERCIZIO,
        QStringLiteral("SELECT * FROM ProspettiGenerici WHERE Sigla = ? AND Riga <= ? AND Colonna <= ? ORDER BY Indice, ID"),
        {p.cSigla, p.nRighe, p.nColonne});
    for (const RigaCampi& r : righe) {
        const int i = r.Testo(QStringLiteral("Indice")).toInt();
        if (i < 0 || i >= PG_CAMPI)
            continue;
        p.aDati[i] = r.Testo(QStringLiteral("Dato"));
        // Defaults: alignment 2 (centred), size 12, neither bold nor italic.
        p.aStili[i] = {Stile(r, "Allineamento", 2), Stile(r, "Size", 12), Stile(r, "Bold", 0), Stile(r, "Italic", 0)};
    }
    return p;
}

QString SiglaDigitata(const QString& cTesto)
{
    QString c = cTesto;
    c.replace(u' ', u'_');
    return c;
}

EsitoSigla ControllaSigla(const QString& cSigla, const QString& cSiglaOriginale)
{
    const QString c = TogliSpazi(cSigla);
    // The code names the fragment file and ends a macro at its blank.
    if (c.isEmpty())
        return EsitoSigla::NonValida;
    // Only ASCII letters, digits and "_" pass.
    for (const QChar ch : c)
        if (!(ch == u'_' || (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z')))
            return EsitoSigla::NonValida;
    {
        const QString rs = QStringLiteral("rsEsiste");
        GuardiaRecordset g(rs);
        // Another table with the same trimmed code in any letter case is a clash. When
        // cSiglaOriginale is given, the rows of the table being edited are excluded, so a change
        // of letter case alone passes.
        if (!ApriRecordsetParametri(ESERCIZIO,
                                    QStringLiteral("SELECT ID FROM ProspettiGenerici WHERE trim(Sigla) = ? COLLATE NOCASE "
                                                   "AND NOT (? <> '' AND Sigla = ? COLLATE NOCASE)"),
                                    adOpenStatic, adLockReadOnly, rs, false, {c, cSiglaOriginale, cSiglaOriginale}))
            throw std::runtime_error("Impossibile leggere i prospetti generici dell'esercizio.");
        if (colRecordset(rs).RecordCount() > 0)
            return EsitoSigla::Esistente;
    }
    GuardiaTabelle tabelle;
    const QString rs = QStringLiteral("rsEsiste2");
    GuardiaRecordset g(rs);
    // The reserved check runs only when the tables database is open; otherwise the code is
    // accepted.
    if (DatabaseAperto(DB_TABELLE)
        && ApriRecordsetParametri(DB_TABELLE,
                                  QStringLiteral("SELECT ID FROM MacroXBRL WHERE trim(CodiceMacro) = ? COLLATE NOCASE"),
                                  adOpenStatic, adLockReadOnly, rs, false, {c})
        && colRecordset(rs).RecordCount() > 0)
        return EsitoSigla::Riservata;
    return EsitoSigla::Accettata;
}

QString MessaggioSigla(EsitoSigla e)
{
    switch (e) {
    case EsitoSigla::Accettata: return QString();
    case EsitoSigla::NonValida:
        return QStringLiteral("Sigla Prospetto: sono ammessi solo lettere, cifre e il carattere _ !");
    case EsitoSigla::Esistente: return QStringLiteral("Sigla Prospetto già esistente!");
    case EsitoSigla::Riservata: return QStringLiteral("Sigla Prospetto non utilizzabile (sigla riservata)!");
    }
    return QString();
}

QString FileFrammento(const QString& cSigla)
{
    return Percorso(pDocumentiEsercizio) + cSigla + QStringLiteral(".txt");
}

std::optional<QString> FrammentoProspetto(const QString& cSigla)
{
    const QString cFile = RisolviPercorso(FileFrammento(cSigla));
    // An existing fragment file comes before the stored rows.
    if (QFileInfo(cFile).isFile())
        return LeggiFileUtf8(cFile, true);
    if (!DatabaseAperto(ESERCIZIO))
        return std::nullopt;
    // Rebuilding needs the year database open and a title row (Indice 0) with exactly this code.
    const auto testa = LeggiPrimaRiga(ESERCIZIO, QStringLiteral("SELECT ID FROM ProspettiGenerici WHERE Sigla = ? AND Indice = 0 "
                                                                "ORDER BY ID LIMIT 1"),
                                      {cSigla});
    if (!testa)
        return std::nullopt;
    const std::optional<ProspettoGenerico> p = CaricaProspetto(long((*testa)[QStringLiteral("ID")].toLongLong()));
    if (!p)
        return std::nullopt;
    // The stored texts are already cleaned, as the last save wrote them into the fragment.
    const QString cHtml = CreaHtmlProspetto(p->aDati[0], p->nRighe, p->nColonne, p->aDati, p->aStili);
    try {
        ScriviFileUtf8(FileFrammento(p->cSigla), cHtml);
    } catch (const std::exception&) {
        // A folder that cannot be written still gets the table where it is quoted.
    }
    // The rebuilt HTML is returned whether or not the file could be written.
    return cHtml;
}

EsitoProspetto SalvaProspetto(ProspettoGenerico& p, const QString& cSiglaOriginale)
{
    const bool lNuovo = cSiglaOriginale.isEmpty();
    QStringList aTesti = p.aDati;
    // Cells outside the table are stored empty. The title and the cells in use are cleaned, and
    // empty ones become "-".
    for (int i = 0; i < PG_CAMPI; ++i)
        aTesti[i] = i > 0 && !DentroTabella(i, p.nRighe, p.nColonne) ? QString() : TestoCellaProspetto(p.aDati[i]);

    EsitoProspetto esito;
    {
        Transazione t(ESERCIZIO);
        const QString rs = QStringLiteral("rsScrivi");
        for (int i = 0; i < PG_CAMPI; ++i) {
            GuardiaRecordset g(rs);
            // When editing, rows are looked up by the old code, so a rename rewrites the same rows
            // under the new code. A new table always adds rows, and an edited table adds any index
            // it lacks.
            if (!ApriRecordsetParametri(ESERCIZIO, QStringLiteral("SELECT * FROM ProspettiGenerici WHERE Sigla = ? AND Indice = ?"),
                                        adOpenStatic, adLockOptimistic, rs, true, {lNuovo ? p.cSigla : cSiglaOriginale, i}))
                throw std::runtime_error("Impossibile scrivere i prospetti generici dell'esercizio.");
            Recordset& r = colRecordset(rs);
            if (lNuovo || r.RecordCount() == 0)
                r.AddNew();
            const bool lTitolo = i == 0;
            r.ImpostaCampo(u"Sigla", p.cSigla);
            r.ImpostaCampo(u"Indice", i);
            // The title row keeps the table's size in Riga and Colonna; each cell keeps its own
            // position.
            r.ImpostaCampo(u"Riga", lTitolo ? p.nRighe : RigaDaIndice(i));
            r.ImpostaCampo(u"Colonna", lTitolo ? p.nColonne : ColonnaDaIndice(i));
            r.ImpostaCampo(u"Dato", aTesti[i]);
            r.ImpostaCampo(u"Allineamento", p.aStili[i].nAllineamento);
            r.ImpostaCampo(u"Bold", p.aStili[i].nGrassetto);
            r.ImpostaCampo(u"Italic", p.aStili[i].nCorsivo);
            r.ImpostaCampo(u"Size", p.aStili[i].nDimensione);
            r.Update();
            if (lTitolo)
                esito.nId = long(r.Campo(u"ID").toLongLong());
        }
        // The transaction is confirmed only after all PG_CAMPI rows have been written.
        t.Conferma();
    }
    p.nId = esito.nId;
    // The caller's copy takes the cleaned texts and the title row's ID.
    p.aDati = aTesti;

    try {
        ScriviFileUtf8(FileFrammento(p.cSigla),
                       CreaHtmlProspetto(aTesti[0], p.nRighe, p.nColonne, aTesti, p.aStili));
    } catch (const std::exception& e) {
        // A failed write is reported, and the old fragment of a renamed table is kept.
        esito.cErroreFrammento = QString::fromUtf8(e.what());
        return esito;
    }
    // A renamed table takes its fragment along: the old name is no longer quotable.
    if (!lNuovo && cSiglaOriginale != p.cSigla)
        esito.cErroreFrammento = RimuoviFrammento(cSiglaOriginale);
    return esito;
}

EsitoProspetto EliminaProspetto(long nId)
{
    const auto testa = LeggiPrimaRiga(DB_ESERCIZIO,
                                          QStringLiteral("SELECT Sigla FROM ProspettiGenerici WHERE ID = ?"), {qlonglong(nId)});
    EsitoProspetto esito;
    // An unknown ID deletes nothing and reports no error.
    if (!testa)
        return esito;
    const QString cSigla = testa->Testo(QStringLiteral("Sigla"));
    {
        Transazione t(ESERCIZIO);
        // Every row of the code is deleted, title and cells alike.
        EseguiSQL(ESERCIZIO, QStringLiteral("DELETE FROM ProspettiGenerici WHERE Sigla = ?"), {cSigla});
        t.Conferma();
    }
    esito.cErroreFrammento = RimuoviFrammento(cSigla);
    return esito;
}

QString CopiaAnteprimaProspetto(long nId, QString& cErrore)
{
    const auto testa = LeggiPrimaRiga(DB_ESERCIZIO,
                                          QStringLiteral("SELECT Sigla FROM ProspettiGenerici WHERE ID = ?"), {qlonglong(nId)});
    if (!testa) {
        cErrore = QStringLiteral("Prospetto non presente o non selezionato!");
        return QString();
    }
    const QString cSigla = testa->Testo(QStringLiteral("Sigla"));
    // Rebuilds the fragment from the stored rows when its file is missing; only the file is used
    // here, not the returned text.
    FrammentoProspetto(cSigla);
    const QString cOrigine = RisolviPercorso(FileFrammento(cSigla));
    // The copy goes to the temporary folder as <code>.htm, replacing any earlier copy.
    const QString cCopia = CartellaTemporanea() + cSigla + QStringLiteral(".htm");
    if (!QFileInfo(cOrigine).isFile()) {
        cErrore = QStringLiteral("Il prospetto %1 non ha ancora un'anteprima: confermarlo per crearla.").arg(cSigla);
        return QString();
    }
    QFile::remove(cCopia);
    if (!QFile::copy(cOrigine, cCopia)) {
        cErrore = QStringLiteral("Impossibile copiare il file %1 in %2.").arg(cOrigine, cCopia);
        return QString();
    }
    return cCopia;
}

QString PrimaMacroValutata(const QString& cTesto)
{
    const qsizetype p = cTesto.indexOf(QLatin1String("@@"));
    if (p < 0)
        return cTesto;
    // The macro ends at the first space after "@@"; without such a space the text stays unchanged.
    const qsizetype q = cTesto.indexOf(u' ', p);
    if (q <= p)
        return cTesto;
    // The macro is passed with its trailing space, and the text resumes from that same space. "a
    // @@X b" becomes "a " + the value of "@@X " + " b". Only the first "@@" is evaluated.
    QString cMacro = cTesto.mid(p, q - p + 1);
    return cTesto.left(p) + ValutaMacro(cMacro) + cTesto.mid(q);
}

QString PaginaAnteprimaProspetto(const ProspettoGenerico& p)
{
    QStringList aTesti = p.aDati;
    // Cells are cleaned and their first macro is evaluated for the preview only; the title is
    // shown as stored.
    for (int i = 1; i < PG_CAMPI; ++i)
        aTesti[i] = PrimaMacroValutata(TestoCellaProspetto(p.aDati[i]));
    return QStringLiteral("<p><center>Il seguente prospetto può essere inserito in qualsiasi testo della nota "
                          "integrativa, scrivendo nel testo la MACRO:")
           + QStringLiteral("<p><center><b><u>@@") + p.cSigla
           + QStringLiteral("  </u></b> (attenzione allo spazio finale, obbligatorio)")
           + QStringLiteral("<p><center>nel punto esatto dove si desidera posizionare il prospetto.</center></p>")
           + CreaHtmlProspetto(p.aDati[0], p.nRighe, p.nColonne, aTesti, p.aStili);
}

} // namespace qv
