/*
 * Converts declared column types to text and back, and names each type. ScriviTipoDichiarato and
 * LeggiTipoDichiarato are near inverses. A text width of 0 is written as 255 and read back as 255.
 * A counter is written as plain "INTEGER", which reads back as Integer, so a counter does not
 * survive the round trip.
 */
#include "core/kxTipiJet.h"

#include <QRegularExpression>

namespace qv {

QString ScriviTipoDichiarato(const TipoDichiarato& t)
{
    QString r;
    switch (t.tipo) {
    // A width of 0 or less becomes 255, which is also the width LeggiTipoDichiarato gives a bare
    // "TEXT".
    case TipoJet::Testo: r = QStringLiteral("TEXT(%1)").arg(t.nLarghezza > 0 ? t.nLarghezza : 255); break;
    case TipoJet::Memo: r = QStringLiteral("LONGTEXT"); break;
    case TipoJet::Long: r = QStringLiteral("LONG"); break;
    case TipoJet::Integer: r = QStringLiteral("INTEGER"); break;
    case TipoJet::Byte: r = QStringLiteral("BYTE"); break;
    case TipoJet::Double: r = QStringLiteral("DOUBLE"); break;
    // Returns at once, so a counter never carries " REQUIRED", even when lRichiesto is set.
    case TipoJet::Counter: return QStringLiteral("INTEGER");
    case TipoJet::Currency: r = QStringLiteral("CURRENCY"); break;
    case TipoJet::DataOra: r = QStringLiteral("DATETIME"); break;
    case TipoJet::SiNo: r = QStringLiteral("YESNO"); break;
    }
    if (t.lRichiesto)
        r += QStringLiteral(" REQUIRED");
    return r;
}

std::optional<TipoDichiarato> LeggiTipoDichiarato(const QString& cDichiarato)
{
    // The type name is letters only, the width is optional digits in parentheses, and REQUIRED is
    // optional. Case is ignored, so "text ( 20 ) required" matches, while "TEXT(20) NOT NULL" does
    // not and gives empty.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Z]+)\\s*(?:\\(\\s*(\\d+)\\s*\\))?\\s*(REQUIRED)?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(cDichiarato);
    if (!m.hasMatch())
        return std::nullopt;
    const QString nome = m.captured(1).toUpper();
    TipoDichiarato t;
    t.lRichiesto = !m.captured(3).isEmpty();
    if (nome == u"TEXT") {
        t.tipo = TipoJet::Testo;
        // Example: "TEXT(16)" gives width 16, and "TEXT" gives 255.
        t.nLarghezza = m.captured(2).isEmpty() ? 255 : m.captured(2).toInt();
    } else if (nome == u"LONGTEXT" || nome == u"MEMO") {
        t.tipo = TipoJet::Memo;
    } else if (nome == u"LONG") {
        t.tipo = TipoJet::Long;
    } else if (nome == u"INTEGER") {
        t.tipo = TipoJet::Integer;
    } else if (nome == u"BYTE") {
        t.tipo = TipoJet::Byte;
    } else if (nome == u"DOUBLE") {
        t.tipo = TipoJet::Double;
    } else if (nome == u"CURRENCY") {
        t.tipo = TipoJet::Currency;
    } else if (nome == u"DATETIME") {
        t.tipo = TipoJet::DataOra;
    } else if (nome == u"YESNO") {
        t.tipo = TipoJet::SiNo;
    } else {
        // COUNTER is not among the names read back, so "COUNTER" gives empty, like any unknown
        // name.
        return std::nullopt;
    }
    return t;
}

QString NomeTipoJet(TipoJet t)
{
    switch (t) {
    case TipoJet::Testo: return QStringLiteral("Text");
    case TipoJet::Memo: return QStringLiteral("Memo");
    case TipoJet::Long: return QStringLiteral("Long");
    case TipoJet::Integer: return QStringLiteral("Integer");
    case TipoJet::Byte: return QStringLiteral("Byte");
    case TipoJet::Double: return QStringLiteral("Double");
    case TipoJet::Counter: return QStringLiteral("Counter");
    case TipoJet::Currency: return QStringLiteral("Currency");
    case TipoJet::DataOra: return QStringLiteral("DateTime");
    case TipoJet::SiNo: return QStringLiteral("YesNo");
    }
    // Reached only for a value outside the enumerators, and gives the empty text.
    return {};
}

} // namespace qv
