#pragma once
// The user's base texts by the tags of the year in line: a list of the year's introductions and
// comments, and one card with the base text of the chosen tag, written exactly as typed.

#include "framework/kxExplorerBarEventi.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTableView;

namespace qv {

class kxExplorerBar;

class frmNotaIntegrativaTestiBase : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmNotaIntegrativaTestiBase(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTableView* dbgElenco() const { return m_dbgElenco; }
    QPlainTextEdit* txtParagrafo() const { return m_txtParagrafo; }
    QLabel* etcImporta() const { return m_etcImporta; }
    // The base text's file name and full path of the row loaded.
    const QString& NomeFile() const { return m_cNomeFile; }
    const QString& PercorsoFile() const { return m_cPercorso; }
    // Takes the program's base text of the tag into the card.
    void ImportaTestoProgramma();

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

private:
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    QPlainTextEdit* m_txtParagrafo = nullptr;
    QLabel* m_etcImporta = nullptr;
    QString m_cNomeFile;
    QString m_cPercorso;
};

} // namespace qv
