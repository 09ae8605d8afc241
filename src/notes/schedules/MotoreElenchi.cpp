/*
 * Runs the list schedules and registers on the year database. CaricaRigaElenco reads one row of
 * the definition's table into a map keyed by each field's own column. SalvaRigaElenco writes a
 * card back, adds the columns that depend on the Specie, and rewrites the register's text, all in
 * one transaction. EliminaRigaElenco deletes a row in the same way, and ElencoConDati answers
 * whether the schedule holds data. The reserves keep two schedules, 221 and 222, on the same
 * table, chosen by ContestoElenco::nScheda. The fair value details reuse the save and delete paths
 * by building a minimal definition on the fly, and DisposizioneElenco lays out the card in twips.
 */
#include "notes/schedules/MotoreElenchi.h"

#include "core/kxCartellaDati.h"
#include "core/kxDatabase.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRecordset.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "core/mConfermaScheda.h"
#include "core/mDittaInLinea.h"
#include "notes/schedules/RegistriElenchi.h"

#include <QDate>

namespace qv {

namespace {

// The Partecipazioni list answers the has-data question and writes closing marks only under these
// tags: the controlled one counts rows of Tipo 1, and both associated ones (full and abridged)
// count rows of Tipo 2.
const QString TAG_COLLEGATE = QStringLiteral(
    "DettagliPartecipazioniImpreseCollegatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaProspetto");
const QString TAG_COLLEGATE_ABB = QStringLiteral(
    "DettagliPartecipazioniImpreseCollegatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaAbbreviatoProspetto");
const QString TAG_CONTROLLATE = QStringLiteral(
    "DettagliPartecipazioniImpreseControllatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaProspetto");

// Scelta, NumeroOrdine and Intero count as numeric here, but CaricaRigaElenco reads them as whole
// numbers and only the remaining numeric kinds as Importo.
bool Numerico(GenereCampo g)
{
    return g == GenereCampo::Importo || g == GenereCampo::Decimale || g == GenereCampo::Aliquota
           || g == GenereCampo::NumeroOrdine || g == GenereCampo::Intero || g == GenereCampo::Scelta;
}

// The value a column receives from a field's value.
QVariant ValoreColonna(const CampoElenco& c, const QVariant& v)
{
    // Conversion for writing: an invalid date becomes null, an empty whole-number field becomes 0
    // rather than null (so an untouched NumeroOrdine stores 0), and null text becomes an empty
    // string.
    switch (c.genere) {
    case GenereCampo::Data:
        return v.toDate().isValid() ? QVariant(v.toDate()) : QVariant();
    case GenereCampo::NumeroOrdine:
    case GenereCampo::Intero:
    case GenereCampo::Scelta:
        return v.isNull() ? QVariant(0) : QVariant(v.toLongLong());
    case GenereCampo::Importo:
    case GenereCampo::Decimale:
    case GenereCampo::Aliquota:
        return QVariant::fromValue(Importo::DaVariant(v));
    default:
        return v.isNull() ? QString() : v.toString();
    }
}

// Every context except schedule 222 works on the 221 side, including nScheda 0 from a command.
bool Riserve221(const ContestoElenco& ctx) { return ctx.nScheda != 222; }

Importo Ammontare(const ValoriElenco& v, const QString& c) { return Importo::DaVariant(v.value(c)); }

// The values of the global parameters named by the definition, in its order, used as the
// positional arguments of cSqlConDati.
QVariantList ParametriConDati(const DefinizioneElenco& d)
{
    QVariantList p;
    for (const QString& n : d.aParametriConDati)
        p << LeggiParametro(n);
    return p;
}

// The search key of a shareholder's loan: the name of a person, else the company's.
QString ChiaveSocio(const ValoriElenco& v)
{
    // A person's key is the surname followed by the first name; a company's key is its name. Only
    // A–Z and 0–9 survive after upper-casing, so spaces, punctuation and accented letters drop
    // out; e.g. "Gamma 2 s.p.a." gives "GAMMA2SPA".
    const QString cCognome = v.value(QStringLiteral("Cognome")).toString();
    const QString c = cCognome.isEmpty() ? v.value(QStringLiteral("RagioneSociale")).toString()
                                         : cCognome + v.value(QStringLiteral("Nome")).toString();
    QString r;
    for (const QChar ch : c.trimmed().toUpper())
        if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z'))
            r += ch;
    // The key is capped at 40 characters.
    return r.left(40);
}

} // namespace

QString ColonnaCampo(const DefinizioneElenco& d, const CampoElenco& c, const ContestoElenco& ctx)
{
    // Only the reserves' Importo field moves: in schedule 222 it reads and writes
    // ImportoDisponibilita, so 221 and 222 keep separate amounts on the same row while the card
    // still sees the key Importo.
    if (d.specie == Specie::Riserve && c.cColonna == QLatin1String("Importo") && !Riserve221(ctx))
        return QStringLiteral("ImportoDisponibilita");
    return c.cColonna;
}

std::optional<ValoriElenco> CaricaRigaElenco(const DefinizioneElenco& d, long nId, const ContestoElenco& ctx)
{
    // A row that is gone yields nothing, which callers can tell apart from an empty card.
    const auto r = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT * FROM ") + d.cTabella + QStringLiteral(" WHERE ID = ?"),
                                  {qlonglong(nId)});
    if (!r)
        return std::nullopt;
    ValoriElenco v;
    for (const CampoElenco& c : d.campi) {
        // The value is read from the context's column but stored under the field's own column, so
        // the card's keys do not depend on the schedule.
        const QVariant x = (*r)[ColonnaCampo(d, c, ctx)];
        // Unlike on saving, an empty numeric column stays null here instead of 0. Importo,
        // Decimale and Aliquota become Importo, the whole-number kinds become qlonglong, and null
        // text becomes an empty string.
        if (c.genere == GenereCampo::Data)
            v.insert(c.cColonna, r->Data(ColonnaCampo(d, c, ctx)));
        else if (Numerico(c.genere) && c.genere != GenereCampo::Scelta && c.genere != GenereCampo::NumeroOrdine
                 && c.genere != GenereCampo::Intero)
            v.insert(c.cColonna, x.isNull() ? QVariant() : QVariant::fromValue(Importo::DaVariant(x)));
        else if (Numerico(c.genere))
            v.insert(c.cColonna, x.isNull() ? QVariant() : QVariant(x.toLongLong()));
        else
            v.insert(c.cColonna, x.isNull() ? QString() : x.toString());
    }
    // The total is loaded as stored, not recomputed; saving recomputes it from the fields.
    if (!d.cColonnaTotale.isEmpty())
        v.insert(d.cColonnaTotale, QVariant::fromValue(r->Ammontare(d.cColonnaTotale)));
    // A difference shows the variation of its amounts, whatever was stored.
    if (d.specie == Specie::Differenze)
        v.insert(QStringLiteral("Variazione"), QVariant::fromValue(VariazioneDifferenza(v)));
    return v;
}

