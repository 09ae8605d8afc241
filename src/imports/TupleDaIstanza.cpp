#include "imports/TupleDaIstanza.h"

#include "core/kxDatabase.h"
#include "imports/ValoriXbrl.h"
#include "notes/schedules/DefinizioniSchede.h"
#include "core/kxRighe.h"

#include <algorithm>

namespace qv {

namespace {


// The families by group code, made from the schedule lists: each list's tuple joins the
// family of its code, in the lists' order.
const QList<FamigliaTuple>& FamiglieTuple()
{
    static const QList<FamigliaTuple> f = [] {
        QList<FamigliaTuple> l;
        for (const ElencoScheda& e : ElenchiSchede()) {
            auto it = std::find_if(l.begin(), l.end(), [&](const FamigliaTuple& a) { return a.cGruppo == e.cCodice; });
            if (it == l.end())
                l.append({e.cCodice, {e.tupla.cNome}, e.cTabella});
            else
                it->tuple << e.tupla.cNome;
        }
        return l;
    }();
    return f;
}

// The row of one tuple: columns and values in the order they were set; a later value of the
// same column replaces the earlier one.
class Riga {
public:
    void Imposta(const QString& cColonna, const QVariant& v)
    {
        const qsizetype i = m_colonne.indexOf(cColonna);
        if (i >= 0) {
            m_valori[i] = v;
        } else {
            m_colonne << cColonna;
            m_valori << v;
        }
    }
    void Inserisci(const QString& db, const QString& cTabella) const
    {
        const QString cSegnaposti = QStringList(m_colonne.size(), QStringLiteral("?")).join(u',');
        EseguiSQL(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(cTabella, m_colonne.join(u','), cSegnaposti),
                  m_valori);
    }
    void Aggiorna(const QString& db, const QString& cTabella, qint64 nId) const
    {
        QStringList assegna;
        for (const QString& c : m_colonne)
            assegna << c + QStringLiteral(" = ?");
        EseguiSQL(db, QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(cTabella, assegna.join(u',')),
                  QVariantList(m_valori) << nId);
    }
    bool Vuota() const { return m_colonne.isEmpty(); }
    QVariant Valore(const QString& cColonna) const { return m_valori.value(m_colonne.indexOf(cColonna)); }

private:
    QStringList m_colonne;
    QVariantList m_valori;
};

// The value of the fact f for the column of m, as the column keeps it.
QVariant ValoreColonna(const QString& cTabella, const ElementoColonna& m, const FattoXbrl& f)
{
    switch (m.tipo) {
    case TipoValore::Testo:
        return TestoImportato(f.cValore, LunghezzaColonna(cTabella, m.cColonna));
    case TipoValore::Importo:
    case TipoValore::Azioni:
    case TipoValore::Numero:
        return QVariant::fromValue(NumeroElemento(f.cNome, f.cValore));
    case TipoValore::Aliquota:
        return QVariant::fromValue(PercentualeElemento(f.cNome, f.cValore));
    case TipoValore::Data: {
        const QDate d = DataElemento(f.cNome, f.cValore);
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    }
    return {};
}

// Lists of one table that mark their rows in columns of their own (the other reserves and
// their availability) keep one item in one row carrying both marks. The row a tuple of such a
// list completes: the first, in ID order, of the same name (the tuple's first member) that
// lacks the list's mark; 0 when none, or when the list shares no row.
qint64 RigaCondivisa(const QString& db, const ElencoScheda& e, const Riga& riga)
{
    if (e.cColonnaTipo.isEmpty() || e.tupla.figli.isEmpty())
        return 0;
    const QString cNome = e.tupla.figli.first().cColonna;
    const QVariant nome = riga.Valore(cNome);
    if (nome.toString().trimmed().isEmpty())
        return 0;
    const QList<const ElencoScheda*> altre = ElenchiDiTabella(e.cTabella);
    const bool lCondivisa = std::any_of(altre.begin(), altre.end(), [&](const ElencoScheda* a) {
        return !a->cColonnaTipo.isEmpty() && a->cColonnaTipo != e.cColonnaTipo && !a->tupla.figli.isEmpty()
               && a->tupla.figli.first().cColonna == cNome;
    });
    if (!lCondivisa)
        return 0;
    const QList<QVariantList> r =
        LeggiRighe(db, QStringLiteral("SELECT ID FROM %1 WHERE %2 = ? AND ifnull(%3, 0) <> ? ORDER BY ID LIMIT 1")
                           .arg(e.cTabella, cNome, e.cColonnaTipo),
                   {nome, e.tipo});
    return r.isEmpty() ? 0 : r.first().value(0).toLongLong();
}

qint64 ContaRighe(const QString& db, const QString& cTabella)
{
    return LeggiRighe(db, QStringLiteral("SELECT count(*) FROM %1").arg(cTabella)).value(0).value(0).toLongLong();
}

// A new row of the list's table: its kind, for numbered lists the next order number and its
// label, then the tuple's members. Of an element only its first occurrence counts; an element
// held by two columns (a closing holding) is read at its first two occurrences, one of the
// year's end or duration going to the column of the year, any other to the previous year's.
void ImportaRiga(const QString& db, const ElencoScheda& e, const TuplaXbrl& t, const PeriodiXbrl& p)
{
    Riga riga;
    if (!e.cColonnaTipo.isEmpty())
        riga.Imposta(e.cColonnaTipo, e.tipo);
    if (e.lNumeraRighe) {
        const qint64 n = ContaRighe(db, e.cTabella) + 1;
        riga.Imposta(QStringLiteral("NumeroOrdine"), n);
        riga.Imposta(QStringLiteral("RagioneSociale"), QStringLiteral("Socio n. %1 importato automaticamente").arg(n));
    }
    QStringList letti;
    for (const ElementoColonna& m : e.tupla.figli) {
        if (letti.contains(m.cElemento))
            continue;
        letti << m.cElemento;
        QList<const ElementoColonna*> colonne;
        for (const ElementoColonna& c : e.tupla.figli)
            if (c.cElemento == m.cElemento)
                colonne << &c;
        qsizetype nLetti = 0;
        for (const FattoXbrl& f : t.aMembri) {
            if (f.cNome != m.cElemento)
                continue;
            const ElementoColonna* c = colonne.first();
            if (colonne.size() > 1) {
                const bool lAttuale = !f.cContesto.isEmpty() &&
                                      (f.cContesto == p.cIstanteAttuale || f.cContesto == p.cDurataAttuale);
                for (const ElementoColonna* a : colonne)
                    if ((a->periodo == PeriodoValore::FineEsercizioPrecedente) != lAttuale)
                        c = a;
            }
            riga.Imposta(c->cColonna, ValoreColonna(e.cTabella, *c, f));
            if (++nLetti == colonne.size())
                break;
        }
    }
    if (riga.Vuota())
        EseguiSQL(db, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(e.cTabella));
    else if (const qint64 nId = RigaCondivisa(db, e, riga))
        riga.Aggiorna(db, e.cTabella, nId);
    else
        riga.Inserisci(db, e.cTabella);
}

} // namespace

const FamigliaTuple* FamigliaDiGruppo(const QString& cGruppo)
{
    for (const FamigliaTuple& f : FamiglieTuple())
        if (f.cGruppo.compare(cGruppo, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool ImportaTuple(const IstanzaLetta& x, const QString& db, const QString& cGruppo, const QString& cTupla, QString* pErrore)
{
    const ElencoScheda* e = ElencoDiTupla(cTupla);
    if (!e || e->cCodice.compare(cGruppo, Qt::CaseInsensitive) != 0)
        return true;
    return EsitoImportazione(pErrore, [&] {
        for (const TuplaXbrl& t : x.Tuple(cTupla))
            ImportaRiga(db, *e, t, x.Periodi());
    });
}

bool ImportaTutteLeTuple(const IstanzaLetta& x, const QString& db, QString* pErrore)
{
    return EsitoImportazione(pErrore, [&] {
        for (const TuplaXbrl& t : x.TutteLeTuple())
            if (const ElencoScheda* e = ElencoDiTupla(t.cNome))
                ImportaRiga(db, *e, t, x.Periodi());
    });
}

bool ImportaNonDistribuibile(const QString& db, const QString& cCodTagTo, const QString& cValore, QString* pErrore)
{
    return EsitoImportazione(pErrore, [&] {
        const QVariant v = QVariant::fromValue(NumeroElemento(cCodTagTo, cValore));
        const QList<QVariantList> r = LeggiRighe(
            db,
            QStringLiteral("SELECT ID FROM NIEccezioni WHERE CodTagTo = ? AND NumeroScheda = 63 ORDER BY ID DESC LIMIT 1"),
            {cCodTagTo});
        if (r.isEmpty())
            EseguiSQL(db, QStringLiteral("INSERT INTO NIEccezioni (CodTagTo, NumeroScheda, Importo) VALUES (?, 63, ?)"),
                      {cCodTagTo, v});
        else
            EseguiSQL(db, QStringLiteral("UPDATE NIEccezioni SET Importo = ? WHERE ID = ?"), {v, r.first().value(0)});
    });
}

} // namespace qv
