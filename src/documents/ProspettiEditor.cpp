/*
 * Edits and renders the notes tables, whose rows live in MacroDettagli and whose head row in Macro
 * carries the has-rows flag PresenzaRighe and the stored rendering ProspettoRtf. Saving or
 * deleting a row runs in a transaction that also refreshes the flag and the rendering through
 * AggiornaTesta before Conferma, so the head follows each edit. Pure helpers describe each table
 * family (nFunzione): captions, the grid band, the computed columns, and the mapping between
 * stored columns and the values typed in (SchedaRigaProspetto). Regeneration, confirmation and the
 * preview file build on the same stored head and rows.
 */
#include "documents/ProspettiEditor.h"

#include "core/kxDatabase.h"
#include "core/kxFormatoNumero.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "documents/ProspettiGenera.h"
#include "framework/cDataGrid.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace qv {

namespace {

// F2 is the format with cents; F0, for whole numbers, is used only for fpVariazioneInteri in the
// grid texts.
const QString F2 = QStringLiteral("#,##0.00");
const QString F0 = QStringLiteral("#,##0");

// The has-rows flag and the rendering of a table from its stored rows.
void AggiornaTesta(long nIDMacro)
{
    // A missing head throws before the caller reaches Conferma.
    const auto t = LeggiTestaProspetto(nIDMacro);
    if (!t)
        throw ErroreDatabase(edRigaNonTrovata, QStringLiteral("Il prospetto %1 non esiste nel catalogo.").arg(nIDMacro));
    const QList<RigaProspetto> righe = LeggiRigheProspetto(nIDMacro);
    // For fpTriplo the flag depends on the amounts and not on the row count (see
    // PresenzaRigheProspetto).
    const bool lRighe = PresenzaRigheProspetto(t->nFunzione, righe);
    // A table with no rows stores an empty rendering instead of an empty grid.
    const QString cRtf = lRighe ? RtfProspetto(t->nColonne, t->nFunzione, t->cTitolo, righe, DateEsercizioProspetto())
                                : QString();
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("UPDATE Macro SET PresenzaRighe = ?, ProspettoRtf = ? WHERE ID = ?"),
              {lRighe ? 1 : 0, cRtf, qlonglong(nIDMacro)});
}

QVariantList ValoriRiga(const RigaProspetto& r)
{
    // The order must match the column lists of the INSERT and UPDATE in SalvaRigaProspetto:
    // sequence, description, one value per column, then level and type.
    QVariantList v{r.nSequenza, r.cDescrizione};
    for (const Importo& c : r.aColonne)
        v << QVariant::fromValue(c);
    v << r.nLivello << r.cTipo;
    return v;
}

} // namespace

// Gives the four column captions of a family. For fpTriplo they are the three years before
// date.nAnno (N-3, N-2, N-1) followed by the previous date; an unknown family gets the captions of
// fpImporto.
std::array<QString, 4> IntestazioniProspetto(int nFunzione, const DateProspetto& date)
{
    switch (nFunzione) {
    case fpImporto:
        return {date.cFine, QStringLiteral("Incremento"), QStringLiteral("Incremento"), date.cPrecedente};
    case fpAliquota:
        return {QStringLiteral("Aliquota"), QStringLiteral("Incremento"), QStringLiteral("Incremento"), date.cPrecedente};
    case fpDueAnni:
    case fpImmobilizzazioni:
    case fpCinqueColonne:
        return {date.cFine, date.cPrecedente, QStringLiteral("Incremento"), date.cPrecedente};
    case fpVariazione:
    case fpVariazioneInteri:
        return {date.cFine, date.cPrecedente, QStringLiteral("Variazione"), date.cPrecedente};
    case fpTriplo:
        return {QString::number(date.nAnno - 3), QString::number(date.nAnno - 2), QString::number(date.nAnno - 1),
                date.cPrecedente};
    case fpMovimenti:
        return {date.cPrecedente, QStringLiteral("Incrementi"), QStringLiteral("Decrementi"), date.cFine};
    case fpScadenze:
        return {QStringLiteral("Entro 12 mesi"), QStringLiteral("Oltre 12 mesi"), QStringLiteral("Oltre 5 anni"),
                QStringLiteral("Totale")};
    default:
        return {date.cFine, QStringLiteral("Incremento"), QStringLiteral("Incremento"), date.cPrecedente};
    }
}

