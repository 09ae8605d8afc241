#include "imports/NotaDaIstanza.h"

#include "core/kxChiaveTesto.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/schema/SqliteStrutture.h"
#include "imports/TupleDaIstanza.h"
#include "imports/ValoriXbrl.h"
#include "notes/TestiParagrafo.h"
#include "notes/schedules/DateCoordinamento.h"
#include "notes/schedules/RegistriElenchi.h"
#include "notes/schedules/ValoriNote.h"
#include "core/kxRighe.h"
#include "xbrl/TupleRegistri.h"

#include <QHash>
#include <QRegularExpression>

namespace qv {

namespace {

const QString cTagNonDistribuibile = QStringLiteral("PatrimonioNettoAltreRiserveDistintamenteIndicateVarieAltreRiserve");

struct VoceCatalogo {
    int nTipoTag = 0;
    QString cCodice;     // OldCodiceCee
    QString cTipoDato;
};

// The catalogue rows of the notes by tag, in catalogue order.
QHash<ChiaveTesto, QList<VoceCatalogo>> Catalogo(const QString& db)
{
    QHash<ChiaveTesto, QList<VoceCatalogo>> c;
    // The table read through and sorted once ("+" keeps the code's index out of the order, with
    // its collation): cheaper than reading its rows in the index's order, each found in the table.
    LeggiRigaPerRiga(db,
                     QStringLiteral("SELECT TagTo, TipoTag, ifnull(OldCodiceCee, ''), ifnull(TipoDato, '') FROM TagNI "
                                    "WHERE TipoTag IN (1, 2) OR (TipoTag = 0 AND (ifnull(Ni, 0) <> 0 OR ifnull(NiAbb, 0) <> 0) "
                                    "AND NOT (ifnull(Bil, 0) <> 0 OR ifnull(BilAbb, 0) <> 0)) ORDER BY +OldCodiceCee, TagOrder"),
                     {}, [&c](const RigaInLettura& r) {
                         c[r.Testo(0)].append({int(r.Intero(1)), r.Testo(2), r.Testo(3)});
                     });
    return c;
}

// Schedule of the fixed-asset lines whose values are amounts whatever their type: 50 the
// intangible ones, 51 the tangible ones, 0 for any other code.
int SchedaImmobilizzazioni(const QString& cCodice)
{
    static const QRegularExpression re(QStringLiteral("^AT\\.B\\.(I|II)\\.([1-7])$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(cCodice);
    if (!m.hasMatch())
        return 0;
    if (m.captured(1).size() == 1)
        return 50;
    return m.captured(2).toInt() <= 5 ? 51 : 0;
}

// Schedule of a movement of an equity line (the matrix of equity changes): 61 for the other
// reserves and the result, 60 for the other lines, 0 for any other tag.
int SchedaPatrimonio(const QString& cCodice, const QString& cTag)
{
    if (!cCodice.startsWith(u"PA.A") || cCodice == u"PA.A.VII")
        return 0;
    const QString t = Minuscole(cTag);
    for (const char* c : {"attribuzionedividendi", "altredestinazioni", "incrementi", "decrementi", "riclassifiche"})
        if (t.contains(QLatin1String(c)))
            return cCodice == u"PA.A.XX" || cCodice.startsWith(u"PA.A.VII") ? 61 : 60;
    return 0;
}

// Schedule of the summaries of the coordinating entity's accounts: 97 its balance sheet, 98
// its profit and loss account, 0 for any other code.
int SchedaCoordinamento(const QString& cCodice)
{
    if (cCodice.compare(u"Sp-Coordinamento", Qt::CaseInsensitive) == 0)
        return 97;
    return cCodice.compare(u"Ce-Coordinamento", Qt::CaseInsensitive) == 0 ? 98 : 0;
}

// The coordinating entity's dates of its last approved accounts, kept per schedule when the
// instance gives either date of it: of each element the current period's fact, else the last
// one. A value that is no date stops the import.
void ImportaDateCoordinamento(const IstanzaLetta& x, const QString& db)
{
    const int aSchede[] = {97, 98};
    QHash<ChiaveTesto, int> posti;   // element -> 2 * schedule index + (previous accounts)
    for (int i = 0; i < 2; ++i)
        for (int p = 0; p < 2; ++p)
            posti.insert(ElementoDataUltimoBilancio(aSchede[i], p == 1), 2 * i + p);
    const FattoXbrl* fatti[4] = {};
    for (const FattoXbrl& f : x.Fatti()) {
        const auto it = posti.constFind(f.cNome);
        if (it == posti.constEnd())
            continue;
        const FattoXbrl*& a = fatti[*it];
        if (!a || x.AnnoFatto(*a) != 1)
            a = &f;
    }
    for (int i = 0; i < 2; ++i) {
        DateCoordinamento d;
        for (int p = 0; p < 2; ++p) {
            const FattoXbrl* f = fatti[2 * i + p];
            if (!f)
                continue;
            const std::optional<QDate> v = DataXbrl(f->cValore);
            if (!v)
                throw ErroreValoreXbrl(MessaggioValoreXbrl(f->cNome, f->cValore, f->nRiga));
            (p == 0 ? d.dUltimo : d.dPrecedente) = *v;
        }
        if (d.dUltimo.isValid() || d.dPrecedente.isValid())
            ScriviDateCoordinamento(db, aSchede[i], d);
    }
}

// Where a step that reports false stops the import.
void Esito(bool lOk, const QString& cErrore)
{
    if (!lOk)
        throw ErroreValoreXbrl(cErrore);
}

// The value of a fact as NIUfficiale keeps it, by kind (as ScriviValoreNI); nothing for an
// unknown kind. Throws ErroreValoreXbrl.
std::optional<ValoreNI> ValoreDaFatto(const QString& cTagTo, const QString& cValore, int nTipoValore)
{
    switch (nTipoValore) {
    case 0:
        return ValoreNI{cTagTo, ColonnaNI::Stringa, DecodificaTestoXml(cValore)};
    case 1:
    case 2:
        return ValoreNI{cTagTo, nTipoValore == 1 ? ColonnaNI::Importo : ColonnaNI::ImportoPrec,
                        QVariant::fromValue(NumeroElemento(cTagTo, cValore))};
    case 3:
    case 4:
        return ValoreNI{cTagTo, nTipoValore == 3 ? ColonnaNI::Importo : ColonnaNI::ImportoPrec,
                        QVariant::fromValue(PercentualeElemento(cTagTo, cValore))};
    default:
        return std::nullopt;
    }
}

void Confermato(const QString& db, const QString& cTag)
{
    if (EseguiSQL(db, QStringLiteral("UPDATE NIConferma SET Conferma = 1 WHERE TagTo = ?"), {cTag}) == 0)
        EseguiSQL(db, QStringLiteral("INSERT INTO NIConferma (TagTo, Conferma) VALUES (?, 1)"), {cTag});
}

} // namespace

bool ScriviValoreNI(const QString& db, const QString& cTagTo, const QString& cValore, int nTipoValore,
                    int nNumeroScheda, QString* pErrore)
{
    return EsitoImportazione(pErrore, [&] {
        if (const std::optional<ValoreNI> v = ValoreDaFatto(cTagTo, cValore, nTipoValore))
            ScriviValoriNI(db, nNumeroScheda, {*v});
    });
}

QString TestoParagrafoDaBlocco(const QString& cValore)
{
    static const QRegularExpression reFine(QStringLiteral("<\\s*(br|/p|/div|/li|/h[1-6]|/tr)\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression reMarcatore(QStringLiteral("<[^<>]*>"));
    QString t = DecodificaTestoXml(cValore);
    t.replace(reFine, QStringLiteral("\n"));
    t.remove(reMarcatore);
    QStringList righe = t.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    righe.removeIf([](const QString& r) { return r.isEmpty(); });
    return righe.join(QStringLiteral("\r\n"));
}

bool ImportaNotaIntegrativa(const IstanzaLetta& x, const QString& db, NotaImportata* pNota, QString* pErrore)
{
    NotaImportata nota;
    const QString cVersione = x.VersioneTassonomia();
    nota.lDisponibile = cVersione == u"2014-11-17" || cVersione == u"2015-12-14";
    const bool lOk = !nota.lDisponibile || EsitoImportazione(pErrore, [&] {
        const QHash<ChiaveTesto, QList<VoceCatalogo>> catalogo = Catalogo(db);
        // The cash-flow lines go back under their statement: 250 both methods, 251 direct, 252 indirect.
        QHash<ChiaveTesto, int> rendiconto;
        for (const QVariantList& r : LeggiRighe(db, QStringLiteral("SELECT TagTo, max(ifnull(Diretto, 0) <> 0), "
                                                                   "max(ifnull(Indiretto, 0) <> 0) FROM TagRendi "
                                                                   "WHERE ifnull(TagTo, '') <> '' GROUP BY TagTo")))
            rendiconto.insert(r.value(0).toString(), r.value(1).toBool() ? (r.value(2).toBool() ? 250 : 251) : 252);
        QString cNonDistribuibile;
        bool lNonDistribuibileAttuale = false, lNonDistribuibile = false;
        QList<ValoreNIInScheda> valori;

        for (const FattoXbrl& f : x.Fatti()) {
            const auto it = catalogo.constFind(f.cNome);
            if (it == catalogo.constEnd())
                continue;
            const bool lAttuale = x.AnnoFatto(f) == 1;
            const bool lPrecedente = x.AnnoFatto(f) == 2;
            for (const VoceCatalogo& v : *it) {
                if (v.nTipoTag > 0) {
                    const QString t = TestoParagrafoDaBlocco(f.cValore);
                    nota.paragrafi.removeIf([&](const ParagrafoImportato& a) { return a.cTag == f.cNome; });
                    nota.paragrafi.append({f.cNome, t});
                    continue;
                }
                if (FamigliaDiGruppo(v.cCodice))
                    continue;  // the tuples are imported whole below
                if (v.cCodice.compare(u"NONDISTRIBUIBILE", Qt::CaseInsensitive) == 0) {
                    if (lAttuale || !lNonDistribuibileAttuale) {
                        cNonDistribuibile = f.cValore;
                        lNonDistribuibileAttuale = lAttuale;
                        lNonDistribuibile = true;
                    }
                    continue;
                }
                const int nScheda = SchedaImmobilizzazioni(v.cCodice);
                const int nPatrimonio = nScheda == 0 ? SchedaPatrimonio(v.cCodice, f.cNome) : 0;
                const int nRendiconto = v.cCodice.startsWith(u"Rendiconto") ? rendiconto.value(f.cNome) : 0;
                const int nCoordinamento = SchedaCoordinamento(v.cCodice);
                const bool lNumero = nScheda > 0 || v.cTipoDato == u"monetary" || v.cTipoDato == u"decimal" ||
                                     v.cTipoDato == u"shares";
                // Kept in order and written together after the facts.
                std::optional<ValoreNI> valore;
                int nSchedaValore = 0;
                if (nScheda == 0 && v.cTipoDato == u"string") {
                    valore = ValoreDaFatto(f.cNome, f.cValore, 0);
                } else if ((lNumero || v.cTipoDato == u"num:percent") && (lAttuale || lPrecedente)) {
                    valore = ValoreDaFatto(f.cNome, f.cValore, (lNumero ? 1 : 3) + (lAttuale ? 0 : 1));
                    nSchedaValore = nScheda + nPatrimonio + nRendiconto + nCoordinamento;
                }
                if (valore)
                    valori.append({nSchedaValore, std::move(*valore)});
            }
        }

        ScriviValoriNI(db, valori);

        for (const ParagrafoImportato& a : nota.paragrafi)
            if (!TestoVuoto(a.cTesto))
                Confermato(db, a.cTag);

        QString cErrore;
        Esito(ImportaTutteLeTuple(x, db, &cErrore), cErrore);
        ImportaDateCoordinamento(x, db);
        if (lNonDistribuibile)
            Esito(ImportaNonDistribuibile(db, cTagNonDistribuibile, cNonDistribuibile, &cErrore), cErrore);
        // The documents embed the registers through their fragments: they follow the rows.
        if (strutture::EsisteTabella(ConnessioneSqlite(db), QStringLiteral("Macro")))
            for (const char* c : {"frmPartecipazioni", "frmSoci"})
                if (const DefinizioneElenco* d = DefinizioneElencoDiForm(QString::fromLatin1(c)))
                    ScriviProspettoRegistro(*d, db);
    });
    if (lOk && pNota)
        *pNota = nota;
    return lOk;
}

void ScriviParagrafiImportati(const NotaImportata& nota, const QString& cCartella)
{
    for (const ParagrafoImportato& a : nota.paragrafi)
        ScriviFileUtf8(cCartella + a.cTag + QStringLiteral(".txt"), TestoVuoto(a.cTesto) ? QString() : a.cTesto);
}

} // namespace qv
