#pragma once
// Taking a company, or a year of a company, over from the accounting program's archives when
// the program is started with "<code>}{<year>". Both fill the program's own company and year
// creation, which builds under a temporary name and gives the final name only at the end; on
// failure nothing of the new company or year remains, the data folder is as before and the user
// is told why.

#include "core/kxAvvio.h"

#include <QList>
#include <QString>

namespace qv {

// The company cCodice with its year cEsercizio: general database, year database with the
// company data, seats, persons, balance sheet and notes values, its year row and its catalogue
// row. The company folder must not exist. True when it was built; the amounts the balance could
// not hold as given are then listed to the user.
bool PrelevaDittaOstrel(const ConsegnaDitta& consegna);
// The year cEsercizio of the existing company cCodice, copied from the company's latest year
// (emptied of its own tables, with the accounting program's dates), with the balance sheet and
// notes values. True when it was built.
bool PrelevaEsercizioOstrel(const ConsegnaDitta& consegna);

// The three company tables of a new company from the source read: its first company row, its
// seats and persons (those the source has).
struct ArchivioLetto;
struct TabellaImportata;
QList<TabellaImportata> AnagraficaOstrel(const ArchivioLetto& a);

// The start-up's hand-over through the two procedures above.
class PrelievoOstrel : public PrelievoContabilita {
public:
    bool PrelevaDitta(const ConsegnaDitta& consegna) override { return PrelevaDittaOstrel(consegna); }
    bool PrelevaEsercizio(const ConsegnaDitta& consegna) override { return PrelevaEsercizioOstrel(consegna); }
};

} // namespace qv
