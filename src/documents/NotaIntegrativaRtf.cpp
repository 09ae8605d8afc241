#include "documents/NotaIntegrativaRtf.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRichText.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "core/mDittaInLinea.h"
#include "documents/CatalogoDocumenti.h"
#include "documents/ProspettiGenera.h"
#include "documents/ProspettiRtf.h"
#include "documents/ProspettoDipendenti.h"
#include "notes/MacroRtf.h"
#include "notes/schedules/MotoreElenchi.h"
#include "notes/schedules/RegistriElenchi.h"

#include <QDir>
#include <sqlite3.h>

#include <algorithm>

namespace qv {

namespace {

// The base texts the program ships, in its own folder.
const QString CARTELLA_PROGRAMMA = QStringLiteral("TestiBaseRtf/");

// The head of a document none of whose sections has a base text: the one the shipped texts have.
const QString TESTA_PREDEFINITA = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n{\\fonttbl{\\f0\\froman Times New Roman;}}\r\n"
                                                 "{\\header \\qc {Nota integrativa}\\par}\r\n{\\footer \\qc {}}\r\n");

// The title of a section in the year's catalogue; its code when it has none.
QString TitoloSezione(const QString& cCodice)
{
    const auto r = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT Titolo FROM Macro WHERE CodiceMacro = ? COLLATE NOCASE ORDER BY ID"),
                                  {cCodice});
    const QString c = r ? r->Testo(QStringLiteral("Titolo")).trimmed() : QString();
    return c.isEmpty() ? cCodice : c;
}

// The tables built from the balance.
const QString cSqlGenerati = QStringLiteral(
    "SELECT ID, CodiceMacro, Titolo FROM Macro WHERE ifnull(FlagProspetto, 0) <> 0 AND ifnull(FlagGeneraProspetto, 0) <> 0 "
    "ORDER BY Sequenza, ID");

bool Esiste(const QString& cSql, const QVariantList& parametri = {})
{
    return LeggiPrimaRiga(DB_ESERCIZIO, cSql, parametri).has_value();
}

// Whether the balance holds an amount, in either year, on the line cCodice or under it (every
// line, with an empty code).
bool ImportiInBilancio(const QString& cCodice)
{
    return Esiste(QStringLiteral("SELECT 1 FROM BilancioUfficiale WHERE (ifnull(ImportoAnnoAttuale, 0) <> 0 "
                                 "OR ifnull(ImportoAnnoPrecedente, 0) <> 0) AND (? = '' OR upper(codPianoContiCee) = upper(?) "
                                 "OR upper(substr(codPianoContiCee, 1, length(?) + 1)) = upper(?) || '.') LIMIT 1"),
                  {cCodice, cCodice, cCodice, cCodice});
}

bool ContenutoSezione(const RigaCampi& r)
{
    const QString cCodice = r.Testo(QStringLiteral("CodiceMacro")).trimmed();
    if (cCodice.compare(QStringLiteral("Bilancio"), Qt::CaseInsensitive) == 0)
        return ImportiInBilancio(QString());
    for (const DefinizioneElenco& d : DefinizioniElenchi())
        if (!d.cCodiceMacro.isEmpty() && d.cCodiceMacro.compare(cCodice, Qt::CaseInsensitive) == 0)
            return Esiste(QStringLiteral("SELECT 1 FROM ") + d.cTabella + QStringLiteral(" LIMIT 1"));
    if (r.Vero(QStringLiteral("PresenzaRighe")))
        return true;
    if (r.Vero(QStringLiteral("FlagProspetto")) && r.Vero(QStringLiteral("FlagGeneraProspetto")))
        return ImportiInBilancio(cCodice);
    if (cCodice.compare(CODICE_PROSPETTO_DIPENDENTI, Qt::CaseInsensitive) == 0) {
        // Filled from the headcount schedule when the document is made.
        try {
            return !RigheDipendentiDaScheda().isEmpty();
        } catch (const ErroreDatabase&) {
            return false;
        }
    }
    return false;
}

// A table as the messages name it: its title, else its code.
QString TitoloProspetto(const ProspettoDaAggiornare& p)
{
    const QString c = p.cTitolo.trimmed();
    return c.isEmpty() ? p.cCodice.trimmed() : c;
}

QString MessaggioErroreVerifica(const QString& cMotivo)
{
    return QStringLiteral("Impossibile verificare se i prospetti generati dal bilancio sono aggiornati:\r\n") + cMotivo
           + QStringLiteral("\r\nLa nota integrativa non è stata creata.");
}

// The year file held by another workstation beyond the wait: nothing was read to the end, and
// nothing generated or written.
bool ArchivioInUso(const std::exception& e)
{
    const auto* d = dynamic_cast<const ErroreDatabase*>(&e);
    return d && (d->Numero() & 0xff) == SQLITE_BUSY;
}

