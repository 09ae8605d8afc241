#pragma once
// What the print of a template-line grid (the cash-flow statement, the finance-lease grid)
// says, described on a print engine: the heading, the page footer, then a line per grid row.

#include "notes/schedules/RigheModello.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qv {

class DescrittoreStampa;

// What a member's print puts around the lines.
struct DescrizioneStampaRighe {
    QString cLavoro;                              // the job's title
    QStringList aTitoli;                          // centred heading lines after the company's
    QList<std::pair<QString, int>> aTestiAnni;    // one heading line of texts ending at x mm
    int nLarghezzaDescrizione = 130;
    QList<int> aColonneImporti;                   // left edge in mm of each year's amount
    std::optional<RigheModello> righe;            // the lines to print, when not the grid's
};

// Describes the lines and runs the job: the heading (fiscal code and name of the company, an
// empty line, the titles, the years of the columns) on every page, the page footer, then a line
// per row, the description in the column of its level, an empty line before each total, which
// stays on the page of the line above it; a title stays on the page of the line after it.
// Nothing is printed when the job does not start.
void DescriviStampaRighe(DescrittoreStampa& m, const DescrizioneStampaRighe& d, const RigheModello& righe);

} // namespace qv
