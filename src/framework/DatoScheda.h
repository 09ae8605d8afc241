#pragma once
// DatoScheda: the descriptor of one input field of a framework form (the array aDati) or of
// one editable grid column. Bound to a control through ControlloDato, it moves values in and
// out of the control, checks what was typed (by kind, length, bounds, required flag), keeps the
// modified flag, and carries the field's decode rule and F2 picker for the framework.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/Importo.h"

namespace qv {

// What the descriptor needs of its control. The widget adapters live in DatoSchedaQt.h;
// tests use their own.
class ControlloDato {
public:
    virtual ~ControlloDato() = default;

    virtual QString Testo() const = 0;
    virtual void ImpostaTesto(const QString& cTesto) = 0;
    // Check boxes hold a mark instead of a text.
    virtual bool Logico() const { return false; }
    virtual bool Spuntato() const { return false; }
    virtual void ImpostaSpuntato(bool) {}

    virtual bool Abilitato() const = 0;
    virtual void ImpostaAbilitato(bool lAbilitato) = 0;
    // The control's own visible flag (not whether its window is on screen).
    virtual bool Visibile() const = 0;
    virtual void ImpostaVisibile(bool lVisibile) = 0;
    virtual void DaiFuoco() = 0;
    virtual QString Nome() const = 0;
    // Names of the containers around the control, nearest first (corInput_0, ...).
    virtual QStringList Contenitori() const { return {}; }
    // Title of the window holding the control (the title of the descriptor's messages).
    virtual QString TitoloFinestra() const { return {}; }
    virtual void ImpostaLunghezzaMassima(int) {}
    virtual void ImpostaSuggerimento(const QString&) {}
    // The control itself, when it is a Qt object.
    virtual QObject* Oggetto() const { return nullptr; }

    // Set by the descriptor: the user changed the content; the user pressed F2.
    std::function<void()> avvisoModifica;
    std::function<void()> avvisoF2;

protected:
    void SegnalaModifica() const
    {
        if (avvisoModifica)
            avvisoModifica();
    }
    void SegnalaF2() const
    {
        if (avvisoF2)
            avvisoF2();
    }
};

enum TipoDatoScheda : int {
    tdTesto = 0,
    tdNumero = 1,
    tdData = 2,
    tdCodiceFiscale = 4,
    tdPartitaIva = 5,
    tdCifre = 6,   // digits only (codes of tables, post codes, telephone numbers)
    tdSigla = 7    // letters and digits only (company codes)
};

class DatoScheda {
public:
    DatoScheda();
    ~DatoScheda();
    DatoScheda(const DatoScheda&) = delete;
    DatoScheda& operator=(const DatoScheda&) = delete;

    // ---- Control ----
    // Binds the control (the descriptor owns the adapter). Set it before the other members.
    void ImpostaControllo(std::unique_ptr<ControlloDato> controllo);
    ControlloDato* Controllo() const { return m_controllo.get(); }

    // ---- Caption ----
    const QString& Caption() const { return m_cCaption; }
    void ImpostaCaption(const QString& c) { m_cCaption = c; }

    // ---- Kind and limits ----
    int Tipo() const { return m_nTipo; }
    void ImpostaTipo(int nTipo);

    // Most characters; 0 for no limit (kinds with a fixed form take their own by default).
    int LunghezzaMassima() const { return m_nLunghezzaMassima; }
    void ImpostaLunghezzaMassima(int n);
    // Decimals of a number (0 to 4).
    int Decimali() const { return m_nDecimali; }
    void ImpostaDecimali(int n) { m_nDecimali = qBound(0, n, 4); }
    // Bounds of a number, of a digits-only code or of a date; an invalid QVariant is no bound.
    const QVariant& ValoreMassimo() const { return m_vMassimo; }
    void ImpostaValoreMassimo(const QVariant& v) { m_vMassimo = v; }
    const QVariant& ValoreMinimo() const { return m_vMinimo; }
    void ImpostaValoreMinimo(const QVariant& v) { m_vMinimo = v; }

    // ---- Options ----
    bool Obbligatorio() const { return m_lObbligatorio; }
    void ImpostaObbligatorio(bool l) { m_lObbligatorio = l; }
    // A code field: its value is trimmed and taken in upper case.
    bool CampoCodice() const { return m_lCampoCodice; }
    void ImpostaCampoCodice(bool l) { m_lCampoCodice = l; }
    // False on the descriptor of a grid column's editor.
    bool CampoScheda() const { return m_lCampoScheda; }
    void ImpostaCampoScheda(bool l);
    // A number in a card's box shows its thousands grouped ("1.234.567"), unless told not to (a
    // running number); a grid's editor shows the plain digits. The box takes the dots beyond the
    // most characters, which count the digits only.
    bool Migliaia() const { return m_nTipo == tdNumero && m_lCampoScheda && m_lMigliaia; }
    void ImpostaMigliaia(bool l);
    // A date field must be filled while this is True (the default); set False on optional dates.
    bool OpzioneData() const { return m_lOpzioneData; }
    void ImpostaOpzioneData(bool l) { m_lOpzioneData = l; }
    // Kept for the activity-code field; no effect of its own.
    bool OpzioneCodice() const { return m_lOpzioneCodice; }
    void ImpostaOpzioneCodice(bool l) { m_lOpzioneCodice = l; }
    // Outcome of the last validation of the field, set by the host.
    bool Validato() const { return m_lValidato; }
    void ImpostaValidato(bool l) { m_lValidato = l; }