// Only fields flagged lTotale are summed, whatever their kind.
Importo TotaleElenco(const DefinizioneElenco& d, const ValoriElenco& v)
{
    Importo t;
    for (const CampoElenco& c : d.campi)
        if (c.lTotale)
            t += Ammontare(v, c.cColonna);
    return t;
}

Importo VariazioneDifferenza(const ValoriElenco& v)
{
    // E.g. ImportoAttuale 1500 and ImportoPrecedente 1200 give 300.
    return Ammontare(v, QStringLiteral("ImportoAttuale")) - Ammontare(v, QStringLiteral("ImportoPrecedente"));
}

QString VerificaElenco(const DefinizioneElenco& d, const ValoriElenco& v, long nId)
{
    switch (d.specie) {
    case Specie::Partecipazioni:
        // A missing Tipo reads as 0 and fails like an explicit 0.
        if (v.value(QStringLiteral("Tipo")).toInt() <= 0)
            return QStringLiteral("È necessario selezionare il tipo di partecipazione");
        break;
    case Specie::Soci: {
        if (v.value(QStringLiteral("RagioneSociale")).toString().isEmpty() && v.value(QStringLiteral("Cognome")).toString().isEmpty())
            return QStringLiteral("Il campo Ragione Sociale o Cognome non possono essere vuoti!");
        // The query excludes the row being saved by ID. For a new card nId is 0, so every row is
        // checked; e.g. saving row 7 with number 3 fails when row 4 already holds 3.
        const qlonglong n = v.value(QStringLiteral("NumeroOrdine")).toLongLong();
        const auto altro = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT ID FROM Soci WHERE NumeroOrdine = ? AND ID <> ?"),
                                          {n, qlonglong(nId)});
        if (altro)
            return QStringLiteral("Il numero d'ordine %1 è già assegnato a un altro finanziamento: indicarne un altro.").arg(n);
        break;
    }
    default:
        break;
    }
    return QString();
}

