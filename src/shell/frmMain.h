#pragma once
// The program's main window: menu tree, search box, toolbar, desktop with the company banner,
// status bar, recent companies and the strip of minimised forms.

#include "core/InterfacciaPrincipale.h"
#include "shell/ElencoRecenti.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QToolBar;

namespace qv {

class ctlMinimize;

class frmMain : public QMainWindow, public InterfacciaPrincipale {
    Q_OBJECT

public:
    using Comando = std::function<void(const QString& cOpzione)>;
    // Runs the search of cTesto (which it may shorten) and returns the command chosen, if any.
    using Ricerca = std::function<QString(QString& cTesto)>;

    // Builds everything from the program folder Percorso(0) and the settings file. The window
    // starts disabled; start-up enables it.
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Hooks to the rest of the program.
    void ImpostaEseguiOpzione(Comando f) { m_eseguiOpzione = std::move(f); }
    void ImpostaRicerca(Ricerca f) { m_ricerca = std::move(f); }
    void ImpostaChiudiProgramma(std::function<void()> f) { m_chiudiProgramma = std::move(f); }
    // Opens a web address or a mailto: address with the system's program.
    void ImpostaApriIndirizzo(Comando f) { m_apriIndirizzo = std::move(f); }

    // Hands a command key to the dispatcher.
    void EseguiOpzione(const QString& cOpzione);

    // InterfacciaPrincipale
    void AttivaOpzione(int nKey, bool lAbilita) override;
    void AggiungiRecente(const QString& cVoce) override;
    void DisplayMRUList() override;
    QString VoceRecente(int n) const override;
    void AggiornaBarraStato() override;
    void AbilitaFinestra(bool lAbilita) override { setEnabled(lAbilita); }
    void MostraFormMinimizzato(int nIndice, const QString& cTitolo) override;

    // Company commands and status bar from the company-in-line record.
    void AggiornaDaDittaInLinea();

    // The menu item and the toolbar button of a key (nullptr when absent).
    QAction* Voce(const QString& cKey) const { return m_voci.value(cKey); }
    QAction* Pulsante(const QString& cKey) const { return m_pulsanti.value(cKey); }
    QMenuBar* barMenu() const { return m_barMenu; }
    ElencoRecenti& MRUList() { return m_mru; }
    QString TitoloPrincipale() const;

    // Search box handlers.
    void txtRicerca_GotFocus();
    void txtRicerca_LostFocus();
    void txtRicerca_KeyPress(int nTasto);
    void imgRicerca_Click();
    // Company banner.
    void etcSpazioInfo_Click();

    // Strip of minimised forms.
    ctlMinimize* AggiungiIcona(int nIndice, const QString& cTitolo);
    void RidisponiIcone();
    void RipristinaIcona(int nIndice);

    // Lays the desktop out again.
    void DisponiDesktop();

    // A standard icon of the style, decoded once for the whole window (and its splash) the
    // first time it is drawn.
    QIcon IconaStandard(int nStandard) const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CostruisciMenu();
    void CostruisciToolbar();
    void CostruisciDesktop();
    void CostruisciBarraStato();
    void ApriIndirizzo(const QString& cIndirizzo);
    QIcon IconaMenu(int nIndice) const;
    // The icon of a kind (a theme name, with a standard icon where the theme lacks it),
    // decoded the first time it is drawn.
    QIcon IconaTipo(const QString& cTema, int nStandard) const;
    QIcon IconaToolbar(int nIndice) const;
    // A menu's items get their icons the first time the menu is about to show: decoding them
    // all would slow the start for menus that may never open.
    void IconeAllaComparsa(QMenu* menu);
    QPixmap Logo() const;

    Comando m_eseguiOpzione;
    Ricerca m_ricerca;
    std::function<void()> m_chiudiProgramma;
    Comando m_apriIndirizzo;

    ElencoRecenti m_mru;
    QHash<QString, QAction*> m_voci;
    QHash<QString, QAction*> m_pulsanti;
    mutable QHash<QString, QIcon> m_icone;
    QWidget* m_rebar = nullptr;
    QMenuBar* m_barMenu = nullptr;
    QToolBar* m_toolbar = nullptr;
    QFrame* m_picRicerca = nullptr;
    QLineEdit* m_txtRicerca = nullptr;
    QLabel* m_imgRicerca = nullptr;
    QWidget* m_desktop = nullptr;
    QLabel* m_etcSpazioInfo = nullptr;
    QLabel* m_imgDesktop = nullptr;
    QLabel* m_LogoDesktop = nullptr;
    QLabel* m_imgTemp = nullptr;
    QFrame* m_imgDesktop2 = nullptr;
    QLabel* m_pannelloDitta = nullptr;
    QLabel* m_pannelloEsercizio = nullptr;
    QLabel* m_pannelloData = nullptr;
    bool m_chiusa = false;
};

// The main window, or nullptr when none exists.
frmMain* FinestraPrincipale();

void RidisponiIcone();

} // namespace qv
