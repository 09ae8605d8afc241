#include "documents/ProspettiGenera.h"

#include "balance/ArchivioBilancio.h"
#include "core/Importo.h"
#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "core/mDittaInLinea.h"
#include "documents/ProspettoDipendenti.h"
#include "documents/ProspettiRtf.h"
#include "notes/schedules/SchedaMovimenti.h"
#include "notes/schedules/ValoriNote.h"

#include <QVariant>

#include <functional>
#include <optional>

namespace qv {

namespace {

QVariant V(Importo v) { return QVariant::fromValue(v); }

// The amounts of a balance line, 0 without a row.
Importo Attuale(const QString& cCodice) { return ImportiVoce(cCodice).value_or(std::pair<Importo, Importo>()).first; }
Importo Precedente(const QString& cCodice) { return ImportiVoce(cCodice).value_or(std::pair<Importo, Importo>()).second; }

} // namespace

QString DescrizioneScadenza(const QString& cVoce, const QString& cDenominazione)
{
    QString c = cDenominazione.trimmed();
    // "debiti verso banche" under Debiti reads "verso banche".
    while (c.startsWith(cVoce + u' ', Qt::CaseInsensitive))
        c = c.mid(cVoce.size() + 1).trimmed();
    return cVoce.toUpper() + QStringLiteral(" - ") + c;
}

namespace {

// A row as the table holds it: the description, the level and the type cut to their columns.
RigaProspetto RigaMemorizzata(RigaProspetto r)
{
    r.cDescrizione = r.cDescrizione.left(MAX_DESCRIZIONE_PROSPETTO);
    r.nLivello = qBound(0, r.nLivello, 255);
    r.cTipo = r.cTipo.left(1);
    return r;
}

// The rows of a table, each already as the table holds it (RigaMemorizzata), written with one
// statement.
void ScriviRighe(long nIDMacro, const QList<RigaProspetto>& righe)
{
    if (righe.isEmpty())
        return;
    QVariantList v;
    v.reserve(righe.size() * 16);
    for (const RigaProspetto& r : righe) {
        if (r.nSequenza > MAX_RIGHE_PROSPETTO)
            throw ErroreDatabase(edOverflow, QStringLiteral("Il prospetto avrebbe più di %1 righe.").arg(MAX_RIGHE_PROSPETTO));
        v << qlonglong(nIDMacro) << r.nSequenza << r.cDescrizione;
        for (const Importo& c : r.aColonne)
            v << V(c);
        v << r.nLivello << r.cTipo;
    }
    const QString cRiga = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    EseguiSQL(DB_ESERCIZIO,
              QStringLiteral("INSERT INTO MacroDettagli (IDMacro, Sequenza, Descrizione, Colonna1, Colonna2, Colonna3, Colonna4, "
                             "Colonna5, Colonna6, Colonna7, Colonna8, Colonna9, Colonna10, Colonna11, Livello, Tipo) VALUES ")
                  + (cRiga + u',').repeated(righe.size() - 1) + cRiga,
              v);
}

void CancellaRighe(long nIDMacro)
{
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("DELETE FROM MacroDettagli WHERE IDMacro = ?"), {qlonglong(nIDMacro)});
}

// A line of the chart, as the families read it.
struct VoceProspetto {
    QString cCodice, cDenominazione, cTipo;
    int nLivello = 0;
    bool lCompleto = false, lAbbreviato = false;
    int nSegno = 1;   // the chart's Segno: -1 on a line its total subtracts
};

// The chart's lines whose code is cCodice, or (lSotto) begins with cCodice, compared without
// regard to case; in chart order.
QList<VoceProspetto> VociDelPiano(const QString& cCodice, bool lSotto = false)
{
    QList<VoceProspetto> l;
    for (const RigaCampi& r : LeggiRigheCampi(
             DB_ESERCIZIO,
             QStringLiteral("SELECT CodiceCee, Denominazione, Tipo, Livello, Completo, Abbreviato, ifnull(Segno, 1) AS Segno "
                            "FROM PianoContiCee WHERE %1 ORDER BY ifnull(Classe, '') || ifnull(CodiceCee, '')")
                 .arg(lSotto ? QStringLiteral("substr(CodiceCee, 1, ?) = ? COLLATE NOCASE") : QStringLiteral("CodiceCee = ? COLLATE NOCASE")),
             lSotto ? QVariantList{int(cCodice.size()), cCodice} : QVariantList{cCodice}))
        l.append({r.Testo(QStringLiteral("CodiceCee")), r.Testo(QStringLiteral("Denominazione")), r.Testo(QStringLiteral("Tipo")),
                  r[QStringLiteral("Livello")].toInt(), r.Vero(QStringLiteral("Completo")), r.Vero(QStringLiteral("Abbreviato")),
                  r[QStringLiteral("Segno")].toInt() < 0 ? -1 : 1});
    return l;
}

// The one row of the fixed-asset table of an abridged balance sheet; none when the item is no
// line of the abridged layout or has both amounts 0.
QList<RigaProspetto> ImmobilizzazioniAbbreviato(const QString& cCodice)
{
    const QList<VoceProspetto> voci = VociDelPiano(cCodice);
    const VoceProspetto* voce = voci.isEmpty() ? nullptr : &voci.first();
    const auto importi = ImportiVoce(cCodice);
    if (!voce || !voce->lAbbreviato || !importi || (importi->first.Zero() && importi->second.Zero()))
        return {};
    RigaProspetto r;
    r.nSequenza = 1;
    r.cDescrizione = voce->cDenominazione;
    r.aColonne[0] = Precedente(cCodice + QStringLiteral(".97"));
    r.aColonne[2] = Precedente(cCodice + QStringLiteral(".98"));
    r.aColonne[3] = Precedente(cCodice + QStringLiteral(".99"));
    if (cCodice.compare(QStringLiteral("AT.B.I"), Qt::CaseInsensitive) == 0) {
        r.aColonne[8] = Attuale(QStringLiteral("EC.B.10.a"));
    } else if (cCodice.compare(QStringLiteral("AT.B.II"), Qt::CaseInsensitive) == 0) {
        r.aColonne[8] = Attuale(QStringLiteral("EC.B.10.b"));
        r.aColonne[9] = Attuale(QStringLiteral("EC.B.10.c"));
    }
    const Importo d = importi->first + r.aColonne[8] + r.aColonne[9] - importi->second;
    if (d.Segno() > 0)
        r.aColonne[4] = d;
    else
        r.aColonne[6] = d.Assoluto();
    r.cTipo = voce->cTipo;
    r.nLivello = voce->nLivello;
    return {r};
}

// A sub-account of a family's rows with its stored amounts.
struct ContoProspetto {
    QString cCodice, cDenominazione, cTipo;
    int nLivello = 0;
    int nSegno = 1;   // how the account counts in the table's total: +1 added, -1 subtracted
    Importo a, p;
    // The figures of the table's movement schedule, where it holds data for the account.
    std::optional<std::array<Importo, 11>> immobilizzazioni;
    std::optional<std::pair<Importo, Importo>> movimenti;
};

// The tables whose rows take a line's figures from the year's movement schedule where it holds
// data for the line: the schedule, its number and its "Mastro", as the notes manager opens it.
struct SchedaProspetto {
    const char* cCodice;
    int nFunzione;
    TipoMovimenti tipo;
    int nScheda;
    const char* cMastro;
};
constexpr SchedaProspetto aSchedeProspetti[] = {
    {"AT.B.I", fpImmobilizzazioni, TipoMovimenti::Immobilizzazioni, 50, "AT.B.I"},
    {"AT.B.II", fpImmobilizzazioni, TipoMovimenti::Immobilizzazioni, 51, "AT.B.II"},
    {"PA.A", fpMovimenti, TipoMovimenti::Patrimonio, 60, ""},
    {"PA.B", fpMovimenti, TipoMovimenti::Fondi, 64, "Fondo"},
    {"PA.C", fpMovimenti, TipoMovimenti::Fondi, 65, "Tfr"},
};

// The year's result: the chart's total PA.A.X holds the one line PA.A.XX (not named with a dot
// after it). What the line's schedule does not hold, the result of the year, is the rest of its
// change.
const QString cTotaleRisultato = QStringLiteral("PA.A.X");
const QString cVoceRisultato = QStringLiteral("PA.A.XX");

// The schedule of table cCodice of family nFunzione; nullptr when none. The schedules bind their
// fields through the reference tag catalogue: without it open (no program folder) no line has
// schedule data, as no schedule can be opened; nor in a year whose notes hold no amount, whose
// lines are then not looked up.
const SchedaProspetto* SchedaDelProspetto(const QString& cCodice, int nFunzione)
{
    for (const SchedaProspetto& s : aSchedeProspetti)
        if (s.nFunzione == nFunzione && cCodice.compare(QLatin1String(s.cCodice), Qt::CaseInsensitive) == 0)
            return DatabaseAperto(DB_TABELLE) && ImportiNIPresenti(DB_ESERCIZIO) ? &s : nullptr;
    return nullptr;
}

// The line as the schedule holds it (the card's fields and their values).
MotoreMovimenti VoceScheda(const SchedaProspetto& s, const QString& cCodice)
{
    MotoreMovimenti m(s.tipo, s.nScheda, QString::fromLatin1(s.cMastro));
    m.CaricaVoce(cCodice);
    return m;
}

// The line's movements as the schedule holds them; nothing without data.
std::optional<MotoreMovimenti> MovimentiVoce(const SchedaProspetto& s, const QString& cCodice)
{
    MotoreMovimenti m = VoceScheda(s, cCodice);
    if (!m.ConDati())
        return std::nullopt;
    return m;
}

// A fixed-asset row from the schedule: the values at the start of the year, the year's
// movements and its other changes as typed; the row's columns are the schedule's fields in
// their order, so that the row ends on the schedule's closing value.
std::optional<std::array<Importo, 11>> ImmobilizzazioniDaScheda(const SchedaProspetto& s, const QString& cConto)
{
    const auto m = MovimentiVoce(s, cConto);
    if (!m)
        return std::nullopt;
    std::array<Importo, 11> k{};
    for (int i = 0; i < int(k.size()); ++i)
        k[size_t(i)] = m->Valore(i);
    return k;
}

// The increases and decreases of a movement row (previous year, increases, decreases, current
// year) from the schedule: every field, by the way it moves the line; the result line also
// takes the year's result, the part of its change its fields leave. The row's schedule lines
// are its own line when the schedule has fields for it, else its lines one level below (the
// other reserves; the result), each without data counting its balance change. Nothing when no
// line has data.
std::optional<std::pair<Importo, Importo>> MovimentiDaScheda(const SchedaProspetto& s, const QString& cConto, int nLivello,
                                                             const QHash<QString, ImportoVoce>& importi)
{
    // How each field moves the line, as the schedule's check counts it.
    const QList<int>& segni = DefinizioneMovimentiDi(s.tipo).aSegni;
    QStringList voci{cConto};
    // The row's own line, loaded once: kept when it is the row's only schedule line.
    std::optional<MotoreMovimenti> proprio = VoceScheda(s, cConto);
    bool lCampi = false;
    for (int i = 0; i < segni.size(); ++i)
        lCampi = lCampi || !proprio->TagSlot(i).isEmpty();
    if (!lCampi) {
        proprio.reset();
        if (cConto.compare(cTotaleRisultato, Qt::CaseInsensitive) == 0) {
            voci = {cVoceRisultato};
        } else {
            voci.clear();
            for (const VoceProspetto& v : VociDelPiano(cConto + u'.', true))
                if (v.lCompleto && v.nLivello == nLivello + 1)
                    voci << v.cCodice;
        }
    }
    bool lDati = false;
    Importo aumenti, diminuzioni;
    const auto movimento = [&](Importo v) {
        if (v.Segno() > 0)
            aumenti += v;
        else
            diminuzioni += v.Assoluto();
    };
    for (const QString& cVoce : std::as_const(voci)) {
        const ImportoVoce b = importi.value(cVoce.toUpper());
        const Importo a = b.attuale.value_or(Importo()), p = b.precedente.value_or(Importo());
        const MotoreMovimenti m = proprio ? *proprio : VoceScheda(s, cVoce);
        if (!m.ConDati()) {
            movimento(a - p);
            continue;
        }
        lDati = true;
        Importo netto;
        for (int i = 0; i < segni.size(); ++i) {
            const Importo v = segni[i] > 0 ? m.Valore(i) : -m.Valore(i);
            movimento(v);
            netto += v;
        }
        if (cVoce.compare(cVoceRisultato, Qt::CaseInsensitive) == 0)
            movimento(a - p - netto);
    }
    if (!lDati)
        return std::nullopt;
    return std::pair{aumenti, diminuzioni};
}

// A row as its account counts in the table's total. The balance sums a total as its Segno
// times the sum of its lines, each times its own Segno: a line whose Segno differs from its
// total's (the extraordinary charges under EC.E, the income from tax consolidation under E.22)
// lowers the total. Its amounts are stored negated, so that the row reads in brackets and the
// plain sum of the rows, the table's Totale, is the statement's figure. The fixed-asset blocks
// have no total and keep their movements as they are.
void SegnoRiga(RigaProspetto& r, int nSegno, int nFunzione)
{
    if (nSegno >= 0 || nFunzione == fpImmobilizzazioni)
        return;
    for (Importo& v : r.aColonne)
        v = -v;
}

// The rows of a family built from the sub-accounts of cCodice; leggiImporti() gives the balance's
// amounts.
QList<RigaProspetto> RigheDaBilancio(const QString& cCodice, int nFunzione,
                                     const std::function<const QHash<QString, ImportoVoce>&()>& leggiImporti)
{
    // Which sub-accounts take part, by their amounts.
    std::function<bool(const ContoProspetto&)> filtro;
    switch (nFunzione) {
    case fpImporto:
        filtro = [](const ContoProspetto& c) { return !c.a.Zero(); };
        break;
    case fpDueAnni:
    case fpVariazione:
    case fpMovimenti:
    case fpImmobilizzazioni:
        filtro = [](const ContoProspetto& c) { return !c.p.Zero() || !c.a.Zero(); };
        break;
    case fpScadenze:
        filtro = [](const ContoProspetto& c) {
            const QString f = c.cCodice.right(2).toLower();
            return f != QLatin1String(".a") && f != QLatin1String(".b") && !c.a.Zero();
        };
        break;
    default:
        return {};
    }
    if (nFunzione == fpImmobilizzazioni && DittaInLinea().lBilancioAbbreviato)
        return ImmobilizzazioniAbbreviato(cCodice);

    const QList<VoceProspetto> voce = VociDelPiano(cCodice);
    const int nLivello = voce.isEmpty() ? 0 : voce.first().nLivello;
    const int nSegnoTotale = voce.isEmpty() ? 1 : voce.first().nSegno;
    const QHash<QString, ImportoVoce>& importi = leggiImporti();
    const SchedaProspetto* scheda = SchedaDelProspetto(cCodice, nFunzione);
    QList<ContoProspetto> conti;
    for (const VoceProspetto& v : VociDelPiano(cCodice + u'.', true)) {
        const auto it = importi.constFind(v.cCodice.toUpper());
        if (!v.lCompleto || v.nLivello != nLivello + 1 || it == importi.constEnd())
            continue;
        ContoProspetto c{v.cCodice, v.cDenominazione, v.cTipo, v.nLivello, v.nSegno * nSegnoTotale, it->attuale.value_or(Importo()),
                         it->precedente.value_or(Importo()), std::nullopt, std::nullopt};
        if (scheda && nFunzione == fpImmobilizzazioni)
            c.immobilizzazioni = ImmobilizzazioniDaScheda(*scheda, c.cCodice);
        else if (scheda)
            c.movimenti = MovimentiDaScheda(*scheda, c.cCodice, c.nLivello, importi);
        // A line the schedule holds data for is a row even without balance amounts (an asset
        // fully depreciated), as the instance files its movements.
        if (filtro(c) || c.immobilizzazioni || c.movimenti)
            conti.append(c);
    }
    if (conti.size() > MAX_RIGHE_PROSPETTO)
        throw ErroreDatabase(edOverflow, QStringLiteral("Il prospetto %1 avrebbe %2 righe: al massimo ne ammette %3.")
                                             .arg(cCodice)
                                             .arg(conti.size())
                                             .arg(MAX_RIGHE_PROSPETTO));
    const QString cVoceScadenze = cCodice.left(2).compare(QStringLiteral("AT"), Qt::CaseInsensitive) == 0
                                      ? QStringLiteral("Crediti")
                                      : QStringLiteral("Debiti");
    int nSequenza = 0;
    QList<RigaProspetto> righe;
    righe.reserve(conti.size());
    for (const ContoProspetto& c : std::as_const(conti)) {
        const QString& cConto = c.cCodice;
        const Importo a = c.a;
        const Importo p = c.p;
        RigaProspetto r;
        r.nSequenza = ++nSequenza;
        r.cDescrizione = c.cDenominazione;
        r.cTipo = c.cTipo;
        r.nLivello = c.nLivello;
        auto& k = r.aColonne;
        switch (nFunzione) {
        case fpImporto:
            k[0] = a;
            break;
        case fpDueAnni:
            k[0] = a;
            k[1] = p;
            break;
        case fpVariazione:
            k[0] = a;
            k[1] = p;
            k[2] = a - p;
            break;
        case fpMovimenti:
            k[0] = p;
            k[3] = a;
            if (c.movimenti) {
                k[1] = c.movimenti->first;
                k[2] = c.movimenti->second;
            } else if (a > p)
                k[1] = a - p;
            else if (p > a)
                k[2] = p - a;
            break;
        case fpScadenze:
            r.cDescrizione = DescrizioneScadenza(cVoceScadenze, r.cDescrizione);
            k[0] = Attuale(cConto + QStringLiteral(".a"));
            k[1] = Attuale(cConto + QStringLiteral(".b"));
            k[3] = k[0] + k[1];
            break;
        case fpImmobilizzazioni:
            if (c.immobilizzazioni) {
                k = *c.immobilizzazioni;
                break;
            }
            k[0] = p;
            if (a > p)
                k[4] = a - p;
            else if (p > a)
                k[8] = p - a;
            break;
        default:
            break;
        }
        SegnoRiga(r, c.nSegno, nFunzione);
        righe.append(r);
    }
    return righe;
}

void StoreRigaMacro(long nIDMacro, bool lPresenzaRighe, const QString& cRtf)
{
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("UPDATE Macro SET PresenzaRighe = ?, ProspettoRtf = ? WHERE ID = ?"),
              {lPresenzaRighe ? 1 : 0, cRtf, qlonglong(nIDMacro)});
}

