/*
 * Records a print as data. Texts and rules collect in the open line; a closed line goes to the
 * section in effect (body, header, continuation header or footer) of m_documento, and cells of a
 * separate table are gathered by column number. The state moves from Descrizione through
 * AvviaStampa to Avviata, then through ConcludiStampa to Conclusa. Descrivibile allows describing
 * only in the first two states, so once concluded every describing call is ignored. Subclasses
 * call PreparaAvvio and PreparaConclusione around their own work.
 */
#include "stampa/DescrittoreStampa.h"

#include "platform/kxFile.h"

namespace qv {

// Keeps the page settings. The state, title, progress and stop flag are left as they are, and
// after conclusion the call does nothing.
void DescrittoreStampa::NuovoDocumento()
{
    if (!Descrivibile())
        return;
    const PaginaStampa pagina = m_documento.pagina;
    m_documento = DocumentoStampa();
    m_documento.pagina = pagina;
    m_sezione = Sezione::Corpo;
    m_riga = RigaStampa();
    m_carattere = CarattereStampa();
    m_colonne.clear();
    m_colonneDati.clear();
    m_righeDati.clear();
    m_rigaDati.clear();
}

// Corpo reaches the return after the switch, which also serves any other value.
QList<RigaStampa>& DescrittoreStampa::RigheSezione()
{
    switch (m_sezione) {
    case Sezione::Intestazione: return m_documento.aIntestazione;
    case Sezione::IntestazioneSeguito: return m_documento.aIntestazioneSeguito;
    case Sezione::PiePagina: return m_documento.aPiePagina;
    case Sezione::Corpo: break;
    }
    return m_documento.aCorpo;
}

// The font at closing time becomes the line's font; each element already holds the font it was
// added with.
void DescrittoreStampa::ChiudiRiga()
{
    m_riga.carattere = m_carattere;
    RigheSezione().append(std::move(m_riga));
    m_riga = RigaStampa();
}

void DescrittoreStampa::CambiaSezione(Sezione s)
{
    if (!Descrivibile())
        return;
    // A line left open belongs to the section it was started in.
    if (!m_riga.aElementi.isEmpty())
        ChiudiRiga();
    m_sezione = s;
}

void DescrittoreStampa::IniziaIntestazione() { CambiaSezione(Sezione::Intestazione); }
void DescrittoreStampa::FineIntestazione() { CambiaSezione(Sezione::Corpo); }
void DescrittoreStampa::IniziaIntestazioneSeguito() { CambiaSezione(Sezione::IntestazioneSeguito); }
void DescrittoreStampa::FineIntestazioneSeguito() { CambiaSezione(Sezione::Corpo); }
void DescrittoreStampa::IniziaPiePagina() { CambiaSezione(Sezione::PiePagina); }
void DescrittoreStampa::FinePiePagina() { CambiaSezione(Sezione::Corpo); }

// Marks the last line already closed in the current section, not the open one; with no line closed
// yet, nothing changes.
void DescrittoreStampa::TieniConPrecedente()
{
    QList<RigaStampa>& righe = RigheSezione();
    if (Descrivibile() && !righe.isEmpty())
        righe.last().lConSeguente = true;
}

void DescrittoreStampa::Aggiungi(ElementoStampa e, bool lACapo)
{
    if (!Descrivibile())
        return;
    // Each element takes the font in effect when it is added, so a font change in mid-line affects
    // only the elements after it.
    e.carattere = m_carattere;
    m_riga.aElementi.append(std::move(e));
    if (lACapo)
        ChiudiRiga();
}

void DescrittoreStampa::StampaTesto(const QString& cTesto, int nAllineamento, int /*nY*/, int nX, bool lACapo,
                                    bool /*lOpzione*/)
{
    ElementoStampa e;
    e.cTesto = cTesto;
    e.nAllineamento = nAllineamento;
    e.nX = nX;
    Aggiungi(std::move(e), lACapo);
}

void DescrittoreStampa::Filetto(double nX, double nLarghezza, bool lACapo)
{
    ElementoStampa e;
    e.cTesto = QStringLiteral("_");
    e.nAllineamento = AllineaDaX;
    e.nX = nX;
    e.nLarghezza = nLarghezza;
    e.lRiempi = true;
    Aggiungi(std::move(e), lACapo);
}

// Closes even an empty line, which adds a blank line; NuovaLinea below skips empty ones.
void DescrittoreStampa::ACapo()
{
    if (Descrivibile())
        ChiudiRiga();
}

void DescrittoreStampa::NuovaLinea()
{
    if (Descrivibile() && !m_riga.aElementi.isEmpty())
        ChiudiRiga();
}

void DescrittoreStampa::DefinisciColonna(int nColonna, int nX, int nLarghezza, int nAllineamento)
{
    // A second definition of the same number replaces the first.
    if (Descrivibile())
        m_colonne.insert(nColonna, {nX, nLarghezza, nAllineamento});
}

void DescrittoreStampa::StampaColonna(int nColonna, const QString& cTesto, bool lACapo, int /*nRiservato*/)
{
    ElementoStampa e;
    e.cTesto = cTesto;
    const auto it = m_colonne.constFind(nColonna);
    if (it != m_colonne.constEnd()) {
        // Any alignment other than 2 becomes 1. An undefined column keeps the element's default
        // alignment and position.
        e.nAllineamento = it->nAllineamento == AllineaFinoX ? AllineaFinoX : AllineaDaX;
        e.nX = it->nX;
        // Without a width the text starts (or ends) at the column's position.
        e.nLarghezza = std::max(0, it->nLarghezza);
    }
    Aggiungi(std::move(e), lACapo);
}

void DescrittoreStampa::DefinisciColonnaDati(int nColonna, bool lNumero, int nOpzione, int nTipo)
{
    if (Descrivibile())
        m_colonneDati.insert(nColonna, {nColonna, lNumero, nOpzione, nTipo});
}

void DescrittoreStampa::ScriviCellaDati(int nColonna, const QString& cTesto, bool /*lOpzione*/)
{
    if (!Descrivibile())
        return;
    // An undefined column is registered as a text column (option and type 0), so it appears in
    // ColonneDati and in every row of RigheDati.
    if (!m_colonneDati.contains(nColonna))
        m_colonneDati.insert(nColonna, {nColonna, false, 0, 0});
    // Writing the same column twice in one row keeps the last text.
    m_rigaDati.insert(nColonna, cTesto);
}

void DescrittoreStampa::ChiudiRigaDati()
{
    if (!Descrivibile())
        return;
    // A row closed with no cells still adds a row of empty texts.
    m_righeDati.append(m_rigaDati);
    m_rigaDati.clear();
}

QList<ColonnaDati> DescrittoreStampa::ColonneDati() const { return m_colonneDati.values(); }

// Columns come in ascending number, and a missing cell is empty: with columns 1 and 3 and a row
// that wrote only 3, the row is {"", text}.
QList<QStringList> DescrittoreStampa::RigheDati() const
{
    const QList<int> colonne = m_colonneDati.keys();
    QList<QStringList> righe;
    righe.reserve(m_righeDati.size());
    for (const auto& riga : m_righeDati) {
        QStringList testi;
        for (int n : colonne)
            testi << riga.value(n);
        righe << testi;
    }
    return righe;
}

bool DescrittoreStampa::SalvaDatiCsv(const QString& cFile) const
{
    // A field holding a quote, ";" or a line break is quoted with inner quotes doubled: a"b
    // becomes "a""b".
    auto campo = [](QString c) {
        if (c.contains(QLatin1Char(';')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n'))
            || c.contains(QLatin1Char('\r'))) {
            c.replace(QLatin1String("\""), QLatin1String("\"\""));
            c = QLatin1Char('"') + c + QLatin1Char('"');
        }
        return c;
    };
    QString testo;
    for (const QStringList& riga : RigheDati()) {
        QStringList campi;
        for (const QString& c : riga)
            campi << campo(c);
        testo += campi.join(QLatin1Char(';')) + QLatin1String("\r\n");
    }
    return SostituisciFile(cFile, "\xEF\xBB\xBF" + testo.toUtf8());
}

// The 8-point regular font stays set after FinePiePagina, so body text described afterwards uses
// it unless changed. The second text ends the footer line.
void PiePaginaNumerata(DescrittoreStampa& m)
{
    m.IniziaPiePagina();
    m.Font().Bold = false;
    m.Font().Size = 8;
    m.StampaTesto(QStringLiteral("Pag. [.PAGINA.]"), AllineaCentrato, 0, 0, false);
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.FinePiePagina();
}

// Accepted only from Descrizione. The open line is closed into its own section before switching to
// the body. The page is reset and each positive margin overrides its default: (0, 15, 0, 0) sets
// only the bottom margin to 15.
bool DescrittoreStampa::PreparaAvvio(const QString& cTitolo, int nMargine1, int nMargine2, int nMargine3, int nMargine4)
{
    if (m_stato != Stato::Descrizione)
        return false;
    CambiaSezione(Sezione::Corpo);
    m_cTitolo = cTitolo;
    PaginaStampa& pag = m_documento.pagina;
    pag = PaginaStampa();
    if (nMargine1 > 0)
        pag.nMargineSuperiore = nMargine1;
    if (nMargine2 > 0)
        pag.nMargineInferiore = nMargine2;
    if (nMargine3 > 0)
        pag.nMargineSinistro = nMargine3;
    if (nMargine4 > 0)
        pag.nMargineDestro = nMargine4;
    return true;
}

bool DescrittoreStampa::AvviaStampa(const QString& cTitolo, int nMargine1, int nMargine2, int nMargine3, int nMargine4,
                                    int /*nTotale*/, bool& lAvviata)
{
    // A second call while running fails PreparaAvvio but leaves the state Avviata, so it still
    // answers true; after conclusion it answers false.
    if (PreparaAvvio(cTitolo, nMargine1, nMargine2, nMargine3, nMargine4))
        m_stato = Stato::Avviata;
    lAvviata = m_stato == Stato::Avviata;
    return lAvviata;
}

// Closes the open line and an unclosed data row; an empty pending row adds nothing.
bool DescrittoreStampa::PreparaConclusione()
{
    if (m_stato != Stato::Avviata)
        return false;
    NuovaLinea();
    if (!m_rigaDati.isEmpty())
        ChiudiRigaDati();
    return true;
}

// A second call answers false, because the state is already Conclusa.
bool DescrittoreStampa::ConcludiStampa()
{
    if (!PreparaConclusione())
        return false;
    m_stato = Stato::Conclusa;
    return true;
}

} // namespace qv
