/*
 * Holds the three movement schedules of the notes: fixed assets, equity and provisions. Their
 * definitions are built once into a static list, and MotoreMovimenti copies the one for its type.
 * A card is used in this order: construct the engine, then load it through Carica, CaricaVoce or
 * CaricaDa, since each loading resets the fields and labels. Then change fields, call Verifica or
 * Suggerisci, and finally Salva. Verifica writes the computed labels into m_aEtichette, and Salva
 * stores those labels, which is why Salva calls Verifica first.
 */
#include "notes/schedules/SchedaMovimenti.h"

#include "balance/ArchivioBilancio.h"
#include "core/kxCartellaDati.h"
#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "notes/schedules/ValoriNote.h"

#include <algorithm>

namespace qv {

namespace {

// Control names are read as Latin-1 and captions as UTF-8, so captions may hold non-ASCII text.
SlotMovimenti S(TipoSlotMovimenti t, const char* cControllo, const char* cCaption, const char* cDidascalia)
{
    return {t, QString::fromLatin1(cControllo), QString::fromUtf8(cCaption), QString::fromUtf8(cDidascalia)};
}

// Slot positions matter, because Verifica and Suggerisci address fields by index. Fixed assets
// have 12 slots: fields 0 to 10, then label 11. Provisions have 4 slots: fields 0 to 2, then label
// 3. Equity has five fields and no label. aSegni has one entry per input field.
QList<DefinizioneMovimenti> Definizioni()
{
    using T = TipoSlotMovimenti;
    // Slots 0 to 3 are Precedente. Their ImportoPrec is the start-of-year field, and their Importo
    // is the end-of-year label that Verifica computes and Salva stores.
    DefinizioneMovimenti imm{TipoMovimenti::Immobilizzazioni,
                             QStringLiteral("frmSchedaImmobilizzazioni"),
                             QStringLiteral("Scheda Immobilizzazioni"),
                             QString(),
                             QStringLiteral("Immobilizzazioni"),
                             11,
                             {
                                 S(T::Precedente, "txtCosto", "Costo anno precedente", "Costo storico"),
                                 S(T::Precedente, "txtRivalutazioni", "Rivalutazioni anno precedente", "Rivalutazioni"),
                                 S(T::Precedente, "txtAmmortamenti", "Ammortamenti anno precedente", "Ammortamenti (Fondo ammortamento)"),
                                 S(T::Precedente, "txtSvalutazioni", "Svalutazioni anno precedente", "Svalutazioni"),
                                 S(T::Campo, "txtAcquisizioni", "Acquisizioni anno attuale", "Incrementi per acquisizioni"),
                                 S(T::Campo, "txtSpostamenti", "Spostamenti anno attuale", "Riclassifiche (del valore di bilancio)"),
                                 S(T::Campo, "txtAlienazioni", "Alienazioni anno attuale", "Decrementi per alienazioni o dismissioni"),
                                 S(T::Campo, "txtRivalutazioni2", "Rivalutazioni anno attuale", "Rivalutazioni effettuate nell'esercizio"),
                                 S(T::Campo, "txtAmmortamenti2", "Ammortamenti anno attuale", "Ammortamento dell'esercizio"),
                                 S(T::Campo, "txtSvalutazioni2", "Svalutazioni anno attuale", "Svalutazioni effettuate nell'esercizio"),
                                 S(T::Campo, "txtAltre", "Altre Variazioni anno attuale", "Altre Variazioni"),
                                 S(T::Etichetta, "etcLabel_11", "", "Totale Variazioni"),
                             },
                             // cost, revaluations, depreciation, write-downs; acquisitions,
                             // reclassifications, disposals, revaluations, depreciation,
                             // write-downs and other changes of the year
                             {1, 1, -1, -1, 1, 1, -1, 1, -1, -1, 1}};
    DefinizioneMovimenti pat{TipoMovimenti::Patrimonio,
                             QStringLiteral("frmSchedaPatrimonio"),
                             QStringLiteral("Scheda Patrimonio netto"),
                             QStringLiteral("Variazioni Voce Patrimonio Netto"),
                             QStringLiteral("OriginePatrimonio"),
                             5,
                             {
                                 S(T::Campo, "txtDividendi", "Attribuzione di dividendi", "Attribuzione di dividendi"),
                                 S(T::Campo, "txtDestinazioni", "Altre destinazioni", "Altre destinazioni"),
                                 S(T::Campo, "txtIncrementi", "Incrementi", "Incrementi"),
                                 S(T::Campo, "txtDecrementi", "Decrementi", "Decrementi"),
                                 S(T::Campo, "txtRiclassifiche", "Riclassifiche", "Riclassifiche"),
                             },
                             // Dividends and decreases lower the line; other destinations and
                             // reclassifications are amounts with their own sign.
                             {-1, 1, 1, -1, 1}};
    DefinizioneMovimenti fon{TipoMovimenti::Fondi,
                             QStringLiteral("frmSchedaFondi"),
                             QStringLiteral("Scheda Fondi"),
                             QStringLiteral("Variazione Fondi"),
                             QStringLiteral("Fondi"),
                             3,
                             {
                                 S(T::Campo, "txtAccantonamento", "Accantonamento nell'esercizio", "Accantonamento nell'esercizio"),
                                 S(T::Campo, "txtUtilizzo", "Utilizzo nell'esercizio", "Utilizzo nell'esercizio"),
                                 S(T::Campo, "txtAltre", "Altre variazioni", "Altre Variazioni"),
                                 S(T::Etichetta, "etcLabel_3", "", "Totale Variazioni"),
                             },
                             // accrual, use, other changes
                             {1, -1, 1}};
    // The order matters: DefinizioneMovimentiDi falls back to the first entry, fixed assets.
    return {imm, pat, fon};
}

const QList<DefinizioneMovimenti>& Tutte()
{
    // Built on first use and kept for the whole program. The pointer returned by
    // DefinizioneMovimentiDelForm therefore stays valid.
    static const QList<DefinizioneMovimenti> l = Definizioni();
    return l;
}

} // namespace

// A linear search. A type not in the list yields the fixed-asset definition rather than an error.
const DefinizioneMovimenti& DefinizioneMovimentiDi(TipoMovimenti t)
{
    for (const DefinizioneMovimenti& d : Tutte())
        if (d.tipo == t)
            return d;
    return Tutte().first();
}

const DefinizioneMovimenti* DefinizioneMovimentiDelForm(const QString& cForm)
{
    for (const DefinizioneMovimenti& d : Tutte())
        if (d.cForm == cForm)
            return &d;
    return nullptr;
}

// Only these three exact codes are recognised. Any other Mastro yields empty texts.
TestiFamiglia TestiImmobilizzazioni(const QString& cMastro)
{
    if (cMastro == u"AT.B.I")
        return {QStringLiteral("AT.B.I - Immobilizzazioni Immateriali"), QStringLiteral("Immobilizzazioni Immateriali")};
    if (cMastro == u"AT.B.II")
        return {QStringLiteral("AT.B.II - Immobilizzazioni Materiali"), QStringLiteral("Immobilizzazioni Materiali")};
    if (cMastro == u"AT.B.III")
        return {QStringLiteral("AT.B.III - Immobilizzazioni Finanziarie"), QStringLiteral("Immobilizzazioni Finanziarie")};
    return {};
}

// Tags and labels get one entry per slot, and values get one entry per input field. For fixed
// assets that is 12, 11 and 12 entries.
MotoreMovimenti::MotoreMovimenti(TipoMovimenti tipo, int nScheda, QString cMastro)
    : m_def(DefinizioneMovimentiDi(tipo)), m_nScheda(nScheda), m_cMastro(std::move(cMastro))
{
    m_aTag = QStringList(m_def.slot.size());
    m_aValori = QList<Importo>(m_def.nCampi);
    m_aEtichette = QList<Importo>(m_def.slot.size());
}

InsiemeRegoleMovimenti MotoreMovimenti::Regole() const
{
    switch (m_def.tipo) {
    case TipoMovimenti::Immobilizzazioni:
        return InsiemeRegoleMovimenti::Immobilizzazioni;
    case TipoMovimenti::Patrimonio:
        return InsiemeRegoleMovimenti::Patrimonio;
    case TipoMovimenti::Fondi:
        break;
    }
    // Provisions use the abridged rules only when the constructor's Mastro is exactly "FondoAbb".
    return m_cMastro == u"FondoAbb" ? InsiemeRegoleMovimenti::FondiAbbreviato : InsiemeRegoleMovimenti::Fondi;
}

// Binds the slots to tags through the schedule's rules, the line code and the card number. It then
// zeroes fields, labels and the loaded cost. The balance amounts are left as they were, so they
// must be set afterwards through ImpostaBilancio.
void MotoreMovimenti::CaricaDa(const QString& cCodice, const QStringList& aTag)
{
    m_cCodice = cCodice;
    m_aTag = LegameMovimenti(Regole(), int(m_def.slot.size()), {cCodice, m_nScheda}).Lega(aTag);
    m_aValori.fill(Importo());
    m_aEtichette.fill(Importo());
    m_costoCaricato = Importo();
}

void MotoreMovimenti::Carica(long nId)
{
    // A missing row gives an empty code, no tags and therefore no stored values. The line's Mastro
    // is read only for equity, where SchedaDiSalvataggio chooses the card from it.
    const std::optional<RigaCampi> r =
        LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT * FROM ") + m_def.cTabella + QStringLiteral(" WHERE ID = ?"),
                       {qlonglong(nId)});
    const QString cCodice = r ? r->Testo(QStringLiteral("CodiceCee")) : QString();
    m_cDenominazione = r ? r->Testo(QStringLiteral("Denominazione")) : QString();
    m_cMastroVoce = r && m_def.tipo == TipoMovimenti::Patrimonio ? r->Testo(QStringLiteral("Mastro")) : QString();
    CaricaDa(cCodice, cCodice.isEmpty() ? QStringList() : TagMovimentiDelCodice(cCodice));
    CaricaValori();
    ImpostaBilancio(ImportoBilancioPrecedente(cCodice), ImportoBilancioAttuale(cCodice));
    // Recorded after loading as the baseline for Suggerisci, which flags the cost field only if
    // its recomputed value differs from this one.
    m_costoCaricato = Valore(0);
}

