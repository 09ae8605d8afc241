#include "companies/OperazioniAziende.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "core/schema/SqliteStrutture.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace qv {

namespace {
PuntoControllo& Controllo()
{
    static PuntoControllo f;
    return f;
}
constexpr int nTentativiRimozione = 3;
} // namespace

void ImpostaPuntoControllo(PuntoControllo f) { Controllo() = std::move(f); }

void PassoOperazione(const QString& cPasso)
{
    if (Controllo())
        Controllo()(cPasso);
}

QString FileInCartella(const QString& cCartella, const QString& cNome) { return RisolviPercorso(cCartella + cNome); }

bool EsisteVoce(const QString& cCartella, const QString& cNome)
{
    return !cNome.isEmpty() && QFileInfo::exists(FileInCartella(cCartella, cNome));
}

bool DatabaseLeggibile(const QString& cFile) { return strutture::FileLeggibile(cFile); }

void CopiaDatabase(const QString& cOrigine, const QString& cDestinazione)
{
    const QString cTemp = cDestinazione + QStringLiteral(".copia");
    QFile::remove(cTemp);
    strutture::ErroreSql e;
    const QString cErrore = strutture::CopiaFileDatabase(cOrigine, cTemp, strutture::apLettura, &e)
                                ? QString()
                                : (e.cTesto.isEmpty() ? QStringLiteral("errore %1").arg(e.nCodice) : e.cTesto);
    if (!cErrore.isEmpty()) {
        QFile::remove(cTemp);
        throw ErroreOperazione(QStringLiteral("Impossibile copiare '") + QFileInfo(cOrigine).fileName() +
                               QStringLiteral("': ") + cErrore);
    }
    try {
        Rinomina(cTemp, cDestinazione);
    } catch (...) {
        QFile::remove(cTemp);
        throw;
    }
}

bool RimuoviCartella(const QString& cCartella)
{
    for (int n = 0; n < nTentativiRimozione; ++n) {
        QDir d(cCartella);
        if (!d.exists())
            return true;
        d.removeRecursively();
        LasciaPassareEventi();
    }
    return !QDir(cCartella).exists();
}

bool CreaCartellaEsclusiva(const QString& cCartella)
{
    QString c = cCartella;
    while (c.endsWith(u'/'))
        c.chop(1);
    return ::mkdir(QFile::encodeName(c).constData(), 0777) == 0;
}

void Rinomina(const QString& cDa, const QString& cA)
{
    QString a = cDa, b = cA;
    while (a.endsWith(u'/'))
        a.chop(1);
    while (b.endsWith(u'/'))
        b.chop(1);
    if (std::rename(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()) != 0) {
        const int n = errno;
        throw ErroreOperazione(QStringLiteral("(%1 %2)").arg(n).arg(QString::fromLocal8Bit(std::strerror(n))));
    }
}

void ChiudiSeAperto(const QString& cConnessione)
{
    try {
        if (DatabaseAperto(cConnessione))
            ChiudiDatabase(cConnessione, false);
    } catch (...) {
    }
}

void ChiudiRecordsetSeAperto(const QString& cNome)
{
    try {
        if (RecordsetAperto(cNome))
            ChiudiRecordset(cNome);
    } catch (...) {
    }
}

ConnessioneStudio::ConnessioneStudio()
{
    if (DatabaseAperto(DB_DATI_STUDIO))
        return;
    if (!ApriDatabase(pDati, QStringLiteral("DatiStudio"), DB_DATI_STUDIO))
        throw ErroreOperazione(QStringLiteral("Impossibile aprire l'archivio delle aziende"));
    m_lAperta = true;
}

ConnessioneStudio::~ConnessioneStudio()
{
    if (m_lAperta && DatabaseAperto(DB_DATI_STUDIO))
        ChiudiDatabase(DB_DATI_STUDIO, false);
}

} // namespace qv
