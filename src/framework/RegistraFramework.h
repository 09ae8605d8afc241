#pragma once
// What the framework library adds to the program: the developers' test form and the context
// help (F1 anywhere, the "Guida" and "Upgrade" commands). Called once after the application
// object exists; calling it again changes nothing.

#include "shell/kxTabellaComandi.h"

namespace qv {

void RegistraFramework();

// The context help: F1 shows the topic set by a command, else the topic of the form with the
// focus ("Nome.HTM" for the form frmNome), else the program's main page.
class GuidaProgramma : public GuidaContestuale {
public:
    void Attiva(bool lAttiva) override { m_lAttiva = lAttiva; }
    void ImpostaArgomento(const QString& cArgomento) override { m_cArgomento = cArgomento; }
    void Mostra() override { MostraPer(nullptr); }
    // The help for the window of w (nullptr: the active window).
    void MostraPer(const QObject* w);
    bool Attiva() const { return m_lAttiva; }

private:
    bool m_lAttiva = true;
    QString m_cArgomento;
};

// The program's main help page.
inline const QString GUIDA_PRINCIPALE = QStringLiteral("__Quadrelvisto.htm");

} // namespace qv
