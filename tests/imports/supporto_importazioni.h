#pragma once
// The company ALFA (years 2015 and 2016, 2015 in line) and the data folders of the two sibling
// programs, with their year archives built by the test as the sibling programs keep them.

#include "companies/AmbienteAziende.h"
#include "core/kxCartellaDati.h"
#include "imports/AperturaArchivio.h"
#include "platform/RegistroSistema.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>

#include "common/StampaTesti.h"
#include "jet_prova.h"

namespace qvtest {

// The tables the sibling programs' year archives hold.
inline const char* const STRUTTURA_FONTE =
    "CREATE TABLE DatiDitta (RagioneSociale TEXT(60), CodiceFiscale TEXT(16), PartitaIva TEXT(11), Note LONGTEXT,"
    " InizioEsercizio DATETIME, FineEsercizio DATETIME);"
    "CREATE TABLE DatiDittaSedi (TipoSede BYTE, Indirizzo TEXT(35), CAP TEXT(5), Comune TEXT(40), Provincia TEXT(2),"
    " Telefono TEXT(12), Fax TEXT(12), RecapitoPostale YESNO);"
    "CREATE TABLE DatiDittaPersone (Tipo BYTE, CodiceFiscale TEXT(16), Cognome TEXT(24), Nome TEXT(20), Sesso TEXT(1),"
    " DataNascita DATETIME, ComuneNascita TEXT(40), ProvinciaNascita TEXT(2), EMail TEXT(40), Telefono TEXT(40));"
    "CREATE TABLE DatiDittaCee (ID INTEGER PRIMARY KEY AUTOINCREMENT, CapitaleSociale CURRENCY, Rea TEXT(30));"
    "CREATE TABLE BilancioUfficiale (codPianoContiCee TEXT(20), ImportoAnnoPrecedente CURRENCY,"
    " ImportoAnnoAttuale CURRENCY);"
    "CREATE TABLE NiXBRL (CodiceCee TEXT(20), Tipo LONG, Importo CURRENCY);";

class AmbienteImportazioni : public AmbienteAziende {
protected:
    void SetUp() override
    {
        AmbienteAziende::SetUp();
        // No folder picker of the system's: a test that wants one answers it itself.
        ripristini.Sostituisci(qv::ImpostaSceltaCartellaEsterna, [](const QString&, const QString&) { return QString(); });
        // Windows-style settings values, as the other programs write them.
        for (const QString& p : {qv::PROGRAMMA_CONTABILITA, qv::PROGRAMMA_BILANCIO_PRECEDENTE})
            qv::ScriviRegistro(QStringLiteral("ArchiviPath"), 1, QString(Cartella(p)).replace(u'/', u'\\'),
                               qv::HKEY_CURRENT_USER_QV, QStringLiteral("Software\\Quorvel\\") + p);
    }

    QString Cartella(const QString& cProgramma) const { return cartella.Percorso() + cProgramma.toLower() + u'/'; }

    // A year archive of a sibling program: the tables (STRUTTURA_FONTE unless given), then cSql
    // (amounts in ten-thousandths); with lJet written as a Jet file, as those programs keep it.
    QString Fonte(const QString& cProgramma, const QString& cCodice, const QString& cAnno, const char* cSql,
                  const char* cStruttura = STRUTTURA_FONTE) const
    {
        const QString c = Cartella(cProgramma) + QStringLiteral("DIT/") + cCodice + u'/';
        QDir().mkpath(c);
        const QString f = c + QStringLiteral("Esercizio") + cAnno + QStringLiteral(".mdb");
        CreaFile(f, cStruttura);
        CreaFile(f, cSql);
        if (lJet)
            SqliteInJet(f);
        return f;
    }
    bool lJet = false;

    // The rows of a query on a year database of a company, through a connection of its own.
    QStringList Anno(const QString& cCodice, const QString& cAnno, const QString& cSql) const
    {
        const QString c = qv::FileInCartella(cDati + QStringLiteral("DIT/"), cCodice) + u'/';
        if (!qv::ApriDatabase(-1, QStringLiteral("Esercizio") + cAnno, QStringLiteral("dbControllo"), c))
            return {QStringLiteral("<nessun archivio>")};
        const QStringList r = Righe(QStringLiteral("dbControllo"), cSql);
        qv::ChiudiDatabase(QStringLiteral("dbControllo"));
        return r;
    }
    using AmbienteAziende::Anno;

    // The balance rows of a connection open that hold an amount, as "code|current|previous" in
    // whole units.
    static QStringList Bilancio(const QString& cConnessione)
    {
        return Righe(cConnessione, QStringLiteral("SELECT codPianoContiCee, ImportoAnnoAttuale / 10000, "
                                                  "ImportoAnnoPrecedente / 10000 FROM BilancioUfficiale "
                                                  "WHERE ifnull(ImportoAnnoAttuale, 0) <> 0 OR ifnull(ImportoAnnoPrecedente, 0) <> 0 "
                                                  "ORDER BY codPianoContiCee"));
    }

    // Every file of the data folder; databases by the content of their tables.
    QMap<QString, QByteArray> Istantanea() const
    {
        QMap<QString, QByteArray> m;
        QDirIterator it(cDati, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.endsWith(QStringLiteral(".Flag"), Qt::CaseInsensitive))
                continue;
            QByteArray c;
            if (f.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive)) {
                c = RigheDatabase(f).join(u'\n').toUtf8();
            } else {
                QFile file(f);
                file.open(QIODevice::ReadOnly);
                c = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
            }
            m.insert(QDir(cDati).relativeFilePath(f), c);
        }
        return m;
    }

    // Every step named by the operations fails at cPasso.
    void GuastoA(const QString& cPasso)
    {
        ripristini.Sostituisci(qv::ImpostaPuntoControllo, [cPasso](const QString& p) {
            if (p == cPasso)
                throw qv::ErroreOperazione(QStringLiteral("guasto di prova"));
        });
    }
};

} // namespace qvtest
