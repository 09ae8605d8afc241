/*
 * Writes the company's registry facts into the instance, all in the current-year instant context,
 * from the first row of three tables. Small helpers read typed fields from named recordsets, which
 * one guard holds for the call. Free text is escaped with TestoXml, codes with TestoXmlCodice, and
 * flags go through ValoreBooleanoXbrl. TestoSede joins the parts of the registered office into one
 * line, and LeggiSede splits such a line back into its parts.
 */
#include "xbrl/FattiDatiAnagrafici.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringheXML.h"
#include "core/kxRecordset.h"

#include <QRegularExpression>

#include <functional>

namespace qv {

namespace {

const QString rsDitta = QStringLiteral("rsDitta");
const QString rsSedi = QStringLiteral("rsSedi");
const QString rsCee = QStringLiteral("rsCee");

// Opens the first row of cSql as cNome; false when the query returns none.
bool PrimaRiga(const QString& cConnessione, const QString& cSql, const QString& cNome)
{
    // A failed open throws instead of counting as no rows, so a skipped section means an empty
    // table.
    if (!ApriRecordset(cConnessione, cSql, adOpenStatic, adLockReadOnly, cNome))
        throw ErroreDatabase(0, QStringLiteral("Impossibile leggere: ") + cSql);
    return !colRecordset(cNome).Eof();
}

QString Testo(const QString& rs, const char* cCampo)
{
    const QVariant& v = colRecordset(rs).Campo(cCampo);
    // A null field gives a null QString, not the variant's text.
    return v.isNull() ? QString() : v.toString();
}

QString Escape(const QString& rs, const char* cCampo)
{
    return TestoXml(Testo(rs, cCampo));
}

bool SiNo(const QString& rs, const char* cCampo)
{
    const QVariant& v = colRecordset(rs).Campo(cCampo);
    // A null flag counts as false.
    return !v.isNull() && v.toBool();
}

Importo Ammontare(const QString& rs, const char* cCampo)
{
    return Importo::DaVariant(colRecordset(rs).Campo(cCampo));
}

} // namespace

QString TestoXmlCodice(const QString& cTesto)
{
    QString r = cTesto;
    // The ampersand is replaced first, or the "&" of "&lt;" would be escaped again. Quotes are
    // left as they are: "A&B<1" becomes "A&amp;B&lt;1".
    r.replace(u'&', QStringLiteral("&amp;"));
    r.replace(u'<', QStringLiteral("&lt;"));
    r.replace(u'>', QStringLiteral("&gt;"));
    return r;
}

QString TestoSede(const QString& cIndirizzo, const QString& cCap, const QString& cComune, const QString& cProvincia)
{
    // "Via Roma 1", "00100", "Roma", "RM" gives "Via Roma 1 - 00100 Roma (RM)". With only a
    // province, the trims leave "(RM)".
    QString cCitta = (cCap.trimmed() + u' ' + cComune.trimmed()).trimmed();
    if (!cProvincia.trimmed().isEmpty())
        cCitta = (cCitta + QStringLiteral(" (") + cProvincia.trimmed() + u')').trimmed();
    // Without a town part, the address stands alone with no dash.
    if (cCitta.isEmpty())
        return cIndirizzo.trimmed();
    return cIndirizzo.trimmed().isEmpty() ? cCitta : cIndirizzo.trimmed() + QStringLiteral(" - ") + cCitta;
}

SedeLetta LeggiSede(const QString& cTesto)
{
    // "address - postcode town (PR)", each part optional but the address.
    static const QRegularExpression re(
        QStringLiteral("^(.*)\\s+-\\s+(?:([0-9]{5})\\s*)?(.*?)\\s*(?:\\(([A-Za-z]{2})\\))?$"));
    SedeLetta s;
    const QString t = cTesto.trimmed();
    const auto m = re.match(t);
    // Text without " - ", or with neither a postcode nor a town after it, is kept whole as the
    // address. TestoSede output with an empty address therefore reads back entirely as the
    // address. The greedy first group splits at the last " - ".
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0)) {
        s.cIndirizzo = t;
        return s;
    }
    s.cIndirizzo = m.captured(1);
    s.cCap = m.captured(2);
    s.cComune = m.captured(3);
    s.cProvincia = m.captured(4).toUpper();
    return s;
}

