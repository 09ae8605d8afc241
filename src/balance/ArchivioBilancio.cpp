#include "balance/ArchivioBilancio.h"

#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"

#include <cmath>

namespace qv {

namespace {

// One chart row per grid row: the stored row of lowest Id of the code, so that a code stored
// twice never shows twice.
const char* const SQL_GRIGLIA =
    "SELECT p.Livello, printf('%*s', p.Livello * 6, '')"
    " || iif(ifnull(p.SubCodice, '') = '', '', p.SubCodice || ') ') || ifnull(p.Denominazione, '') AS Descrizione,"
    " p.CodiceCee, ifnull(p.Tipo, '') AS Tipo, ifnull(b.ImportoAnnoPrecedente, 0) AS AnnoPrecedente,"
    " ifnull(b.ImportoAnnoAttuale, 0) AS AnnoAttuale, p.Segno"
    " FROM PianoContiCee AS p LEFT JOIN BilancioUfficiale AS b ON b.ID ="
    " (SELECT min(ID) FROM BilancioUfficiale WHERE codPianoContiCee = p.CodiceCee)"
    " WHERE p.Completo ORDER BY p.Classe || p.CodiceCee COLLATE NOCASE";

// Sum of the stored rows of a condition on the chart (maturity class, codes).
QString SommaBilancio(const char* cCondizione)
{
    return QStringLiteral("SELECT ifnull(SUM(b.ImportoAnnoAttuale), 0) AS Attuale,"
                          " ifnull(SUM(b.ImportoAnnoPrecedente), 0) AS Precedente"
                          " FROM BilancioUfficiale AS b LEFT JOIN PianoContiCee AS p ON p.CodiceCee = b.codPianoContiCee"
                          " WHERE ")
           + QLatin1String(cCondizione);
}

// Sum of the notes values of a fixed-asset schedule.
QString SommaNote(const char* cCondizione)
{
    return QStringLiteral("SELECT ifnull(SUM(Importo), 0) AS Attuale, ifnull(SUM(ImportoPrec), 0) AS Precedente"
                          " FROM NIUfficiale WHERE NumeroScheda = ? AND ")
           + QLatin1String(cCondizione);
}

const char* const FONDO = "instr(CodTagTo, 'AmmortamentiFondoAmmortamento') > 0";
const char* const SVALUTAZIONI =
    "instr(CodTagTo, 'Svalutazioni') > 0 AND instr(CodTagTo, 'VariazioniEsercizioSvalutazioni') = 0";

struct VoceDerivata {
    QString cSql;
    QVariantList parametri;
    const char* cDestinazione;
};

// Rows of one maturity class ('a' or 'b') under a code prefix.
QString Scadenza(const QString& cPrefisso, const char* cMesi)
{
    return SommaBilancio(QStringLiteral("substr(b.codPianoContiCee, 1, %1) = '%2' COLLATE NOCASE AND p.Mesi = '%3'")
                             .arg(cPrefisso.size())
                             .arg(cPrefisso, QLatin1String(cMesi))
                             .toLatin1()
                             .constData());
}

// In this order: the net rows (97) read the fund (98) and write-down (99) rows just written.
QList<VoceDerivata> VociDerivate()
{
    const QString cTre = SommaBilancio("b.codPianoContiCee IN (?, ?, ?)");
    const auto codici = [](const char* a, const char* b, const char* c) {
        return QVariantList{QLatin1String(a), QLatin1String(b), QLatin1String(c)};
    };
    return {
        {Scadenza(QStringLiteral("AT.C.II."), "a"), {}, "AT.C.II.a"},
        {Scadenza(QStringLiteral("AT.C.II."), "b"), {}, "AT.C.II.b"},
        {Scadenza(QStringLiteral("PA.D."), "a"), {}, "PA.D.a"},
        {Scadenza(QStringLiteral("PA.D."), "b"), {}, "PA.D.b"},
        {SommaNote(FONDO), {50}, "AT.B.I.98"},
        {SommaNote(SVALUTAZIONI), {50}, "AT.B.I.99"},
        {cTre, codici("AT.B.I", "AT.B.I.98", "AT.B.I.99"), "AT.B.I.97"},
        {SommaNote(FONDO), {51}, "AT.B.II.98"},
        {SommaNote(SVALUTAZIONI), {51}, "AT.B.II.99"},
        {cTre, codici("AT.B.II", "AT.B.II.98", "AT.B.II.99"), "AT.B.II.97"},
        {cTre, codici("AT.B.III.3", "AT.B.III.4", "AT.B.III.1"), "AT.B.III.97"},
        {Scadenza(QStringLiteral("AT.B.III.2."), "a"), {}, "AT.B.III.2.e"},
        {Scadenza(QStringLiteral("AT.B.III.2."), "b"), {}, "AT.B.III.2.f"},
    };
}

Importo LeggiImporto(const QString& cCampo, const QString& codPianoContiCee)
{
    if (!DatabaseAperto(DB_ESERCIZIO))
        return {};
    const QString rs = QStringLiteral("rsBilImporto");
    GuardiaRecordset guardia(rs);
    if (!ApriRecordsetParametri(DB_ESERCIZIO,
                                QStringLiteral("SELECT ") + cCampo
                                    + QStringLiteral(" FROM BilancioUfficiale WHERE codPianoContiCee = ? ORDER BY ID LIMIT 1"),
                                adOpenStatic, adLockReadOnly, rs, false, {codPianoContiCee}))
        return {};
    Recordset& r = colRecordset(rs);
    return r.RecordCount() > 0 ? Importo::DaVariant(r.Campo(0)) : Importo();
}

} // namespace

RigheBilancio LeggiRigheBilancio(const QString& cConnessione)
{
    const QString rs = QStringLiteral("TabPianoContiCee");
    GuardiaRecordset guardia(rs);
    if (!ApriRecordset(cConnessione, QString::fromLatin1(SQL_GRIGLIA), adOpenStatic, adLockReadOnly, rs))
        throw ErroreDatabase(edElementoMancante,
                             QStringLiteral("Piano dei conti CEE non disponibile: ") + ErroreUltimaApertura());
    Recordset& r = colRecordset(rs);
    r.DichiaraTipo(u"AnnoPrecedente", TipoJet::Currency);
    r.DichiaraTipo(u"AnnoAttuale", TipoJet::Currency);
    const int cLiv = r.IndiceCampo(u"Livello"), cDes = r.IndiceCampo(u"Descrizione"), cCod = r.IndiceCampo(u"CodiceCee"),
              cTipo = r.IndiceCampo(u"Tipo"), cPrec = r.IndiceCampo(u"AnnoPrecedente"),
              cAtt = r.IndiceCampo(u"AnnoAttuale"), cSegno = r.IndiceCampo(u"Segno");
    RigheBilancio righe;
    righe.reserve(r.RecordCount());
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        RigaBilancio riga;
        riga.nLivello = r.Campo(cLiv).toInt();
        riga.cDescrizione = r.Campo(cDes).toString();
        riga.cCodice = r.Campo(cCod).toString();
        riga.cTipo = r.Campo(cTipo).toString();
        riga.nPrecedente = Importo::DaVariant(r.Campo(cPrec));
        riga.nAttuale = Importo::DaVariant(r.Campo(cAtt));
        riga.nSegno = r.Campo(cSegno).toInt();
        righe.append(std::move(riga));
    }
    return righe;
}