const QString cNotaArchivioInUso = QStringLiteral("L'archivio dell'esercizio è in uso da un altro utente: la nota integrativa "
                                                  "non è stata creata e i prospetti non sono stati modificati.\r\n"
                                                  "Riprovare quando l'archivio sarà libero.");

bool RigheUguali(const QList<RigaProspetto>& a, const QList<RigaProspetto>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RigaProspetto& x, const RigaProspetto& y) {
        return x.nSequenza == y.nSequenza && x.cDescrizione == y.cDescrizione && x.aColonne == y.aColonne
               && x.nLivello == y.nLivello && x.cTipo == y.cTipo;
    });
}

// Whether the section's own table, which its body quotes, came out empty.
bool SenzaProspetto(const QString& cCodice, const QString& cCorpo)
{
    if (!cCorpo.contains(QStringLiteral("[@TAB_") + cCodice + u']', Qt::CaseInsensitive))
        return false;
    const auto r = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT ProspettoRtf FROM Macro WHERE CodiceMacro = ? COLLATE NOCASE "
                                                               "ORDER BY ID"),
                                  {cCodice});
    return !r || r->Testo(QStringLiteral("ProspettoRtf")).trimmed().isEmpty();
}

} // namespace

QList<ProspettoDaAggiornare> ProspettiDaAggiornare(const QStringList& cCodici)
{
    QList<ProspettoDaAggiornare> l;
    CalcoloProspetti calcolo;
    // Each table's rows worked out as a generation would, without writing or rendering them,
    // against the stored ones. The tables are checked while their list is read, so the reads
    // of the whole check are one read of the file: its lock taken once, the balance of one moment.
    LeggiRigaPerRiga(DB_ESERCIZIO, cSqlGenerati, {}, [&](const RigaInLettura& r) {
        ProspettoDaAggiornare p;
        p.nID = long(r.Intero(0));
        p.cCodice = r.Testo(1);
        p.cTitolo = r.Testo(2);
        if (!cCodici.isEmpty() && !cCodici.contains(p.cCodice.trimmed(), Qt::CaseInsensitive))
            return;
        QList<RigaProspetto> righe;
        try {
            righe = calcolo.Righe(p.cCodice, p.nID);
        } catch (const ErroreDatabase& e) {
            // A table with more accounts than it has rows cannot be built: it stays as it is.
            if (e.Numero() == edOverflow)
                return;
            throw ErroreDatabase(e.Numero(), TitoloProspetto(p) + QStringLiteral(": ") + e.Descrizione());
        }
        if (!RigheUguali(LeggiRigheProspetto(p.nID), righe))
            l << p;
    });
    return l;
}

bool PreparaProspettiNota(const QStringList& cCodici)
{
    try {
        bool lGenerati = false;
        for (const QVariantList& r : LeggiRighe(DB_ESERCIZIO, cSqlGenerati))
            lGenerati = lGenerati || cCodici.contains(r.value(1).toString().trimmed(), Qt::CaseInsensitive);
        if (lGenerati) {
            QList<ProspettoDaAggiornare> l;
            if (!ProspettiGeneratiConRighe()) {
                // Yes is the default: the document quotes the tables.
                if (ChiediGeneraProspetti() && !VerificaGeneraProspetti(true))
                    return false;
            } else {
                try {
                    l = ProspettiDaAggiornare(cCodici);
                } catch (const std::exception& e) {
                    // A table that could not be checked is not quoted as it stands.
                    MostraMessaggio(ArchivioInUso(e) ? cNotaArchivioInUso : MessaggioErroreVerifica(TestoEccezione(e)),
                                    msOK | msErrore, TITOLO_PROSPETTI);
                    return false;
                }
            }
            if (!l.isEmpty()) {
                QStringList aTitoli;
                for (const ProspettoDaAggiornare& p : l)
                    aTitoli << p.cTitolo;
                if (MostraMessaggio(QStringLiteral("Questi prospetti, generati dal bilancio, non ne riportano gli importi attuali:\r\n- ")
                                        + aTitoli.join(QStringLiteral("\r\n- "))
                                        + QStringLiteral("\r\nVuoi rigenerarli adesso? Le modifiche operate manualmente dall'utente "
                                                         "su questi prospetti verranno eliminate; i prospetti compilati a mano non "
                                                         "vengono toccati."),
                                    msSINO | msDomanda, TITOLO_PROSPETTI)
                    == mrSI) {
                    Transazione t(DB_ESERCIZIO);
                    for (const ProspettoDaAggiornare& p : l)
                        GeneraProspetto(p.cCodice, p.nID);
                    t.Conferma();
                }
            }
        }
    } catch (const std::exception& e) {
        MostraMessaggio(ArchivioInUso(e) ? cNotaArchivioInUso : MessaggioErroreGenerazione(TestoEccezione(e)), msOK | msErrore,
                        TITOLO_PROSPETTI);
        return false;
    }
    return CreaProspettiTripli();
}

