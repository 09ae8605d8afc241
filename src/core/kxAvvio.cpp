#include "core/kxAvvio.h"

#include "core/kxAggiornamento.h"
#include "core/kxArchivioProgramma.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "core/kxSistema.h"
#include "core/kxVersioni.h"
#include "core/mCataloghi.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"
#include "platform/GestioneCartelle.h"
#include "platform/RegistroSistema.h"
#include "platform/kxFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

#include <cstdio>

namespace qv {

namespace {

const QString DB_STUDIO = DB_DATI_STUDIO;
const QString CODICE_DEMO = QStringLiteral("DEMO");

SceltaCartellaDati g_sceltaPredefinita;
SceltaCartellaDati* g_scelta = &g_sceltaPredefinita;
PrelievoContabilita g_prelievoPredefinito;
PrelievoContabilita* g_prelievo = &g_prelievoPredefinito;

QString ConBarra(QString c)
{
    AggiungiBarra(c);
    return c;
}

bool CartellaEsiste(const QString& cCartella)
{
    return !cCartella.isEmpty() && QFileInfo(RisolviPercorso(cCartella)).isDir();
}

// The support folder: beside the product's folder of the data folder (…/ARCHIVI.KX/Supporto/);
// for a data folder not named after the product, beside the data folder itself.
QString CartellaSupporto(const QString& cDati)
{
    const qsizetype n = cDati.lastIndexOf(NOME_PRODOTTO, -1, Qt::CaseInsensitive);
    if (n >= 0)
        return cDati.left(n) + QStringLiteral("Supporto/");
    return ConBarra(QFileInfo(QDir::cleanPath(cDati)).path()) + QStringLiteral("Supporto/");
}

// True when the studio database lists no company (or cannot be read).
bool CatalogoVuoto()
{
    const QString DB_VERIFICA = QStringLiteral("dbVerificaCatalogo");
    const QString RS_VERIFICA = QStringLiteral("rsVerificaCatalogo");
    bool lVuoto = true;
    try {
        if (ApriDatabase(pDati, QStringLiteral("DatiStudio"), DB_VERIFICA)) {
            {
                GuardiaRecordset guardia(RS_VERIFICA);
                if (ApriRecordset(DB_VERIFICA, QStringLiteral("SELECT Codice FROM ElencoAziende LIMIT 1"), adOpenStatic,
                                  adLockReadOnly, RS_VERIFICA))
                    lVuoto = colRecordset(RS_VERIFICA).RecordCount() == 0;
            }
            ChiudiDatabase(DB_VERIFICA);
        }
    } catch (const std::exception&) {
        if (DatabaseAperto(DB_VERIFICA))
            ChiudiDatabase(DB_VERIFICA);
    }
    return lVuoto;
}

// Builds the studio database and the demonstration company in the data folder (with lDemo
// false, only when the catalogue lists no company).
// Each builder only adds what is missing, so a build cut short is finished by running it
// again. False when a builder failed (after its message).
bool CreaStrutturaDimostrativa(bool lDemo)
{
    FinestraAttesa& attesa = AttesaCorrente();
    ChiudiDittaInLinea(true);
    ChiudiArchiviComuni();
    attesa.Msg(QStringLiteral("Attendere prego, creazione ditta di prova in corso..."), false, 2);
    LasciaPassareEventi();
    bool lRiuscita = true;
    try {
        StrutturaDatiStudio();
        LasciaPassareEventi();
        if (!lDemo)
            lDemo = CatalogoVuoto();
        EstraiAreaContabile(Percorso(pDoc), true);
        LasciaPassareEventi();
        if (lDemo && StrutturaDatiGenerali(CODICE_DEMO, QStringLiteral("DatiGenerali"), true)) {
            LasciaPassareEventi();
            StrutturaEsercizio(UltimoEsercizio(), QStringLiteral("Esercizio"), true, true, false);
            LasciaPassareEventi();
        }
    } catch (const ErroreDatabase& e) {
        lRiuscita = false;
        MostraMessaggio(QStringLiteral("Errore nella creazione della ditta di prova (") + e.Descrizione() + u')', msErrore,
                        QString());
    } catch (const std::exception& e) {
        lRiuscita = false;
        MostraMessaggio(QStringLiteral("Errore nella creazione della ditta di prova (") + QString::fromLocal8Bit(e.what()) +
                            u')',
                        msErrore, QString());
    }
    RicreaCatalogoAziende(false);
    return lRiuscita;
}

// The mark of a structure being built, in the data folder: written before the first file and
// removed after the last, so that a build cut short is recognised and finished at the next start.
QString FileStrutturaInCorso(const QString& cDati) { return ConBarra(cDati) + FILE_STRUTTURA_IN_CORSO; }

bool StrutturaInCorso(const QString& cDati)
{
    return !cDati.isEmpty() && QFileInfo::exists(RisolviPercorso(FileStrutturaInCorso(cDati)));
}

// Builds the structure in the data folder of the path table under the mark (see
// CreaStrutturaDimostrativa for lDemo).
void CostruisciStruttura(bool lDemo)
{
    const QString cMarca = FileStrutturaInCorso(Percorso(pDati));
    if (!QFileInfo::exists(RisolviPercorso(cMarca))) {
        QFile f(cMarca);
        f.open(QIODevice::WriteOnly);
    }
    if (CreaStrutturaDimostrativa(lDemo))
        QFile::remove(RisolviPercorso(cMarca));
}

void ApriStruttureComuni()
{
    ApriArchiviComuni();
    StrutturaSupporto(QStringLiteral("Supporto"));
    StrutturaCatalogo(QStringLiteral("Catalogo"));
}

} // namespace

bool& BilancioModificato()
{
    static bool l = false;
    return l;
}

QString RigaComando()
{
    const AmbienteAggiornamento& a = AmbienteAggiornamentoCorrente();
    if (a.cRigaComando.has_value())
        return *a.cRigaComando;
    return QCoreApplication::arguments().mid(1).join(u' ');
}

QString CartellaProgramma()
{
    const QString cEseguibile = AmbienteAggiornamentoCorrente().cEseguibile;
    const QString c = cEseguibile.isEmpty() ? QCoreApplication::applicationDirPath()
                                            : QFileInfo(cEseguibile).absolutePath();
    return ConBarra(QDir(c).absolutePath());
}

// ---- Data-folder dialog ----

int ModalitaCartellaDati(const QString& cPercorsoPrecedente)
{
    if (cPercorsoPrecedente.isEmpty())
        return mcPrimoAvvio;
    if (DirSicura(ConBarra(cPercorsoPrecedente) + FILE_DATI_STUDIO, faNormale).isEmpty())
        return mcNonRaggiungibile;
    return mcSpostamento;
}

SceltaCartella SceltaCartellaDati::Scegli(int, const QString&) { return {}; }

SceltaCartellaDati& SceltaCartellaDatiCorrente() { return *g_scelta; }

void ImpostaSceltaCartellaDati(SceltaCartellaDati* p) { g_scelta = p ? p : &g_sceltaPredefinita; }

// ---- Paths and data folder ----

bool ImpostaPercorsi(const QString& cNuovo)
{
    // A folder just chosen is used even when the settings file cannot keep it.
    if (!cNuovo.isEmpty())
        ScriviRegistro(VALORE_ARCHIVI_PATH, 1, ConBarra(cNuovo));
    const QString cDati = ConBarra(cNuovo.isEmpty() ? LeggiRegistro(VALORE_ARCHIVI_PATH).toString() : cNuovo);

    const QString cProgramma = CartellaProgramma();
    for (int n : {pProgramma, pProgrammaModelli, pProgrammaFile})
        Percorso(n, cProgramma);

    if (!cDati.isEmpty()) {
        Percorso(pDati, cDati);
        Percorso(pUpdate, cDati + QStringLiteral("Update/"));
        Percorso(pSupporto, CartellaSupporto(cDati));
        Percorso(pDit, cDati + QStringLiteral("DIT/"));
        Percorso(pDoc, cDati + QStringLiteral("DOC/"));
        Percorso(pNIUtente, cDati + QStringLiteral("DOC/NIUtente/"));
        Percorso(pNIProgramma, CartellaTemporanea() + QStringLiteral("KXNIProg/"));
        if (CartellaEsiste(cDati))
            CreaPercorso(Percorso(pSupporto));
        if (!cNuovo.isEmpty()) {
            for (int n : {pDati, pUpdate, pDit, pDoc, pNIUtente})
                CreaPercorso(Percorso(n));
            return true;
        }
        if (!DirSicura(cDati + FILE_DATI_STUDIO, faNormale).isEmpty() || StrutturaInCorso(cDati))
            return true;
    }
    return ConfiguraArchivi(true) == EsitoConfigurazione::Continua;
}

EsitoConfigurazione ConfiguraArchivi(bool lPrimoAvvio)
{
    // The data folder in use: path 2, once the settings hold one.
    const QString cPrecedente = ConBarra(LeggiRegistro(VALORE_ARCHIVI_PATH).toString());
    const SceltaCartella scelta =
        SceltaCartellaDatiCorrente().Scegli(ModalitaCartellaDati(cPrecedente), cPrecedente);
    const QString cNuovo = scelta.lConfermato ? scelta.cNuovoPercorso : QString();

    bool lAggiornamento = false;
    if (!cNuovo.isEmpty()) {
        FinestraAttesa& attesa = AttesaCorrente();
        attesa.Msg(QStringLiteral("Attendere prego, configurazione in corso..."), false, 2);
        attesa.Mostra();
        LasciaPassareEventi();
        if (scelta.lCreaStruttura) {
            // The mark goes in before the folder is registered.
            CreaPercorso(ConBarra(cNuovo));
            QFile f(FileStrutturaInCorso(cNuovo));
            f.open(QIODevice::WriteOnly);
        }
        ImpostaPercorsi(cNuovo);
        if (scelta.lCreaStruttura)
            CostruisciStruttura(true);
        if (!lPrimoAvvio) {
            ChiudiDittaInLinea(true);
            ChiudiArchiviComuni();
            QString cArchivi;
            lAggiornamento = VerificaAggiornamento(NOME_PRODOTTO, cArchivi, QStringLiteral("XP"), scelta.lCreaStruttura);
            if (!lAggiornamento) {
                AggiornaBarraStato();
                ApriStruttureComuni();
            }
        }
        attesa.Chiudi();
    } else if (lPrimoAvvio) {
        return EsitoConfigurazione::Termina;
    }
    return lAggiornamento ? EsitoConfigurazione::Termina : EsitoConfigurazione::Continua;
}

// ---- Files of the program folder ----

bool SostituisciFileInstallazione(const QString& cCartella, const QString& cNome)
{
    const QString cDir = ConBarra(cCartella);
    const QString cNuovo = cDir + u'_' + cNome;
    if (DirSicura(cNuovo, faNormale).isEmpty())
        return false;
    const QString cOrigine = RisolviPercorso(cNuovo);
    const QString cDestinazione = RisolviPercorso(cDir + cNome);
    const QFileInfo destinazione(cDestinazione);
    // A protected file is left as it is.
    if (destinazione.exists() && (!destinazione.isFile() || !destinazione.isWritable()))
        return false;

    // The copy is made complete under a temporary name, then takes the target's place in one
    // step: a failure at any point leaves the target as it was.
    const QString cTemporaneo = cDir + u'~' + cNome + QStringLiteral(".nuovo");
    QFile::remove(cTemporaneo);
    if (!QFile::copy(cOrigine, cTemporaneo)) {
        QFile::remove(cTemporaneo);
        return false;
    }
    if (std::rename(QFile::encodeName(cTemporaneo).constData(), QFile::encodeName(cDestinazione).constData()) != 0) {
        QFile::remove(cTemporaneo);
        return false;
    }
    QFile::remove(cOrigine);
    return true;
}

// ---- Shared connections ----

bool ApriArchiviComuni()
{
    if (Percorso(pDati).isEmpty())
        return false;
    try {
        if (!Percorso(pProgramma).isEmpty() && !DatabaseAperto(DB_TABELLE))
            ApriDatabase(pProgramma, QStringLiteral("Tabelle"), DB_TABELLE);
    } catch (const std::exception&) {
    }
    try {
        return ApriDatabase(pDati, QStringLiteral("DatiStudio"), DB_STUDIO, QString(), false, false, true);
    } catch (const std::exception&) {
        return false;
    }
}

void ChiudiArchiviComuni()
{
    for (const QString& c : {DB_STUDIO, DB_TABELLE})
        if (DatabaseAperto(c))
            ChiudiDatabase(c, false);
}

// ---- Hand-over ----

std::optional<ConsegnaDitta> LeggiConsegna(const QString& cRigaComando)
{
    const qsizetype nGraffa = cRigaComando.indexOf(u'}');
    if (nGraffa < 0)
        return std::nullopt;
    QString cCodice = cRigaComando.left(nGraffa);
    try {
        FormattaCodice(cCodice, 16);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    static const QRegularExpression codice(QStringLiteral("^[A-Z0-9_-]{1,16}$"));
    if (!codice.match(cCodice).hasMatch())
        return std::nullopt;

    const qsizetype nAperta = cRigaComando.indexOf(u'{', 1);
    if (nAperta < 0)
        return std::nullopt;
    const QString cEsercizio = cRigaComando.mid(nAperta + 1).trimmed().toUpper();
    static const QRegularExpression esercizio(QStringLiteral("^[0-9]{4}[A-Z]?$"));
    if (!esercizio.match(cEsercizio).hasMatch())
        return std::nullopt;
    return ConsegnaDitta{cCodice, cEsercizio};
}

bool PrelievoContabilita::PrelevaDitta(const ConsegnaDitta&) { return false; }

bool PrelievoContabilita::PrelevaEsercizio(const ConsegnaDitta&) { return false; }

PrelievoContabilita& PrelievoContabilitaCorrente() { return *g_prelievo; }

void ImpostaPrelievoContabilita(PrelievoContabilita* p) { g_prelievo = p ? p : &g_prelievoPredefinito; }

bool ImpostaDittaAvvio()
{
    const std::optional<ConsegnaDitta> consegna = LeggiConsegna(RigaComando());
    if (!consegna)
        return false;
    const QString cDitta = Percorso(pDit) + consegna->cCodice + u'/';
    // A hand-over that could not be taken leaves the remembered company as it was.
    bool lPresa = true;
    if (!CartellaEsiste(cDitta))
        lPresa = PrelievoContabilitaCorrente().PrelevaDitta(*consegna);
    else if (DirSicura(cDitta + QStringLiteral("Esercizio") + consegna->cEsercizio + QStringLiteral(".mdb"), faNormale)
                 .isEmpty())
        lPresa = PrelievoContabilitaCorrente().PrelevaEsercizio(*consegna);
    if (!lPresa)
        return false;
    {
        ModificheImpostazioni modifiche;
        ScriviRegistro(QStringLiteral("DittaInLineaCodice"), 1, consegna->cCodice);
        ScriviRegistro(QStringLiteral("DittaInLineaEsercizio"), 1, consegna->cEsercizio);
    }
    return true;
}

// ---- Start-up and shutdown ----

namespace {
QList<std::function<void()>>& RipreseAvvio()
{
    static QList<std::function<void()>> l;
    return l;
}
} // namespace

void AggiungiRipresaAvvio(std::function<void()> f) { RipreseAvvio().append(std::move(f)); }

EsitoAvvio Avvio(FinestreAvvio& finestre)
{
    const QString cProgramma = CartellaProgramma();
    const QString cRiga = RigaComando();

    // Ignoring every failure: the program goes on with what is in place.
    SostituisciFileInstallazione(cProgramma, FILE_TABELLE);

    finestre.MostraPrincipale();

    // Said once: the program goes on, and what it should remember lasts until it ends.
    if (const QString cMotivo = MotivoImpostazioniNonScrivibili(); !cMotivo.isEmpty())
        MostraMessaggio(QStringLiteral("Il file delle impostazioni\n") + FileImpostazioni()
                            + QStringLiteral("\nnon può essere scritto: ") + cMotivo
                            + QStringLiteral(".\n\nLe scelte fatte (cartella dei dati, aziende recenti) "
                                             "valgono solo fino alla chiusura del programma."),
                        msAttenzione, QString());

    if (!ImpostaPercorsi(QString()))
        return EsitoAvvio::Termina;
    // What a run cut short left half done (a restore) is finished or undone first.
    for (const auto& f : std::as_const(RipreseAvvio()))
        f();
    // A structure whose building was cut short is finished now, the demonstration company
    // included when no company made it into the catalogue.
    if (StrutturaInCorso(Percorso(pDati)))
        CostruisciStruttura(false);

    if (SostituisciFileInstallazione(cProgramma, ARCHIVIO_AREA_CONTABILE))
        EstraiAreaContabile(Percorso(pDoc), false);
    if (DirSicura(Percorso(pDoc) + u'*', faNormale).isEmpty())
        EstraiAreaContabile(Percorso(pDoc), false);
    SostituisciFileInstallazione(cProgramma, ARCHIVIO_TESTI_PROGRAMMA);

    QString cArchivi;
    if (VerificaAggiornamento(NOME_PRODOTTO, cArchivi, QStringLiteral("XP"), false))
        return EsitoAvvio::Termina;

    AggiornaBarraStato();
    finestre.AbilitaPrincipale(false);

    if (cRiga.isEmpty()) {
        finestre.MostraNovita();
        finestre.MostraSplash();
    }

    ApriArchiviComuni();
    StrutturaSupporto(QStringLiteral("Supporto"));
    StrutturaCatalogo(QStringLiteral("Catalogo"));

    const bool lAvvio = ImpostaDittaAvvio();

    // Only after an orderly end of the previous run.
    bool lCaricata = false;
    if (AggiornaChiusuraRegolare(false)) {
        BilancioModificato() = !cRiga.isEmpty();
        const std::optional<ConsegnaDitta> consegna = lAvvio ? LeggiConsegna(cRiga) : std::nullopt;
        ImpostaDittaInLinea(QStringLiteral("---"), consegna ? consegna->cEsercizio : QString());
        lCaricata = CaricaDittaInLinea(false);
    }

    finestre.AbilitaPrincipale(true);

    if (lCaricata && DittaInLinea().InLinea() && lAvvio)
        finestre.EseguiOpzione(QStringLiteral("GestioneBilancio"));
    return EsitoAvvio::Pronto;
}

void ChiusuraOrdinata()
{
    ChiudiDittaInLinea(false);
    ChiudiArchiviComuni();
    AggiornaChiusuraRegolare(true);
}

} // namespace qv
