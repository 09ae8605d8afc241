/*
 * Links the check boxes of the company's Cee card and reads and saves its data from DatiDitta
 * (year dates) and DatiDittaCee (one row of corporate details). RegoleDatiCee keeps one flag per
 * CasellaCee in m_a; Imposta changes a flag and runs its rule, rules set other boxes through
 * Imposta, and a chain stops as soon as a box already holds the wanted value. Rules also switch
 * the enabled flags and call the Vuota and Fuoco handlers on dependent fields. Saving writes both
 * rows and the year's dates in ElencoEsercizi inside one Transazione.
 */
#include "companies/DatiAziendaCee.h"

#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "core/kxTransazione.h"

#include <stdexcept>

namespace qv {

namespace {

const QString ESERCIZIO = DB_ESERCIZIO;

QString Testo(const Recordset& r, QAnyStringView c)
{
    const QVariant& v = r.Campo(c);
    return v.isNull() ? QString() : v.toString();
}

// Accepts a column delivered as date-time or date; NULL goes through toDate and gives an invalid
// QDate.
QDate Data(const Recordset& r, QAnyStringView c)
{
    const QVariant& v = r.Campo(c);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

// An invalid date, as Data returns for NULL, is written back as NULL, so empty dates survive a
// load and save.
QVariant DataONull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

} // namespace

// ---- Check-box rules -----------------------------------------------------------------------

void RegoleDatiCee::Azzera()
{
    // All boxes clear; lSocietaAbilitata and lAmmLiquidatoreAbilitato start true,
    // lConsiglioAbilitato and lCollegioAbilitato false.
    m_a.fill(false);
    lSocietaAbilitata = true;
    lAmmLiquidatoreAbilitato = true;
    lConsiglioAbilitato = false;
    lCollegioAbilitato = false;
}

void RegoleDatiCee::Imposta(CasellaCee c, bool l)
{
    // Returning on an unchanged value ends the mutual calls between rules. Example: ticking
    // ccBilancioAbbreviato unticks ccBilancioNormale, whose rule asks to tick ccBilancioAbbreviato
    // again; it already is, so the chain stops.
    if (m_a[c] == l)
        return;
    m_a[c] = l;
    Regola(c);
}

// Runs the rule on the value already in m_a, which Imposta would skip because nothing changes.
void RegoleDatiCee::Applica(CasellaCee c) { Regola(c); }

void RegoleDatiCee::Regola(CasellaCee c)
{
    // Captured before the cascades below, so each branch follows the value that started the rule.
    const bool l = m_a[c];
    switch (c) {
    case ccBilancioAbbreviato:
        Imposta(ccBilancioNormale, !m_a[ccBilancioAbbreviato]);
        break;
    case ccBilancioNormale:
        Imposta(ccBilancioAbbreviato, !m_a[ccBilancioNormale]);
        break;
    case ccAppartenenza:
        lSocietaAbilitata = l;
        break;
    case ccAmmUnico:
        if (l) {
            Imposta(ccLiquidatore, false);
            Imposta(ccConsiglioAmm, false);
            Imposta(ccConsiglio, false);
        } else {
            Imposta(ccConsiglioAmm, false);
            Imposta(ccAmmUnico, false);
            if (!m_a[ccConsiglioAmm])
                Imposta(ccLiquidatore, true);
        }
        // Recomputed after the cascade, from whatever the nested rules left in m_a.
        lAmmLiquidatoreAbilitato = m_a[ccLiquidatore] || m_a[ccAmmUnico];
        break;
    case ccLiquidatore:
        if (l) {
            Imposta(ccAmmUnico, false);
            Imposta(ccConsiglioAmm, false);
        } else {
            Imposta(ccAmmUnico, false);
            Imposta(ccLiquidatore, false);
            if (!m_a[ccAmmUnico])
                Imposta(ccConsiglioAmm, true);
        }
        lAmmLiquidatoreAbilitato = m_a[ccAmmUnico] || m_a[ccLiquidatore];
        break;
    case ccConsiglioAmm:
        if (l) {
            Imposta(ccConsiglio, true);
            Imposta(ccAmmUnico, false);
            Imposta(ccLiquidatore, false);
        } else {
            Imposta(ccConsiglioAmm, false);
            Imposta(ccConsiglio, false);
            if (!m_a[ccLiquidatore])
                Imposta(ccAmmUnico, true);
        }
        lAmmLiquidatoreAbilitato = m_a[ccAmmUnico];
        // When the board is the only form left ticked, the crAmmLiquidatore field is emptied.
        if (!m_a[ccLiquidatore] && !m_a[ccAmmUnico] && m_a[ccConsiglioAmm])
            Vuota(crAmmLiquidatore);
        break;
    case ccConsiglio:
        lConsiglioAbilitato = l;
        // The board box mirrors the council box; the board's own rule then ticks the council,
        // already ticked, and the pair stops.
        Imposta(ccConsiglioAmm, l);
        // Unticking clears the expiry field; ticking moves focus there only when a Fuoco handler
        // is set.
        if (!l)
            Vuota(crScadConsiglio);
        else if (Fuoco)
            Fuoco(crScadConsiglio);
        break;
    case ccCollegioSindacale:
        // Same pattern for ccCollegioSindacale and its field crScadCollegio.
        lCollegioAbilitato = l;
        if (!l)
            Vuota(crScadCollegio);
        else if (Fuoco)
            Fuoco(crScadCollegio);
        break;
    default:
        break;
    }
}

// ---- Reading and saving ----------------------------------------------------------------------

LetturaCee LeggiDatiCee()
{
    // lRigaDitta and lRigaCee record whether each row was found.
    LetturaCee l;
    DatiCee& d = l.d;
    {
        const QString rs = QStringLiteral("rsDitta");
        GuardiaRecordset guardia(rs);
        if (ApriRecordset(ESERCIZIO, QStringLiteral("SELECT InizioEsercizio, FineEsercizio FROM DatiDitta"), adOpenStatic,
                          adLockBatchOptimistic, rs)) {
            const Recordset& r = colRecordset(rs);
            if (r.RecordCount() > 0) {
                l.lRigaDitta = true;
                d.dInizio = Data(r, u"InizioEsercizio");
                d.dFine = Data(r, u"FineEsercizio");
            }
        }
    }
    const QString rs = QStringLiteral("TabDatiDittaCee");
    GuardiaRecordset guardia(rs);
    if (!ApriRecordset(ESERCIZIO, QStringLiteral("SELECT * FROM DatiDittaCee"), adOpenStatic, adLockBatchOptimistic, rs))
        return l;
    const Recordset& r = colRecordset(rs);
    if (r.RecordCount() == 0)
        return l;
    l.lRigaCee = true;
    d.nCapitaleSociale = Importo::DaVariant(r.Campo(u"CapitaleSociale"));
    d.nCapitaleVersato = Importo::DaVariant(r.Campo(u"CapitaleVersato"));
    d.cRegistroImprese = Testo(r, u"RegistroImprese");
    d.cRea = Testo(r, u"Rea");
    d.nReaNumero = Importo::DaVariant(r.Campo(u"ReaNumero"));
    d.cNumeroAlboCooperative = Testo(r, u"NumeroAlboCooperative");
    d.cFormaGiuridica = Testo(r, u"FormaGiuridica");
    d.cAteco2007 = Testo(r, u"Ateco2007");
    d.lAppartenenzaGruppo = r.Campo(u"AppartenenzaGruppo").toBool();
    d.cSocietaCapogruppo = Testo(r, u"SocietaCapogruppo");
    d.cPaeseCapogruppo = Testo(r, u"PaeseCapogruppo");
    d.lSocietaLiquidazione = r.Campo(u"SocietaLiquidazione").toBool();
    d.lSocietaSocioUnico = r.Campo(u"SocietaSocioUnico").toBool();
    d.lSocietaAltruiAttivita = r.Campo(u"SocietaAltruiAttivita").toBool();
    d.cDenominazioneSocietaEnte = Testo(r, u"DenominazioneSocietaEnte");
    // The raw value is kept in nTipoLetto; only 0 to 2 reach nTipoAmministrazione. A stored 5
    // leaves it empty, SalvaDatiCee then does not write the column, and the 5 stays in the table.
    if (!r.Campo(u"TipoAmministrazione").isNull()) {
        l.nTipoLetto = r.Campo(u"TipoAmministrazione").toInt();
        if (*l.nTipoLetto >= 0 && *l.nTipoLetto <= 2)
            d.nTipoAmministrazione = l.nTipoLetto;
    }
    d.cAmministratore = Testo(r, u"Amministratore");
    d.dScadenzaAmministrazione = Data(r, u"ScadenzaAmministrazione");
    d.lBilancioAbbreviato = r.Campo(u"BilancioAbbreviato").toBool();
    d.cDescrizioneAttivita = Testo(r, u"DescrizioneAttivita");
    d.lConsiglioAmministrazione = r.Campo(u"ConsiglioAmministrazione").toBool();
    d.dScadenzaConsiglio = Data(r, u"ScadenzaConsiglio");
    d.cPresidenteConsiglio = Testo(r, u"PresidenteConsiglio");
    d.cAmministratoreDelegato = Testo(r, u"AmministratoreDelegato");
    // Columns Consigliere1 to Consigliere9 fill slots 0 to 8; Sindaco1 to Sindaco4 below fill
    // slots 0 to 3.
    for (int i = 0; i < 9; ++i)
        d.aConsiglieri[i] = Testo(r, QStringLiteral("Consigliere%1").arg(i + 1));
    d.lCollegioSindacale = r.Campo(u"CollegioSindacale").toBool();
    d.dScadenzaCollegio = Data(r, u"ScadenzaCollegio");
    d.cPresidenteCollegio = Testo(r, u"PresidenteCollegio");
    for (int i = 0; i < 4; ++i)
        d.aSindaci[i] = Testo(r, QStringLiteral("Sindaco%1").arg(i + 1));
    return l;
}

// Only two valid dates in the wrong order are refused; a missing date or equal dates pass.
QString VerificaDateEsercizio(const QDate& dInizio, const QDate& dFine)
{
    if (dInizio.isValid() && dFine.isValid() && dInizio > dFine)
        return MSG_DATE_INVERTITE;
    return QString();
}

void SalvaDatiCee(const DatiCee& d, const QString& cEsercizio)
{
    const QString rsDitta = QStringLiteral("TabDatiDitta");
    const QString rsCee = QStringLiteral("TabCee");
    // One guard covers both recordset names for the whole function; each is also closed once its
    // row is updated.
    GuardiaRecordset guardia(QStringList{rsDitta, rsCee});
    Transazione t(ESERCIZIO);
    {
        if (!ApriRecordset(ESERCIZIO, QStringLiteral("SELECT InizioEsercizio, FineEsercizio FROM DatiDitta"), adOpenStatic,
                           adLockOptimistic, rsDitta, true))
            throw std::runtime_error("Tabella DatiDitta non disponibile");
        Recordset& r = colRecordset(rsDitta);
        // An empty table gets a row added, so the first save creates it.
        if (r.RecordCount() == 0)
            r.AddNew();
        r.ImpostaCampo(u"InizioEsercizio", DataONull(d.dInizio));
        r.ImpostaCampo(u"FineEsercizio", DataONull(d.dFine));
        r.Update();
        ChiudiRecordset(rsDitta);

        if (!ApriRecordset(ESERCIZIO, QStringLiteral("SELECT * FROM DatiDittaCee"), adOpenStatic, adLockOptimistic, rsCee,
                           true))
            throw std::runtime_error("Tabella DatiDittaCee non disponibile");
        Recordset& c = colRecordset(rsCee);
        if (c.RecordCount() == 0)
            c.AddNew();
        c.ImpostaCampo(u"CapitaleSociale", QVariant::fromValue(d.nCapitaleSociale));
        c.ImpostaCampo(u"CapitaleVersato", QVariant::fromValue(d.nCapitaleVersato));
        c.ImpostaCampo(u"RegistroImprese", d.cRegistroImprese);
        c.ImpostaCampo(u"Rea", d.cRea);
        c.ImpostaCampo(u"ReaNumero", QVariant::fromValue(d.nReaNumero));
        c.ImpostaCampo(u"NumeroAlboCooperative", d.cNumeroAlboCooperative);
        c.ImpostaCampo(u"FormaGiuridica", d.cFormaGiuridica);
        c.ImpostaCampo(u"Ateco2007", d.cAteco2007);
        c.ImpostaCampo(u"AppartenenzaGruppo", d.lAppartenenzaGruppo);
        c.ImpostaCampo(u"SocietaCapogruppo", d.cSocietaCapogruppo);
        c.ImpostaCampo(u"PaeseCapogruppo", d.cPaeseCapogruppo);
        c.ImpostaCampo(u"SocietaLiquidazione", d.lSocietaLiquidazione);
        c.ImpostaCampo(u"SocietaSocioUnico", d.lSocietaSocioUnico);
        c.ImpostaCampo(u"SocietaAltruiAttivita", d.lSocietaAltruiAttivita);
        c.ImpostaCampo(u"DenominazioneSocietaEnte", d.cDenominazioneSocietaEnte);
        if (d.nTipoAmministrazione)
            c.ImpostaCampo(u"TipoAmministrazione", *d.nTipoAmministrazione);
        c.ImpostaCampo(u"Amministratore", d.cAmministratore);
        c.ImpostaCampo(u"ScadenzaAmministrazione", DataONull(d.dScadenzaAmministrazione));
        c.ImpostaCampo(u"BilancioAbbreviato", d.lBilancioAbbreviato);
        c.ImpostaCampo(u"DescrizioneAttivita", d.cDescrizioneAttivita);
        c.ImpostaCampo(u"ConsiglioAmministrazione", d.lConsiglioAmministrazione);
        c.ImpostaCampo(u"ScadenzaConsiglio", DataONull(d.dScadenzaConsiglio));
        c.ImpostaCampo(u"PresidenteConsiglio", d.cPresidenteConsiglio);
        c.ImpostaCampo(u"AmministratoreDelegato", d.cAmministratoreDelegato);
        for (int i = 0; i < 9; ++i)
            c.ImpostaCampo(QStringLiteral("Consigliere%1").arg(i + 1), d.aConsiglieri[i]);
        c.ImpostaCampo(u"CollegioSindacale", d.lCollegioSindacale);
        c.ImpostaCampo(u"ScadenzaCollegio", DataONull(d.dScadenzaCollegio));
        c.ImpostaCampo(u"PresidenteCollegio", d.cPresidenteCollegio);
        for (int i = 0; i < 4; ++i)
            c.ImpostaCampo(QStringLiteral("Sindaco%1").arg(i + 1), d.aSindaci[i]);
        c.Update();
        ChiudiRecordset(rsCee);

        // The year's row of the company's list of years: the last write before the commit.
        EseguiSQL(DB_DATI_GENERALI,
                  QStringLiteral("UPDATE ElencoEsercizi SET InizioEsercizio = ?, FineEsercizio = ? WHERE Codice = ?"),
                  {DataONull(d.dInizio), DataONull(d.dFine), cEsercizio});
    }
    // Nothing is committed before this line; a throw from any step above, a missing table
    // included, leaves the transaction unconfirmed.
    t.Conferma();
}

} // namespace qv
