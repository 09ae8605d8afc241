/*
 * Holds the three line schedules of the notes: guarantees, origin of equity and the five-year
 * shares. Their definitions are built once into a static list, and MotoreRighe copies the one for
 * its type. Carica reads the catalogue row and filters the line's tags through CaricaDa. It then
 * loads the stored values and, depending on the type, the balance amounts or the non-distributable
 * quota. Salva writes the tagged slots, plus the quota as an exception row, in one transaction.
 */
#include "notes/schedules/SchedaRighe.h"

#include "balance/ArchivioBilancio.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "notes/schedules/ValoriNote.h"

namespace qv {

namespace {

// A builds an amount field and T a text field. They differ only in the lTesto flag.
CampoRighe A(const char* cControllo, const char* cCaption) { return {QString::fromLatin1(cControllo), QString::fromUtf8(cCaption), false}; }
CampoRighe T(const char* cControllo, const char* cCaption) { return {QString::fromLatin1(cControllo), QString::fromUtf8(cCaption), true}; }

// The guarantees have 4 fields and a fifth slot for the total. Origin has 6 fields but only 5
// slots: its non-distributable quota at index 5 is never bound to a tag, and is loaded and stored
// as an exception row. The five-year schedule has one field and one slot.
QList<DefinizioneRighe> Definizioni()
{
    return {
        {TipoRighe::GaranzieReali,
         QStringLiteral("frmSchedaGaranzieReali"),
         QStringLiteral("Garanzie Reali"),
         QStringLiteral("Debito Assistito da Garanzie Reali"),
         QStringLiteral("GaranzieReali"),
         {A("txtIpoteche", "Debiti assistiti da ipoteche"), A("txtPegni", "Debiti assistiti da pegni"),
          A("txtPrivilegi", "Debiti assistiti da privilegi speciali"), A("txtNonReali", "Debiti non assistiti da garanzie reali")},
         5},
        {TipoRighe::OriginePatrimonio,
         QStringLiteral("frmSchedaOriginePatrimonio"),
         QStringLiteral("Origine, possibilità di utilizzo e distribuibilità delle voci di patrimonio netto"),
         QStringLiteral("Origine Voce di Patrimonio Netto"),
         QStringLiteral("OriginePatrimonio"),
         {T("txtOrigine", "Origine / natura"), T("txtUtilizzazione", "Possibilità di utilizzazione"),
          A("txtQuota", "Quota disponibile"), A("txtPerdite", "per copertura perdite"), A("txtRagioni", "per altre ragioni"),
          A("txtNonDistribuibile", "Quota non distribuibile")},
         5},
        {TipoRighe::CreditiDebiti,
         QStringLiteral("frmSchedaCreditiFinanziarieDebiti"),
         QString(),
         QString(),
         QStringLiteral("CreditiDebiti"),
         {A("txt5Anni", "Quota scadente oltre i 5 anni")},
         1},
    };
}

const QList<DefinizioneRighe>& Tutte()
{
    // Built on first use and kept for the whole program, so returned references and pointers stay
    // valid.
    static const QList<DefinizioneRighe> l = Definizioni();
    return l;
}

} // namespace

// A type not in the list yields the guarantees' definition.
const DefinizioneRighe& DefinizioneRigheDi(TipoRighe t)
{
    for (const DefinizioneRighe& d : Tutte())
        if (d.tipo == t)
            return d;
    return Tutte().first();
}

const DefinizioneRighe* DefinizioneRigheDelForm(const QString& cForm)
{
    for (const DefinizioneRighe& d : Tutte())
        if (d.cForm == cForm)
            return &d;
    return nullptr;
}

// The suffixes are appended to the line's code, for example cCodice + ".b", to read the share due
// beyond the year. An unknown Mastro gives empty suffixes, and those shares then stay zero.
TestiCinqueAnni TestiCreditiDebiti(const QString& cMastro)
{
    // The chart files the shares due within and beyond the year of every item as its ".a" and
    // ".b" sub-codes.
    const QString a = QStringLiteral(".a"), b = QStringLiteral(".b");
    if (cMastro == u"Finanziarie")
        return {QStringLiteral("Crediti Immobilizzati (quote scadenti oltre 5 anni)"),
                QStringLiteral("Crediti Immobilizzati (quote scadenti oltre 5 anni)"), a, b};
    if (cMastro == u"Crediti")
        return {QStringLiteral("Crediti Iscritti Attivo Circolante (quote oltre 5 anni)"),
                QStringLiteral("Crediti Iscritti Attivo Circolante (quote oltre 5 anni)"), a, b};
    if (cMastro == u"Debiti")
        return {QStringLiteral("Debiti (quote scadenti oltre 5 anni)"), QStringLiteral("Debiti (quote scadenti oltre 5 anni)"), a, b};
    return {};
}

QStringList TagGaranzie(const QStringList& aTag, const QString& cMastro, const QString& cFiltro)
{
    // An empty Mastro under "Ese" makes the word empty, and then no tag is kept. Tags keep their
    // original order.
    const QString cParola = cFiltro == u"Ese" ? cMastro : QStringLiteral("Ammontare");
    const bool lSenzaConvertibili = cMastro == u"Obbligazioni";
    QStringList r;
    for (const QString& t : aTag) {
        if (cParola.isEmpty() || !t.contains(cParola, Qt::CaseInsensitive))
            continue;
        if (lSenzaConvertibili && t.contains(QLatin1String("Convertibili"), Qt::CaseInsensitive))
            continue;
        r << t;
    }
    return r;
}

// Tags get one entry per slot, and amounts and texts one entry per field.
MotoreRighe::MotoreRighe(TipoRighe tipo, int nScheda, QString cParametro, QString cCodiceRiga)
    : m_def(DefinizioneRigheDi(tipo)), m_nScheda(nScheda), m_cParametro(std::move(cParametro)), m_cCodiceRiga(std::move(cCodiceRiga))
{
    m_aTag = QStringList(m_def.nSlot);
    m_aImporti = QList<Importo>(m_def.campi.size());
    m_aTesti = QStringList(m_def.campi.size());
}

InsiemeRegoleMovimenti MotoreRighe::Regole() const
{
    switch (m_def.tipo) {
    case TipoRighe::GaranzieReali:
        return InsiemeRegoleMovimenti::GaranzieReali;
    case TipoRighe::OriginePatrimonio:
        return InsiemeRegoleMovimenti::OriginePatrimonio;
    case TipoRighe::CreditiDebiti:
        break;
    }
    return InsiemeRegoleMovimenti::CreditiDebiti;
}

// The tags are filtered before binding: guarantees through TagGaranzie, and origin drops any tag
// containing "Disponibilita". The balance tag, the current balance and the five-year balances are
// not reset here.
void MotoreRighe::CaricaDa(const QString& cCodice, const QString& cMastro, const QStringList& aTag)
{
    m_cCodice = cCodice;
    m_cMastro = cMastro;
    QStringList tag = aTag;
    if (m_def.tipo == TipoRighe::GaranzieReali)
        tag = TagGaranzie(aTag, cMastro, m_cParametro);
    else if (m_def.tipo == TipoRighe::OriginePatrimonio)
        tag.removeIf([](const QString& t) { return t.contains(QLatin1String("Disponibilita"), Qt::CaseInsensitive); });
    m_aTag = LegameMovimenti(Regole(), m_def.nSlot, {cCodice, m_nScheda}).Lega(tag);
    m_aImporti.fill(Importo());
    m_aTesti.fill(QString());
    m_totaleCaricato = Importo();
}

void MotoreRighe::Carica(long nId)
{
    const std::optional<RigaCampi> r =
        LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT * FROM ") + m_def.cTabella + QStringLiteral(" WHERE ID = ?"),
                       {qlonglong(nId)});
    const QString cMastro = r ? r->Testo(QStringLiteral("Mastro")) : QString();
    // The guarantees take their code from the notes row they were opened from, not from the
    // catalogue row.
    const QString cCodice = m_def.tipo == TipoRighe::GaranzieReali ? m_cCodiceRiga
                            : r                                      ? r->Testo(QStringLiteral("CodiceCee"))
                                                                     : QString();
    CaricaDa(cCodice, cMastro, cCodice.isEmpty() ? QStringList() : TagMovimentiDelCodice(cCodice));
    // Slots inside the field range load a text or an amount according to lTesto. The one slot past
    // them, the guarantees' total, goes to m_totaleCaricato.
    for (int i = 0; i < m_def.nSlot; ++i) {
        const std::optional<RigaNI> v = LeggiRigaNI(DB_ESERCIZIO, m_aTag[i]);
        if (!v)
            continue;
        if (i < m_def.campi.size() && m_def.campi[i].lTesto)
            m_aTesti[i] = v->cStringa;
        else if (i < m_def.campi.size())
            m_aImporti[i] = v->importo;
        else
            m_totaleCaricato = v->importo;
    }
    if (m_def.tipo == TipoRighe::OriginePatrimonio) {
        m_cTagBilancio.clear();
        // When there is no chart row, the tag stays empty and the non-distributable quota is
        // disabled. Otherwise the text is kept from its ninth character on.
        if (const auto x = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT Xbrl FROM PianoContiCee WHERE CodiceCee = ?"), {cCodice}))
            m_cTagBilancio = x->Testo(QStringLiteral("Xbrl")).mid(8);
        m_attuale = Arrotonda(ImportoBilancioAttuale(cCodice), 0);
        // With no exception row, the quota is zero.
        m_aImporti[NON_DISTRIBUIBILE] = LeggiEccezioneNI(DB_ESERCIZIO, m_cTagBilancio).value_or(Importo());
    } else if (m_def.tipo == TipoRighe::CreditiDebiti) {
        const TestiCinqueAnni t = TestiCreditiDebiti(m_cParametro);
        const auto intero = [](Importo i) { return Arrotonda(i, 0); };
        // Previous, current, within-the-year and beyond-the-year amounts, each rounded to whole
        // units.
        m_saldi = {intero(ImportoBilancioPrecedente(cCodice)), intero(ImportoBilancioAttuale(cCodice)),
                   t.cEntro.isEmpty() ? Importo() : intero(ImportoBilancioAttuale(cCodice + t.cEntro)),
                   t.cOltre.isEmpty() ? Importo() : intero(ImportoBilancioAttuale(cCodice + t.cOltre))};
    }
}

void MotoreRighe::ImpostaAmmontare(int n, Importo v)
{
    if (n >= 0 && n < m_aImporti.size())
        m_aImporti[n] = v;
}

void MotoreRighe::ImpostaTesto(int n, const QString& c)
{
    if (n >= 0 && n < m_aTesti.size())
        m_aTesti[n] = c;
}

// Only the secured debts are summed; field 3, debts without real guarantees, is left out. Example:
// 100 + 50 + 0 = 150.
Importo MotoreRighe::Totale() const
{
    return Ammontare(0) + Ammontare(1) + Ammontare(2);
}

// Example: an available quota of 100 against a non-distributable quota of 150 is excessive.
// Without a balance tag the result is always false.
bool MotoreRighe::QuotaEccessiva() const
{
    return QuotaNonDistribuibileAbilitata() && Ammontare(QUOTA) < Ammontare(NON_DISTRIBUIBILE);
}

bool MotoreRighe::CinqueAnniEccessivo() const
{
    // Checked only when slot 0 is bound to a tag, against the rounded share due beyond the year.
    return !TagSlot(0).isEmpty() && Ammontare(0) > m_saldi.oltre;
}

int MotoreRighe::SchedaDiSalvataggio() const
{
    // Origin of equity stores under 62 when the line's Mastro is "PA.A." and under 63 otherwise.
    if (m_def.tipo == TipoRighe::OriginePatrimonio)
        return m_cMastro == u"PA.A." ? 62 : 63;
    return m_nScheda;
}

void MotoreRighe::Salva()
{
    const int nScheda = SchedaDiSalvataggio();
    QList<ValoreNI> valori;
    for (int i = 0; i < m_def.nSlot; ++i) {
        const QString& cTag = m_aTag[i];
        if (cTag.isEmpty())
            continue;
        const auto importo = [&](Importo v) { valori << ValoreNI{cTag, ColonnaNI::Importo, QVariant::fromValue(v)}; };
        // The total slot stores Totale() recomputed from the fields, not the loaded total. Text
        // fields also write a zero Importo. For origin, amount fields clear their Stringa.
        if (i >= m_def.campi.size()) {
            importo(Totale());
        } else if (m_def.campi[i].lTesto) {
            valori << ValoreNI{cTag, ColonnaNI::Stringa, m_aTesti[i]};
            importo(Importo());
        } else {
            importo(m_aImporti[i]);
            if (m_def.tipo == TipoRighe::OriginePatrimonio)
                valori << ValoreNI{cTag, ColonnaNI::Stringa, QString()};
        }
    }
    Transazione t(DB_ESERCIZIO);
    ScriviValoriNI(DB_ESERCIZIO, nScheda, valori);
    // The quota is written under the same card and in the same transaction. With an empty balance
    // tag it is still passed as it stands.
    if (m_def.tipo == TipoRighe::OriginePatrimonio)
        ScriviEccezioneNI(DB_ESERCIZIO, m_cTagBilancio, nScheda, m_aImporti[NON_DISTRIBUIBILE]);
    t.Conferma();
}

} // namespace qv
