/*
 * Finds and reads the year archives of the sibling programs. The data folder comes from the
 * program's ArchiviPath setting; when that folder lacks the archive, CercaEsercizioEsterno asks
 * the user through the installed folder picker and stores a folder that holds it. An SQLite
 * archive is read by attaching it under the schema "origine" to an open connection for the
 * reader's lifetime, with every query going through LeggiRighe on that connection. The error
 * builders give each failure its own SQLite or program code and a message naming the file.
 */
#include "imports/ArchivioEsterno.h"

#include "core/kxCartellaDati.h"
#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/kxRighe.h"
#include "core/kxServizi.h"
#include "platform/RegistroSistema.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace qv {

namespace {

// The queries below spell "origine." literally, so this name and those strings must change
// together.
const QString SCHEMA = QStringLiteral("origine");

class ArchivioSqlite : public ArchivioEsterno {
public:
    ArchivioSqlite(const QString& cFile, const QString& cConnessione) : m_cFile(cFile), m_cConnessione(cConnessione)
    {
        try {
            // m_lAttaccato is set only after this succeeds, so Stacca never detaches a schema this
            // object did not attach.
            colDatabase(cConnessione).AttaccaFile(cFile, SCHEMA);
        } catch (const ErroreDatabase& e) {
            throw ErroreArchivioIlleggibile(cFile, e.Descrizione());
        }
        m_lAttaccato = true;
        try {
            // Counting sqlite_master makes SQLite read the file itself. A constructor that throws
            // runs no destructor, so the schema is detached here by hand before the error leaves.
            Colonna(QStringLiteral("SELECT count(*) FROM origine.sqlite_master"), {});
        } catch (const ErroreDatabase& e) {
            Stacca();
            throw ErroreArchivioIlleggibile(cFile, e.Descrizione());
        }
    }
    ~ArchivioSqlite() override { Stacca(); }

    bool HaTabella(const QString& cTabella) const override
    {
        // Tables and views both count, compared with COLLATE NOCASE: "conti" finds "CONTI".
        return !Colonna(QStringLiteral("SELECT name FROM origine.sqlite_master WHERE type IN ('table','view') AND name = ? "
                                       "COLLATE NOCASE"),
                        {cTabella})
                    .isEmpty();
    }

    QStringList Campi(const QString& cTabella) const override
    {
        // The schema argument keeps the lookup inside the attached file; an unknown table gives an
        // empty list, which Righe takes as a missing table.
        return Colonna(QStringLiteral("SELECT name FROM pragma_table_info(?, 'origine')"), {cTabella});
    }

