/*
 * Real print environment: the Qt print, save and preview dialogs and a progress window, plus the
 * process-wide default output and an optional installed environment that AmbienteStampaCorrente
 * returns instead of a built-in one. The only state kept between calls is the progress dialog.
 * IniziaAvanzamento creates it, Avanza updates it, and FineAvanzamento destroys it; Avanza called
 * with no dialog answers false.
 */
#include "stampa/AmbienteStampa.h"

#include "core/kxServizi.h"

#include <QFileDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace qv {

namespace {
UscitaStampa g_uscita;
} // namespace

UscitaStampa UscitaStampaPredefinita() { return g_uscita; }
void ImpostaUscitaStampaPredefinita(const UscitaStampa& uscita) { g_uscita = uscita; }

// The QPointer turns null once the dialog is destroyed, also by its owner widget, so a later
// delete or Avanza finds nothing.
class AmbienteStampa::Finestre {
public:
    QPointer<QProgressDialog> avanzamento;
};

AmbienteStampa::AmbienteStampa() : m_finestre(new Finestre) {}

AmbienteStampa::~AmbienteStampa()
{
    delete m_finestre->avanzamento;
    delete m_finestre;
}

bool AmbienteStampa::ScegliStampante(QPrinter& stampante, QWidget* pProprietario)
{
    QPrintDialog dlg(&stampante, pProprietario);
    return dlg.exec() == QDialog::Accepted;
}

QString AmbienteStampa::ChiediFilePdf(const QString& cProposto, QWidget* pProprietario)
{
    QString cFile = QFileDialog::getSaveFileName(pProprietario, QStringLiteral("Salva in PDF"), cProposto,
                                                 QStringLiteral("Documenti PDF (*.pdf)"));
    // Adds ".pdf" unless the name already ends with it in any case; a cancelled dialog's empty
    // name stays empty.
    if (!cFile.isEmpty() && !cFile.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        cFile += QLatin1String(".pdf");
    return cFile;
}

void AmbienteStampa::MostraAnteprima(QPrinter& stampante, const std::function<void(QPrinter*)>& disegna,
                                     QWidget* pProprietario)
{
    QPrintPreviewDialog dlg(&stampante, pProprietario);
    const QString cNome = stampante.docName();
    dlg.setWindowTitle(QStringLiteral("Anteprima di stampa") + (cNome.isEmpty() ? QString() : QStringLiteral(" - ") + cNome));
    // Capturing disegna by reference holds only because dlg.exec() blocks inside this call.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter* p) { disegna(p); });
    dlg.exec();
}

void AmbienteStampa::IniziaAvanzamento(const QString& cTitolo, int nTotale, QWidget* pProprietario)
{
    delete m_finestre->avanzamento;
    auto* dlg = new QProgressDialog(cTitolo, QStringLiteral("Annulla"), 0, nTotale, pProprietario);
    dlg->setWindowTitle(QStringLiteral("Stampa"));
    dlg->setWindowModality(Qt::WindowModal);
    // The window shows only after 500 ms. With auto-close and auto-reset off it stays at its
    // maximum until FineAvanzamento.
    dlg->setMinimumDuration(500);
    dlg->setAutoClose(false);
    dlg->setAutoReset(false);
    m_finestre->avanzamento = dlg;
}

bool AmbienteStampa::Avanza(int nRiga)
{
    QProgressDialog* dlg = m_finestre->avanzamento;
    if (!dlg)
        return false;
    // Clamping keeps rows beyond nTotale showing a full bar.
    dlg->setValue(std::min(nRiga, dlg->maximum()));
    // Processing events lets the window repaint and lets a click on Annulla register before
    // wasCanceled is read.
    LasciaPassareEventi();
    return dlg->wasCanceled();
}

void AmbienteStampa::FineAvanzamento()
{
    delete m_finestre->avanzamento;
}

// The real environment does nothing here.
void AmbienteStampa::StampaConclusa(const MotoreStampa&) {}

namespace {
AmbienteStampa* g_ambiente = nullptr;
} // namespace

// An installed environment wins; otherwise a function-local instance is created on first use and
// reused.
AmbienteStampa& AmbienteStampaCorrente()
{
    if (g_ambiente)
        return *g_ambiente;
    static AmbienteStampa reale;
    return reale;
}

void ImpostaAmbienteStampa(AmbienteStampa* p) { g_ambiente = p; }

} // namespace qv
