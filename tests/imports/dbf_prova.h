#pragma once
// dBASE III tables written by the tests: the header, the field list and the records as a DOS
// program leaves them (texts left-aligned, numbers right-aligned, blanks where a value is
// missing, "*" on deleted records, the end-of-file mark).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace qvtest {

struct CampoDbfProva {
    const char* nome;
    char tipo;
    int lunghezza;
    int decimali = 0;
};

struct RecordDbfProva {
    QList<QByteArray> valori;   // bytes of the DOS code page; empty: blank
    bool lCancellato = false;
};

inline QByteArray Dbf(const QList<CampoDbfProva>& campi, const QList<RecordDbfProva>& record,
                      unsigned char nDriver = 0x02)
{
    int nRecord = 1;
    for (const CampoDbfProva& c : campi)
        nRecord += c.lunghezza;
    const int nIntestazione = 32 + 32 * int(campi.size()) + 1;
    QByteArray a(32, '\0');
    a[0] = 0x03;
    a[1] = 105;   // last update 2005-06-30
    a[2] = 6;
    a[3] = 30;
    const auto intero = [&a](int nPos, quint32 n, int nByte) {
        for (int i = 0; i < nByte; ++i)
            a[nPos + i] = char((n >> (8 * i)) & 0xFF);
    };
    intero(4, quint32(record.size()), 4);
    intero(8, quint32(nIntestazione), 2);
    intero(10, quint32(nRecord), 2);
    a[29] = char(nDriver);
    for (const CampoDbfProva& c : campi) {
        QByteArray d(32, '\0');
        const QByteArray nome(c.nome);
        d.replace(0, nome.size(), nome);
        d[11] = c.tipo;
        d[16] = char(c.lunghezza);
        d[17] = char(c.decimali);
        a += d;
    }
    a += '\r';
    for (const RecordDbfProva& r : record) {
        a += r.lCancellato ? '*' : ' ';
        for (int i = 0; i < campi.size(); ++i) {
            const QByteArray v = r.valori.value(i).left(campi[i].lunghezza);
            const QByteArray spazi(campi[i].lunghezza - v.size(), ' ');
            a += campi[i].tipo == 'N' ? spazi + v : v + spazi;
        }
    }
    a += '\x1A';
    return a;
}

inline void ScriviFile(const QString& cFile, const QByteArray& a)
{
    QFile f(cFile);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(a);
}

} // namespace qvtest