    QList<QVariantList> Righe(const QString& cTabella, const QStringList& aCampi) const override
    {
        const QStringList presenti = Campi(cTabella);
        if (presenti.isEmpty())
            throw ErroreTabellaMancante(m_cFile, cTabella);
        QStringList colonne;
        // Each field asked is checked, without regard to case, against the table's own fields
        // before any SQL is built, so a wrong name gives ErroreCampoMancante rather than an SQLite
        // error.
        for (const QString& c : aCampi) {
            if (!presenti.contains(c, Qt::CaseInsensitive))
                throw ErroreCampoMancante(m_cFile, cTabella, c);
            colonne << u'"' + c + u'"';
        }
        // For table Conti and fields {Codice, Saldo} this builds SELECT "Codice", "Saldo" FROM
        // origine."Conti".
        const QString cSql = QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                             SCHEMA + QStringLiteral(".\"") + cTabella + u'"';
        try {
            return LeggiRighe(m_cConnessione, cSql);
        } catch (const ErroreDatabase& e) {
            // Read failures come back naming the file and the table, as ErroreArchivioIlleggibile.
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
        // Only the first column of each row is kept, as text.
        for (const auto& riga : LeggiRighe(m_cConnessione, cSql, parametri))
            r << riga.value(0).toString();
        return r;
    }

    void Stacca()
    {
        // When the connection is already closed there is nothing to detach; the flag is cleared
        // either way, so a second call does nothing.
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
    // A setting of C:\Dati becomes C:/Dati/.
    c.replace(u'\\', u'/');
    return ConBarraFinale(c);
}

namespace {

// The year archive's path inside a program's data folder.
QString PercorsoEsercizio(const QString& cCodice, const QString& cEsercizio)
{
    // The code is trimmed but the year is used as given: code " 12 " and year "7" give
    // DIT/12/Esercizio7.mdb.
    return QStringLiteral("DIT/") + cCodice.trimmed() + QStringLiteral("/Esercizio") + cEsercizio + QStringLiteral(".mdb");
}

} // namespace

QString FileEsercizioInCartella(const QString& cCartella, const QString& cCodice, const QString& cEsercizio)
{
    // An empty folder, a blank code or an empty year gives the empty text without looking at the
    // disk.
    if (cCartella.isEmpty() || cCodice.trimmed().isEmpty() || cEsercizio.isEmpty())
        return QString();
    const QString cFile = FileInCartella(ConBarraFinale(cCartella), PercorsoEsercizio(cCodice, cEsercizio));
    // The path counts only when it names an existing regular file.
    return QFileInfo(cFile).isFile() ? cFile : QString();
}

QString FileEsercizioEsterno(const QString& cProgramma, const QString& cCodice, const QString& cEsercizio)
{
    return FileEsercizioInCartella(CartellaDatiEsterna(cProgramma), cCodice, cEsercizio);
}

namespace {

SceltaCartellaEsterna& SceltaImpostata()
{
    // Each picker lives in its own function-local static, built on first use.
    static SceltaCartellaEsterna s;
    return s;
}

SceltaCartellaEsterna& SceltaSistema()
{
    static SceltaCartellaEsterna s;
    return s;
}

// An empty std::function tests false, so a picker set by ImpostaSceltaCartellaEsterna wins while
// it is set, and the system picker serves otherwise.
const SceltaCartellaEsterna& SceltaInstallata() { return SceltaImpostata() ? SceltaImpostata() : SceltaSistema(); }

} // namespace

// Setting an empty function gives the choice back to the system picker.
void ImpostaSceltaCartellaEsterna(SceltaCartellaEsterna scelta) { SceltaImpostata() = std::move(scelta); }
void ImpostaSceltaCartellaSistema(SceltaCartellaEsterna scelta) { SceltaSistema() = std::move(scelta); }

QString CercaEsercizioEsterno(const QString& cProgramma, const QString& cCodice, const QString& cEsercizio,
                              const QString& cTitolo, int nStile)
{
    const QString cRegistrata = CartellaDatiEsterna(cProgramma);
    const QString cTrovato = FileEsercizioInCartella(cRegistrata, cCodice, cEsercizio);
    // A registered folder that already holds the archive asks nothing.
    if (!cTrovato.isEmpty())
        return cTrovato;
    const QString cArchivio = PercorsoEsercizio(cCodice, cEsercizio);
    // The picker first opens on the registered folder, then on the folder last chosen.
    QString cIniziale = cRegistrata;
    for (;;) {
        QString cScelta;
        // Without any picker cScelta stays empty, so the loop ends as if the user had cancelled.
        if (SceltaInstallata()) {
            // The picker is a window of its own: no wait window stays over it.
            const AttesaSospesa sospesa;
            cScelta = SceltaInstallata()(cProgramma, cIniziale);
        }
        if (cScelta.trimmed().isEmpty())
            break;
        // The choice is brought to the same form as a read setting ("/" separators, closing "/")
        // before it is tested and stored.
        cScelta = ConBarraFinale(QDir::fromNativeSeparators(cScelta.trimmed()));
        const QString cFile = FileEsercizioInCartella(cScelta, cCodice, cEsercizio);
        if (!cFile.isEmpty()) {
            // Only a folder that holds the archive is stored. A failed write only warns: the
            // archive found is still returned.
            if (!ScriviRegistro(QStringLiteral("ArchiviPath"), 1, cScelta, HKEY_CURRENT_USER_QV,
                                QStringLiteral("Software\\Quorvel\\") + cProgramma)) {
                const QString cMotivo = MotivoImpostazioniNonScrivibili();
                MostraMessaggio(QStringLiteral("La cartella ") + cScelta + QStringLiteral(" non può essere memorizzata") +
                                    (cMotivo.isEmpty() ? QString() : QStringLiteral(" (") + cMotivo + u')') +
                                    QStringLiteral(": sarà chiesta di nuovo la prossima volta."),
                                msAttenzione, cTitolo);
            }
            return cFile;
        }
        // Any answer other than mrRiprova ends the search as a cancel.
        if (MostraMessaggio(QStringLiteral("La cartella ") + cScelta + QStringLiteral(" non contiene l'archivio ") + cArchivio +
                                QStringLiteral(" di ") + cProgramma + QStringLiteral(".\r\nScegliere un'altra cartella?"),
                            msRiprovaAnnulla + msAttenzione, cTitolo) != mrRiprova)
            break;
        cIniziale = cScelta;
    }
    // With no registered folder the program is reported as not installed; otherwise the company or
    // year is reported missing.
    const QString cPerche = cRegistrata.isEmpty()
                                ? cProgramma + QStringLiteral(" non installato!\r\nLa cartella dei suoi archivi non è "
                                                              "stata indicata.")
                                : QStringLiteral("Azienda o esercizio non trovato in ") + cProgramma + u'.';
    MostraMessaggio(cPerche + QStringLiteral("\r\nL'operazione non può essere portata a termine!"), nStile, cTitolo);
    return QString();
}

std::unique_ptr<ArchivioEsterno> ApriArchivioSqlite(const QString& cFile, const QString& cConnessione)
{
    // The constructor may throw ErroreDatabase; the file stays attached until the returned object
    // is destroyed.
    return std::make_unique<ArchivioSqlite>(cFile, cConnessione);
}

ErroreDatabase ErroreTabellaMancante(const QString& cFile, const QString& cTabella)
{
    // Both missing table and missing field use edElementoMancante, so only the text tells them
    // apart.
    return ErroreDatabase(edElementoMancante,
                          QStringLiteral("Tabella %1 mancante nell'archivio %2.").arg(cTabella, cFile));
}

ErroreDatabase ErroreCampoMancante(const QString& cFile, const QString& cTabella, const QString& cCampo)
{
    return ErroreDatabase(edElementoMancante, QStringLiteral("Campo %1 mancante nella tabella %2 dell'archivio %3.")
                                                  .arg(cCampo, cTabella, cFile));
}

ErroreDatabase ErroreArchivioIlleggibile(const QString& cFile, const QString& cMotivo)
{
    // Unreadable files carry SQLITE_CANTOPEN and non-archives SQLITE_NOTADB.
    return ErroreDatabase(SQLITE_CANTOPEN,
                          QStringLiteral("L'archivio %1 non può essere letto (%2).").arg(cFile, cMotivo));
}

ErroreDatabase ErroreNonArchivio(const QString& cFile)
{
    return ErroreDatabase(SQLITE_NOTADB, QStringLiteral("Il file %1 non è un archivio di dati: non è un database Jet né SQLite.")
                                             .arg(cFile));
}

ErroreDatabase ErroreArchivioDanneggiato(const QString& cFile, const QString& cDettaglio)
{
    // Damaged and too-large archives both carry SQLITE_CORRUPT.
    return ErroreDatabase(SQLITE_CORRUPT, QStringLiteral("L'archivio %1 è incompleto o danneggiato: %2.")
                                              .arg(cFile, cDettaglio));
}

ErroreDatabase ErroreArchivioTroppoGrande(const QString& cFile, const QString& cMotivo)
{
    return ErroreDatabase(SQLITE_CORRUPT, QStringLiteral("L'archivio %1 è danneggiato o troppo grande per essere letto (%2).")
                                              .arg(cFile, cMotivo));
}

ErroreDatabase ErroreLetturaInterrotta(const QString& cFile, const QString& cMotivo)
{
    // SQLITE_INTERRUPT keeps a reading stopped from outside apart from a damaged file, and the
    // message says it may be repeated.
    return ErroreDatabase(SQLITE_INTERRUPT, QStringLiteral("La lettura dell'archivio %1 si è interrotta (%2): l'archivio "
                                                           "non risulta danneggiato e la lettura si può ripetere.")
                                                .arg(cFile, cMotivo));
}

} // namespace qv
