#pragma once
// The lists of the reference database that the company forms look codes up in, each shown by
// its own form as an F2 picker: frmTipoSede (kinds of seat), frmTipoMansione (duties of a
// person), frmAteco2007 (Ateco 2007 activity codes). The list, its columns and its search
// keys come from the form's menu page; column 0 is the code, column 1 its description.

#include "framework/kxExplorerBarEventi.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QTableView;

namespace qv {

class kxExplorerBar;

class frmTipoElenco : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    // cNome: "frmTipoSede", "frmTipoMansione" or "frmAteco2007".
    frmTipoElenco(const QString& cNome, QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTableView* dbgElenco() const { return m_dbgElenco; }

    // The caption of each list form.
    static QString Didascalia(const QString& cNome);

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;

private:
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
};

// The picker methods the fields' F2 calls (owner of their descriptors' pickers): each opens
// a fresh list form of its kind, modally, and does nothing while one of that kind is open.
class ElenchiAziende : public QObject {
    Q_OBJECT

public:
    static ElenchiAziende& Istanza();

    Q_INVOKABLE void ElencoTipoSede(QObject* codice, QObject* descrizione);
    Q_INVOKABLE void ElencoTipoMansione(QObject* codice, QObject* descrizione);
    Q_INVOKABLE void ElencoCodiciAteco2007(QObject* codice, QObject* descrizione);
    // The company list of the catalogue (frmApriAzienda as a picker): code and name.
    Q_INVOKABLE void ElencoApriAzienda(QObject* codice, QObject* descrizione);

private:
    void Apri(QPointer<QWidget>& slot, const QString& cForm, QObject* codice, QObject* descrizione);
    void Scegli(QPointer<QWidget>& slot, QWidget* form, QObject* codice, QObject* descrizione);
    QPointer<QWidget> m_tipoSede, m_tipoMansione, m_ateco, m_aziende;
};

} // namespace qv