BandaProspetto BandaRigaProspetto(int nFunzione, int nColonne, const DateProspetto& date)
{
    // The band starts from BandaProspetto's defaults; the general visibility is set first, then
    // each family overrides only what differs.
    BandaProspetto b;
    const std::array<QString, 4> t = IntestazioniProspetto(nFunzione, date);
    b.aDidascalie = t;
    b.aDidascaliaVisibile = {true, nColonne > 1, nColonne > 2, nColonne > 3};
    // The third box follows the fourth column: a three-column table shows its caption alone.
    b.aCasellaVisibile = {true, nColonne > 1, nColonne > 3, nColonne > 3};
    // Whole numbers only in family 32; every other family takes cents, also after a family-32
    // table was open.
    if (nFunzione == fpVariazioneInteri)
        b.aDecimali = {0, 0, 2, 2};
    switch (nFunzione) {
    case fpAliquota:
        b.nLunghezzaPrima = 5;
        b.nMinimoPrima = 0;
        b.nMassimoPrima = 100;
        break;
    case fpVariazione:
    case fpVariazioneInteri:
        b.nCalcolo = cbVariazione;
        break;
    case fpTriplo:
        // A triple table shows its third box even with three columns, which the general rule above
        // would hide.
        b.aCasellaVisibile[2] = true;
        break;
    case fpMovimenti:
        b.nCalcolo = cbSuggerimento;
        break;
    case fpScadenze:
        // The fourth value of fpScadenze is the computed total, so it has a caption but no box.
        b.aCasellaVisibile[3] = false;
        b.nCalcolo = cbTotale;
        break;
    case fpCinqueColonne:
        // The five-column family shifts the captions: the boxes start from the second caption, and
        // the first caption (date.cFine) goes to the computed total.
        b.aDidascalie = {t[1], QStringLiteral("Incrementi"), QStringLiteral("Decrementi"), QStringLiteral("Disinquinamento")};
        b.aDidascaliaVisibile = {true, true, true, true};
        b.aCasellaVisibile = {true, true, true, true};
        b.nCalcolo = cbTotaleCinque;
        b.cDidascaliaTotale = t[0];
        break;
    default:
        break;
    }
    return b;
}

// For example, TotaleCinqueColonne on {100, 20, 5, 3} gives 100 + 20 - 5 + 3 = 118.
Importo VariazioneProspetto(const std::array<Importo, 4>& i) { return i[0] - i[1]; }
Importo TotaleProspetto(const std::array<Importo, 4>& i) { return i[0] + i[1] + i[2]; }
Importo TotaleCinqueColonne(const std::array<Importo, 4>& i) { return i[0] + i[1] - i[2] + i[3]; }

// For the movements family (opening, increments, decrements, closing), boxes 1–4 each suggest the
// value that balances opening + increments - decrements = closing; for example, box 4 on {100, 30,
// 10, x} gives 120. Any other box number reports "Squadratura" unless the four values already
// balance.
QString SuggerimentoProspetto(int nCasella, const std::array<Importo, 4>& i)
{
    switch (nCasella) {
    case 1: return FormattaNumero(i[3] + i[2] - i[1], F2);
    case 2: return FormattaNumero(i[3] + i[2] - i[0], F2);
    case 3: return FormattaNumero(i[0] + i[1] - i[3], F2);
    case 4: return FormattaNumero(i[0] + i[1] - i[2], F2);
    default: return (i[0] + i[1] - i[2] - i[3]).Zero() ? QString() : QStringLiteral("Squadratura");
    }
}

