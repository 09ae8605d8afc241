#pragma once
// The print engine. A print creates one engine, describes its document line by line (header,
// footer, body, and a table of the printed values kept beside the page), starts the job and
// concludes it. The document is only painted at ConcludiStampa, when its pages are known.
//
// Layout: the sheet is the printer's paper (A4 portrait unless the user picks another in the
// print dialog); x positions and widths are whole millimetres from the left edge of the sheet;
// every text of a line sits on one baseline; a page-column text too wide for its band wraps
// onto further lines inside the band; the body breaks onto a new page when the next line does
// not fit above the footer; header and footer repeat on every page, "[.PAGINA.]" in their
// texts becoming the page number.

#include "stampa/AmbienteStampa.h"
#include "stampa/DocumentoStampa.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QWidget;

namespace qv {

// A column of the data table.
struct ColonnaDati {
    int nColonna = 0;
    bool lNumero = false;
    int nOpzione = 0;
    int nTipo = 0;
};

class MotoreStampa {
public:
    MotoreStampa();
    ~MotoreStampa();
    MotoreStampa(const MotoreStampa&) = delete;
    MotoreStampa& operator=(const MotoreStampa&) = delete;

    // Settings. The calling form owns the dialogs of the job. Modalita, OpzioneTabella and
    // OpzioneAvvio are kept but change nothing; the job name names the print job and the PDF.
    void FormProprietario(QWidget* pForm) { m_pProprietario = pForm; }
    QWidget* FormProprietario() const { return m_pProprietario; }
    void Modalita(int n) { m_nModalita = n; }
    int Modalita() const { return m_nModalita; }
    void OpzioneTabella(bool l) { m_lOpzioneTabella = l; }
    bool OpzioneTabella() const { return m_lOpzioneTabella; }
    void NomeLavoro(const QString& c) { m_cNomeLavoro = c; }
    QString NomeLavoro() const { return m_cNomeLavoro; }
    void OpzioneAvvio(bool l) { m_lOpzioneAvvio = l; }
    bool OpzioneAvvio() const { return m_lOpzioneAvvio; }
    // Where the job goes; a new engine takes UscitaStampaPredefinita(). Read at AvviaStampa.
    void Uscita(const UscitaStampa& u) { m_uscita = u; }
    UscitaStampa Uscita() const { return m_uscita; }

    // Empties the document, its columns and data table; the font goes back to the default.
    void NuovoDocumento();

    // The lines ended between these calls form the header (footer) of every page.
    void IniziaIntestazione();
    void FineIntestazione();
    void IniziaPiePagina();
    void FinePiePagina();

    // The font of the texts printed from now on.
    CarattereStampa& Font() { return m_carattere; }

    // A text on the current line: nAllineamento 0 at the left margin, 1 starting at nX,
    // 2 ending at nX, 6 centred between the margins (other codes as 0). nY and lOpzione are
    // accepted and not used. lACapo ends the line after the text.
    void StampaTesto(const QString& cTesto, int nAllineamento, int nY, int nX, bool lACapo, bool lOpzione = false);
    // Ends the current line; on a line that holds nothing yet, adds an empty line.
    void ACapo();
    // Ends the current line when it holds something; does nothing on an empty one.
    void NuovaLinea();

    // A page column: nLarghezza millimetres from nX, left-aligned (1) or right-aligned (2).
    void DefinisciColonna(int nColonna, int nX, int nLarghezza, int nAllineamento);
    // A text in a page column on the current line (a column never defined prints at the left
    // margin). nRiservato is not used.
    void StampaColonna(int nColonna, const QString& cTesto, bool lACapo, int nRiservato = 0);

    // The data table beside the page: columns, cells of the current row, end of the row.
    // A cell of a column never defined adds a text column.
    void DefinisciColonnaDati(int nColonna, bool lNumero, int nOpzione, int nTipo);
    void ScriviCellaDati(int nColonna, const QString& cTesto, bool lOpzione = false);
    void ChiudiRigaDati();

    // Starts the job, after header, footer and columns. The four layout numbers are the top,
    // bottom, left and right margins in millimetres, each taken when positive (default 10).
    // nTotale is the number of body rows for the progress window (0: none). lAvviata (and the
    // result) is False when the job does not start: the user gave up the print dialog or the
    // PDF file name; nothing more is then done by the engine.
    bool AvviaStampa(const QString& cTitolo, int nMargine1, int nMargine2, int nMargine3, int nMargine4, int nTotale,
                     bool& lAvviata);

    // The running number of the row about to be printed; moves the progress window.
    void Avanzamento(int nRiga);
    int Avanzamento() const { return m_nAvanzamento; }
    // True once the user (or Interrompi) asked to stop the job.
    bool Interrotta() const { return m_lInterrotta; }
    void Interrompi() { m_lInterrotta = true; }

    // Ends the job: lays the lines described so far out on pages and sends them to the output.
    // False, after an error message, when the output could not be written.
    bool ConcludiStampa();

    // What the engine holds: the described document, the data table (rows of texts, one per
    // column in column order; an unwritten cell is empty), the pages of the concluded job.
    const DocumentoStampa& Documento() const { return m_documento; }
    QList<ColonnaDati> ColonneDati() const;
    QList<QStringList> RigheDati() const;
    // Saves the data table as CSV: UTF-8 with a byte-order mark, ";" between fields, fields
    // quoted when they hold ";", quotes or line breaks, CRLF at the end of each row.
    bool SalvaDatiCsv(const QString& cFile) const;
    int NumeroPagine() const { return m_nPagine; }
    bool Avviata() const { return m_stato == Stato::Avviata; }
    bool Conclusa() const { return m_stato == Stato::Conclusa; }
    QString Errore() const { return m_cErrore; }
    QString Titolo() const { return m_cTitolo; }

private:
    enum class Sezione { Corpo, Intestazione, PiePagina };
    enum class Stato { Descrizione, Avviata, NonAvviata, Conclusa };
    struct ColonnaPagina {
        int nX = 0;
        int nLarghezza = 0;
        int nAllineamento = 1;
    };

    bool Descrivibile() const { return m_stato == Stato::Descrizione || m_stato == Stato::Avviata; }
    void Aggiungi(ElementoStampa e, bool lACapo);
    void ChiudiRiga();
    void CambiaSezione(Sezione s);
    bool Disegna(QPrinter& stampante);

    QWidget* m_pProprietario = nullptr;
    int m_nModalita = 0;
    bool m_lOpzioneTabella = false;
    bool m_lOpzioneAvvio = false;
    QString m_cNomeLavoro;
    UscitaStampa m_uscita;

    DocumentoStampa m_documento;
    Sezione m_sezione = Sezione::Corpo;
    RigaStampa m_riga;
    CarattereStampa m_carattere;
    QMap<int, ColonnaPagina> m_colonne;

    QMap<int, ColonnaDati> m_colonneDati;
    QList<QMap<int, QString>> m_righeDati;
    QMap<int, QString> m_rigaDati;

    Stato m_stato = Stato::Descrizione;
    QString m_cTitolo;
    std::unique_ptr<QPrinter> m_stampante;
    bool m_lAvanzamento = false;
    int m_nAvanzamento = 0;
    bool m_lInterrotta = false;
    int m_nPagine = 0;
    QString m_cErrore;
};

} // namespace qv
