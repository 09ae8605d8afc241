#pragma once
// The tag-table builder (design mode): loads into the tag catalogue of Tabelle.mdb one
// presentation linkbase of the taxonomy, the twenty role files of a "completo" path, the
// mapping file of a "mapping" path, or the element declarations of a schema (".xsd").
// A host form of the framework control with one input card and no list.

#include "framework/kxExplorerBarEventi.h"
#include "xbrl/CaricamentoTag.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qv {

class kxExplorerBar;

// The file picker of the browse button: the chosen file, or the empty text when the user
// cancels. The program's is the system's open dialog; tests install their own.
class SceltaFileTag {
public:
    virtual ~SceltaFileTag() = default;
    virtual QString Apri(QWidget* proprietario, const QString& cFiltro, const QString& cIniziale) = 0;
};
// Installs a picker (not owned); nullptr restores the system's.
void ImpostaSceltaFileTag(SceltaFileTag* p);

class frmCaricaTabellaTag : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmCaricaTabellaTag(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QLineEdit* txtFileName() const { return m_txtFileName; }
    QCheckBox* chkElimina() const { return m_chkElimina; }
    QCheckBox* chkAbbreviato() const { return m_chkAbbreviato; }
    QPushButton* cmdSfoglia() const { return m_cmdSfoglia; }
    // The load state, kept while the form is open.
    CaricatoreTag& Caricatore() { return m_caricatore; }

    void cmdSfoglia_Click();

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

private:
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QLineEdit* m_txtFileName = nullptr;
    QCheckBox* m_chkElimina = nullptr;
    QCheckBox* m_chkAbbreviato = nullptr;
    QPushButton* m_cmdSfoglia = nullptr;
    CaricatoreTag m_caricatore;
};

// What the load of a path reports to the user: the text of the closing message, empty when
// the load shows none (the mapping load). For a load that failed, the reason.
QString RapportoCaricamentoTag(const EsitoCaricamentoTag& e);

} // namespace qv