long SalvaRigaElenco(const DefinizioneElenco& d, long nId, const ValoriElenco& v, const ContestoElenco& ctx)
{
    // The recordset is reached by this name through colRecordset; the guard's scope ends before
    // the register text is written.
    const QString rs = QStringLiteral("TabElenco");
    try {
        // Conferma is reached only at the end, so every throw below leaves the transaction
        // unconfirmed.
        Transazione t(DB_ESERCIZIO);
        long nNuovo = nId;
        {
            GuardiaRecordset g(rs);
            if (!ApriRecordsetParametri(DB_ESERCIZIO, QStringLiteral("SELECT * FROM ") + d.cTabella + QStringLiteral(" WHERE ID = ?"),
                                        adOpenDynamic, adLockOptimistic, rs, true, {qlonglong(nId)}))
                throw ErroreElenco(ErroreUltimaApertura());
            Recordset& r = colRecordset(rs);
            // nId 0 adds a row; a nonzero nId with no row means another workstation deleted it,
            // and that is reported rather than silently re-adding it.
            if (nId == 0) {
                r.AddNew();
            } else if (r.RecordCount() == 0) {
                throw ErroreElenco(QStringLiteral("La riga non esiste più: è stata eliminata da un'altra postazione."));
            }
            for (const CampoElenco& c : d.campi) {
                // Fields without a column are shown on the card but not stored.
                if (c.cColonna.isEmpty())
                    continue;
                r.ImpostaCampo(ColonnaCampo(d, c, ctx), ValoreColonna(c, v.value(c.cColonna)));
            }
            // The total column is recomputed from the card's fields, not taken from any total the
            // card carries.
            if (!d.cColonnaTotale.isEmpty())
                r.ImpostaCampo(d.cColonnaTotale, QVariant::fromValue(TotaleElenco(d, v)));
            // A fixed column takes the named global parameter's value when cParametro is set, else
            // the constant vValore.
            for (const ColonnaFissa& f : d.fissi)
                r.ImpostaCampo(f.cColonna, f.cParametro.isEmpty() ? f.vValore : LeggiParametro(f.cParametro));
            switch (d.specie) {
            case Specie::Differenze:
                r.ImpostaCampo(QStringLiteral("Variazione"), QVariant::fromValue(VariazioneDifferenza(v)));
                break;
            case Specie::Soci:
                r.ImpostaCampo(QStringLiteral("Chiave"), ChiaveSocio(v));
                break;
            case Specie::Riserve:
                // The schedule marks are what ElencoConDati counts. On the 221 side NumeroScheda
                // is 221 only when Importo is nonzero, else 0. On the 222 side any nonzero amount
                // or non-blank text sets 222; e.g. only OrigineNatura typed still gives 222.
                if (Riserve221(ctx)) {
                    r.ImpostaCampo(QStringLiteral("NumeroScheda"), Ammontare(v, QStringLiteral("Importo")).Zero() ? 0 : 221);
                } else {
                    bool lDati = false;
                    // Importo is the card's key here; ColonnaCampo has already written its value
                    // to ImportoDisponibilita.
                    for (const char* c : {"Importo", "QuotaDisponibile", "CoperturaPerdite", "AltreRagioni"})
                        lDati = lDati || !Ammontare(v, QString::fromLatin1(c)).Zero();
                    for (const char* c : {"OrigineNatura", "PossibilitaUtilizzazioni"})
                        lDati = lDati || !v.value(QString::fromLatin1(c)).toString().trimmed().isEmpty();
                    r.ImpostaCampo(QStringLiteral("NumeroSchedaDisponibilita"), lDati ? 222 : 0);
                }
                break;
            default:
                break;
            }
            r.Update();
            // The ID is read after Update so that a new row returns the ID it was given.
            nNuovo = long(r.Campo(u"ID").toLongLong());
        }
        // A register's text for the documents changes with its rows, in the same transaction.
        PassoOperazione(QStringLiteral("SalvaRigaElenco.Riga"));
        // The register text is rewritten after the recordset is released but inside the same
        // transaction, so rows and text are confirmed together.
        ScriviProspettoRegistro(d, DB_ESERCIZIO);
        t.Conferma();
        return nNuovo;
    } catch (const ErroreElenco&) {
        throw;
    } catch (const std::exception& e) {
        throw ErroreElenco(QString::fromUtf8(e.what()));
    }
}

