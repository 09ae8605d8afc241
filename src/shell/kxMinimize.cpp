/*
 * Keeps the records of minimised forms in one process-wide StatoMinimize, built on first use by
 * Minimize. RegistraFormMinimizzato appends a record numbered from a counter and saves the current
 * values of the named global parameters. RipristinaFormMinimizzato later finds a record by that
 * number, writes the parameters back, leaves its restore values in the shared state and removes
 * the record. DisponiIcone only computes button places, and ApriForm hands the name to whatever
 * function ImpostaApertoreForm installed.
 */
#include "shell/kxMinimize.h"

#include "core/InterfacciaPrincipale.h"
#include "core/mDittaInLinea.h"

namespace qv {

namespace {
ApertoreForm g_apertore;
}

StatoMinimize& Minimize()
{
    static StatoMinimize stato;
    return stato;
}

const cFormMinimizzati& RegistraFormMinimizzato(const QString& cNomeForm, int nVisualizza, int nPosizione,
                                                long nRecord, const QStringList& colNomiParametri)
{
    StatoMinimize& s = Minimize();
    // The counter goes up before use and never goes down, so the first record is 1 and a number is
    // not reused after a record is removed.
    ++s.nFormMinimizzati;
    cFormMinimizzati f;
    // Drops the first three characters, so "frmBilancio" is stored as "Bilancio"; restoring puts
    // "frm" back.
    f.NomeForm = cNomeForm.mid(3);
    f.Indice = s.nFormMinimizzati;
    f.Visualizza = nVisualizza;
    f.Posizione = nPosizione;
    f.Record = nRecord;
    // Parameters that do not exist are skipped; values are kept as text, so a restored parameter
    // comes back as a string.
    for (const QString& nome : colNomiParametri)
        if (EsisteParametro(nome))
            f.DatiGlobali << nome + u'=' + LeggiParametro(nome).toString();
    s.colFormMinimizzati.append(f);
    // The reference points into the list and holds only until the list is next changed;
    // MinimizzaForm reads it at once.
    return s.colFormMinimizzati.last();
}

void MinimizzaForm(const QString& cNomeForm, const QString& cTitolo, int nVisualizza, int nPosizione, long nRecord,
                   const QStringList& colNomiParametri)
{
    const cFormMinimizzati& f = RegistraFormMinimizzato(cNomeForm, nVisualizza, nPosizione, nRecord, colNomiParametri);
    if (InterfacciaPrincipale* p = Principale())
        p->MostraFormMinimizzato(f.Indice, cTitolo);
}

std::optional<QString> RipristinaFormMinimizzato(int nIndice)
{
    StatoMinimize& s = Minimize();
    for (qsizetype i = 0; i < s.colFormMinimizzati.size(); ++i) {
        // A copy, because the record is removed from the list before its name is returned.
        const cFormMinimizzati f = s.colFormMinimizzati[i];
        if (f.Indice != nIndice)
            continue;
        for (const QString& dato : f.DatiGlobali) {
            const qsizetype p = dato.indexOf(u'=');
            // The split is at the first '=', so a value may itself contain '='; an entry with no
            // '=' or an empty name is skipped.
            if (p > 0)
                ImpostaParametro(dato.left(p), dato.mid(p + 1));
        }
        s.nVisualizzaRipristino = f.Visualizza;
        s.nSchedaRipristino = f.Posizione;
        s.nRecordRipristino = f.Record;
        s.cFormRipristino = QStringLiteral("frm") + f.NomeForm;
        s.colFormMinimizzati.removeAt(i);
        return QStringLiteral("frm") + f.NomeForm;
    }
    return std::nullopt;
}

QList<QPoint> DisponiIcone(int nLarghezzaInterna, int nAltezzaInterna, int nAltezzaBarraStato,
                           const QList<QSize>& dimensioni)
{
    QList<QPoint> r;
    int y = nAltezzaInterna - nAltezzaBarraStato;
    int x = 0;
    for (const QSize& d : dimensioni) {
        r.append(QPoint(x, y - d.height()));
        x += d.width();
        // The test uses the width of the button just placed, not the next one. Example: width
        // 3000, buttons 1200 wide and 500 high: (0, y-500), (1200, y-500), then x 2400 + 1200 >
        // 3000 starts a row, so the third is at (0, y-1000).
        if (x + d.width() > nLarghezzaInterna) {
            y -= d.height();
            x = 0;
        }
    }
    return r;
}

void ImpostaApertoreForm(ApertoreForm apri) { g_apertore = std::move(apri); }

void ApriForm(const QString& cNomeForm)
{
    // With no opener installed the request is dropped.
    if (g_apertore)
        g_apertore(cNomeForm);
}

} // namespace qv
