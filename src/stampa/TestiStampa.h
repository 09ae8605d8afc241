#pragma once
// How the prints and the RTF tables write numbers, money and dates: one way for all of them.

#include "core/Importo.h"
#include "core/kxFormatoNumero.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace qv {

// The currency word before an amount written in a sentence ("Capitale sociale E. 50.000,00").
inline constexpr char cValutaStampa[] = "E.";

// An amount as a print writes it (TestoImportoStampa, core) after the currency word: "E. 1.234",
// "E. (1.234)".
QString TestoValutaStampa(Importo n, int nDecimali = 0);
// The R.E.A. number as stored (an amount, or a text in years written by other programs): its
// digits without separators; empty when missing or 0.
QString TestoNumeroRea(const QVariant& v);
// A date as dd/mm/yyyy whatever the system's settings; empty when not valid.
QString DataStampa(const QDate& d);
// Texts joined by " - ", each a label and its value ("P.Iva " and the number): a part whose
// value is empty (or blanks) is left out with its label.
QString UnisciTestiStampa(const QList<std::pair<QString, QString>>& parti);
// The company's line of a header: tax code, name and "R.E.A. " number, the empty ones left out.
QString RigaDittaIntestazione(const QString& cCodiceFiscale, const QString& cRagioneSociale, const QString& cNumeroRea);

} // namespace qv
