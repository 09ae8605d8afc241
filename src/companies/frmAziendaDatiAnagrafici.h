#pragma once
// "Anagrafica azienda": the master data of the company in line for the year in line. Card 0
// holds name, tax code, VAT number and notes; cards 1 to 3 list the seats, the persons and
// the archived documents, each edited on its internal card. Seats and persons are saved with
// the main card; documents are stored at once, file and record together.

#include "framework/ModelloGriglia.h"
#include "framework/kxExplorerBarEventi.h"

#include <QMap>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class kxExplorerBar;
class kxGriglia;
struct RigaSede;
struct RigaPersona;

// Chooses the file to archive; tests install their own. Empty: nothing chosen.
class SceltaFileAllegato {
public:
    virtual ~SceltaFileAllegato() = default;
    virtual QString Scegli(QWidget* parent);
};
void ImpostaSceltaFileAllegato(SceltaFileAllegato* p);

class frmAziendaDatiAnagrafici : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmAziendaDatiAnagrafici(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QLineEdit* txtDenominazione() const { return m_txtDenominazione; }
    QLineEdit* txtCodiceFiscale() const { return m_txtCodiceFiscale; }
    QLineEdit* txtPartitaIva() const { return m_txtPartitaIva; }
    QPlainTextEdit* txtAnnotazioni() const { return m_txtAnnotazioni; }
    // grdInput(1) seats, (2) persons, (3) documents.
    kxGriglia* grdInput(int n) const { return n >= 1 && n <= 3 ? m_grdInput[n] : nullptr; }
    // The rows the grid n shows; the save reads them.
    const ModelloGriglia& Righe(int n) const { return m_righe[n >= 1 && n <= 3 ? n : 0]; }
    // A field of the cards by its control name (txtTipoSede, txtCap, chkRecapito, ...).
    QWidget* Controllo(const QString& cNome) const;
    QLabel* etcLabel(int n) const { return m_etcLabel.value(n); }
    QPushButton* cmdSfoglia() const { return m_cmdSfoglia; }

    void cmdSfoglia_Click();
    // Opens the selected document (etcLabel 0 below the grid, 55 on the internal card).
    void etcLabel_Click(int nIndice);

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void SchedaInternaVisualizza(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione, bool& Annulla) override;
    void SchedaInternaConferma(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione, bool& Annulla) override;
    void SchedaInternaElimina(ArrayDati& aDati, uint8_t& nScheda, bool& Annulla) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CostruisciScheda0();
    void CostruisciSedi();
    void CostruisciPersone();
    void CostruisciDocumenti();
    kxGriglia* NuovaGriglia(int n, QWidget* parent, const QStringList& intestazioni, const QList<int>& larghezze);
    void ScriviSede(int nRiga, const RigaSede& s, const QString& cCitta);
    void ScriviPersona(int nRiga, const RigaPersona& p);
    void ScriviDocumento(int nRiga, const QString& cNome, const QString& cNote, long nId, const QString& cEstensione);
    QList<RigaSede> SediGriglia() const;
    QList<RigaPersona> PersoneGriglia() const;
    // A cell of the rows of grid nGriglia; rows and columns from 0.
    QString Cella(int nGriglia, int nRiga, int nColonna) const;
    void ImpostaCella(int nGriglia, int nRiga, int nColonna, const QString& c, bool lCentrata = false);
    // The selected row of grid n, from 0 (-1 none), and its selection.
    int RigaCorrente(int n) const;
    void SelezionaRiga(int n, int nRiga);
    void MostraDescrizione(QLabel* l, const QString& cTabella, const QString& cCodice);
    bool TipoValido(int nDato);
    void RigaDettaglio(int n, int& nRiga);
    void ConfermaSede(bool& Annulla);
    void ConfermaPersona(bool& Annulla);
    void ConfermaDocumento(bool& Annulla);
    void EliminaRiga(int nGriglia);
    void AggiornaApriDocumento();
    QString Testo(const char* cNome) const;
    DatoScheda& Dato(int n) const;

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QLineEdit* m_txtDenominazione = nullptr;
    QLineEdit* m_txtCodiceFiscale = nullptr;
    QLineEdit* m_txtPartitaIva = nullptr;
    QPlainTextEdit* m_txtAnnotazioni = nullptr;
    kxGriglia* m_grdInput[4] = {};
    ModelloGriglia m_righe[4];
    QMap<int, QLabel*> m_etcLabel;
    QMap<QString, QWidget*> m_campi;
    QPushButton* m_cmdSfoglia = nullptr;

    bool m_lNuovoDettaglio = false;
    int m_nRigaSede = -1;
    int m_nRigaPersona = -1;
    int m_nRigaDocumento = -1;
    QString m_cFileOrigine;
    QString m_cEstensioneFile;
    long m_nIDAllegato = 0;
};

} // namespace qv