    // ---- Value ----
    // Changed by the user since the flag was last cleared. Setting the value from code leaves
    // it alone.
    bool Modificato() const { return m_lModificato; }
    void ImpostaModificato(bool l) { m_lModificato = l; }

    // The control's content by kind: text (trimmed and upper case on code fields, tax codes,
    // VAT numbers and company codes); number: 0 when empty, a whole number (qlonglong) with
    // no fraction, else an Importo, null when the text is no number; date: QDate, null when
    // empty or invalid; check box: 1 or 0. With a code list, the code of the description shown.
    QVariant Valore() const;
    // Shows the value in the control: null or empty text gives an empty field; a number with
    // its decimals; a date dd/mm/yyyy. With a code list, the description of the code.
    void ImpostaValore(const QVariant& v);
    // The field holds something (a check box: it is ticked).
    bool Valorizzato() const;
    // Typed accessors.
    QString ValoreTesto() const;
    Importo ValoreImporto() const;
    QDate ValoreData() const;

    // Checks the content; on a refusal tells the user (MostraMessaggio) and returns false.
    // A valid number, date or code is written back in its normal form.
    bool Valida();
    // The refusal message for the content, empty when it is valid (no message shown).
    QString Verifica() const;

    // ---- Decode rule (run by the framework) ----
    // Stores the rule's items; an empty list removes the rule.
    void ImpostaDecodifica(const QVariantList& aRegole) { m_aRegole = aRegole; }
    // A copy of the rule's items, empty when the field has none.
    QVariantList Decodifica() const { return m_aRegole; }
    bool HaRegole() const { return !m_aRegole.isEmpty(); }

    // ---- F2 picker ----
    struct SceltaElenco {
        QPointer<QObject> proprietario;
        QString cMetodo;
        QPointer<QObject> codice;
        QPointer<QObject> descrizione;
        QPointer<QObject> extra;
    };
    // F2 in the control calls cMetodo(QObject* codice, QObject* descrizione) of the owner
    // (a slot or invokable method).
    void ImpostaSceltaF2(QObject* proprietario, const QString& cMetodo, QObject* codice, QObject* descrizione,
                         QObject* extra = nullptr);
    const SceltaElenco& SceltaF2() const { return m_scelta; }
    bool HaScelta() const { return m_scelta.proprietario && !m_scelta.cMetodo.isEmpty(); }
    // Runs the picker; false when there is none or the owner has no such method.
    bool ApriScelta();

    QObject* ControlloSuccessivo() const { return m_successivo; }
    void ImpostaControlloSuccessivo(QObject* p) { m_successivo = p; }

    // ---- Code lists ----
    // Codes and the descriptions shown for them (same order). While the codes list is not
    // empty the control shows descriptions and Valore goes through the lists. The framework
    // empties both when the form unloads.
    const QStringList& ElencoCodici() const { return m_aCodici; }
    void ImpostaElencoCodici(const QStringList& a) { m_aCodici = a; }
    const QStringList& ElencoDescrizioni() const { return m_aDescrizioni; }
    void ImpostaElencoDescrizioni(const QStringList& a) { m_aDescrizioni = a; }

private:
    QString TestoControllo() const;
    void ScriviControllo(const QString& cTesto);
    // The most characters passed to the control: with room for the dots of the thousands.
    void ApplicaLunghezza();
    // Normal form of a valid content (what Valida writes back).
    QString Normalizza(const QString& cTesto) const;
    QString Campo() const;

    std::unique_ptr<ControlloDato> m_controllo;
    QString m_cCaption;
    int m_nTipo = tdTesto;
    int m_nLunghezzaMassima = 0;
    bool m_lLunghezzaImpostata = false;
    int m_nDecimali = 0;
    QVariant m_vMassimo;
    QVariant m_vMinimo;
    bool m_lObbligatorio = false;
    bool m_lCampoCodice = false;
    bool m_lCampoScheda = true;
    bool m_lMigliaia = true;
    bool m_lOpzioneData = true;
    bool m_lOpzioneCodice = false;
    bool m_lValidato = true;
    bool m_lModificato = false;
    bool m_lScritturaInCorso = false;
    QVariantList m_aRegole;
    SceltaElenco m_scelta;
    QPointer<QObject> m_successivo;
    QStringList m_aCodici;
    QStringList m_aDescrizioni;
};

// A number written the Italian way: optional sign, "," for decimals, "." between groups of
// three digits ("1.234.567,89"); a single "." not followed by exactly three digits is taken
// as the decimal point ("12.5"). nDecimali receives the number of decimals typed. Nothing
// when the text is no number or has more than four decimals.
std::optional<Importo> LeggiNumeroItaliano(const QString& cTesto, int* nDecimali = nullptr);

// A date dd/mm/yyyy (also with "-" or "." and one-digit day or month, two-digit years
// 00-29 as 20xx and 30-99 as 19xx, or the digits alone ddmmyyyy / ddmmyy). Nothing when
// the text is no date of the calendar (31/04, 29/02 of a common year).
std::optional<QDate> LeggiData(const QString& cTesto);

} // namespace qv