// The balance amounts are not touched here. They keep their earlier values, which are zero after
// construction.
void MotoreMovimenti::CaricaVoce(const QString& cCodice)
{
    m_cDenominazione.clear();
    m_cMastroVoce.clear();
    CaricaDa(cCodice, cCodice.isEmpty() ? QStringList() : TagMovimentiDelCodice(cCodice));
    CaricaValori();
    m_costoCaricato = Valore(0);
}

bool MotoreMovimenti::ConDati() const
{
    // Looks only at the input fields. Stored labels do not count as data.
    return std::any_of(m_aValori.cbegin(), m_aValori.cend(), [](const Importo& v) { return !v.Zero(); });
}

// A tag with no stored row leaves that slot at the zero set by CaricaDa. A Precedente row feeds
// two things: its previous-year amount goes to the field and its current amount to the end-of-year
// label.
void MotoreMovimenti::CaricaValori()
{
    for (int i = 0; i < m_def.slot.size(); ++i) {
        const std::optional<RigaNI> v = LeggiRigaNI(DB_ESERCIZIO, m_aTag[i]);
        if (!v)
            continue;
        switch (m_def.slot[i].tipo) {
        case TipoSlotMovimenti::Campo:
            m_aValori[i] = v->importo;
            break;
        case TipoSlotMovimenti::Precedente:
            m_aValori[i] = v->importoPrec;
            m_aEtichette[i] = v->importo;
            break;
        case TipoSlotMovimenti::Etichetta:
            m_aEtichette[i] = v->importo;
            break;
        }
    }
}

