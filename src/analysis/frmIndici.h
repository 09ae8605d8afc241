#pragma once
// The ratio form: the ratios of one group (the caption stored under "Indici") for both years,
// the calculation of a value as its tooltip, the calculation page behind each ratio's link, the
// switch to another group in the same window and the print. The window of the calculation page
// is here too.

#include "analysis/IndiciBilancio.h"
#include "framework/ModelloGriglia.h"
#include "framework/kxExplorerBarEventi.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QTextBrowser;

namespace qv {

class kxExplorerBar;
class kxGriglia;

class frmIndici : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    enum Colonna : int {
        colSigla = 1, colDescrizione, colFormula, colAttuale, colPrecedente, colLink, colTipo, colLivello,
        colCommento, colNumeratore, colDenominatore, colCalcoloAttuale, colCalcoloPrecedente, colSviluppo
    };

    explicit frmIndici(QWidget* parent = nullptr);
    ~frmIndici() override;

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    kxGriglia* grdInput0() const { return m_grdInput0; }
    const ModelloGriglia& Modello() const { return m_modello; }
    const QList<RigaIndiceBilancio>& Righe() const { return m_righe; }
    // The group: 1 to 4 from the caption in "Indici", 0 when it holds none of them.
    int TipoIndici() const;
    void CalcolaIndici();
    // The caption: the group's, in design mode with the form's name.
    void MostraTitolo();
    // The widths of the value columns from their texts, and of the formula from the rest.
    void AdattaColonne();
    // The window as wide as its columns need, within the screen (at opening and when the
    // group changes).
    void AdattaLarghezza();
    // The tooltip over the cell (row, column): the calculation of a value, or the link's text.
    QString Suggerimento(int nRiga, int nColonna) const;
    // Fills the row's calculation development and opens its page; false on a row without link.
    bool ApriDettagli(int nRiga);
    void ImpostaApertura(std::function<void(QDialog*)> f) { m_apertura = std::move(f); }

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void Stampa(uint8_t& nScheda) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The width a column needs for its heading and every text on one line.
    int LarghezzaTesti(int nColonna) const;

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    kxGriglia* m_grdInput0 = nullptr;
    ModelloGriglia m_modello;
    QList<RigaIndiceBilancio> m_righe;
    QString m_cDataAttuale;
    QString m_cDataPrecedente;
    int m_nRigaPremuta = 0;
    std::function<void(QDialog*)> m_apertura;
};

// The calculation page of one ratio, built from the template Format.htm into IndiciDettagli.htm
// of the temporary folder.
class frmIndiciDettagli : public QDialog {
    Q_OBJECT
public:
    frmIndiciDettagli(const QString& cCaption, const PaginaIndice& p, const QString& cDataAttuale,
                      const QString& cDataPrecedente, QWidget* parent);
    QTextBrowser* html() const { return m_html; }
    // The page file written.
    static QString FilePagina();
    // The template: the program folder's Format.htm, else the copy built into the program.
    static QString Modello();

private:
    QTextBrowser* m_html = nullptr;
};

} // namespace qv
