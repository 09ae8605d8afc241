/*
 * Builds, fills and stores the cash-flow statement model. Carica reads the method's lines and the
 * balance-sheet cash, result and taxes, then calls Ricalcola. Ricalcola sums the totals and then
 * applies the fixed rules for CCN1, CCN2, D, E and F. The check members in the header read the
 * flows and cash these two leave behind. The three fills write amounts into the lines: from the
 * balance sheet, from the previous year's database and from the accounting program's direct table.
 * None of them recomputes, so a caller must call Ricalcola afterwards. The free functions at the
 * bottom wrap the fills with the user's confirmation and open and close the outside sources.
 */
#include "analysis/Rendiconto.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxRighe.h"
#include "core/kxServizi.h"
#include "core/mConfermaScheda.h"
#include "core/mDittaInLinea.h"
#include "imports/AperturaArchivio.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace qv {

namespace {

// Joins the parts of the messages shown to the user.
const QString CRLF = QStringLiteral("\r\n");
const QString AVVERTENZA = QStringLiteral("AVVERTENZA! I valori attuali, se presenti, saranno perduti.");

// Balance-sheet amounts by code: Att reads the current year and Prec the previous one.
Importo Att(const char* c) { return ImportoBilancio(QLatin1String(c), false); }
Importo Prec(const char* c) { return ImportoBilancio(QLatin1String(c), true); }

// The current-year sum of a fixed-asset schedule's rows whose tag holds cParte.
Importo Movimenti(int nScheda, const char* cParte)
{
    // instr(...) > 0 matches cParte anywhere inside CodTagTo, so every row whose tag merely
    // contains the part is summed. With no rows the default Importo is returned.
    const QList<QVariantList> r = LeggiRighe(
        DB_ESERCIZIO, QStringLiteral("SELECT Importo FROM NIUfficiale WHERE NumeroScheda = ? AND instr(CodTagTo, ?) > 0"),
        {nScheda, QLatin1String(cParte)});
    Importo s;
    for (const QVariantList& v : r)
        s += Importo::DaVariant(v.value(0));
    return s;
}

// Index 0 of importi is the current year and 1 the previous one, throughout the model.
void ScriviAttuale(RigaModello& r, Importo n) { r.importi[0] = n; }

// The detail lines of the opening cash (E.1, E.2, E.3): the amount lines under line E.
bool DettaglioCassaIniziale(const RigaModello& r)
{
    return !r.Totale() && !r.Titolo() && r.cCodice.startsWith(QLatin1String("E."));
}

// The detail lines of the opening cash hold no amount in year a.
bool CassaInizialeSenzaDettaglio(const RigheModello& righe, size_t a)
{
    // One nonzero detail in year a makes the answer false. A list with no E. detail lines gives
    // true.
    for (const RigaModello& r : righe)
        if (DettaglioCassaIniziale(r) && !r.importi[a].Zero())
            return false;
    return true;
}

} // namespace

QString NomeMetodoRendiconto(int nMetodo)
{
    return nMetodo == SCHEDA_RENDICONTO_INDIRETTO_NI ? QStringLiteral("INDIRETTO") : QStringLiteral("DIRETTO");
}

QString TagConfermaRendiconto(int nMetodo)
{
    return nMetodo == SCHEDA_RENDICONTO_INDIRETTO_NI ? QStringLiteral("RendicontoFinanziarioIndiretto")
                                                     : QStringLiteral("RendicontoFinanziarioDiretto");
}

