#pragma once
// What the rest of the program asks of the main window, without widgets: the company-in-line
// code enables the company commands, adds to the recent list and refreshes the status bar;
// the dispatcher reads a recent entry back.

#include <QString>

namespace qv {

class InterfacciaPrincipale {
public:
    virtual ~InterfacciaPrincipale() = default;
    // nKey 0: enables or disables every command that needs a company in line.
    virtual void AttivaOpzione(int nKey, bool lAbilita) = 0;
    // Adds an entry to the recent-companies list (most recent first).
    virtual void AggiungiRecente(const QString& cVoce) = 0;
    // Shows the recent-companies list in its menu items.
    virtual void DisplayMRUList() = 0;
    // Entry n (from 1) of the recent-companies list; empty when absent.
    virtual QString VoceRecente(int n) const = 0;
    // Status bar and company banner from the company-in-line record.
    virtual void AggiornaBarraStato() = 0;
    virtual void AbilitaFinestra(bool lAbilita) = 0;
    // Puts the button of the form reduced to an icon with number nIndice on the window.
    virtual void MostraFormMinimizzato(int nIndice, const QString& cTitolo)
    {
        (void)nIndice;
        (void)cTitolo;
    }
};

// The main window in use, or nullptr before it exists and after it is gone.
InterfacciaPrincipale* Principale();
void ImpostaPrincipale(InterfacciaPrincipale* p);

} // namespace qv
