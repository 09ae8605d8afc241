#pragma once
// The worksheet of deductible interest expense against the gross operating result (ROL) of
// the year in line: seventeen rows from the profit and loss of the current year.

#include "core/Importo.h"

#include <QDate>
#include <QList>
#include <QString>

namespace qv {

struct RigaRol {
    QString cConto;        // " " on a computed row
    QString cDescrizione;
    QString cImporto;      // " " when none
    QString cTotale;
    bool lGrassetto = false;
};

struct EsitoRol {
    Importo nA, nB, nB10, nB08, nC16, nC17;
    Importo nDifferenza, nRol, nQuota, nAumento, nMassimo, nDeducibili;
    QList<RigaRol> righe;
};

// The increase of the deductible share for the year (10.000 in 2008, 5.000 from 2009).
Importo AumentoQuotaRol(int nAnno);
// The worksheet from the amounts; nAnno is the calendar year of the year's end.
EsitoRol CalcolaRol(Importo nA, Importo nB, Importo nB10, Importo nB08, Importo nC16, Importo nC17, int nAnno,
                    const QString& cNomi = QString());
// The worksheet of the year in line (its current-year amounts, the year of its end date).
EsitoRol CalcolaRolEsercizio();

} // namespace qv
