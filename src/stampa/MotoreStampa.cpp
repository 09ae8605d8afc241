#include "stampa/MotoreStampa.h"

#include "core/kxMessaggio.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace qv {

MotoreStampa::MotoreStampa() : m_uscita(UscitaStampaPredefinita()) {}

MotoreStampa::~MotoreStampa()
{
    if (m_stato == Stato::Avviata && m_lAvanzamento)
        AmbienteStampaCorrente().FineAvanzamento();
}

void MotoreStampa::NuovoDocumento()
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

void MotoreStampa::ChiudiRiga()
{
    m_riga.carattere = m_carattere;
    QList<RigaStampa>* righe = &m_documento.aCorpo;
    if (m_sezione == Sezione::Intestazione)
        righe = &m_documento.aIntestazione;
    else if (m_sezione == Sezione::PiePagina)
        righe = &m_documento.aPiePagina;
    righe->append(std::move(m_riga));
    m_riga = RigaStampa();
}

void MotoreStampa::CambiaSezione(Sezione s)
{
    if (!Descrivibile())
        return;
    // A line left open belongs to the section it was started in.
    if (!m_riga.aElementi.isEmpty())
        ChiudiRiga();
    m_sezione = s;
}

void MotoreStampa::IniziaIntestazione() { CambiaSezione(Sezione::Intestazione); }
void MotoreStampa::FineIntestazione() { CambiaSezione(Sezione::Corpo); }
void MotoreStampa::IniziaPiePagina() { CambiaSezione(Sezione::PiePagina); }
void MotoreStampa::FinePiePagina() { CambiaSezione(Sezione::Corpo); }

void MotoreStampa::Aggiungi(ElementoStampa e, bool lACapo)
{
    if (!Descrivibile())
        return;
    e.carattere = m_carattere;
    m_riga.aElementi.append(std::move(e));
    if (lACapo)
        ChiudiRiga();
}

void MotoreStampa::StampaTesto(const QString& cTesto, int nAllineamento, int /*nY*/, int nX, bool lACapo,
                               bool /*lOpzione*/)
{
    ElementoStampa e;
    e.cTesto = cTesto;
    e.nAllineamento = nAllineamento;
    e.nX = nX;
    Aggiungi(std::move(e), lACapo);
}

void MotoreStampa::ACapo()
{
    if (Descrivibile())
        ChiudiRiga();
}

void MotoreStampa::NuovaLinea()
{
    if (Descrivibile() && !m_riga.aElementi.isEmpty())
        ChiudiRiga();
}

void MotoreStampa::DefinisciColonna(int nColonna, int nX, int nLarghezza, int nAllineamento)
{
    if (Descrivibile())
        m_colonne.insert(nColonna, {nX, nLarghezza, nAllineamento});
}

void MotoreStampa::StampaColonna(int nColonna, const QString& cTesto, bool lACapo, int /*nRiservato*/)
{
    ElementoStampa e;
    e.cTesto = cTesto;
    const auto it = m_colonne.constFind(nColonna);
    if (it != m_colonne.constEnd()) {
        e.nAllineamento = it->nAllineamento == AllineaFinoX ? AllineaFinoX : AllineaDaX;
        e.nX = it->nX;
        // Without a width the text starts (or ends) at the column's position.
        e.nLarghezza = std::max(0, it->nLarghezza);
    }
    Aggiungi(std::move(e), lACapo);
}

void MotoreStampa::DefinisciColonnaDati(int nColonna, bool lNumero, int nOpzione, int nTipo)
{
    if (Descrivibile())
        m_colonneDati.insert(nColonna, {nColonna, lNumero, nOpzione, nTipo});
}

void MotoreStampa::ScriviCellaDati(int nColonna, const QString& cTesto, bool /*lOpzione*/)
{
    if (!Descrivibile())
        return;
    if (!m_colonneDati.contains(nColonna))
        m_colonneDati.insert(nColonna, {nColonna, false, 0, 0});
    m_rigaDati.insert(nColonna, cTesto);
}

void MotoreStampa::ChiudiRigaDati()
{
    if (!Descrivibile())
        return;
    m_righeDati.append(m_rigaDati);
    m_rigaDati.clear();
}

QList<ColonnaDati> MotoreStampa::ColonneDati() const { return m_colonneDati.values(); }

QList<QStringList> MotoreStampa::RigheDati() const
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

