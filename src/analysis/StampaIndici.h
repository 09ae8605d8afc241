#pragma once
// The prints of the ratio table of a group and of the ROL worksheet (StampeAnalisi) sent to the
// preview, a printer or a PDF file.

#include "analysis/StampeAnalisi.h"
#include "stampa/AmbienteStampa.h"

class QWidget;

namespace qv {

struct OpzioniStampaIndici {
    QString cTitolo;            // the group's caption
    QString cDataAttuale;       // dd/mm/yyyy
    QString cDataPrecedente;
    UscitaStampa uscita = UscitaStampaPredefinita();
    QWidget* pForm = nullptr;
};

// False when the job did not start or was stopped.
bool StampaIndici(const QList<RigaIndiceBilancio>& righe, const OpzioniStampaIndici& o);
bool StampaRol(const QList<RigaRol>& righe, QWidget* pForm, const UscitaStampa& uscita = UscitaStampaPredefinita());

} // namespace qv