QList<std::pair<QString, Importo>> ValoriPrelievoBilancio()
{
    // Tag parts that Movimenti looks for inside the fixed-asset schedules' CodTagTo.
    const char* acq = "VariazioniEsercizioIncrementiAcquisizioni";
    const char* ali = "VariazioniEsercizioDecrementiAlienazioni";
    // Current minus previous, so a rise is positive and goes to C.2.1 and a fall goes to C.2.2.
    // Example: PA.A.I from 100 to 150 gives C.2.1 = 50 and C.2.2 = 0. A change of zero writes zero
    // to both lines.
    const Importo capitale = Att("PA.A.I") - Prec("PA.A.I");
    // Previous minus current, so a rise of AT.B.III.4 from 20 to 30 gives -10, which goes to
    // C.2.3. A fall leaves C.2.3 at zero.
    const Importo azioni = Prec("AT.B.III.4") - Att("AT.B.III.4");
    // Every amount keeps its decimals. The changes of working capital read as the lines'
    // captions say: a fall of an asset or a rise of a liability is cash coming in. Investments
    // are cash going out: their lines show the acquisitions negative.
    return {
        {QStringLiteral("A.1.3"), Att("EC.C.17")},
        {QStringLiteral("A.2.1"), Att("EC.B.13") + Att("EC.B.12")},
        {QStringLiteral("A.2.2"), Att("EC.B.10.b") + Att("EC.B.10.a")},
        {QStringLiteral("A.2.3"), Att("EC.B.10.c")},
        {QStringLiteral("A.2.4"), Att("EC.B.10.d")},
        {QStringLiteral("A.3.1"), Prec("AT.C.I") - Att("AT.C.I")},
        {QStringLiteral("A.3.2"), Prec("AT.C.II.1") - Att("AT.C.II.1")},
        {QStringLiteral("A.3.3"), Att("PA.D.07") - Prec("PA.D.07")},
        {QStringLiteral("A.3.4"), Prec("AT.D") - Att("AT.D")},
        {QStringLiteral("A.3.5"), Att("PA.E") - Prec("PA.E")},
        {QStringLiteral("B.1.1"), -Movimenti(51, acq)},
        {QStringLiteral("B.1.2"), Movimenti(51, ali)},
        {QStringLiteral("B.2.1"), -Movimenti(50, acq)},
        {QStringLiteral("B.2.2"), Movimenti(50, ali)},
        {QStringLiteral("B.3.1"), -Movimenti(52, acq)},
        {QStringLiteral("B.3.2"), Movimenti(52, ali)},
        {QStringLiteral("C.1.1"), Att("PA.D.04") - Prec("PA.D.04")},
        {QStringLiteral("C.2.1"), capitale.Segno() >= 0 ? capitale : Importo()},
        {QStringLiteral("C.2.2"), capitale.Segno() <= 0 ? capitale : Importo()},
        {QStringLiteral("C.2.3"), azioni.Segno() <= 0 ? azioni : Importo()},
    };
}

void ModelloRendiconto::Carica(int nMetodoScelto)
{
    // Any number other than the indirect one loads the direct lines, so an unknown method falls
    // back to 251.
    const int n = nMetodoScelto == SCHEDA_RENDICONTO_INDIRETTO_NI ? SCHEDA_RENDICONTO_INDIRETTO_NI : SCHEDA_RENDICONTO_DIRETTO_NI;
    // All three schedule numbers are passed because Salva stores a line used by both methods under
    // 250 and the other lines under 251 or 252.
    RigheModello nuove = LeggiRigheModello(QStringLiteral("TagRendi"),
                                           n == SCHEDA_RENDICONTO_INDIRETTO_NI ? QStringLiteral("Indiretto") : QStringLiteral("Diretto"),
                                           {SCHEDA_RENDICONTO_ENTRAMBI, SCHEDA_RENDICONTO_DIRETTO_NI, SCHEDA_RENDICONTO_INDIRETTO_NI});
    // The opening cash by kind is last year's closing cash of this year's balance sheet; a
    // balance sheet without the kinds (the abridged one) leaves the lines as stored.
    const std::array<Importo, 3> cassa{Prec("AT.C.IV.1"), Prec("AT.C.IV.2"), Prec("AT.C.IV.3")};
    // If all three kinds are zero, the balance sheet counts as lacking them, and the stored
    // E.1-E.3 amounts are kept.
    const bool lCassaPerTipo = !cassa[0].Zero() || !cassa[1].Zero() || !cassa[2].Zero();
    // Example: with last year's AT.C.IV.2 at 500, the detail line coded E.2 gets 500 in the
    // current year. A total or heading coded E.2 is left alone.
    for (RigaModello& r : nuove)
        for (size_t k = 0; k < cassa.size(); ++k)
            if (lCassaPerTipo && r.cCodice == QStringLiteral("E.%1").arg(k + 1) && DettaglioCassaIniziale(r))
                r.importi[0] = cassa[k];
    // The lines are built in nuove and assigned only here, so a throw from a read before this
    // point leaves nMetodo and righe unchanged.
    nMetodo = n;
    righe = nuove;
    m_risultato = {Att("E.23"), Prec("E.23")};
    m_imposte = {Att("E.22"), Prec("E.22")};
    // Must follow the assignment of righe, because it reads line E of the new lines.
    LeggiInizioPrecedente();
    // The cash of the balance sheet before the totals, so the check compares with this year's.
    nCassaInizio = Prec("AT.C.IV");
    nCassaFine = Att("AT.C.IV");
    Ricalcola();
}