// The four fixed rows of a four-row table.
void RigheTriplo(const QString& cCodice, long nIDMacro)
{
    const auto piano = LeggiPrimaRiga(DB_ESERCIZIO,
                                      QStringLiteral("SELECT Tipo, Livello FROM PianoContiCee WHERE CodiceCee = ? COLLATE NOCASE"),
                                      {cCodice});
    const QString cTipo = piano ? piano->Testo(QStringLiteral("Tipo")) : QString();
    const int nLivello = piano ? (*piano)[QStringLiteral("Livello")].toInt() : 0;
    const char* aDescrizioni[] = {"Valore all'1/1", "Variazioni +", "Variazioni -", "Valore al 31/12"};
    QList<RigaProspetto> righe;
    for (int i = 0; i < 4; ++i) {
        RigaProspetto r;
        r.nSequenza = i + 1;
        r.cDescrizione = QString::fromUtf8(aDescrizioni[i]);
        r.cTipo = cTipo;
        r.nLivello = nLivello;
        righe.append(RigaMemorizzata(r));
    }
    ScriviRighe(nIDMacro, righe);
    StoreRigaMacro(nIDMacro, false, QString());
}

// The generated tables: notes tables flagged for generation.
const QString cSqlGenerati = QStringLiteral(
    "SELECT ID, CodiceMacro FROM Macro WHERE ifnull(FlagProspetto, 0) <> 0 AND ifnull(FlagGeneraProspetto, 0) <> 0 "
    "ORDER BY Sequenza, ID");

