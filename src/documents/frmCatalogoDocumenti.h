#pragma once
// The card shared by the two document catalogues: order number, title (which names the file) and
// note, with the checks, the store and the delete of CatalogoDocumenti. frmDocumentiStandard
// keeps the studio's standard documents and edits them in the word processor beside the macro
// picker; frmElaborazioneDocumenti keeps the documents of the year in line, whose new ones come
// from the new-document wizard.

#include "documents/CatalogoDocumenti.h"
#include "framework/kxExplorerBarEventi.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace qv {

class kxExplorerBar;

class frmCatalogoDocumenti : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    ~frmCatalogoDocumenti() override;

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QLineEdit* txtNumero() const { return m_txtNumero; }
    QPlainTextEdit* txtTitolo() const { return m_txtTitolo; }
    QPlainTextEdit* txtNote() const { return m_txtNote; }
    QLabel* etcApri() const { return m_etcLabel4; }

    // EventiExplorerBar
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void SchedaElimina(ArrayDati& aDati, long& IDRecord, bool& Annulla) override;

    // The link "Apri documento": stores the card, then opens its document.
    virtual void ApriDocumentoScheda() = 0;

protected:
    // cCornice is the card's caption; the sizes are in twips.
    frmCatalogoDocumenti(const QString& cNome, const QString& cCaption, const QString& cCornice, int nLarghezza,
                         int nAltezza, QWidget* parent);
    virtual CatalogoDocumento Catalogo() const = 0;
    // The new row's first file (nullptr: none).
    virtual std::optional<QByteArray> FileNuovo() { return std::nullopt; }

    DocumentoCatalogo DocumentoScheda() const;

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    QWidget* m_corInput0 = nullptr;
    QLineEdit* m_txtNumero = nullptr;
    QPlainTextEdit* m_txtTitolo = nullptr;
    QPlainTextEdit* m_txtNote = nullptr;
    QLabel* m_etcLabel4 = nullptr;
    int m_nNumeroOrdineCaricato = 0;
    QString m_cNomeFileCaricato;
    long m_nIDCaricato = 0;

private:
    void ValidaCampo(uint8_t nCampo);
};

class SessioneEditor;

class frmDocumentiStandard : public frmCatalogoDocumenti {
    Q_OBJECT

public:
    explicit frmDocumentiStandard(QWidget* parent = nullptr);
    ~frmDocumentiStandard() override;

    QCheckBox* chkApri() const { return m_chkApri; }
    QLabel* etcAttesa() const { return m_etcLabel5; }

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaAzzera(ArrayDati& aDati, QString& cIntestazione) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void ApriDocumentoScheda() override;

protected:
    CatalogoDocumento Catalogo() const override { return m_catalogo; }
    std::optional<QByteArray> FileNuovo() override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Opens the standard document of that file name in the word processor with the macro picker.
    void Modifica(const QString& cNome);

    QCheckBox* m_chkApri = nullptr;
    QLabel* m_etcLabel5 = nullptr;
    bool m_lNuovoDocumento = false;
    bool m_lInModifica = false;
    CatalogoDocumento m_catalogo;
};

class frmElaborazioneDocumenti : public frmCatalogoDocumenti {
    Q_OBJECT

public:
    explicit frmElaborazioneDocumenti(QWidget* parent = nullptr);

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void SchedaAggiungi(bool& Annulla) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void ApriDocumentoScheda() override;
    // Opens the wizard and reads the list again when it closes.
    void AvviaWizard();

protected:
    CatalogoDocumento Catalogo() const override { return CatalogoElaborati(); }
};

// Opens a new standard-documents form as a picker that fills cCodice and cDescrizione with the
// chosen row; nothing when one is open already.
void ElencoDocumentiStandard(QLineEdit* objCodice, QWidget* objDescrizione);

} // namespace qv
