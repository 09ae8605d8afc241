#include "imports/ArchivioEsterno.h"

#include "core/kxCartellaDati.h"
#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "imports/ArchivioJet.h"
#include "platform/RegistroSistema.h"
#include "platform/kxFile.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

const QString SCHEMA = QStringLiteral("origine");

class ArchivioSqlite : public ArchivioEsterno {
public:
    ArchivioSqlite(const QString& cFile, const QString& cConnessione) : m_cFile(cFile), m_cConnessione(cConnessione)
    {
        try {
            colDatabase(cConnessione).AttaccaFile(cFile, SCHEMA);
        } catch (const ErroreDatabase& e) {
            throw ErroreArchivioIlleggibile(cFile, e.Descrizione());
        }
        m_lAttaccato = true;
        try {
            Colonna(QStringLiteral("SELECT count(*) FROM origine.sqlite_master"), {});
        } catch (const ErroreDatabase& e) {
            Stacca();
            throw ErroreArchivioIlleggibile(cFile, e.Descrizione());
        }
    }
    ~ArchivioSqlite() override { Stacca(); }

    bool HaTabella(const QString& cTabella) const override
    {
        return !Colonna(QStringLiteral("SELECT name FROM origine.sqlite_master WHERE type IN ('table','view') AND name = ? "
                                       "COLLATE NOCASE"),
                        {cTabella})
                    .isEmpty();
    }

    QStringList Campi(const QString& cTabella) const override
    {
        return Colonna(QStringLiteral("SELECT name FROM pragma_table_info(?, 'origine')"), {cTabella});
    }

    QList<QVariantList> Righe(const QString& cTabella, const QStringList& aCampi) const override
    {
        const QStringList presenti = Campi(cTabella);
        if (presenti.isEmpty())
            throw ErroreTabellaMancante(m_cFile, cTabella);
        QStringList colonne;
        for (const QString& c : aCampi) {
            if (!presenti.contains(c, Qt::CaseInsensitive))
                throw ErroreCampoMancante(m_cFile, cTabella, c);
            colonne << u'"' + c + u'"';
        }
        const QString cSql = QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                             SCHEMA + QStringLiteral(".\"") + cTabella + u'"';
        try {
            return LeggiRighe(m_cConnessione, cSql);
        } catch (const ErroreDatabase& e) {
            throw ErroreArchivioIlleggibile(m_cFile, QStringLiteral("tabella ") + cTabella + QStringLiteral(": ") + e.Descrizione());
        }
    }

private:
    // Runs a statement that reads one text column, with text values bound in order.
    QStringList Colonna(const QString& cSql, const QStringList& valori) const
    {
        QVariantList parametri;
        for (const QString& v : valori)
            parametri << v;
        QStringList r;
        for (const auto& riga : LeggiRighe(m_cConnessione, cSql, parametri))
            r << riga.value(0).toString();
        return r;
    }

    void Stacca()
    {
        if (m_lAttaccato && DatabaseAperto(m_cConnessione))
            colDatabase(m_cConnessione).StaccaFile(SCHEMA);
        m_lAttaccato = false;
    }

    QString m_cFile;
    QString m_cConnessione;
    bool m_lAttaccato = false;
};

} // namespace

QString CartellaDatiEsterna(const QString& cProgramma)
{
    QString c = LeggiRegistro(QStringLiteral("ArchiviPath"), 1, HKEY_CURRENT_USER_QV,
                              QStringLiteral("Software\\Quorvel\\") + cProgramma)
                    .toString()
                    .trimmed();
    if (c.isEmpty())
        return c;
    c.replace(u'\\', u'/');
    return ConBarraFinale(c);
}

QString FileEsercizioEsterno(const QString& cProgramma, const QString& cCodice, const QString& cEsercizio)
{
    const QString cDati = CartellaDatiEsterna(cProgramma);
    if (cDati.isEmpty() || cCodice.isEmpty() || cEsercizio.isEmpty())
        return QString();
    const QString cFile = FileInCartella(cDati, QStringLiteral("DIT/") + cCodice.trimmed() + QStringLiteral("/Esercizio") +
                                                    cEsercizio + QStringLiteral(".mdb"));
    return QFileInfo(cFile).isFile() ? cFile : QString();
}

std::unique_ptr<ArchivioEsterno> ApriArchivioEsterno(const QString& cFile, const QString& cConnessione)
{
    // The kind of file is told by its first bytes, whatever its name.
    QFile f(cFile);
    if (!QFileInfo::exists(cFile))
        throw ErroreArchivioIlleggibile(cFile, QStringLiteral("file non trovato"));
    if (!QFileInfo(cFile).isFile())
        throw ErroreNonArchivio(cFile);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreArchivioIlleggibile(cFile, f.errorString());
    const QByteArray intestazione = f.read(20);
    f.close();
    if (intestazione.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return std::make_unique<ArchivioSqlite>(cFile, cConnessione);
    const QByteArray cJet = intestazione.mid(4);
    if (cJet == QByteArrayLiteral("Standard Jet DB\0") || cJet == QByteArrayLiteral("Standard ACE DB\0"))
        return ApriArchivioJet(cFile);
    throw ErroreNonArchivio(cFile);
}

} // namespace qv