// An out-of-range index is ignored, so labels cannot be set through this method.
void MotoreMovimenti::ImpostaValore(int nCampo, Importo v)
{
    if (nCampo >= 0 && nCampo < m_aValori.size())
        m_aValori[nCampo] = v;
}

void MotoreMovimenti::ImpostaBilancio(Importo precedente, Importo attuale)
{
    // Compared as the card shows them: in whole units.
    m_precedente = Arrotonda(precedente, 0);
    m_attuale = Arrotonda(attuale, 0);
}

// Sums are signed by aSegni. For fixed assets, cost 1000, revaluations 0, depreciation 300 and
// write-downs 0 give an opening of 1000 - 300 = 700. The warnings compare against balance amounts
// rounded to whole units, while the fields are not rounded.
VerificaMovimenti MotoreMovimenti::Verifica()
{
    const auto a = [this](int i) { return Valore(i); };
    const auto somma = [&](int nDa, int nA) { return m_def.Somma(nDa, nA, a); };
    VerificaMovimenti v;
    switch (m_def.tipo) {
    case TipoMovimenti::Immobilizzazioni:
        v.apertura = somma(0, 4);
        v.totale = somma(4, m_def.nCampi);
        v.chiusura = v.apertura + v.totale;
        v.lAvvisoPrecedente = m_precedente != v.apertura;
        v.lAvvisoAttuale = m_attuale != v.chiusura;
        // Other changes lower the fund, so that the end values give the closing value.
        v.fineEsercizio = {a(0) + a(4) - a(6) + a(5), a(1) + a(7), a(2) + a(8) - a(10), a(3) + a(9)};
        // These writes replace the loaded labels, so after Verifica ValoreEtichetta reports
        // computed values.
        for (int i = 0; i < 4; ++i)
            m_aEtichette[i] = v.fineEsercizio[i];
        m_aEtichette[11] = v.totale;
        break;
    case TipoMovimenti::Patrimonio:
        // Equity has no opening check. Example: a previous balance of 5000, dividends of 1000 and
        // increases of 300 close at 5000 - 1000 + 300 = 4300.
        v.chiusura = m_precedente + somma(0, m_def.nCampi);
        v.lAvvisoAttuale = m_attuale != v.chiusura;
        break;
    case TipoMovimenti::Fondi:
        v.totale = somma(0, m_def.nCampi);
        v.chiusura = m_precedente + v.totale;
        v.lAvvisoAttuale = m_attuale != v.chiusura;
        // Slot 3 is the provisions' total label.
        m_aEtichette[3] = v.totale;
        break;
    }
    return v;
}

