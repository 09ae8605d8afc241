/*
 * Judges a path picked for the data folder and supplies the dialog's texts. ScomponiPercorso cuts
 * the path at the ARCHIVI.KX folder. VerificaPercorso combines those parts with EsisteDatabase and
 * ProvaScrittura to reach a verdict and the suffix that leads to the data folder. ModalitaIniziale
 * picks the dialog's mode from the folder in use, and the text functions map mode and verdict to
 * fixed messages. Drive information comes from QStorageInfo unless ImpostaRilevaUnita has
 * installed another lookup.
 */
#include "maintenance/LocalizzazioneArchivi.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxProdottoNomi.h"
#include "platform/GestioneCartelle.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

namespace qv {

namespace {

// Function-local static, so an installed lookup lasts for the whole program; an empty function
// means the system lookup is used.
RilevaUnita& RilevaUnitaCorrente()
{
    static RilevaUnita f;
    return f;
}

// Storage info that is not valid leaves both fields empty. A device under /dev/fd counts as a
// floppy drive, a listed file system type as a network drive, anything else as a fixed drive.
InfoUnita UnitaDiSistema(const QString& cPercorso)
{
    InfoUnita u;
    const QStorageInfo s(cPercorso);
    if (!s.isValid())
        return u;
    u.cRadice = ConBarraFinale(s.rootPath());
    static const QStringList rete = {QStringLiteral("nfs"),   QStringLiteral("nfs4"),       QStringLiteral("cifs"),
                                     QStringLiteral("smb3"),  QStringLiteral("smbfs"),      QStringLiteral("sshfs"),
                                     QStringLiteral("fuse.sshfs"), QStringLiteral("davfs"), QStringLiteral("9p")};
    if (QString::fromLocal8Bit(s.device()).startsWith(QStringLiteral("/dev/fd")))
        u.cTipo = QStringLiteral("Floppy drive");
    else if (rete.contains(QString::fromLatin1(s.fileSystemType()), Qt::CaseInsensitive))
        u.cTipo = QStringLiteral("Network drive");
    else
        u.cTipo = QStringLiteral("Fixed drive");
    return u;
}

QString SenzaBarraFinale(QString c)
{
    // Strips every closing slash but keeps a lone "/", so the root never becomes the empty text.
    while (c.size() > 1 && c.endsWith(u'/'))
        c.chop(1);
    return c;
}

} // namespace

QString CodaArchivi() { return CARTELLA_ARCHIVI + u'/' + NOME_PRODOTTO + u'/'; }

// Example: "//SRV/dati/ARCHIVI.KX/" + NOME_PRODOTTO + "/" gives base "//SRV/dati" and server
// "//SRV", and both the archive part and the data tail start at "/ARCHIVI.KX/". A path without
// "/ARCHIVI.KX/" keeps itself as base and leaves the other parts empty.
PartiPercorso ScomponiPercorso(const QString& cPercorso)
{
    PartiPercorso p;
    p.cPercorsoBase = cPercorso;
    const QString cArchivi = u'/' + CARTELLA_ARCHIVI + u'/';
    const qsizetype nArchivi = cPercorso.indexOf(cArchivi, 0, Qt::CaseInsensitive);
    if (nArchivi >= 0) {
        p.cPercorsoBase = cPercorso.left(nArchivi);
        p.cPercorsoArchivi = cPercorso.mid(nArchivi);
    }
    const qsizetype nCoda = cPercorso.lastIndexOf(u'/' + CodaArchivi(), -1, Qt::CaseInsensitive);
    if (nCoda >= 0)
        p.cCodaDati = cPercorso.mid(nCoda);
    if (cPercorso.startsWith(QStringLiteral("//"))) {
        // "//SRV/dati/..." names the server "//SRV"; a bare "//SRV" is the server itself.
        const qsizetype nBarra = cPercorso.indexOf(u'/', 2);
        p.cServer = nBarra < 0 ? cPercorso : cPercorso.left(nBarra);
    }
    return p;
}

bool EsisteDatabase(const QString& cCartella, const QString& cDatabase)
{
    // Empty folder or name gives false without touching the disk; otherwise a nonempty DirSicura
    // result for the joined path means the file is there.
    if (cCartella.isEmpty() || cDatabase.isEmpty())
        return false;
    return !DirSicura(cCartella + cDatabase, faNormale).isEmpty();
}

bool ProvaScrittura(const QString& cCartella)
{
    if (cCartella.trimmed().isEmpty())
        return false;
    // The probe's path without its closing slash, so QFileInfo::path below yields its parent.
    const QString cProva = SenzaBarraFinale(RisolviPercorso(ConBarraFinale(cCartella) + CARTELLA_PROVA_SCRITTURA));

    // A probe left behind by an interrupted check goes first (only when empty).
    if (QFileInfo(cProva).isDir())
        QDir().rmdir(cProva);

    // The folders missing on the way, deepest first: they are removed again afterwards.
    QStringList mancanti;
    // Walks up from the probe while the path is missing, stopping at the first existing ancestor
    // or where path() returns its own input (the root).
    for (QString c = cProva; !c.isEmpty() && !QFileInfo::exists(c);) {
        mancanti << c;
        const QString genitore = QFileInfo(c).path();
        if (genitore == c)
            break;
        c = genitore;
    }
    // Something of the probe's name is still there: creating it proves nothing.
    if (mancanti.isEmpty() || mancanti.first() != cProva)
        return false;

    // A folder, not a file that happens to carry the name.
    const bool lScrivibile = CreaPercorso(cProva) && QFileInfo(cProva).isDir();

    // Only empty folders are ever removed.
    if (QFileInfo(cProva).isDir())
        QDir().rmdir(cProva);
    // mancanti runs deepest first, so each folder is already empty when its turn comes.
    for (const QString& c : std::as_const(mancanti))
        if (QFileInfo(c).isDir())
            QDir().rmdir(c);
    return lScrivibile;
}

VerificaArchivi VerificaPercorso(const QString& cPercorso, const QString& cDatabase)
{
    VerificaArchivi v;
    v.parti = ScomponiPercorso(cPercorso);
    if (cPercorso.trimmed().isEmpty())
        return v;
    const PartiPercorso& p = v.parti;
    uint8_t n = epNonValido;

    if (!p.cCodaDati.isEmpty()) {
        // The path is a data folder itself.
        if (EsisteDatabase(cPercorso, cDatabase))
            n = epDatiEsistenti;
    } else {
        if (EsisteDatabase(p.cPercorsoBase + p.cPercorsoArchivi + NOME_PRODOTTO + u'/', cDatabase))
            n = epDatiEsistenti;
        if (!p.cPercorsoArchivi.isEmpty())
            v.cSuffissoArchivi = NOME_PRODOTTO + u'/';
    }

    if (p.cPercorsoArchivi.isEmpty()) {
        // A plain folder: the data structure goes inside it.
        n = epSenzaPermessi;
        if (ProvaScrittura(p.cPercorsoBase)) {
            n = epNuovaStruttura;
            v.cSuffissoArchivi = CodaArchivi();
            if (EsisteDatabase(p.cPercorsoBase + CodaArchivi(), cDatabase))
                n = epDatiEsistenti;
        }
    }

    // Existing data count only when the data folder itself, not just the chosen folder, accepts a
    // written probe.
    if (n == epDatiEsistenti && !ProvaScrittura(cPercorso + v.cSuffissoArchivi))
        n = epSenzaPermessi;
    v.nEsito = n;
    return v;
}

uint8_t ModalitaIniziale(const QString& cPercorsoPrecedente, const QString& cDatabase)
{
    // Empty means no folder was set yet; a set folder without the database is one that cannot be
    // reached.
    if (cPercorsoPrecedente.isEmpty())
        return mlPrimoAvvio;
    return EsisteDatabase(cPercorsoPrecedente, cDatabase) ? mlSpostamento : mlNonRaggiungibili;
}

QString CartellaPredefinita()
{
    return ConBarraFinale(QDir::homePath());
}

std::optional<TestiModalita> TestiPerModalita(uint8_t nModalita, const QString& cServer)
{
    TestiModalita t;
    switch (nModalita) {
    case mlSpostamento:
        t.cTitolo = QStringLiteral("Stai modificando il percorso dei DATI");
        t.cSottotitolo = QStringLiteral("Attualmente i tuoi dati sono nella cartella  ' ARCHIVI.KX '  nel percorso sottoindicato");
        t.cIstruzione = QStringLiteral("Clicca su SFOGLIA e localizza il nuovo percorso");
        break;
    case mlPrimoAvvio:
        t.cTitolo = NOME_PRODOTTO.toUpper() + QStringLiteral(" - Primo Avvio su questo computer");
        t.cSottotitolo = QStringLiteral("Dove vuoi memorizzare i dati?    (cartella 'ARCHIVI.KX')");
        t.cIstruzione = QStringLiteral("Clicca su SFOGLIA e localizza il percorso");
        break;
    case mlNonRaggiungibili:
        t.cTitolo = QStringLiteral("ERRORE - Dati non raggiungibili");
        t.cSottotitolo = QStringLiteral("Se è la prima volta che ricevi questo messaggio, NON PROSEGUIRE!");
        t.cIstruzione = QStringLiteral("Prosegui solo se sei sicuro che la cartella si trova in un altro percorso");
        // The warning names the server only for a network path.
        t.cAvviso = cServer.isEmpty()
                        ? QStringLiteral("Chiudi il programma e verifica il percorso")
                        : QStringLiteral("Chiudi il programma e verifica le connessioni con il server  ' ") + cServer
                              + QStringLiteral(" '");
        t.lAvviso = true;
        break;
    default:
        return std::nullopt;
    }
    return t;
}

QString TestoEsitoPercorso(uint8_t nEsito, uint8_t nModalita)
{
    switch (nEsito) {
    case epNuovaStruttura:
        // Under mlNonRaggiungibili the old data must be found again, so a folder that could only
        // get a new structure is not valid.
        return nModalita == mlNonRaggiungibili
                   ? QStringLiteral("(Percorso NON VALIDO! Occorre trovare la cartella 'ARCHIVI.KX')")
                   : QStringLiteral("(Percorso valido per creare una NUOVA STRUTTURA 'ARCHIVI.KX')");
    case epDatiEsistenti:
        return QStringLiteral("(Percorso valido per collegare dati esistenti)");
    case epSenzaPermessi:
        return QStringLiteral("(Percorso NON VALIDO! - L'utente non dispone delle autorizzazioni di lettura/scrittura)");
    default:
        return QStringLiteral("(Percorso NON VALIDO!)");
    }
}

QString MessaggioRifiutoPercorso(uint8_t nModalita, uint8_t nEsito)
{
    // In the unreachable mode only existing data are accepted. In the other modes a new structure
    // is accepted too, and only an invalid or unwritable path is refused.
    if (nModalita == mlNonRaggiungibili && nEsito != epDatiEsistenti)
        return QStringLiteral("Cartella 'ARCHIVI.KX' non trovata! Seleziona il percorso corretto!");
    if (nEsito == epNonValido || nEsito == epSenzaPermessi)
        return QStringLiteral("Percorso NON valido! Seleziona un percorso corretto!");
    return {};
}

bool StessoPercorso(const QString& cNuovo, const QString& cPrecedente)
{
    return cNuovo.compare(cPrecedente, Qt::CaseInsensitive) == 0;
}

QString MessaggioNessunaModifica(const QString& cPercorsoPrecedente)
{
    return QStringLiteral("Nessuna modifica al percorso precedente!\r\nI dati sono nella cartella ") + cPercorsoPrecedente;
}

QString DomandaNuovoPercorso(const QString& cNuovoPercorso)
{
    return QStringLiteral("Nuovo percorso: ") + cNuovoPercorso + QStringLiteral("\r\nConfermi?");
}

InfoUnita InformazioniUnita(const QString& cPercorso)
{
    // An installed lookup takes precedence over QStorageInfo.
    return RilevaUnitaCorrente() ? RilevaUnitaCorrente()(cPercorso) : UnitaDiSistema(cPercorso);
}

void ImpostaRilevaUnita(RilevaUnita f) { RilevaUnitaCorrente() = std::move(f); }

QString PercorsoSelezionato(const QString& cScelto)
{
    if (cScelto.isEmpty())
        return {};
    QString c = ConBarraFinale(cScelto);
    const InfoUnita u = InformazioniUnita(c);
    // The drive's root replaces the folder only when the lookup gave one.
    if (u.cTipo == QLatin1String("Floppy drive") && !u.cRadice.isEmpty())
        c = ConBarraFinale(u.cRadice);
    return c;
}

} // namespace qv
