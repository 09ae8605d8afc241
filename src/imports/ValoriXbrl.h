#pragma once
// The values of an instance as the tables take them: texts decoded and cut to their column,
// ratios as percentages, dates, and the error that stops an import on a value that is none.

#include "core/Importo.h"
#include "xbrl/LetturaXbrl.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace qv {

// DecodificaTestoXml, then the first nMassimo characters (a surrogate pair is never split).
QString TestoImportato(const QString& cTesto, int nMassimo);

// A ratio of the instance as the percentage the tables keep: 0.25 gives 25, 0.039 gives 3.9
// (the decimal point moved, no rounding beyond the amount's four decimals). A blank text gives
// 0; empty optional when the text is no plain decimal number.
std::optional<Importo> PercentualeXbrl(const QString& cTesto);

// A date written yyyy-mm-dd; a blank text gives a null date. Empty optional when not a date.
std::optional<QDate> DataXbrl(const QString& cTesto);

// The message for a value that is not what its element needs.
QString MessaggioValoreNonValido(const QString& cElemento, const QString& cValore);

// A value of the instance that its element cannot take; the message is Italian.
class ErroreValoreXbrl : public std::runtime_error {
public:
    ErroreValoreXbrl(const QString& cElemento, const QString& cValore);
    explicit ErroreValoreXbrl(const QString& cMessaggio);
    const QString& Messaggio() const { return m_cMessaggio; }

private:
    QString m_cMessaggio;
};

// The forms above, and NumeroXbrl, that throw ErroreValoreXbrl naming cElemento instead of
// giving an empty optional. A blank text is 0 (no date), as an empty element stores nothing.
Importo NumeroElemento(const QString& cElemento, const QString& cValore);
// The amount rounded to units (halves away from zero): one the amounts cannot hold is refused.
Importo UnitaElemento(const QString& cElemento, const QString& cValore);
Importo PercentualeElemento(const QString& cElemento, const QString& cValore);
QDate DataElemento(const QString& cElemento, const QString& cValore);

// Runs f; an ErroreValoreXbrl becomes false with its message in *pErrore. Database errors
// pass through.
bool EsitoImportazione(QString* pErrore, const std::function<void()>& f);

} // namespace qv