void ModelloRendiconto::LeggiInizioPrecedente()
{
    const int e = IndiceCodice(righe, QStringLiteral("E"));
    m_nInizioPrecedente = e >= 0 && CassaInizialeSenzaDettaglio(righe, 1) ? righe[e].importi[1] : Importo();
}

void ModelloRendiconto::Ricalcola()
{
    // Any nonzero previous amount on a tagged line that is neither a total nor a heading turns the
    // previous column on. A previous opening cash carried alone does the same.
    lConPrecedente = !m_nInizioPrecedente.Zero();
    for (const RigaModello& r : righe)
        if (!r.Totale() && !r.Titolo() && !r.cTag.isEmpty() && !r.importi[1].Zero())
            lConPrecedente = true;
    for (RigaModello& r : righe) {
        // Only A.1.1 and A.1.2 are overwritten. The current year always comes from the balance
        // sheet; the previous year does only when there is a previous year, and is zero otherwise.
        const std::array<Importo, 2>* bilancio = r.cCodice == QLatin1String("A.1.1")   ? &m_risultato
                                                 : r.cCodice == QLatin1String("A.1.2") ? &m_imposte
                                                                                       : nullptr;
        if (bilancio)
            r.importi = {(*bilancio)[0], lConPrecedente ? (*bilancio)[1] : Importo()};
    }
    // Both years of every total are summed with SommaSottostanti first. The fixed rules below then
    // overwrite some of them.
    for (int i = 0; i < righe.size(); ++i)
        if (righe[i].Totale())
            for (int a = 0; a < 2; ++a)
                righe[i].importi[size_t(a)] = SommaSottostanti(righe, i, a, true);
    // a1-a3 collect totals A.1-A.3 as the pass meets them, so CCN1 and CCN2 must come after those
    // lines in the list. D likewise needs A, B and C before it, or it adds zeros or the flows left
    // by the previous Ricalcola.
    std::array<Importo, 2> a1{}, a2{}, a3{};
    const Importo cassaInizio = Prec("AT.C.IV"), cassaFine = Att("AT.C.IV");
    const bool lInizioSolo = CassaInizialeSenzaDettaglio(righe, 1);
    for (RigaModello& r : righe) {
        if (!r.Totale())
            continue;
        const QString& k = r.cCodice;
        for (size_t a = 0; a < 2; ++a) {
            // v is a reference: the branches that assign rewrite the line's amount, and the others
            // only record it.
            Importo& v = r.importi[a];
            // Example for one year: A.1 100, A.2 -30 and A.3 20 give CCN1 70 and CCN2 90. In the
            // current year E becomes last year's AT.C.IV and F this year's AT.C.IV, whatever their
            // lines summed to. F's previous year is this year's opening cash when there is a
            // previous year, and zero otherwise.
            if (k == QLatin1String("A"))
                flussoA[a] = v;
            else if (k == QLatin1String("A.1"))
                a1[a] = v;
            else if (k == QLatin1String("A.2"))
                a2[a] = v;
            else if (k == QLatin1String("A.3"))
                a3[a] = v;
            else if (k == QLatin1String("CCN1"))
                v = a1[a] + a2[a];
            else if (k == QLatin1String("CCN2"))
                v = a1[a] + a2[a] + a3[a];
            else if (k == QLatin1String("B"))
                flussoB[a] = v;
            else if (k == QLatin1String("C"))
                flussoC[a] = v;
            else if (k == QLatin1String("D"))
                v = flussoA[a] + flussoB[a] + flussoC[a];
            else if (k == QLatin1String("E"))
                // The previous year's opening cash: its detail lines, or the total carried alone.
                v = a == 0 ? cassaInizio : lInizioSolo ? m_nInizioPrecedente : v;
            else if (k == QLatin1String("F"))
                v = a == 0 ? cassaFine : lConPrecedente ? cassaInizio : Importo();
        }
    }
}

Importo ModelloRendiconto::EffettoCambi() const
{
    // A statement without a DC line has no exchange effect and returns the default Importo.
    const int i = IndiceCodice(righe, QStringLiteral("DC"));
    return i >= 0 ? righe[i].importi[0] : Importo();
}

