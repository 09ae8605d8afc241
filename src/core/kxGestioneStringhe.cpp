#include "kxGestioneStringhe.h"

#include <QStringList>
#include <stdexcept>

namespace qv {

namespace {
QStringList& Percorsi()
{
    static QStringList a;
    return a;
}
} // namespace

QString Percorso(int nIndice, const QString& cNuovo)
{
    QStringList& a = Percorsi();
    QString vecchio;
    if (nIndice >= 0) {
        while (a.size() <= nIndice)
            a.append(QString());
        vecchio = a[nIndice];
    }
    if (!cNuovo.isEmpty()) {
        if (nIndice < 0)
            throw std::out_of_range("Indice non compreso nell'intervallo");
        a[nIndice] = cNuovo;
    }
    return vecchio;
}

QString ByteInBit(uint8_t nByte)
{
    QString r;
    for (unsigned v = nByte; v > 0; v /= 2)
        r.prepend(v % 2 ? u'1' : u'0');
    return (QStringLiteral("00000000") + r).right(8);
}

uint8_t BitInByte(const QString& cBit)
{
    long long somma = 0;
    const int n = int(cBit.size());
    for (int p = n - 1; p >= 0; --p) {
        const QChar c = cBit[p];
        const int cifra = (c >= u'0' && c <= u'9') ? c.unicode() - '0' : 0;
        const int esponente = n - 1 - p;
        if (cifra != 0 && esponente > 8)
            throw std::overflow_error("Overflow");
        somma += cifra * (1LL << esponente);
        if (somma > 255)
            throw std::overflow_error("Overflow");
    }
    return uint8_t(somma);
}

} // namespace qv
