#pragma once
// The element names the schedule lists carry that the 2015 taxonomy had and the shipped one
// (2018) lacks: the seats of holdings, the subordinated shareholder loans, the abridged lists
// by area and the abridged fair-value group.

#include <QStringList>

namespace qvtest {

inline QStringList ElementiSoloDel2015()
{
    const QString ab = QStringLiteral("ImmobilizzazioniFinanziarieAbbreviato");
    return {"CittaStatoImpresaControllata",
            "CittaStatoImpresaCollegata",
            "TotaleQuotaConClausolaPostergazioneScadenza",
            "QuotaConClausolaPostergazioneScadenzaQuotaFinanziamentoEffettuatoSoci",
            "CreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato",
            "AreaGeograficaCreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato",
            "TotaleCreditiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato",
            "CreditiImmobilizzatiAreaGeograficaAbbreviato",
            "AreaGeograficaCreditiImmobilizzatiAreaGeograficaAbbreviato",
            "TotaleCreditiImmobilizzatiCreditiImmobilizzatiAreaGeograficaAbbreviato",
            "DebitiAreaGeograficaAbbreviato",
            "AreaGeograficaDebitiAreaGeograficaAbbreviato",
            "TotaleDebitiDebitiAreaGeograficaAbbreviato",
            "ValoreContabileDettaglio" + ab + "Totale",
            "FairValueDettaglio" + ab + "Totale",
            "Dettaglio" + ab,
            "DescrizioneDettaglio" + ab,
            "ValoreContabileDettaglio" + ab,
            "FairValueDettaglio" + ab};
}

} // namespace qvtest
