#include "imports/ContiImportati.h"

#include "balance/ArchivioBilancio.h"
#include "core/kxChiaveTesto.h"
#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "core/mConfermaScheda.h"
#include "imports/ParagrafiInSospeso.h"
#include "notes/TestiParagrafo.h"
#include "notes/schedules/DefinizioniElenchi.h"
#include "notes/schedules/RegistriElenchi.h"
#include "notes/schedules/SchedeImportate.h"

#include <QSet>

namespace qv {

QSet<QString> ColonneTabella(const QString& db, const QString& cTabella)
{
    QSet<QString> c;
    for (const QVariantList& r : LeggiRighe(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {cTabella}))
        c.insert(r.value(0).toString().toUpper());
    return c;
}

namespace {

// The columns of r the table has, with their values.
std::pair<QStringList, QVariantList> Presenti(const RigaImportata& r, const QSet<QString>& colonne)
{
    std::pair<QStringList, QVariantList> p;
    for (qsizetype i = 0; i < r.Colonne().size(); ++i)
        if (colonne.contains(r.Colonne()[i].toUpper())) {
            p.first << r.Colonne()[i];
            p.second << r.Valori()[i];
        }
    return p;
}

QString TestoInserimento(const QString& cTabella, const QStringList& colonne)
{
    // With no column present a row is still added, filled with the table's defaults.
    if (colonne.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(cTabella);
    // For example columns A and B give "INSERT INTO T (A,B) VALUES (?,?)".
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(cTabella, colonne.join(u','), QStringList(colonne.size(), QStringLiteral("?")).join(u','));
}

void Inserisci(const QString& db, const QString& cTabella, const QStringList& colonne, const QVariantList& valori)
{
    EseguiSQL(db, TestoInserimento(cTabella, colonne), valori);
}

// The rows of the lists go to a few tables, row after row with the same columns: of each
// table its columns, whether it has a column of a given name, and the insert of the last
// row's columns are worked out once.
class InserimentiElenchi {
public:
    // Only a reference to the connection name is kept, so that name must outlive the object.
    explicit InserimentiElenchi(const QString& db) : m_db(db) {}
    void Inserisci(const RigaElencoImportata& r)
    {
        auto it = m_tabelle.find(r.cTabella);
        if (it == m_tabelle.end())
            it = m_tabelle.insert(r.cTabella, {ColonneTabella(m_db, r.cTabella), {}, {}, {}});
        Tabella& t = *it;
        QStringList colonne;
        QVariantList valori;
        for (qsizetype i = 0; i < r.riga.Colonne().size(); ++i) {
            const QString& c = r.riga.Colonne()[i];
            auto p = t.presenti.constFind(c);
            if (p == t.presenti.cend())
                p = t.presenti.insert(c, t.colonne.contains(c.toUpper()));
            if (*p) {
                colonne << c;
                valori << r.riga.Valori()[i];
            }
        }
        // The statement is rebuilt only when this row's kept columns differ from the previous
        // row's.
        if (t.cSql.isEmpty() || colonne != t.ultime) {
            t.cSql = TestoInserimento(r.cTabella, colonne);
            t.ultime = colonne;
        }
        EseguiSQL(m_db, t.cSql, valori);
    }

private:
    struct Tabella {
        QSet<QString> colonne;             // in upper case
        QHash<ChiaveTesto, bool> presenti; // by a column's name as the rows give it
        QStringList ultime;
        QString cSql;
    };
    const QString& m_db;
    QHash<ChiaveTesto, Tabella> m_tabelle;
};

void ScriviTabella(const QString& db, const TabellaImportata& t)
{
    const QSet<QString> colonne = ColonneTabella(db, t.cTabella);
    if (t.lSostituisci) {
        // Replace mode deletes every existing row first, so an empty list leaves the table empty.
        EseguiSQL(db, QStringLiteral("DELETE FROM ") + t.cTabella);
        for (const RigaImportata& r : t.righe) {
            const auto [c, v] = Presenti(r, colonne);
            Inserisci(db, t.cTabella, c, v);
        }
        return;
    }
    // Outside replace mode only the first row counts, and an empty list changes nothing.
    if (t.righe.isEmpty())
        return;
    const auto [c, v] = Presenti(t.righe.first(), colonne);
    const QList<QVariantList> prima =
        LeggiRighe(db, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(t.cTabella));
    // An empty table gets the row inserted; otherwise the values update the row with the lowest
    // rowid.
    if (prima.isEmpty()) {
        Inserisci(db, t.cTabella, c, v);
    } else if (!c.isEmpty()) {
        QStringList assegna;
        for (const QString& n : c)
            assegna << n + QStringLiteral(" = ?");
        EseguiSQL(db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(t.cTabella, assegna.join(u',')),
                  QVariantList(v) << prima.first().value(0));
    }
}

void ScriviNote(const QString& db, const NoteImportate& n)
{
    if (n.lPrelevate)
        EseguiSQL(db, QStringLiteral("DELETE FROM NIUfficiale WHERE ifnull(FlagOstrel, 0) <> 0"));
    ScriviValoriNI(db, n.valori);
    if (n.lPrelevate) {
        QSet<QString> fatti;
        for (const ValoreNIInScheda& v : n.valori) {
            // Each tag is marked once, even when several values carry it.
            if (fatti.contains(v.valore.cTag))
                continue;
            fatti.insert(v.valore.cTag);
            if (const std::optional<qint64> id = RigaUtenteNI(db, v.valore.cTag))
                EseguiSQL(db, QStringLiteral("UPDATE NIUfficiale SET FlagOstrel = 1 WHERE ID = ?"), {*id});
        }
    }
    InserimentiElenchi elenchi(db);
    for (const RigaElencoImportata& r : n.righe)
        elenchi.Inserisci(r);
    for (const NoteImportate::Eccezione& e : n.eccezioni)
        ScriviEccezioneNI(db, e.cTag, e.nScheda, e.importo);
    for (const auto& [nScheda, d] : n.dateCoordinamento)
        ScriviDateCoordinamento(db, nScheda, d);
    // The documents embed the registers through their fragments: they follow the rows.
    if (n.lComplete && EsisteTabella(db, QStringLiteral("Macro")))
        for (const char* c : {"frmPartecipazioni", "frmSoci"})
            if (const DefinizioneElenco* d = DefinizioneElencoDiForm(QString::fromLatin1(c)))
                ScriviProspettoRegistro(*d, db);
}

} // namespace

namespace {

qsizetype Indice(const QStringList& colonne, const QString& cColonna)
{
    // Names equal without regard to case have the same length.
    for (qsizetype i = 0; i < colonne.size(); ++i)
        if (colonne[i].size() == cColonna.size() && colonne[i].compare(cColonna, Qt::CaseInsensitive) == 0)
            return i;
    // Valore passes -1 to QList::value, which then gives a default QVariant for a column that is
    // not there.
    return -1;
}

} // namespace

void RigaImportata::Imposta(const QString& cColonna, const QVariant& v)
{
    const qsizetype i = Indice(m_colonne, cColonna);
    if (i >= 0) {
        // A name that matches without regard to case keeps its first spelling and only its value
        // changes.
        m_valori[i] = v;
    } else {
        m_colonne << cColonna;
        m_valori << v;
    }
}

QVariant RigaImportata::Valore(const QString& cColonna) const
{
    return m_valori.value(Indice(m_colonne, cColonna));
}

EsitoContiImportati ScriviContiImportati(const ContiImportati& c, const DestinazioneConti& d)
{
    const QString& db = d.cConnessione;
    EsitoContiImportati esito;
    Transazione t(db);
    for (const QString& cTabella : c.aTabelleDaSvuotare)
        if (EsisteTabella(db, cTabella))
            EseguiSQL(db, QStringLiteral("DELETE FROM ") + cTabella);
    for (const TabellaImportata& a : c.anagrafica)
        ScriviTabella(db, a);

    const BilancioImportato& b = c.bilancio;
    // The balance is written even when it has no amounts, if either year is to be reset to zero.
    const bool lBilancio = !b.Vuoto() || b.lAzzeraAttuale || b.lAzzeraPrecedente;
    BilancioCollocato collocato;
    if (lBilancio) {
        collocato = CollocaBilancio(b, LeggiPianoConti(db));
        ScriviBilancioCollocato(collocato, db);
        // When no balance is written, collocato stays default-built and is still passed to
        // VerificaCalcolati below.
        esito.nonCollocati = collocato.nonCollocati;
    }
    ScriviNote(db, c.note);
    // The totals and the derived rows, from the lines and the notes now written.
    if (lBilancio || !c.note.valori.isEmpty())
        VerificaCalcolati(collocato, RicalcolaBilancio(db, collocato.tenuti), &esito.nonCollocati);
    if (c.note.lComplete)
        AggiornaConfermeSchede(db);
    for (const ParagrafoImportato& p : c.note.paragrafi)
        if (!TestoVuoto(p.cTesto))
            ScriviConfermaNI(p.cTag, true, db);
    // The paragraphs are prepared only when a company folder is given.
    if (!c.note.paragrafi.isEmpty() && !d.cCartellaDitta.isEmpty())
        esito.dopoConferma = PreparaParagrafiImportati(c.note.paragrafi, d.cCartellaDitta, d.cEsercizio, db);
    // Nothing is confirmed until this point, so an exception thrown by any earlier step skips the
    // confirmation.
    t.Conferma();
    return esito;
}

QString MessaggioNonCollocati(const QList<ImportoNonCollocato>& a)
{
    // An empty list gives an empty message, so the caller can show nothing.
    if (a.isEmpty())
        return {};
    return QStringLiteral("ATTENZIONE: i seguenti importi non sono stati riportati nel bilancio come letti; "
                          "verificarli e inserirli a mano dove occorre:\r\n") +
           DescrizioneNonCollocati(a);
}

} // namespace qv
