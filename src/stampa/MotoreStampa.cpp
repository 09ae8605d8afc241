/*
 * Runs a print job for a document described through DescrittoreStampa. AvviaStampa builds an A4
 * portrait QPrinter, takes the PDF file or printer choice according to m_uscita, and keeps the
 * printer. ConcludiStampa then lays out m_documento on that printer's sheet and paints it, or
 * gives a preview a callback that paints it. A progress window may run between the two calls and
 * can stop the job through Avanzamento.
 */
#include "stampa/MotoreStampa.h"

#include "core/kxMessaggio.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace qv {

// A new engine starts with the default output.
MotoreStampa::MotoreStampa() : m_uscita(UscitaStampaPredefinita()) {}

MotoreStampa::~MotoreStampa()
{
    // A job that is still started when the engine is destroyed closes its progress window here,
    // since ConcludiStampa was not reached to close it.
    if (m_stato == Stato::Avviata && m_lAvanzamento)
        AmbienteStampaCorrente().FineAvanzamento();
}

bool MotoreStampa::AvviaStampa(const QString& cTitolo, int nMargine1, int nMargine2, int nMargine3, int nMargine4,
                               int nTotale, bool& lAvviata)
{
    // When PreparaAvvio refuses, the result only reports whether a job is already started.
    if (!PreparaAvvio(cTitolo, nMargine1, nMargine2, nMargine3, nMargine4)) {
        lAvviata = m_stato == Stato::Avviata;
        return lAvviata;
    }

    AmbienteStampa& ambiente = AmbienteStampaCorrente();
    // The job name falls back to the title when NomeLavoro is empty.
    const QString cNome = NomeLavoro().isEmpty() ? cTitolo : NomeLavoro();
    auto stampante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    stampante->setDocName(cNome);
    stampante->setCreator(QStringLiteral("Quadrelvisto"));
    stampante->setPageSize(QPageSize(QPageSize::A4));
    stampante->setPageOrientation(QPageLayout::Portrait);
    // Full-page mode makes painting coordinates start at the sheet's corner, which is where the
    // layout's millimetres are measured from.
    stampante->setFullPage(true);

    bool lPronta = true;
    switch (m_uscita.nTipo) {
    case TipoUscitaStampa::FilePdf: {
        QString cFile = m_uscita.cFilePdf;
        // With no preset file, the user is asked for one, with "<name>.pdf" proposed in the home
        // folder, or "Stampa.pdf" when the name is empty.
        if (cFile.isEmpty()) {
            const QString cProposto = cNome.isEmpty() ? QStringLiteral("Stampa") : cNome;
            cFile = ambiente.ChiediFilePdf(QDir::home().filePath(cProposto + QLatin1String(".pdf")), m_pProprietario);
        }
        // An empty file name, such as from a cancelled dialog, means the job does not start.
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

    // On refusal the local printer is destroyed, and any printer kept from earlier stays
    // untouched.
    if (!lPronta) {
        m_stato = Stato::NonAvviata;
        lAvviata = false;
        return false;
    }
    m_stampante = std::move(stampante);
    m_stato = Stato::Avviata;
    // The progress window opens only when nTotale is positive, and m_lAvanzamento records that it
    // must be closed later.
    if (nTotale > 0) {
        ambiente.IniziaAvanzamento(cTitolo, nTotale, m_pProprietario);
        m_lAvanzamento = true;
    }
    lAvviata = true;
    return true;
}

void MotoreStampa::Avanzamento(int nRiga)
{
    DescrittoreStampa::Avanzamento(nRiga);
    // The base class handles the line count first. A true result from Avanza, meaning the user
    // stopped the job, interrupts it.
    if (m_stato == Stato::Avviata && m_lAvanzamento && AmbienteStampaCorrente().Avanza(nRiga))
        Interrompi();
}

bool MotoreStampa::Disegna(QPrinter& stampante)
{
    // The sheet size comes from the printer's page layout, so paper picked in the print dialog
    // overrides the document's page size before layout.
    const QRectF foglio = stampante.pageLayout().fullRect(QPageLayout::Millimeter);
    m_documento.pagina.nLarghezza = foglio.width();
    m_documento.pagina.nAltezza = foglio.height();
    const QList<PaginaImpaginata> pagine = ImpaginaDocumento(m_documento, stampante);
    m_nPagine = static_cast<int>(pagine.size());
    return DisegnaPagine(pagine, stampante);
}

bool MotoreStampa::ConcludiStampa()
{
    if (!PreparaConclusione())
        return false;
    AmbienteStampa& ambiente = AmbienteStampaCorrente();
    // The progress window is closed before any output is produced.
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
        // The page count is computed here because painting a preview happens later, through the
        // callback, on the printer the preview supplies.
        m_nPagine = static_cast<int>(ImpaginaDocumento(m_documento, *m_stampante).size());
        // The preview window is named by the print's title as the user reads it, not by the
        // job's name made for files and queues.
        if (!Titolo().isEmpty())
            m_stampante->setDocName(Titolo());
        ambiente.MostraAnteprima(*m_stampante, [this](QPrinter* p) { Disegna(*p); }, m_pProprietario);
    } else if (!Disegna(*m_stampante)) {
        lOk = false;
        // The message names the PDF file or the printer, depending on the output format.
        m_cErrore = m_stampante->outputFormat() == QPrinter::PdfFormat
                        ? QStringLiteral("impossibile scrivere il file ") + QDir::toNativeSeparators(m_stampante->outputFileName())
                        : QStringLiteral("impossibile inviare il documento alla stampante ") + m_stampante->printerName();
        MostraMessaggio(QStringLiteral("Errore durante la stampa!\n(") + m_cErrore + QLatin1Char(')'), msOK | msErrore,
                        QStringLiteral("Stampa"));
    }
    // Reached after every conclusion that passed PreparaConclusione, whether or not painting
    // succeeded.
    ambiente.StampaConclusa(*this);
    return lOk;
}

} // namespace qv