RigheModello ModelloRendiconto::RigheStampa() const
{
    // Works on a copy, so blanking and removing lines never touches the model.
    RigheModello r = righe;
    for (RigaModello& l : r)
        l.aVuoto[1] = !lConPrecedente;
    // A printed total is the sum of the lines printed above it.
    const int e = IndiceCodice(r, QStringLiteral("E"));
    // Example: previous-year details E.1 100 and E.2 50 under an E carried alone at 200 do not add
    // up. Every detail line is then blanked in that year, and E prints 200 by itself.
    if (e >= 0)
        for (int a = 0; a < 2; ++a)
            if (SommaSottostanti(r, e, a, true) != r[e].importi[size_t(a)])
                for (RigaModello& l : r)
                    if (DettaglioCassaIniziale(l))
                        l.aVuoto[size_t(a)] = true;
    // Only detail lines blank in both years are dropped; other blank lines keep their place.
    r.removeIf([](const RigaModello& l) { return DettaglioCassaIniziale(l) && l.aVuoto[0] && l.aVuoto[1]; });
    return r;
}

bool ModelloRendiconto::PrelevaImportiBilancio()
{
    bool lScritto = false;
    // Each pair writes every line with its code, not only the first. Codes absent from the loaded
    // method's lines, such as the indirect lines in the direct statement, are skipped.
    for (const auto& [cCodice, nValore] : ValoriPrelievoBilancio())
        for (RigaModello& r : righe)
            if (r.cCodice == cCodice) {
                ScriviAttuale(r, nValore);
                lScritto = true;
            }
    return lScritto;
}

bool ModelloRendiconto::ImportaAnnoPrecedente(const QString& cConnessione)
{
    QHash<QString, Importo> precedenti;
    // Rows arrive by schedule and then in insertion order. Only the first amount seen for a tag,
    // compared lower-case, is kept, so a tag stored under 250 wins over the same tag under 251 or
    // 252.
    for (const QVariantList& v : LeggiRighe(cConnessione,
                                            QStringLiteral("SELECT CodTagTo, Importo FROM NIUfficiale WHERE NumeroScheda IN (250, 251, 252) "
                                                           "AND ifnull(CodTagTo, '') <> '' ORDER BY NumeroScheda, rowid"))) {
        const QString k = v.value(0).toString().toLower();
        if (!precedenti.contains(k))
            precedenti.insert(k, Importo::DaVariant(v.value(1)));
    }
    bool lScritto = false;
    // Lines whose tag the previous year does not hold keep their previous amount.
    for (RigaModello& r : righe) {
        const auto it = precedenti.constFind(r.cTag.toLower());
        if (r.cTag.isEmpty() || it == precedenti.cend())
            continue;
        r.importi[1] = *it;
        lScritto = true;
    }
    // Rereads the carried opening cash from the new previous column. lConPrecedente changes only
    // at the next Ricalcola.
    LeggiInizioPrecedente();
    return lScritto;
}

void ModelloRendiconto::ImportaRigheDiretto(const QList<std::pair<int, Importo>>& aRighe)
{
    QMap<int, Importo> somme;
    // Amounts of the same row add up. Example: rows 8 (100), 9 (40) and 8 (10) give 150 for row 8.
    for (const auto& [nRiga, nImporto] : aRighe)
        somme[nRiga == 9 ? 8 : nRiga] += nImporto;
    // The zeroing comes before any sum is written, so lines left with an empty cTipo that no row
    // reaches end at zero.
    for (RigaModello& r : righe)
        if (r.cTipo.isEmpty())
            ScriviAttuale(r, Importo());
    // QMap walks the rows in ascending order, and row 0 is never written. break stops at the first
    // linked line, so a later line with the same row number keeps its zero.
    for (auto it = somme.cbegin(); it != somme.cend(); ++it)
        for (RigaModello& r : righe)
            if (it.key() != 0 && r.nRigaDiretto == it.key()) {
                ScriviAttuale(r, Arrotonda(it.value(), 0));
                break;
            }
}

