#pragma once
// The tagged value page: a card of values, each one notes value of NIUfficiale under a tag
// the catalogue gives for the row's code. A page is a definition (its slots, the rows of its
// card, the rules binding tags to slots, its totals); ModelloPagina binds, loads, totals and
// saves any of them, and DisposizionePagina lays its card out as a table.

#include "framework/DisposizioneScheda.h"
#include "notes/schedules/DateCoordinamento.h"
#include "notes/schedules/LegameTag.h"
#include "notes/schedules/ValoriNote.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace qv {

enum class TipoSlot {
    Importo,   // an amount or a count: -999999999 to 999999999, the page's decimals
    Aliquota,  // a rate: 2 decimals, 0 to 100
    Testo,     // a text
    Totale,    // a label computed from other slots
};

struct SlotPagina {
    QString cControllo;                   // the control's name (etcLabel_4 for etcLabel(4))
    TipoSlot tipo = TipoSlot::Importo;
    QString cCaption;                     // the field's name in the descriptor's messages
    ColonnaNI colonna = ColonnaNI::Importo;
    bool lValidaUscita = true;            // leaving the box checks it and refreshes the totals
};

// One row of the card.
struct RigaPagina {
    enum Tipo { Valori, Titolo, Linea };
    Tipo tipo = Valori;
    QString cEtichetta;
    QList<int> slot;            // the slot of each column, -1 for an empty cell
    bool lGrassetto = false;
    QString cCodiceBilancio;    // the CEE code whose balance amount is shown beside ("" none)
};

struct DefinizionePagina {
    QString cMembro;            // the member of the schedules (MembriSchede)
    QString cCaption;           // window caption
    QString cCornice;           // caption of the card frame
    QString cIntestazione;      // the card heading at load ("" leaves the framework's)
    bool lIntestazioneCodice = false;   // the card heading is the row's code
    QStringList colonne;        // headings over the columns of boxes
    QString cTitoloBilancio;    // heading over the balance amounts ("" none)
    bool lDate = false;         // the first row shows the dates of the last approved accounts (display only)
    QList<SlotPagina> slot;
    QList<RigaPagina> righe;
    LegameTag legame;           // its nSlot is the number of slots
    QString cTagFisso;          // bind this tag whatever the row's code
    QList<TotaleSlot> totali;
    bool lTotaleSenzaSpazio = false;    // totals shown "#,##0" instead of "#,##0 "
    int nDecimali = 0;                  // decimals of the amounts and totals (an average: 2)
    bool lSenzaTagMantieneDati = false; // without any bound slot the preset mark stays
    bool lAzzeraPrecedente = false;     // every row written gets ImportoPrec 0
    bool lAzzeraRiga = false;           // every row written gets Importo 0 and Stringa "" first
    int nLarghezzaEtichetta = 4500;     // twips
    int nLarghezzaCasella = 1800;       // twips (a text slot is three times as wide)

    int Inputs() const;
    bool Input(int n) const { return n >= 0 && n < slot.size() && slot[n].tipo != TipoSlot::Totale; }
    // The slot whose box takes the focus first: the first input of the first row.
    int SlotFuoco() const;
};

// The text of a total as the card shows it.
QString TestoTotale(const DefinizionePagina& d, const QVariant& v);

class ModelloPagina {
public:
    explicit ModelloPagina(const DefinizionePagina& d);
    const DefinizionePagina& Definizione() const { return m_d; }

    // Binds the tags of cCodice (or the fixed tag) read from the catalogue on cTabelle, then
    // loads the stored values from cEsercizio: every bound slot its tag's value, the others 0
    // (or ""). Throws ErroreDatabase.
    void Carica(const QString& cCodice, const QString& cTabelle, const QString& cEsercizio);
    // The same from tags already read (the catalogue's order).
    void Lega(const QStringList& tag);
    void CaricaValori(const QString& cEsercizio);

    const QStringList& Tag() const { return m_aTag; }
    bool Legato(int n) const { return !m_aTag.value(n).isEmpty(); }
    const QVariant& Valore(int n) const { return m_valori[n]; }
    void ImpostaValore(int n, const QVariant& v) { m_valori[n] = v; }
    QString Testo(int n) const { return TestoTotale(m_d, m_valori[n]); }

    // Whether validating field nControllo (255: the whole card) refreshes the totals.
    bool RicalcolaDopo(int nControllo) const;
    void Ricalcola();

    // The rows the save writes, in slot order; empty tags are skipped.
    QList<ValoreNI> Scritture() const;
    // Whether the page holds data once saved; nothing when the notes manager's mark stays.
    std::optional<bool> ConDati() const;
    // Writes every bound value under schedule nScheda in one transaction and returns ConDati.
    // Throws ErroreDatabase, and then nothing was written.
    std::optional<bool> Salva(const QString& cEsercizio, int nScheda) const;

private:
    DefinizionePagina m_d;
    QStringList m_aTag;
    QList<QVariant> m_valori;
};

// The date headings of a two-year page, last and previous accounts, as "dd/mm/yyyy" (an
// invalid date gives an empty heading).
QStringList DateIntestazione(const DateCoordinamento& d);

// The card of a page as a layout table: per row its label, the boxes or total labels of its
// slots (controls named as the slots), the balance label etcCodCee_<i>, the column headings,
// rules and titles. Hidden slots keep their place: each control has its own rectangle.
DisposizioneScheda DisposizionePagina(const DefinizionePagina& d);

} // namespace qv
