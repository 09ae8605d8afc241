#pragma once
// "Azienda Dati Cee": the statutory data of the company for the year in line (dates, format
// of the accounts, capital, registers, Ateco code, group, administration, boards), on four
// cards. The check boxes follow the rules of RegoleDatiCee; a save reopens the company so
// that its state follows the tables.

#include "companies/DatiAziendaCee.h"
#include "framework/kxExplorerBarEventi.h"

#include <QMap>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qv {

class kxExplorerBar;

class frmAziendaDatiCee : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmAziendaDatiCee(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    // A control by its name (txtDa, chkBilancioAbbreviato, txtAteco, ...).
    QWidget* Controllo(const QString& cNome) const { return m_controlli.value(cNome); }
    QCheckBox* Casella(CasellaCee c) const { return m_caselle[c]; }
    QLabel* etcLabel21() const { return m_etcLabel21; }
    const RegoleDatiCee& Regole() const { return m_regole; }

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

private:
    void Costruisci();
    // Shows the boxes and the enabled fields as the rules left them.
    void AllineaCaselle();
    void Casella_Click(CasellaCee c);
    // An empty date of the year (0 start, 1 end, 255 both) takes the year's own.
    void CompletaDate(uint8_t nControllo);
    QLineEdit* Campo(const QString& cNome) const;

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QMap<QString, QWidget*> m_controlli;
    QCheckBox* m_caselle[NUMERO_CASELLE_CEE] = {};
    QLabel* m_etcLabel21 = nullptr;
    RegoleDatiCee m_regole;
    bool m_lAllineamento = false;
};

} // namespace qv