void Genera(const QString& cCodiceMacro, long nIDMacro, CalcoloProspetti& calcolo)
{
    const QList<RigaProspetto> righe = calcolo.Righe(cCodiceMacro, nIDMacro);
    Transazione t(DB_ESERCIZIO);
    CancellaRighe(nIDMacro);
    ScriviRighe(nIDMacro, righe);
    StoreRigaMacro(nIDMacro, !righe.isEmpty(), CreaProspettoRtf(nIDMacro));
    t.Conferma();
}

void GeneraTutti()
{
    // Generating writes no amount: the balance is read once for all the tables.
    CalcoloProspetti calcolo;
    for (const QVariantList& r : LeggiRighe(DB_ESERCIZIO, cSqlGenerati))
        Genera(r.value(1).toString(), long(r.value(0).toLongLong()), calcolo);
}

void CompletaTripli()
{
    for (const QVariantList& r : LeggiRighe(DB_ESERCIZIO, QStringLiteral("SELECT ID, CodiceMacro FROM Macro WHERE TipoFunzione = ? "
                                                                         "ORDER BY Sequenza, ID"),
                                            {int(fpTriplo)}))
        AzzeraProspettoTriplo(r.value(1).toString(), long(r.value(0).toLongLong()), true);
}

// The family of notes table nIDMacro with code cCodiceMacro; throws when there is no such table.
int FunzioneProspetto(const QString& cCodiceMacro, long nIDMacro)
{
    const auto f = LeggiPrimaRiga(DB_ESERCIZIO,
                                  QStringLiteral("SELECT TipoFunzione FROM Macro WHERE ifnull(FlagProspetto, 0) <> 0 AND ID = ? "
                                                 "AND CodiceMacro = ? COLLATE NOCASE"),
                                  {qlonglong(nIDMacro), cCodiceMacro});
    if (!f)
        throw ErroreDatabase(edRigaNonTrovata, QStringLiteral("Il prospetto %1 non esiste nel catalogo.").arg(cCodiceMacro));
    return (*f)[QStringLiteral("TipoFunzione")].toInt();
}

