/*
 * Loads XBRL taxonomy files into the _TagNI table and the _PianoContiCEE chart of accounts, and
 * builds the shipped tag catalogue as CSV. Presentation linkbases are read as plain text, cut into
 * pieces between "xlink:href" markers, and each piece's attributes are read by LeggiAttributo. The
 * file name gives the role, the base sequence and the flags; ScriviRiga then updates the tag's
 * first row or adds one. Mapping and schema files afterwards set Periodo and TipoDato on rows
 * already loaded. The loader's counters carry sequence numbers from one CaricaFileTag call to the
 * next, and are restored when a load fails or writes nothing.
 */
#include "xbrl/CaricamentoTag.h"

#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "core/kxServizi.h"
#include "core/kxTransazione.h"
#include "core/mTabelleRiferimento.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace qv {

namespace {

// Removed from every attribute value and from tag names, so rows store element names without it.
const QString PREFISSO = QStringLiteral("itcc-ci_");
const QString HREF = QStringLiteral("xlink:href");
// A path containing it stands for a set of files, one per role written in its place.
const QString COMPLETO = QStringLiteral("completo");
// The engine's code for a file that cannot be opened, given to an unreadable linkbase.
constexpr int nFileNonLeggibile = 14;

// Calls esamina for every piece of a linkbase text between two "xlink:href" markers: the text
// after a marker up to and including the first character of the next one, the last piece
// running to the end of the text. Nothing when the text has no marker.
template <typename F>
void PerOgniSegmento(const QString& cTesto, F esamina)
{
    qsizetype nInizio = cTesto.indexOf(HREF);
    if (nInizio < 0)
        return;
    // nInizio now points just past the marker, so the first piece starts after "xlink:href".
    nInizio += HREF.size();
    while (true) {
        const qsizetype nProssimo = cTesto.indexOf(HREF, nInizio);
        if (nProssimo < 0) {
            esamina(cTesto.mid(nInizio));
            return;
        }
        // The length nProssimo - nInizio + 1 keeps the first character of the next marker. Traced:
        // in "Axlink:hrefBCxlink:hrefD" the first marker starts at 1, so nInizio = 11 and the next
        // marker is at 13; the piece is mid(11, 3) = "BCx". Then nInizio = 23 and the last piece
        // is "D".
        esamina(cTesto.mid(nInizio, nProssimo - nInizio + 1));
        nInizio = nProssimo + HREF.size();
    }
}

bool LeggiTesto(const QString& cPercorso, QString& cTesto, QString& cErrore)
{
    QFile f(cPercorso);
    if (!f.open(QIODevice::ReadOnly)) {
        cErrore = QStringLiteral("Impossibile leggere il file %1: %2").arg(cPercorso, f.errorString());
        return false;
    }
    // The whole file is decoded as UTF-8 in one read.
    cTesto = QString::fromUtf8(f.readAll());
    return true;
}

// The whole text of a file of types; a missing or unreadable file fails the load.
bool LeggiFileTipi(const QString& cPercorso, QString& cTesto, EsitoCaricamentoTag& e)
{
    // A missing file is both listed in aMancanti and reported in cErrore, so the caller's result
    // names it and carries an error.
    if (!QFileInfo(cPercorso).isFile()) {
        e.aMancanti << cPercorso;
        e.cErrore = QStringLiteral("File non trovato: %1").arg(cPercorso);
        return false;
    }
    return LeggiTesto(cPercorso, cTesto, e.cErrore);
}

// Periodo and TipoDato of the first row of the tag; the number of rows changed (0 or 1).
int ImpostaTipi(const QString& cConnessione, const QString& cTag, const QString& cPeriodo, const QString& cTipo)
{
    // Only the lowest-ID row of the tag is changed; other rows with the same TagTo keep their
    // values. The count returned is what callers add to nScritte.
    return colDatabase(cConnessione)
        .Esegui(QStringLiteral("UPDATE _TagNI SET Periodo = ?1, TipoDato = ?2 WHERE ID = "
                               "(SELECT ID FROM _TagNI WHERE TagTo = ?3 ORDER BY ID LIMIT 1)"),
                {cPeriodo, cTipo, cTag});
}

// The Id of the first row of the query with one text parameter; 0 when none.
qint64 PrimoId(const QString& cConnessione, const QString& cSql, const QString& cValore)
{
    // The first column of the first row is taken as an integer. Callers also use it as an
    // existence test with "SELECT 1", where a found row gives 1.
    const auto righe = LeggiRighe(cConnessione, cSql, {cValore});
    return righe.isEmpty() || righe.first().isEmpty() ? 0 : righe.first().first().toLongLong();
}

// An unset sequence becomes a null value. ScriviRiga's ifnull then keeps the stored Sequenza on
// update, and an insert stores NULL.
QVariant Facoltativo(const std::optional<long>& n) { return n ? QVariant(qlonglong(*n)) : QVariant(); }

// Writes a scanned row: the first row of its tag is updated (its flags only ever set), else a
// row is added. True when added.
bool ScriviRiga(const QString& cConnessione, const RigaTagNI& r)
{
    const qint64 nId = PrimoId(cConnessione, QStringLiteral("SELECT ID FROM _TagNI WHERE TagTo = ?1 ORDER BY ID LIMIT 1"),
                               r.cTagTo);
    // The order of this list matches the placeholders ?1 to ?21 of both statements. The update
    // adds nId as ?22.
    const QVariantList valori = {r.cLabel, r.cTagOrder, r.cTagFrom, r.cTagTo, r.cType, r.cDescrizione, r.cMiniDescrizione,
                                 r.nTipoTag, r.cOrigine, r.cTotale, r.nTipoFunzione, r.cTagFromDescrizione, r.cOldCodiceCee,
                                 int(r.lFlag2014), int(r.lFlag2015), int(r.lBil), int(r.lNi), int(r.lBilAbb), int(r.lNiAbb),
                                 Facoltativo(r.nSequenza), Facoltativo(r.nSequenzaAbb)};
    Connessione& c = colDatabase(cConnessione);
    if (nId) {
        QVariantList p = valori;
        p << nId;
        // The flags are only ever raised: iif(?, 1, ifnull(old, 0)) keeps the stored value when
        // this file does not set the flag, and turns a NULL into 0. Mastro and Livello are reset
        // to '0' and 0; the texts and codes take this file's values.
        c.Esegui(QStringLiteral(
                     "UPDATE _TagNI SET Mastro = '0', Label = ?1, TagOrder = ?2, TagFrom = ?3, TagTo = ?4, Type = ?5, "
                     "Descrizione = ?6, MiniDescrizione = ?7, TipoTag = ?8, Origine = ?9, Totale = ?10, TipoFunzione = ?11, "
                     "TagFromDescrizione = ?12, Livello = 0, OldCodiceCee = ?13, "
                     "Flag2014 = iif(?14, 1, ifnull(Flag2014, 0)), Flag2015 = iif(?15, 1, ifnull(Flag2015, 0)), "
                     "Bil = iif(?16, 1, ifnull(Bil, 0)), Ni = iif(?17, 1, ifnull(Ni, 0)), "
                     "BilAbb = iif(?18, 1, ifnull(BilAbb, 0)), NiAbb = iif(?19, 1, ifnull(NiAbb, 0)), "
                     "Sequenza = ifnull(?20, Sequenza), SequenzaAbb = ifnull(?21, SequenzaAbb) WHERE ID = ?22"),
                 p);
        // An updated row counts as written but not as new in the callers' totals.
        return false;
    }
    c.Esegui(QStringLiteral(
                 "INSERT INTO _TagNI (Mastro, Label, TagOrder, TagFrom, TagTo, Type, Descrizione, MiniDescrizione, TipoTag, "
                 "Origine, Totale, TipoFunzione, TagFromDescrizione, Livello, OldCodiceCee, Flag2014, Flag2015, Bil, Ni, "
                 "BilAbb, NiAbb, Sequenza, SequenzaAbb) "
                 "VALUES ('0', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 0, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21)"),
             valori);
    return true;
}

// Writes one CSV field. Null gives an empty field, a bool gives 1 or 0, and whole numbers are
// written as digits. A text is quoted when it is empty or holds a comma, a quote or a line break,
// so an empty text ("") stays distinct from a null. Inner quotes are doubled: He said "x" becomes
// "He said ""x""".
QString CampoCsv(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(v.toLongLong());
    default: break;
    }
    const QString t = v.toString();
    if (!t.isEmpty() && !t.contains(u',') && !t.contains(u'"') && !t.contains(u'\n') && !t.contains(u'\r'))
        return t;
    return u'"' + QString(t).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

// The names in propri are searched as given; any other name gets "xlink:" in front. Only the first
// match in the text is used. The value starts two characters after the name, skipping =", and runs
// to the next quote or the end. Every "itcc-ci_" inside it is removed. For example,
// xlink:to="itcc-ci_Foo" read with "to" gives "Foo".
QString LeggiAttributo(const QString& cTesto, const QString& cAttributo)
{
    static const QStringList propri = {QStringLiteral("xbrl:periodType"), QStringLiteral("xbrl:name"),
                                       QStringLiteral("xbrl:type"), QStringLiteral("order"), QStringLiteral("use"),
                                       QStringLiteral("priority")};
    const QString cCerca = propri.contains(cAttributo) ? cAttributo : QStringLiteral("xlink:") + cAttributo;
    const qsizetype n = cTesto.indexOf(cCerca);
    if (n < 0)
        return {};
    const qsizetype nInizio = n + cCerca.size() + 2;
    // Guards a name found at the very end of the text, where no value can follow.
    if (nInizio > cTesto.size())
        return {};
    const qsizetype nFine = cTesto.indexOf(u'"', nInizio);
    QString v = nFine < 0 ? cTesto.mid(nInizio) : cTesto.mid(nInizio, nFine - nInizio);
    return v.remove(PREFISSO);
}

QString DescrizioneDaTag(const QString& cTag)
{
    QString t = cTag;
    if (t.startsWith(PREFISSO))
        t.remove(0, PREFISSO.size());
    // "NotaIntegrativa" is removed wherever it appears, not only at the start.
    t.remove(QStringLiteral("NotaIntegrativa"));
    if (t.isEmpty())
        return {};
    // Words: a capital and the small letters after it; a run of digits; a run of capitals
    // (an acronym) up to the capital that begins the next word. Other signs stand alone.
    const auto maiuscola = [](QChar c) { return c.unicode() < 128 && c.isUpper(); };
    // The tests accept only ASCII characters. An accented or other non-ASCII letter is neither a
    // capital, a digit nor a sign, so it joins the current run of small letters.
    const auto cifra = [](QChar c) { return c.unicode() < 128 && c.isDigit(); };
    const auto segno = [&](QChar c) { return c.unicode() < 128 && !c.isLetterOrNumber(); };
    QStringList parole;
    for (qsizetype i = 0; i < t.size();) {
        qsizetype j = i + 1;
        if (cifra(t[i])) {
            while (j < t.size() && cifra(t[j]))
                ++j;
        } else if (maiuscola(t[i]) && j < t.size() && maiuscola(t[j])) {
            while (j < t.size() && maiuscola(t[j]))
                ++j;
            // When the capitals end at a digit, a sign or the end of the text, the whole run is
            // kept: "IVA2" gives "IVA" and "2".
            if (j < t.size() && !cifra(t[j]) && !segno(t[j]))
                --j;   // the last capital begins the next word
        } else if (!segno(t[i])) {
            while (j < t.size() && !maiuscola(t[j]) && !cifra(t[j]) && !segno(t[j]))
                ++j;
        }
        // Characters below 32 are dropped as words. Signs such as '_' stay as words of their own.
        if (t[i].unicode() >= 32)
            parole << t.mid(i, j - i);
        i = j;
    }
    static const QHash<QString, QString> accentate = {
        {QStringLiteral("Societa"), QString::fromUtf8("Società")},
        {QStringLiteral("Conformita"), QString::fromUtf8("Conformità")},
        {QStringLiteral("Disponibilita"), QString::fromUtf8("Disponibilità")},
        {QStringLiteral("Distribuibilita"), QString::fromUtf8("Distribuibilità")},
        {QStringLiteral("Attivita"), QString::fromUtf8("Attività")},
        {QStringLiteral("Passivita"), QString::fromUtf8("Passività")},
        {QStringLiteral("Possibilita"), QString::fromUtf8("Possibilità")},
        {QStringLiteral("Entita"), QString::fromUtf8("Entità")},
        {QStringLiteral("Comparabilita"), QString::fromUtf8("Comparabilità")}};
    // Whole words only are compared, so a word that merely contains "Societa" is left unchanged.
    for (QString& w : parole)
        w = accentate.value(w, w);
    // A "1" after "Escluse" only tells apart two tags of the same words.
    for (qsizetype k = parole.size() - 1; k > 0; --k)
        if (parole[k] == QLatin1String("1") && parole[k - 1] == QLatin1String("Escluse"))
            parole.removeAt(k);
    return parole.join(u' ');
}

// Twenty roles, written in place of "completo" in this order, which is also the load order. A tag
// met again takes the later file's texts and codes while its flags accumulate.
const QStringList& RuoliCompleto()
{
    static const QStringList r = {
        QStringLiteral("spabb"),         QStringLiteral("ceabb"),        QStringLiteral("sp"),
        QStringLiteral("ce"),            QStringLiteral("co"),           QStringLiteral("info"),
        QStringLiteral("niinizioabb"),   QStringLiteral("niattivoabb"),  QStringLiteral("nipassivoabb"),
        QStringLiteral("nicontoeconomicoabb"), QStringLiteral("niinizio"), QStringLiteral("niattivo"),
        QStringLiteral("nipassivo"),     QStringLiteral("nicontoeconomico"), QStringLiteral("niimpegni"),
        QStringLiteral("nialtro"),       QStringLiteral("nifine"),       QStringLiteral("cecons"),
        QStringLiteral("spcons"),        QStringLiteral("nirendicontofinanziario")};
    return r;
}

const QStringList& RuoliRendiconto()
{
    static const QStringList r = {QStringLiteral("rfind"), QStringLiteral("rfdir")};
    return r;
}

// Fragments of a file name that set lFlag2015.
const QStringList& FrammentiVersione2015()
{
    static const QStringList f = {QStringLiteral("-2015-"), QStringLiteral("-2018-")};
    return f;
}

DatiFileTag DatiDaNomeFile(const QString& cPercorso)
{
    DatiFileTag d;
    // The name is read from "itcc-" on, so any folder part of the path is ignored.
    const qsizetype n = cPercorso.indexOf(QStringLiteral("itcc-"));
    d.cCoda = n < 0 ? cPercorso : cPercorso.mid(n);
    const QString& coda = d.cCoda;
    const auto ha = [&coda](const char* x) { return coda.contains(QLatin1String(x)); };

    // The role runs from index 12 to the next '-', or to the end when there is none. Traced:
    // "itcc-ci-pre-ceabb-2018-x.xml" gives the role "ceabb".
    const qsizetype nFine = coda.indexOf(u'-', 12);
    d.cRuolo = coda.mid(12, nFine < 0 ? -1 : nFine - 12);
    // The cash-flow statement: one role, or the two roles of the direct and indirect method.
    const bool lRendiconto = d.cRuolo == QLatin1String("nirendicontofinanziario") || RuoliRendiconto().contains(d.cRuolo);
    // The three cash-flow roles share the origin "nirendi" and base 110000.
    if (lRendiconto)
        d.cRuolo = QStringLiteral("nirendi");

    static const std::pair<const char*, long> basi[] = {
        {"-info-", 10000},           {"-sp-", 11000},          {"-spabb-", 11000},
        {"-co-", 20000},             {"-ce-", 30000},          {"-ceabb-", 30000},
        {"-niinizio-", 40000},       {"-niinizioabb-", 40000}, {"-niattivo-", 50000},
        {"-niattivoabb-", 50000},    {"-nipassivo-", 60000},   {"-nipassivoabb-", 60000},
        {"-nicontoeconomico-", 70000}, {"-nicontoeconomicoabb-", 70000}, {"-niimpegni-", 80000},
        {"-nialtro-", 90000},        {"-nifine-", 100000},     {"-cecons-", 35000},
        {"-spcons-", 15000},         {"-nirendi", 110000}};
    // Every entry is checked and the last match wins. "-ce-" does not match "-ceabb-", while
    // "-nirendi" has no closing dash, so it also matches "-nirendicontofinanziario-". For the
    // ceabb example the base is 30000.
    for (const auto& [x, b] : basi)
        if (ha(x))
            d.nBase = b;
    if (lRendiconto)
        d.nBase = 110000;

    d.lFlag2014 = ha("-2014-");
    for (const QString& f : FrammentiVersione2015())
        d.lFlag2015 = d.lFlag2015 || coda.contains(f);
    // Continuing the example: "abb-" is present, there is no "-ni", and "-ce" is present. So
    // lBilAbb is set and lBil is not, and "-2018-" sets lFlag2015. An "-info-" file gets no flag
    // from this block.
    const bool lAbb = ha("abb-");
    if (!ha("-ni")) {
        if (ha("-ce") || ha("-sp")) {
            d.lBil = !lAbb;
            d.lBilAbb = lAbb;
        }
    } else {
        d.lNi = !lAbb;
        d.lNiAbb = lAbb;
    }
    if (ha("-co-"))
        d.lBil = d.lBilAbb = true;
    // When lRendiconto holds, the body runs whatever x is. These sections always end with both
    // notes flags set and no balance-sheet flag.
    for (const char* x : {"-nirendi", "-nifine-", "-nialtro-", "-niimpegni-", "-niinizio-", "-niinfo-"}) {
        if (ha(x) || lRendiconto) {
            d.lNi = d.lNiAbb = true;
            d.lBil = d.lBilAbb = false;
        }
    }
    return d;
}

QList<RigaTagNI> ScansionaLinkbase(const QString& cTesto, const DatiFileTag& f, ContatoriTag& k)
{
    // A file with a base restarts the sequence there; one without continues from the previous
    // file. The abbreviated counter always restarts from nSequenza.
    if (f.nBase)
        k.nSequenza = *f.nBase;
    k.nSequenzaAbb = k.nSequenza;

    QList<RigaTagNI> righe;
    PerOgniSegmento(cTesto, [&](const QString& seg) {
        RigaTagNI r;
        r.cLabel = LeggiAttributo(seg, QStringLiteral("label"));
        r.cTagOrder = LeggiAttributo(seg, QStringLiteral("order"));
        r.cTagFrom = LeggiAttributo(seg, QStringLiteral("from"));
        r.cTagTo = LeggiAttributo(seg, QStringLiteral("to"));
        r.cType = LeggiAttributo(seg, QStringLiteral("type"));
        // Pieces whose label holds "Colonna", locators, and pieces without a label give no row.
        if (r.cLabel.contains(QLatin1String("Colonna")) || r.cType == QLatin1String("locator") || r.cLabel.trimmed().isEmpty())
            return;
        r.cDescrizione = DescrizioneDaTag(r.cLabel);
        r.cTagFromDescrizione = DescrizioneDaTag(r.cTagFrom);
        // The parent's name past its first eight characters is cut out of the label before the
        // short description is built.
        const QString cDaTogliere = r.cTagFrom.mid(8);
        QString cMini = r.cLabel;
        if (!cDaTogliere.isEmpty())
            cMini.remove(cDaTogliere);
        r.cMiniDescrizione = DescrizioneDaTag(cMini);

        // Later tests win: Prospetto over Commento over Introduzione. indexOf from 1 ignores a
        // label that begins with "Prospetto".
        int nTipo = ttValore;
        if (r.cLabel.contains(QLatin1String("Introduzione")))
            nTipo = ttIntroduzione;
        if (r.cLabel.contains(QLatin1String("Commento")))
            nTipo = ttCommento;
        if (r.cLabel.indexOf(QLatin1String("Prospetto"), 1) >= 0)
            nTipo = ttProspetto;
        r.cTotale = r.cLabel.contains(QLatin1String("Totale")) ? QStringLiteral("S") : QString();

        // The classification fills the old code, the tag type and the function.
        const ClassificazioneTag c = ClassificaRiga(f.cRuolo, f.cCoda, r.cTagTo, r.cTagFrom, nTipo, r.cDescrizione);
        r.cOldCodiceCee = c.cCodice;
        r.nTipoTag = c.nTipoTag;
        r.nTipoFunzione = c.nFunzione;
        r.cOrigine = f.cRuolo;
        r.lFlag2014 = f.lFlag2014;
        r.lFlag2015 = f.lFlag2015;
        r.lBil = f.lBil;
        r.lBilAbb = f.lBilAbb;
        r.lNi = f.lNi;
        r.lNiAbb = f.lNiAbb;
        // Each counter advances only for the flags the file set, so numbers run base+1, base+2 and
        // on. A ceabb file with base 30000 gives 30001, 30002 in SequenzaAbb and leaves Sequenza
        // unset. A "-co-" file advances both.
        if (f.lBilAbb || f.lNiAbb)
            r.nSequenzaAbb = ++k.nSequenzaAbb;
        if (f.lBil || f.lNi)
            r.nSequenza = ++k.nSequenza;
        // Rows with function 241 or 242 take the current normal counter as their abbreviated
        // sequence and are marked for the abbreviated notes too.
        if (r.nTipoFunzione == 241 || r.nTipoFunzione == 242) {
            r.nSequenzaAbb = k.nSequenza;
            r.lNiAbb = true;
        }
        righe << r;
    });
    return righe;
}

// "xbrli:monetaryItemType" gives "monetary". A type with another prefix keeps that prefix and
// loses only "ItemType".
QString TipoDatoDaDichiarazione(const QString& cTipo)
{
    QString t = cTipo;
    if (t.startsWith(QLatin1String("xbrli:")))
        t.remove(0, 6);
    if (t.endsWith(QLatin1String("ItemType")))
        t.chop(8);
    return t;
}

// ---- Loads -----------------------------------------------------------------------------------

CaricatoreTag::CaricatoreTag(QString cConnessione) : m_cConnessione(std::move(cConnessione)) {}

// Works in two phases. First every file is read: missing ones are listed and skipped, and a read
// error returns at once. Then one transaction optionally empties _TagNI and writes every row.
// fileCorrente is called with each path before its file is processed.
EsitoCaricamentoTag CaricatoreTag::CaricaFileTag(const QString& cPercorso, bool lElimina,
                                                 const std::function<void(const QString&)>& fileCorrente)
{
    EsitoCaricamentoTag e;
    struct DaCaricare {
        QString cRuolo, cPercorso, cTesto;
    };
    QList<DaCaricare> files;
    const bool lCompleto = cPercorso.contains(COMPLETO);
    if (lCompleto) {
        for (const QString& r : RuoliCompleto())
            files.append({r, QString(cPercorso).replace(COMPLETO, r), {}});
    } else {
        files.append({QString(), cPercorso, {}});
    }
    // Every file is read before anything changes.
    int nLetti = 0;
    for (DaCaricare& f : files) {
        if (!QFileInfo(f.cPercorso).isFile()) {
            e.aMancanti << f.cPercorso;
            continue;
        }
        // Returning here happens before the transaction, so no row has been touched.
        if (!LeggiTesto(f.cPercorso, f.cTesto, e.cErrore))
            return e;
        ++nLetti;
    }
    if (nLetti == 0) {
        e.cErrore = QStringLiteral("Nessun file da caricare: la tabella non è stata modificata.");
        return e;
    }

    // A snapshot of the counters, restored when the load writes nothing or fails, so the next load
    // numbers as if this one never ran.
    const ContatoriTag prima = m_contatori;
    FinestraAttesa& attesa = AttesaCorrente();
    QString cAvanzamento = QStringLiteral("Caricamento ");
    if (!lCompleto)
        attesa.Msg(QStringLiteral("Attendere prego, caricamento dati in corso..."), false, 2);
    try {
        // The DELETE and every write run inside t and are confirmed only by Conferma below.
        Transazione t(m_cConnessione);
        if (lElimina)
            colDatabase(m_cConnessione).Esegui(QStringLiteral("DELETE FROM _TagNI"));
        for (qsizetype i = 0; i < files.size(); ++i) {
            const DaCaricare& f = files[i];
            if (lCompleto) {
                if (i > 0)
                    cAvanzamento += QStringLiteral("... ");
                cAvanzamento += QString::number(i + 1);
                attesa.Msg(cAvanzamento + QStringLiteral(": ") + f.cRuolo + QStringLiteral("..."), false, 2);
            }
            if (fileCorrente)
                fileCorrente(f.cPercorso);
            attesa.Mostra();
            LasciaPassareEventi();
            // Missing files still appear in the progress messages but give no rows.
            if (e.aMancanti.contains(f.cPercorso))
                continue;
            for (const RigaTagNI& r : ScansionaLinkbase(f.cTesto, DatiDaNomeFile(f.cPercorso), m_contatori)) {
                // nScritte counts every row written; nNuove counts only inserted ones.
                if (ScriviRiga(m_cConnessione, r))
                    ++e.nNuove;
                ++e.nScritte;
                LasciaPassareEventi();
            }
        }
        // With no row found, t is left unconfirmed and the error is reported.
        if (e.nScritte == 0) {
            e.cErrore = QStringLiteral("Nessuna riga trovata nei file: la tabella non è stata modificata.");
            m_contatori = prima;
        } else {
            t.Conferma();
        }
    } catch (const ErroreDatabase& err) {
        e.cErrore = err.Descrizione();
        // Counts are zeroed so a failed load reports no rows; the counters go back to the
        // snapshot.
        e.nScritte = e.nNuove = 0;
        m_contatori = prima;
    }
    LasciaPassareEventi();
    attesa.Chiudi();
    return e;
}

// Cuts the text at each "def_code" marker and reads one record between each marker and the next,
// plus one character. Records without xbrl:name are skipped; the others set Periodo and TipoDato
// of the tag's first row. Unlike CaricaDichiarazioniTag, it commits even when no row changed.
EsitoCaricamentoTag CaricatoreTag::CaricaMappingTag(const QString& cPercorso)
{
    EsitoCaricamentoTag e;
    QString cTesto;
    if (!LeggiFileTipi(cPercorso, cTesto, e))
        return e;
    const QString MARCA = QStringLiteral("def_code");
    FinestraAttesa& attesa = AttesaCorrente();
    try {
        Transazione t(m_cConnessione);
        qsizetype nInizio = cTesto.indexOf(MARCA);
        int nRecord = 0;
        while (nInizio >= 0) {
            nInizio += MARCA.size();
            const qsizetype nProssimo = cTesto.indexOf(MARCA, nInizio);
            // The text after the last marker is no record.
            const QString cRecord = nProssimo < 0 ? QString() : cTesto.mid(nInizio, nProssimo - nInizio + 1);
            const QString cNome = LeggiAttributo(cRecord, QStringLiteral("xbrl:name"));
            if (!cNome.isEmpty()) {
                e.nScritte += ImpostaTipi(m_cConnessione, cNome, LeggiAttributo(cRecord, QStringLiteral("xbrl:periodType")),
                                          LeggiAttributo(cRecord, QStringLiteral("xbrl:type")));
                LasciaPassareEventi();
            }
            ++nRecord;
            // The progress message shows the characters left after the next marker and the records
            // seen so far.
            const qsizetype nResto = nProssimo < 0 ? 0 : cTesto.size() - nProssimo - MARCA.size();
            attesa.Msg(QString::number(nResto) + QStringLiteral("...") + QString::number(nRecord), false, 2);
            attesa.Mostra();
            nInizio = nProssimo;
        }
        t.Conferma();
    } catch (const ErroreDatabase& err) {
        e.cErrore = err.Descrizione();
        e.nScritte = 0;
    }
    attesa.Chiudi();
    return e;
}

// Splits the schema on "<element " and skips the piece before the first element. Each record is
// cut after its first '>'. Traced: <element name="Foo" type="xbrli:monetaryItemType"
// xbrli:periodType="instant"/> sets the tag Foo to "instant" and "monetary". Nothing is confirmed
// unless at least one row changed.
EsitoCaricamentoTag CaricatoreTag::CaricaDichiarazioniTag(const QString& cPercorso)
{
    EsitoCaricamentoTag e;
    QString cTesto;
    if (!LeggiFileTipi(cPercorso, cTesto, e))
        return e;
    // Reads from just after the searched text, which ends with =", up to the next quote. A missing
    // name or closing quote gives an empty text.
    const auto valore = [](const QString& cRecord, const QString& cNome) {
        const qsizetype n = cRecord.indexOf(cNome);
        if (n < 0)
            return QString();
        const qsizetype nInizio = n + cNome.size();
        const qsizetype nFine = cRecord.indexOf(u'"', nInizio);
        return nFine < 0 ? QString() : cRecord.mid(nInizio, nFine - nInizio);
    };
    const QString MARCA = QStringLiteral("<element ");
    AttesaCorrente().Msg(QStringLiteral("Attendere prego, caricamento dati in corso..."), false, 2);
    AttesaCorrente().Mostra();
    try {
        Transazione t(m_cConnessione);
        const QStringList record = cTesto.split(MARCA);
        for (qsizetype i = 1; i < record.size(); ++i) {
            // A record with no '>' gives indexOf -1, so left(0) is empty and the record is skipped
            // as nameless.
            const QString cRecord = record[i].left(record[i].indexOf(u'>') + 1);
            const QString cNome = valore(cRecord, QStringLiteral(" name=\""));
            const QString cTipo = valore(cRecord, QStringLiteral(" type=\""));
            if (cNome.isEmpty() || cTipo.isEmpty())
                continue;
            e.nScritte += ImpostaTipi(m_cConnessione, cNome, valore(cRecord, QStringLiteral("xbrli:periodType=\"")),
                                      TipoDatoDaDichiarazione(cTipo));
            LasciaPassareEventi();
        }
        if (e.nScritte > 0)
            t.Conferma();
        else
            e.cErrore = QStringLiteral("Nessun tag del catalogo è dichiarato nel file: la tabella non è stata modificata.");
    } catch (const ErroreDatabase& err) {
        e.cErrore = err.Descrizione();
        e.nScritte = 0;
    }
    AttesaCorrente().Chiudi();
    return e;
}

// For each of five roles written in place of "completo", reads the linkbase and takes the "to" tag
// of every piece. Tags already in TagXbrlTOTALE are skipped. The others update or add a
// _PianoContiCEE row keyed by "itcc-ci:" plus the tag. Missing files are listed and skipped;
// nothing is confirmed unless a tag was written.
EsitoCaricamentoTag CaricatoreTag::CaricaPianoConti(const QString& cPercorso)
{
    EsitoCaricamentoTag e;
    FinestraAttesa& attesa = AttesaCorrente();
    try {
        Transazione t(m_cConnessione);
        Connessione& c = colDatabase(m_cConnessione);
        for (const QString& cRuolo : {QStringLiteral("spabb"), QStringLiteral("ceabb"), QStringLiteral("sp"),
                                      QStringLiteral("ce"), QStringLiteral("co")}) {
            const QString cFile = QString(cPercorso).replace(COMPLETO, cRuolo);
            attesa.Msg(QStringLiteral("Attendere prego, caricamento ") + cRuolo + QStringLiteral(" in corso..."), false, 2);
            attesa.Mostra();
            LasciaPassareEventi();
            QString cTesto;
            if (!QFileInfo(cFile).isFile()) {
                e.aMancanti << cFile;
                continue;
            }
            if (!LeggiTesto(cFile, cTesto, e.cErrore))
                throw ErroreDatabase(nFileNonLeggibile, e.cErrore);
            const QString r = DatiDaNomeFile(cFile).cRuolo;
            const bool lAbb = r.contains(QLatin1String("abb"));
            const bool lCo = r.contains(QLatin1String("co"));
            // "spabb" gives Bil 0 and BilAbb 1, "sp" gives 1 and 0, and "co" gives 1 and 1.
            const int nBil = (!lAbb || lCo) ? 1 : 0;
            const int nBilAbb = (lAbb || lCo) ? 1 : 0;
            PerOgniSegmento(cTesto, [&](const QString& seg) {
                const QString cTag = LeggiAttributo(seg, QStringLiteral("to"));
                if (cTag.isEmpty()
                    || PrimoId(m_cConnessione, QStringLiteral("SELECT 1 FROM TagXbrlTOTALE WHERE TagTo = ?1 LIMIT 1"), cTag))
                    return;
                LasciaPassareEventi();
                const QString cXbrl = QStringLiteral("itcc-ci:") + cTag;
                const qint64 nId = PrimoId(m_cConnessione,
                                           QStringLiteral("SELECT ID FROM _PianoContiCEE WHERE Xbrl = ?1 ORDER BY ID LIMIT 1"), cXbrl);
                if (nId) {
                    // As in ScriviRiga, flags are only raised, never cleared.
                    c.Esegui(QStringLiteral("UPDATE _PianoContiCEE SET Bil = iif(?1, 1, ifnull(Bil, 0)), "
                                            "BilAbb = iif(?2, 1, ifnull(BilAbb, 0)) WHERE ID = ?3"),
                             {nBil, nBilAbb, nId});
                } else {
                    // The new name is "*" and the description from the label, capped at 80
                    // characters with the star included.
                    const QString cDen = (u'*' + DescrizioneDaTag(LeggiAttributo(seg, QStringLiteral("label")))).left(80);
                    c.Esegui(QStringLiteral("INSERT INTO _PianoContiCEE (Xbrl, Denominazione, Bil, BilAbb) VALUES (?1, ?2, ?3, ?4)"),
                             {cXbrl, cDen, nBil, nBilAbb});
                    ++e.nNuove;
                }
                ++e.nScritte;
                LasciaPassareEventi();
            });
        }
        if (e.nScritte > 0)
            t.Conferma();
        else
            e.cErrore = QStringLiteral("Nessun tag trovato nei file: il piano dei conti non è stato modificato.");
    } catch (const ErroreDatabase& err) {
        e.cErrore = err.Descrizione();
        e.nScritte = e.nNuove = 0;
    }
    attesa.Chiudi();
    return e;
}

// ---- The shipped catalogue -------------------------------------------------------------------

namespace {

// The standard Italian labels of a label linkbase by element name (without "itcc-ci_"), through
// its locators and arcs. Empty when the file cannot be read.
QHash<QString, QString> EtichetteItaliane(const QString& cFile)
{
    // First pass: collect locators, label arcs and standard Italian label resources. Then each arc
    // maps an element name, without prefix, to its text. Empty texts are skipped; a later arc to
    // the same element overwrites an earlier one. A parse error gives an empty map, which the
    // caller treats as failure.
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString cXlink = QStringLiteral("http://www.w3.org/1999/xlink");
    QHash<QString, QString> elementi;   // locator label -> element
    QHash<QString, QString> risorse;    // resource label -> text
    QList<std::pair<QString, QString>> archi;
    QXmlStreamReader x(&f);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = x.attributes();
        const QStringView nome = x.name();
        if (nome == u"loc") {
            const QString cHref = a.value(cXlink, QStringLiteral("href")).toString();
            // The element is the part after '#'. Without '#', indexOf gives -1, so the whole href
            // is kept.
            elementi.insert(a.value(cXlink, QStringLiteral("label")).toString(), cHref.mid(cHref.indexOf(u'#') + 1));
        } else if (nome == u"labelArc") {
            archi.append({a.value(cXlink, QStringLiteral("from")).toString(), a.value(cXlink, QStringLiteral("to")).toString()});
        } else if (nome == u"label") {
            const bool lStandard = a.value(cXlink, QStringLiteral("role")) == u"http://www.xbrl.org/2003/role/label"
                                   && a.value(QStringLiteral("http://www.w3.org/XML/1998/namespace"), QStringLiteral("lang")) == u"it";
            const QString cEtichetta = a.value(cXlink, QStringLiteral("label")).toString();
            // simplified() collapses runs of white space and trims both ends.
            const QString cTesto = x.readElementText().simplified();
            if (lStandard)
                risorse.insert(cEtichetta, cTesto);
        }
    }
    if (x.hasError())
        return {};
    QHash<QString, QString> r;
    for (const auto& [cDa, cA] : archi) {
        const auto e = elementi.constFind(cDa);
        const auto t = risorse.constFind(cA);
        if (e != elementi.constEnd() && t != risorse.constEnd() && !t->isEmpty())
            r.insert(QString(*e).remove(PREFISSO), *t);
    }
    return r;
}

// A label as the notes show it: "Commento, rimanenze" reads "Commento Rimanenze", as the
// description made from the tag's name, so that the notes recognise comments and introductions.
QString DescrizioneDaEtichetta(const QString& cEtichetta)
{
    // "Commento, rimanenze" gives "Commento" from chopped(2), then a space, then "Rimanenze". A
    // label that is only the prefix is returned unchanged.
    for (const QString& p : {QStringLiteral("Commento, "), QStringLiteral("Introduzione, ")})
        if (cEtichetta.startsWith(p) && cEtichetta.size() > p.size()) {
            const QString cResto = cEtichetta.mid(p.size());
            return p.chopped(2) + u' ' + cResto.left(1).toUpper() + cResto.mid(1);
        }
    return cEtichetta;
}

} // namespace

