// The recordsets by name: opening (a missing table recreated when asked), the collection,
// and the shorthands on a recordset by name.
#include "core/kxRecordsetInterno.h"

#include "core/kxChiaveTesto.h"
#include "core/kxMessaggio.h"
#include "core/schema/MotoreStrutture.h"

#include <QHash>

namespace qv {

using namespace interno;

// Friend of Recordset that lets the opening code below reach its private constructor, fields and
// Leggi.
struct RecordsetAccesso {
    static std::unique_ptr<Recordset> Nuovo() { return std::unique_ptr<Recordset>(new Recordset()); }
    static void Imposta(Recordset& r, const QString& cNome, const QString& cSorgente, const QString& cConnessione,
                        const QVariantList& parametri, bool lSolaLettura, std::shared_ptr<Connessione> conn)
    {
        r.m_cNome = cNome;
        r.m_cSorgente = cSorgente;
        r.m_cConnessione = cConnessione;
        // A bare table name becomes a statement over the whole table; the source text itself is
        // kept unchanged in m_cSorgente.
        r.m_cSql = IstruzioneDi(cSorgente);
        r.m_parametri = parametri;
        r.m_lSolaLettura = lSolaLettura;
        r.m_conn = std::move(conn);
    }
    static bool Leggi(Recordset& r, int* pNumero, QString* pErrore, QString* pTabella)
    {
        return r.Leggi(pNumero, pErrore, pTabella);
    }
};

namespace {

// A missing table is recreated from its declaration.
bool CreazionePredefinita(const QString& cConnessione, const QString& cTabella)
{
    return RicreaTabella(interno::Sqlite(cConnessione), cTabella);
}

// One state per process, made on first use by Stato(), holding every open recordset, the current
// name and the last opening's error.
struct StatoRecordset {
    QHash<ChiaveTesto, std::shared_ptr<Recordset>> aperti;
    QString cCorrente;
    QString cUltimoErrore;
    // The last recordset found by name, as the caller spelled it: a run of calls on one
    // recordset finds it without folding the name's case.
    QString cUltimo;
    // Points into a shared_ptr held by aperti, so it is valid only while that entry stays;
    // ChiudiRecordset resets it.
    Recordset* pUltimo = nullptr;
    CreazioneTabella crea = CreazionePredefinita;
};

StatoRecordset& Stato()
{
    static StatoRecordset s;
    return s;
}

// Case folding makes "Clienti" and "CLIENTI" the same key, so they name one recordset.
QString Chiave(const QString& c) { return c.toCaseFolded(); }

QString NomeOCorrente(const QString& cNome) { return cNome.isEmpty() ? Stato().cCorrente : cNome; }

bool Apri(const QString& cDatabase, const QString& cSql, const QVariantList& parametri, int nBlocco,
          const QString& cNome, bool lCreaTabella)
{
    // Without a name the statement text is the name, so opening the same unnamed statement twice
    // without closing it throws.
    const QString nome = cNome.isEmpty() ? cSql : cNome;
    auto& s = Stato();
    if (RecordsetAperto(nome))
        throw std::logic_error(QStringLiteral("Il recordset '%1' è ancora aperto.").arg(nome).toStdString());
    std::unique_ptr<Recordset> rs = RecordsetAccesso::Nuovo();
    // Only adLockReadOnly makes the recordset read-only; every other lock value, known or not,
    // leaves it writable.
    RecordsetAccesso::Imposta(*rs, nome, cSql, cDatabase, parametri, nBlocco == adLockReadOnly,
                              TrovaConnessione(cDatabase));
    int nErrore = 0;
    QString cErrore, cTabella;
    bool ok = false;
    // Leggi can fail by returning false or by throwing ErroreDatabase; both end in nErrore and
    // cErrore, while other exceptions pass to the caller.
    try {
        ok = RecordsetAccesso::Leggi(*rs, &nErrore, &cErrore, &cTabella);
    } catch (const ErroreDatabase& e) {
        nErrore = e.Numero();
        cErrore = e.Descrizione();
    }
    // Set from the first read, before any attempt to recreate a table.
    s.cUltimoErrore = ok ? QString() : cErrore;
    if (!ok) {
        if (!lCreaTabella)
            return false;
        // A retry needs Leggi to have named a missing table; otherwise the message below is shown
        // at once.
        if (!cTabella.isEmpty() && s.crea) {
            bool lCreata = false;
            try {
                lCreata = s.crea(cDatabase, cTabella);
            } catch (const ErroreDatabase& e) {
                nErrore = e.Numero();
                cErrore = e.Descrizione();
            } catch (const std::exception& e) {
                // A non-database exception gives only its text; nErrore keeps the number of the
                // failed read.
                cErrore = QString::fromUtf8(e.what());
            }
            if (lCreata) {
                try {
                    ok = RecordsetAccesso::Leggi(*rs, &nErrore, &cErrore, &cTabella);
                } catch (const ErroreDatabase& e) {
                    nErrore = e.Numero();
                    cErrore = e.Descrizione();
                }
            }
        }
        // Reached only with lCreaTabella, either when the table could not be recreated or when the
        // second read also failed.
        if (!ok) {
            MostraMessaggio(QStringLiteral("Errore nella creazione della tabella '%1'").arg(cSql) + u'\n' +
                                QStringLiteral("Errore %1 %2").arg(nErrore).arg(cErrore),
                            0, QString(), 0);
            return false;
        }
    }
    // Stored only after a successful read, so a failed opening leaves the name free and the
    // recordset is destroyed here.
    s.aperti.insert(Chiave(nome), std::shared_ptr<Recordset>(std::move(rs)));
    // Kept as spelled, not folded, so shorthands with an empty name pass this spelling to
    // colRecordset.
    s.cCorrente = nome;
    return true;
}

} // namespace

bool ApriRecordset(const QString& cDatabase, const QString& cSql, int /*nCursore*/, int nBlocco, const QString& cNome,
                   bool lCreaTabella)
{
    return Apri(cDatabase, cSql, {}, nBlocco, cNome, lCreaTabella);
}

bool ApriRecordsetParametri(const QString& cDatabase, const QString& cSql, int /*nCursore*/, int nBlocco,
                            const QString& cNome, bool lCreaTabella, const QVariantList& parametri)
{
    return Apri(cDatabase, cSql, parametri, nBlocco, cNome, lCreaTabella);
}

void ChiudiRecordset(const QString& cNome)
{
    auto& s = Stato();
    auto it = s.aperti.find(Chiave(cNome));
    if (it == s.aperti.end())
        throw ErroreDatabase(edElementoMancante, QStringLiteral("Il recordset '%1' non è aperto.").arg(cNome));
    s.aperti.erase(it);
    // Any close clears the current name, even when another recordset was current, and drops the
    // cached pointer that may refer to the freed one.
    s.cCorrente.clear();
    s.pUltimo = nullptr;
}

// An empty name is never open, whatever the table holds.
bool RecordsetAperto(const QString& cNome) { return !cNome.isEmpty() && Stato().aperti.contains(Chiave(cNome)); }

QString RecordsetCorrente() { return Stato().cCorrente; }

QString ErroreUltimaApertura() { return Stato().cUltimoErrore; }

Recordset& colRecordset(const QString& cNome)
{
    auto& s = Stato();
    // The shortcut compares with case: "clienti" after "Clienti" takes the hash lookup, which
    // finds the same recordset and recaches it.
    if (s.pUltimo && cNome == s.cUltimo)
        return *s.pUltimo;
    auto it = s.aperti.constFind(Chiave(cNome));
    if (cNome.isEmpty() || it == s.aperti.constEnd())
        throw ErroreDatabase(edElementoMancante, QStringLiteral("Il recordset '%1' non è aperto.").arg(cNome));
    s.cUltimo = cNome;
    s.pUltimo = it->get();
    return **it;
}

QStringList RecordsetAperti()
{
    QStringList l;
    for (const auto& r : std::as_const(Stato().aperti))
        l << r->Nome();
    l.sort(Qt::CaseInsensitive);
    return l;
}

// After any ChiudiRecordset the current name is empty, so an empty cNome makes colRecordset throw.
void AggiungiRecord(const QString& cNome) { colRecordset(NomeOCorrente(cNome)).AddNew(); }

void ModificaRecord(const QString&) {}

void AggiornaRecord(const QString& cNome) { colRecordset(NomeOCorrente(cNome)).Update(); }

bool CercaRecord(const QString& cCriterio, const QString& cNome)
{
    Recordset& rs = colRecordset(NomeOCorrente(cNome));
    // MoveFirst saves a pending change of the current row before the search starts.
    rs.MoveFirst();
    return rs.Find(cCriterio);
}

bool CercaRecordValore(const QString& cCampo, const QVariant& vValore, const QString& cNome)
{
    Recordset& rs = colRecordset(NomeOCorrente(cNome));
    rs.MoveFirst();
    return rs.Find(cCampo, vValore);
}

void ImpostaCreazioneTabellaMancante(CreazioneTabella f)
{
    Stato().crea = f ? std::move(f) : CreazioneTabella(CreazionePredefinita);
}

GuardiaRecordset::~GuardiaRecordset()
{
    // Only names still open are closed, so a name closed earlier by the caller does not make
    // ChiudiRecordset throw here.
    for (const QString& c : std::as_const(m_nomi))
        if (RecordsetAperto(c))
            ChiudiRecordset(c);
}

} // namespace qv
