/*
 * Renders a notes table as an RTF fragment: the catalogue row and the detail rows are read from
 * the year database, a layout of widths, captions and alignments is chosen from the column count
 * and the family, and then a caption row, one data row per row, a bold total when it applies and a
 * closing paragraph are written. The fixed-asset family leaves that grid aside: each row becomes
 * its own block, with lines stacked inside four cells. A table shows no decimals when each amount
 * is in whole euros, or when the family asks for whole numbers. The dates in the captions come
 * from the company in line.
 */
#include "documents/ProspettiRtf.h"

#include "core/kxDatabase.h"
#include "core/kxFormatoNumero.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRichText.h"
#include "core/kxRighe.h"
#include "core/mDittaInLinea.h"
#include "notes/FormatoTesti.h"
#include "notes/schedules/SchedaMovimenti.h"

#include <QStringList>

#include <algorithm>

namespace qv {

namespace {

// Line break written after each RTF control word by RigaRtf and Righe.
const QString cCrLf = QStringLiteral("\r\n");

QString Grassetto(const QString& c) { return RtfGrassetto(1) + c + RtfGrassetto(0); }

// Widths (millimetres), captions and alignment words of a layout, from index 1.
struct Disposizione {
    // Each list is sized one past the cell count, with index 0 left at 0 or empty, so cell i of a
    // row sits at index i, as aCelle does in RtfProspetto.
    QList<qint32> aLarghezze;
    QStringList aTitoli;
    QStringList aAllineamenti;
};

// A table has one description cell plus one cell per column. For example, nColonne 3 gives 4
// cells, and each list has 5 entries.
Disposizione DisposizioneDi(int nColonne, int nFunzione, const QString& cTitolo, const DateProspetto& date)
{
    int nCelle = nColonne + 1;
    // In this family the catalogue says two columns, but the table shows the description plus five
    // amounts.
    if (nColonne == 2 && nFunzione == fpCinqueColonne)
        nCelle = 6;
    Disposizione d;
    d.aLarghezze = QList<qint32>(nCelle + 1, 0);
    d.aTitoli = QStringList(nCelle + 1);
    d.aAllineamenti = QStringList(nCelle + 1);
    // Writes from index 1 on. The first cell is left-aligned and all the others right-aligned.
    // Captions are bolded, and a list with fewer captions than widths leaves the rest empty.
    const auto imposta = [&d](const QList<qint32>& aMm, const QStringList& aTitoli) {
        for (qsizetype i = 0; i < aMm.size(); ++i) {
            d.aLarghezze[i + 1] = aMm[i];
            d.aAllineamenti[i + 1] = i == 0 ? RtfASinistra() : RtfADestra();
        }
        for (qsizetype i = 0; i < aTitoli.size(); ++i)
            d.aTitoli[i + 1] = Grassetto(aTitoli[i]);
    };
    switch (nColonne) {
    case 1:
        imposta({70, 30}, {});
        // One caption for two cells: no caption row.
        d.aTitoli = QStringList(2);
        break;
    // Only fpDueAnni and fpCinqueColonne set a layout here; any other family keeps zero widths and
    // empty captions.
    case 2:
        if (nFunzione == fpDueAnni)
            imposta({50, 25, 25}, {QStringLiteral("Descrizione"), date.cFine, date.cPrecedente});
        else if (nFunzione == fpCinqueColonne)
            imposta({55, 25, 25, 25, 25, 25}, {QStringLiteral("Descrizione"), date.cPrecedente, QStringLiteral("Incrementi"),
                                               QStringLiteral("Decrementi"), QStringLiteral("Disinquin."), date.cFine});
        break;
    case 3:
        // The first caption is the table's own title and the others are the three years before the
        // end year: nAnno N gives N-3, N-2 and N-1.
        if (nFunzione == fpTriplo)
            imposta({90, 30, 30, 30}, {cTitolo, QString::number(date.nAnno - 3), QString::number(date.nAnno - 2),
                                       QString::number(date.nAnno - 1)});
        else
            imposta({90, 30, 30, 30}, {QStringLiteral("Descrizione"), date.cFine, date.cPrecedente, QStringLiteral("Variazione")});
        break;
    case 4:
        if (nFunzione == fpMovimenti) {
            imposta({80, 25, 25, 25, 25}, {QStringLiteral("Descrizione"), date.cPrecedente, QStringLiteral("Incrementi"),
                                           QStringLiteral("Decrementi"), date.cFine});
        } else if (nFunzione == fpScadenze) {
            imposta({80, 25, 25, 25, 25}, {QStringLiteral("Descrizione"), QStringLiteral("Entro 12 mesi"),
                                           QStringLiteral("Oltre 12 mesi"), QStringLiteral("Oltre 5 anni"), QStringLiteral("Totale")});
        } else {
            // Other four-column families caption only the description, so their amount captions
            // stay empty.
            imposta({80, 25, 25, 25, 25}, {QStringLiteral("Descrizione")});
        }
        break;
    default:
        break;
    }
    return d;
}

// Whether every amount of the rows is in whole euros (then the table shows no decimals).
bool SoloInteri(const QList<RigaProspetto>& righe)
{
    for (const RigaProspetto& r : righe)
        for (const Importo& v : r.aColonne)
            if (v.Decimillesimi() % Importo::SCALA != 0)
                return false;
    return true;
}

// A row definition with a row property after \trowd (\trkeep, \trkeepfollow).
QString ConProprieta(QString cRiga, const QString& cProprieta)
{
    // The row definition must begin with the six characters of \trowd, which are replaced by
    // \trowd followed by the property.
    return cRiga.replace(0, 6, QStringLiteral("\\trowd") + cProprieta);
}

// The caption row of a table, kept on the page of the row after it, then the definition of the
// data rows without that bond.
QString RigaTitoli(Disposizione& d)
{
    // \keepn is added to a copy of the alignments, so only the caption cells keep with the next
    // paragraph and d's alignments stay plain for the data rows. The second definition, with a
    // single empty caption, is the one the data rows that follow will use.
    QStringList aAllineamenti = d.aAllineamenti;
    for (qsizetype i = 1; i < aAllineamenti.size(); ++i)
        aAllineamenti[i] += QStringLiteral("\\keepn");
    return ConProprieta(RtfDefinisciRiga(d.aLarghezze, d.aTitoli, aAllineamenti, true, 0), QStringLiteral("\\trkeepfollow"))
           + RtfFineParagrafo(false) + RtfDefinisciRiga(d.aLarghezze, {QString()}, d.aAllineamenti, true, 0);
}

// A row of texts whose cells are RTF already (nothing escaped).
QString RigaRtf(const QStringList& aCelle, const QStringList& aAllineamenti)
{
    // Cells and alignments are read from index 1. value() gives an empty alignment when the list
    // is shorter than the cells.
    QString r = QStringLiteral("\\intbl") + cCrLf;
    for (qsizetype i = 1; i < aCelle.size(); ++i)
        r += aAllineamenti.value(i) + u' ' + aCelle[i] + QStringLiteral("\\cell") + cCrLf;
    return r + QStringLiteral(" \\row") + cCrLf + cCrLf;
}

// Lines of plain text as one cell: each escaped, joined by " \par" and a line break.
QString Righe(const QStringList& aRighe)
{
    QStringList a;
    for (const QString& c : aRighe)
        a << RtfTesto(TogliSpazi(c));
    return a.join(QStringLiteral(" \\par") + cCrLf);
}

// A class of fixed assets: its name and the two captions stay with its figures, which stay on
// one page.
QString BloccoImmobilizzazioni(const RigaProspetto& r, const DateProspetto& date)
{
    // Three rows make up the block. The name sits centered over 150 mm and the two captions over
    // 75 mm each; both rows carry \trkeepfollow and \keepn, so they stay with what follows. Then
    // comes one row of 45/30/45/30 mm held on one page by \trkeep. Each width list starts with a 0
    // for the unused index 0.
    QString s;
    const QString cSegue = QStringLiteral("\\trkeepfollow");
    const QString cCentratoSegue = RtfCentrato() + QStringLiteral("\\keepn");
    QList<qint32> aUna{0, 150};
    s += ConProprieta(RtfDefinisciRiga(aUna, {QString(), Grassetto(r.cDescrizione)}, {QString(), cCentratoSegue}, true, 0), cSegue);
    s += RtfFineParagrafo(false);
    QList<qint32> aDue{0, 75, 75};
    s += ConProprieta(RtfDefinisciRiga(aDue, {QString(), QStringLiteral("Variazioni esercizi precedenti"),
                                              QStringLiteral("Variazioni dell'esercizio")},
                                       {QString(), cCentratoSegue, cCentratoSegue}, true, 0),
                      cSegue);
    s += RtfFineParagrafo(false);
    QList<qint32> aQuattro{0, 45, 30, 45, 30};
    const QStringList aAllineamenti{QString(), RtfASinistra(), RtfADestra(), RtfASinistra(), RtfADestra()};
    s += ConProprieta(RtfDefinisciRiga(aQuattro, {}, aAllineamenti, true, 0), QStringLiteral("\\trkeep"));
    // The start value is printed twice: as the closing value of the previous year, and as the
    // opening value of this year.
    const Importo v0 = ValoreInizioImmobilizzazioni(r);
    // Decimals are decided row by row here, not for the whole table.
    const int nDecimali = SoloInteri({r}) ? 0 : 2;
    QStringList aInizio;
    // Columns 1 to 4 line up with the labels Costo storico, Rivalutazioni, Ammortamenti and
    // Svalutazioni, and the fifth line is their signed sum.
    for (int i = 1; i <= 4; ++i)
        aInizio << TestoImportoRtf(r.Colonna(i), nDecimali);
    aInizio << TestoImportoRtf(v0, nDecimali);
    QStringList aAnno{TestoImportoRtf(v0, nDecimali)};
    // Columns 5 to 11 line up with the seven labels from Acquisizioni to Altre variazioni, between
    // the start value and the end value.
    for (int i = 5; i <= 11; ++i)
        aAnno << TestoImportoRtf(r.Colonna(i), nDecimali);
    aAnno << TestoImportoRtf(ValoreFineImmobilizzazioni(r), nDecimali);
    // The label list and the amount list of each pair are joined the same way by Righe, so the
    // five and the nine lines face each other line by line.
    const QStringList aCelle{
        QString(),
        Righe({QStringLiteral("Costo storico"), QStringLiteral("Rivalutazioni"), QStringLiteral("Ammortamenti"),
               QStringLiteral("Svalutazioni"), QStringLiteral("Valore al ") + date.cPrecedente}),
        Righe(aInizio),
        Righe({QStringLiteral("Valore al ") + date.cInizio, QStringLiteral("Acquisizioni"), QStringLiteral("Spostamenti"),
               QStringLiteral("Alienazioni"), QStringLiteral("Rivalutazioni"), QStringLiteral("Ammortamenti"),
               QStringLiteral("Svalutazioni"), QStringLiteral("Altre variazioni"), QStringLiteral("Valore al ") + date.cFine}),
        Righe(aAnno)};
    s += RigaRtf(aCelle, aAllineamenti);
    s += RtfFineParagrafo(true);
    return s;
}

// Colonna1 to Colonna11 are copied into aColonne[0] to aColonne[10], because the loop runs over
// the whole array.
RigaProspetto RigaDa(const RigaCampi& c)
{
    RigaProspetto r;
    r.nID = c[QStringLiteral("ID")].toLongLong();
    r.nSequenza = c[QStringLiteral("Sequenza")].toInt();
    r.cDescrizione = c.Testo(QStringLiteral("Descrizione"));
    for (int i = 1; i <= int(r.aColonne.size()); ++i)
        r.aColonne[size_t(i - 1)] = c.Ammontare(QStringLiteral("Colonna%1").arg(i));
    r.nLivello = c[QStringLiteral("Livello")].toInt();
    r.cTipo = c.Testo(QStringLiteral("Tipo"));
    return r;
}

} // namespace

// Dates are written with '/'. An invalid start date leaves cPrecedente empty, and an invalid end
// date leaves nAnno at 0. The first day of a year gives the last day of the year before as
// cPrecedente.
DateProspetto DateEsercizioProspetto()
{
    const DittaInLineaRecord& d = DittaInLinea();
    DateProspetto date;
    date.cFine = TestoData(d.dFineEsercizio, u'/');
    date.cInizio = TestoData(d.dInizioEsercizio, u'/');
    date.cPrecedente = d.dInizioEsercizio.isValid() ? TestoData(d.dInizioEsercizio.addDays(-1), u'/') : QString();
    date.nAnno = d.dFineEsercizio.isValid() ? d.dFineEsercizio.year() : 0;
    return date;
}

namespace {

// A fixed-asset row's columns are the fixed-asset schedule's fields in their order: columns nDa
// to nA summed, each with the sign the schedule's check gives its field.
Importo SommaImmobilizzazioni(const RigaProspetto& r, int nDa, int nA)
{
    // The lambda turns the schedule's zero-based field index i into column i + 1. Columns 1 to 4
    // are therefore asked for as Somma(0, 4, ...).
    return DefinizioneMovimentiDi(TipoMovimenti::Immobilizzazioni).Somma(nDa - 1, nA, [&r](int i) { return r.Colonna(i + 1); });
}

} // namespace

// The signed sum of columns 1 to 4, labelled in the block as historical cost, revaluations,
// depreciation and write-downs.
Importo ValoreInizioImmobilizzazioni(const RigaProspetto& r) { return SommaImmobilizzazioni(r, 1, 4); }

Importo ValoreFineImmobilizzazioni(const RigaProspetto& r)
{
    // aColonne.size() is 11, so the year's columns 5 to 11 are added to the start value.
    return ValoreInizioImmobilizzazioni(r) + SommaImmobilizzazioni(r, 5, int(r.aColonne.size()));
}

QString RtfProspetto(int nColonne, int nFunzione, const QString& cTitolo, const QList<RigaProspetto>& righe,
                     const DateProspetto& date)
{
    // This branch ignores nColonne and cTitolo. With no rows it returns an empty string, not the
    // "nessun movimento" line.
    if (nFunzione == fpImmobilizzazioni) {
        QString s;
        for (const RigaProspetto& r : righe)
            s += BloccoImmobilizzazioni(r, date);
        return s;
    }
    Disposizione d = DisposizioneDi(nColonne, nFunzione, cTitolo, date);
    // One caption cell over two has no caption row.
    const bool lTitoli = std::any_of(d.aTitoli.cbegin(), d.aTitoli.cend(), [](const QString& c) { return !c.isEmpty(); });
    // With captions, RigaTitoli gives the caption row plus the data-row definition; without them,
    // only the definition is written.
    QString s = lTitoli ? RigaTitoli(d) : RtfDefinisciRiga(d.aLarghezze, d.aTitoli, d.aAllineamenti, true, 0);

    // Index 1 holds the description and index i + 2 the i-th shown column. The cells are reused
    // row after row.
    QStringList aCelle(d.aLarghezze.size());
    // One total per shown column; the most a table shows is five, in fpCinqueColonne.
    std::array<Importo, 5> aTotali{};
    // Which columns a cell shows, in cell order (cell 2 onwards); empty: the cell stays empty.
    QList<int> aColonne;
    bool lInteri = false;
    // For fpCinqueColonne, cells show columns 2, 3, 4 and 5, then column 1 last, which matches the
    // captions: previous date, increases, decreases, clean-up, end date. A column count outside 1
    // to 4 leaves aColonne empty, so only descriptions are shown.
    if (nColonne == 1)
        aColonne = {1};
    else if (nColonne == 2 && nFunzione == fpCinqueColonne)
        aColonne = {2, 3, 4, 5, 1};
    else if (nColonne == 2)
        aColonne = {1, 2};
    else if (nColonne == 3)
        aColonne = {1, 2, 3};
    else if (nColonne == 4)
        aColonne = {1, 2, 3, 4};
    // Whole numbers by the family, or when the table holds only whole euros.
    lInteri = (nColonne == 3 && nFunzione == fpVariazioneInteri) || SoloInteri(righe);
    // This holds for a three-column table whose family is neither fpTriplo nor fpVariazione and
    // that has a decimal amount. Its amounts still go into aTotali, but no amount cell is ever
    // written, so both the rows and the total show only descriptions. fpVariazioneInteri forces
    // lInteri, so it is never affected.
    const bool lCelleVuote = nColonne == 3 && nFunzione != fpTriplo && nFunzione != fpVariazione && !lInteri;
    const int nDecimali = lInteri ? 0 : 2;

    if (righe.isEmpty()) {
        // A table without rows is still a whole table: one line says so, and the table is
        // closed, so that the text after it does not fall into its cells.
        aCelle[1] = QStringLiteral("nessun movimento");
        return s + RtfRigaDati(aCelle, d.aAllineamenti) + RtfFineParagrafo(true);
    }

    for (const RigaProspetto& r : righe) {
        aCelle[1] = r.cDescrizione;
        for (qsizetype i = 0; i < aColonne.size(); ++i) {
            // Totals add the raw amounts, before any text formatting.
            const Importo v = r.Colonna(aColonne[i]);
            aTotali[size_t(i)] += v;
            if (!lCelleVuote)
                aCelle[i + 2] = TestoImportoRtf(v, nDecimali);
        }
        s += RtfRigaDati(aCelle, d.aAllineamenti);
    }
    // A total row appears only with two or more rows, and never for fpTriplo or fpAliquota.
    if (nFunzione != fpTriplo && nFunzione != fpAliquota && righe.size() >= 2) {
        aCelle[1] = QStringLiteral("Totale");
        for (qsizetype i = 0; i < aColonne.size(); ++i)
            if (!lCelleVuote)
                aCelle[i + 2] = TestoImportoRtf(aTotali[size_t(i)], nDecimali);
        // Bold is switched on before the row and off after it, so the whole total row is bold.
        s += RtfGrassetto(1) + RtfRigaDati(aCelle, d.aAllineamenti) + RtfGrassetto(0);
    }
    return s + RtfFineParagrafo(true);
}

// Returns nullopt when no catalogue row has this ID. The flags are read through Vero.
std::optional<TestaProspetto> LeggiTestaProspetto(long nIDMacro)
{
    const auto c = LeggiPrimaRiga(DB_ESERCIZIO,
                                  QStringLiteral("SELECT ID, CodiceMacro, Titolo, NumeroColonne, TipoFunzione, FlagGeneraProspetto, "
                                                 "PresenzaRighe FROM Macro WHERE ID = ?"),
                                  {qlonglong(nIDMacro)});
    if (!c)
        return std::nullopt;
    TestaProspetto t;
    t.nID = nIDMacro;
    t.cCodice = c->Testo(QStringLiteral("CodiceMacro"));
    t.cTitolo = c->Testo(QStringLiteral("Titolo"));
    t.nColonne = (*c)[QStringLiteral("NumeroColonne")].toInt();
    t.nFunzione = (*c)[QStringLiteral("TipoFunzione")].toInt();
    t.lGenera = c->Vero(QStringLiteral("FlagGeneraProspetto"));
    t.lPresenzaRighe = c->Vero(QStringLiteral("PresenzaRighe"));
    return t;
}

QList<RigaProspetto> LeggiRigheProspetto(long nIDMacro)
{
    QList<RigaProspetto> r;
    // SELECT * gives RigaDa every ColonnaN field it reads.
    for (const RigaCampi& c : LeggiRigheCampi(DB_ESERCIZIO,
                                              QStringLiteral("SELECT * FROM MacroDettagli WHERE IDMacro = ? ORDER BY Sequenza, ID"),
                                              {qlonglong(nIDMacro)}))
        r << RigaDa(c);
    return r;
}

// Unlike LeggiTestaProspetto, a missing table here throws edRigaNonTrovata. The fragment uses the
// dates of the company in line at the moment of the call.
QString CreaProspettoRtf(long nIDMacro)
{
    const auto t = LeggiTestaProspetto(nIDMacro);
    if (!t)
        throw ErroreDatabase(edRigaNonTrovata, QStringLiteral("Il prospetto %1 non esiste nel catalogo.").arg(nIDMacro));
    return RtfProspetto(t->nColonne, t->nFunzione, t->cTitolo, LeggiRigheProspetto(nIDMacro), DateEsercizioProspetto());
}

QString DocumentoAnteprimaProspetto(const QString& cProspettoRtf) { return RtfDocumentoA4(cProspettoRtf); }

} // namespace qv
