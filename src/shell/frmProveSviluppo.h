#pragma once
// Two forms for the developers, reachable in design mode: a text read from and written to a
// trial file, and the opening of a document with its program.

#include <QWidget>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace qv {

// A window with one card and an OK button that runs SchedaConferma.
class frmSchedaProva : public QWidget {
    Q_OBJECT

public:
    frmSchedaProva(const QString& cNome, const QString& cTitolo, const QString& cScheda, QSize twips, QWidget* parent);
    // OK of the card; the window closes afterwards unless ContinuaSuConferma is set.
    void Conferma();
    bool ContinuaSuConferma = false;

protected:
    virtual void SchedaConferma() = 0;
    QWidget* Scheda() const { return m_scheda; }

private:
    QWidget* m_scheda = nullptr;
};

class frmCreazionePersonalizzata : public frmSchedaProva {
    Q_OBJECT

public:
    // cFile: the trial file; by default Prova.txt in the temporary folder.
    explicit frmCreazionePersonalizzata(QWidget* parent = nullptr, const QString& cFile = QString());
    QString File() const { return m_file; }
    QPlainTextEdit* txtTesto() const { return m_txtTesto; }
    QCheckBox* chkLeggi() const { return m_chkLeggi; }

protected:
    void SchedaConferma() override;

private:
    QString m_file;
    QPlainTextEdit* m_txtTesto = nullptr;
    QCheckBox* m_chkLeggi = nullptr;
};

class frmAggiornaDocumenti : public frmSchedaProva {
    Q_OBJECT

public:
    // cCartella: where the document lies; by default the temporary folder.
    explicit frmAggiornaDocumenti(QWidget* parent = nullptr, const QString& cCartella = QString());
    void ImpostaApriDocumento(std::function<void(const QString&)> f) { m_apri = std::move(f); }
    QString Documento() const;

protected:
    void SchedaConferma() override;

private:
    QString m_cartella;
    std::function<void(const QString&)> m_apri;
};

} // namespace qv
