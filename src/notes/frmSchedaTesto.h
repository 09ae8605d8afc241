#pragma once
// The editor of one paragraph of the notes of the year in line: an introduction or a comment,
// kept as the year's paragraph file of its tag. The opener sets the properties cDesTesto (the
// description), cTagToTesto (the tag) and cCorCaption ("Introduzione" or "Commento") before
// the form is shown. OK stores the text and leaves in SchedaConDati whether it holds one.
//
// frmSchedaTestoBase edits the user's standard base text of a tag instead, shared by every
// company (no company need be in line): it takes only the program's text, and OK leaves in
// TestoBaseConDati whether the base text holds one.

#include "framework/kxExplorerBarEventi.h"

#include <QWidget>

class QPlainTextEdit;

namespace qv {

class kxExplorerBar;

class frmSchedaTesto : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmSchedaTesto(QWidget* parent = nullptr);
    // The editor of the user's base text.
    bool TestoBase() const { return m_lBase; }

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QPlainTextEdit* txtTesto() const { return m_txtTesto; }
    // The paragraph's file name and full path, known once the card has loaded.
    const QString& NomeFile() const { return m_cNomeFile; }
    const QString& PercorsoFile() const { return m_cPercorso; }
    // Runs a side-menu command as the page does.
    void EseguiComando(const QString& cComando);

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;

protected:
    frmSchedaTesto(QWidget* parent, bool lBase);
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString Variabile(const char* cNome) const;
    void Anteprima();

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QWidget* m_corInput0 = nullptr;
    QPlainTextEdit* m_txtTesto = nullptr;
    QString m_cNomeFile;
    QString m_cPercorso;
    bool m_lBase = false;
};

class frmSchedaTestoBase : public frmSchedaTesto {
    Q_OBJECT
public:
    explicit frmSchedaTestoBase(QWidget* parent = nullptr) : frmSchedaTesto(parent, true) {}
};

} // namespace qv
