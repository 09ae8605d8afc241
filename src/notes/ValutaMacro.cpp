/*
 * Evaluates the paragraph macros and builds the HTML tables some of them return. ValutaMacro trims
 * the word and tries each source in turn: the amount prefixes of perCodice (the rest of the word
 * is the CEE code given to ImportiVoce), then the statutory-data names, the company-data names and
 * three single macros. Each value comes from a one-row query on the year connection, read afresh
 * on every call. MacroDellaTabella checks against the same prefix table and name lists, so a new
 * macro needs both a list entry and a branch in the matching evaluator.
 */
#include "notes/ValutaMacro.h"

#include "balance/ArchivioBilancio.h"
#include "core/Importo.h"
#include "core/kxDatabase.h"
#include "core/kxFormatoNumero.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "notes/FormatoTesti.h"
#include "core/kxRighe.h"

#include <QDate>
#include <QHash>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace qv {

namespace {

// Connection name used by every query and amount lookup in this file.
const QString ESERCIZIO = DB_ESERCIZIO;

// Returned in place of a missing value, so the gap shows up as a visible warning in the page
// instead of as an empty spot.
const QString VUOTO_ATTIVITA =
    QStringLiteral("Campo vuoto! VERIFICARE Azienda Dati Cee - Altri Dati - Descrizione dell'Attività");
const QString VUOTO_CAPITALE =
    QStringLiteral("Campo vuoto! VERIFICARE Azienda Dati Cee - Informazioni Generali - Capitale Sottoscritto");
const QString VUOTO_AMMINISTRATORE =
    QStringLiteral("Campo vuoto! VERIFICARE Azienda Dati Cee - Altri Dati - Amministratore - Liquidatore");
const QString VUOTO_CONSIGLIO = QStringLiteral("Campo vuoto! VERIFICARE Azienda Dati Cee - Consiglio di Amministrazione");
const QString VUOTO_COLLEGIO = QStringLiteral("Campo vuoto! VERIFICARE Azienda Dati Cee - Collegio Sindacale");

using Riga = RigaCampi;

// Every row of the query on the year connection, with the parameters bound.
QList<Riga> Righe(const QString& cSql, const QVariantList& parametri = {})
{
    return LeggiRigheCampi(ESERCIZIO, cSql, parametri);
}

// The first row of the query, or none when the query returns no rows.
std::optional<Riga> PrimaRiga(const QString& cSql, const QVariantList& parametri = {})
{
    return LeggiPrimaRiga(ESERCIZIO, cSql, parametri);
}

// The amount of the CEE code in the current or the previous year; empty without a row.
std::optional<Importo> ImportoCee(const QString& cCodice, bool lPrecedente)
{
    // ImportiVoce gives a pair of the current and previous amounts; without a row for the code
    // both macros and callers see an empty optional.
    const auto r = ImportiVoce(cCodice, ESERCIZIO);
    if (!r)
        return std::nullopt;
    return lPrecedente ? r->second : r->first;
}

// Only the row with the lowest ID is read, so any further rows of DatiDittaCee are ignored.
std::optional<Riga> DatiCee()
{
    return PrimaRiga(QStringLiteral("SELECT * FROM DatiDittaCee ORDER BY ID"));
}

// No ORDER BY, so with several rows the one the database returns first is used.
std::optional<Riga> DatiDitta()
{
    return PrimaRiga(QStringLiteral("SELECT * FROM DatiDitta"));
}

// A table of a title and one row per member that has a name.
QString TabellaComponenti(const QString& cTitolo, const QList<QPair<QString, QString>>& componenti)
{
    // The title row is always written, so with no names at all the table holds only its title.
    QString c = HtmlApriTabella() + HtmlRigaTitolo(cTitolo);
    for (const auto& [cEtichetta, cNome] : componenti)
        if (!cNome.isEmpty())
            c += HtmlRiga(cEtichetta, cNome, 0, 0);
    return c + HtmlChiudiTabella();
}

// Called only with names from MacroDatiCee; the branches are tested in order and the last one
// serves the auditors.
QString ValoreDatiCee(const QString& cMacro)
{
    const auto d = DatiCee();
    if (cMacro == QLatin1String("@@DESCRIZIONEATTIVITA")) {
        if (!d)
            return QString();
        const QString c = d->Testo(QStringLiteral("DescrizioneAttivita"));
        // A missing row gives the empty text, but a row with an empty description gives the
        // warning.
        return c.isEmpty() ? VUOTO_ATTIVITA : c;
    }
    if (cMacro == QLatin1String("@@CAPITALESOCIALE")) {
        if (!d)
            return QString();
        const QString c = TestoImportoGriglia(d->Ammontare(QStringLiteral("CapitaleSociale")));
        // A capital that formats as "0" counts as not entered and is replaced by the warning.
        return c == QLatin1String("0") ? VUOTO_CAPITALE : c;
    }
    const QVariant vTipo = d ? (*d)[QStringLiteral("TipoAmministrazione")] : QVariant();
    // A NULL type, or no row at all, becomes -1, which matches no case: the type macro gives empty
    // and the administrator name falls to its warning.
    const int nTipo = vTipo.isNull() ? -1 : vTipo.toInt();
    const QString cDelegato = d ? d->Testo(QStringLiteral("AmministratoreDelegato")) : QString();
    if (cMacro == QLatin1String("@@TIPOAMMINISTRAZIONE")) {
        switch (nTipo) {
        case 0: return QStringLiteral("Amministratore unico");
        case 1: return QStringLiteral("Liquidatore");
        case 2:
            // Type 2 with a delegate name reads "Amministratore delegato"; without one it reads
            // the board.
            return cDelegato.isEmpty() ? QStringLiteral("Consiglio di amministrazione")
                                       : QStringLiteral("Amministratore delegato");
        default: return QString();
        }
    }
    if (cMacro == QLatin1String("@@NOMINATIVOAMMINISTRATOREUNICO")) {
        QString c;
        // d is dereferenced only for types 0 to 2, and those need a row, since without one nTipo
        // is -1.
        if (nTipo == 0 || nTipo == 1)
            c = d->Testo(QStringLiteral("Amministratore"));
        else if (nTipo == 2)
            c = cDelegato.isEmpty() ? d->Testo(QStringLiteral("PresidenteConsiglio")) : cDelegato;
        return c.isEmpty() ? VUOTO_AMMINISTRATORE : c;
    }
    const bool lConsiglio = d && d->Vero(QStringLiteral("ConsiglioAmministrazione"));
    if (cMacro == QLatin1String("@@PRESIDENTECONSIGLIOAMMINISTRAZIONE")) {
        // The president's name is used only while the board flag is set; with the flag off a typed
        // name still gives the warning.
        const QString c = lConsiglio ? d->Testo(QStringLiteral("PresidenteConsiglio")) : QString();
        return c.isEmpty() ? VUOTO_CONSIGLIO : c;
    }
    if (cMacro == QLatin1String("@@CONSIGLIOAMMINISTRAZIONE")) {
        if (!lConsiglio)
            return VUOTO_CONSIGLIO;
        // The president and the fields Consigliere1 to Consigliere9 make ten candidate rows, and
        // those with empty names are dropped by TabellaComponenti.
        QList<QPair<QString, QString>> membri{{QStringLiteral("Presidente"), d->Testo(QStringLiteral("PresidenteConsiglio"))}};
        for (int i = 1; i <= 9; ++i)
            membri.append({QStringLiteral("Consigliere"), d->Testo(QStringLiteral("Consigliere%1").arg(i))});
        return TabellaComponenti(QStringLiteral("Consiglio d'Amministrazione"), membri);
    }
    // @@COLLEGIOSINDACALE
    if (!d || !d->Vero(QStringLiteral("CollegioSindacale")))
        return VUOTO_COLLEGIO;
    // The president plus Sindaco1 to Sindaco4 make five candidate rows, and those with empty names
    // are dropped.
    QList<QPair<QString, QString>> membri{{QStringLiteral("Presidente"), d->Testo(QStringLiteral("PresidenteCollegio"))}};
    for (int i = 1; i <= 4; ++i)
        membri.append({QStringLiteral("Sindaco"), d->Testo(QStringLiteral("Sindaco%1").arg(i))});
    return TabellaComponenti(QStringLiteral("Collegio Sindacale"), membri);
}

// Without a company row all four date macros give the empty text.
QString ValoreDatiDitta(const QString& cMacro)
{
    const auto d = DatiDitta();
    if (!d)
        return QString();
    const QDate dInizio = d->Data(QStringLiteral("InizioEsercizio"));
    const QDate dFine = d->Data(QStringLiteral("FineEsercizio"));
    if (cMacro == QLatin1String("@@DATAINIZIOESERCIZIO"))
        return TestoData(dInizio, u'-');
    if (cMacro == QLatin1String("@@DATAFINEESERCIZIO"))
        return TestoData(dFine, u'-');
    // @@ANNOPRECEDENTE takes the day before the start, so it falls in the year that precedes the
    // start day; every other name here, that is @@ANNOATTUALE, takes the end date.
    const QDate d2 = cMacro == QLatin1String("@@ANNOPRECEDENTE") ? (dInizio.isValid() ? dInizio.addDays(-1) : QDate()) : dFine;
    // The year is padded to four digits with zeros, and an invalid date gives the empty text.
    return d2.isValid() ? QStringLiteral("%1").arg(d2.year(), 4, 10, QChar(u'0')) : QString();
}

// The leading number of the text, as the old Val read it ("." as decimal point): true when it
// is not 0.
bool NumeroIniziale(const QString& cTesto)
{
    // Examples: "  -0.05" skips the blanks and the sign, passes "0", ".", "0" and reaches "5", so
    // it gives true; "0,00" stops at "," and gives false; "0.0.1" stops at the second point and
    // gives false; "" gives false.
    qsizetype i = 0;
    while (i < cTesto.size() && cTesto[i] == u' ')
        ++i;
    if (i < cTesto.size() && (cTesto[i] == u'-' || cTesto[i] == u'+'))
        ++i;
    bool lPunto = false;
    for (; i < cTesto.size(); ++i) {
        const QChar c = cTesto[i];
        if (c == u'.' && !lPunto) {
            lPunto = true;
        } else if (c >= u'0' && c <= u'9') {
            if (c != u'0')
                return true;
        } else {
            break;
        }
    }
    return false;
}

} // namespace

