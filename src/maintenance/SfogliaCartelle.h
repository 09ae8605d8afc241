#pragma once
// The folder picker: shown modally, it gives back the chosen folder, or the empty text when the
// user cancels. The program's picker is the system's folder dialog; tests install their own.

#include <QString>

class QWidget;

namespace qv {

class SfogliaCartelle {
public:
    virtual ~SfogliaCartelle() = default;
    // cIniziale: the folder shown first; cTitolo: the window's title.
    virtual QString Mostra(QWidget* proprietario, const QString& cIniziale, const QString& cTitolo) = 0;
};

// The picker in use.
SfogliaCartelle& Sfoglia();
// Installs a picker (not owned; it must outlive its use); nullptr restores the system's.
void ImpostaSfogliaCartelle(SfogliaCartelle* sfoglia);

} // namespace qv
