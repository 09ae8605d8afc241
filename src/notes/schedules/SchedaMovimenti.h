#pragma once
// The movement schedules of the notes: fixed assets (50, 51, 52), equity (60) and provisions
// and severance fund (64, 164, 65). One engine serves the three: each is a definition (its
// catalogue of lines, its fields and computed labels, its rules of tags) and the arithmetic of
// its check against the balance sheet. The engine holds the card's amounts; the form shows them.

#include "core/Importo.h"
#include "notes/schedules/RegoleMovimenti.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

enum class TipoMovimenti { Immobilizzazioni, Patrimonio, Fondi };

// How a slot loads and stores its value.
enum class TipoSlotMovimenti {
    Campo,       // an amount field: Importo
    Precedente,  // an amount field of the start of the year: ImportoPrec; its end-of-year label: Importo
    Etichetta,   // a computed label: Importo
};

struct SlotMovimenti {
    TipoSlotMovimenti tipo = TipoSlotMovimenti::Campo;
    QString cControllo;  // text box or label
    QString cCaption;    // the field's caption (descriptor) or the label's heading
    QString cDidascalia; // the card's label beside it
};

struct DefinizioneMovimenti {
    TipoMovimenti tipo;
    QString cForm;
    QString cCaption;
    QString cCornice;     // caption of the card frame (the fixed-asset card takes the line's name)
    QString cTabella;     // the line catalogue of the year database
    int nCampi = 0;       // input fields: slots 0 to nCampi - 1
    QList<SlotMovimenti> slot;
    // How each input field counts in the line's value, as the check against the balance counts
    // it: +1 raises the line, -1 lowers it. Fixed assets: the first four fields make the value
    // at the start of the year, the others are the year's changes; equity and provisions: every
    // field is a change of the year.
    QList<int> aSegni;

    // The fields nDa to nA - 1 summed, valore(i) being field i's amount, each with the sign it
    // moves the line by.
    template <typename F>
    Importo Somma(int nDa, int nA, F valore) const
    {
        Importo t;
        for (int i = nDa; i < nA; ++i)
            t += aSegni.value(i) < 0 ? -valore(i) : valore(i);
        return t;
    }
};

const DefinizioneMovimenti& DefinizioneMovimentiDi(TipoMovimenti t);
// The definition whose form is cForm; nullptr when none.
const DefinizioneMovimenti* DefinizioneMovimentiDelForm(const QString& cForm);

// The form caption and list title of the fixed-asset families by "Mastro"; empty when unknown.
struct TestiFamiglia {
    QString cCaption;
    QString cTitolo;
};
TestiFamiglia TestiImmobilizzazioni(const QString& cMastro);

// The result of the check against the balance sheet.
struct VerificaMovimenti {
    Importo apertura;             // fixed assets: the opening value the schedule gives
    Importo chiusura;             // the closing value the schedule gives
    Importo totale;               // the total of the year's changes (fixed assets, provisions)
    QList<Importo> fineEsercizio; // fixed assets: cost, revaluations, depreciation fund, write-downs at the end
    bool lAvvisoPrecedente = false;  // fixed assets: the opening value disagrees with the balance
    bool lAvvisoAttuale = false;     // the closing value disagrees with the balance
    bool Avviso() const { return lAvvisoPrecedente || lAvvisoAttuale; }
};

// What a suggestion changed: the fields now red, and whether the user is asked to check them.
struct SuggerimentoMovimenti {
    QList<int> aCampiCambiati;
    bool lVerifica = false;
};

class MotoreMovimenti {
public:
    MotoreMovimenti(TipoMovimenti tipo, int nScheda, QString cMastro);

    const DefinizioneMovimenti& Definizione() const { return m_def; }
    int NumeroScheda() const { return m_nScheda; }

    // Loads the catalogue line nId: its code, the tags of its slots, the stored values and the
    // balance amounts of both years (whole units). Throws ErroreDatabase.
    void Carica(long nId);
    // The same from values given (the tests' fixtures): the line's code, its tags, the stored
    // values by tag and the two balance amounts.
    void CaricaDa(const QString& cCodice, const QStringList& aTag);
    // Line cCodice as its card shows it (its tags, their stored values), without the line
    // catalogue and the balance: how the notes tables read a line's movements. Throws
    // ErroreDatabase.
    void CaricaVoce(const QString& cCodice);
    // Whether a field holds an amount other than 0: the schedule holds data for the line.
    bool ConDati() const;

    const QString& Codice() const { return m_cCodice; }
    const QString& Denominazione() const { return m_cDenominazione; }
    const QString& MastroVoce() const { return m_cMastroVoce; }
    const QStringList& Tag() const { return m_aTag; }
    QString TagSlot(int nSlot) const { return m_aTag.value(nSlot); }

    // The amounts of the fields, as the card shows them.
    Importo Valore(int nCampo) const { return m_aValori.value(nCampo); }
    void ImpostaValore(int nCampo, Importo v);
    // The stored value of a computed label or end-of-year label, as loaded.
    Importo ValoreEtichetta(int nSlot) const { return m_aEtichette.value(nSlot); }

    Importo BilancioPrecedente() const { return m_precedente; }
    Importo BilancioAttuale() const { return m_attuale; }
    void ImpostaBilancio(Importo precedente, Importo attuale);
    Importo CostoCaricato() const { return m_costoCaricato; }

    // Recomputes the labels and the warnings from the fields; the labels keep the results.
    VerificaMovimenti Verifica();
    // Fixed assets: values that make the schedule agree with the balance sheet.
    SuggerimentoMovimenti Suggerisci();

    // The dates beside the balance amounts.
    QDate DataInizio(const QDate& dInizioEsercizio) const;

    // The number the rows are stored under.
    int SchedaDiSalvataggio() const;
    // Stores every slot that has a tag and, for the fixed-asset schedules, the derived balance
    // rows recomputed from them, in one transaction. Throws on failure, with nothing stored.
    void Salva();

private:
    DefinizioneMovimenti m_def;
    int m_nScheda = 0;
    QString m_cMastro;
    QString m_cCodice, m_cDenominazione, m_cMastroVoce;
    QStringList m_aTag;
    QList<Importo> m_aValori;
    QList<Importo> m_aEtichette;
    Importo m_precedente, m_attuale, m_costoCaricato;

    InsiemeRegoleMovimenti Regole() const;
    void CaricaValori();
};

} // namespace qv
