#pragma once
// The builders of the database files of the data folder: each opens or creates its file through
// the schema builder engine, adds every missing table, field and index of its declarations,
// records the kind of file (for the migrations by version) and adds what the declarations
// cannot. Each returns true when its file was opened or created and built, false when the
// engine could not open or create it (the engine has shown its message) or, outside
// documentation mode, when the folder of the file is not set.

#include <QString>

namespace qv {

// DatiStudio.MDB in the data folder (path 2).
void StrutturaDatiStudio();
// <cNome>.mdb in the documents folder (path 6).
bool StrutturaCatalogo(const QString& cNome);
// <cNome>.mdb in the support folder (path 9); then the old support requests
// RICHIESTA-<protocol>.TXT of the company folder (path 7) are imported into ServizioAssistenza
// and deleted. With no company folder set nothing is imported.
bool StrutturaSupporto(const QString& cNome);
// <cNome>.mdb in the company folder: path 7 := path 4 & cCodice & "/". With
// lEsercizioIniziale the default year is listed in ElencoEsercizi (1 January to 31 December)
// unless a row of that year is there already.
bool StrutturaDatiGenerali(const QString& cCodice, const QString& cNome, bool lEsercizioIniziale);
// <cNome><cEsercizio>.mdb in the company folder (path 7): the year tables; with lRiferimenti
// or lDemo the reference tables missing from the file are copied from Tabelle.mdb of the
// program folder, and Macro gets its index; with lDemo the demonstration company's three rows
// go into a file created by this call, or one whose DatiDitta is empty (a build cut short;
// never into existing company data), and the demonstration company
// becomes the company in line; with lRelazione the relation Macro.ID -> MacroDettagli.IDMacro;
// then the print view PianoContiCEEStampa is made again.
// A failure of the copies or of the view throws ErroreDatabase; a file created by this call is
// then removed, so that no half-built year is left.
bool StrutturaEsercizio(const QString& cEsercizio, const QString& cNome, bool lRelazione, bool lDemo, bool lRiferimenti);

// The design-time documentation rebuild: the structure pages of every declared table into
// cCartella.
void CreaNoteTecniche(const QString& cCartella);

// The default year: the previous calendar year, by the program's clock.
QString UltimoEsercizio();

// The statement of the print view of the chart of accounts: every row of PianoContiCEE with
// CodiceOrder = its code, and every total row (Tipo "M") except EC2, EC and class 4 a second
// time with Tipo "M2" and CodiceOrder = code & ".Z", ordered by Classe, CodiceOrder.
QString SqlPianoContiCEEStampa();

} // namespace qv
