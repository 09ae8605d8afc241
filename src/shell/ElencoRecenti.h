#pragma once
// The list of the most recent companies opened, kept in the settings file, and the state of
// the four menu items that show it.

#include <QString>
#include <QStringList>
#include <array>

namespace qv {

class ElencoRecenti {
public:
    // Most recent first; never more than nMassimo entries.
    int nMassimo = 4;

    int Quanti() const { return static_cast<int>(m_voci.size()); }
    // Positions count from 1.
    bool Presente(int n) const { return n >= 1 && n <= Quanti() && !m_voci[n - 1].isEmpty(); }
    QString Caption(int n) const { return Presente(n) ? m_voci[n - 1] : QString(); }
    void ImpostaMassimo(int n);
    // Puts cVoce first; an entry further down naming the same company and year (whatever the
    // name it shows) is dropped.
    void Aggiungi(const QString& cVoce);

    // Load and save under the registry key cChiave (the program's key when empty).
    void Carica(const QString& cChiave = QString(), int nOpzione = 0);
    void Salva(const QString& cChiave = QString(), int nOpzione = 0) const;

private:
    QStringList m_voci;
};

// One of the menu items MRUList1 to MRUList4.
struct StatoVoceRecente {
    bool lAbilitata = false;
    QString cCaption;
    bool lSegnata = false;
};
using VociRecenti = std::array<StatoVoceRecente, 4>;

// The recent-company items as the list shows them: each present entry enables its item and
// gives it its caption, the first is marked; items of absent entries keep their state.
void AggiornaVociRecenti(const ElencoRecenti& elenco, VociRecenti& voci);

} // namespace qv