// Applies to fixed assets only; other schedules get an empty suggestion. The cost is derived so
// that the opening equals the previous balance P exactly. With P 700, revaluations 0, depreciation
// 300 and write-downs 0, the cost is 1000.
SuggerimentoMovimenti MotoreMovimenti::Suggerisci()
{
    SuggerimentoMovimenti s;
    if (m_def.tipo != TipoMovimenti::Immobilizzazioni)
        return s;
    const Importo P = m_precedente, C = m_attuale;
    const Importo costo = P - Valore(1) + Valore(2) + Valore(3);
    ImpostaValore(0, costo);
    if (costo != m_costoCaricato) {
        s.aCampiCambiati << 0;
        s.lVerifica = true;
    }
    const auto cambia = [this, &s](int n, Importo v) {
        ImpostaValore(n, v);
        s.aCampiCambiati << n;
        s.lVerifica = true;
    };
    // The field is overwritten, not added to. Example with P 1000, C 900 and depreciation of the
    // year 50: d = 50 - 100 = -50, so disposals become 50. With depreciation 150, d = 50 and
    // acquisitions become 50. When C equals P, only the cost can change.
    if (C > P) {
        cambia(4, C - P);
    } else if (C < P) {
        if (Valore(8).Zero()) {
            cambia(8, P - C);
        } else {
            const Importo d = Valore(8) + C - P;
            if (d > Importo())
                cambia(4, d);
            else
                cambia(6, -d);
        }
    }
    return s;
}

QDate MotoreMovimenti::DataInizio(const QDate& dInizioEsercizio) const
{
    // The fixed assets show the balance of the day before the year begins.
    return m_def.tipo == TipoMovimenti::Immobilizzazioni ? dInizioEsercizio.addDays(-1) : dInizioEsercizio;
}

int MotoreMovimenti::SchedaDiSalvataggio() const
{
    // Equity is stored under 60 when the line's Mastro is "PA.A." and under 61 otherwise. The
    // other schedules use the card number given to the constructor.
    if (m_def.tipo == TipoMovimenti::Patrimonio)
        return m_cMastroVoce == u"PA.A." ? 60 : 61;
    return m_nScheda;
}

void MotoreMovimenti::Salva()
{
    // The computed labels store what the check gives for the fields as they stand.
    Verifica();
    const int nScheda = SchedaDiSalvataggio();
    QList<ValoreNI> valori;
    // Slots without a tag are not written. A Precedente slot writes two columns: the field goes to
    // ImportoPrec and its computed end label to Importo.
    for (int i = 0; i < m_def.slot.size(); ++i) {
        if (m_aTag[i].isEmpty())
            continue;
        const auto importo = [&](ColonnaNI c, Importo v) { valori << ValoreNI{m_aTag[i], c, QVariant::fromValue(v)}; };
        switch (m_def.slot[i].tipo) {
        case TipoSlotMovimenti::Campo:
            importo(ColonnaNI::Importo, Valore(i));
            break;
        case TipoSlotMovimenti::Precedente:
            importo(ColonnaNI::ImportoPrec, Valore(i));
            importo(ColonnaNI::Importo, m_aEtichette[i]);
            break;
        case TipoSlotMovimenti::Etichetta:
            importo(ColonnaNI::Importo, m_aEtichette[i]);
            break;
        }
    }
    // The depreciation and write-downs of the balance come from these rows: both are stored or
    // neither.
    Transazione t(DB_ESERCIZIO);
    // Written under the card chosen by SchedaDiSalvataggio, not necessarily the constructor's
    // number.
    ScriviValoriNI(DB_ESERCIZIO, nScheda, valori);
    if (m_def.tipo == TipoMovimenti::Immobilizzazioni) {
        PassoOperazione(QStringLiteral("SchedaMovimenti.Valori"));
        RicalcolaVociDerivate();
    }
    // Reached only when every write succeeded. An exception before this point leaves the
    // transaction unconfirmed.
    t.Conferma();
}

} // namespace qv
