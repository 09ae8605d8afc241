/*
 * Imports a company from DOS-era DBF archives of year ANNO_DOS. CartellaDos finds the
 * root/ZEFyy/DIT/ folder holding DITT0.DBF, and AziendeDos lists its companies. ImportaAziendaDos
 * first reads the company's record and its balance lines (LeggiFonteDos) before anything is
 * changed. It then closes a matching company in line and calls SostituisciAzienda. That call
 * writes the new year through ScriviAziendaDos in its own transaction and passes the old catalogue
 * ID to the new row through SostituisciCatalogo. Finally the company is put in line on
 * ESERCIZIO_DOS.
 */
#include "imports/ImportazioneDos.h"

#include "companies/GestioneAziende.h"
#include "companies/OperazioniAziende.h"
#include "core/Importo.h"
#include "core/kxCartellaDati.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "core/mDittaInLinea.h"
#include "balance/ArchivioBilancio.h"
#include "imports/ContiImportati.h"
#include "imports/LetturaDbf.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace qv {

namespace {

// Its last two digits name both the ZEF folder and the balance file.
const QString ESERCIZIO_DOS = QString::number(ANNO_DOS);
const QString TITOLO_DOS = QStringLiteral("Importazione dati guidata");

// Turns each failed check into an ErroreOperazione, so every read error ends up in one catch in
// ImportaAziendaDos.
void Controlla(bool lRiuscito, const QString& cErrore)
{
    if (!lRiuscito)
        throw ErroreOperazione(cErrore);
}

// A null value gives an empty level; anything else is trimmed text.
QString Livello(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// A code as the chart and the DOS lines are matched: any case, empty levels left out, numbers
// without leading zeros ("EC.B.06" and "ec.b..6" are one line).
QString CodiceConfrontabile(const QString& cCodice)
{
    // Parts are lower-cased and empty parts dropped. All-digit parts lose leading zeros down to
    // one digit: "00" becomes "0", and "AT.B.II.01" becomes "at.b.ii.1".
    QStringList parti = cCodice.toLower().split(u'.', Qt::SkipEmptyParts);
    for (QString& p : parti) {
        bool lNumero = !p.isEmpty();
        for (QChar c : std::as_const(p))
            lNumero = lNumero && c >= u'0' && c <= u'9';
        if (lNumero) {
            while (p.size() > 1 && p.startsWith(u'0'))
                p.remove(0, 1);
        }
    }
    return parti.join(u'.');
}

TabellaDbf LeggiTabella(const QString& cFile)
{
    QString cErrore;
    // Failures name the file along with the reader's error.
    TabellaDbf t = TabellaDbf::Leggi(cFile, &cErrore);
    Controlla(t.Valida(), QFileInfo(cFile).fileName() + QStringLiteral(": ") + cErrore);
    return t;
}

struct RigaDos {
    QString cCodice;
    Importo vAttuale;
    Importo vPrecedente;
};

// Everything the import takes from the source, read before anything is written.
struct FonteDos {
    // Keys are upper-case, so operator[] finds a field whatever case it is asked with. A missing
    // field gives a null QVariant.
    QHash<QString, QVariant> ditta;   // DITT0 field (upper case) -> value
    QList<RigaDos> bilancio;

    QVariant operator[](const char* cCampo) const { return ditta.value(QString::fromLatin1(cCampo).toUpper()); }
    QString Testo(const char* cCampo) const { return (*this)[cCampo].toString(); }
    Importo Ammontare(const char* cCampo) const { return Importo::DaVariant((*this)[cCampo]); }
    // The whole part is the amount's Decimillesimi divided by Importo::SCALA, using integer
    // division.
    qint64 Intero(const char* cCampo) const { return Ammontare(cCampo).Decimillesimi() / Importo::SCALA; }
};

// The fields of the balance table without which it is none.
const QStringList& CampiBilancioDos()
{
    static const QStringList c = {QStringLiteral("CLASSE"), QStringLiteral("GRUPPO"), QStringLiteral("IMPATT"),
                                  QStringLiteral("IMPPRE"), QStringLiteral("COMPLE")};
    return c;
}

FonteDos LeggiFonteDos(const QString& cRadice, const QString& cCodice)
{
    // No DOS folder under the root makes the import fail before any file is read.
    const QString cCartella = CartellaDos(cRadice);
    Controlla(!cCartella.isEmpty(), QStringLiteral("archivi DOS non trovati in ") + cRadice);
    const TabellaDbf ditte = LeggiTabella(FileInCartella(cCartella, QStringLiteral("DITT0.DBF")));
    FonteDos f;
    qsizetype nTrovato = -1;
    // Stops at the first record whose trimmed Codice matches ignoring case.
    for (qsizetype r = 0; r < ditte.NumeroRecord() && nTrovato < 0; ++r)
        if (ditte.Testo(r, QStringLiteral("Codice")).trimmed().compare(cCodice, Qt::CaseInsensitive) == 0)
            nTrovato = r;
    Controlla(nTrovato >= 0, QStringLiteral("l'azienda ") + cCodice + QStringLiteral(" non è presente in DITT0.DBF"));
    // Every field of that record is kept, keyed by its upper-case name.
    for (const CampoDbf& c : ditte.Campi())
        f.ditta.insert(c.cNome.toUpper(), ditte.Valore(nTrovato, c.cNome));

    const QString cCartellaDitta = FileInCartella(cCartella, cCodice) + u'/';
    // The file name is "BI0" followed by the year's last two digits.
    const QString cNome = QStringLiteral("BI0") + ESERCIZIO_DOS.right(2) + QStringLiteral(".DBF");
    const TabellaDbf bilancio = LeggiTabella(FileInCartella(cCartellaDitta, cNome));
    QStringList mancanti;
    // All missing fields are collected first, so the message names every one of them.
    for (const QString& c : CampiBilancioDos())
        if (bilancio.IndiceCampo(c) < 0)
            mancanti << c;
    Controlla(mancanti.isEmpty(), cNome + QStringLiteral(": mancano i campi del bilancio ") +
                                      mancanti.join(QStringLiteral(", ")) +
                                      QStringLiteral(", non è una tabella di bilancio di Zef") + QString::number(ANNO_DOS));
    for (qsizetype r = 0; r < bilancio.NumeroRecord(); ++r) {
        // Only records whose Comple text is exactly "1" become balance lines.
        if (bilancio.Testo(r, QStringLiteral("Comple")) != QLatin1String("1"))
            continue;
        const auto v = [&](const char* c) { return bilancio.Valore(r, QString::fromLatin1(c)); };
        f.bilancio.append({CodiceDos(v("Classe"), v("Gruppo"), v("SGrupp"), v("Voce"), v("SVoce")),
                           Importo::DaVariant(v("ImpAtt")), Importo::DaVariant(v("ImpPre"))});
    }
    return f;
}

// The company data, seat, statutory data and the balance lines, each on the chart line of its
// code: lines that meet on one code are summed, an amount on a total that only splits by
// maturity goes to its within-year line, and what finds no line is listed.
ContiImportati LeggiContiDos(const FonteDos& f, const PianoConti& piano)
{
    ContiImportati c;
    const QString cParIva = f.Testo("ParIva");
    TabellaImportata ditta{QStringLiteral("DatiDitta"), false, {RigaImportata()}};
    // A 16-character ParIva is a tax code and goes to CodiceFiscale; otherwise CodFis is used.
    // PartitaIva is set only when ParIva has 11 characters.
    ditta.righe[0].Imposta(QStringLiteral("CodiceFiscale"), cParIva.size() == 16 ? QVariant(cParIva) : f["CodFis"]);
    ditta.righe[0].Imposta(QStringLiteral("PartitaIva"), cParIva.size() == 11 ? cParIva : QString());
    ditta.righe[0].Imposta(QStringLiteral("Note"), QString());

    TabellaImportata sedi{QStringLiteral("DatiDittaSedi"), true, {RigaImportata()}};
    RigaImportata& s = sedi.righe[0];
    s.Imposta(QStringLiteral("TipoSede"), 0);
    // Address and phone are cut to 35 and 12 characters. Fax and Note are written empty.
    s.Imposta(QStringLiteral("Indirizzo"), f.Testo("Indiri").left(35));
    s.Imposta(QStringLiteral("CAP"), f["CAP"]);
    s.Imposta(QStringLiteral("Comune"), f["Comune"]);
    s.Imposta(QStringLiteral("Provincia"), f["Provin"]);
    s.Imposta(QStringLiteral("Telefono"), f.Testo("Telefo").left(12));
    s.Imposta(QStringLiteral("Fax"), QString());

    TabellaImportata cee{QStringLiteral("DatiDittaCee"), true, {RigaImportata()}};
    RigaImportata& e = cee.righe[0];
    const qint64 nTipoAmm = f.Intero("TipAmm");
    e.Imposta(QStringLiteral("CapitaleSociale"), QVariant::fromValue(f.Ammontare("CapSoc")));
    e.Imposta(QStringLiteral("CapitaleVersato"), QVariant::fromValue(f.Ammontare("CapVer")));
    e.Imposta(QStringLiteral("Rea"), f["CIACOM"]);
    e.Imposta(QStringLiteral("ReaNumero"), QVariant::fromValue(f.Ammontare("CCIAA")));
    // 0 stays 0; otherwise the value becomes 3 minus the source value, so 1 becomes 2 and 2
    // becomes 1.
    e.Imposta(QStringLiteral("TipoAmministrazione"), nTipoAmm == 0 ? 0 : 3 - nTipoAmm);
    e.Imposta(QStringLiteral("Amministratore"), f["AmmUni"]);
    e.Imposta(QStringLiteral("ScadenzaAmministrazione"), f["ScaCon"]);
    e.Imposta(QStringLiteral("CollegioSindacale"), f.Testo("Colleg") == QLatin1String("S"));
    e.Imposta(QStringLiteral("ScadenzaCollegio"), f["ScaCol"]);
    // Null TipBil gives false; only a whole part of 0 gives true.
    e.Imposta(QStringLiteral("BilancioAbbreviato"), !f["TipBil"].isNull() && f.Intero("TipBil") == 0);
    c.anagrafica << ditta << sedi << cee;

    QHash<QString, QString> codici;   // comparable code -> the chart's
    for (const VocePiano& p : piano)
        codici.insert(CodiceConfrontabile(p.cCodice), p.cCodice);
    for (const RigaDos& r : f.bilancio) {
        // A code with no chart match is passed on as the DOS code itself.
        const QString cCodice = codici.value(CodiceConfrontabile(r.cCodice), r.cCodice);
        c.bilancio.Aggiungi(cCodice, true, r.vAttuale);
        c.bilancio.Aggiungi(cCodice, false, r.vPrecedente);
    }
    return c;
}

// Writes what the source brings into the new year; the amounts not placed go to *pNonCollocati.
void ScriviAziendaDos(const FonteDos& f, const QString& c, QList<ImportoNonCollocato>* pNonCollocati)
{
    // The writer gets only the connection; folder and year are left empty.
    Transazione t(c);
    *pNonCollocati = ScriviContiImportati(LeggiContiDos(f, LeggiPianoConti(c)), {c, QString(), QString()}).nonCollocati;
    PassoOperazione(QStringLiteral("ImportaAziendaDos.Bilancio"));
    t.Conferma();
}

// The catalogue row the creation added takes the place of the company's old one, which keeps
// its ID. dbDatiStudio holds the transaction.
void SostituisciCatalogo(const QString& cSigla, const QList<QVariantList>& vecchie)
{
    // With no old row, the row the creation added stays as it is.
    if (vecchie.isEmpty())
        return;
    // The caller ordered by ID, so this is the oldest row.
    const QVariant nVecchia = vecchie.first().value(0);
    const QList<QVariantList> nuova = LeggiRighe(
        DB_DATI_STUDIO, QStringLiteral("SELECT max(ID) FROM ElencoAziende WHERE trim(Codice) = ?"), {cSigla});
    Controlla(!nuova.isEmpty() && !nuova.first().value(0).isNull(), QStringLiteral("riga del catalogo non trovata"));
    // For example, with old ID 4 and new ID 9, row 4 takes row 9's Codice, Descrizione and Chiave.
    // The delete then removes every other row with this code, row 9 included.
    EseguiSQL(DB_DATI_STUDIO,
              QStringLiteral("UPDATE ElencoAziende SET (Codice, Descrizione, Chiave) = (SELECT Codice, Descrizione, "
                             "Chiave FROM ElencoAziende WHERE ID = ?) WHERE ID = ?"),
              {nuova.first().value(0), nVecchia});
    EseguiSQL(DB_DATI_STUDIO, QStringLiteral("DELETE FROM ElencoAziende WHERE trim(Codice) = ? AND ID <> ?"),
              {cSigla, nVecchia});
}

void ErroreImportazione(const QString& cErrore)
{
    MostraMessaggio(QStringLiteral("Errore durante l'importazione dati: \n") + cErrore +
                        QStringLiteral("\nL'operazione viene annullata!"),
                    msErrore, QStringLiteral("Errore importazione"));
}

} // namespace

QString CartellaDos(const QString& cRadice)
{
    // A trailing slash is ensured, then ZEFyy and DIT are appended. The result is empty unless
    // DITT0.DBF is a file there.
    QString c = cRadice.endsWith(u'/') ? cRadice : cRadice + u'/';
    for (const QString& cNome : {QStringLiteral("ZEF") + ESERCIZIO_DOS.right(2), QStringLiteral("DIT")})
        c = FileInCartella(c, cNome) + u'/';
    return QFileInfo(FileInCartella(c, QStringLiteral("DITT0.DBF"))).isFile() ? c : QString();
}

QList<AziendaDos> AziendeDos(const QString& cRadice)
{
    QList<AziendaDos> elenco;
    const QString cCartella = CartellaDos(cRadice);
    if (cCartella.isEmpty())
        return elenco;
    // Read errors are not reported here.
    const TabellaDbf t = TabellaDbf::Leggi(FileInCartella(cCartella, QStringLiteral("DITT0.DBF")), nullptr);
    QSet<QString> visti;
    for (qsizetype r = 0; r < t.NumeroRecord(); ++r) {
        const QVariant vCodice = t.Valore(r, QStringLiteral("Codice"));
        // Listing stops, rather than skips, at the first null or repeated code, so later records
        // are left out.
        if (vCodice.isNull() || visti.contains(vCodice.toString()))
            break;
        visti.insert(vCodice.toString());
        // Each entry keeps its root, so CercaAziendeDos can merge several roots.
        elenco.append({cRadice, vCodice.toString(), t.Testo(r, QStringLiteral("Denomi"))});
    }
    return elenco;
}

QList<AziendaDos> CercaAziendeDos(const QStringList& radici)
{
    QList<AziendaDos> elenco;
    for (const QString& r : radici)
        elenco += AziendeDos(r);
    return elenco;
}

QString CodiceDos(const QVariant& vClasse, const QVariant& vGruppo, const QVariant& vSottogruppo, const QVariant& vVoce,
                  const QVariant& vSottovoce)
{
    const QString cClasse = vClasse.isNull() ? QString() : vClasse.toString();
    const QString g = Livello(vGruppo), s = Livello(vSottogruppo), v = Livello(vVoce), w = Livello(vSottovoce);
    // Class 0 gives AT, 1 PA, 2 OR, and anything else, null included, EC.
    QString c = cClasse == u'0' ? QStringLiteral("AT") : cClasse == u'1' ? QStringLiteral("PA") : cClasse == u'2' ? QStringLiteral("OR") : QStringLiteral("EC");
    // A dot is added only when some later level is present, so an empty middle level leaves an
    // empty segment, as in "EC.B..6".
    if (!g.isEmpty() || !s.isEmpty() || !v.isEmpty() || !w.isEmpty())
        c += u'.';
    c += g;
    if (!s.isEmpty() || !v.isEmpty() || !w.isEmpty())
        c += u'.';
    c += s;
    if (!v.isEmpty() || !w.isEmpty())
        c += u'.';
    c += v;
    // The sub-item is appended when its raw text is non-empty, judged before trimming, so a blank
    // one leaves a trailing dot.
    if (!vSottovoce.isNull() && !vSottovoce.toString().isEmpty())
        c += u'.' + w;
    return c;
}

bool ImportaAziendaDos(QString& cCodice, const QString& cRadice, const QString& cDescrizione)
{
    // The caller's code is normalised in place, even when the import then fails.
    cCodice = cCodice.trimmed().toUpper();
    const QString cSigla = SoloAlfanumerici(cCodice, true);
    FonteDos fonte;
    // Reading comes before anything is closed or written, so a read failure changes nothing.
    try {
        Controlla(!cSigla.isEmpty(), QStringLiteral("codice azienda non valido"));
        fonte = LeggiFonteDos(cRadice, cCodice);
    } catch (const std::exception& e) {
        ErroreImportazione(TestoEccezione(e));
        return false;
    }

    // A company with this code open in line is closed before its folder moves.
    const bool lChiusa = !DittaInLinea().cDittaCodice.trimmed().isEmpty() &&
                         DittaInLinea().cDittaCodice.trimmed().compare(cSigla, Qt::CaseInsensitive) == 0;
    if (lChiusa)
        ChiudiDittaInLinea(false);
    QString cErrore;
    QList<ImportoNonCollocato> nonCollocati;
    try {
        ConnessioneStudio studio;
        // Read before the replacement adds its own row; ordered by ID so the oldest comes first.
        const QList<QVariantList> vecchie = LeggiRighe(
            DB_DATI_STUDIO, QStringLiteral("SELECT ID FROM ElencoAziende WHERE trim(Codice) = ? ORDER BY ID"), {cSigla});
        DatiNuovaAzienda nuova;
        nuova.cCodice = cSigla;
        nuova.cNome = cDescrizione.isEmpty() ? fonte.Testo("Denomi") : cDescrizione;
        nuova.dInizio = fonte["DatDal"].toDate();
        nuova.dFine = fonte["DatAl"].toDate();
        // Not put in line during creation; this function does that after success.
        nuova.lInLinea = false;
        // Errors arrive either through cErrore or as exceptions; both end up in cErrore.
        SostituisciAzienda(
            nuova, ESERCIZIO_DOS, [&](const QString& c) { ScriviAziendaDos(fonte, c, &nonCollocati); },
            [&] { SostituisciCatalogo(cSigla, vecchie); }, &cErrore);
    } catch (const std::exception& e) {
        cErrore = TestoEccezione(e);
    }
    if (!cErrore.isEmpty()) {
        // Reloads the company only if this function closed it.
        if (lChiusa)
            CaricaDittaInLinea(false);
        ErroreImportazione(cErrore);
        return false;
    }
    // If another company was in line, it is closed only now, after success.
    if (!lChiusa)
        ChiudiDittaInLinea(false);
    // The caller's code becomes the code actually used.
    cCodice = cSigla;
    ImpostaDittaInLinea(cCodice, ESERCIZIO_DOS);
    CaricaDittaInLinea(false);
    if (!nonCollocati.isEmpty())
        MostraMessaggio(MessaggioNonCollocati(nonCollocati), msAttenzione, TITOLO_DOS);
    MostraMessaggio(QStringLiteral("Importazione dell'azienda ") + cSigla + QStringLiteral(" eseguita con successo!"),
                    msInformazione, TITOLO_DOS);
    return true;
}

} // namespace qv
