#pragma once
// The finance-lease effects grid (241 on equity, 242 on the result): the template's lines with
// one amount column, the totals and the check of line C.4, the save, the print.

#include "notes/schedules/Locazione.h"
#include "notes/schedules/frmGrigliaModello.h"

class QLabel;

namespace qv {

class frmLocazione : public frmGrigliaModello {
    Q_OBJECT

public:
    enum Colonna : int { colMastro = 1, colDescrizione, colImporto, colTag, colTipo, colLivello, colSegno, colFlag };

    frmLocazione(int nMetodo, bool lAperturaDaMenu, QWidget* parent = nullptr);

    const ModelloLocazione& Modello() const { return m_modello; }
    QLabel* etcLabel14() const { return m_etcLabel14; }
    // Whether the template could be read: OK stays off when it could not.
    bool Caricato() const { return m_lCaricato; }

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;

protected:
    RigheModello& Righe() override { return m_modello.righe; }
    bool RigaModificabile(const RigaModello& r) const override { return !r.Titolo() && !r.Totale(); }
    int AnnoDellaColonna(int nCol) const override { return nCol == colImporto ? 0 : -1; }
    void Ricalcola() override;
    void Salva() override;
    void StampaGriglia() override;
    QString MenuDiStampa() const override;

private:
    void MostraTotali();

    const int m_nMetodo;
    ModelloLocazione m_modello;
    QLabel* m_etcLabel14 = nullptr;
    bool m_lCaricato = false;
};

} // namespace qv