void ScriviDatiAnagrafici(IstanzaXbrl& x, const QString& db)
{
    GuardiaRecordset guardia(QStringList{rsDitta, rsSedi, rsCee});
    const QString i = ctxIAttuale;
    auto testo = [&](const char* cElemento, const QString& cValore) {
        x.FattoTesto(QLatin1String(cElemento), i, cValore);
    };

    // Only the first row by rowid is read, and a missing row writes no facts for the section.
    if (PrimaRiga(db, QStringLiteral("SELECT * FROM DatiDitta ORDER BY rowid LIMIT 1"), rsDitta)) {
        testo("DatiAnagraficiDenominazione", Escape(rsDitta, "RagioneSociale"));
        testo("DatiAnagraficiPartitaIva", Escape(rsDitta, "PartitaIva"));
        testo("DatiAnagraficiCodiceFiscale", Escape(rsDitta, "CodiceFiscale"));
    }

    // The lowest TipoSede wins, then the earliest rowid. The joined line is escaped once, after
    // joining.
    if (PrimaRiga(db, QStringLiteral("SELECT * FROM DatiDittaSedi ORDER BY TipoSede, rowid LIMIT 1"), rsSedi))
        testo("DatiAnagraficiSede", TestoXml(TestoSede(Testo(rsSedi, "Indirizzo"), Testo(rsSedi, "CAP"),
                                                       Testo(rsSedi, "Comune"), Testo(rsSedi, "Provincia"))));

    if (PrimaRiga(db, QStringLiteral("SELECT * FROM DatiDittaCee ORDER BY rowid LIMIT 1"), rsCee)) {
        // Both amounts are rounded to whole units before they are compared, so the paid-up flag
        // ignores any difference in the decimals.
        const Importo capitale = Arrotonda(Ammontare(rsCee, "CapitaleSociale"), 0);
        const Importo versato = Arrotonda(Ammontare(rsCee, "CapitaleVersato"), 0);
        x.FattoImporto(QStringLiteral("DatiAnagraficiCapitaleSociale"), i, capitale);
        testo("DatiAnagraficiCapitaleSocialeInteramenteVersato", ValoreBooleanoXbrl(capitale == versato));
        // Codes go through TestoXmlCodice, which escapes only &, < and >.
        testo("DatiAnagraficiCodiceCciaa", TestoXmlCodice(Testo(rsCee, "Rea")));
        const Importo rea = Ammontare(rsCee, "ReaNumero");
        // A REA number of zero is written as empty text, not "0".
        testo("DatiAnagraficiNumeroRea", rea.Zero() ? QString() : TestoXmlCodice(rea.Testo()));
        testo("DatiAnagraficiFormaGiuridica", Escape(rsCee, "FormaGiuridica"));
        testo("DatiAnagraficiSettoreAttivitaPrevalenteAteco", TestoXmlCodice(Testo(rsCee, "Ateco2007")));
        testo("DatiAnagraficiAppartenenzaGruppo", ValoreBooleanoXbrl(SiNo(rsCee, "AppartenenzaGruppo")));
        testo("DatiAnagraficiDenominazioneSocietaCapogruppo", Escape(rsCee, "SocietaCapogruppo"));
        testo("DatiAnagraficiPaeseCapogruppo", Escape(rsCee, "PaeseCapogruppo"));
        testo("DatiAnagraficiSocietaLiquidazione", ValoreBooleanoXbrl(SiNo(rsCee, "SocietaLiquidazione")));
        testo("DatiAnagraficiSocietaConSocioUnico", ValoreBooleanoXbrl(SiNo(rsCee, "SocietaSocioUnico")));
        testo("DatiAnagraficiSocietaSottopostaAltruiAttivitaDirezioneCoordinamento",
              ValoreBooleanoXbrl(SiNo(rsCee, "SocietaAltruiAttivita")));
        testo("DatiAnagraficiDenominazioneSocietaEnteEsercitaAttivitaDirezioneCoordinamento",
              Escape(rsCee, "DenominazioneSocietaEnte"));
        testo("DatiAnagraficiNumeroIscrizioneAlboCooperative", Escape(rsCee, "NumeroAlboCooperative"));
    }
}

} // namespace qv