RigaProspetto RigaDaScheda(int nFunzione, const SchedaRigaProspetto& s, const RigaProspetto& base)
{
    // Starting from base keeps the row's other fields; the columns are cleared so that the
    // positions not set below end up empty.
    RigaProspetto r = base;
    r.nSequenza = s.nSequenza;
    r.cDescrizione = s.cDescrizione;
    r.aColonne = {};
    const auto& i = s.aImporti;
    switch (nFunzione) {
    case fpImmobilizzazioni:
        r.aColonne = s.aImmobilizzazioni;
        break;
    case fpCinqueColonne:
        // The typed values move one position right behind the total: {100, 20, 5, 3} is stored as
        // {118, 100, 20, 5, 3}.
        r.aColonne[0] = TotaleCinqueColonne(i);
        for (int k = 0; k < 4; ++k)
            r.aColonne[size_t(k + 1)] = i[size_t(k)];
        break;
    default:
        for (int k = 0; k < 4; ++k)
            r.aColonne[size_t(k)] = i[size_t(k)];
        // The computed column replaces what was typed there: column 3 holds i[0] - i[1] for the
        // variation families, and column 4 holds i[0] + i[1] + i[2] for fpScadenze.
        if (nFunzione == fpVariazione || nFunzione == fpVariazioneInteri)
            r.aColonne[2] = VariazioneProspetto(i);
        else if (nFunzione == fpScadenze)
            r.aColonne[3] = TotaleProspetto(i);
        break;
    }
    return r;
}

// This is the inverse of RigaDaScheda. The five-column total in column 1 is dropped, because it is
// computed again on save.
SchedaRigaProspetto SchedaDaRiga(int nFunzione, const RigaProspetto& r)
{
    SchedaRigaProspetto s;
    s.nSequenza = r.nSequenza;
    s.cDescrizione = r.cDescrizione;
    switch (nFunzione) {
    case fpImmobilizzazioni:
        s.aImmobilizzazioni = r.aColonne;
        break;
    case fpCinqueColonne:
        for (int k = 0; k < 4; ++k)
            s.aImporti[size_t(k)] = r.aColonne[size_t(k + 1)];
        break;
    default:
        for (int k = 0; k < 4; ++k)
            s.aImporti[size_t(k)] = r.aColonne[size_t(k)];
        // The computed columns are not typed in.
        if (nFunzione == fpVariazione || nFunzione == fpVariazioneInteri)
            s.aImporti[2] = Importo();
        else if (nFunzione == fpScadenze)
            s.aImporti[3] = Importo();
        break;
    }
    return s;
}

std::array<QString, 10> TestiGrigliaProspetto(int nFunzione, const RigaProspetto& r)
{
    std::array<QString, 10> t;
    const bool lInteri = nFunzione == fpVariazioneInteri;
    // Every stored column is first formatted with cents; the families below then override only the
    // texts that they show differently.
    for (int k = 0; k < 10; ++k)
        t[size_t(k)] = FormattaNumero(r.aColonne[size_t(k)], F2);
    // For fpVariazioneInteri the amount texts become whole numbers, and the variation goes through
    // TestoImportoRtf with 0 decimals.
    if (lInteri) {
        t[0] = FormattaNumero(r.Colonna(1), F0);
        t[1] = FormattaNumero(r.Colonna(2), F0);
        t[3] = FormattaNumero(r.Colonna(4), F0);
    }
    if (nFunzione == fpVariazione)
        t[2] = TestoImportoRtf(r.Colonna(3));
    else if (lInteri)
        t[2] = TestoImportoRtf(r.Colonna(3), 0);
    // For fpImmobilizzazioni the first two texts show the computed end and start values instead of
    // the stored columns.
    if (nFunzione == fpImmobilizzazioni) {
        t[0] = FormattaNumero(ValoreFineImmobilizzazioni(r), F2);
        t[1] = FormattaNumero(ValoreInizioImmobilizzazioni(r), F2);
    }
    return t;
}

