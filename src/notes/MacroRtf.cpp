/*
 * Expands "[@" macros in RTF text. EspandiMacroRtf builds one Espansione, which reads the first
 * rows of DatiDittaCee, DatiDitta and DatiDittaSedi from the year database once, then scans the
 * text from left to right. Calcola picks each macro's value from its five-character selector and
 * passes the company register and administration selectors on to DatiCee. Plain values are escaped
 * with RtfTesto. RTF values are scanned again, carrying the chain of macros being expanded so that
 * self-quotation stops. IndirizzoSedeLegale and ValoreCeeRtf build two of those values and can
 * also be called on their own.
 */
#include "notes/MacroRtf.h"

#include "balance/ArchivioBilancio.h"
#include "core/Importo.h"
#include "core/kxFormatoNumero.h"
#include "core/kxRichText.h"
#include "core/mDittaInLinea.h"
#include "notes/FormatoTesti.h"
#include "core/kxRighe.h"

#include <QStringList>

#include <optional>

namespace qv {

namespace {

// Ends each entry of the auditor and board lists, so every name sits on its own RTF paragraph
// line.
const QString A_CAPO = QStringLiteral(" \\par\r\n");
// Quotes nested deeper than this are left as written.
constexpr int PROFONDITA_MASSIMA = 16;

// A macro's value: plain text (escaped when it goes in) or RTF (expanded in its turn).
struct Valore {
    QString cTesto;
    // True when cTesto is already RTF: it is scanned for macros instead of being escaped.
    bool lRtf = false;
};
Valore Testo(const QString& c) { return {c, false}; }
Valore Rtf(const QString& c) { return {c, true}; }

// Postcode, town and province on one line, with the province in brackets. The space after the
// postcode comes only when a town or province follows. Postcode "12345", town "X" and province
// "YY" give "12345 X (YY)"; a province alone gives a leading space.
QString Citta(const RigaCampi& r)
{
    const QString cCap = r.Testo(QStringLiteral("Cap"));
    const QString cComune = r.Testo(QStringLiteral("Comune"));
    const QString cProvincia = r.Testo(QStringLiteral("Provincia"));
    QString c = cCap;
    if (!cCap.isEmpty() && !(cComune + cProvincia).isEmpty())
        c += u' ';
    c += cComune;
    if (!cProvincia.isEmpty())
        c += QStringLiteral(" (") + cProvincia + u')';
    return c;
}

// The data the selectors read, taken once per expansion.
class Espansione {
public:
    // Any of the three rows may be missing, and the selectors test the optional before reading it.
    // Cee is the exception: DatiCee reaches it only when m_cee holds a row.
    Espansione()
        : m_cee(LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT * FROM DatiDittaCee ORDER BY ID"))),
          m_ditta(LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT * FROM DatiDitta ORDER BY rowid"))),
          m_sede(LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT * FROM DatiDittaSedi ORDER BY rowid")))
    {
    }

    // Expands the macros of cTesto; cCatena holds the macros (lower case) whose value is
    // being expanded.
    QString Espandi(const QString& cTesto, QStringList& catena)
    {
        QString s = cTesto;
        qsizetype nDa = 0;
        for (;;) {
            // nDa moves past every value put in and every macro left as written, so text already
            // handled is never scanned again at this level.
            const qsizetype p = s.indexOf(QLatin1String("[@"), nDa);
            if (p < 0)
                return s;
            const qsizetype q = s.indexOf(u']', p);
            if (q < 0)
                return s;   // an unclosed macro stays as text, and so does the rest
            // cMacro runs from "[" up to, but not including, "]", and the selector is the five
            // characters after "[". For "[@0102]", cMacro is "[@0102" and the selector is "@0102".
            const QString cMacro = s.mid(p, q - p);
            const QString cChiave = cMacro.toLower();
            // A macro already on the chain, or any macro once the chain is sixteen deep, stays as
            // written and the scan resumes after its "]".
            if (catena.contains(cChiave) || catena.size() >= PROFONDITA_MASSIMA) {
                nDa = q + 1;
                continue;
            }
            Valore v = Calcola(cMacro, s.mid(p + 1, 5));
            if (v.lRtf) {
                // The key stays on the chain only while its own value is expanded, so two sibling
                // tables may both quote the same third one.
                catena.append(cChiave);
                v.cTesto = Espandi(v.cTesto, catena);
                catena.removeLast();
            } else {
                v.cTesto = RtfTesto(v.cTesto);
            }
            // Every repetition from here on, in any letter case, takes the same value; the scan
            // goes on right after the value, so a macro that follows an empty one is met.
            QString cResto = s.mid(p);
            // Replacing only in the rest leaves earlier text untouched. "[@0102] and [@0102]" with
            // company name "abc" becomes "abc and abc" in one step, and the scan resumes after the
            // first "abc".
            cResto.replace(cMacro + u']', v.cTesto, Qt::CaseInsensitive);
            s = s.left(p) + cResto;
            nDa = p + v.cTesto.size();
        }
    }

private:
    Valore Calcola(const QString& cMacro, const QString& cSelettore);
    Valore DatiCee(const QString& cSelettore) const;

    // Needs m_cee to hold a row.
    QString Cee(const char* cCampo) const { return m_cee->Testo(QLatin1String(cCampo)); }

    std::optional<RigaCampi> m_cee, m_ditta, m_sede;
};

Valore NonRisolta(const QString& cMacro)
{
    // mid(1) drops the "[", so the marker shows the selector and its argument.
    return Rtf(QStringLiteral("****** MACRO ") + cMacro.mid(1) + QStringLiteral(" NON RISOLTA ******"));
}

Valore Espansione::Calcola(const QString& cMacro, const QString& cSelettore)
{
    // Without a company row, text fields read as empty and dates as invalid.
    const auto ditta = [this](const char* cCampo) { return m_ditta ? m_ditta->Testo(QLatin1String(cCampo)) : QString(); };
    const auto data = [this](const char* cCampo) { return m_ditta ? m_ditta->Data(QLatin1String(cCampo)) : QDate(); };

    if (cSelettore == u"@INIZ")
        return Testo(QString());
    if (cSelettore == u"@TAB_") {
        // The table code starts after "[@TAB_" (index 6), and the lookup ignores letter case and
        // takes the lowest ID. Without a stored table, the code itself goes back in as RTF and is
        // scanned again.
        const QString cCodice = cMacro.mid(6);
        const auto r = LeggiPrimaRiga(DB_ESERCIZIO,
                                          QStringLiteral("SELECT ProspettoRtf FROM Macro WHERE CodiceMacro = ? COLLATE NOCASE ORDER BY ID"),
                                          {cCodice});
        return Rtf(r ? r->Testo(QStringLiteral("ProspettoRtf")) : cCodice);
    }
    if (cSelettore == u"@CEE_") {
        // The column count is the character at index 7, taken only as an ASCII digit. A 0, a
        // non-digit or a macro too short gives the marker. The CEE code is everything from index 8
        // on.
        const QChar cCifra = cMacro.size() > 7 ? cMacro[7] : QChar();
        const int n = cCifra.isDigit() && cCifra.unicode() < 128 ? cCifra.digitValue() : 0;
        if (n == 0)
            return NonRisolta(cMacro);
        return Rtf(ValoreCeeRtf(cMacro.mid(8), n));
    }
    if (cSelettore == u"@0102")
        return Testo(ditta("RagioneSociale"));
    if (cSelettore == u"@0104")
        return Testo(ditta("CodiceFiscale"));
    if (cSelettore == u"@0106")
        return Testo(ditta("PartitaIva"));
    if (cSelettore == u"@0108")
        return Testo(m_sede ? m_sede->Testo(QStringLiteral("Indirizzo")) : QString());
    if (cSelettore == u"@0110")
        return Testo(m_sede ? m_sede->Testo(QStringLiteral("Comune")) : QString());
    if (cSelettore == u"@0120")
        return Rtf(IndirizzoSedeLegale());
    if (cSelettore == u"@0160")
        return Testo(TestoData(data("InizioEsercizio"), u'/'));
    if (cSelettore == u"@0170")
        return Testo(TestoData(data("FineEsercizio"), u'/'));
    if (cSelettore == u"@0180") {
        const QDate d = data("FineEsercizio");
        // The year is padded to four digits, so year 987 gives "0987"; it is empty when the end
        // date is missing.
        return Testo(d.isValid() ? QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0')) : QString());
    }
    if (cSelettore == u"@0190")
        return Testo(DittaInLinea().lBilancioAbbreviato ? QStringLiteral("abbreviato") : QStringLiteral("esteso"));
    if (cSelettore == u"@0500") {
        const auto r = ImportiVoce(QStringLiteral("E.23"));
        if (!r)
            return Testo(QString());
        // Uses the sign of the current amount of E.23: zero counts as "utili", and no balance row
        // gives nothing.
        return Testo(r->first.Segno() >= 0 ? QStringLiteral("utili") : QStringLiteral("perdite"));
    }
    static const QStringList aCee{
        QStringLiteral("@0125"), QStringLiteral("@0130"), QStringLiteral("@0131"), QStringLiteral("@0132"),
        QStringLiteral("@0140"), QStringLiteral("@0150"), QStringLiteral("@0400"), QStringLiteral("@0410"),
        QStringLiteral("@0420"), QStringLiteral("@0421"), QStringLiteral("@0422"), QStringLiteral("@0600")};
    // These selectors read the DatiDittaCee row; without that row they give an empty value instead
    // of the marker.
    if (aCee.contains(cSelettore))
        return m_cee ? DatiCee(cSelettore) : Testo(QString());
    return NonRisolta(cMacro);
}

Valore Espansione::DatiCee(const QString& cSelettore) const
{
    const RigaCampi& r = *m_cee;
    if (cSelettore == u"@0125")
        return Testo(Cee("DescrizioneAttivita"));
    if (cSelettore == u"@0130")
        return Testo(Cee("Rea"));
    if (cSelettore == u"@0131") {
        const QVariant v = r[QStringLiteral("ReaNumero")];
        // Null or an empty string gives "0"; any other value is formatted as an amount.
        const bool lVuoto = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
        return Testo(lVuoto ? QStringLiteral("0") : TestoImportoSemplice(Importo::DaVariant(v)));
    }
    if (cSelettore == u"@0132")
        return Testo(Cee("RegistroImprese"));
    const Importo nSociale = r.Ammontare(QStringLiteral("CapitaleSociale"));
    if (cSelettore == u"@0140")
        return Testo(TestoImportoRtf(nSociale));
    if (cSelettore == u"@0150") {
        const Importo nVersato = r.Ammontare(QStringLiteral("CapitaleVersato"));
        // Equal capitals give "i.v."; otherwise the paid-up amount follows "versato:".
        return Testo(nSociale == nVersato ? QStringLiteral("i.v.") : QStringLiteral("versato:") + TestoImportoRtf(nVersato));
    }

    const QVariant vTipo = r[QStringLiteral("TipoAmministrazione")];
    // A Null type becomes -1, which both switches below turn into an empty value; only types 0, 1
    // and 2 are handled.
    const int nTipo = vTipo.isNull() ? -1 : vTipo.toInt();
    const QString cDelegato = Cee("AmministratoreDelegato");
    if (cSelettore == u"@0400") {
        switch (nTipo) {
        case 0: return Testo(QStringLiteral("Amministratore unico"));
        case 1: return Testo(QStringLiteral("Liquidatore"));
        case 2:
            return Testo(cDelegato.isEmpty() ? QStringLiteral("Consiglio di amministrazione")
                                             : QStringLiteral("Amministratore delegato"));
        default: return Testo(QString());
        }
    }
    if (cSelettore == u"@0410") {
        if (nTipo == 0 || nTipo == 1)
            return Testo(Cee("Amministratore"));
        if (nTipo == 2)
            return Testo(cDelegato.isEmpty() ? Cee("PresidenteConsiglio") : cDelegato);
        return Testo(QString());
    }

    // The lists are RTF of their own: each name escaped, each line ended by " \par".
    const auto riga = [](const QString& cEtichetta, const QString& cNome) { return cEtichetta + RtfTesto(cNome) + A_CAPO; };
    if (cSelettore == u"@0600") {
        // With no board of auditors the value is empty. Otherwise it has a chairman line when one
        // is named, then one line for each non-empty Sindaco1 to Sindaco4.
        if (!r.Vero(QStringLiteral("CollegioSindacale")))
            return Testo(QString());
        QString c;
        if (!Cee("PresidenteCollegio").isEmpty())
            c += riga(QStringLiteral("Presidente:  "), Cee("PresidenteCollegio"));
        for (int i = 1; i <= 4; ++i) {
            const QString cNome = r.Testo(QStringLiteral("Sindaco%1").arg(i));
            if (!cNome.isEmpty())
                c += riga(QStringLiteral("Sindaco:     "), cNome);
        }
        return Rtf(c);
    }
    // @0420, @0421 and @0422 all need ConsiglioAmministrazione. All nine Consigliere fields are
    // read, empty ones included.
    if (!r.Vero(QStringLiteral("ConsiglioAmministrazione")))
        return Testo(QString());
    QStringList aConsiglieri;
    for (int i = 1; i <= 9; ++i)
        aConsiglieri << r.Testo(QStringLiteral("Consigliere%1").arg(i));
    if (cSelettore == u"@0420")
        return Testo(Cee("PresidenteConsiglio"));
    QString c;
    if (cSelettore == u"@0422") {
        // One line per field, so empty members give empty lines: always nine lines.
        for (const QString& cNome : aConsiglieri)
            c += riga(QString(), cNome);
        return Rtf(c);
    }
    // @0421
    if (!Cee("PresidenteConsiglio").isEmpty())
        c += riga(QStringLiteral("Presidente:  "), Cee("PresidenteConsiglio"));
    // If any of the nine holds a name, the "Consiglieri:" label goes on the first field even when
    // that field is empty. The following eight lines are indented by 18 spaces, empty or not.
    if (!aConsiglieri.join(QString()).isEmpty()) {
        c += riga(QStringLiteral("Consiglieri:  "), aConsiglieri[0]);
        for (int i = 1; i < aConsiglieri.size(); ++i)
            c += riga(QString(18, u' '), aConsiglieri[i]);
    }
    return Rtf(c);
}

} // namespace

QString EspandiMacroRtf(const QString& cTesto)
{
    // Each call builds a new Espansione, so each expansion reads the data as stored at that
    // moment.
    Espansione e;
    QStringList catena;
    return e.Espandi(cTesto, catena);
}

QString IndirizzoSedeLegale()
{
    const auto ditta = LeggiPrimaRiga(DB_ESERCIZIO,
                                          QStringLiteral("SELECT RagioneSociale, PartitaIva FROM DatiDitta ORDER BY rowid"));
    const QString cNome = ditta ? ditta->Testo(QStringLiteral("RagioneSociale")) : QString();
    // Prefers the first seat whose TipoSede is 1, and falls back to the first seat of any type.
    auto sede = LeggiPrimaRiga(DB_ESERCIZIO,
                                   QStringLiteral("SELECT * FROM DatiDittaSedi WHERE TipoSede = 1 ORDER BY rowid"));
    if (!sede)
        sede = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT * FROM DatiDittaSedi ORDER BY rowid LIMIT 1"));
    QString cRiga;
    if (sede) {
        cRiga = sede->Testo(QStringLiteral("Indirizzo"));
        const QString cCitta = Citta(*sede);
        if (!cCitta.isEmpty())
            cRiga += QStringLiteral(" - ") + cCitta;
    }
    // Without an address or town line, only the escaped company name is returned, with no "\par".
    return cRiga.isEmpty() ? RtfTesto(cNome) : RtfTesto(cNome) + QStringLiteral("\\par ") + RtfTesto(cRiga);
}

QString ValoreCeeRtf(const QString& cCodice, int nColonne)
{
    const auto r = ImportiVoce(cCodice);
    // One column is a bare amount. More columns need the balance row, otherwise the result is
    // empty.
    if (nColonne == 1)
        return r ? TestoImportoRtf(r->first) : QStringLiteral("*********");
    if (!r)
        return QString();

    // Lists from index 1; index 0 is not read.
    QList<qint32> aLarghezze(nColonne + 1, 0);
    QStringList aTitoli(nColonne + 1), aAllineamenti(nColonne + 1), aValori(nColonne + 1);
    const auto [nAttuale, nPrecedente] = *r;
    const DittaInLineaRecord& d = DittaInLinea();
    // The previous balance date is the day before the current year starts; without a start date,
    // its title has no date.
    const QDate dPrecedente = d.dInizioEsercizio.isValid() ? d.dInizioEsercizio.addDays(-1) : QDate();
    const auto titolo = [](const QString& c) { return RtfGrassetto(1) + c + RtfGrassetto(0); };
    const auto saldo = [&titolo](const QDate& dData, bool lAnnoCorto) {
        QString c = TestoData(dData, u'/');
        if (lAnnoCorto && !c.isEmpty())
            c = c.left(6) + c.right(2);
        return titolo(QStringLiteral("Saldo al ") + c);
    };
    if (nColonne == 2 || nColonne == 3) {
        const bool lTre = nColonne == 3;
        // Widths are 33+33+34 or 40+40. For any other count the widths stay zero and the titles
        // and values stay empty, giving that many blank columns.
        aLarghezze = lTre ? QList<qint32>{0, 33, 33, 34} : QList<qint32>{0, 40, 40};
        aTitoli[1] = saldo(d.dFineEsercizio, lTre);
        aTitoli[2] = saldo(dPrecedente, lTre);
        aValori[1] = TestoImportoRtf(nAttuale);
        aValori[2] = TestoImportoRtf(nPrecedente);
        if (lTre) {
            aTitoli[3] = titolo(QStringLiteral("Variazione"));
            // Current minus previous: 100 against 80 gives 20.
            aValori[3] = TestoImportoRtf(nAttuale - nPrecedente);
        }
        for (int i = 1; i <= nColonne; ++i)
            aAllineamenti[i] = RtfADestra();
    }
    // A header row of bold titles, then a data row of right-aligned amounts, then the paragraph
    // end.
    return RtfDefinisciRiga(aLarghezze, aTitoli, aAllineamenti, true, 0) + RtfRigaDati(aValori, aAllineamenti)
           + RtfFineParagrafo(true);
}

} // namespace qv
