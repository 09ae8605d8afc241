/*
 * Turns the texts of an instance into the values the tables store. Numbers are split into sign,
 * whole digits and decimal digits, so a ratio can be scaled by 100 as text without rounding; dates
 * must be ISO and texts are cut to their column's length. Each parser gives an empty optional on a
 * bad value, the *Elemento forms turn that into an ErroreValoreXbrl naming the element, and
 * EsitoImportazione catches only that error.
 */
#include "imports/ValoriXbrl.h"

#include <QRegularExpression>

namespace qv {

namespace {

// Sign, whole digits and decimal digits of a number in the instance's form.
struct Cifre {
    bool lNegativo = false;
    QString cIntero, cDecimali;
};

std::optional<Cifre> Scomponi(const QString& cTesto)
{
    // Both digit groups may be empty in this pattern, so a lone "." or "-" matches; the length
    // test below refuses it.
    static const QRegularExpression re(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QString t = cTesto.trimmed();
    // A blank text gives a default Cifre, which Componi writes as 0.
    if (t.isEmpty())
        return Cifre{};
    const auto m = re.match(t);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    return Cifre{m.captured(1) == u"-", m.captured(2), m.captured(3)};
}

std::optional<Importo> Componi(const Cifre& c)
{
    QString t = c.lNegativo ? QStringLiteral("-") : QString();
    t += c.cIntero.isEmpty() ? QStringLiteral("0") : c.cIntero;
    if (!c.cDecimali.isEmpty())
        t += u'.' + c.cDecimali;
    return NumeroXbrl(t);
}

} // namespace

QString TestoImportato(const QString& cTesto, int nMassimo)
{
    QString t = DecodificaTestoXml(cTesto);
    if (t.size() > nMassimo) {
        qsizetype n = nMassimo;
        // A cut at nMassimo would keep a pair's high half alone. With nMassimo 5 and a pair at
        // positions 4 and 5, the cut moves back to keep 4 characters.
        if (n > 0 && t.at(n - 1).isHighSurrogate())
            --n;
        t.truncate(n);
    }
    return t;
}

std::optional<Importo> PercentualeXbrl(const QString& cTesto)
{
    auto c = Scomponi(cTesto);
    if (!c)
        return std::nullopt;
    // Times 100: two decimal digits move over to the whole part.
    const QString d = c->cDecimali + QStringLiteral("00");
    // Worked example for 0.039: the decimals "039" plus "00" give "03900". The whole part "0" plus
    // "03" gives "003", and the decimals "900" are chopped to "9". The result is "003.9", which is
    // 3.9.
    c->cIntero += d.left(2);
    c->cDecimali = d.mid(2);
    while (c->cDecimali.endsWith(u'0'))
        c->cDecimali.chop(1);
    return Componi(*c);
}

std::optional<QDate> DataXbrl(const QString& cTesto)
{
    const QString t = cTesto.trimmed();
    // A blank date is a null QDate, not a failure.
    if (t.isEmpty())
        return QDate();
    const QDate d = QDate::fromString(t, Qt::ISODate);
    // The length check refuses any text Qt parses that is not exactly the yyyy-mm-dd form.
    if (!d.isValid() || t.size() != 10)
        return std::nullopt;
    return d;
}

QString MessaggioValoreNonValido(const QString& cElemento, const QString& cValore)
{
    return MessaggioValoreXbrl(cElemento, cValore);
}

ErroreValoreXbrl::ErroreValoreXbrl(const QString& cElemento, const QString& cValore)
    : std::runtime_error(MessaggioValoreNonValido(cElemento, cValore).toStdString()),
      m_cMessaggio(MessaggioValoreNonValido(cElemento, cValore))
{
}

ErroreValoreXbrl::ErroreValoreXbrl(const QString& cMessaggio)
    : std::runtime_error(cMessaggio.toStdString()), m_cMessaggio(cMessaggio)
{
}

Importo NumeroElemento(const QString& cElemento, const QString& cValore)
{
    if (cValore.trimmed().isEmpty())
        return {};
    const auto v = NumeroXbrl(cValore);
    if (!v)
        throw ErroreValoreXbrl(cElemento, cValore);
    return *v;
}

Importo UnitaElemento(const QString& cElemento, const QString& cValore)
{
    if (cValore.trimmed().isEmpty())
        return {};
    const auto v = UnitaXbrl(cValore);
    if (!v)
        throw ErroreValoreXbrl(cElemento, cValore);
    return Importo::DaUnita(*v);
}

Importo PercentualeElemento(const QString& cElemento, const QString& cValore)
{
    const auto v = PercentualeXbrl(cValore);
    if (!v)
        throw ErroreValoreXbrl(cElemento, cValore);
    return *v;
}

QDate DataElemento(const QString& cElemento, const QString& cValore)
{
    const auto v = DataXbrl(cValore);
    if (!v)
        throw ErroreValoreXbrl(cElemento, cValore);
    return *v;
}

bool EsitoImportazione(QString* pErrore, const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErroreValoreXbrl& e) {
        if (pErrore)
            *pErrore = e.Messaggio();
        return false;
    }
    return true;
}

} // namespace qv
