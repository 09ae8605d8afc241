#pragma once
// Loading an XBRL instance lodged elsewhere into the company in line: the file is chosen and
// summarised, OK decides the target (asking where the choice is the user's) and the
// confirmation imports. A host form of the framework control with one input card.

#include "framework/kxExplorerBarEventi.h"
#include "imports/ImportaXbrl.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class kxExplorerBar;

// The file picker of the browse button: the chosen file, or the empty text when the user
// cancels. Empty restores the system's open dialog; tests install their own.
using SceltaFileXbrl = std::function<QString(QWidget* proprietario, const QString& cFiltro, const QString& cIniziale)>;
void ImpostaSceltaFileXbrl(SceltaFileXbrl f);

class frmCaricaBilancioXbrlEsterno : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmCaricaBilancioXbrlEsterno(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QLineEdit* txtFileName() const { return m_txtFileName; }
    QPushButton* cmdSfoglia() const { return m_cmdSfoglia; }
    QLabel* etcXml() const { return m_etcXml; }

    void cmdSfoglia_Click();

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

private:
    // Reads the file; false (the user told, the summary empty) when it is refused.
    bool CaricaFile(const QString& cPercorso);

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QLineEdit* m_txtFileName = nullptr;
    QPushButton* m_cmdSfoglia = nullptr;
    QLabel* m_etcXml = nullptr;
    IstanzaLetta m_istanza;          // the instance read last; the one validated is the one imported
    DestinazioneXbrl m_destinazione;
    bool m_lInCorso = false;
};

} // namespace qv
