/*
 * Writes the direction-and-coordination dates and the lists of holdings and shareholder loans.
 * Each date's element name joins three parts: ElementoDataUltimoBilancio(97, false) gives
 * DataUltimoBilancioApprovatoUltimoEsercizioStatoPatrimonialeSocietaEsercitaAttivitaDirezioneCoordinamento,
 * while any number other than 97 gives the ContoEconomico form.
 */
#include "xbrl/TupleRegistri.h"

#include "core/kxServizi.h"
#include "core/kxRighe.h"
#include "notes/schedules/DateCoordinamento.h"
#include "xbrl/TupleIstanza.h"

namespace qv {

namespace {

const QString cDirezione = QStringLiteral("SocietaEsercitaAttivitaDirezioneCoordinamento");

} // namespace

QString ElementoDataUltimoBilancio(int nNumeroScheda, bool lPrecedente)
{
    return (lPrecedente ? QStringLiteral("DataUltimoBilancioApprovatoEsercizioPrecedente")
                        : QStringLiteral("DataUltimoBilancioApprovatoUltimoEsercizio")) +
           (nNumeroScheda == 97 ? QStringLiteral("StatoPatrimoniale") : QStringLiteral("ContoEconomico")) + cDirezione;
}

void ScriviDateUltimoBilancioApprovato(IstanzaXbrl& x, int nNumeroScheda, const QString& db)
{
    if (nNumeroScheda != 97 && nNumeroScheda != 98)
        return;
    // Only tests whether the schedule holds any value; null amounts count as zero and LIMIT 1
    // stops at the first match.
    const QList<QVariantList> r =
        LeggiRighe(db,
                   QStringLiteral("SELECT ID FROM NIUfficiale WHERE (ifnull(Importo, 0) <> 0 OR ifnull(ImportoPrec, 0) <> 0) "
                                  "AND NumeroScheda = ? LIMIT 1"),
                   {nNumeroScheda});
    if (!r.isEmpty()) {
        const ParametriIstanza& p = x.Parametri();
        const DateCoordinamento d = DateCoordinamentoInUso(db, nNumeroScheda, p.dInizioEsercizio, p.dFineEsercizio);
        // Both dates, the previous one too, go in the end-of-year context.
        x.FattoTesto(ElementoDataUltimoBilancio(nNumeroScheda, false), ctxIAttuale, ValoreDataXbrl(d.dUltimo));
        x.FattoTesto(ElementoDataUltimoBilancio(nNumeroScheda, true), ctxIAttuale, ValoreDataXbrl(d.dPrecedente));
    }
    // Yields to the user interface even when no date was written.
    LasciaPassareEventi();
}

void ScriviPartecipazioni(IstanzaXbrl& x, int nTipo, const QString& db)
{
    ScriviElencoDiTipo(x, QStringLiteral("Partecipazioni"), nTipo, db);
}

void ScriviFinanziamentiSoci(IstanzaXbrl& x, const QString& db)
{
    ScriviElenchiTabella(x, QStringLiteral("Soci"), db);
}

QStringList ElementiDateUltimoBilancioApprovato()
{
    QStringList r;
    for (int n : {97, 98})
        r << ElementoDataUltimoBilancio(n, false) << ElementoDataUltimoBilancio(n, true);
    return r;
}

} // namespace qv
