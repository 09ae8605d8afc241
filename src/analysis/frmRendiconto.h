#pragma once
// The cash-flow statement window, by the direct (251) or indirect (252) method: the lines with
// both years, one year editable at a time, the check panel against the change in cash, the fills
// from the balance sheet, the previous year and the accounting program, the save and the print.

#include "analysis/Rendiconto.h"
#include "notes/schedules/frmGrigliaModello.h"

class QLabel;

namespace qv {

class frmRendiconto : public frmGrigliaModello {
    Q_OBJECT

public:
    enum Colonna : int {
        colMastro = 1, colDescrizione, colAttuale, colPrecedente, colTag, colTipo, colLivello, colSegno, colDiretto,
        colIndiretto, colRigaDiretto, colRigaIndiretto
    };

    frmRendiconto(int nMetodo, bool lAperturaDaMenu, QWidget* parent = nullptr);

    const ModelloRendiconto& Modello() const { return m_modello; }
    QLabel* etcLabel(int n) const { return m_etcLabel[n]; }
    QString Metodo() const { return NomeMetodoRendiconto(m_nMetodo); }
    // The editable amount column (colAttuale or colPrecedente).
    int ColonnaInput() const { return m_nColonnaCambio == colPrecedente ? colAttuale : colPrecedente; }
    // Makes column nColonna (3 or 4) the editable year; any other column changes nothing.
    void ImpostaAnnoInput(int nColonna);
    // Refreshes the check panel.
    void AggiornaQuadratura();

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;
    void CellaValidate(QString& cText, int& nRow, int& nCol, Importo& nValue, bool& lAnnulla) override;

protected:
    RigheModello& Righe() override { return m_modello.righe; }
    bool RigaModificabile(const RigaModello& r) const override { return !r.cTag.isEmpty() && !r.Totale() && !r.Titolo(); }
    int AnnoDellaColonna(int nCol) const override { return nCol == colAttuale ? 0 : nCol == colPrecedente ? 1 : -1; }
    void Ricalcola() override;
    void Salva() override;
    void StampaGriglia() override;
    QString MenuDiStampa() const override;

private:
    void ImpostaTitoloMetodo();
    void CaricaRendiconto();
    void MostraTotali();
    // The previous-year cell of grid row nRiga: empty while the statement has no previous year.
    void MostraPrecedente(int nRiga);
    void DimensionaColonne();
    // After a fill: the totals, the grid card, and the statement counts as changed.
    void DopoPrelievo(bool lScritto);
    void CambiaMetodo();

    int m_nMetodo;
    ModelloRendiconto m_modello;
    QString m_cAnnoAttuale;
    QString m_cAnnoPrecedente;
    int m_nColonnaCambio = colPrecedente;
    QLabel* m_etcLabel[35] = {};
};

} // namespace qv