bool ModelloRendiconto::Salva(bool lConferma) const
{
    // Both flags give 250, direct only 251 and indirect only 252. A line with neither flag keeps
    // ScritturaRiga's default nScheda.
    const auto scrittura = [](const RigaModello& r) {
        ScritturaRiga s;
        if (r.lDiretto && r.lIndiretto)
            s.nScheda = SCHEDA_RENDICONTO_ENTRAMBI;
        else if (r.lDiretto)
            s.nScheda = SCHEDA_RENDICONTO_DIRETTO_NI;
        else if (r.lIndiretto)
            s.nScheda = SCHEDA_RENDICONTO_INDIRETTO_NI;
        s.nImporto = r.importi[0];
        s.nImportoPrec = r.importi[1];
        return s;
    };
    // The confirmation tag is passed only with lConferma, and an empty string otherwise.
    return SalvaRigheModello(righe, scrittura,
                             {SCHEDA_RENDICONTO_ENTRAMBI, SCHEDA_RENDICONTO_DIRETTO_NI, SCHEDA_RENDICONTO_INDIRETTO_NI},
                             lConferma ? TagConfermaRendiconto(nMetodo) : QString());
}

QStringList RigheDaCompletare(const RigheModello& righe)
{
    // Codes the balance-sheet fill writes. The list leaves these out, except A.2.1, which gets a
    // note.
    QSet<QString> prelevate;
    for (const auto& p : ValoriPrelievoBilancio())
        prelevate.insert(p.first);
    // Counts trimmed descriptions over all lines, headings included, to find those that need their
    // heading to be told apart.
    QHash<QString, int> volte;
    for (const RigaModello& r : righe)
        ++volte[r.cDescrizione.trimmed()];
    QStringList aRighe;
    for (int i = 0; i < righe.size(); ++i) {
        const RigaModello& r = righe[i];
        if (r.cTag.isEmpty() || r.Totale() || r.Titolo() || DettaglioCassaIniziale(r))
            continue;
        QString cRiga = r.cDescrizione.trimmed();
        if (r.cCodice == QLatin1String("A.2.1"))
            cRiga += QStringLiteral(" (prelevati B.12 e B.13: aggiungere l'accantonamento al TFR, B.9.c)");
        else if (prelevate.contains(r.cCodice))
            continue;
        // Example: two lines described X under headings H1 and H2 are listed as "H1: X" and "H2:
        // X". The heading is the nearest line above with a lower nLivello; with none, the
        // description stands alone.
        if (volte.value(r.cDescrizione.trimmed()) > 1)
            for (int j = i - 1; j >= 0; --j)
                if (righe[j].nLivello < r.nLivello) {
                    cRiga = righe[j].cDescrizione.trimmed() + QStringLiteral(": ") + cRiga;
                    break;
                }
        aRighe << cRiga;
    }
    return aRighe;
}

bool ChiediPrelievoBilancio(ModelloRendiconto& m)
{
    const QString cTitolo = QStringLiteral("Preleva importi anno attuale");
    // Nothing is written unless the user answers yes.
    if (MostraMessaggio(QStringLiteral("Si sta procedendo all'importazione dei dati dal presente Quadrelvisto.") + CRLF + AVVERTENZA + CRLF
                            + QStringLiteral("Vuoi continuare?"),
                        msSINO | msDomanda, cTitolo)
        != mrSI)
        return false;
    LasciaPassareEventi();
    const bool lScritto = m.PrelevaImportiBilancio();
    // What the fill cannot know from the balance sheet is left to the user: say what.
    const QStringList aRighe = RigheDaCompletare(m.righe);
    if (!aRighe.isEmpty())
        MostraMessaggio(QStringLiteral("Importi prelevati dal bilancio e dai prospetti delle immobilizzazioni.") + CRLF
                            + QStringLiteral("Restano da inserire a mano, se presenti, gli importi delle righe:") + CRLF
                            + QStringLiteral("- ") + aRighe.join(CRLF + QStringLiteral("- ")),
                        msInformazione, cTitolo);
    return lScritto;
}