int ProssimaSequenzaProspetto(long nIDMacro)
{
    const auto r = LeggiPrimaRiga(DB_ESERCIZIO,
                                  QStringLiteral("SELECT Sequenza FROM MacroDettagli WHERE IDMacro = ? ORDER BY Sequenza DESC LIMIT 1"),
                                  {qlonglong(nIDMacro)});
    // The next sequence is the highest stored one plus one, or 1 for an empty table; gaps left by
    // deleted rows are not reused.
    return r ? (*r)[QStringLiteral("Sequenza")].toInt() + 1 : 1;
}

LinkRigenera StatoLinkRigenera(bool lGenera, int nFunzione, bool lProgetto)
{
    // With lProgetto the family number is appended in parentheses to whichever text is returned.
    const QString cSuffisso = lProgetto ? QStringLiteral(" (%1)").arg(nFunzione) : QString();
    if (lGenera)
        return {QStringLiteral("Rigenera questo prospetto, prelevando gli attuali valori di bilancio") + cSuffisso, true};
    // A triple table that is not generated can still be reset, so its link stays active.
    if (nFunzione != fpTriplo)
        return {QStringLiteral("Questo prospetto è gestito, solo, manualmente (rigenerazione non attiva)") + cSuffisso, false};
    return {QStringLiteral("Azzera questo prospetto") + cSuffisso, true};
}

bool PresenzaRigheProspetto(int nFunzione, const QList<RigaProspetto>& righe)
{
    // A triple row counts only if columns 1–3 sum to non-zero; a row holding 100 and -100 counts
    // as empty.
    if (nFunzione != fpTriplo)
        return !righe.isEmpty();
    for (const RigaProspetto& r : righe)
        if (!(r.Colonna(1) + r.Colonna(2) + r.Colonna(3)).Zero())
            return true;
    return false;
}

