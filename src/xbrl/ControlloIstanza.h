#pragma once
// The structural check of a written instance, before it is lodged: well-formed XML, every
// contextRef and unitRef defined, numeric facts with decimals and a number as value, no fact
// repeated for one element and context, no fact on an abstract (title) element, every element
// of the taxonomy's namespace known.

#include "core/kxNomiDatabase.h"
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

struct EsitoControlloIstanza {
    QStringList aErrori;   // one Italian line per fault, in document order
    bool Valida() const { return aErrori.isEmpty(); }
};

// elementoNoto answers for the local name of each element of the itcc-ci namespaces (facts
// and tuples); an empty function accepts every name.
EsitoControlloIstanza ControllaIstanza(const QByteArray& cXml,
                                       const std::function<bool(const QString&)>& elementoNoto = {});

// The same checks on a document already read (LeggiStrutturaXbrl, IstanzaXbrl::Struttura).
struct StrutturaXbrl;
EsitoControlloIstanza ControllaStruttura(const StrutturaXbrl& s,
                                         const std::function<bool(const QString&)>& elementoNoto = {});

// The element names the program knows: the tag catalogue (_TagNI.TagTo) and the chart's Xbrl
// column (_PianoContiCEE) of the reference database open as cConnessione, and the names that
// the fact writers use themselves. Throws ErroreDatabase when a table cannot be read.
QSet<QString> ElementiNotiIstanza(const QString& cConnessione = DB_TABELLE);

// Names that the fact writers put in the instance by code.
const QStringList& ElementiScrittiDalCodice();

} // namespace qv