void EliminaRigaElenco(const DefinizioneElenco& d, long nId)
{
    try {
        Transazione t(DB_ESERCIZIO);
        // Deleting an ID that no longer exists raises nothing here.
        EseguiSQL(DB_ESERCIZIO, QStringLiteral("DELETE FROM ") + d.cTabella + QStringLiteral(" WHERE ID = ?"), {qlonglong(nId)});
        ScriviProspettoRegistro(d, DB_ESERCIZIO);
        t.Conferma();
    } catch (const std::exception& e) {
        throw ErroreElenco(QString::fromUtf8(e.what()));
    }
}

void AggiornaProspettoRegistro(const DefinizioneElenco& d)
{
    try {
        ScriviProspettoRegistro(d, DB_ESERCIZIO);
    } catch (const std::exception& e) {
        throw ErroreElenco(QString::fromUtf8(e.what()));
    }
}

std::optional<bool> ElencoConDati(const DefinizioneElenco& d, const ContestoElenco& ctx)
{
    return ElencoConDati(d, ctx, DB_ESERCIZIO, ParametriConDati(d));
}

std::optional<bool> ElencoConDati(const DefinizioneElenco& d, const ContestoElenco& ctx, const QString& cConnessione,
                                  const QVariantList& parametri)
{
    // Partecipazioni under any other tag answers nothing, leaving the notes row's mark as it
    // stands.
    if (d.specie == Specie::Partecipazioni && ctx.cTag != TAG_CONTROLLATE && ctx.cTag != TAG_COLLEGATE
        && ctx.cTag != TAG_COLLEGATE_ABB)
        return std::nullopt;
    QString cSql = d.cSqlConDati;
    QVariantList p = parametri;
    // Reserves and participations ignore cSqlConDati and the given parameters, and count by the
    // mark or Tipo that saving writes.
    if (d.specie == Specie::Riserve) {
        cSql = Riserve221(ctx) ? QStringLiteral("SELECT count(*) FROM VarieAltreRiserve WHERE NumeroScheda = 221")
                               : QStringLiteral("SELECT count(*) FROM VarieAltreRiserve WHERE NumeroSchedaDisponibilita = 222");
    } else if (d.specie == Specie::Partecipazioni) {
        cSql = QStringLiteral("SELECT count(*) FROM Partecipazioni WHERE Tipo = ?");
        p = {ctx.cTag == TAG_CONTROLLATE ? 1 : 2};
    }
    const auto r = LeggiRighe(cConnessione, cSql, p);
    // An empty result counts as no data; otherwise any count above zero means data.
    return !r.isEmpty() && r.first().value(0).toLongLong() > 0;
}

void ChiusuraElenco(const DefinizioneElenco& d, const ContestoElenco& ctx, bool lConDati)
{
    // Only the associated participations write marks, and always under both the full and the
    // abridged tag so that the two layouts agree.
    if (d.specie != Specie::Partecipazioni || (ctx.cTag != TAG_COLLEGATE && ctx.cTag != TAG_COLLEGATE_ABB))
        return;
    for (const QString& cTag : {TAG_COLLEGATE, TAG_COLLEGATE_ABB})
        ScriviConfermaNI(cTag, lConDati);
}

QString DomandaEliminazione(const DefinizioneElenco& d, const QString& cColonna0, const QString& cColonna1)
{
    // With nColonneDomanda 1 only the first column is shown, otherwise "first - second". The
    // question, the row text with "?" and any warning each go on their own line.
    const QString cRiga = d.nColonneDomanda == 1 ? cColonna0 : cColonna0 + QStringLiteral(" - ") + cColonna1;
    QString c = d.cDomanda + QStringLiteral("\r\n") + cRiga.trimmed() + u'?';
    if (!d.cAvvertenza.isEmpty())
        c += QStringLiteral("\r\n") + d.cAvvertenza;
    return c;
}

