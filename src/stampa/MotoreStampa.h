#pragma once
// The print engine: the job of a described document (DescrittoreStampa). A print describes its
// document line by line on the engine, starts the job and concludes it. The document is only
// painted at ConcludiStampa, when its pages are known.
//
// Layout: the sheet is the printer's paper (A4 portrait unless the user picks another in the
// print dialog); x positions and widths are whole millimetres from the left edge of the sheet;
// every text of a line sits on one baseline; a page-column text too wide for its band wraps
// onto further lines inside the band, under the start of its words; the body breaks onto a new
// page when the next line, with the lines kept with it, does not fit above the footer; header
// and footer repeat on every page, "[.PAGINA.]" in their texts becoming the page number.

#include "stampa/AmbienteStampa.h"
#include "stampa/DescrittoreStampa.h"
#include "stampa/ImpaginazioneStampa.h"

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace qv {

class MotoreStampa : public DescrittoreStampa {
public:
    MotoreStampa();
    ~MotoreStampa() override;

    // The calling form owns the dialogs of the job.
    void FormProprietario(QWidget* pForm) { m_pProprietario = pForm; }
    QWidget* FormProprietario() const { return m_pProprietario; }
    // Where the job goes; a new engine takes UscitaStampaPredefinita(). Read at AvviaStampa.
    void Uscita(const UscitaStampa& u) { m_uscita = u; }
    UscitaStampa Uscita() const { return m_uscita; }

    // Starts the job (see DescrittoreStampa): lAvviata is False when the user gave up the print
    // dialog or the PDF file name. nTotale > 0 shows the progress window.
    bool AvviaStampa(const QString& cTitolo, int nMargine1, int nMargine2, int nMargine3, int nMargine4, int nTotale,
                     bool& lAvviata) override;
    // Moves the progress window; the user's stop there makes Interrotta True.
    void Avanzamento(int nRiga) override;
    using DescrittoreStampa::Avanzamento;
    // Lays the lines described so far out on pages and sends them to the output. False, after
    // an error message, when the output could not be written.
    bool ConcludiStampa() override;

    int NumeroPagine() const { return m_nPagine; }
    QString Errore() const { return m_cErrore; }

private:
    bool Disegna(QPrinter& stampante);

    QWidget* m_pProprietario = nullptr;
    UscitaStampa m_uscita;
    std::unique_ptr<QPrinter> m_stampante;
    bool m_lAvanzamento = false;
    int m_nPagine = 0;
    QString m_cErrore;
};

} // namespace qv
