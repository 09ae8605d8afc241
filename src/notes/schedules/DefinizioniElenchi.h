#pragma once
// The definitions of the list schedules and of the registers: one per form (table, fields with
// their columns and checks, captions, total, columns written besides the fields, the rule that
// says whether the schedule holds data). The engine (MotoreElenchi) and the registers' text
// (RegistriElenchi) both read them.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv {

enum class GenereCampo {
    Testo,          // text of nLunghezza characters
    Memo,           // text without limit, several lines
    Importo,        // whole euro, -999,999,999 to 999,999,999 unless the field says otherwise
    Decimale,       // a number with nDecimali decimals
    Aliquota,       // a percentage, 2 decimals, 0 to 100
    Data,           // a date, may stay empty
    CodiceFiscale,
    PartitaIva,
    NumeroOrdine,   // the register's order number (a whole number, required)
    Intero,         // a whole number
    Scelta,         // a drop-down list; the entry's index is the value
};

struct CampoElenco {
    QString cControllo;        // the box's objectName
    QString cColonna;          // the column it shows ("" none)
    QString cCaption;          // the descriptor's caption (its messages)
    QString cEtichetta;        // the label on the card ("" the caption)
    GenereCampo genere = GenereCampo::Testo;
    int nLunghezza = 0;
    int nDecimali = 0;
    QVariant vMinimo, vMassimo;
    bool lObbligatorio = false;
    QString cCodiceCee;        // balance-sheet value shown beside the box
    bool lTotale = false;      // counts in the row's total
    bool lCalcolato = false;   // computed, not typed (the box is disabled)
    QStringList aScelte;       // entries of a drop-down list
    QString cGruppo;           // "" the card; else the name of the frame that may be hidden
};

// A column written on every save that no field shows: a constant or a global parameter.
struct ColonnaFissa {
    QString cColonna;
    QVariant vValore;
    QString cParametro;        // when set, the value of that global parameter
};

// Captions that depend on the kind of the list (a global parameter).
struct DidascalieTipo {
    QVariant vTipo;
    QString cCaption;          // the window
    QString cTitoloElenco;     // the list's title
    QString cScheda;           // the card
    QString cEtichetta0;       // label and caption of field 0 ("" unchanged)
    QString cEtichetta1;       // label and caption of field 1 ("" unchanged)
};

enum class Specie {
    Elenco,          // nothing of its own
    Differenze,      // variation = current - previous, after every change and load
    Riserve,         // two schedules on one table with their marks
    Partecipazioni,  // register: type required, marks of the associates, RTF fragment
    Soci,            // register: order number (unique), search key, RTF fragment
    Leasing,         // register: order number, RTF fragment with the nine-row table, help page
};

struct DefinizioneElenco {
    QString cForm;                 // window name, as the dispatcher knows it
    QString cCaption;              // window caption
    QString cScheda;               // card caption
    QString cTabella;
    Specie specie = Specie::Elenco;
    QList<CampoElenco> campi;
    QString cColonnaTotale;        // "" no total
    QString cCodiceTotale;         // balance value beside the total
    QList<ColonnaFissa> fissi;
    QString cParametroTipo;        // the global parameter choosing the captions
    QList<DidascalieTipo> didascalie;
    QString cDomanda;              // first line of the delete question
    int nColonneDomanda = 2;       // list columns in its second line
    QString cAvvertenza;           // a line after the question ("" none)
    QString cSqlConDati;           // SELECT count(*) ... ; "?" bound to the parameters below
    QStringList aParametriConDati; // global parameter names bound in cSqlConDati
    QString cCodiceMacro;          // registers: the Macro row of their fragment

    const CampoElenco* Campo(const QString& cColonna) const;
    int IndiceCampo(const QString& cControllo) const;
};

// Every definition, in schedule order, and the one of a window.
const QList<DefinizioneElenco>& DefinizioniElenchi();
const DefinizioneElenco* DefinizioneElencoDiForm(const QString& cForm);

} // namespace qv
