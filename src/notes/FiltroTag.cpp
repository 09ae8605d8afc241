#include "notes/FiltroTag.h"

#include "core/mDittaInLinea.h"

namespace qv {

namespace {

struct VoceFiltro {
    const char* cComando;
    const char* cCondizione;
};

// The condition is shown as it stands.
const VoceFiltro FILTRI[] = {
    {"Nessuno", ""},
    {"BilNi", "Bil AND Ni"},
    {"BilAbbNiAbb", "BilAbb AND NiAbb"},
    {"Ni", "Ni"},
    {"NiAbb", "NiAbb"},
    {"Bil", "Bil"},
    {"BilAbb", "BilAbb"},
    {"Abrogati", "Flag2014 AND NOT Flag2015"},
    {"Nuovi", "Flag2015 AND NOT Flag2014"},
    {"NuoviAbrogati", "(Flag2015 AND NOT Flag2014) OR (Flag2014 AND NOT Flag2015)"},
};

const QString COD_CEE = QStringLiteral("CodCee");

} // namespace

bool FiltroConCodice(const QString& cComando) { return cComando == COD_CEE; }

std::optional<FiltroTag> FiltroComandoTag(const QString& cComando, const QString& cCodice)
{
    if (FiltroConCodice(cComando)) {
        // The first n characters of the code, n the typed code's length; a code without
        // characters keeps every row that has a code at all.
        const qsizetype n = cCodice.size();
        return FiltroTag{QStringLiteral("substr(OldCodiceCee, 1, ?) = ? COLLATE NOCASE"), {qlonglong(n), cCodice},
                         QStringLiteral("LEFT(OldCodiceCee,%1)='%2'").arg(n).arg(cCodice)};
    }
    for (const VoceFiltro& v : FILTRI)
        if (cComando == QLatin1String(v.cComando)) {
            const QString c = QString::fromLatin1(v.cCondizione);
            return FiltroTag{c, {}, c};
        }
    return std::nullopt;
}

QString IntestazioneFiltroTag(const QString& cNiWhere)
{
    return cNiWhere.isEmpty() ? QStringLiteral("Nessuno") : cNiWhere;
}

QString NiWhere()
{
    return ParametroOVuoto(QStringLiteral("NiWhere")).toString();
}

} // namespace qv
