#pragma once
// What a print says: its document described line by line (header, footer, body) and a table of
// the printed values kept beside the page. The print engine derives from it and adds the job
// (dialogs, output, drawing); a print described on this class alone is only recorded, which is
// what its tests read.

#include "stampa/DocumentoStampa.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace qv {

// A column of the data table.
struct ColonnaDati {
    int nColonna = 0;
    bool lNumero = false;
    int nOpzione = 0;
    int nTipo = 0;
};

class DescrittoreStampa {
public:
    DescrittoreStampa() = default;
    virtual ~DescrittoreStampa() = default;
    DescrittoreStampa(const DescrittoreStampa&) = delete;
    DescrittoreStampa& operator=(const DescrittoreStampa&) = delete;

    // Settings kept for the job: Modalita, OpzioneTabella and OpzioneAvvio change nothing; the
    // job name names the print job and the PDF.
    void Modalita(int n) { m_nModalita = n; }
    int Modalita() const { return m_nModalita; }
    void OpzioneTabella(bool l) { m_lOpzioneTabella = l; }
    bool OpzioneTabella() const { return m_lOpzioneTabella; }
    void NomeLavoro(const QString& c) { m_cNomeLavoro = c; }
    QString NomeLavoro() const { return m_cNomeLavoro; }
    void OpzioneAvvio(bool l) { m_lOpzioneAvvio = l; }
    bool OpzioneAvvio() const { return m_lOpzioneAvvio; }

    // Empties the document, its columns and data table; the font goes back to the default.
    void NuovoDocumento();

    // The lines ended between these calls form the header (footer) of every page; those of the
    // continuation header go under the header from the second page on.
    void IniziaIntestazione();
    void FineIntestazione();
    void IniziaIntestazioneSeguito();
    void FineIntestazioneSeguito();
    void IniziaPiePagina();
    void FinePiePagina();

    // The font of the texts printed from now on.
    CarattereStampa& Font() { return m_carattere; }

    // A text on the current line: nAllineamento 0 at the left margin, 1 starting at nX,
    // 2 ending at nX, 6 centred between the margins (other codes as 0). nY and lOpzione are
    // accepted and not used. lACapo ends the line after the text.
    void StampaTesto(const QString& cTesto, int nAllineamento, int nY, int nX, bool lACapo, bool lOpzione = false);
    // A rule of underscores from nX across nLarghezza millimetres (never past the right margin).
    void Filetto(double nX, double nLarghezza, bool lACapo = false);
    // Ends the current line; on a line that holds nothing yet, adds an empty line.
    void ACapo();
    // Ends the current line when it holds something; does nothing on an empty one.
    void NuovaLinea();

    // The line being written goes onto the page of the line after it (a heading with its
    // first line); the next line written goes onto the page of the last one ended (a total
    // with the last line of its group).
    void TieniConSeguente() { m_riga.lConSeguente = true; }
    void TieniConPrecedente();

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
    // nTotale is the number of body rows for progress (0: none). lAvviata (and the result) is
    // False when the job does not start; nothing more is then described. Here the job always
    // starts.
    virtual bool AvviaStampa(const QString& cTitolo, int nMargine1, int nMargine2, int nMargine3, int nMargine4,
                             int nTotale, bool& lAvviata);
    // The running number of the row about to be printed.
    virtual void Avanzamento(int nRiga) { m_nAvanzamento = nRiga; }
    int Avanzamento() const { return m_nAvanzamento; }
    // True once the user (or Interrompi) asked to stop the job.
    bool Interrotta() const { return m_lInterrotta; }
    void Interrompi() { m_lInterrotta = true; }
    // Ends the job: the document is complete. False when the output could not be written.
    virtual bool ConcludiStampa();

    // What is described: the document, the data table (rows of texts, one per column in column
    // order; an unwritten cell is empty).
    const DocumentoStampa& Documento() const { return m_documento; }
    QList<ColonnaDati> ColonneDati() const;
    QList<QStringList> RigheDati() const;
    // Saves the data table as CSV: UTF-8 with a byte-order mark, ";" between fields, fields
    // quoted when they hold ";", quotes or line breaks, CRLF at the end of each row.
    bool SalvaDatiCsv(const QString& cFile) const;
    bool Avviata() const { return m_stato == Stato::Avviata; }
    bool Conclusa() const { return m_stato == Stato::Conclusa; }
    QString Titolo() const { return m_cTitolo; }

protected:
    enum class Stato { Descrizione, Avviata, NonAvviata, Conclusa };
    bool Descrivibile() const { return m_stato == Stato::Descrizione || m_stato == Stato::Avviata; }
    // The first steps of AvviaStampa: the body section, the title and the margins. True when
    // the job may still start (it was not started or refused before).
    bool PreparaAvvio(const QString& cTitolo, int nMargine1, int nMargine2, int nMargine3, int nMargine4);
    // The last steps of ConcludiStampa: the open line and data row closed. False when the job
    // was not running.
    bool PreparaConclusione();

    DocumentoStampa m_documento;
    Stato m_stato = Stato::Descrizione;

private:
    enum class Sezione { Corpo, Intestazione, IntestazioneSeguito, PiePagina };
    struct ColonnaPagina {
        int nX = 0;
        int nLarghezza = 0;
        int nAllineamento = 1;
    };

    void Aggiungi(ElementoStampa e, bool lACapo);
    void ChiudiRiga();
    QList<RigaStampa>& RigheSezione();
    void CambiaSezione(Sezione s);

    int m_nModalita = 0;
    bool m_lOpzioneTabella = false;
    bool m_lOpzioneAvvio = false;
    QString m_cNomeLavoro;

    Sezione m_sezione = Sezione::Corpo;
    RigaStampa m_riga;
    CarattereStampa m_carattere;
    QMap<int, ColonnaPagina> m_colonne;

    QMap<int, ColonnaDati> m_colonneDati;
    QList<QMap<int, QString>> m_righeDati;
    QMap<int, QString> m_rigaDati;

    QString m_cTitolo;
    int m_nAvanzamento = 0;
    bool m_lInterrotta = false;
};

// The footer of the prints that number their pages: "Pag. n" centred, in regular type of 8 points.
void PiePaginaNumerata(DescrittoreStampa& m);

} // namespace qv
