#include "xbrl/TupleRegistri.h"

#include "core/kxServizi.h"
#include "core/kxRighe.h"
#include "xbrl/TupleIstanza.h"

namespace qv {

namespace {

const QString cDirezione = QStringLiteral("SocietaEsercitaAttivitaDirezioneCoordinamento");

QString DataUltimoBilancio(int nNumeroScheda, bool lPrecedente)
{
    return (lPrecedente ? QStringLiteral("DataUltimoBilancioApprovatoEsercizioPrecedente")
                        : QStringLiteral("DataUltimoBilancioApprovatoUltimoEsercizio")) +
           (nNumeroScheda == 97 ? QStringLiteral("StatoPatrimoniale") : QStringLiteral("ContoEconomico")) + cDirezione;
}

// S: ImpresaControllata or ImpresaCollegata.
DescrizioneTupla TuplaPartecipazione(const QString& s)
{
    auto f = [](const QString& e, const char* c) { return FiglioTupla{e, QString::fromLatin1(c), FormaFatto::Importo, ctxIAttuale}; };
    DescrizioneTupla t{QStringLiteral("Partecipazione") + s,
                       {f(QStringLiteral("Denominazione") + s, "RagioneSociale"),
                        f(QStringLiteral("CittaStato") + s, "Sede"),
                        f(QStringLiteral("CapitaleEuro") + s, "CapitaleSociale"),
                        f(QStringLiteral("UtilePerditaUltimoEsercizioEuro") + s, "UtilePerditaEsercizio"),
                        f(QStringLiteral("PatrimonioNettoEuro") + s, "PatrimonioNetto"),
                        f(QStringLiteral("QuotaPossedutaEuro") + s, "QuoteAzioniPossedute"),
                        f(QStringLiteral("ValoreBilancioCorrispondenteCredito") + s, "ValoreDiBilancio")}};
    t.figli[0].forma = t.figli[1].forma = FormaFatto::Testo;
    return t;
}

QString SoggettoPartecipazioni(int nTipo)
{
    return nTipo == 1 ? QStringLiteral("ImpresaControllata") : QStringLiteral("ImpresaCollegata");
}

// The associates' total has "Totale" twice in its name.
QString TotalePartecipazioni(int nTipo)
{
    return QStringLiteral("ValoreBilancioCorrispondenteCreditoTotale") +
           (nTipo == 1 ? QStringLiteral("PartecipazioniImpreseControllate") : QStringLiteral("TotalePartecipazioniImpreseCollegate")) +
           QStringLiteral("PosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersona");
}

const DescrizioneTupla& TuplaFinanziamento()
{
    static const DescrizioneTupla t{
        QStringLiteral("QuotaFinanziamentoEffettuatoSoci"),
        {{QStringLiteral("ScadenzaQuotaFinanziamentoEffettuatoSoci"), QStringLiteral("DataFine"), FormaFatto::Data, ctxIAttuale},
         {QStringLiteral("QuotaScadenzaQuotaFinanziamentoEffettuatoSoci"), QStringLiteral("Quota"), FormaFatto::Importo, ctxIAttuale},
         {QStringLiteral("QuotaConClausolaPostergazioneScadenzaQuotaFinanziamentoEffettuatoSoci"), QStringLiteral("QuotaClausola"),
          FormaFatto::Importo, ctxIAttuale}}};
    return t;
}

const QString cTotaleSoci = QStringLiteral("TotaleQuotaConClausolaPostergazioneScadenza");

} // namespace

void ScriviDateUltimoBilancioApprovato(IstanzaXbrl& x, int nNumeroScheda, const QString& db)
{
    if (nNumeroScheda != 97 && nNumeroScheda != 98)
        return;
    const QList<QVariantList> r =
        LeggiRighe(db,
                   QStringLiteral("SELECT ID FROM NIUfficiale WHERE (ifnull(Importo, 0) <> 0 OR ifnull(ImportoPrec, 0) <> 0) "
                                  "AND NumeroScheda = ? LIMIT 1"),
                   {nNumeroScheda});
    if (!r.isEmpty()) {
        const ParametriIstanza& p = x.Parametri();
        x.FattoTesto(DataUltimoBilancio(nNumeroScheda, false), ctxIAttuale, ValoreDataXbrl(p.dFineEsercizio));
        x.FattoTesto(DataUltimoBilancio(nNumeroScheda, true), ctxIAttuale, ValoreDataXbrl(p.dInizioEsercizio.addDays(-1)));
    }
    LasciaPassareEventi();
}

void ScriviPartecipazioni(IstanzaXbrl& x, int nTipo, const QString& db)
{
    const DescrizioneTupla t = TuplaPartecipazione(SoggettoPartecipazioni(nTipo));
    const QList<QVariantList> righe =
        RigheTupla(db, QStringLiteral("Partecipazioni"), t, QStringLiteral("Tipo = ?"), {nTipo},
                   QStringLiteral("ID"));
    if (righe.isEmpty())
        return;
    x.FattoImporto(TotalePartecipazioni(nTipo), ctxIAttuale, SommaColonna(righe, 6));
    for (const QVariantList& r : righe)
        ScriviTupla(x, t, r);
}

void ScriviFinanziamentiSoci(IstanzaXbrl& x, const QString& db)
{
    const DescrizioneTupla& t = TuplaFinanziamento();
    const QList<QVariantList> righe =
        RigheTupla(db, QStringLiteral("Soci"), t, QString(), {}, QStringLiteral("NumeroOrdine, ID"));
    if (righe.isEmpty())
        return;
    x.FattoImporto(cTotaleSoci, ctxIAttuale, SommaColonna(righe, 2));
    for (const QVariantList& r : righe)
        ScriviTupla(x, t, r);
}

QStringList ElementiTupleRegistri()
{
    QStringList r;
    for (int n : {97, 98})
        r << DataUltimoBilancio(n, false) << DataUltimoBilancio(n, true);
    for (int n : {1, 2})
        r << TotalePartecipazioni(n) << TuplaPartecipazione(SoggettoPartecipazioni(n)).Elementi();
    r << cTotaleSoci << TuplaFinanziamento().Elementi();
    return r;
}

} // namespace qv
