#include "imports/TupleDaIstanza.h"

#include "core/kxGestioneStringhe.h"
#include "notes/schedules/DefinizioniSchede.h"

#include <QHash>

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

// What the reading works out once per list: its tuple's members grouped by element (the
// columns of each, with a text column's length), and whether its rows may be shared with
// another list of its table.
struct FormaElenco {
    struct Colonna {
        const ElementoColonna* m = nullptr;
        int nLunghezza = 0;   // for a text
    };
    struct Elemento {
        QString cElemento;
        QList<Colonna> colonne;
    };
    QList<Elemento> elementi;
    bool lCondivisa = false;

    FormaElenco() = default;
    explicit FormaElenco(const ElencoScheda& e)
    {
        for (const ElementoColonna& m : e.tupla.figli) {
            auto it = std::find_if(elementi.begin(), elementi.end(),
                                   [&](const Elemento& a) { return a.cElemento == m.cElemento; });
            if (it == elementi.end()) {
                elementi.append({m.cElemento, {}});
                it = elementi.end() - 1;
            }
            it->colonne.append({&m, m.tipo == TipoValore::Testo ? LunghezzaColonna(e.cTabella, m.cColonna) : 0});
        }
        if (e.cColonnaTipo.isEmpty() || e.tupla.figli.isEmpty())
            return;
        const QString& cNome = e.tupla.figli.first().cColonna;
        const QList<const ElencoScheda*> altre = ElenchiDiTabella(e.cTabella);
        lCondivisa = std::any_of(altre.begin(), altre.end(), [&](const ElencoScheda* a) {
            return !a->cColonnaTipo.isEmpty() && a->cColonnaTipo != e.cColonnaTipo && !a->tupla.figli.isEmpty()
                   && a->tupla.figli.first().cColonna == cNome;
        });
    }
};

// The value of the fact f for the column c, as the column keeps it.
QVariant ValoreColonna(const FormaElenco::Colonna& c, const FattoXbrl& f)
{
    switch (c.m->tipo) {
    case TipoValore::Testo:
        return ValoreXbrl(f.cNome, f.cValore, TipoValoreXbrl::Testo, c.nLunghezza);
    case TipoValore::Importo:
    case TipoValore::Azioni:
    case TipoValore::Numero:
        return ValoreXbrl(f.cNome, f.cValore, TipoValoreXbrl::Numero, 0, f.nRiga);
    case TipoValore::Aliquota:
        return ValoreXbrl(f.cNome, f.cValore, TipoValoreXbrl::Percentuale, 0, f.nRiga);
    case TipoValore::Data: {
        const QDate d = ValoreXbrl(f.cNome, f.cValore, TipoValoreXbrl::Data, 0, f.nRiga).toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    }
    return {};
}

// Lists of one table that mark their rows in columns of their own (the other reserves and
// their availability) keep one item in one row carrying both marks. The row a tuple of such a
// list completes: the first read of the same name (the tuple's first member) that lacks the
// list's mark; nullptr when none, or when the list shares no row.
RigaImportata* RigaCondivisa(NoteImportate& n, const ElencoScheda& e, const FormaElenco& forma, const RigaImportata& riga)
{
    if (!forma.lCondivisa)
        return nullptr;
    const QString cNome = e.tupla.figli.first().cColonna;
    const QVariant nome = riga.Valore(cNome);
    if (nome.toString().trimmed().isEmpty())
        return nullptr;
    for (RigaElencoImportata& r : n.righe)
        if (r.cTabella == e.cTabella && r.riga.Valore(cNome) == nome && r.riga.Valore(e.cColonnaTipo).toInt() != e.tipo.toInt())
            return &r.riga;
    return nullptr;
}

// A new row of the list's table: its kind, for numbered lists the next order number and its
// label, then the tuple's members. Of an element only its first occurrence counts; an element
// held by two columns (a closing holding) is read at its first two occurrences, one of the
// year's end or duration going to the column of the year, any other to the previous year's.
void LeggiRiga(NoteImportate& n, const ElencoScheda& e, const FormaElenco& forma, const TuplaXbrl& t, const PeriodiXbrl& p)
{
    RigaImportata riga;
    if (!e.cColonnaTipo.isEmpty())
        riga.Imposta(e.cColonnaTipo, e.tipo);
    if (e.lNumeraRighe) {
        const qint64 nNumero = 1 + std::count_if(n.righe.cbegin(), n.righe.cend(),
                                                 [&](const RigaElencoImportata& r) { return r.cTabella == e.cTabella; });
        riga.Imposta(QStringLiteral("NumeroOrdine"), nNumero);
        riga.Imposta(QStringLiteral("RagioneSociale"), QStringLiteral("Socio n. %1 importato automaticamente").arg(nNumero));
    }
    for (const FormaElenco::Elemento& m : forma.elementi) {
        const QList<FormaElenco::Colonna>& colonne = m.colonne;
        qsizetype nLetti = 0;
        for (const FattoXbrl& f : t.aMembri) {
            if (f.cNome != m.cElemento)
                continue;
            const FormaElenco::Colonna* c = &colonne.first();
            if (colonne.size() > 1) {
                const bool lAttuale = !f.cContesto.isEmpty() &&
                                      (f.cContesto == p.cIstanteAttuale || f.cContesto == p.cDurataAttuale);
                for (const FormaElenco::Colonna& a : colonne)
                    if ((a.m->periodo == PeriodoValore::FineEsercizioPrecedente) != lAttuale)
                        c = &a;
            }
            riga.Imposta(c->m->cColonna, ValoreColonna(*c, f));
            if (++nLetti == colonne.size())
                break;
        }
    }
    if (RigaImportata* r = riga.Vuota() ? nullptr : RigaCondivisa(n, e, forma, riga)) {
        for (qsizetype i = 0; i < riga.Colonne().size(); ++i)
            r->Imposta(riga.Colonne()[i], riga.Valori()[i]);
        return;
    }
    n.righe.append({e.cTabella, riga});
}

} // namespace

const FamigliaTuple* FamigliaDiGruppo(const QString& cGruppo)
{
    // Asked for every code of the catalogue: the ASCII codes (all of the program's) by their
    // lower case, the first family of a code winning.
    static const QHash<QString, const FamigliaTuple*> perCodice = [] {
        QHash<QString, const FamigliaTuple*> h;
        for (const FamigliaTuple& f : FamiglieTuple())
            if (SoloAscii(f.cGruppo) && !h.contains(Minuscole(f.cGruppo)))
                h.insert(Minuscole(f.cGruppo), &f);
        return h;
    }();
    static const bool lTutteAscii = std::all_of(FamiglieTuple().cbegin(), FamiglieTuple().cend(),
                                                [](const FamigliaTuple& f) { return SoloAscii(f.cGruppo); });
    if (lTutteAscii && SoloAscii(cGruppo))
        return perCodice.value(Minuscole(cGruppo), nullptr);
    for (const FamigliaTuple& f : FamiglieTuple())
        if (f.cGruppo.compare(cGruppo, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

void LeggiTupleIstanza(const IstanzaLetta& x, NoteImportate& n)
{
    QHash<const ElencoScheda*, FormaElenco> forme;
    for (const TuplaXbrl& t : x.TutteLeTuple())
        if (const ElencoScheda* e = ElencoDiTupla(t.cNome)) {
            auto it = forme.find(e);
            if (it == forme.end())
                it = forme.insert(e, FormaElenco(*e));
            LeggiRiga(n, *e, *it, t, x.Periodi());
        }
}

} // namespace qv
