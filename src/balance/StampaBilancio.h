#pragma once
// What the official print of the balance sheet and profit and loss of the company and year in
// line says, both years side by side, described on a print engine; and what the RTF table of
// the balance shares with it: the selection of the rows, the reading of a row, its description
// and the text of an amount.

#include "core/Importo.h"

#include <QString>
#include <QVariant>

namespace qv {

class DescrittoreStampa;
class Recordset;

// Describes the balance of the year database in line (connection DB_ESERCIZIO) as stored on m
// and runs its job: the caller saves the grid first. lAbbreviato takes the abridged rows and
// "abbreviato" in the title, else the full ones and "esteso"; lContiZero also the optional rows
// whose two amounts are 0. True when the whole balance went to its output; False when the job
// did not start, the user stopped it, the output failed or the data could not be read (the
// last after a message).
bool DescriviStampaBilancio(DescrittoreStampa& m, bool lAbbreviato, bool lContiZero);

// The statement of the rows of both prints, in print order: the rows of the layout that are
// always shown, and its optional rows (only those with an amount, unless lContiZero).
QString SqlRigheBilancio(bool lAbbreviato, bool lContiZero);

// One row of the print view with its amounts (Null when the code has no balance row).
struct RigaStampaBilancio {
    QString cClasse;
    QString cCodice;
    QString cTipo;
    QString cSubCodice;
    QString cDenominazione;
    int nLivello = 0;
    QVariant vAttuale;
    QVariant vPrecedente;

    bool Intestazione() const { return cTipo == QLatin1String("M"); }
    // The copy of a heading that closes its group.
    bool Totale() const { return cTipo == QLatin1String("M2"); }
    // Sub-code and name: the same for a heading and its closing total.
    QString Chiave() const { return cSubCodice + cDenominazione; }
    // "A)  Crediti verso soci", "TOTALE Crediti verso soci", "a)  salari e stipendi".
    QString Descrizione() const;
    // Every row shows its amounts but the headings of the balance sheet and the heading of the
    // profit and loss.
    bool ConImporti() const;
};

// The current row of a recordset opened with SqlRigheBilancio.
RigaStampaBilancio LeggiRigaStampaBilancio(const Recordset& rs);

// Value and costs of production, taken from the rows EC.A and EC.B as they pass (0 until then).
struct ProduzioneBilancio {
    Importo valoreAttuale, valorePrecedente, costiAttuale, costiPrecedente;

    // Remembers the amounts of EC.A and EC.B; the row "TOTALE COSTI DELLA PRODUZIONE" gets the
    // costs of production as its amounts, whatever its own stored row holds.
    void Leggi(RigaStampaBilancio& r);
    QVariant DifferenzaAttuale() const { return QVariant::fromValue(valoreAttuale - costiAttuale); }
    QVariant DifferenzaPrecedente() const { return QVariant::fromValue(valorePrecedente - costiPrecedente); }
};

// An amount as the prints write it (TestoImportoStampa): 1.234, (1.234), 0. Null as 0.
QString TestoImportoBilancio(const QVariant& vImporto);

// The column dates of the year in line, dd/mm/yyyy: its end, and the day before its start.
QString DataAttualeBilancio();
QString DataPrecedenteBilancio();

// The description that draws the difference between value and costs of production after it.
inline constexpr char cTotaleCostiProduzione[] = "TOTALE COSTI DELLA PRODUZIONE";
inline constexpr char cDifferenzaProduzione[] = "DIFFER. TRA VALORE E COSTI DI PRODUZIONE";

} // namespace qv
