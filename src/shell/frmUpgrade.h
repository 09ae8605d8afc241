#pragma once
// The what's-new page of the program folder, shown at start after an update until the user
// ticks "Non mostrare al prossimo avvio".

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTextBrowser;

namespace qv {

class frmUpgrade : public QDialog {
    Q_OBJECT
public:
    // cCartellaProgramma: the folder of the pages; the running program's folder when empty.
    explicit frmUpgrade(QWidget* pProprietario = nullptr, const QString& cCartellaProgramma = QString());

    // Closing the window: with the box ticked the pages are deleted.
    void done(int nRisultato) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Stampa();

    QString m_cCartella;
    QTextBrowser* m_html;
    QCheckBox* m_chkVisualizza;
    QPushButton* m_cmdStampa;
    QPushButton* m_cmdChiudi;
};

// Shows the window modally, owned by pProprietario, when the program folder holds the
// what's-new page; nothing otherwise.
void MostraNovitaAggiornamento(QWidget* pProprietario, const QString& cCartellaProgramma = QString());

} // namespace qv