bool MotoreStampa::SalvaDatiCsv(const QString& cFile) const
{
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

bool MotoreStampa::AvviaStampa(const QString& cTitolo, int nMargine1, int nMargine2, int nMargine3, int nMargine4,
                               int nTotale, bool& lAvviata)
{
    if (m_stato != Stato::Descrizione) {
        lAvviata = m_stato == Stato::Avviata;
        return lAvviata;
    }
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

    AmbienteStampa& ambiente = AmbienteStampaCorrente();
    const QString cNome = m_cNomeLavoro.isEmpty() ? cTitolo : m_cNomeLavoro;
    auto stampante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    stampante->setDocName(cNome);
    stampante->setCreator(QStringLiteral("Quadrelvisto"));
    stampante->setPageSize(QPageSize(QPageSize::A4));
    stampante->setPageOrientation(QPageLayout::Portrait);
    stampante->setFullPage(true);

    bool lPronta = true;
    switch (m_uscita.nTipo) {
    case TipoUscitaStampa::FilePdf: {
        QString cFile = m_uscita.cFilePdf;
        if (cFile.isEmpty()) {
            const QString cProposto = cNome.isEmpty() ? QStringLiteral("Stampa") : cNome;
            cFile = ambiente.ChiediFilePdf(QDir::home().filePath(cProposto + QLatin1String(".pdf")), m_pProprietario);
        }
        lPronta = !cFile.isEmpty();
        stampante->setOutputFormat(QPrinter::PdfFormat);
        stampante->setOutputFileName(cFile);
        break;
    }
    case TipoUscitaStampa::Stampante:
        lPronta = ambiente.ScegliStampante(*stampante, m_pProprietario);
        break;
    case TipoUscitaStampa::Anteprima:
        break;
    }

    if (!lPronta) {
        m_stato = Stato::NonAvviata;
        lAvviata = false;
        return false;
    }
    m_stampante = std::move(stampante);
    m_stato = Stato::Avviata;
    if (nTotale > 0) {
        ambiente.IniziaAvanzamento(cTitolo, nTotale, m_pProprietario);
        m_lAvanzamento = true;
    }
    lAvviata = true;
    return true;
}

void MotoreStampa::Avanzamento(int nRiga)
{
    m_nAvanzamento = nRiga;
    if (m_stato == Stato::Avviata && m_lAvanzamento && AmbienteStampaCorrente().Avanza(nRiga))
        m_lInterrotta = true;
}

bool MotoreStampa::Disegna(QPrinter& stampante)
{
    const QRectF foglio = stampante.pageLayout().fullRect(QPageLayout::Millimeter);
    m_documento.pagina.nLarghezza = foglio.width();
    m_documento.pagina.nAltezza = foglio.height();
    const QList<PaginaImpaginata> pagine = ImpaginaDocumento(m_documento, stampante);
    m_nPagine = static_cast<int>(pagine.size());
    return DisegnaPagine(pagine, stampante);
}

bool MotoreStampa::ConcludiStampa()
{
    if (m_stato != Stato::Avviata)
        return false;
    NuovaLinea();
    if (!m_rigaDati.isEmpty())
        ChiudiRigaDati();
    AmbienteStampa& ambiente = AmbienteStampaCorrente();
    if (m_lAvanzamento) {
        ambiente.FineAvanzamento();
        m_lAvanzamento = false;
    }
    m_stato = Stato::Conclusa;

    bool lOk = true;
    if (m_uscita.nTipo == TipoUscitaStampa::Anteprima) {
        const QRectF foglio = m_stampante->pageLayout().fullRect(QPageLayout::Millimeter);
        m_documento.pagina.nLarghezza = foglio.width();
        m_documento.pagina.nAltezza = foglio.height();
        m_nPagine = static_cast<int>(ImpaginaDocumento(m_documento, *m_stampante).size());
        ambiente.MostraAnteprima(*m_stampante, [this](QPrinter* p) { Disegna(*p); }, m_pProprietario);
    } else if (!Disegna(*m_stampante)) {
        lOk = false;
        m_cErrore = m_stampante->outputFormat() == QPrinter::PdfFormat
                        ? QStringLiteral("impossibile scrivere il file ") + QDir::toNativeSeparators(m_stampante->outputFileName())
                        : QStringLiteral("impossibile inviare il documento alla stampante ") + m_stampante->printerName();
        MostraMessaggio(QStringLiteral("Errore durante la stampa!\n(") + m_cErrore + QLatin1Char(')'), msOK | msErrore,
                        QStringLiteral("Stampa"));
    }
    ambiente.StampaConclusa(*this);
    return lOk;
}

} // namespace qv
