#pragma once
// The main window's menu tree and toolbar as tables, the company commands they switch, and
// design mode. No widgets here: the window builds itself from these tables.

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

enum class TipoVoce {
    Barra,              // a top-level menu of the menu bar
    Comando,            // an item that delivers its key
    Sottomenu,          // the parent of a submenu (delivers nothing)
    Separatore,         // a plain separator
    SeparatoreTitolato, // a separator with a title: the caption is "-" followed by the title
    Recente             // one of the four recent-company items
};

struct VoceMenu {
    int nLivello;        // 0 menu bar, 1 first level, 2 submenu
    TipoVoce tipo;
    QString cCaption;
    QString cKey;        // empty for separators
    int nIcona;          // index into the menu icon list, -1 for none
    bool lDitta;         // needs a company in line
    bool lProgettazione; // exists in design mode only
};

// The whole menu tree, in order.
const QList<VoceMenu>& AlberoMenu();
// The items that exist in the given mode, in order.
QList<VoceMenu> VociPresenti(bool lProgettazione);

struct PulsanteToolbar {
    QString cKey;       // empty for a separator
    int nImmagine;      // index into the toolbar image list, -1 for a separator
    QString cTooltip;
    bool lDitta;
};

const QList<PulsanteToolbar>& PulsantiToolbar();

// The keys that AttivaOpzione(0, …) switches: menu items first, then toolbar buttons.
QStringList VociMenuDitta();
QStringList PulsantiDitta();

// The logo band goes on the bar only past version 4.70 of the bar controls.
bool MostraBandaLogo(int nMaggiore, int nMinore);

// Design mode of this run.
bool Progettazione();
void ImpostaProgettazione(bool lProgettazione);

// Decides design mode from the program folder cCartella (ending in "/"): the marker Beta.KX
// switches it on; otherwise the design database ProgettoQuadrelvisto.mdb makes the program ask.
bool DeterminaProgettazione(const QString& cCartella);

} // namespace qv