// Opens both a paragraph and a table; HtmlChiudiTabella closes both, so the two go in pairs.
QString HtmlApriTabella()
{
    return QStringLiteral("<p><table align=\"center\" style=\"width: 50%;\" border = \"1\"> <tbody> ");
}

QString HtmlChiudiTabella() { return QStringLiteral("</tbody></table></p>"); }

// The title spans the two columns that HtmlRiga writes.
QString HtmlRigaTitolo(const QString& cTitolo)
{
    return QStringLiteral("<tr ><td colspan = \"2\" rowspan = \"1\"><center>") + cTitolo
           + QStringLiteral("</center></td></tr>");
}

// With alignment 2 a text without a non-zero leading digit is rewritten in place to "-" and
// centred: "12" goes right, while "0" or "" becomes "-".
QString HtmlCella(QString& cTesto, int nAllineamento)
{
    QString cApertura;
    if (nAllineamento == 1) {
        cApertura = QStringLiteral("<td style=\"text-align:left\" >");
    } else if (nAllineamento == 2 && NumeroIniziale(cTesto)) {
        cApertura = QStringLiteral("<td style=\"text-align:right\" >");
    } else {
        if (nAllineamento == 2)
            cTesto = QStringLiteral("-");
        cApertura = QStringLiteral("<td style=\"text-align:center\" >");
    }
    return cApertura + cTesto + QStringLiteral("</td>");
}

