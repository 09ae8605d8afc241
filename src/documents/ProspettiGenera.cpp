#include "documents/ProspettiGenera.h"

#include "core/Importo.h"
#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "core/mDittaInLinea.h"
#include "documents/ProspettoDipendenti.h"
#include "documents/ProspettiRtf.h"

#include <QVariant>

#include <functional>
#include <optional>

namespace qv {

namespace {

constexpr int LUNGHEZZA_DESCRIZIONE = 80;

QVariant V(Importo v) { return QVariant::fromValue(v); }

// An amount of a balance line (ImportoAnnoAttuale or ImportoAnnoPrecedente), 0 without a row.
Importo ImportoBilancio(const QString& cCodice, const QString& cCampo)
{
    const auto r = LeggiPrimaRiga(DB_ESERCIZIO,
                                  QStringLiteral("SELECT %1 FROM BilancioUfficiale WHERE codPianoContiCee = ? COLLATE NOCASE "
                                                 "ORDER BY ID").arg(cCampo),
                                  {cCodice});
    return r ? r->Ammontare(cCampo) : Importo();
}

Importo Attuale(const QString& cCodice) { return ImportoBilancio(cCodice, QStringLiteral("ImportoAnnoAttuale")); }
Importo Precedente(const QString& cCodice) { return ImportoBilancio(cCodice, QStringLiteral("ImportoAnnoPrecedente")); }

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

// The rows of a table, written with one statement.
void ScriviRighe(long nIDMacro, const QList<RigaProspetto>& righe)
{
    if (righe.isEmpty())
        return;
    QVariantList v;
    v.reserve(righe.size() * 15);
    for (const RigaProspetto& r : righe) {
        if (r.nSequenza > MAX_RIGHE_PROSPETTO)
            throw ErroreDatabase(edOverflow, QStringLiteral("Il prospetto avrebbe più di %1 righe.").arg(MAX_RIGHE_PROSPETTO));
        v << qlonglong(nIDMacro) << r.nSequenza << r.cDescrizione.left(LUNGHEZZA_DESCRIZIONE);
        for (const Importo& c : r.aColonne)
            v << V(c);
        v << qBound(0, r.nLivello, 255) << r.cTipo.left(1);
    }
    const QString cRiga = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    EseguiSQL(DB_ESERCIZIO,
              QStringLiteral("INSERT INTO MacroDettagli (IDMacro, Sequenza, Descrizione, Colonna1, Colonna2, Colonna3, Colonna4, "
                             "Colonna5, Colonna6, Colonna7, Colonna8, Colonna9, Colonna10, Livello, Tipo) VALUES ")
                  + (cRiga + u',').repeated(righe.size() - 1) + cRiga,
              v);
}

void CancellaRighe(long nIDMacro)
{
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("DELETE FROM MacroDettagli WHERE IDMacro = ?"), {qlonglong(nIDMacro)});
}

// The one row of the fixed-asset table of an abridged balance sheet; false when the item is no
// line of the abridged layout or has both amounts 0.
bool ImmobilizzazioniAbbreviato(const QString& cCodice, long nIDMacro)
{
    const auto voce = LeggiPrimaRiga(
        DB_ESERCIZIO,
        QStringLiteral("SELECT b.ImportoAnnoAttuale, b.ImportoAnnoPrecedente, p.Denominazione, p.Tipo, p.Livello "
                       "FROM BilancioUfficiale AS b LEFT JOIN PianoContiCee AS p ON b.codPianoContiCee = p.CodiceCee "
                       "WHERE p.Abbreviato AND (b.ImportoAnnoAttuale <> 0 OR b.ImportoAnnoPrecedente <> 0) "
                       "AND p.CodiceCee = ? COLLATE NOCASE ORDER BY b.ID"),
        {cCodice});
    if (!voce)
        return false;
    RigaProspetto r;
    r.nSequenza = 1;
    r.cDescrizione = voce->Testo(QStringLiteral("Denominazione"));
    r.aColonne[0] = Precedente(cCodice + QStringLiteral(".97"));
    r.aColonne[2] = Precedente(cCodice + QStringLiteral(".98"));
    r.aColonne[3] = Precedente(cCodice + QStringLiteral(".99"));
    if (cCodice.compare(QStringLiteral("AT.B.I"), Qt::CaseInsensitive) == 0) {
        r.aColonne[8] = Attuale(QStringLiteral("EC.B.10.a"));
    } else if (cCodice.compare(QStringLiteral("AT.B.II"), Qt::CaseInsensitive) == 0) {
        r.aColonne[8] = Attuale(QStringLiteral("EC.B.10.b"));
        r.aColonne[9] = Attuale(QStringLiteral("EC.B.10.c"));
    }
    const Importo d = voce->Ammontare(QStringLiteral("ImportoAnnoAttuale")) + r.aColonne[8] + r.aColonne[9]
                      - voce->Ammontare(QStringLiteral("ImportoAnnoPrecedente"));
    if (d.Segno() > 0)
        r.aColonne[4] = d;
    else
        r.aColonne[6] = d.Assoluto();
    r.cTipo = voce->Testo(QStringLiteral("Tipo"));
    r.nLivello = (*voce)[QStringLiteral("Livello")].toInt();
    ScriviRighe(nIDMacro, {r});
    return true;
}

// The rows of a family built from the sub-accounts of cCodice; false when none was written.
bool RigheDaBilancio(const QString& cCodice, long nIDMacro, int nFunzione)
{
    QString cFiltro;
    switch (nFunzione) {
    case fpImporto:
        cFiltro = QStringLiteral("b.ImportoAnnoAttuale <> 0");
        break;
    case fpDueAnni:
    case fpVariazione:
    case fpMovimenti:
    case fpImmobilizzazioni:
        cFiltro = QStringLiteral("(b.ImportoAnnoPrecedente <> 0 OR b.ImportoAnnoAttuale <> 0)");
        break;
    case fpScadenze:
        cFiltro = QStringLiteral("lower(substr(b.codPianoContiCee, -2)) NOT IN ('.a', '.b') AND b.ImportoAnnoAttuale <> 0");
        break;
    default:
        return false;
    }
    if (nFunzione == fpImmobilizzazioni && DittaInLinea().lBilancioAbbreviato)
        return ImmobilizzazioniAbbreviato(cCodice, nIDMacro);

    const auto livello = LeggiPrimaRiga(DB_ESERCIZIO,
                                        QStringLiteral("SELECT Livello FROM PianoContiCee WHERE CodiceCee = ? COLLATE NOCASE"),
                                        {cCodice});
    const int nLivello = livello ? (*livello)[QStringLiteral("Livello")].toInt() : 0;
    const QString cPrefisso = cCodice + u'.';
    const QList<RigaCampi> conti = LeggiRigheCampi(
        DB_ESERCIZIO,
        QStringLiteral("SELECT b.codPianoContiCee, b.ImportoAnnoAttuale, b.ImportoAnnoPrecedente, p.Denominazione, p.Tipo, "
                       "p.Livello FROM BilancioUfficiale AS b LEFT JOIN PianoContiCee AS p "
                       "ON b.codPianoContiCee = p.CodiceCee WHERE p.Completo AND p.Livello = ? "
                       "AND substr(b.codPianoContiCee, 1, ?) = ? COLLATE NOCASE AND %1 "
                       "ORDER BY ifnull(p.Classe, '') || ifnull(p.CodiceCee, ''), b.ID")
            .arg(cFiltro),
        {nLivello + 1, int(cPrefisso.size()), cPrefisso});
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
    for (const RigaCampi& c : conti) {
        const QString cConto = c.Testo(QStringLiteral("codPianoContiCee"));
        const Importo a = c.Ammontare(QStringLiteral("ImportoAnnoAttuale"));
        const Importo p = c.Ammontare(QStringLiteral("ImportoAnnoPrecedente"));
        RigaProspetto r;
        r.nSequenza = ++nSequenza;
        r.cDescrizione = c.Testo(QStringLiteral("Denominazione"));
        r.cTipo = c.Testo(QStringLiteral("Tipo"));
        r.nLivello = c[QStringLiteral("Livello")].toInt();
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
            if (a > p)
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
            k[0] = p;
            if (a > p)
                k[4] = a - p;
            else if (p > a)
                k[8] = p - a;
            break;
        default:
            break;
        }
        righe.append(r);
    }
    ScriviRighe(nIDMacro, righe);
    return nSequenza > 0;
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
        righe.append(r);
    }
    ScriviRighe(nIDMacro, righe);
    StoreRigaMacro(nIDMacro, false, QString());
}

