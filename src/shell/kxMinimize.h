#pragma once
// Forms reduced to a button on the main window: their records, the values that reopen them
// as they were, and the arithmetic of the strip of buttons. No widgets here.

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qv {

struct cFormMinimizzati {
    QString NomeForm;          // without the "frm" prefix
    int Indice = 0;            // number in the strip, also the suffix of the button's name
    int Visualizza = 0;        // 2 card, 3 list, 4 print card
    int Posizione = 0;         // card, search key or print card
    long Record = 0;           // Id of the record shown, 0 for none
    QStringList DatiGlobali;   // "name=value" of each global parameter the form depends on

    QString Chiave() const { return QStringLiteral("F%1").arg(Indice); }
    QString NomePulsante() const { return QStringLiteral("objFormImage%1").arg(Indice); }
};

struct StatoMinimize {
    QList<cFormMinimizzati> colFormMinimizzati;   // in the order recorded
    int nFormMinimizzati = 0;                     // only grows while the program runs
    int nSchedaRipristino = 0;                    // restore values read and cleared by the framework
    long nRecordRipristino = 0;
    int nVisualizzaRipristino = 0;
    QString cFormRipristino;                      // the form the restore values belong to
    bool lOpzioneDaChiusura = false;
};

StatoMinimize& Minimize();

// Records a minimised form (its button is the window's business) and returns the record.
const cFormMinimizzati& RegistraFormMinimizzato(const QString& cNomeForm, int nVisualizza, int nPosizione,
                                                long nRecord, const QStringList& colNomiParametri);

// Records a form reduced to a button and has the main window show its button.
void MinimizzaForm(const QString& cNomeForm, const QString& cTitolo, int nVisualizza, int nPosizione, long nRecord,
                   const QStringList& colNomiParametri);
// Puts back the global parameters and the restore values of the form numbered nIndice and
// drops its record; returns the name of the form to open ("frm" and NomeForm), or nothing
// when no such record exists. The restore values name that form (cFormRipristino), so that
// no other form takes them.
std::optional<QString> RipristinaFormMinimizzato(int nIndice);

// Where the buttons go, in twips: the bottom row above the status bar from left to right,
// then the row above it. Sizes in the order of the records.
QList<QPoint> DisponiIcone(int nLarghezzaInterna, int nAltezzaInterna, int nAltezzaBarraStato,
                           const QList<QSize>& dimensioni);

// Opens a form by name again; installed by whoever knows the forms.
using ApertoreForm = std::function<void(const QString& cNomeForm)>;
void ImpostaApertoreForm(ApertoreForm apri);
void ApriForm(const QString& cNomeForm);

} // namespace qv
