#pragma once
// The company's master-data facts of the instance: name, VAT number, tax code, registered
// seat, share capital, register numbers, legal form, activity code, group, liquidation, sole
// shareholder, direction and coordination, cooperative register number. All in i_Attuale.

#include "core/kxNomiDatabase.h"
#include "xbrl/IstanzaXbrl.h"

namespace qv {

// Appends the facts read from the year database open as cConnessione. A block whose table
// is empty is left out whole. Throws ErroreDatabase when a table cannot be read.
void ScriviDatiAnagrafici(IstanzaXbrl& istanza, const QString& cConnessione = DB_ESERCIZIO);

// The seat as the instance carries it: "address - postcode town (PR)", the parts that are
// empty left out; LeggiSede reads it back (a text of another form is all address).
QString TestoSede(const QString& cIndirizzo, const QString& cCap, const QString& cComune, const QString& cProvincia);
struct SedeLetta {
    QString cIndirizzo, cCap, cComune, cProvincia;
};
SedeLetta LeggiSede(const QString& cTesto);

// A stored code (register office, activity code) fit for element content: the markup
// characters written as entities, everything else kept.
QString TestoXmlCodice(const QString& cTesto);

} // namespace qv
