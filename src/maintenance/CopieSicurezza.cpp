/*
 * Backs up checked companies and the standard documents into an archive set, and restores chosen
 * groups of such a set. A backup copies each file into the temporary folder under an entry name
 * that says where it came from ({DITTA}{code}…, {DOCUMENTI}…), then hands groups of those names to
 * CompressoreArchivio. A restore (Ripristino::Esegui) takes an exclusive marker, extracts the
 * chosen entries to a work folder, rebuilds each company or documents folder beside its place
 * under "__", writes a record of the plan in the data folder, and then swaps each folder in by
 * renaming, keeping the previous one as ".BAK". RiprendiRipristino reads that record at the next
 * start to put a cut-short swap right. The copy, extraction and rename steps each ask the check
 * point through Guasto before doing their work.
 */
#include "maintenance/CopieSicurezza.h"

#include "core/kxCartellaDati.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxMigrazioni.h"
#include "core/kxProdottoNomi.h"
#include "core/kxRecordset.h"
#include "core/kxSistema.h"
#include "core/kxVersioni.h"
#include "core/mDittaInLinea.h"
#include "core/schema/SqliteStrutture.h"
#include "core/schema/kxNoteTecniche.h"
#include "platform/GestioneCartelle.h"
#include "platform/LibreriaArchivi.h"
#include "platform/MarcatoreEsclusivo.h"
#include "platform/kxFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QStorageInfo>

#include <cstdio>
#include <optional>

