#pragma once
// What the movement and line schedule windows share: entries of their card layouts, the check
// of a field when the user leaves it, the has-data mark left for the notes manager.

#include "framework/DisposizioneScheda.h"

#include <QHash>
#include <QString>

class QLineEdit;
class QObject;
class QWidget;

namespace qv {

class kxExplorerBar;

inline constexpr long COLORE_BLU_MOVIMENTI = 0xC00000;
inline constexpr long COLORE_ROSSO_MOVIMENTI = 0x0000FF;

ControlloScheda VoceMovimenti(const QString& cNome, TipoControllo t, QRect r, const QString& cCaption = QString(),
                           int nStile = 0, long nColore = -1);
// A read-only amount: bordered, bold blue figures on white, aligned right.
ControlloScheda CifraMovimenti(const QString& cNome, QRect r);

// Builds the card of layout d in cornice; its controls by name (labels with a background get a box).
QHash<QString, QWidget*> CostruisciSchedaMovimenti(QWidget* cornice, const DisposizioneScheda& d);

// " (" + c + ")", nothing for an empty text.
QString TraParentesiMovimenti(const QString& c);

// Leaving the box checks field nDato (the framework's validation, then the form's rules).
void ValidaUscitaMovimenti(kxExplorerBar* barra, QLineEdit* t, int nDato, QObject* contesto);

// Sets SchedaConDati from the stored rows of the schedule open, once per form (lFatto); a
// failure leaves the mark the notes manager had.
void SegnaDatiMovimenti(bool& lFatto);

} // namespace qv
