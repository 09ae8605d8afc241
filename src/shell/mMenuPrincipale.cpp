/*
 * Builds the main window's menu tree and toolbar as fixed tables, filters them by design mode or
 * by the need for a company in line, and decides design mode at start-up. CostruisciAlbero lists
 * every item in display order through short helper constructors. AlberoMenu builds that list once,
 * and VociPresenti and VociMenuDitta both read the same copy. DeterminaProgettazione only computes
 * an answer: Progettazione reports whatever ImpostaProgettazione last stored, and false before any
 * call.
 */
#include "shell/mMenuPrincipale.h"

#include "core/kxMessaggio.h"
#include "platform/kxFile.h"
#include "shell/kxProdotto.h"

#include <QFileInfo>

namespace qv {

// Upper-cases the product name and puts one space between its letters, then appends " - " and the
// description: a name "ab" gives "A B - " followed by the description, and an empty name gives
// only " - " and the description.
QString TitoloFinestraPrincipale()
{
    QString spaziato;
    for (const QChar c : NOME_PRODOTTO.toUpper()) {
        // Skipping the space before the first letter leaves no blank at the start or end of the
        // spaced name.
        if (!spaziato.isEmpty())
            spaziato += u' ';
        spaziato += c;
    }
    return spaziato + QStringLiteral(" - ") + DESCRIZIONE_PRODOTTO;
}

namespace {

using T = TipoVoce;

// The helpers fill VoceMenu in field order (level, type, caption, key, icon, company, design). A
// bar entry is always level 0 with no icon. Captions are read as UTF-8 so accented ones such as
// "Proprietà" keep their letters.
VoceMenu B(const char* c, const char* k) { return {0, T::Barra, QString::fromUtf8(c), QString::fromUtf8(k), -1, false, false}; }
// ditta puts the key in VociMenuDitta; prog drops the item from VociPresenti outside design mode.
VoceMenu C(int l, const char* c, const char* k, int i, bool ditta = false, bool prog = false)
{
    return {l, T::Comando, QString::fromUtf8(c), QString::fromUtf8(k), i, ditta, prog};
}
// A submenu parent is never company-bound or design-only itself, so its children carry those
// flags.
VoceMenu S(int l, const char* c, const char* k, int i) { return {l, T::Sottomenu, QString::fromUtf8(c), QString::fromUtf8(k), i, false, false}; }
// A separator with prog set disappears outside design mode together with the design-only items it
// sets apart, as under "Altri Documenti".
VoceMenu Sep(bool prog = false) { return {1, T::Separatore, QString(), QString(), -1, false, prog}; }
// The caption must begin with "-", as TipoVoce::SeparatoreTitolato expects.
VoceMenu SepT(const char* c, bool prog = false) { return {1, T::SeparatoreTitolato, QString::fromUtf8(c), QString(), -1, false, prog}; }
// R(1) to R(4) give keys MRUList1 to MRUList4 with empty captions.
VoceMenu R(int n) { return {1, T::Recente, QString(), QStringLiteral("MRUList%1").arg(n), -1, false, false}; }

// D and P are only names for true, so calls read C(…, D, P) instead of bare booleans.
constexpr bool D = true;   // company in line
constexpr bool P = true;   // design only

// Order is meaning here: each B starts a top-level menu, and level-2 items belong to the nearest S
// above them. Icon indices may repeat, as 5 does for Elimina and both of its children, while
// design-only commands mostly use -1.
QList<VoceMenu> CostruisciAlbero()
{
    // The help entry is written out in full because its caption pads 51 spaces before "F1" to show
    // the key on the right.
    return {
        B("&File", "mnuFile"),
        S(1, "&Nuovo", "Nuovo", 0),
        C(2, "&Azienda", "NuovaAzienda", 0),
        C(2, "&Esercizio contabile", "NuovoEsercizio", 0, D),
        S(1, "&Apri", "Apri", 1),
        C(2, "&Azienda (metti in linea)", "ApriAzienda", 1),
        C(2, "&Esercizio contabile", "ApriEsercizio", 2, D),
        C(1, "&Chiudi azienda", "ChiudiAzienda", 3, D),
        Sep(),
        C(1, "&Salva con nome azienda", "SalvaConNomeAzienda", 4, D),
        S(1, "Eli&mina", "Elimina", 5),
        C(2, "&Azienda", "EliminaAzienda", 5, D),
        C(2, "&Esercizio", "EliminaEsercizio", 5, D),
        Sep(),
        C(1, "Carica &File Xbrl Esterno", "CaricaBilancioXbrlEsterno", 38, D),
        C(1, "Carica &dati esterni (solo Progettazione)", "CaricaDatiEsterni", 39, D, P),
        C(1, "&Proprietà", "Proprieta", 6),
        Sep(),
        R(1), R(2), R(3), R(4),
        Sep(),
        C(1, "&Esci", "Esci", 7),

        B("&Modifica", "mnuModifica"),
        C(1, "&Anagrafica azienda", "AziendaDatiAnagrafici", 8, D),
        C(1, "Azienda &dati Cee", "AziendaDatiCee", 9, D),
        C(1, "&Beni in leasing", "BeniInLeasing", 12, D),
        Sep(),
        C(1, "&Calcolo Interessi Deducibili", "Rol", 21, D),

        B("&Bilancio", "mnuBilancio"),
        C(1, "&Gestione Importi di Bilancio", "GestioneBilancio", 13, D),
        C(1, "Gestione &Nota Integrativa", "GestioneNotaIntegrativa", 15, D),
        S(1, "&Rendiconto Finanziario", "RendicontoFinanziario", 48),
        C(2, "Rendiconto Finanziario (Metodo I&NDIRETTO)", "RendicontoIndiretto", 48, D),
        C(2, "Rendiconto Finanziario (Metodo &DIRETTO)", "RendicontoDiretto", 48, D),
        S(1, "&Locazione Finanziaria", "LocazioneFinanziaria", 49),
        C(2, "&Locazione Finanziaria (effetto sul patrimonio netto)", "LocazionePatrimonio", 49, D),
        C(2, "&Locazione Finanziaria (effetto sul risultato d'esercizio)", "LocazioneRisultato", 49, D),
        C(1, "Gestione &Prospetti Generici", "ProspettiGenerici", 14, D),
        C(1, "Generazione File in formato &XBRL", "GenerazioneXBRL", 20, D),
        Sep(),
        C(1, "Servizio On &Line di Validazione e Stampa", "Tebeni", 30),
        C(1, "Principi &Contabili O.I.C.", "Oic", 30),
        Sep(),
        C(1, "Paragrafi Base &Standard", "ParagrafiBaseNI", 19),

        B("Altri &Documenti", "mnuDocumenti"),
        C(1, "&Elaborazione / Gestione Documenti", "ElaborazioneDocumenti", 22, D),
        Sep(),
        C(1, "&Gestione Documenti Standard", "DocumentiStandard", 23, D),
        Sep(P),
        C(1, "Elenco &macro (solo Progettazione)", "ElencoMacro", -1, false, P),

        B("&Analisi e Indici", "mnuAnalisiIndici"),
        C(1, "&Stato Patrimoniale Finanziario", "StatoPatrimonialeFinanziario", 40, D),
        C(1, "Stato Patrimoniale per &Aree Funzionali", "StatoPatrimonialeAreeFunzionali", 41, D),
        C(1, "&Conto Economico Riclassificato", "ContoEconomicoRiclassificato", 42, D),
        SepT("-Indici di Bilancio"),
        C(1, "Composizione Impieghi e &Fonti", "ComposizioneImpieghiFonti", 43, D),
        C(1, "Indici di Soli&dità", "Solidita", 44, D),
        C(1, "&Equilibrio Finanziario", "EquilibrioFinanziario", 45, D),
        C(1, "Indici di &Redditività", "Redditivita", 46, D),

        B("&Strumenti", "mnuStrumenti"),
        C(1, "&Copia di sicurezza", "CopiaDiSicurezza", 24),
        C(1, "&Ripristino copie", "RipristinoCopia", 25),
        Sep(),
        C(1, "&Localizzazione archivi", "ConfigurazioneRete", 26),
        C(1, "&Aggiornamento programma", "Aggiornamento", 27),
        Sep(),
        C(1, "&Servizio assistenza", "ServizioAssistenza", 28),
        C(1, "&TeleAssistenza", "TeleAssistenza", 29),
        SepT("-Servizi solo in sviluppo", P),
        C(1, "Aggiornamento versione &Beta", "AggiornaBeta", -1, false, P),
        C(1, "Crea &tabelle strutture", "CreaStrutture", -1, false, P),
        C(1, "Aggiorna &documenti", "AggiornaDocumenti", -1, false, P),
        C(1, "&Elaborazione automatica", "CreazionePersonalizzata", -1, false, P),
        C(1, "&Carica Tabella Tag", "CaricaTabellaTag", -1, false, P),
        C(1, "&Importazione dati DOS guidata", "ImportaDatiDos", -1, false, P),
        C(1, "TAGNI - Nota &Integrativa", "NotaIntegrativaPersonalizza", 17, false, P),
        C(1, "&Prova modulo con menu laterale", "ProvaControllo", -1, false, P),

        B("&?", "mnuHelp"),
        {1, T::Comando, QStringLiteral("&Guida utente") + QString(51, u' ') + QStringLiteral("F1"), QStringLiteral("Guida"), 33, false, false},
        Sep(),
        C(1, "Quorvel On &Line", "Internet", 30),
        C(1, "Invia &E-Mail a Quorvel", "E-Mail", 31),
        C(1, "&Storico aggiornamenti", "Upgrade", 32),
        C(1, "Elenco Tutorial &On Line", "ElencoTutorial", 33),
        C(1, "&Informazioni su Quadrelvisto", "Informazioni", 34),
    };
}

// Stays false until ImpostaProgettazione changes it.
bool g_progettazione = false;

} // namespace

// The function-local static is built on the first call, with initialisation guarded by the
// language, and every later call returns the same list.
const QList<VoceMenu>& AlberoMenu()
{
    static const QList<VoceMenu> albero = CostruisciAlbero();
    return albero;
}

// In design mode this returns a copy of every item. Otherwise it keeps only those with
// lProgettazione false, in tree order.
QList<VoceMenu> VociPresenti(bool lProgettazione)
{
    QList<VoceMenu> r;
    for (const VoceMenu& v : AlberoMenu())
        if (lProgettazione || !v.lProgettazione)
            r.append(v);
    return r;
}

// Separators have an empty key and image -1. The nine buttons use images 0 to 8 in order, and
// exactly four need a company: ChiudiAzienda, GestioneBilancio, GestioneNotaIntegrativa and
// GenerazioneXBRL.
const QList<PulsanteToolbar>& PulsantiToolbar()
{
    static const QList<PulsanteToolbar> pulsanti = {
        {QStringLiteral("NuovaAzienda"), 0, QStringLiteral("Nuova Azienda"), false},
        {QStringLiteral("ApriAzienda"), 1, QStringLiteral("Apri Azienda"), false},
        {QStringLiteral("ChiudiAzienda"), 2, QStringLiteral("Chiudi Azienda"), true},
        {QString(), -1, QString(), false},
        {QStringLiteral("GestioneBilancio"), 3, QStringLiteral("Bilancio Ufficiale"), true},
        {QStringLiteral("GestioneNotaIntegrativa"), 4, QStringLiteral("Nota Integrativa"), true},
        {QStringLiteral("GenerazioneXBRL"), 5, QStringLiteral("Generazione File Xbrl"), true},
        {QString(), -1, QString(), false},
        {QStringLiteral("CopiaDiSicurezza"), 6, QStringLiteral("Copia di Sicurezza"), false},
        {QString(), -1, QString(), false},
        {QStringLiteral("TeleAssistenza"), 7, QStringLiteral("TeleAssistenza"), false},
        {QString(), -1, QString(), false},
        {QStringLiteral("Esci"), 8, QStringLiteral("Esce dal Programma"), false},
    };
    return pulsanti;
}

// Reads the full tree regardless of mode, so a design-only company command such as
// CaricaDatiEsterni is listed even outside design mode.
QStringList VociMenuDitta()
{
    QStringList r;
    for (const VoceMenu& v : AlberoMenu())
        if (v.lDitta)
            r << v.cKey;
    return r;
}

// Separators have lDitta false and never appear; the result is the four company buttons in toolbar
// order.
QStringList PulsantiDitta()
{
    QStringList r;
    for (const PulsanteToolbar& p : PulsantiToolbar())
        if (p.lDitta)
            r << p.cKey;
    return r;
}

// Version 4.70 gives false, 4.71 gives true and 5.00 gives true.
bool MostraBandaLogo(int nMaggiore, int nMinore) { return nMaggiore > 4 || nMinore > 70; }

bool Progettazione() { return g_progettazione; }
void ImpostaProgettazione(bool lProgettazione) { g_progettazione = lProgettazione; }

bool DeterminaProgettazione(const QString& cCartella)
{
    if (QFileInfo(RisolviPercorso(cCartella + QStringLiteral("Beta.KX"))).isFile())
        return true;
    const QString cProgetto = cCartella + QStringLiteral("Progetto") + NOME_PRODOTTO + QStringLiteral(".mdb");
    if (QFileInfo(RisolviPercorso(cProgetto)).isFile())
        return MostraMessaggio(QStringLiteral("Progettazione?"), msSINO + msDomanda, NOME_PRODOTTO) == mrSI;
    return false;
}

} // namespace qv
