#pragma once
// The line schedules of the notes: debts secured by real guarantees (67, 167), origin and use
// of equity items (62) and receivables and payables beyond five years (21, 22, 23). Each works
// over a catalogue of lines of the year database; a line's card shows a few values, each bound
// to a tag of the line by the rules of its schedule, and stores them in NIUfficiale. One engine
// serves the three from their definitions; the form shows what it holds.

#include "core/Importo.h"
#include "notes/schedules/RegoleMovimenti.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

enum class TipoRighe { GaranzieReali, OriginePatrimonio, CreditiDebiti };

struct CampoRighe {
    QString cControllo;
    QString cCaption;
    bool lTesto = false;  // a text stored in Stringa; else an amount stored in Importo
};

struct DefinizioneRighe {
    TipoRighe tipo;
    QString cForm;
    QString cCaption;
    QString cCornice;
    QString cTabella;
    QList<CampoRighe> campi;  // the input fields, field index = slot index
    int nSlot = 0;            // tag slots (fields bound to tags, then the total)
};

const DefinizioneRighe& DefinizioneRigheDi(TipoRighe t);
const DefinizioneRighe* DefinizioneRigheDelForm(const QString& cForm);

// The texts and sub-codes of the five-year schedule by "Mastro"; empty when unknown.
struct TestiCinqueAnni {
    QString cCaption;
    QString cTitolo;
    QString cEntro;  // suffix of the share due within the year
    QString cOltre;  // suffix of the share due beyond it
};
TestiCinqueAnni TestiCreditiDebiti(const QString& cMastro);

// The tags a guarantees line looks at: those of the notes row that hold the line's word (with
// "Filtro" "Ese"), or that hold "Ammontare" (the abridged schedule); the bonds' line never
// takes the convertible bonds' tags.
QStringList TagGaranzie(const QStringList& aTag, const QString& cMastro, const QString& cFiltro);

// The balance amounts a five-year card shows, in whole units.
struct SaldiCinqueAnni {
    Importo precedente, attuale, entro, oltre;
    Importo Variazione() const { return attuale - precedente; }
};

class MotoreRighe {
public:
    // cParametro: "Filtro" for the guarantees, "Mastro" for the five-year schedule; cCodiceRiga:
    // the code of the notes row the guarantees were opened from.
    MotoreRighe(TipoRighe tipo, int nScheda, QString cParametro, QString cCodiceRiga = QString());

    const DefinizioneRighe& Definizione() const { return m_def; }

    // Loads the catalogue line nId: its code, its tags, the stored values and the balance
    // amounts the card shows. Throws ErroreDatabase.
    void Carica(long nId);
    // The tags of the slots from the line's code (or word) and tags given.
    void CaricaDa(const QString& cCodice, const QString& cMastro, const QStringList& aTag);

    const QString& Codice() const { return m_cCodice; }
    const QString& Mastro() const { return m_cMastro; }
    QString TagSlot(int n) const { return m_aTag.value(n); }

    Importo Ammontare(int n) const { return m_aImporti.value(n); }
    void ImpostaAmmontare(int n, Importo v);
    QString Testo(int n) const { return m_aTesti.value(n); }
    void ImpostaTesto(int n, const QString& c);
    Importo TotaleCaricato() const { return m_totaleCaricato; }

    // Guarantees: the secured debts (ipoteche, pegni, privilegi).
    Importo Totale() const;

    // Origin of equity: the item's balance-sheet tag (empty: the quota cannot be kept), its
    // current balance, the residual quota, and whether the quota exceeds the available one.
    const QString& TagBilancio() const { return m_cTagBilancio; }
    void ImpostaTagBilancio(const QString& c) { m_cTagBilancio = c; }
    bool QuotaNonDistribuibileAbilitata() const { return !m_cTagBilancio.isEmpty(); }
    Importo BilancioAttuale() const { return m_attuale; }
    static Importo Residua(Importo quota, Importo nonDistribuibile) { return quota - nonDistribuibile; }
    bool QuotaEccessiva() const;

    // Five years: the balance amounts, and whether the typed amount exceeds the share due
    // beyond the year.
    const SaldiCinqueAnni& Saldi() const { return m_saldi; }
    void ImpostaSaldi(const SaldiCinqueAnni& s) { m_saldi = s; }
    bool CinqueAnniEccessivo() const;

    int SchedaDiSalvataggio() const;
    // Stores the line in one transaction. Throws on failure, with nothing stored.
    void Salva();

    // The indices of the non-distributable quota and of the available quota.
    static constexpr int QUOTA = 2;
    static constexpr int NON_DISTRIBUIBILE = 5;

private:
    DefinizioneRighe m_def;
    int m_nScheda = 0;
    QString m_cParametro, m_cCodiceRiga;
    QString m_cCodice, m_cMastro, m_cTagBilancio;
    QStringList m_aTag;
    QList<Importo> m_aImporti;
    QStringList m_aTesti;
    Importo m_attuale, m_totaleCaricato;
    SaldiCinqueAnni m_saldi;

    InsiemeRegoleMovimenti Regole() const;
};

} // namespace qv
