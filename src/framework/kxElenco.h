#pragma once
// The browse list of a framework form: the list statement of the menu page run as a named
// recordset, ordered by the page's search keys, searched and filtered with the text of the
// search box and positioned on a record by its Id; with the table model the list grid shows.
//
// The list holds no widget: the grid shows Modello(), follows RigaCorrenteCambiata and tells
// the list the row the user chose with ImpostaRigaCorrente. Focus moves and the event pump
// around a search are the grid's.

#include "framework/kxPaginaMenu.h"

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

class Recordset;

// Text of a value in a list cell. Without a format: an amount "1.234,56", a date "dd/mm/yyyy"
// (with its time "hh:mm:ss" when it has one), a yes/no "Sì" or "No", a double with the
// decimal comma, Null the empty text. A number format ("#,##0.00", "0.0%", "Euro #,##0.00")
// or a date format ("dd/mm/yyyy", "mmmm yyyy") of the column applies to values of its kind.
QString TestoValoreElenco(const QVariant& v, const QString& cFormato = QString());

// Orders two texts as the connections' NOCASE collation does: without regard to case, an
// accented letter beside its plain one.
int ConfrontaTestoElenco(const QString& a, const QString& b);

// The rows of the list as the grid shows them: one column per page column (all the fields of
// the list when the page gives none), with its caption, alignment and format. The values are
// taken when the list is read, so drawing never moves the list.
class ModelloElenco : public QAbstractTableModel {
    Q_OBJECT
public:
    // Roles beside the display text and the alignment.
    enum Ruolo { RuoloValore = Qt::UserRole, RuoloId };

    explicit ModelloElenco(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int nRuolo = Qt::DisplayRole) const override;
    QVariant headerData(int nSezione, Qt::Orientation orientamento, int nRuolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    const QList<ColonnaElenco>& Colonne() const { return m_colonne; }
    void ImpostaColonne(const QList<ColonnaElenco>& aColonne);
    // Takes the rows of the recordset (nullptr: none); its current row is left where it was.
    void Ricarica(Recordset* rs);
    // Value and text of a cell; an invalid value outside the rows.
    QVariant Valore(int nRiga, int nColonna) const;
    QString Testo(int nRiga, int nColonna) const;
    // The Id of a row, 0 when the list has no Id column.
    qint64 Id(int nRiga) const;

private:
    QList<ColonnaElenco> m_colonne;   // as the page gives them
    QList<ColonnaElenco> m_mostrate;  // the page's, or one per field of the list
    std::vector<QVariant> m_valori;   // row after row, m_mostrate.size() values each
    std::vector<qint64> m_id;
};

// The list of one form.
class kxElenco : public QObject {
    Q_OBJECT
public:
    explicit kxElenco(QObject* parent = nullptr);
    // Closes the list's recordset.
    ~kxElenco() override;
    kxElenco(const kxElenco&) = delete;
    kxElenco& operator=(const kxElenco&) = delete;

    // The page's list: its statement, search keys (the first becomes the order) and columns.
    void Imposta(const ConfigurazioneMenu& cfg);
    // FROM and WHERE may hold "?" bound, in order, to aParametriFrom and aParametriWhere.
    void ImpostaIstruzione(const QString& cSelect, const QString& cFrom, const QString& cWhere,
                           const QVariantList& aParametriFrom = {}, const QVariantList& aParametriWhere = {});
    void ImpostaChiaviRicerca(const QStringList& aChiavi);
    void ImpostaColonne(const QList<ColonnaElenco>& aColonne);

    // Opens the list on the connection cConnessione as the recordset cNomeRecordset (read
    // only) with ComponiSqlElenco(); the first row is current. Throws ErroreDatabase.
    void Apri(const QString& cConnessione, const QString& cNomeRecordset);
    void Chiudi();
    bool Aperto() const;
    const QString& NomeRecordset() const { return m_cNome; }
    const QString& Connessione() const { return m_cConnessione; }

