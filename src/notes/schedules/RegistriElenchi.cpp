/*
 * Renders the registers of holdings, partners and leasing contracts as RTF fragments and stores
 * each fragment on its register's Macro row; the stored fragment is also wrapped as an A4 document
 * for preview. Each register reads its table in a fixed order and emits one table block per
 * record. User text first passes through Utente, then the cell builder escapes it, and
 * RipristinaSegni turns the private-use marks back into paragraph breaks and literal backslashes.
 */
#include "notes/schedules/RegistriElenchi.h"

#include "core/kxDatabase.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRichText.h"
#include "core/kxRighe.h"
#include "stampa/TestiStampa.h"

#include <QDate>

#include <algorithm>

namespace qv {

namespace {

const QString CRLF = QStringLiteral("\r\n");
// PAR closes a paragraph outside the cells and replaces SEGNO_PAR inside them.
const QString PAR = QStringLiteral(" \\par") + CRLF;

// Marks that the cell builder escapes like any other character and that are put back once the
// cell is built: a paragraph break, and a backslash typed by the user (so that nothing typed
// can pass as a control word).
constexpr char16_t SEGNO_PAR = 0xE000;
constexpr char16_t SEGNO_BARRA = 0xE001;

// The heading of the holdings of a kind.
QString TitoloPartecipazioni(int nTipo)
{
    // Kind 0, a null kind read as 0, and any other value share the last heading.
    switch (nTipo) {
    case 1: return QStringLiteral("Partecipazioni in imprese controllate");
    case 2: return QStringLiteral("Partecipazioni in imprese collegate");
    default: return QStringLiteral("Altre partecipazioni");
    }
}

// The mark as the escaper writes it, which is what RipristinaSegni must look for.
QString SegnoEscapato(char16_t c) { return RtfTesto(QString(QChar(c))); }

// A text typed by the user, ready for the cell builder.
QString Utente(const QString& c)
{
    QString r = c;
    // Marks already in the user's text are dropped so they cannot turn into breaks or backslashes;
    // then each backslash becomes SEGNO_BARRA. Example: a\b becomes a, mark, b, and ends up as the
    // escaped pair a\\b, a literal backslash in RTF.
    r.remove(QChar(SEGNO_PAR));
    r.replace(QChar(SEGNO_BARRA), QString());
    r.replace(u'\\', QChar(SEGNO_BARRA));
    return r;
}

QString RipristinaSegni(QString r)
{
    // Breaks become PAR, and backslash marks become the RTF escape for a literal backslash.
    r.replace(SegnoEscapato(SEGNO_PAR), PAR);
    r.replace(SegnoEscapato(SEGNO_BARRA), QStringLiteral("\\\\"));
    return r;
}

// One record as a table of one row and one cell, 100 mm wide, centred, with borders.
QString BloccoUnaCella(const QString& cTesto)
{
    QList<qint32> l{0, 100};
    const QString r = RtfDefinisciRiga(l, {QString(), cTesto}, {QString(), RtfASinistra()}, true, 0);
    // Marks are restored across the whole built row, so text from Utente gets its breaks and
    // backslashes back.
    return RipristinaSegni(r) + RtfFineParagrafo(true);
}

// An amount as the prints write it, with cents only when it has them.
int Decimali(Importo v) { return v.Decimillesimi() % Importo::SCALA == 0 ? 0 : 2; }
QString Euro(Importo v) { return TestoValutaStampa(v, Decimali(v)); }
QString Percento(Importo v) { return v.Formato(2, false); }
// An invalid date prints as nothing.
QString DataBreve(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

QString ProspettoPartecipazioniRtf(const QString& db)
{
    QString r;
    const QString sep(QChar{SEGNO_PAR});
    int nTipo = -1;
    // ifnull sorts rows with no kind together with kind 0, matching toInt of a null Tipo, so they
    // fall under the others heading.
    for (const RigaCampi& x : LeggiRigheCampi(db, QStringLiteral("SELECT * FROM Partecipazioni ORDER BY ifnull(Tipo, 0), "
                                                                 "RagioneSociale, ID"))) {
        // A heading before the holdings of each kind.
        const int nTipoRiga = x[QStringLiteral("Tipo")].toInt();
        // nTipo starts at -1, so the first record always gets a heading, and ordering by kind
        // keeps each heading to one.
        if (nTipoRiga != nTipo) {
            nTipo = nTipoRiga;
            r += RtfGrassetto(1) + RtfTesto(TitoloPartecipazioni(nTipo)) + RtfGrassetto(0) + PAR;
        }
        // User fields go through Utente since they end up inside the cell.
        auto testo = [&](const char* c) { return Utente(x.Testo(QString::fromLatin1(c))); };
        auto importo = [&](const char* c) { return x.Ammontare(QString::fromLatin1(c)); };
        QString t = RtfGrassetto(1) + QStringLiteral("Denominazione: ") + RtfGrassetto(0) + testo("RagioneSociale");
        if (!testo("Sede").isEmpty())
            t += sep + QStringLiteral("Sede: ") + testo("Sede");
        // The tax line needs both codes.
        if (!testo("CodiceFiscale").isEmpty() && !testo("PartitaIva").isEmpty())
            t += sep + QStringLiteral("Codice fiscale / Partita Iva: ") + testo("CodiceFiscale") + u' ' + testo("PartitaIva");
        if (!importo("CapitaleSociale").Zero())
            t += sep + QStringLiteral("Capitale sociale: ") + Euro(importo("CapitaleSociale"));
        if (!importo("PatrimonioNetto").Zero())
            t += sep + QStringLiteral("Patrimonio netto: ") + Euro(importo("PatrimonioNetto"));
        if (!importo("UtilePerditaEsercizio").Zero())
            t += sep + QStringLiteral("Utile o perdita di esercizio: ") + Euro(importo("UtilePerditaEsercizio"));
        // The section heading depends on the sum of the three figures, while each line below is
        // tested on its own.
        if (!(importo("ValoreDiBilancio") + importo("QuoteAzioniPossedute") + importo("Percentuale")).Zero())
            t += sep + RtfGrassetto(1) + QStringLiteral("Dati sulla partecipazione") + RtfGrassetto(0);
        if (!importo("ValoreDiBilancio").Zero())
            t += sep + QStringLiteral("Valore di bilancio: ") + Euro(importo("ValoreDiBilancio"));
        if (!importo("QuoteAzioniPossedute").Zero())
            t += sep + QStringLiteral("Quote o azioni possedute: ") + Euro(importo("QuoteAzioniPossedute"));
        if (!importo("Percentuale").Zero())
            t += sep + QStringLiteral("Percentuale: ") + Percento(importo("Percentuale")) + u'%';
        if (!testo("UlterioreDescrizione").isEmpty())
            t += sep + testo("UlterioreDescrizione");
        r += BloccoUnaCella(t);
    }
    return r;
}

QString ProspettoSociRtf(const QString& db)
{
    QString r;
    const QString sep(QChar{SEGNO_PAR});
    for (const RigaCampi& x : LeggiRigheCampi(db, QStringLiteral("SELECT * FROM Soci ORDER BY NumeroOrdine, ID"))) {
        auto testo = [&](const char* c) { return Utente(x.Testo(QString::fromLatin1(c))); };
        QString t;
        if (!testo("CodiceFiscale").isEmpty()) {
            t += testo("CodiceFiscale");
            if (!testo("Chiave").isEmpty())
                t += QStringLiteral(" - ");
        }
        // Surname and name when a surname exists, the company name otherwise.
        t += testo("Cognome").isEmpty() ? testo("RagioneSociale") : testo("Cognome") + u' ' + testo("Nome");
        const QDate dNascita = x.Data(QStringLiteral("DataNascita"));
        if (dNascita.isValid())
            t += sep + DataBreve(dNascita);
        if (!testo("ComuneNascita").isEmpty())
            t += QStringLiteral("  ") + testo("ComuneNascita");
        const QDate dInizio = x.Data(QStringLiteral("DataInizio")), dFine = x.Data(QStringLiteral("DataFine"));
        // A period line with only one valid date shows just that side; for example, only the start
        // date gives dal followed by that date.
        if (dInizio.isValid() || dFine.isValid()) {
            t += sep + QStringLiteral("Periodo di partecipazione: ");
            if (dInizio.isValid())
                t += QStringLiteral("dal ") + DataBreve(dInizio);
            if (dFine.isValid())
                t += QStringLiteral(" al ") + DataBreve(dFine);
        }
        const Importo q = x.Ammontare(QStringLiteral("Quota"));
        // A raw CRLF is not a break in RTF, so the quota stays in the same paragraph after two
        // spaces.
        if (!q.Zero())
            t += QStringLiteral("  ") + CRLF + QStringLiteral("Quota: ") + Euro(q);
        r += BloccoUnaCella(t);
    }
    return r;
}

QString ProspettoLeasingRtf(const QString& db)
{
    QString r;
    const QStringList allinea{QString(), RtfASinistra(), RtfADestra()};
    for (const RigaCampi& x : LeggiRigheCampi(db, QStringLiteral("SELECT * FROM Leasing ORDER BY NumeroOrdine, ID"))) {
        // Cents on every amount of a contract when one of them has them.
        int nDecimali = 0;
        // Example: a cost of 1200.50 with every other amount whole prints all six amounts of that
        // contract with two decimals.
        for (const char* c : {"ValoreCanoni", "OnereFinanziario", "Ammortamenti", "ValoreCosto", "FondoAmmortamento", "ValoreBilancio"})
            nDecimali = std::max(nDecimali, Decimali(x.Ammontare(QString::fromLatin1(c))));
        auto importo = [&](const char* c) { return TestoImportoStampa(x.Ammontare(QString::fromLatin1(c)), nDecimali); };
        // Description and contract number sit outside any cell, so they are escaped directly with
        // RtfTesto, without the marks.
        r += RtfGrassetto(1) + RtfTesto(x.Testo(QStringLiteral("Descrizione"))) + PAR;
        r += RtfGrassetto(0) + QStringLiteral("Contratto leasing nr. ") + RtfTesto(x.Testo(QStringLiteral("NumeroContrattoLeasing")))
             + QStringLiteral(" del ") + DataBreve(x.Data(QStringLiteral("DataContratto"))) + PAR;
        // Annotations go through Utente because their marks are restored like the others in a
        // cell; their row has an empty value column.
        const QList<std::pair<QString, QString>> righe{
            {QStringLiteral("Durata del contratto"), QString::number(x[QStringLiteral("DurataContratto")].toLongLong())},
            {QStringLiteral("Valore canoni non scaduti"), importo("ValoreCanoni")},
            {QStringLiteral("Onere finanziario effettivo"), importo("OnereFinanziario")},
            {QStringLiteral("Ammortamenti virtuali e rettifiche di valore"), importo("Ammortamenti")},
            {QStringLiteral("Costo sostenuto dalla società di leasing"), importo("ValoreCosto")},
            {QStringLiteral("Fondo ammortamento virtuale"), importo("FondoAmmortamento")},
            {QStringLiteral("Saggio di interesse effettivo"),
             Percento(x.Ammontare(QStringLiteral("PercentualeInteresse"))) + QStringLiteral(" %")},
            {QStringLiteral("Valore di bilancio"), importo("ValoreBilancio")},
            {Utente(x.Testo(QStringLiteral("Annotazioni"))), QString()},
        };
        QList<qint32> l{0, 70, 30};
        // Only the first line defines the row layout; the others reuse it as data rows, all with
        // left labels and right values.
        r += RipristinaSegni(RtfDefinisciRiga(l, {QString(), righe[0].first, righe[0].second}, allinea, true, 0));
        for (qsizetype i = 1; i < righe.size(); ++i)
            r += RipristinaSegni(RtfRigaDati({QString(), righe[i].first, righe[i].second}, allinea));
        r += RtfFineParagrafo(true);
    }
    return r;
}

QString ProspettoRegistroRtf(Specie s, const QString& db)
{
    switch (s) {
    case Specie::Partecipazioni: return ProspettoPartecipazioniRtf(db);
    case Specie::Soci: return ProspettoSociRtf(db);
    case Specie::Leasing: return ProspettoLeasingRtf(db);
    default: return QString();
    }
}

void ScriviProspettoRegistro(const DefinizioneElenco& d, const QString& db)
{
    // A definition without a macro code writes nothing.
    if (d.cCodiceMacro.isEmpty())
        return;
    const QString cRtf = ProspettoRegistroRtf(d.specie, db);
    // Only leasing also sets PresenzaRighe, which is true when at least one contract was rendered,
    // since each contract adds text.
    if (d.specie == Specie::Leasing)
        EseguiSQL(db, QStringLiteral("UPDATE Macro SET ProspettoRtf = ?, PresenzaRighe = ? WHERE CodiceMacro = ?"),
                  {cRtf, !cRtf.isEmpty(), d.cCodiceMacro});
    else
        EseguiSQL(db, QStringLiteral("UPDATE Macro SET ProspettoRtf = ? WHERE CodiceMacro = ?"), {cRtf, d.cCodiceMacro});
}

QString DocumentoAnteprimaRegistro(const QString& cCodiceMacro)
{
    const auto r = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT ProspettoRtf FROM Macro WHERE CodiceMacro = ?"), {cCodiceMacro});
    // With no Macro row the preview is an empty A4 document.
    return RtfDocumentoA4(r ? r->Testo(QStringLiteral("ProspettoRtf")) : QString());
}

} // namespace qv
