#include "shell/FamiglieCaratteri.h"

#include <QFontDatabase>
#include <QStringList>

namespace qv {

namespace {

struct Equivalenti {
    const char16_t* cFamiglia;
    const char16_t* cSostituti[2];
};

// The free families of the same metrics, in the order fontconfig's own table of metric aliases
// accepts them for the missing font.
constexpr Equivalenti EQUIVALENTI[] = {
    {u"Arial", {u"Arimo", u"Liberation Sans"}},
    {u"Times New Roman", {u"Tinos", u"Liberation Serif"}},
};

bool Installata(const QStringList& installate, const QString& cFamiglia)
{
    return installate.contains(cFamiglia, Qt::CaseInsensitive);
}

} // namespace

QString FamigliaCaratteri(const QString& cFamiglia)
{
    // The installed fonts do not change while the program runs.
    static const QStringList installate = QFontDatabase::families();
    if (Installata(installate, cFamiglia))
        return cFamiglia;
    for (const Equivalenti& e : EQUIVALENTI) {
        if (cFamiglia.compare(QStringView(e.cFamiglia), Qt::CaseInsensitive) != 0)
            continue;
        for (const char16_t* s : e.cSostituti)
            if (const QString c = QString::fromUtf16(s); Installata(installate, c))
                return c;
    }
    return cFamiglia;
}

} // namespace qv
