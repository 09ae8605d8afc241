#pragma once
// The five-page wizard that makes a new document of the year: introduction, the standard
// document to start from, the title, the note, the summary. Fine stores the row and the file with
// the macros expanded, then opens the document in the word processor or shows it in the preview.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class frmWizard : public QDialog {
    Q_OBJECT

public:
    explicit frmWizard(QWidget* parent = nullptr);

    int PassoCorrente() const { return m_nPassoCorrente; }
    QPushButton* cmdNav(int n) const { return m_cmdNav[n]; }
    QCheckBox* chkPreleva() const { return m_chkPreleva; }
    QCheckBox* chkApri() const { return m_chkApri; }
    QTreeWidget* lswElenco() const { return m_lswElenco; }
    QPlainTextEdit* txtTitolo() const { return m_txtTitolo; }
    QPlainTextEdit* txtNote() const { return m_txtNote; }
    QLabel* etcRiepilogo(int n) const { return m_etcRiepilogo[n]; }

    void ImpostaPasso(int nPasso);
    // True when the page shown may not be left forward (the user has been told why).
    bool VerificaPasso();
    void Naviga(int n);
    // Ticks row n of the list (and only that one).
    void SpuntaRiga(int n);

private:
    void CaricaElencoDocumenti();
    void ImpostaPulsanti(int nPasso);
    void ImpostaDidascalie(int nPasso);
    void CreaNuovoDocumento();
    QString TitoloSpuntato() const;

    QStackedWidget* m_pagine = nullptr;
    QWidget* m_testa = nullptr;
    QLabel* m_etcTitle = nullptr;
    QLabel* m_etcInformazioni = nullptr;
    QLabel* m_etcIstruzioni[4] = {};
    QPushButton* m_cmdNav[5] = {};
    QCheckBox* m_chkPreleva = nullptr;
    QCheckBox* m_chkApri = nullptr;
    QTreeWidget* m_lswElenco = nullptr;
    QPlainTextEdit* m_txtTitolo = nullptr;
    QPlainTextEdit* m_txtNote = nullptr;
    QLabel* m_etcRiepilogo[3] = {};
    int m_nPassoCorrente = 0;
    bool m_lFineAbilitato = false;
    bool m_lSpuntaInCorso = false;
    QString m_cUltimoSpuntato;
};

} // namespace qv