bool EseguiOperazione(const std::function<void()>& f)
{
    try {
        Transazione t(DB_ESERCIZIO);
        f();
        t.Conferma();
        return true;
    } catch (const std::exception& e) {
        MostraMessaggio(MessaggioErroreGenerazione(TestoEccezione(e)), msOK | msErrore, TITOLO_PROSPETTI);
        return false;
    }
}

} // namespace

QString MessaggioErroreGenerazione(const QString& cMotivo)
{
    return QStringLiteral("Errore nella generazione dei prospetti:\r\n") + cMotivo;
}

void GeneraProspetto(const QString& cCodiceMacro, long nIDMacro)
{
    CalcoloProspetti calcolo;
    Genera(cCodiceMacro, nIDMacro, calcolo);
}

QList<RigaProspetto> CalcoloProspetti::Righe(const QString& cCodiceMacro, long nIDMacro)
{
    QList<RigaProspetto> righe = RigheDaBilancio(cCodiceMacro, FunzioneProspetto(cCodiceMacro, nIDMacro),
                                                 [this]() -> const QHash<QString, ImportoVoce>& {
                                                     if (!m_importi)
                                                         m_importi = LeggiImportiBilancio();
                                                     return *m_importi;
                                                 });
    for (RigaProspetto& r : righe)
        r = RigaMemorizzata(r);
    return righe;
}