void RicalcolaVociDerivate(const QString& cConnessione)
{
    Connessione& db = colDatabase(cConnessione);
    const QString rs = QStringLiteral("rsVoceDerivata");
    GuardiaRecordset guardia(rs);
    for (const VoceDerivata& v : VociDerivate()) {
        if (!ApriRecordsetParametri(cConnessione, v.cSql, adOpenStatic, adLockReadOnly, rs, false, v.parametri))
            throw ErroreDatabase(edElementoMancante,
                                 QStringLiteral("Calcolo della voce %1 non riuscito.").arg(QLatin1String(v.cDestinazione)));
        Recordset& r = colRecordset(rs);
        r.DichiaraTipo(u"Attuale", TipoJet::Currency);
        r.DichiaraTipo(u"Precedente", TipoJet::Currency);
        const Importo nAttuale = Importo::DaVariant(r.Campo(u"Attuale"));
        const Importo nPrecedente = Importo::DaVariant(r.Campo(u"Precedente"));
        ChiudiRecordset(rs);
        db.Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = ?, ImportoAnnoAttuale = ?"
                                 " WHERE codPianoContiCee = ?"),
                  {QVariant::fromValue(nPrecedente), QVariant::fromValue(nAttuale), QLatin1String(v.cDestinazione)});
    }
}

