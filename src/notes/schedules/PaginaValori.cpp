/*
 * Implements the tagged value page. DefinizionePagina answers which slots take input.
 * ModelloPagina keeps a copy of the definition plus one tag and one value per slot, and all three
 * lists are indexed by slot number. DisposizionePagina turns the same definition into a twip
 * layout whose controls carry the slots' names. A model is bound and loaded by Carica (or Lega
 * then CaricaValori), edited through ImpostaValore, totalled by Ricalcola and written by Salva,
 * which reports ConDati.
 */
#include "notes/schedules/PaginaValori.h"

#include "core/kxFormatoNumero.h"
#include "core/kxGestioneStringhe.h"

namespace qv {

namespace {

// Twips of the card's grid.
constexpr int X0 = 120;
// Column headings sit one PASSO above Y0, at 90 twips.
constexpr int Y0 = 480;
constexpr int ALTEZZA = 315;
// Row pitch; a rule row advances only half of it.
constexpr int PASSO = 390;
constexpr int SPAZIO = 120;
constexpr long BLU = 0xFF0000;  // 0x00BBGGRR

ControlloScheda Voce(const QString& cNome, TipoControllo nTipo, const QRect& q, const QString& cCaption = {},
                     const QString& cCampo = {}, int nStile = 0, long nColore = -1)
{
    ControlloScheda c;
    c.cNome = cNome;
    c.nTipo = nTipo;
    c.rettangolo = q;
    c.cCaption = cCaption;
    c.cCampo = cCampo;
    c.nStile = nStile;
    c.nColoreTesto = nColore;
    return c;
}

// Text slots start empty; every other kind, totals included, starts at a zero Importo.
QVariant Zero(TipoSlot t) { return t == TipoSlot::Testo ? QVariant(QString()) : QVariant::fromValue(Importo()); }

} // namespace

int DefinizionePagina::Inputs() const
{
    int n = 0;
    for (int i = 0; i < slot.size(); ++i)
        n += Input(i) ? 1 : 0;
    return n;
}

int DefinizionePagina::SlotFuoco() const
{
    // Rows are scanned in card order, so focus goes to the first box shown; with no input at all
    // the answer is 0.
    for (const RigaPagina& r : righe)
        for (int n : r.slot)
            if (Input(n))
                return n;
    return 0;
}

QString TestoTotale(const DefinizionePagina& d, const QVariant& v)
{
    return TestoImportoGriglia(Importo::DaVariant(v), d.nDecimali) + (d.lTotaleSenzaSpazio ? QString() : QStringLiteral(" "));
}

ModelloPagina::ModelloPagina(const DefinizionePagina& d) : m_d(d)
{
    // The slot count given to the binding rules is overwritten from the slot list, whatever the
    // caller set.
    m_d.legame.nSlot = int(m_d.slot.size());
    m_aTag = QStringList(m_d.slot.size());
    for (const SlotPagina& s : m_d.slot)
        m_valori << Zero(s.tipo);
}

void ModelloPagina::Carica(const QString& cCodice, const QString& cTabelle, const QString& cEsercizio)
{
    Lega(m_d.cTagFisso.isEmpty() ? TagDelCodice(cCodice, cTabelle) : TagDiNome(m_d.cTagFisso, cTabelle));
    CaricaValori(cEsercizio);
}

void ModelloPagina::Lega(const QStringList& tag) { m_aTag = m_d.legame.Lega(tag); }

void ModelloPagina::CaricaValori(const QString& cEsercizio)
{
    for (int n = 0; n < m_d.slot.size(); ++n) {
        // Each value is reset first, so a slot left unbound, or whose tag has no stored value,
        // drops what it held before.
        m_valori[n] = Zero(m_d.slot[n].tipo);
        if (!Legato(n))
            continue;
        if (const std::optional<QVariant> v = LeggiValoreNI(cEsercizio, m_aTag[n], m_d.slot[n].colonna))
            m_valori[n] = *v;
    }
}

bool ModelloPagina::RicalcolaDopo(int nControllo) const
{
    if (m_d.totali.isEmpty())
        return false;
    if (nControllo == 255)
        return true;
    // nControllo counts inputs only: with slots Importo, Totale, Importo, control 1 is slot 2, and
    // that slot's lValidaUscita decides.
    int nInput = 0;
    for (int n = 0; n < m_d.slot.size(); ++n) {
        if (!m_d.Input(n))
            continue;
        if (nInput++ == nControllo)
            return m_d.slot[n].lValidaUscita;
    }
    return false;
}

void ModelloPagina::Ricalcola()
{
    // Round-tripping through the display text leaves each total with only the page's decimals, so
    // what Scritture writes matches the label.
    CalcolaTotali(m_d.totali, m_valori);
    // A total stands as its label shows it.
    for (const TotaleSlot& t : m_d.totali)
        m_valori[t.nSlot] = QVariant::fromValue(ValoreImporto(Testo(t.nSlot)));
}

QList<ValoreNI> ModelloPagina::Scritture() const
{
    QList<ValoreNI> r;
    for (int n = 0; n < m_d.slot.size(); ++n) {
        if (!Legato(n))
            continue;
        const QString& cTag = m_aTag[n];
        // Reset rows are listed before the slot's own value for the same tag.
        if (m_d.lAzzeraRiga)
            r << ValoreNI{cTag, ColonnaNI::Stringa, QString()} << ValoreNI{cTag, ColonnaNI::Importo, QVariant::fromValue(Importo())};
        if (m_d.lAzzeraPrecedente)
            r << ValoreNI{cTag, ColonnaNI::ImportoPrec, QVariant::fromValue(Importo())};
        r << ValoreNI{cTag, m_d.slot[n].colonna, m_valori[n]};
    }
    return r;
}

std::optional<bool> ModelloPagina::ConDati() const
{
    bool lLegato = false;
    for (int n = 0; n < m_d.slot.size(); ++n) {
        if (!Legato(n))
            continue;
        lLegato = true;
        // Only input slots can mark data; a bound total never does.
        if (m_d.Input(n) && ValoreConDati(m_valori[n]))
            return true;
    }
    // The result is nullopt only when no slot is bound and the definition keeps the mark; a bound
    // page with no data answers false.
    if (!lLegato && m_d.lSenzaTagMantieneDati)
        return std::nullopt;
    return false;
}

std::optional<bool> ModelloPagina::Salva(const QString& cEsercizio, int nScheda) const
{
    ScriviValoriNI(cEsercizio, nScheda, Scritture());
    return ConDati();
}

QStringList DateIntestazione(const DateCoordinamento& d)
{
    const QString f = QStringLiteral("dd/MM/yyyy");
    return {d.dUltimo.toString(f), d.dPrecedente.toString(f)};
}

DisposizioneScheda DisposizionePagina(const DefinizionePagina& d)
{
    DisposizioneScheda t;
    // With default widths the boxes start at 120 + 4500 + 120 = 4740.
    const int xCaselle = X0 + d.nLarghezzaEtichetta + SPAZIO;
    int nColonne = 0;
    for (const RigaPagina& r : d.righe)
        nColonne = std::max(nColonne, int(r.slot.size()));
    auto larghezza = [&](int nSlot) {
        return nSlot >= 0 && nSlot < d.slot.size() && d.slot[nSlot].tipo == TipoSlot::Testo ? 3 * d.nLarghezzaCasella
                                                                                             : d.nLarghezzaCasella;
    };
    // The widest box of each column sets the column's width.
    QList<int> larghezze(nColonne, d.nLarghezzaCasella);
    // Example: with default widths, a text slot in column 1 of any row widens column 1 to 5400 for
    // every row.
    for (const RigaPagina& r : d.righe)
        for (int c = 0; c < r.slot.size(); ++c)
            larghezze[c] = std::max(larghezze[c], larghezza(r.slot[c]));
    QList<int> x;
    int xc = xCaselle;
    for (int c = 0; c < nColonne; ++c) {
        x << xc;
        xc += larghezze[c] + SPAZIO;
    }
    // The balance column starts one gap after the last box column, and rules end there too.
    const int xBilancio = xc;

    int y = Y0;
    // Headings beyond the number of columns are dropped.
    for (int i = 0; i < d.colonne.size() && i < nColonne; ++i)
        t << Voce(QStringLiteral("lblColonna_%1").arg(i), TipoControllo::Etichetta, QRect(x[i], y - PASSO, larghezze[i], ALTEZZA),
                  d.colonne[i], {}, scGrassetto | scCentro);
    if (!d.cTitoloBilancio.isEmpty())
        t << Voce(QStringLiteral("lblBilancio"), TipoControllo::Etichetta,
                  QRect(xBilancio, y - PASSO, d.nLarghezzaCasella + 400, ALTEZZA), d.cTitoloBilancio, {}, scCentro);
    if (d.lDate) {
        t << Voce(QStringLiteral("lblData"), TipoControllo::Etichetta, QRect(X0, y, d.nLarghezzaEtichetta, ALTEZZA),
                  QStringLiteral("Data dell'ultimo bilancio approvato"), {}, scGrassetto | scDestra);
        const char* nomi[] = {"etcLabel_18", "etcLabel_35"};
        for (int i = 0; i < 2 && i < nColonne; ++i)
            t << Voce(QString::fromLatin1(nomi[i]), TipoControllo::Etichetta, QRect(x[i], y, larghezze[i], ALTEZZA), {}, {},
                      scGrassetto | scCentro, BLU);
        y += PASSO;
    }
    int nRiga = 0;
    int nBilancio = 0;
    for (const RigaPagina& r : d.righe) {
        ++nRiga;
        if (r.tipo == RigaPagina::Linea) {
            t << Voce(QStringLiteral("linRiga_%1").arg(nRiga), TipoControllo::Linea, QRect(X0, y + 60, xBilancio - X0, 30));
            y += PASSO / 2;
            continue;
        }
        // Title labels are left-aligned and the others right-aligned.
        const int nStile = (r.lGrassetto ? scGrassetto : 0) | (r.tipo == RigaPagina::Titolo ? 0 : scDestra);
        t << Voce(QStringLiteral("lblRiga_%1").arg(nRiga), TipoControllo::Etichetta, QRect(X0, y, d.nLarghezzaEtichetta, ALTEZZA),
                  r.cEtichetta, {}, nStile);
        for (int i = 0; i < r.slot.size(); ++i) {
            const int n = r.slot[i];
            // A -1 or out-of-range index leaves the cell empty, while later cells keep their
            // column positions.
            if (n < 0 || n >= d.slot.size())
                continue;
            const SlotPagina& s = d.slot[n];
            // The box takes its slot's own width, so an amount box in a column widened by a text
            // slot stays at nLarghezzaCasella.
            const QRect q(x[i], y, larghezza(n), ALTEZZA);
            if (s.tipo == TipoSlot::Totale)
                t << Voce(s.cControllo, TipoControllo::Etichetta, q, {}, s.cControllo, scGrassetto | scDestra, BLU);
            else
                t << Voce(s.cControllo, TipoControllo::Casella, q, {}, s.cControllo, s.tipo == TipoSlot::Testo ? 0 : int(scDestra));
        }
        // Balance labels are numbered by their order among rows with a code, starting at 0, not by
        // row number.
        if (!r.cCodiceBilancio.isEmpty())
            t << Voce(QStringLiteral("etcCodCee_%1").arg(nBilancio++), TipoControllo::Etichetta,
                      QRect(xBilancio, y, d.nLarghezzaCasella + 400, ALTEZZA), {}, {}, scGrassetto | scDestra, BLU);
        y += PASSO;
    }
    return t;
}

} // namespace qv