long SalvaRigaProspetto(long nIDMacro, const RigaProspetto& r)
{
    // The sequence range is checked before the transaction opens.
    if (r.nSequenza < 1 || r.nSequenza > MAX_RIGHE_PROSPETTO)
        throw ErroreDatabase(edOverflow, QStringLiteral("Il numero di riga deve essere compreso tra 1 e %1.").arg(MAX_RIGHE_PROSPETTO));
    Transazione t(DB_ESERCIZIO);
    long nID = r.nID;
    QVariantList v = ValoriRiga(r);
    // An nID of 0 marks a new row; its ID is read back with last_insert_rowid inside the same
    // transaction.
    if (nID == 0) {
        v.prepend(qlonglong(nIDMacro));
        EseguiSQL(DB_ESERCIZIO,
                  QStringLiteral("INSERT INTO MacroDettagli (IDMacro, Sequenza, Descrizione, Colonna1, Colonna2, Colonna3, Colonna4, "
                                 "Colonna5, Colonna6, Colonna7, Colonna8, Colonna9, Colonna10, Colonna11, Livello, Tipo) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  v);
        nID = long(LeggiRighe(DB_ESERCIZIO, QStringLiteral("SELECT last_insert_rowid()")).value(0).value(0).toLongLong());
    } else {
        v << qlonglong(nID) << qlonglong(nIDMacro);
        // Matching on both ID and IDMacro means a row of another table is never changed; no row
        // updated is reported as a missing row.
        if (EseguiSQL(DB_ESERCIZIO,
                      QStringLiteral("UPDATE MacroDettagli SET Sequenza = ?, Descrizione = ?, Colonna1 = ?, Colonna2 = ?, "
                                     "Colonna3 = ?, Colonna4 = ?, Colonna5 = ?, Colonna6 = ?, Colonna7 = ?, Colonna8 = ?, "
                                     "Colonna9 = ?, Colonna10 = ?, Colonna11 = ?, Livello = ?, Tipo = ? WHERE ID = ? AND IDMacro = ?"),
                      v) == 0)
            throw ErroreDatabase(edRigaNonTrovata, QStringLiteral("La riga del prospetto non esiste più."));
    }
    // The flag and the rendering are refreshed before Conferma, so they are committed together
    // with the row.
    AggiornaTesta(nIDMacro);
    t.Conferma();
    return nID;
}

void EliminaRigaProspetto(long nIDMacro, long nIDRiga)
{
    Transazione t(DB_ESERCIZIO);
    // As with saving, a row of another table or one already deleted is reported as missing.
    if (EseguiSQL(DB_ESERCIZIO, QStringLiteral("DELETE FROM MacroDettagli WHERE ID = ? AND IDMacro = ?"),
                  {qlonglong(nIDRiga), qlonglong(nIDMacro)})
        == 0)
        throw ErroreDatabase(edRigaNonTrovata, QStringLiteral("La riga del prospetto non esiste più."));
    AggiornaTesta(nIDMacro);
    t.Conferma();
}

// Re-renders through CreaProspettoRtf using the stored PresenzaRighe flag, without recounting the
// rows or changing the flag.
void ConfermaProspetto(long nIDMacro)
{
    Transazione t(DB_ESERCIZIO);
    const auto testa = LeggiTestaProspetto(nIDMacro);
    if (!testa)
        throw ErroreDatabase(edRigaNonTrovata, QStringLiteral("Il prospetto %1 non esiste nel catalogo.").arg(nIDMacro));
    const QString cRtf = testa->lPresenzaRighe ? CreaProspettoRtf(nIDMacro) : QString();
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("UPDATE Macro SET ProspettoRtf = ? WHERE ID = ?"), {cRtf, qlonglong(nIDMacro)});
    t.Conferma();
}

bool RigeneraProspetto(long nIDMacro)
{
    const auto testa = LeggiTestaProspetto(nIDMacro);
    // A missing head, or a table that is neither generated nor triple, returns false before any
    // transaction opens.
    if (!testa || (!testa->lGenera && testa->nFunzione != fpTriplo))
        return false;
    Transazione t(DB_ESERCIZIO);
    // When both apply, the triple reset runs before generation, within one transaction.
    if (testa->nFunzione == fpTriplo)
        AzzeraProspettoTriplo(testa->cCodice, nIDMacro, false);
    if (testa->lGenera)
        GeneraProspetto(testa->cCodice, nIDMacro);
    t.Conferma();
    return true;
}

QString ScriviAnteprimaProspetto(long nIDMacro, const QString& cCartella, QString& cErrore)
{
    cErrore.clear();
    const QDir dir(cCartella);
    // The previous preview files are removed first, so a failed run leaves no earlier
    // Elaborato.rtf behind.
    QFile::remove(dir.filePath(QStringLiteral("Temporaneo.rtf")));
    QFile::remove(dir.filePath(QStringLiteral("Elaborato.rtf")));
    QString cRtf;
    try {
        // Confirming stores a fresh rendering, which is then read back; any failure ends with an
        // empty path and cErrore set.
        ConfermaProspetto(nIDMacro);
        const auto r = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT ProspettoRtf FROM Macro WHERE ID = ?"),
                                      {qlonglong(nIDMacro)});
        if (!r)
            throw ErroreDatabase(edRigaNonTrovata, QStringLiteral("Il prospetto %1 non esiste nel catalogo.").arg(nIDMacro));
        cRtf = r->Testo(QStringLiteral("ProspettoRtf"));
    } catch (const std::exception& e) {
        cErrore = QStringLiteral("Impossibile leggere il prospetto:\r\n") + TestoEccezione(e);
        return QString();
    }
    const QString cFile = dir.filePath(QStringLiteral("Elaborato.rtf"));
    // QSaveFile replaces Elaborato.rtf only on commit, so a failed write leaves no partial file.
    QSaveFile f(cFile);
    // Every character above 127 is escaped in the stored rendering: the text is plain ASCII.
    if (cCartella.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(DocumentoAnteprimaProspetto(cRtf).toLatin1()) < 0
        || !f.commit()) {
        cErrore = QStringLiteral("Errore nell'apertura del file o file già aperto!");
        return QString();
    }
    return cFile;
}

} // namespace qv