// The generated tables: notes tables flagged for generation.
const QString cSqlGenerati = QStringLiteral(
    "SELECT ID, CodiceMacro FROM Macro WHERE ifnull(FlagProspetto, 0) <> 0 AND ifnull(FlagGeneraProspetto, 0) <> 0 "
    "ORDER BY Sequenza, ID");

void GeneraTutti()
{
    for (const QVariantList& r : LeggiRighe(DB_ESERCIZIO, cSqlGenerati))
        GeneraProspetto(r.value(1).toString(), long(r.value(0).toLongLong()));
}

void CompletaTripli()
{
    for (const QVariantList& r : LeggiRighe(DB_ESERCIZIO, QStringLiteral("SELECT ID, CodiceMacro FROM Macro WHERE TipoFunzione = ? "
                                                                         "ORDER BY Sequenza, ID"),
                                            {int(fpTriplo)}))
        AzzeraProspettoTriplo(r.value(1).toString(), long(r.value(0).toLongLong()), true);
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
    const auto f = LeggiPrimaRiga(DB_ESERCIZIO,
                                  QStringLiteral("SELECT TipoFunzione FROM Macro WHERE ifnull(FlagProspetto, 0) <> 0 AND ID = ? "
                                                 "AND CodiceMacro = ? COLLATE NOCASE"),
                                  {qlonglong(nIDMacro), cCodiceMacro});
    if (!f)
        throw ErroreDatabase(edRigaNonTrovata, QStringLiteral("Il prospetto %1 non esiste nel catalogo.").arg(cCodiceMacro));
    const int nFunzione = (*f)[QStringLiteral("TipoFunzione")].toInt();
    Transazione t(DB_ESERCIZIO);
    CancellaRighe(nIDMacro);
    const bool lRighe = RigheDaBilancio(cCodiceMacro, nIDMacro, nFunzione);
    StoreRigaMacro(nIDMacro, lRighe, CreaProspettoRtf(nIDMacro));
    t.Conferma();
}

bool VerificaGeneraProspetti(bool lNonChiedere)
{
    try {
        const auto r = LeggiPrimaRiga(DB_ESERCIZIO,
                                      QStringLiteral("SELECT d.ID FROM MacroDettagli AS d JOIN Macro AS m ON m.ID = d.IDMacro "
                                                     "WHERE ifnull(m.FlagProspetto, 0) <> 0 AND ifnull(m.FlagGeneraProspetto, 0) <> 0 "
                                                     "LIMIT 1"));
        if (r)
            return true;
    } catch (const std::exception& e) {
        MostraMessaggio(MessaggioErroreGenerazione(TestoEccezione(e)), msOK | msErrore, TITOLO_PROSPETTI);
        return false;
    }
    if (!lNonChiedere
        && MostraMessaggio(QStringLiteral("L'archivio prospetti è vuoto!\r\nVuoi generare, automaticamente, i prospetti adesso?"),
                           msSINO | msDomanda, TITOLO_PROSPETTI) != mrSI)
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
