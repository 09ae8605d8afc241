/*
 * Reads an XBRL instance into the import structures. LeggiAnagraficaIstanza fills one row each of
 * DatiDitta, DatiDittaSedi and DatiDittaCee and appends them to the accounts' anagrafica.
 * LeggiBilancioIstanza sets one period's amounts on the balance by chart code. Every amount goes
 * through ImportoPeriodo, so a concept whose fact is absent or blank leaves its code alone rather
 * than writing zero. After the chart pass, the exchange result, the income taxes and the
 * staff-leaving indemnity are set again on their own codes, so they come after any chart line that
 * maps to the same code.
 */
#include "imports/BilancioDaIstanza.h"

#include "xbrl/FattiDatiAnagrafici.h"

#include <algorithm>

namespace qv {

namespace {

// The concept of a chart's element name ("itcc-ci:TotaleAttivo" gives "TotaleAttivo").
QString Concetto(const QString& cXbrl)
{
    const QString t = cXbrl.trimmed();
    // With no colon indexOf gives -1 and mid(0) keeps the whole trimmed name; with several colons
    // only the part before the first is dropped, so "a:b:c" gives "b:c".
    return t.mid(t.indexOf(u':') + 1);
}

bool Vero(const QString& cValore)
{
    // Only the word true, in any case and with spaces around it, counts; "1" or "yes" read as
    // false.
    return cValore.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
}

Importo Unita(const QString& cElemento, const QString& cValore)
{
    return ValoreXbrl(cElemento, cValore, TipoValoreXbrl::Unita).value<Importo>();
}

// The amount of a concept for the period in units; empty when the instance has no fact for it.
std::optional<Importo> ImportoPeriodo(const IstanzaLetta& x, const QString& cConcetto, bool lAttuale)
{
    const QString v = x.ValorePeriodo(cConcetto, lAttuale);
    // A fact that is present but blank counts as absent, so it never writes a zero over a code.
    if (v.trimmed().isEmpty())
        return std::nullopt;
    return Unita(cConcetto, v);
}

// Deferred and prepaid taxes with the signs that make the parts add up to the total (income
// from tax consolidation subtracted): taken positive the parts exceed the total by twice the
// one that must be negative (or both). Empty when the amounts as read already add up.
std::optional<std::pair<Importo, Importo>> SegniImposte(Importo t, Importo c, Importo d, Importo a, Importo p)
{
    // When the amounts as read already add up, nothing is returned and the lines keep what the
    // chart pass set.
    if (c + d + a - p == t)
        return std::nullopt;
    Importo dd = d.Assoluto(), aa = a.Assoluto();
    // If the absolute values alone add up, they are returned without any sign change.
    if (c + dd + aa - p != t) {
        const Importo eccesso = c + dd + aa - p - t;  // twice z, exact in ten-thousandths
        const auto doppio = [](Importo v) { return v + v; };
        // For example t=100, c=120, d=30, a=10, p=0: the excess is 120+30+10-0-100 = 60, which is
        // twice 30, so d becomes -30 and 120-30+10 = 100.
        if (eccesso == doppio(dd))
            dd = -dd;
        else if (eccesso == doppio(aa))
            aa = -aa;
        else if (eccesso == doppio(dd + aa)) {
            dd = -dd;
            aa = -aa;
        } else {
            // No single sign change explains the excess, so the amounts are returned as read and
            // are still written on both lines.
            dd = d;
            aa = a;
        }
    }
    return std::pair{dd, aa};
}

// The ATECO code as the company form keeps it: its digits, without the dots ("46.90.00" gives
// "469000").
QVariant Ateco(const QString& cElemento, const QString& cValore)
{
    QString c = ValoreXbrl(cElemento, cValore, TipoValoreXbrl::Testo, 60).toString();
    // Every character that is not a digit is dropped, not only the dots, and left(6) keeps just
    // the first six digits of a longer code.
    c.removeIf([](QChar ch) { return ch < u'0' || ch > u'9'; });
    return c.left(6);
}

} // namespace

void LeggiAnagraficaIstanza(const IstanzaLetta& x, ContiImportati& c)
{
    // valore gives the raw fact text, testo passes it through ValoreXbrl as text bounded to n
    // characters, and flag turns the true test into 1 or 0.
    auto valore = [&](const char* e) { return x.Valore(QLatin1String(e)); };
    auto testo = [&](const char* e, int n) { return ValoreXbrl(QLatin1String(e), valore(e), TipoValoreXbrl::Testo, n); };
    auto flag = [&](const char* e) { return QVariant(Vero(valore(e)) ? 1 : 0); };

    TabellaImportata ditta{QStringLiteral("DatiDitta"), false, {RigaImportata()}};
    RigaImportata& d = ditta.righe.first();
    // The tax code and VAT number are trimmed and cut to 16 and 11 characters, with no further
    // check of their form.
    d.Imposta(QStringLiteral("CodiceFiscale"), valore("DatiAnagraficiCodiceFiscale").trimmed().left(16));
    d.Imposta(QStringLiteral("PartitaIva"), valore("DatiAnagraficiPartitaIva").trimmed().left(11));
    // The name is decoded from its XML escapes before it is trimmed and cut to 60 characters.
    d.Imposta(QStringLiteral("RagioneSociale"),
              DecodificaTestoXml(valore("DatiAnagraficiDenominazione")).trimmed().left(60));
    d.Imposta(QStringLiteral("InizioEsercizio"), x.Periodi().dInizioAttuale);
    d.Imposta(QStringLiteral("FineEsercizio"), x.Periodi().dFineAttuale);

    // Unlike the other two tables, this one is flagged true, which ScriviTabella reads as
    // replacing every existing row; the seat read here therefore becomes the only one.
    TabellaImportata sedi{QStringLiteral("DatiDittaSedi"), true, {RigaImportata()}};
    const SedeLetta s = LeggiSede(DecodificaTestoXml(valore("DatiAnagraficiSede")));
    RigaImportata& r = sedi.righe.first();
    r.Imposta(QStringLiteral("TipoSede"), 0);
    r.Imposta(QStringLiteral("Indirizzo"), s.cIndirizzo.left(35));
    r.Imposta(QStringLiteral("CAP"), s.cCap);
    r.Imposta(QStringLiteral("Comune"), s.cComune.left(40));
    r.Imposta(QStringLiteral("Provincia"), s.cProvincia);
    r.Imposta(QStringLiteral("RecapitoPostale"), 1);

    TabellaImportata cee{QStringLiteral("DatiDittaCee"), false, {RigaImportata()}};
    RigaImportata& e = cee.righe.first();
    const Importo capitale = Unita(QStringLiteral("DatiAnagraficiCapitaleSociale"), valore("DatiAnagraficiCapitaleSociale"));
    e.Imposta(QStringLiteral("CapitaleSociale"), QVariant::fromValue(capitale));
    e.Imposta(QStringLiteral("CapitaleVersato"),
              QVariant::fromValue(Vero(valore("DatiAnagraficiCapitaleSocialeInteramenteVersato")) ? capitale : Importo()));
    e.Imposta(QStringLiteral("Rea"), testo("DatiAnagraficiCodiceCciaa", 30));
    e.Imposta(QStringLiteral("ReaNumero"),
              ValoreXbrl(QStringLiteral("DatiAnagraficiNumeroRea"), valore("DatiAnagraficiNumeroRea"), TipoValoreXbrl::Numero));
    e.Imposta(QStringLiteral("FormaGiuridica"), testo("DatiAnagraficiFormaGiuridica", 50));
    e.Imposta(QStringLiteral("Ateco2007"), Ateco(QStringLiteral("DatiAnagraficiSettoreAttivitaPrevalenteAteco"),
                                                valore("DatiAnagraficiSettoreAttivitaPrevalenteAteco")));
    e.Imposta(QStringLiteral("AppartenenzaGruppo"), flag("DatiAnagraficiAppartenenzaGruppo"));
    e.Imposta(QStringLiteral("SocietaCapogruppo"), testo("DatiAnagraficiDenominazioneSocietaCapogruppo", 50));
    e.Imposta(QStringLiteral("PaeseCapogruppo"), testo("DatiAnagraficiPaeseCapogruppo", 50));
    e.Imposta(QStringLiteral("SocietaLiquidazione"), flag("DatiAnagraficiSocietaLiquidazione"));
    e.Imposta(QStringLiteral("SocietaSocioUnico"), flag("DatiAnagraficiSocietaConSocioUnico"));
    e.Imposta(QStringLiteral("SocietaAltruiAttivita"), flag("DatiAnagraficiSocietaSottopostaAltruiAttivitaDirezioneCoordinamento"));
    e.Imposta(QStringLiteral("DenominazioneSocietaEnte"),
              testo("DatiAnagraficiDenominazioneSocietaEnteEsercitaAttivitaDirezioneCoordinamento", 60));
    e.Imposta(QStringLiteral("NumeroAlboCooperative"), testo("DatiAnagraficiNumeroIscrizioneAlboCooperative", 20));
    // Any instance type other than exactly "Abbreviato" is recorded as a full balance.
    e.Imposta(QStringLiteral("BilancioAbbreviato"), x.TipoIstanza() == u"Abbreviato" ? 1 : 0);

    c.anagrafica << ditta << sedi << cee;
}

void LeggiBilancioIstanza(const IstanzaLetta& x, const PianoConti& piano, bool lAbbreviato, bool lAttuale,
                          BilancioImportato& b)
{
    (lAttuale ? b.lAzzeraAttuale : b.lAzzeraPrecedente) = true;
    // An abridged instance files several lines under one code: the last of them in code order
    // that has a fact decides.
    QList<const VocePiano*> voci;
    for (const VocePiano& p : piano)
        voci << &p;
    // The sort is stable, so lines with equal codes keep their chart order, and the later of them
    // overwrites the earlier in the loop below.
    std::stable_sort(voci.begin(), voci.end(), [](const VocePiano* a, const VocePiano* b) {
        return a->cCodice.compare(b->cCodice, Qt::CaseInsensitive) < 0;
    });
    for (const VocePiano* p : std::as_const(voci)) {
        const QString cCodice = lAbbreviato ? p->cCodiceAbb : p->cCodice;
        const QString c = Concetto(p->cXbrl);
        // A line without a code for this layout, or without an element name, cannot be matched and
        // is skipped.
        if (cCodice.trimmed().isEmpty() || c.isEmpty())
            continue;
        if (const auto v = ImportoPeriodo(x, c, lAttuale))
            b.Imposta(cCodice, lAttuale, *v);
    }

    // Exchange result: a gain on one line, a loss (or nothing) on the other.
    if (const auto v = ImportoPeriodo(x, QStringLiteral("ProventiOneriFinanziariUtiliPerditeCambi"), lAttuale)) {
        // Exactly zero counts as a loss: for example -500 puts 500 on EC.C.17-BIS.2, and 0 puts 0
        // there.
        if (*v > Importo())
            b.Imposta(QStringLiteral("EC.C.17-BIS.1"), lAttuale, *v);
        else
            b.Imposta(QStringLiteral("EC.C.17-BIS.2"), lAttuale, v->Assoluto());
    }

    const QString cImposte = QStringLiteral("ImposteRedditoEsercizioCorrentiDifferiteAnticipate");
    // A tax concept with no fact counts as zero in the sum that SegniImposte checks.
    auto imposta = [&](const char* c) { return ImportoPeriodo(x, cImposte + QLatin1String(c), lAttuale).value_or(Importo()); };
    if (const auto s = SegniImposte(imposta("TotaleImposteRedditoEsercizioCorrentiDifferiteAnticipate"),
                                    imposta("ImposteCorrenti"), imposta("ImposteDifferite"), imposta("ImposteAnticipate"),
                                    imposta("ProventiOneriAdesioneRegimeConsolidatoFiscaleTrasparenzaFiscale"))) {
        // The deferred taxes go on E.22.b and the prepaid ones on E.22.c, but only when
        // SegniImposte returned a pair.
        b.Imposta(QStringLiteral("E.22.b"), lAttuale, s->first);
        b.Imposta(QStringLiteral("E.22.c"), lAttuale, s->second);
    }

    if (const auto v = ImportoPeriodo(x, QStringLiteral("TrattamentoFineRapportoLavoroSubordinato"), lAttuale))
        b.Imposta(QStringLiteral("PA.C.I"), lAttuale, *v);
}

} // namespace qv