long ProssimoNumeroOrdine(const QString& cTabella)
{
    const auto r = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT max(NumeroOrdine) AS N FROM ") + cTabella);
    // max() over an empty table is null, giving 1; a highest number of 12 gives 13.
    return r && !(*r)[QStringLiteral("N")].isNull() ? long((*r)[QStringLiteral("N")].toLongLong()) + 1 : 1;
}

QString MastroValoreImmobilizzazioni(long nId)
{
    const auto r = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT Mastro FROM ValoreImmobilizzazioni WHERE ID = ?"),
                                  {qlonglong(nId)});
    // A missing line and a line without a code both give an empty string.
    return r ? r->Testo(QStringLiteral("Mastro")) : QString();
}

QList<DettaglioFair> CaricaDettagliFair(const QString& cMastro)
{
    QList<DettaglioFair> l;
    for (const RigaCampi& r : LeggiRigheCampi(DB_ESERCIZIO,
                                              QStringLiteral("SELECT * FROM ValueDettagli WHERE MastroImmobilizzazioni = ? ORDER BY ID"),
                                              {cMastro}))
        l << DettaglioFair{long(r[QStringLiteral("ID")].toLongLong()), r.Testo(QStringLiteral("Descrizione")),
                           r.Ammontare(QStringLiteral("Valore")), r.Ammontare(QStringLiteral("Fair"))};
    return l;
}

long SalvaDettaglioFair(const QString& cMastro, const DettaglioFair& d)
{
    // Only the table, three fields and the fixed MastroImmobilizzazioni column are set; with no
    // cColonnaTotale, no total is written.
    DefinizioneElenco def;
    def.cTabella = QStringLiteral("ValueDettagli");
    auto campo = [](const char* c, GenereCampo g) {
        CampoElenco x;
        x.cColonna = QString::fromLatin1(c);
        x.genere = g;
        return x;
    };
    def.campi = {campo("Descrizione", GenereCampo::Testo), campo("Valore", GenereCampo::Importo),
                 campo("Fair", GenereCampo::Importo)};
    def.fissi = {{QStringLiteral("MastroImmobilizzazioni"), cMastro, {}}};
    // The empty context has nScheda 0, which is irrelevant here because ColonnaCampo only remaps
    // for reserves.
    return SalvaRigaElenco(def, d.nId,
                           {{QStringLiteral("Descrizione"), d.cDescrizione},
                            {QStringLiteral("Valore"), QVariant::fromValue(d.valore)},
                            {QStringLiteral("Fair"), QVariant::fromValue(d.fair)}},
                           {});
}

void EliminaDettaglioFair(long nId)
{
    DefinizioneElenco def;
    def.cTabella = QStringLiteral("ValueDettagli");
    EliminaRigaElenco(def, nId);
}

bool FairConDati(const QString& cFiltro, const QString& cConnessione)
{
    // The two sides of the comparison are both truth values: with "Abb" it counts details under
    // the abridged line, and with any other filter, details under every other line.
    const auto r = LeggiRighe(cConnessione,
                              QStringLiteral("SELECT count(*) FROM ValueDettagli WHERE "
                                             "(MastroImmobilizzazioni = 'ImmobilizzazioniFinanziarieAbbreviato') = (? = 'Abb')"),
                              {cFiltro});
    return !r.isEmpty() && r.first().value(0).toLongLong() > 0;
}