QString CorpoSezioneGenerato(const QString& cCodice, const QString& cTitolo)
{
    return QStringLiteral("\\pard\\plain\\f0\\fs24\r\n\\pard\\sb240\\sa120\\keepn\\qc\\b ") + RtfTesto(cTitolo)
           + QStringLiteral("\\b0\\par\r\n\\pard\\ql \r\n[@TAB_") + cCodice + QStringLiteral("]\r\n\\pard\\par\r\n");
}

QString FileNotaIntegrativa()
{
    return Percorso(pDocumentiEsercizio) + QStringLiteral("Nota__Integrativa__") + TogliSpazi(DittaInLinea().cDittaCodice)
           + QStringLiteral(".rtf");
}

QList<SezioneNota> SezioniNotaIntegrativa()
{
    QList<SezioneNota> l;
    const auto righe = LeggiRigheCampi(DB_ESERCIZIO,
                                       QStringLiteral("SELECT * FROM Macro WHERE ifnull(FlagTestoBase, 0) <> 0 ORDER BY Sequenza, ID"));
    for (const RigaCampi& r : righe) {
        SezioneNota s;
        s.nID = r[QStringLiteral("ID")].toLongLong();
        s.nSequenza = r[QStringLiteral("Sequenza")].toInt();
        s.cCodice = r.Testo(QStringLiteral("CodiceMacro"));
        s.cTitolo = r.Testo(QStringLiteral("Titolo"));
        s.lSpuntata = ContenutoSezione(r);
        l.append(s);
    }
    return l;
}

QString FileTestoBaseRtf(const QString& cCodice, bool lStandard)
{
    const QString cNome = SoloAlfanumerici(cCodice, true);
    const QString c = TrovaFileDocumento(Percorso(lStandard ? pNIUtente : pNIEsercizio), cNome);
    if (!c.isEmpty())
        return c;
    return TrovaFileDocumento(Percorso(pProgrammaFile) + CARTELLA_PROGRAMMA, cNome);
}

EsitoNotaIntegrativa CreaNotaIntegrativa(const QStringList& cCodici, bool lStandard)
{
    if (cCodici.isEmpty())
        throw ErroreDocumento(QStringLiteral("Nessun elemento selezionato!"));
    // The registers are quoted as their rows stand now.
    for (const DefinizioneElenco& d : DefinizioniElenchi())
        if (!d.cCodiceMacro.isEmpty() && cCodici.contains(d.cCodiceMacro, Qt::CaseInsensitive))
            ScriviProspettoRegistro(d, DB_ESERCIZIO);

    QString cTesta, cCorpi;
    EsitoNotaIntegrativa esito;
    bool lPrimo = true;
    for (const QString& cCodice : cCodici) {
        const QString cFile = FileTestoBaseRtf(cCodice, lStandard);
        QString cCorpo;
        if (cFile.isEmpty()) {
            // A section without its text still gets its title and its table.
            const QString cTitolo = TitoloSezione(cCodice);
            cCorpo = CorpoSezioneGenerato(cCodice, cTitolo);
            esito.aSenzaTesto << cTitolo;
        } else {
            const QString cTesto = LeggiFileRtf(cFile);
            qint32 nInizio = 0, nFine = 0;
            cCorpo = EstraiCorpoRtf(cTesto, nInizio, nFine);
            if (nInizio == 0)
                throw ErroreDocumento(QStringLiteral("Verificare che nel documento ") + cFile + QStringLiteral("\r\n")
                                      + QStringLiteral("sia presente all'inizio la macro:") + QStringLiteral("\r\n")
                                      + cMarcatoreInizioDocumento);
            if (cTesta.isEmpty())
                cTesta = cTesto.left(nInizio - 1);
        }
        // Only the first body keeps its marker; the expansion removes it.
        if (!lPrimo)
            cCorpo.remove(cMarcatoreInizioDocumento);
        lPrimo = false;
        if (SenzaProspetto(cCodice, cCorpo))
            esito.aSenzaProspetto << TitoloSezione(cCodice);
        try {
            cCorpi += EspandiMacroRtf(cCorpo);
        } catch (const std::exception& e) {
            throw ErroreDocumento(QStringLiteral("Errore nella sostituzione delle macro del documento ")
                                  + (cFile.isEmpty() ? cCodice : cFile) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }
    QDir().mkpath(Percorso(pDocumentiEsercizio));
    ScriviFileRtf(FileNotaIntegrativa(), (cTesta.isEmpty() ? TESTA_PREDEFINITA : cTesta) + cCorpi + u'}');
    return esito;
}

} // namespace qv