bool CaricaAnnoPrecedente(ModelloRendiconto& m)
{
    // The previous year is the one whose end date, compared as yyyy-MM-dd text on its first ten
    // characters, is the day before this year's start. Without such a year nothing is asked or
    // changed.
    const QDate dPrecedente = DittaInLinea().dInizioEsercizio.addDays(-1);
    const QList<QVariantList> r = LeggiRighe(DB_DATI_GENERALI,
                                             QStringLiteral("SELECT Codice FROM ElencoEsercizi WHERE substr(FineEsercizio, 1, 10) = ?"),
                                             {dPrecedente.toString(Qt::ISODate)});
    if (r.isEmpty()) {
        MostraMessaggio(QStringLiteral("L'esercizio precedente non è presente. NON è possibile importare automaticamente i dati!"),
                        msErrore, QStringLiteral("Preleva importi Anno Precedente"));
        return false;
    }
    const QString d = dPrecedente.toString(QStringLiteral("dd/MM/yyyy"));
    if (MostraMessaggio(QStringLiteral("Si sta procedendo all'importazione dei dati dal Quadrelvisto al ") + d + u'.' + CRLF + AVVERTENZA
                            + CRLF + QStringLiteral("Vuoi continuare?"),
                        msSINO | msDomanda, QStringLiteral("Preleva importi al ") + d + QStringLiteral(" (anno precedente)"))
        != mrSI)
        return false;
    LasciaPassareEventi();
    const QString cConnessione = DB_ESERCIZIO_PRECEDENTE;
    // The first matching year's code names the database. A failure to open throws before the model
    // is touched.
    if (!ApriDatabase(pDitta, QStringLiteral("Esercizio") + r.first().value(0).toString(), cConnessione))
        throw ErroreDatabase(0, QStringLiteral("Impossibile aprire l'esercizio ") + r.first().value(0).toString());
    bool lScritto = false;
    // The connection is closed on both paths, and a throw from the import is rethrown after
    // closing.
    try {
        lScritto = m.ImportaAnnoPrecedente(cConnessione);
    } catch (...) {
        ChiudiDatabase(cConnessione, false);
        throw;
    }
    ChiudiDatabase(cConnessione, false);
    return lScritto;
}

bool PrelevaRendicontoOstrel(ModelloRendiconto& m, const QString& cTitolo)
{
    const QString cTabella = QStringLiteral("RendicontoFinanziarioDiretto");
    const DittaInLineaRecord& ditta = DittaInLinea();
    // An empty path ends the command without any change.
    const QString cFile =
        CercaEsercizioEsterno(PROGRAMMA_CONTABILITA, ditta.cDittaCodice, ditta.cEsercizioCodice, cTitolo, msErrore);
    if (cFile.isEmpty())
        return false;
    // The rows are read whole before anything changes: a failed read leaves the statement as it was.
    QList<std::pair<int, Importo>> aRighe;
    {
        // The archive lives only in this block, so it is released before the user is asked
        // anything.
        const std::unique_ptr<ArchivioEsterno> a = ApriArchivioEsterno(cFile, DB_ESERCIZIO);
        if (!a->HaTabella(cTabella)) {
            MostraMessaggio(QStringLiteral("Tabella RendicontoFinanziarioDiretto inesistente! Occorre elaborare da Ostrel."), msOK, QString());
            return false;
        }
        // Debit and credit of each record are added into one amount for its row number.
        for (const QVariantList& v : a->Righe(cTabella, {QStringLiteral("RigaRendiconto"), QStringLiteral("ImportoDare"),
                                                         QStringLiteral("ImportoAvere")}))
            aRighe.append({v.value(0).toInt(), Importo::DaVariant(v.value(1)) + Importo::DaVariant(v.value(2))});
    }
    // An empty table is reported after the archive is released and before the confirmation.
    if (aRighe.isEmpty()) {
        MostraMessaggio(QStringLiteral("Tabella RendicontoFinanziarioDiretto vuota! Occorre elaborare da Ostrel."), msOK, QString());
        return false;
    }
    const QString cAnno = ditta.dFineEsercizio.toString(QStringLiteral("yyyy"));
    if (MostraMessaggio(QStringLiteral("Questa funzione preleva dalla contabilità Ostrel i dati dell'anno ") + cAnno + u'.' + CRLF
                            + AVVERTENZA + CRLF + QStringLiteral("Vuoi continuare?"),
                        msSINO | msDomanda, QStringLiteral("Ripresa valori dell'anno ") + cAnno + QStringLiteral(" (anno attuale)"))
        != mrSI)
        return false;
    LasciaPassareEventi();
    // The wait window is closed whether the import returns or throws.
    FinestraAttesa& attesa = AttesaCorrente();
    attesa.Msg(QStringLiteral("Attendere prego, elaborazione in corso..."), false, 2);
    attesa.Mostra();
    LasciaPassareEventi();
    try {
        m.ImportaRigheDiretto(aRighe);
    } catch (...) {
        attesa.Chiudi();
        throw;
    }
    attesa.Chiudi();
    return true;
}

} // namespace qv
