/*
 * Fills the headcount table from the headcount schedule of the notes. RigheDipendentiDaScheda
 * finds the schedule's page definition and its tag group code, binds the page to those tags, and
 * reads the notes value of each bound input row for the current and the previous year.
 * CompilaProspettoDipendenti writes those rows only when the table is in the catalogue and still
 * empty, all inside one transaction.
 */
#include "documents/ProspettoDipendenti.h"

#include "core/kxDatabase.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "documents/ProspettiEditor.h"
#include "notes/schedules/DefinizioniPagine.h"
#include "notes/schedules/MembriSchede.h"

namespace qv {

QList<RigaProspetto> RigheDipendentiDaScheda()
{
    // Without the schedule's opening entry or its page definition, the result is no rows.
    const VoceApertura* v = VoceAperturaScheda(SCHEDA_NUMERO_MEDIO);
    const DefinizionePagina* d = v ? DefinizionePaginaDi(v->cMembro) : nullptr;
    if (!d)
        return {};
    // The group code of the schedule's tags, as the notes manager hands it to the page.
    const auto codice = LeggiPrimaRiga(DB_TABELLE,
                                       QStringLiteral("SELECT OldCodiceCee FROM _TagNI WHERE TipoFunzione = ? "
                                                      "AND ifnull(OldCodiceCee, '') <> '' ORDER BY ID"),
                                       {SCHEDA_NUMERO_MEDIO});
    // No group code in the tag catalogue means no rows.
    if (!codice)
        return {};
    ModelloPagina pagina(*d);
    pagina.Lega(TagDelCodice(codice->Testo(QStringLiteral("OldCodiceCee")), DB_TABELLE));

    QList<RigaProspetto> righe;
    for (const RigaPagina& r : d->righe) {
        // Only value rows with exactly one slot are kept, and that slot must be an input bound to
        // a tag.
        if (r.tipo != RigaPagina::Valori || r.slot.size() != 1 || !d->Input(r.slot[0]) || !pagina.Legato(r.slot[0]))
            continue;
        const std::optional<RigaNI> ni = LeggiRigaNI(DB_ESERCIZIO, pagina.Tag()[r.slot[0]]);
        if (!ni)
            continue;
        // For example, a current value of 12.5 and a previous value of 10 give 13, 10 and a
        // variation of 3. Values of 0.4 and 0 both round to 0, so that category is skipped.
        const Importo a = Arrotonda(ni->importo, 0);
        const Importo p = Arrotonda(ni->importoPrec, 0);
        if (a.Zero() && p.Zero())
            continue;
        RigaProspetto riga;
        // Skipped categories take no number, so the sequence runs 1, 2, 3 without gaps.
        riga.nSequenza = int(righe.size()) + 1;
        riga.cDescrizione = r.cEtichetta;
        riga.aColonne[0] = a;
        riga.aColonne[1] = p;
        riga.aColonne[2] = a - p;
        // As a row typed on the row card.
        riga.nLivello = 5;
        riga.cTipo = QStringLiteral(" ");
        righe << riga;
    }
    return righe;
}

bool CompilaProspettoDipendenti()
{
    // The table is chosen among notes tables not flagged for generation, by family 32 and code,
    // with case ignored. When there are several, the lowest ID wins.
    const auto t = LeggiPrimaRiga(DB_ESERCIZIO,
                                  QStringLiteral("SELECT ID FROM Macro WHERE ifnull(FlagProspetto, 0) <> 0 "
                                                 "AND ifnull(FlagGeneraProspetto, 0) = 0 AND TipoFunzione = ? "
                                                 "AND CodiceMacro = ? COLLATE NOCASE ORDER BY ID"),
                                  {int(fpVariazioneInteri), CODICE_PROSPETTO_DIPENDENTI});
    if (!t)
        return false;
    const long nID = long((*t)[QStringLiteral("ID")].toLongLong());
    // A single existing row is enough to write nothing and return false.
    if (LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT ID FROM MacroDettagli WHERE IDMacro = ? LIMIT 1"), {qlonglong(nID)}))
        return false;
    const QList<RigaProspetto> righe = RigheDipendentiDaScheda();
    if (righe.isEmpty())
        return false;
    // Conferma comes only after every row is saved. A throw from SalvaRigaProspetto skips it, and
    // nothing of this table stays written.
    Transazione tr(DB_ESERCIZIO);
    for (const RigaProspetto& r : righe)
        SalvaRigaProspetto(nID, r);
    tr.Conferma();
    return true;
}

} // namespace qv