DisposizioneScheda DisposizioneElenco(const DefinizioneElenco& d)
{
    // Twips: label, box and balance value side by side, one row per field.
    // The labels as wide as the longest line names of the civil code (one line each).
    constexpr int SINISTRA = 120, LARGHEZZA_ETICHETTA = 5100, BOX = SINISTRA + LARGHEZZA_ETICHETTA + 90;
    constexpr int PASSO = 420, ALTEZZA = 345;
    DisposizioneScheda r;
    int y = 120;
    bool lBilancio = false;
    // The "(Valori di Bilancio)" heading appears, taking one step, only when some field has a
    // code.
    for (const CampoElenco& c : d.campi)
        lBilancio = lBilancio || !c.cCodiceCee.isEmpty();
    if (lBilancio) {
        ControlloScheda h;
        h.cNome = QStringLiteral("etcLabel_13");
        h.rettangolo = QRect(BOX + 2700, y, 2200, ALTEZZA);
        h.cCaption = QStringLiteral("(Valori di Bilancio)");
        h.nStile = scDestra;
        r << h;
        y += PASSO;
    }
    QString cGruppo;
    int yGruppo = 0;
    int nCodice = 0;
    for (int i = 0; i < d.campi.size(); ++i) {
        const CampoElenco& c = d.campi[i];
        // A frame opens where a group starts. Its height counts every field of that group wherever
        // they sit in the definition; e.g. 3 fields give 3 × 420 + 60 = 1320.
        if (c.cGruppo != cGruppo && !c.cGruppo.isEmpty()) {
            int nCampi = 0;
            for (const CampoElenco& x : d.campi)
                nCampi += x.cGruppo == c.cGruppo ? 1 : 0;
            ControlloScheda f;
            f.cNome = c.cGruppo;
            f.nTipo = TipoControllo::Cornice;
            f.rettangolo = QRect(0, y, BOX + 5000, nCampi * PASSO + 60);
            r << f;
            yGruppo = y;
        }
        cGruppo = c.cGruppo;
        // Inside a frame, positions are relative to the frame's top plus 30, since the controls
        // name the frame in cCornice.
        const int yc = cGruppo.isEmpty() ? y : y - yGruppo + 30;
        const bool lMemo = c.genere == GenereCampo::Memo;
        // A memo box is three rows tall (1035) and advances y by 1110 instead of the usual 420.
        const int nAltezza = lMemo ? 3 * ALTEZZA : ALTEZZA;
        ControlloScheda e;
        e.cNome = QStringLiteral("etcCampo_%1").arg(i);
        e.rettangolo = QRect(SINISTRA, yc + 30, LARGHEZZA_ETICHETTA, ALTEZZA);
        e.cCaption = c.cEtichetta.isEmpty() ? c.cCaption : c.cEtichetta;
        e.nStile = scDestra;
        e.cCornice = cGruppo;
        r << e;
        ControlloScheda b;
        b.cNome = c.cControllo;
        b.nTipo = TipoControllo::Casella;
        const bool lLargo = c.genere == GenereCampo::Testo || lMemo;
        // A drop-down list as wide as its longest choice.
        b.rettangolo = QRect(BOX, yc, lLargo ? 6200 : c.genere == GenereCampo::Scelta ? 3400 : 2400, nAltezza);
        b.cCampo = c.cColonna;
        b.cCornice = cGruppo;
        r << b;
        // The balance-value boxes are numbered in order, so the total's box takes the next free
        // number.
        if (!c.cCodiceCee.isEmpty()) {
            ControlloScheda v;
            v.cNome = QStringLiteral("etcCodCee_%1").arg(nCodice++);
            v.rettangolo = QRect(BOX + 2700, yc + 30, 2200, ALTEZZA);
            v.nStile = scDestra;
            v.cCornice = cGruppo;
            r << v;
        }
        y += lMemo ? nAltezza + 75 : PASSO;
    }
    // The total row follows the fields: a rule, then 90 twips lower a bold label and a bold value
    // bound to the total column.
    if (!d.cColonnaTotale.isEmpty()) {
        ControlloScheda linea;
        linea.cNome = QStringLiteral("linTotale");
        linea.nTipo = TipoControllo::Linea;
        linea.rettangolo = QRect(SINISTRA, y + 30, BOX + 4800, 15);
        r << linea;
        y += 90;
        ControlloScheda e;
        e.cNome = QStringLiteral("etcTotale");
        e.rettangolo = QRect(SINISTRA, y + 30, LARGHEZZA_ETICHETTA, ALTEZZA);
        e.cCaption = QStringLiteral("Totale");
        e.nStile = scDestra | scGrassetto;
        r << e;
        ControlloScheda t;
        t.cNome = QStringLiteral("etcLabel_12");
        t.rettangolo = QRect(BOX, y + 30, 2400, ALTEZZA);
        t.cCaption = QStringLiteral("0 ");
        t.cCampo = d.cColonnaTotale;
        t.nStile = scDestra | scGrassetto;
        r << t;
        if (!d.cCodiceTotale.isEmpty()) {
            ControlloScheda v;
            v.cNome = QStringLiteral("etcCodCee_%1").arg(nCodice);
            v.rettangolo = QRect(BOX + 2700, y + 30, 2200, ALTEZZA);
            v.nStile = scDestra | scGrassetto;
            r << v;
        }
    }
    return r;
}

} // namespace qv
