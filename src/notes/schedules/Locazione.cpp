/*
 * Loads the lines of one finance-lease variant from the TagLoc template, keeps one amount per
 * line, recomputes totals, checks line C.4 and saves through SalvaRigheModello. Carica ends by
 * calling Ricalcola, which ends by calling ControllaRigoC4, so lErroreC4 matches the lines after
 * every load and recalculation.
 */
#include "notes/schedules/Locazione.h"

namespace qv {

VarianteLocazione VarianteDiLocazione(int nMetodo)
{
    // Only 242 selects the result variant; any other number, 0 included, gives the equity one
    // (241).
    if (nMetodo == SCHEDA_LOCAZIONE_RISULTATO)
        return {SCHEDA_LOCAZIONE_RISULTATO, QStringLiteral("FlagRisu"), QStringLiteral("(effetto sul risultato d'esercizio)"),
                QStringLiteral("OperazioniLocazioneFinanziariaLocatario-EffettoRisultatoEsercizioProspetto")};
    return {SCHEDA_LOCAZIONE_PATRIMONIO, QStringLiteral("FlagPatri"), QStringLiteral("(effetto sul patrimonio netto)"),
            QStringLiteral("OperazioniLocazioneFinanziariaLocatario-EffettoPatrimonioNettoProspetto")};
}

QString MessaggioErroreC4()
{
    return QStringLiteral("Attenzione!\r\nErrore sul rigo C4:\r\n"
                          "la somma degli importi alle varie scadenze (entro esercizio successivo, entro 5 anni, oltre 5 anni)\r\n"
                          "non è coerente con gli importi delle righe precedenti.\r\n"
                          "L'importo C4 deve essere uguale alla somma (C1 + C2 - C3).\r\nVuoi confermare lo stesso?");
}

void ModelloLocazione::Carica(int nMetodo)
{
    const VarianteLocazione v = VarianteDiLocazione(nMetodo);
    RigheModello nuove = LeggiRigheModello(QStringLiteral("TagLoc"), v.cCampoFiltro, {});
    // Title lines keep no amounts; each other line keeps, as importi[0], the stored amount of the
    // year it shows, followed by an empty Importo.
    for (RigaModello& r : nuove) {
        if (r.Titolo())
            r.importi = {};
        else
            r.importi = {r.importi[r.lPrecedente ? 1 : 0], Importo()};
    }
    // Assigned only after the read, so a throw from LeggiRigheModello leaves the previous variant
    // and lines in place.
    variante = v;
    righe = nuove;
    Ricalcola();
}

void ModelloLocazione::Ricalcola()
{
    Importo at, c4, fd;
    // One pass: AT and C.4 must precede F.D, and F.D must precede F, or they read the empty values
    // set at the start. E.g. AT 1000 and C.4 300 give F.D 700; an F whose own sum is 200 becomes
    // 900.
    for (int i = 0; i < righe.size(); ++i) {
        RigaModello& r = righe[i];
        if (!r.Totale())
            continue;
        Importo s = SommaSottostanti(righe, i, 0, false);
        const QString& k = r.cCodice;
        if (k == QLatin1String("AT"))
            at = s;
        else if (k == QLatin1String("C.4"))
            c4 = s;
        else if (k == QLatin1String("F.D"))
            fd = s = at - c4;
        else if (k == QLatin1String("F"))
            s += fd;
        r.importi[0] = s;
    }
    ControllaRigoC4();
}

bool ModelloLocazione::ControllaRigoC4()
{
    const auto valore = [this](const char* c) {
        const int i = IndiceCodice(righe, QLatin1String(c));
        // A code not among the lines counts as a default Importo.
        return i < 0 ? Importo() : righe[i].importi[0];
    };
    // E.g. C.1 500, C.2 100, C.3 50: C.4 must be 550 or lErroreC4 is set.
    lErroreC4 = valore("C.4") != valore("C.1") + valore("C.2") - valore("C.3");
    return !lErroreC4;
}

bool ModelloLocazione::Salva(bool lConferma) const
{
    const int nScheda = variante.nScheda;
    const auto scrittura = [nScheda](const RigaModello& r) {
        ScritturaRiga s;
        s.nScheda = nScheda;
        (r.lPrecedente ? s.nImportoPrec : s.nImporto) = r.importi[0];
        return s;
    };
    // The variant's mark is passed only with lConferma; otherwise an empty QString.
    return SalvaRigheModello(righe, scrittura, {}, lConferma ? variante.cTagConferma : QString());
}

} // namespace qv