void SalvaBilancio(const RigheBilancio& righe, const QString& cConnessione)
{
    Connessione& db = colDatabase(cConnessione);
    Transazione t(db);
    db.Esegui(QStringLiteral("DELETE FROM BilancioUfficiale WHERE ifnull(codPianoContiCee, '') = ''"));
    db.Esegui(QStringLiteral("DELETE FROM BilancioUfficiale WHERE codPianoContiCee NOT IN"
                             " (SELECT CodiceCee FROM PianoContiCee WHERE CodiceCee IS NOT NULL)"));
    db.Esegui(QStringLiteral("DELETE FROM BilancioUfficiale WHERE ID NOT IN"
                             " (SELECT min(ID) FROM BilancioUfficiale GROUP BY codPianoContiCee)"));
    db.Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee)"
                             " SELECT DISTINCT p.CodiceCee FROM PianoContiCee AS p WHERE ifnull(p.CodiceCee, '') <> ''"
                             " AND NOT EXISTS (SELECT 1 FROM BilancioUfficiale AS b WHERE b.codPianoContiCee = p.CodiceCee)"));
    const QString cAggiorna = QStringLiteral(
        "UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = ?, ImportoAnnoAttuale = ? WHERE codPianoContiCee = ?");
    const QString cInserisci = QStringLiteral(
        "INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoPrecedente, ImportoAnnoAttuale) VALUES (?, ?, ?)");
    for (const RigaBilancio& r : righe) {
        if (r.cCodice.isEmpty())
            continue;
        const QVariant p = QVariant::fromValue(r.nPrecedente), c = QVariant::fromValue(r.nAttuale);
        if (db.Esegui(cAggiorna, {p, c, r.cCodice}) == 0)
            db.Esegui(cInserisci, {r.cCodice, p, c});
    }
    RicalcolaVociDerivate(cConnessione);
    t.Conferma();
}

Importo ImportoBilancioAttuale(const QString& codPianoContiCee)
{
    return LeggiImporto(QStringLiteral("ImportoAnnoAttuale"), codPianoContiCee);
}

Importo ImportoBilancioPrecedente(const QString& codPianoContiCee)
{
    return LeggiImporto(QStringLiteral("ImportoAnnoPrecedente"), codPianoContiCee);
}

namespace {

// A code as the column's collation sees it: ASCII letters in small case, the rest as it is.
QString ChiaveSigla(QString c)
{
    for (QChar& x : c)
        if (x >= u'A' && x <= u'Z')
            x = QChar(x.unicode() + (u'a' - u'A'));
    return c;
}

Importo SommaLetta(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double)
        return Importo::DaDecimillesimi(std::llround(v.toDouble()));
    return Importo::DaDecimillesimi(v.toLongLong());
}

} // namespace

std::pair<Importo, Importo> SommeAnalisi::Somma(const QString& cSigla) const
{
    return m_somme.value(ChiaveSigla(cSigla));
}

SommeAnalisi SommePerSigla(const QString& cColonna, const QString& cConnessione)
{
    QString cCol = QStringLiteral("SiglaFin");
    for (const char* c : {"SiglaFin", "SiglaFunz", "SiglaEco", "SiglaVarie"})
        if (cColonna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            cCol = QLatin1String(c);
    const QString cSql = QStringLiteral("SELECT p.%1, SUM(b.ImportoAnnoAttuale), SUM(b.ImportoAnnoPrecedente)"
                                        " FROM BilancioUfficiale AS b JOIN PianoContiCee AS p ON p.CodiceCee = b.codPianoContiCee"
                                        " WHERE p.%1 IS NOT NULL GROUP BY p.%1")
                             .arg(cCol);
    SommeAnalisi s;
    for (const QVariantList& r : LeggiRighe(cConnessione, cSql))
        s.m_somme.insert(ChiaveSigla(r.value(0).toString()), {SommaLetta(r.value(1)), SommaLetta(r.value(2))});
    return s;
}

} // namespace qv
