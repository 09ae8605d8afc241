#pragma once
// The XBRL generation form: the instance of the company and year in line written to the
// year's documents folder (OK), or a preview copy to the temporary folder (print card 0).
// A host form of the framework control with one input card and no list; its rules live in
// GenerazioneXbrl.

#include "framework/kxExplorerBarEventi.h"
#include "xbrl/GenerazioneXbrl.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qv {

class kxExplorerBar;

class frmGenerazioneXBRL : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmGenerazioneXBRL(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QLineEdit* txtFile() const { return m_txtFile; }
    QCheckBox* chkIncludiIndiretto() const { return m_chkIncludiIndiretto; }
    QCheckBox* chkIncludiDiretto() const { return m_chkIncludiDiretto; }
    QLabel* etcLabel(int n) const { return m_etcLabel[n]; }

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void Stampa(uint8_t& nScheda) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The instance written to cPercorso with the options of the card; false after the failure
    // has been shown.
    bool Genera(const QString& cPercorso);

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QLineEdit* m_txtFile = nullptr;
    QCheckBox* m_chkIncludiIndiretto = nullptr;
    QCheckBox* m_chkIncludiDiretto = nullptr;
    QLabel* m_etcLabel[7] = {};
};

} // namespace qv
