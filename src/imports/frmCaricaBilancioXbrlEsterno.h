#pragma once
// Loading an XBRL instance lodged elsewhere into the company in line: the file is chosen and
// summarised, OK decides the target (asking where the choice is the user's) and the
// confirmation imports. A host form of the framework control with one input card.

#include "framework/kxExplorerBarEventi.h"
#include "imports/ImportaXbrl.h"

#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class kxExplorerBar;

// The file picker of the browse button: the chosen file, or the empty text when the user
// cancels. Empty restores the system's open dialog; tests install their own.
using SceltaFileXbrl = std::function<QString(QWidget* proprietario, const QString& cFiltro, const QString& cIniziale)>;
void ImpostaSceltaFileXbrl(SceltaFileXbrl f);
// The installed picker, else the system's open dialog (the imports' forms share both).
QString ScegliFileEsterno(QWidget* proprietario, const QString& cFiltro, const QString& cIniziale);
// The page command "VisualizzaXML": a copy of the file under a fixed name in the temporary
// folder, opened with the system's program for it; every error is ignored.
void VisualizzaFileXml(const QString& cFile);

// The input card of the imports' file forms: the frame "corInput_0" of the form with the label
// etcLabel over the file name box txtFileName and the browse button cmdSfoglia (grid rows 0, 1).
struct SchedaFileEsterno {
    QFrame* scheda = nullptr;
    QGridLayout* griglia = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdSfoglia = nullptr;
};
// The file named in the card read again at validation by fLeggi (which tells the user why it
// refuses it); false, with the focus on the box, when the name is missing or the file refused.
bool FileEsternoValido(const QString& cCaption, QLineEdit* txtFileName, const std::function<bool(const QString&)>& fLeggi);
SchedaFileEsterno CreaSchedaFileEsterno(QWidget* form, const QString& cEtichetta, const QString& cSuggerimentoNome,
                                        const QString& cSuggerimentoSfoglia);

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
