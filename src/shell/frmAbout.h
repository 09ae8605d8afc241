#pragma once
// The about box; also the splash window of start-up, which stays until the main window is enabled.

#include <QDialog>
#include <functional>

class QLabel;

namespace qv {

class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* owner = nullptr);

    // Opens a web address or a mailto: address with the system's program.
    void ImpostaApriIndirizzo(std::function<void(const QString&)> f) { m_apriIndirizzo = std::move(f); }

    // Closes the box, unless start-up is still running (the main window is disabled).
    bool Scarica();
    static bool PuoChiudere();

    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLabel* Etichetta(const QString& cNome, const QRect& twips, const QString& cTesto, const QFont& f, const QColor& c,
                      Qt::Alignment a);
    void ApriIndirizzo(const QString& cIndirizzo);

    std::function<void(const QString&)> m_apriIndirizzo;
};

} // namespace qv