// Taken by value so that HtmlCella rewrites copies and never the caller's strings.
QString HtmlRiga(QString cEtichetta, QString cValore, int nAllineamentoEtichetta, int nAllineamentoValore)
{
    return QStringLiteral("<tr>") + HtmlCella(cEtichetta, nAllineamentoEtichetta)
           + HtmlCella(cValore, nAllineamentoValore) + QStringLiteral("</tr>");
}

// One table per Leasing row: the texts typed by the user are escaped, while the dates and amounts
// are inserted as formatted.
QString HtmlProspettoLeasing()
{
    QString cRisultato;
    for (const Riga& r : Righe(QStringLiteral("SELECT * FROM Leasing ORDER BY NumeroOrdine"))) {
        const auto migliaia = [&r](const char* cCampo) { return TestoImportoGriglia(r.Ammontare(QLatin1String(cCampo))); };
        // Texts typed by the user stay text in the page.
        QString c = HtmlRigaTitolo(r.Testo(QStringLiteral("Descrizione")).toHtmlEscaped());
        c += HtmlRiga(QStringLiteral("Numero contratto leasing"), r.Testo(QStringLiteral("NumeroContrattoLeasing")).toHtmlEscaped(), 1, 0);
        c += HtmlRiga(QStringLiteral("Data di stipula del contratto"), TestoData(r.Data(QStringLiteral("DataContratto")), u'/'), 1, 0);
        // The duration is written as a whole number, so a duration of 0 shows as "-" through the
        // right-alignment rule.
        c += HtmlRiga(QStringLiteral("Durata del contratto"),
                      QString::number(r[QStringLiteral("DurataContratto")].toLongLong()), 1, 2);
        c += HtmlRiga(QStringLiteral("Valore canoni non scaduti"), migliaia("ValoreCanoni"), 1, 2);
        c += HtmlRiga(QStringLiteral("Onere finanziario effettivo"), migliaia("OnereFinanziario"), 1, 2);
        c += HtmlRiga(QStringLiteral("Ammortamenti virtuali e rettifiche di valore"), migliaia("Ammortamenti"), 1, 2);
        c += HtmlRiga(QStringLiteral("Costo sostenuto dalla società di leasing"), migliaia("ValoreCosto"), 1, 2);
        c += HtmlRiga(QStringLiteral("Fondo ammortamento virtuale"), migliaia("FondoAmmortamento"), 1, 2);
        c += HtmlRiga(QStringLiteral("Saggio di interesse effettivo"), migliaia("PercentualeInteresse"), 1, 2);
        // The book value goes through TestoMigliaiaOVuoto rather than the grid formatter used for
        // the other amounts.
        c += HtmlRiga(QStringLiteral("Valore di bilancio"), TestoMigliaiaOVuoto(r.Ammontare(QStringLiteral("ValoreBilancio"))), 1, 2);
        c += HtmlRigaTitolo(r.Testo(QStringLiteral("Annotazioni")).toHtmlEscaped());
        cRisultato += HtmlApriTabella() + c + HtmlChiudiTabella();
    }
    return cRisultato;
}