bool ProspettiGeneratiConRighe()
{
    return LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT d.ID FROM MacroDettagli AS d JOIN Macro AS m ON m.ID = d.IDMacro "
                                                       "WHERE ifnull(m.FlagProspetto, 0) <> 0 AND ifnull(m.FlagGeneraProspetto, 0) <> 0 "
                                                       "LIMIT 1"))
        .has_value();
}

bool ChiediGeneraProspetti()
{
    return MostraMessaggio(QStringLiteral("L'archivio prospetti è vuoto!\r\nVuoi generare, automaticamente, i prospetti adesso?"),
                           msSINO | msDomanda, TITOLO_PROSPETTI)
           == mrSI;
}

bool VerificaGeneraProspetti(bool lNonChiedere)
{
    try {
        if (ProspettiGeneratiConRighe())
            return true;
    } catch (const std::exception& e) {
        MostraMessaggio(MessaggioErroreGenerazione(TestoEccezione(e)), msOK | msErrore, TITOLO_PROSPETTI);
        return false;
    }
    if (!lNonChiedere && !ChiediGeneraProspetti())
        return false;
    return EseguiOperazione(GeneraTutti);
}

bool CreaProspettiTripli()
{
    return EseguiOperazione([] {
        CompletaTripli();
        CompilaProspettoDipendenti();
    });
}

