#pragma once
// Opening what stands behind a row of the notes manager: the paragraph editor for an
// introduction or a comment, the schedule form of the row's schedule number for a schedule.
// The schedule forms are found through a table from schedule number to form name, the
// parameters written for it and the public variable set on it; a form of the table that is
// not registered answers as a number without a form.

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class QWidget;

namespace qv {

struct ParametroApertura {
    QString cNome;
    QVariant vValore; // QString for Mastro, Filtro and Tipo; qint16 for TipoElenco, TipoDifferenze, Metodo
};

// What a public variable of the opened form receives from the row.
enum class ValoreVariabile { Nessuno, CodiceCee, Tag };

struct VoceApertura {
    int nScheda = 0;
    QString cForm;
    QList<ParametroApertura> aParametri;
    QString cVariabile;                                   // set as a property of the form
    ValoreVariabile valore = ValoreVariabile::Nessuno;
    bool lTipoPartecipazioni = false;                     // writes Tipo from the row's tag
};

// The table, in schedule order.
const QList<VoceApertura>& TabellaAperturaSchede();
// The entry of a schedule number, nullptr when the number opens no form.
const VoceApertura* VoceAperturaScheda(int nScheda);

// The list filter of the participations register for a row's tag: the subsidiaries, the
// associates, or every participation for any other tag.
QString TipoPartecipazioni(const QString& cTag);

// The row of the notes manager being opened.
struct RigaApertura {
    int nTipoTag = 0;
    int nTipoFunzione = 0;
    QString cDescrizione;
    QString cTagTo;
    QString cOldCodiceCee;
    bool lConferma = false;
};

// Opens the row (owned by owner, messages under cTitolo) and returns its new mark, or nothing
// when the mark stays as it is. A mark that changed is stored in NIConferma at once.
std::optional<bool> ApriSchedaDettaglio(const RigaApertura& riga, QWidget* owner, const QString& cTitolo);

} // namespace qv