namespace qv {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString TITOLO_AVVERTIMENTO = QStringLiteral("Avvertimento");
const QString TITOLO_FINE = QStringLiteral("Fine");
const QString DB_STUDIO = DB_DATI_STUDIO;
const QString DITTA = QStringLiteral("{DITTA}");
const QString DOCUMENTI = QStringLiteral("{DOCUMENTI}");
const QString NIUTENTE = QStringLiteral("{DOCUMENTI}{NIUTENTE}");
const QString RAGIONESOCIALE = QStringLiteral("{RAGIONESOCIALE}");
const QString ALLEGATI = QStringLiteral("{ALLEGATI}");

// Set by ImpostaSceltaRipristino; while null a restore only prepares its work folder and returns.
SceltaRipristino* g_scelta = nullptr;

// The check point's step of an operation on a path: "Copie.<operation>:<path>".
const QString PASSO_COPIE = QStringLiteral("Copie.");
// Indexed by int(OperazioneCopia) and scanned as three entries by ImpostaGuastoCopie, so its order
// must follow the enum's values.
const char* const NOMI_OPERAZIONI[] = {"Copia", "Estrazione", "Rinomina"};

// True when the check point reports that step "Copie.<operation>:<path>" did not succeed.
bool Guasto(OperazioneCopia o, const QString& c)
{
    return !PassoRiuscito(PASSO_COPIE + QLatin1String(NOMI_OPERAZIONI[int(o)]) + u':' + c);
}

// The backup ended by the user or by a failure.
struct Interruzione {};

// Turns native separators into '/' and adds a final slash; "C:\Dati" becomes "C:/Dati/", and an
// empty path stays empty.
QString ConBarra(QString c)
{
    c = QDir::fromNativeSeparators(c);
    if (!c.isEmpty() && !c.endsWith(u'/'))
        c += u'/';
    return c;
}

// Keeps at least one character, so a root "/" is not reduced to nothing.
QString SenzaBarra(QString c)
{
    while (c.size() > 1 && c.endsWith(u'/'))
        c.chop(1);
    return c;
}

// Side files of the engine and lock markers are never part of a set.
bool FileDiServizio(const QString& cNome)
{
    // Compared in lower case, so "DATI.MDB-JOURNAL" is excluded too.
    const QString c = cNome.toLower();
    return c.endsWith(QLatin1String("-journal")) || c.endsWith(QLatin1String("-wal")) ||
           c.endsWith(QLatin1String("-shm")) || c.endsWith(QLatin1String(".flag"));
}

// The plain files of a folder (found without regard to case), by name; hidden ones excluded.
QStringList FileDi(const QString& cCartella)
{
    // Names only, sorted; a folder that does not exist gives an empty list.
    QStringList l;
    const QDir d(RisolviPercorso(ConBarra(cCartella)));
    if (!d.exists())
        return l;
    for (const QString& c : d.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (!FileDiServizio(c))
            l << c;
    return l;
}

// setFileTime needs an open file, hence the read-write open.
bool ImpostaData(const QString& cFile, const QDateTime& d)
{
    QFile f(cFile);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(d, QFileDevice::FileModificationTime);
}

bool EDatabase(const QString& cFile)
{
    QFile f(cFile);
    // Compares the first 16 bytes with the SQLite header, its trailing NUL included; a shorter or
    // unreadable file is not a database.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

// One file copied under a temporary name and renamed when whole, with the source's file date.
bool CopiaFile(const QString& cOrigine, const QString& cDestinazione)
{
    // The copy goes to "~kx<name>" in the destination folder and is renamed over the destination
    // only when complete and dated, so a failed copy never leaves a half-written file under the
    // final name; a stale temporary file is removed first.
    if (Guasto(OperazioneCopia::Copia, cOrigine))
        return false;
    const QFileInfo fi(cOrigine);
    if (!fi.isFile())
        return false;
    const QFileInfo fd(cDestinazione);
    const QString cTemporaneo = fd.absolutePath() + QStringLiteral("/~kx") + fd.fileName();
    QFile::remove(cTemporaneo);
    bool ok = true;
    if (EDatabase(cOrigine)) {
        try {
            // A database file is copied through CopiaDatabase rather than byte by byte.
            CopiaDatabase(cOrigine, cTemporaneo);
        } catch (const ErroreOperazione&) {
            ok = false;   // the caller asks the user what to do with the failed copy
        }
    } else {
        ok = QFile::copy(cOrigine, cTemporaneo);
    }
    ok = ok && ImpostaData(cTemporaneo, fi.lastModified()) &&
         std::rename(QFile::encodeName(cTemporaneo).constData(), QFile::encodeName(cDestinazione).constData()) == 0;
    if (!ok)
        QFile::remove(cTemporaneo);
    return ok;
}

// Three texts: "Azienda" names the company, "Documenti" the standard documents, and any other kind
// (the year documents and notes) a document of the company.
QString DomandaBackup(const QString& cTipo, const QString& cAzienda)
{
    const QString cSeguito = QStringLiteral(
        "Se si desidera ritentare il backup selezionare RIPROVA, per ignorare il backup del documento selezionare "
        "IGNORA, altrimenti selezionare INTERROMPI per annullare completamente l'operazione di copia di sicurezza.");
    if (cTipo == QLatin1String("Azienda"))
        return QStringLiteral("Errore durante il backup dell'azienda ") + cAzienda +
               QStringLiteral(": se si lavora in ambiente di rete verificare che nessun altro utente utilizzi l'azienda "
                              "specificata.") +
               CRLF + CRLF + QStringLiteral("Se si desidera ritentare il backup selezionare RIPROVA, per ignorare il backup "
                                            "dell'azienda ") +
               cAzienda +
               QStringLiteral(" selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare completamente "
                              "l'operazione di copia di sicurezza.");
    if (cTipo == QLatin1String("Documenti"))
        return QStringLiteral("Errore durante il backup di un documento standard: se si lavora in ambiente di rete "
                              "verificare che nessun altro utente utilizzi il documento specificato.") +
               CRLF + CRLF + cSeguito;
    return QStringLiteral("Errore durante il backup di un documento dell'azienda ") + cAzienda +
           QStringLiteral(": se si lavora in ambiente di rete verificare che nessun altro utente utilizzi il documento "
                          "specificato.") +
           CRLF + CRLF + cSeguito;
}

// Each file is copied to prefix plus its name, with the retry, ignore or interrupt question on
// failure; the result of each copy is not checked here.
void PreparaCartella(const QString& cCartella, const QString& cPrefisso, const QString& cTipo, const QString& cAzienda)
{
    const QString c = RisolviPercorso(ConBarra(cCartella));
    for (const QString& f : FileDi(c))
        CopiaFileBackup(cTipo, cAzienda, c + f, cPrefisso + f);
}

void PreparaDocumentiStandard(const QString& cTemp)
{
    PreparaCartella(Percorso(pDoc), cTemp + DOCUMENTI, QStringLiteral("Documenti"), QString());
}

void PreparaTestiUtente(const QString& cTemp)
{
    PreparaCartella(Percorso(pNIUtente), cTemp + NIUTENTE, QStringLiteral("Documenti"), QString());
}

// The year documents and notes texts of one company (folders "Documenti<year>").
void PreparaDocumentiEsercizi(const QString& cDitta, const QString& cPrefisso, const QString& cAzienda)
{
    // A folder "DocumentiX" gives year "X" (mid(9) drops the nine letters of "Documenti"); its
    // files go under "{DOC}{X}" and those of its "NI" subfolder under "{NI}{X}", case not regarded
    // when matching the folder name.
    const QDir d(RisolviPercorso(cDitta));
    for (const QString& cNome : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!cNome.startsWith(QLatin1String("Documenti"), Qt::CaseInsensitive))
            continue;
        const QString cAnno = cNome.mid(9);
        const QString cBase = d.absoluteFilePath(cNome) + u'/';
        PreparaCartella(cBase, cPrefisso + QStringLiteral("{DOC}{") + cAnno + u'}', QStringLiteral("DocumentiEsercizio"),
                        cAzienda);
        PreparaCartella(cBase + QStringLiteral("NI/"), cPrefisso + QStringLiteral("{NI}{") + cAnno + u'}',
                        QStringLiteral("NIEsercizio"), cAzienda);
    }
}

// Without a reason only the standard interrupted-backup message is shown.
void Interrompi(const QString& cMotivo = QString())
{
    MostraMessaggio(cMotivo.isEmpty() ? MSG_COPIA_INTERROTTA : MSG_COPIA_INTERROTTA + CRLF + CRLF + cMotivo,
                    msOK | msAttenzione, TITOLO_FINE);
}

} // namespace

void ImpostaSceltaRipristino(SceltaRipristino* scelta) { g_scelta = scelta; }

// An empty function clears the check point; otherwise the callback parses
// "Copie.<operation>:<path>", leaves steps of other prefixes alone, and throws ErroreOperazione
// when guasto accepts that operation and path.
void ImpostaGuastoCopie(GuastoCopie guasto)
{
    if (!guasto) {
        ImpostaPuntoControllo({});
        return;
    }
    ImpostaPuntoControllo([guasto = std::move(guasto)](const QString& cPasso) {
        if (!cPasso.startsWith(PASSO_COPIE))
            return;
        const qsizetype n = cPasso.indexOf(u':');
        const QString cNome = cPasso.mid(PASSO_COPIE.size(), n - PASSO_COPIE.size());
        for (int o = 0; o < 3; ++o)
            if (cNome == QLatin1String(NOMI_OPERAZIONI[o]) && guasto(OperazioneCopia(o), cPasso.mid(n + 1)))
                throw ErroreOperazione(QStringLiteral("guasto"));
    });
}

QString CodiceVoce(const QString& cCodice) { return SoloAlfanumerici(cCodice, true); }

// Repeats the copy as long as the user chooses to retry; returns ecCopiato, ecInterrotto or
// ecIgnorato, and the question text is built once before the loop.
int CopiaFileBackup(const QString& cTipo, const QString& cAzienda, const QString& cOrigine, const QString& cDestinazione)
{
    const QString cDomanda = DomandaBackup(cTipo, cAzienda);
    for (;;) {
        if (CopiaFile(cOrigine, cDestinazione))
            return ecCopiato;
        const int r = MostraMessaggio(cDomanda, msInterrompiRiprovaIgnora | msAttenzione, TITOLO_AVVERTIMENTO);
        if (r == mrInterrompi)
            return ecInterrotto;
        if (r == mrIgnora)
            return ecIgnorato;
    }
}

bool EseguiCopiaDiSicurezza(const QString& cTitolo, const QString& cDestinazione, const QString& cNote, bool lAzienda,
                            bool lDocumenti, const QList<RigaElencoAziende>& elenco)
{
    CompressoreArchivio p;
    p.cChiaveProgramma = CHIAVE_ARCHIVIO_COPIE;
    p.cProdotto = DESCRIZIONE_PRODOTTO + QStringLiteral(" (") + VersioneProgramma() + u')';
    p.cTitolo = cTitolo;
    p.cVersione = VersioneBackup();
    p.cCartella = cDestinazione;
    QString cNota = cNote;
    // CR LF is replaced before a lone LF, so "a\r\nb" becomes "a; b" and no CR is left behind.
    cNota.replace(CRLF, QStringLiteral("; "));
    cNota.replace(u'\n', QStringLiteral("; "));
    p.cNote = cNota;
    p.nOpzione = 0;

    if (lAzienda && Percorso(pDit).isEmpty()) {
        Interrompi(QStringLiteral("La cartella dei dati non è configurata."));
        return false;
    }
    // The archive library is loaded now, not with the program: a machine without it is told so
    // before anything is prepared.
    if (!LibArchive().Caricata()) {
        Interrompi(QStringLiteral("Impossibile eseguire la copia di sicurezza: ") + LibArchive().Motivo() + u'.');
        return false;
    }
    const QString cTemp = CartellaTemporanea();
    // The staged copies (databases of the companies among them) never outlive the backup.
    const auto eliminaPreparati = [cTemp] {
        for (const QString& f : FileDi(cTemp))
            if (CorrispondeMaschera(f, DITTA + QStringLiteral("*.*")) || CorrispondeMaschera(f, DOCUMENTI + QStringLiteral("*.*")) ||
                CorrispondeMaschera(f, QStringLiteral("~kx{*")))
                QFile::remove(cTemp + f);
    };
    // Also run at the start, so staged files left by an earlier run are not packed with this one;
    // the Pulizia destructor runs it again on every return, exceptions included.
    eliminaPreparati();
    struct Pulizia {
        std::function<void()> f;
        ~Pulizia() { f(); }
    } pulizia{eliminaPreparati};

    // Two codes that reduce to the same entry prefix would mix their files.
    if (lAzienda) {
        // Maps each reduced code to its trimmed listed code: the same company checked twice
        // passes, two different codes with the same reduction, or a code with no letters or
        // digits, stop the backup before anything is copied.
        QHash<QString, QString> visti;
        for (const RigaElencoAziende& r : elenco) {
            if (!r.lSpuntata)
                continue;
            const QString c = CodiceVoce(r.cCodice);
            if (c.isEmpty() || (visti.contains(c) && visti.value(c) != r.cCodice.trimmed())) {
                Interrompi(c.isEmpty()
                               ? QStringLiteral("Il codice dell'azienda '%1' non contiene lettere o cifre.").arg(r.cCodice)
                               : QStringLiteral("Le aziende '%1' e '%2' non possono far parte della stessa copia di "
                                                "sicurezza: eseguire una copia per ciascuna.")
                                     .arg(visti.value(c), r.cCodice.trimmed()));
                return false;
            }
            visti.insert(c, r.cCodice.trimmed());
        }
    }

    try {
        if (lDocumenti) {
            PreparaDocumentiStandard(cTemp);
            PreparaTestiUtente(cTemp);
            // The mask "{DOCUMENTI}*.*" also covers the "{DOCUMENTI}{NIUTENTE}" user texts, so
            // both form one group.
            p.AggiungiGruppo(cTemp + DOCUMENTI + QStringLiteral("*.*"), QStringLiteral("Documenti standard"));
        }
        if (lAzienda) {
            for (const RigaElencoAziende& r : elenco) {
                if (!r.lSpuntata)
                    continue;
                const QString cCodice = r.cCodice.trimmed();
                const QString cCartellaDitta = RisolviPercorso(ConBarra(Percorso(pDit)) + cCodice + u'/');
                const QString cPreparati = cTemp + DITTA + u'{' + CodiceVoce(cCodice) + u'}';

                // The company name is written as one Windows-1252 line ending in CR LF;
                // PreparaDitta reads its first line back as the name to register.
                QFile nome(cPreparati + RAGIONESOCIALE);
                if (!nome.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                    nome.write(TestoWindows1252(r.cNome + CRLF)) < 0 || !nome.flush())
                    throw Interruzione();
                nome.close();

                const QString cAllegati = RisolviPercorso(cCartellaDitta + QStringLiteral("ALLEGATI/"));
                // Attachments are copied without the retry question: any failure ends the whole
                // backup.
                for (const QString& f : FileDi(cAllegati))
                    if (!CopiaFile(cAllegati + f, cPreparati + ALLEGATI + f))
                        throw Interruzione();

                PreparaDocumentiEsercizi(cCartellaDitta, cPreparati, cCodice);

                bool lDatabase = false;
                // Only "*.MDB" files are staged as databases; an interrupt ends the backup, and an
                // ignored database stops the loop with lDatabase false, so the whole company is
                // left out of the set, as is a company with no database.
                for (const QString& f : FileDi(cCartellaDitta)) {
                    if (!CorrispondeMaschera(f, QStringLiteral("*.MDB")))
                        continue;
                    const int n = CopiaFileBackup(QStringLiteral("Azienda"), cCodice, cCartellaDitta + f, cPreparati + f);
                    if (n == ecInterrotto)
                        throw Interruzione();
                    lDatabase = n == ecCopiato;
                    if (n == ecIgnorato)
                        break;
                }
                if (lDatabase)
                    p.AggiungiGruppo(cPreparati + QStringLiteral("*.*"),
                                     QStringLiteral("Azienda ") + cCodice + u' ' + r.cNome + QStringLiteral(" (tutti gli esercizi)"),
                                     cCodice);
            }
        }
    } catch (const Interruzione&) {
        Interrompi();
        return false;
    }

    QString cErrore;
    // The archive is written only after every group is staged; a failure gives the library's
    // reason.
    if (!p.Comprimi(&cErrore)) {
        Interrompi(QStringLiteral("Impossibile scrivere la copia di sicurezza: ") + cErrore + u'.');
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Restore
// ---------------------------------------------------------------------------------------------

namespace {

struct DittaRipristino {
    // Letters and digits of the code as it appears in entry names; cCodice is the folder name,
    // which may differ.
    QString cVoce;    // the code in the entry names
    QString cCodice;  // the company's folder name
    QString cNome;
};

bool RinominaCartella(const QString& cDa, const QString& cA)
{
    if (Guasto(OperazioneCopia::Rinomina, cA))
        return false;
    // Succeeds only when the target exists as a folder after the rename.
    return QDir().rename(cDa, cA) && QFileInfo(cA).isDir();
}

// A code of the entry names: letters and digits only.
bool VoceValida(const QString& c) { return !c.isEmpty() && CodiceVoce(c) == c; }

// The code as listed, kept in the set, when it stands for the same entry prefix and is a
// plain folder name.
bool CodiceValido(const QString& cCodice, const QString& cVoce)
{
    // Rejects codes with separators, "." or "..", surrounding blanks, or a reduction other than
    // cVoce; a rejected code falls back to the entry code as folder name.
    return !cCodice.isEmpty() && CodiceVoce(cCodice) == cVoce && !cCodice.contains(u'/') && !cCodice.contains(u'\\') &&
           cCodice != QLatin1String(".") && cCodice != QLatin1String("..") && cCodice.trimmed() == cCodice;
}

// A file name taken from an entry name: a plain name in the folder.
bool NomeFileValido(const QString& c)
{
    // Names with a separator, "." or ".." are skipped, so each file lands directly in its target
    // folder.
    return !c.isEmpty() && !c.contains(u'/') && !c.contains(u'\\') && c != QLatin1String(".") && c != QLatin1String("..");
}

bool DatabaseIntegro(const QString& cFile) { return strutture::FileIntegro(cFile); }

bool CartellaConFile(const QString& cCartella, bool lEscludiCatalogo)
{
    for (const QString& f : FileDi(cCartella))
        if (!lEscludiCatalogo || (f != QLatin1String("Catalogo.mdb") && f != QLatin1String("Catalogo.ldb")))
            return true;
    return false;
}

QString DomandaRipristino(bool lDitta, const QString& cAzienda)
{
    if (lDitta)
        return QStringLiteral("Errore durante il ripristino dell'azienda ") + cAzienda +
               QStringLiteral(": se si lavora in ambiente di rete verificare che nessun altro utente utilizza l'azienda "
                              "specificata.") +
               CRLF + CRLF + QStringLiteral("Se si desidera ritentare il ripristino selezionare RIPROVA, per ignorare il "
                                            "ripristino dell'azienda ") +
               cAzienda +
               QStringLiteral(" selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare completamente "
                              "l'operazione di ripristino copie.");
    return QStringLiteral("Errore durante il ripristino dei documenti standard: se si lavora in ambiente di rete verificare "
                          "che nessun altro utente utilizza i documenti specificati.") +
           CRLF + CRLF +
           QStringLiteral("Se si desidera ritentare il ripristino selezionare RIPROVA, per ignorare il ripristino dei "
                          "documenti selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare completamente "
                          "l'operazione di ripristino copie.");
}

// The company's row of the company list, added or brought up to date.
void RegistraDitta(const QString& cCodice, const QString& cNome)
{
    // Opens DatiStudio only if it is closed, and Chiusura closes only what was opened here, on
    // throw as on return.
    const bool lAperto = DatabaseAperto(DB_STUDIO);
    if (!lAperto && !ApriDatabase(pDati, QStringLiteral("DatiStudio"), DB_STUDIO))
        throw ErroreDatabase(edConnessioneChiusa, QStringLiteral("Archivio DatiStudio non disponibile."));
    struct Chiusura {
        bool lChiudi;
        ~Chiusura()
        {
            if (RecordsetAperto(QStringLiteral("rsElencoAziende")))
                ChiudiRecordset(QStringLiteral("rsElencoAziende"));
            if (lChiudi && DatabaseAperto(DB_STUDIO))
                ChiudiDatabase(DB_STUDIO);
        }
    } chiusura{!lAperto};
    const QString cTrim = cCodice.trimmed();
    // The key is the alphanumerics of the name; rows are found by trimmed code, and a new row
    // stores the code through FormattaCodice with width 16.
    const QString cChiave = SoloAlfanumerici(cNome, true);
    if (!ApriRecordsetParametri(DB_STUDIO, QStringLiteral("SELECT * FROM ElencoAziende WHERE Trim(Codice) = ?"),
                                adOpenStatic, adLockOptimistic, QStringLiteral("rsElencoAziende"), false, {cTrim}))
        throw ErroreDatabase(edElementoMancante, QStringLiteral("Tabella ElencoAziende non leggibile."));
    if (colRecordset(QStringLiteral("rsElencoAziende")).RecordCount() == 0)
        EseguiSQL(DB_STUDIO, QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES (?, ?, ?)"),
                  {FormattaCodice(cTrim, 16), cNome, cChiave});
    else
        EseguiSQL(DB_STUDIO, QStringLiteral("UPDATE ElencoAziende SET Descrizione = ?, Chiave = ? WHERE Trim(Codice) = ?"),
                  {cNome, cChiave, cTrim});
}

// Puts the rebuilt folder cNuova in the place of cPosto, the previous one kept as cBak.
// False when the user chose to interrupt the whole restore; true when it was put in place or
// the user chose to ignore it (*pFatto tells which).
bool RipristinaElemento(const QString& cNuova, const QString& cPosto, const QString& cBak, bool lDitta,
                        const QString& cAzienda, bool* pFatto)
{
    *pFatto = false;
    for (;;) {
        // Each attempt first removes any older ".BAK", then moves the current folder aside (only
        // if it exists) and moves the rebuilt one into its place; PassoOperazione marks each
        // rename done.
        QDir(cBak).removeRecursively();
        bool lSpostata = false;
        bool ok = true;
        if (QFileInfo(cPosto).exists()) {
            ok = RinominaCartella(cPosto, cBak);
            lSpostata = ok;
            if (ok)
                PassoOperazione(QStringLiteral("Ripristino.Accantonato"));
        }
        ok = ok && RinominaCartella(cNuova, cPosto);
        if (ok) {
            PassoOperazione(QStringLiteral("Ripristino.Sostituito"));
            *pFatto = true;
            return true;
        }
        // The previous folder goes back to its place: it is never left only under its kept name.
        if (lSpostata && !QFileInfo(cPosto).exists())
            QDir().rename(cBak, cPosto);
        const int r = MostraMessaggio(DomandaRipristino(lDitta, cAzienda), msInterrompiRiprovaIgnora | msAttenzione,
                                      TITOLO_AVVERTIMENTO);
        if (r == mrInterrompi)
            return false;
        if (r == mrIgnora)
            return true;
    }
}

// Copies straight into the rebuilt folder, creating it if needed; an existing file is removed
// first because QFile::copy does not overwrite.
bool CopiaInCartella(const QString& cOrigine, const QString& cCartella, const QString& cNome)
{
    if (!CreaPercorso(cCartella))
        return false;
    const QString cDestinazione = ConBarra(RisolviPercorso(ConBarra(cCartella))) + cNome;
    if (Guasto(OperazioneCopia::Copia, cOrigine))
        return false;
    QFile::remove(cDestinazione);
    return QFile::copy(cOrigine, cDestinazione) && ImpostaData(cDestinazione, QFileInfo(cOrigine).lastModified());
}

void MessaggioRipristinoFallito(const QString& cMotivo)
{
    // Used for every failure before the first swap, which is why it can say that no data was
    // changed.
    MostraMessaggio(MSG_RIPRISTINO_INTERROTTO + CRLF + CRLF + cMotivo + CRLF + CRLF +
                        QStringLiteral("Nessun dato è stato modificato."),
                    msOK | msAttenzione, TITOLO_FINE);
}

// One item of a restore: the rebuilt folder, its place, and where the previous one is kept.
struct ElementoRipristino {
    QString cNuova;
    QString cPosto;
    QString cBak;
    QString cCodice;  // the company's code; empty for the documents
    QString cNome;
};

// Kept in the data folder, so every workstation sharing it sees the record of a restore.
QString FileRipristinoInCorso() { return ConBarra(Percorso(pDati)) + FILE_RIPRISTINO_IN_CORSO; }
// Held by the restore that runs, on whichever workstation.
QString FileBloccoRipristino() { return ConBarra(Percorso(pDati)) + QStringLiteral("RipristinoInCorso.Flag"); }
// Declared here because Ripristino::Esegui calls it before its definition.
void RiprendiRipristino();

// Writes the record of the restore whole (a temporary file renamed) or not at all.
bool ScriviRipristinoInCorso(const QString& cLavoro, const QList<ElementoRipristino>& elementi)
{
    // Format: "L\t<work folder>", then one "E\t<new>\t<place>\t<bak>\t<code>\t<name>" line per
    // item, in UTF-8; QSaveFile makes the new record replace the old one only on commit.
    QSaveFile f(FileRipristinoInCorso());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QStringList righe{QStringLiteral("L\t") + cLavoro};
    for (const ElementoRipristino& e : elementi)
        righe << QStringList{QStringLiteral("E"), e.cNuova, e.cPosto, e.cBak, e.cCodice, e.cNome}.join(u'\t');
    f.write((righe.join(u'\n') + u'\n').toUtf8());
    return f.commit();
}

// True when the bytes fit on the disks they are written to: the work folder takes them once, the
// data folder once more for the rebuilt folders.
bool SpazioRipristino(const QString& cLavoro, const QString& cDati, qint64 nByte, QString& cMotivo)
{
    // Past nMassimoEstrazione the restore is refused without looking at the disks.
    if (nByte > nMassimoEstrazione) {
        cMotivo = QStringLiteral("La copia di sicurezza scelta è troppo grande per essere ripristinata.");
        return false;
    }
    QString cErrore;
    // One disk holding both needs twice the bytes: a set of 1 GB on the same device needs 2 GB
    // free, on two devices 1 GB on each.
    const bool lStessoDisco = QStorageInfo(cLavoro).device() == QStorageInfo(cDati).device();
    const bool ok = lStessoDisco ? SpazioSufficiente(cLavoro, 2 * nByte, &cErrore)
                                 : SpazioSufficiente(cLavoro, nByte, &cErrore) && SpazioSufficiente(cDati, nByte, &cErrore);
    if (!ok)
        cMotivo = QStringLiteral("Impossibile ripristinare la copia di sicurezza: ") + cErrore + u'.';
    return ok;
}

// A company's compacted databases and documents shrink in a set to a few tenths of their size
// at best: a set that would grow past both figures is not what a backup of them gives.
constexpr qint64 nEspansioneSospetta = 100;
// 32 MiB, that is 33,554,432 bytes, below which any expansion is accepted.
constexpr qint64 nMinimoSospetto = qint64(32) << 20;

QString MegaByte(qint64 n)
{
    // One decimal with the Italian comma: 1,572,864 bytes gives "1,5 MB".
    return QLocale(QLocale::Italian, QLocale::Italy).toString(double(n) / double(1 << 20), 'f', 1) + QStringLiteral(" MB");
}

// True when the user still wants a set restored whose entries would take nByte from nArchivio
// bytes; asked only when that is far more than a company's data expand to.
bool EspansioneAccettata(const QString& cArchivio, qint64 nArchivio, qint64 nByte)
{
    // A 100 KB set whose entries take 50 MB exceeds both 32 MiB and 100 × 100 KB, so the user is
    // asked, with the second button as default; qMax keeps an empty archive from making every size
    // suspect.
    if (nByte <= nMinimoSospetto || nByte <= nEspansioneSospetta * qMax<qint64>(nArchivio, 1))
        return true;
    return MostraMessaggio(QStringLiteral("La copia di sicurezza '%1' occupa %2, ma una volta ripristinata occuperebbe %3: "
                                          "i dati di un'azienda non si comprimono fino a questo punto, e il file potrebbe "
                                          "non essere una copia di sicurezza del programma.")
                                   .arg(cArchivio, MegaByte(nArchivio), MegaByte(nByte)) +
                               CRLF + CRLF + QStringLiteral("Si desidera ripristinarla comunque?"),
                           msSINO | msDomanda | msSecondoPulsante, TITOLO_AVVERTIMENTO) == mrSI;
}

// Esegui drives the whole restore; Prepara fills the rebuilt folders from the extracted entries,
// and every rebuilt folder is listed in preparate so that EliminaPreparati can remove it whatever
// happens.
class Ripristino {
public:
    bool Esegui();

private:
    bool Prepara(QString& cMotivo);
    bool PreparaDocumenti(QString& cMotivo);
    bool PreparaDitta(DittaRipristino& d, QString& cMotivo);
    void EliminaPreparati();

    // Empty until Esegui sets it; the Pulizia destructor removes it only when set.
    QString cLavoro;   // the work folder the set is extracted into, with its "/"
    QString cArchivio;
    QStringList voci;
    QList<DittaRipristino> ditte;
    bool lDocumenti = false;
    QStringList preparate;
};

bool Ripristino::PreparaDocumenti(QString& cMotivo)
{
    const QString cDoc = SenzaBarra(ConBarra(Percorso(pDoc)));
    const QFileInfo fd(cDoc);
    // The rebuilt folder sits beside the documents folder as "__<name>" and is listed in preparate
    // before it is created, so a partly made one is removed too.
    const QString cRicostruita = fd.absolutePath() + QStringLiteral("/__") + fd.fileName();
    QDir(cRicostruita).removeRecursively();
    preparate << cRicostruita;
    // A notes folder inside the documents folder keeps its relative place; one elsewhere (a path
    // starting with "..") is rebuilt as subfolder "NIUtente".
    QString cRelativoNI = QDir(cDoc).relativeFilePath(SenzaBarra(ConBarra(Percorso(pNIUtente))));
    if (cRelativoNI.isEmpty() || cRelativoNI.startsWith(QLatin1String("..")))
        cRelativoNI = QStringLiteral("NIUtente");
    if (!CreaPercorso(cRicostruita)) {
        cMotivo = QStringLiteral("Impossibile creare la cartella '%1'.").arg(cRicostruita);
        return false;
    }
    for (const QString& v : std::as_const(voci)) {
        QString cCartella = cRicostruita, cNome;
        // NIUTENTE is tested first because its entries also begin with DOCUMENTI; entries of
        // neither kind are not documents and are skipped.
        if (v.startsWith(NIUTENTE, Qt::CaseInsensitive)) {
            cCartella = cRicostruita + u'/' + cRelativoNI;
            cNome = v.mid(NIUTENTE.size());
        } else if (v.startsWith(DOCUMENTI, Qt::CaseInsensitive)) {
            cNome = v.mid(DOCUMENTI.size());
        } else {
            continue;
        }
        if (!NomeFileValido(cNome))
            continue;
        if (!CopiaInCartella(cLavoro + v, cCartella, cNome)) {
            cMotivo = QStringLiteral("Impossibile copiare il documento '%1'.").arg(cNome);
            return false;
        }
    }
    return true;
}

bool Ripristino::PreparaDitta(DittaRipristino& d, QString& cMotivo)
{
    const QString cRicostruita = ConBarra(Percorso(pDit)) + QStringLiteral("__") + d.cCodice;
    QDir(cRicostruita).removeRecursively();
    preparate << cRicostruita;
    if (!CreaPercorso(cRicostruita)) {
        cMotivo = QStringLiteral("Impossibile creare la cartella '%1'.").arg(cRicostruita);
        return false;
    }
    // The prefix ends with '}', so "{DITTA}{A1}" does not take the entries of company "A12".
    const QString cPrefisso = DITTA + u'{' + d.cVoce + u'}';
    for (const QString& v : std::as_const(voci)) {
        if (!v.startsWith(cPrefisso, Qt::CaseInsensitive))
            continue;
        const QString cRelativo = v.mid(cPrefisso.size());
        QString cCartella, cNome;
        if (cRelativo.compare(RAGIONESOCIALE, Qt::CaseInsensitive) == 0) {
            // The name line is read from the set for the company list; an unreadable file leaves
            // the name empty.
            QFile f(cLavoro + v);
            if (f.open(QIODevice::ReadOnly)) {
                QByteArray riga = f.readLine();
                while (riga.endsWith('\n') || riga.endsWith('\r'))
                    riga.chop(1);
                d.cNome = TestoDaWindows1252(riga);
            }
            continue;
        }
        if (cRelativo.startsWith(ALLEGATI, Qt::CaseInsensitive)) {
            cCartella = cRicostruita + QStringLiteral("/Allegati");
            cNome = cRelativo.mid(ALLEGATI.size());
        } else if (!cRelativo.contains(u'{')) {
            // Files at the company folder's top level are restored only if their name contains
            // ".MDB".
            if (!cRelativo.toUpper().contains(QLatin1String(".MDB")))
                continue;
            cCartella = cRicostruita;
            cNome = cRelativo;
        } else {
            const bool lDoc = cRelativo.startsWith(QLatin1String("{DOC}{"), Qt::CaseInsensitive);
            const bool lNI = cRelativo.startsWith(QLatin1String("{NI}{"), Qt::CaseInsensitive);
            if (!lDoc && !lNI)
                continue;
            // "{DOC}{X}a.txt" leaves "{X}a.txt": the closing brace is found at 2, the year is "X"
            // and the file "a.txt", placed in "Documenti X" ("DocumentiX") or its "NI" subfolder;
            // a year with a separator or ".." is skipped.
            const QString cResto = cRelativo.mid(lDoc ? 5 : 4);
            const int nFine = cResto.indexOf(u'}');
            if (nFine < 0)
                continue;
            const QString cAnno = cResto.mid(1, nFine - 1);
            if (cAnno.contains(u'/') || cAnno.contains(u'\\') || cAnno.contains(QLatin1String("..")))
                continue;
            cCartella = cRicostruita + QStringLiteral("/Documenti") + cAnno + (lNI ? QStringLiteral("/NI") : QString());
            cNome = cResto.mid(nFine + 1);
        }
        if (!NomeFileValido(cNome))
            continue;
        if (!CopiaInCartella(cLavoro + v, cCartella, cNome)) {
            cMotivo = QStringLiteral("Impossibile copiare il file '%1' dell'azienda %2.").arg(cNome, d.cCodice);
            return false;
        }
    }
    return true;
}

void Ripristino::EliminaPreparati()
{
    for (const QString& c : std::as_const(preparate))
        QDir(c).removeRecursively();
    preparate.clear();
}

bool Ripristino::Prepara(QString& cMotivo)
{
    // Every database of the set must open whole before anything is touched.
    for (const QString& v : std::as_const(voci)) {
        // Every ".MDB" entry must pass strutture::FileIntegro before any rebuilt folder is made.
        if (!v.toUpper().endsWith(QLatin1String(".MDB")))
            continue;
        if (!DatabaseIntegro(cLavoro + v)) {
            cMotivo = QStringLiteral("L'archivio '%1' della copia di sicurezza è danneggiato.").arg(v);
            return false;
        }
    }
    if (lDocumenti && !PreparaDocumenti(cMotivo))
        return false;
    for (DittaRipristino& d : ditte)
        if (!PreparaDitta(d, cMotivo))
            return false;
    return true;
}

bool Ripristino::Esegui()
{
    // Released last, once everything below is cleared away.
    std::optional<MarcatoreEsclusivo> blocco;
    // Whatever the outcome: no rebuilt folder and no work folder stay behind, and the record of
    // the restore goes last.
    struct Pulizia {
        Ripristino& r;
        std::optional<MarcatoreEsclusivo>& blocco;
        ~Pulizia()
        {
            r.EliminaPreparati();
            if (!r.cLavoro.isEmpty())
                QDir(r.cLavoro).removeRecursively();
            // The record of a restore running elsewhere is theirs.
            if (blocco && blocco->Stato() == MarcatoreEsclusivo::Esito::Occupato)
                return;
            QFile::remove(FileRipristinoInCorso());
            if (blocco && blocco->Preso())
                QFile::remove(FileBloccoRipristino());
        }
    } pulizia{*this, blocco};

    if (!Percorso(pDati).isEmpty()) {
        // With a data folder the marker is taken and any restore cut short earlier is settled
        // before a new one begins.
        blocco.emplace(FileBloccoRipristino());
        if (blocco->Stato() == MarcatoreEsclusivo::Esito::Occupato) {
            MessaggioRipristinoFallito(QStringLiteral("Un ripristino è già in corso su un'altra postazione."));
            // Failures before the swap return true after their own message, so the caller does not
            // add the interrupted message on top.
            return true;
        }
        RiprendiRipristino();
    }
    cLavoro = CartellaTemporanea() + QStringLiteral("KXtmp");
    // The work folder is registered as pTemporaneaBackup with its slash, cleared of earlier
    // content and recreated; cLavoro gets its slash only after creation.
    Percorso(pTemporaneaBackup, cLavoro + u'/');
    QDir(cLavoro).removeRecursively();
    CreaPercorso(cLavoro);
    cLavoro += u'/';

    if (!g_scelta)
        return true;
    if (Percorso(pDit).isEmpty() || Percorso(pDoc).isEmpty() || Percorso(pNIUtente).isEmpty()) {
        MessaggioRipristinoFallito(QStringLiteral("La cartella dei dati non è configurata."));
        return true;
    }
    if (!LibArchive().Caricata()) {
        MessaggioRipristinoFallito(QStringLiteral("Impossibile leggere le copie di sicurezza: ") + LibArchive().Motivo() + u'.');
        return true;
    }
    cArchivio = g_scelta->ScegliArchivio();
    if (cArchivio.isEmpty())
        return true;
    ContenutoArchivio contenuto;
    QString cErrore;
    if (!LeggiContenutoArchivio(cArchivio, contenuto, &cErrore)) {
        MessaggioRipristinoFallito(QStringLiteral("La copia di sicurezza '%1' non è leggibile: %2.").arg(cArchivio, cErrore));
        return true;
    }

    // What each group would replace.
    QList<bool> presenti;
    // One flag per group, telling the chooser whether restoring it replaces existing data: a
    // documents group when either documents folder has files, a company group when its folder
    // exists.
    for (const GruppoArchivio& g : std::as_const(contenuto.gruppi)) {
        if (g.cCodice.isEmpty())
            presenti << (CartellaConFile(Percorso(pDoc), true) || CartellaConFile(Percorso(pNIUtente), false));
        else
            presenti << QFileInfo(RisolviPercorso(ConBarra(Percorso(pDit)) + g.cCodice)).isDir();
    }
    const QList<int> scelti = g_scelta->ScegliGruppi(cArchivio, contenuto, presenti);
    if (scelti.isEmpty())
        return true;

    QHash<QString, QString> codici;  // entry code -> code as listed
    qint64 nByte = 0;
    for (int i : scelti) {
        // Indices out of range are ignored; an entry shared by two groups is listed and counted
        // once in nByte.
        if (i < 0 || i >= contenuto.gruppi.size())
            continue;
        const GruppoArchivio& g = contenuto.gruppi.at(i);
        for (const VoceArchivio& v : g.voci)
            if (!voci.contains(v.cNome)) {
                voci << v.cNome;
                nByte += v.nDimensione;
            }
        const QString cVoce = CodiceVoce(g.cCodice);
        if (CodiceValido(g.cCodice, cVoce))
            codici.insert(cVoce, g.cCodice);
    }

    if (!EspansioneAccettata(cArchivio, QFileInfo(cArchivio).size(), nByte)) {
        MessaggioRipristinoFallito(QStringLiteral("La copia di sicurezza non è stata ripristinata."));
        return true;
    }
    if (!SpazioRipristino(cLavoro, Percorso(pDit), nByte, cErrore)) {
        MessaggioRipristinoFallito(cErrore);
        return true;
    }
    const bool lEstratto = EstraiVociCopia(cArchivio, voci, cLavoro, &cErrore,
                                           [this](int, int) { return !Guasto(OperazioneCopia::Estrazione, cLavoro); });
    if (!lEstratto) {
        QDir(cLavoro).removeRecursively();
        MessaggioRipristinoFallito(QStringLiteral("La copia di sicurezza '%1' è danneggiata o illeggibile: %2.").arg(cArchivio, cErrore));
        return true;
    }

    // The companies: a general database names each; the documents: any {DOCUMENTI} entry.
    for (const QString& v : std::as_const(voci)) {
        if (v.startsWith(DOCUMENTI, Qt::CaseInsensitive))
            lDocumenti = true;
        if (!v.startsWith(DITTA + u'{', Qt::CaseInsensitive) ||
            !v.endsWith(QLatin1String("}DatiGenerali.MDB"), Qt::CaseInsensitive))
            continue;
        // "{DITTA}{A1}DatiGenerali.MDB": mid(8) skips "{DITTA}{", the brace is at 10, so the code
        // is "A1"; a company is restored only when its general database was chosen, and once even
        // if listed twice.
        const QString cVoce = v.mid(8, v.indexOf(u'}', 8) - 8);
        if (!VoceValida(cVoce))
            continue;
        bool lDoppio = false;
        for (const DittaRipristino& d : std::as_const(ditte))
            lDoppio = lDoppio || d.cVoce == cVoce;
        if (!lDoppio)
            ditte.append({cVoce, codici.value(cVoce, cVoce), QString()});
    }

    // The items in the order they are swapped, recorded before any rebuilt folder exists so that
    // a run cut short can be set right at the next start.
    QList<ElementoRipristino> elementi;
    if (lDocumenti) {
        const QString cDoc = SenzaBarra(ConBarra(Percorso(pDoc)));
        const QFileInfo fd(cDoc);
        elementi.append({fd.absolutePath() + QStringLiteral("/__") + fd.fileName(), cDoc, cDoc + QStringLiteral(".BAK"),
                         QString(), QString()});
    }
    const QString cDit = ConBarra(Percorso(pDit));
    for (const DittaRipristino& d : std::as_const(ditte)) {
        const QString cPosto = RisolviPercorso(cDit + d.cCodice);
        // The rebuilt folder is named beside the data folder's companies as "__<code>", while the
        // place is resolved through RisolviPercorso.
        elementi.append({cDit + QStringLiteral("__") + d.cCodice, cPosto, cPosto + QStringLiteral(".BAK"), d.cCodice, QString()});
    }
    if (!ScriviRipristinoInCorso(cLavoro, elementi)) {
        MessaggioRipristinoFallito(QStringLiteral("Impossibile scrivere nella cartella dei dati."));
        return true;
    }
    // The record now names the rebuilt folders, so a stop from here on makes the next start remove
    // them before any data is touched.
    PassoOperazione(QStringLiteral("Ripristino.Estratto"));

    if (!Prepara(cErrore)) {
        EliminaPreparati();
        MessaggioRipristinoFallito(cErrore);
        return true;
    }
    // The names read from the set, for the company list.
    for (ElementoRipristino& e : elementi)
        for (const DittaRipristino& d : std::as_const(ditte))
            if (!e.cCodice.isEmpty() && e.cCodice == d.cCodice)
                e.cNome = d.cNome;
    // Rewritten with the names read from the set, so a restore cut during the swaps can still
    // register each company swapped in.
    if (!ScriviRipristinoInCorso(cLavoro, elementi)) {
        MessaggioRipristinoFallito(QStringLiteral("Impossibile scrivere nella cartella dei dati."));
        return true;
    }
    PassoOperazione(QStringLiteral("Ripristino.Preparato"));

    // Only now are the data touched: each item swapped in whole.
    for (const ElementoRipristino& e : std::as_const(elementi)) {
        const bool lDitta = !e.cCodice.isEmpty();
        bool lFatto = false;
        // An interrupt stops here with the items already swapped left in place; an ignored item is
        // neither in place nor registered.
        if (!RipristinaElemento(e.cNuova, e.cPosto, e.cBak, lDitta, e.cCodice, &lFatto))
            return false;
        if (!lFatto || !lDitta)
            continue;
        try {
            // A registration failure is reported but the remaining items are still swapped.
            RegistraDitta(e.cCodice, e.cNome);
        } catch (const ErroreDatabase& ex) {
            MostraMessaggio(QStringLiteral("L'azienda %1 è stata ripristinata ma non è stato possibile registrarla "
                                           "nell'elenco delle aziende:")
                                    .arg(e.cCodice) +
                                CRLF + ex.Descrizione(),
                            msOK | msAttenzione, TITOLO_AVVERTIMENTO);
        }
        PassoOperazione(QStringLiteral("Ripristino.Registrato"));
    }
    return true;
}

} // namespace

void RipristinaCopiaDiSicurezza()
{
    // The company in line is closed during the restore and loaded again afterwards only if it was
    // open before.
    const bool lInLinea = DittaInLinea().InLinea();
    ChiudiDittaInLinea(false);
    Ripristino r;
    if (!r.Esegui())
        MostraMessaggio(MSG_RIPRISTINO_INTERROTTO, msOK | msAttenzione, TITOLO_FINE);
    if (lInLinea)
        CaricaDittaInLinea(true);
}

void RiprendiRipristinoInterrotto()
{
    if (Percorso(pDati).isEmpty())
        return;
    // A restore running now on another workstation is left alone.
    const MarcatoreEsclusivo blocco(FileBloccoRipristino());
    // Held by a restore running now on another workstation: its record is left untouched.
    if (blocco.Stato() == MarcatoreEsclusivo::Esito::Occupato)
        return;
    RiprendiRipristino();
    // The lock file is removed only when this call took it.
    if (blocco.Preso())
        QFile::remove(FileBloccoRipristino());
}

namespace {

void RiprendiRipristino()
{
    const QString cFile = FileRipristinoInCorso();
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QStringList righe = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    f.close();
    // Only folders of the data folder and the work folder are touched.
    const auto ammesso = [](const QString& c, const QString& cBase) {
        const QString b = ConBarra(QDir::cleanPath(cBase));
        return !c.isEmpty() && QDir::cleanPath(c).startsWith(b) && QDir::cleanPath(c) != SenzaBarra(b);
    };
    const QString cDati = Percorso(pDati);
    for (const QString& r : righe) {
        const QStringList c = r.split(u'\t');
        if (c.value(0) == QLatin1String("L") && ammesso(c.value(1), CartellaTemporanea())) {
            QDir(c.value(1)).removeRecursively();
            continue;
        }
        // An item line needs exactly six fields and all three folders inside the data folder,
        // otherwise it is skipped.
        if (c.size() != 6 || c[0] != QLatin1String("E") || !ammesso(c[1], cDati) || !ammesso(c[2], cDati) ||
            !ammesso(c[3], cDati))
            continue;
        const QString &cNuova = c[1], &cPosto = c[2], &cBak = c[3], &cCodice = c[4], &cNome = c[5];
        if (!QFileInfo::exists(cPosto)) {
            // Cut short between the two renames: the previous folder goes back to its place.
            if (QFileInfo(cBak).isDir())
                QDir().rename(cBak, cPosto);
        } else if (!cCodice.isEmpty() && !cNome.isEmpty() && !QFileInfo::exists(cNuova)) {
            // Swapped in before the cut: it takes its row in the company list, as it would have.
            try {
                RegistraDitta(cCodice, cNome);
            } catch (const std::exception&) {
                // The company stays in its folder; the list is brought up to date by the next restore.
            }
        }
        // The rebuilt folder goes in every case: cut before its swap, the data stays as it was;
        // after it, nothing is left to remove.
        QDir(cNuova).removeRecursively();
    }
    // Removed last, after every line is handled.
    QFile::remove(cFile);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Wizard rules
// ---------------------------------------------------------------------------------------------

QString NotaPredefinita(const QList<RigaElencoAziende>& elenco, bool lAzienda, bool lDocumenti)
{
    QString c;
    if (lAzienda)
        for (const RigaElencoAziende& r : elenco)
            if (r.lSpuntata)
                c += QStringLiteral("Azienda ") + r.cCodice + u' ' + r.cNome + CRLF;
    if (lDocumenti)
        c += QStringLiteral("Documenti standard") + CRLF;
    // One line per checked company, then one for the documents, cut at nMassimoNota characters.
    return c.left(nMassimoNota);
}

QList<RigaElencoAziende> LeggiElencoAziende(const QString& cDittaInLinea)
{
    QList<RigaElencoAziende> l;
    const QString rs = QStringLiteral("rsAziende");
    // Reads only when DatiStudio is already open; otherwise the list is empty. Each row carries
    // whether its trimmed code equals cDittaInLinea.
    if (!DatabaseAperto(DB_STUDIO) ||
        !ApriRecordset(DB_STUDIO, QStringLiteral("SELECT * FROM ElencoAziende ORDER BY Codice"), adOpenStatic,
                       adLockReadOnly, rs))
        return l;
    Recordset& r = colRecordset(rs);
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        const QString cCodice = r.Campo("Codice").toString().trimmed();
        l.append({cCodice == cDittaInLinea, cCodice, r.Campo("Descrizione").toString()});
    }
    ChiudiRecordset(rs);
    return l;
}

// Steps run from 0 to 5; without companies step 1 goes straight to 3 and step 3 back to 1, and the
// ends hold (5 stays 5, 0 stays 0).
int PassaggioSuccessivo(int n, bool lAzienda) { return n == 1 && !lAzienda ? 3 : qMin(n + 1, 5); }

int PassaggioPrecedente(int n, bool lAzienda) { return n == 3 && !lAzienda ? 1 : qMax(n - 1, 0); }

bool VerificaDestinazione(QString& cDestinazione)
{
    // The path is trimmed in place; a missing folder is created only when the user agrees, and an
    // empty path, a refusal or a failed creation all end in the same error message.
    cDestinazione = cDestinazione.trimmed();
    bool ok = !cDestinazione.isEmpty();
    if (ok && !QFileInfo(RisolviPercorso(cDestinazione)).isDir()) {
        const int r = MostraMessaggio(QStringLiteral("La cartella destinazione specificata '") + cDestinazione +
                                          QStringLiteral("' non esiste! Si desidera crearla ?"),
                                      msSINO | msInformazione, QStringLiteral("Attenzione"));
        ok = r == mrSI && CreaPercorso(cDestinazione);
    }
    if (!ok)
        MostraMessaggio(QStringLiteral("Occorre inserire un percorso destinazione valido!"), msOK | msErrore,
                        TITOLO_AVVERTIMENTO);
    return ok;
}

} // namespace qv