    // "SELECT " select " FROM " from [" WHERE " where] [" ORDER BY " order in use].
    QString ComponiSqlElenco() const;
    const QString& Ordine() const { return m_cOrdine; }
    const QStringList& ChiaviRicerca() const { return m_aChiavi; }
    // The statement the list was read with and its bound values (the search text while the
    // list is filtered).
    const QString& Sorgente() const { return m_cSorgente; }
    const QVariantList& Parametri() const { return m_parametri; }
    bool Filtrato() const { return m_lFiltrato; }

    // Orders the list by search key nChiave (from 1), reads it again unfiltered, then searches
    // as CercaElenco does. A key that does not exist changes nothing (false). A failing read
    // throws ErroreDatabase and leaves the list as it was.
    bool OrdinaElenco(int nChiave, const QString& cTesto, bool lFiltro);
    // Search as you type in the first column of the order (page command Ricerca). With a text
    // and lFiltro the list keeps only the rows whose column contains the text; otherwise an
    // empty text drops the filter and goes to the first row, and a text moves to the first
    // row, in the order, not below it (a digits-only code right-aligned to the column's width,
    // a key column without blanks and signs); nothing found: the last row. Errors are ignored.
    void CercaElenco(const QString& cTesto, bool lFiltro);
    // The page command Filtro: as CercaElenco, but without the filter the list is always read
    // again unfiltered, and every code column, the tax code too, is aligned.
    void FiltraElenco(const QString& cTesto, bool lFiltro);
    // Reads the list again with the statement of the page's configuration, unfiltered, and
    // goes back to the row that was current. Throws ErroreDatabase.
    void RileggeDatabase();
    // The same with the statement read again (changed global parameters); nothing, after the
    // message of LeggiIstruzioneElenco, on a faulty page (false).
    bool RileggeDatabase(const PaginaMenu& pagina, const QString& cTitolo = QString());
    // Reads the list again with the statement in use (a filter stays); the first row is
    // current. Throws ErroreDatabase.
    void Aggiorna();
    // Goes to the row of that Id, searched from the first row. Not found (or no list): false,
    // and the list is at its end (no current row).
    bool PosizionaRecord(qint64 nId);

    // Current row from 0; -1 when there is none (empty list, or at either end).
    int RigaCorrente() const;
    // Moves to row n (-1 before the first, NumeroRighe() at the end); out of range: ignored.
    void ImpostaRigaCorrente(int nRiga);
    // Id of the current row, 0 when there is none.
    qint64 IdCorrente() const;
    int NumeroRighe() const;
    // The list's recordset (nullptr when not open). Whoever moves it directly calls
    // AvvisaRigaCorrente afterwards.
    Recordset* Righe() const;
    void AvvisaRigaCorrente();

    ModelloElenco* Modello() const { return m_modello; }
    // Pixel widths of the page's columns for a grid nLarghezzaPixel wide; fMisuraPixel gives
    // the pixel width of a quoted width in the grid's font.
    QList<int> LarghezzeColonnePixel(int nLarghezzaPixel,
                                     const std::function<int(const QString&)>& fMisuraPixel = {}) const;

signals:
    // The current row changed, or the list was read again (-1: no current row).
    void RigaCorrenteCambiata(int nRiga);

private:
    void Cerca(const QString& cTesto, bool lFiltro, bool lComandoFiltro);
    void ApriSorgente(QString cSql, QVariantList parametri);
    void Ripristina(const QString& cSql, const QVariantList& parametri, bool lFiltrato, int nRiga);
    void Posiziona(const QString& cTesto, bool lComandoFiltro);

    QString m_cSqlSelect, m_cSqlFrom, m_cSqlWhere;
    QVariantList m_aParametriFrom, m_aParametriWhere;
    QStringList m_aChiavi;
    QString m_cOrdine;
    QString m_cConnessione;
    QString m_cNome;
    QString m_cSorgente;
    QVariantList m_parametri;
    bool m_lFiltrato = false;
    int m_nUltimaRiga = -2;
    ModelloElenco* m_modello;
};

} // namespace qv