namespace {

// The macros of an amount by code: the code is the rest of the word.
struct PerCodice {
    // Matched at the start of the trimmed word; the trailing underscore keeps the four prefixes
    // from matching one another, so their order does not matter.
    QLatin1String cPrefisso;
    // Picks the previous year's amount of the pair.
    bool lPrecedente;
    // Picks the grid formatter over the plain one.
    bool lMigliaia;
};
// Example: "@@IMPORTOBILANCIOPRECEDENTE_E.23" gives the code "E.23", its previous-year amount and
// plain formatting.
const PerCodice perCodice[] = {
    {QLatin1String("@@VALOREBILANCIO_"), false, true},
    {QLatin1String("@@VALOREBILANCIOPRECEDENTE_"), true, true},
    {QLatin1String("@@IMPORTOBILANCIO_"), false, false},
    {QLatin1String("@@IMPORTOBILANCIOPRECEDENTE_"), true, false},
};

// A name added here without its own branch in ValoreDatiCee falls through to the auditors' table.
const QStringList& MacroDatiCee()
{
    static const QStringList l{
        QStringLiteral("@@DESCRIZIONEATTIVITA"), QStringLiteral("@@CAPITALESOCIALE"),
        QStringLiteral("@@TIPOAMMINISTRAZIONE"), QStringLiteral("@@NOMINATIVOAMMINISTRATOREUNICO"),
        QStringLiteral("@@PRESIDENTECONSIGLIOAMMINISTRAZIONE"), QStringLiteral("@@CONSIGLIOAMMINISTRAZIONE"),
        QStringLiteral("@@COLLEGIOSINDACALE")};
    return l;
}

// @@ANNOATTUALE has no branch of its own and is served by the end-date path of ValoreDatiDitta.
const QStringList& MacroDatiDitta()
{
    static const QStringList l{QStringLiteral("@@DATAINIZIOESERCIZIO"), QStringLiteral("@@DATAFINEESERCIZIO"),
                               QStringLiteral("@@ANNOPRECEDENTE"), QStringLiteral("@@ANNOATTUALE")};
    return l;
}

const QStringList& MacroAltre()
{
    static const QStringList l{QStringLiteral("@@FORMATOBILANCIO"), QStringLiteral("@@UTILI_PERDITE"),
                               QStringLiteral("@@PROSPETTOLEASING")};
    return l;
}

} // namespace