// Builds the catalogue in a new database inside a temporary folder. It loads the two cash-flow
// roles and then the twenty "completo" roles, then the schema's types, then the Italian label
// descriptions. Finally it writes every _TagNI row as CSV to cFileCsv. Any failure returns false,
// with the message in pErrore when given.
bool GeneraCatalogoTag(const QString& cCartellaTassonomia, const QString& cFileCsv, QString* pErrore,
                       EsitoCaricamentoTag* pEsito)
{
    // Stores the message when pErrore is given and returns false, so each failure is a single
    // return.
    const auto errore = [pErrore](const QString& c) {
        if (pErrore)
            *pErrore = c;
        return false;
    };
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return errore(QStringLiteral("Impossibile creare una cartella temporanea."));
    const QString cTmp = tmp.path() + u'/';
    QDir().mkpath(cTmp + QStringLiteral("vuota"));
    QString cErrore;
    if (!CreaDatabaseTabelle(cTmp + QStringLiteral("Tabelle.mdb"), cTmp + QStringLiteral("vuota"), &cErrore))
        return errore(cErrore);
    const QString cConnessione = QStringLiteral("dbGeneraCatalogoTag");
    if (!ApriDatabase(-1, QStringLiteral("Tabelle"), cConnessione, cTmp))
        return errore(QStringLiteral("Impossibile aprire %1Tabelle.mdb").arg(cTmp));
    // Declared after tmp, so it is destroyed first: the connection closes on every return before
    // the temporary folder is removed.
    struct Chiusura {
        QString c;
        ~Chiusura() { ChiudiDatabase(c); }
    } chiusura{cConnessione};

    QString cCartella = QDir::fromNativeSeparators(cCartellaTassonomia);
    if (!cCartella.endsWith(u'/'))
        cCartella += u'/';
    // The cash-flow roles first: the twenty roles that follow give the tags they share with
    // the balance sheet and the notes their own codes.
    CaricatoreTag caricatore(cConnessione);
    QStringList percorsi;
    for (const QString& r : RuoliRendiconto())
        percorsi << cCartella + QStringLiteral("itcc-ci-pre-") + r + u'-' + cVersioneTassonomiaCatalogo + QStringLiteral(".xml");
    percorsi << cCartella + QStringLiteral("itcc-ci-pre-completo-") + cVersioneTassonomiaCatalogo + QStringLiteral(".xml");
    EsitoCaricamentoTag e;
    for (const QString& p : percorsi) {
        // Only the first path empties _TagNI. The same loader keeps its counters across the three
        // loads.
        const EsitoCaricamentoTag f = caricatore.CaricaFileTag(p, p == percorsi.first());
        if (!f.Riuscito())
            return errore(f.cErrore);
        e.nScritte += f.nScritte;
        e.nNuove += f.nNuove;
        e.aMancanti += f.aMancanti;
    }
    // pEsito holds the three loads' totals and is set even if a later step fails.
    if (pEsito)
        *pEsito = e;
    const EsitoCaricamentoTag d = caricatore.CaricaDichiarazioniTag(
        cCartella + QStringLiteral("itcc-ci-") + cVersioneTassonomiaCatalogo + QStringLiteral(".xsd"));
    if (!d.Riuscito())
        return errore(d.cErrore);
    // The descriptions: the taxonomy's Italian label where the tag has one.
    const QString cEtichette = cCartella + QStringLiteral("itcc-ci-lab-it-") + cVersioneTassonomiaCatalogo + QStringLiteral(".xml");
    const QHash<QString, QString> etichette = EtichetteItaliane(cEtichette);
    // An empty map counts as failure, whether the file was unreadable or held no standard Italian
    // label.
    if (etichette.isEmpty())
        return errore(QStringLiteral("Etichette italiane non leggibili: %1").arg(cEtichette));
    try {
        Connessione& conn = colDatabase(cConnessione);
        Transazione t(conn);
        for (auto it = etichette.constBegin(); it != etichette.constEnd(); ++it) {
            const QString cDescrizione = DescrizioneDaEtichetta(*it);
            // Each label sets the description of rows where the tag is the child and of rows where
            // it is the parent.
            conn.Esegui(QStringLiteral("UPDATE _TagNI SET Descrizione = ? WHERE TagTo = ?"), {cDescrizione, it.key()});
            conn.Esegui(QStringLiteral("UPDATE _TagNI SET TagFromDescrizione = ? WHERE TagFrom = ?"), {cDescrizione, it.key()});
        }
        t.Conferma();
    } catch (const ErroreDatabase& ex) {
        return errore(ex.Descrizione());
    }

    // Columns come from the reference schema of _TagNI in its order, so the header and the SELECT
    // list agree.
    QStringList colonne;
    for (const auto& t : TabelleDatabaseRiferimento())
        if (t.cNome == QLatin1String("_TagNI"))
            for (const auto& c : t.campi)
                colonne << c.cNome;
    QString cCsv = colonne.join(u',') + u'\n';
    try {
        // Rows are ordered by ID, which follows the order in which they were inserted.
        const auto righe = LeggiRighe(cConnessione, QStringLiteral("SELECT %1 FROM _TagNI ORDER BY ID").arg(colonne.join(u',')));
        for (const auto& r : righe) {
            QStringList v;
            for (const auto& x : r)
                v << CampoCsv(x);
            cCsv += v.join(u',') + u'\n';
        }
    } catch (const ErroreDatabase& ex) {
        return errore(ex.Descrizione());
    }

    cErrore.clear();
    // SostituisciFile receives the whole CSV as UTF-8 bytes in one call.
    if (!SostituisciFile(cFileCsv, cCsv.toUtf8(), &cErrore))
        return errore(QStringLiteral("Impossibile scrivere %1: %2").arg(cFileCsv, cErrore));
    return true;
}

} // namespace qv