void AzzeraProspettoTriplo(const QString& cCodiceMacro, long nIDMacro, bool lNonCancellare)
{
    const auto f = LeggiPrimaRiga(DB_ESERCIZIO,
                                  QStringLiteral("SELECT TipoFunzione FROM Macro WHERE ifnull(FlagProspetto, 0) <> 0 AND ID = ?"),
                                  {qlonglong(nIDMacro)});
    Transazione t(DB_ESERCIZIO);
    if (!lNonCancellare)
        CancellaRighe(nIDMacro);
    if (f && (*f)[QStringLiteral("TipoFunzione")].toInt() == fpTriplo
        && !LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT ID FROM MacroDettagli WHERE IDMacro = ? LIMIT 1"),
                           {qlonglong(nIDMacro)}))
        RigheTriplo(cCodiceMacro, nIDMacro);
    t.Conferma();
}

bool RigeneraProspetti()
{
    return EseguiOperazione([] {
        EseguiSQL(DB_ESERCIZIO, QStringLiteral("DELETE FROM MacroDettagli WHERE IDMacro IN (SELECT ID FROM Macro WHERE "
                                               "ifnull(FlagProspetto, 0) <> 0 AND ifnull(FlagGeneraProspetto, 0) <> 0)"));
        GeneraTutti();
        CompletaTripli();
        CompilaProspettoDipendenti();
    });
}

} // namespace qv