// Needs no open database; a prefix followed by no code still counts as a macro.
bool MacroDellaTabella(const QString& cMacro)
{
    const QString m = TogliSpazi(cMacro);
    for (const PerCodice& p : perCodice)
        if (m.startsWith(p.cPrefisso))
            return true;
    return MacroDatiCee().contains(m) || MacroDatiDitta().contains(m) || MacroAltre().contains(m);
}

QString ValutaMacro(QString& cMacro)
{
    // Without the year database the word comes back as given, blanks included.
    if (!DatabaseAperto(ESERCIZIO))
        return cMacro;
    // Written back into the caller's variable, so the caller sees the trimmed word.
    cMacro = TogliSpazi(cMacro);
    const QString& m = cMacro;

    for (const PerCodice& p : perCodice) {
        if (!m.startsWith(p.cPrefisso))
            continue;
        const auto v = ImportoCee(m.mid(p.cPrefisso.size()), p.lPrecedente);
        // A code without a row gives the literal "0", not a formatted amount.
        if (!v)
            return QStringLiteral("0");
        return p.lMigliaia ? TestoImportoGriglia(*v) : TestoImportoSemplice(*v);
    }

    if (MacroDatiCee().contains(m))
        return ValoreDatiCee(m);
    if (MacroDatiDitta().contains(m))
        return ValoreDatiDitta(m);
    if (m == QLatin1String("@@FORMATOBILANCIO"))
        return DittaInLinea().lBilancioAbbreviato ? QStringLiteral("abbreviato") : QStringLiteral("esteso");
    if (m == QLatin1String("@@UTILI_PERDITE")) {
        // Profit or loss is read from the sign of E.23; zero counts as "utili", and a missing row
        // gives the empty text.
        const auto r = ImportoCee(QStringLiteral("E.23"), false);
        if (!r)
            return QString();
        return r->Segno() >= 0 ? QStringLiteral("utili") : QStringLiteral("perdite");
    }
    if (m == QLatin1String("@@PROSPETTOLEASING"))
        return HtmlProspettoLeasing();
    // A word that is no macro of this table gives the empty text.
    return QString();
}

} // namespace qv
