#pragma once
// The company's master data of the year in line: name, tax code, VAT number and notes, its
// seats and persons. Read from and written to the year database (connection dbEsercizio);
// the name also goes to the studio's catalogue (dbDatiStudio) and to the company in line.

#include <QList>
#include <QString>

namespace qv {

inline const QString SI = QStringLiteral("Sì");
inline const QString NO = QStringLiteral("No");

struct DatiGeneraliDitta {
    QString cRagioneSociale;
    QString cCodiceFiscale;
    QString cPartitaIva;
    QString cNote;
};

// A seat as its grid row holds it; cTipo empty means no type (255 in the table).
struct RigaSede {
    QString cTipo;
    QString cIndirizzo, cCap, cComune, cProvincia, cTelefono, cFax;
    bool lRecapito = false;
    QString cCitta;   // the town line as the table's query gives it (loading only)
};

// A person as its grid row holds it; cTipo empty means no duty (255 in the table).
struct RigaPersona {
    QString cTipo;
    QString cCognome, cNome, cSesso, cDataNascita, cComuneNascita, cProvinciaNascita;
    QString cCodiceFiscale, cEmail, cTelefono;
};

// Town line of a seat typed on its card: "cap - comune (pr)", each part only when given.
QString RigaCittaScheda(const QString& cCap, const QString& cComune, const QString& cProvincia);
// Surname and name as the persons' grid shows them.
QString CognomeNome(const QString& cCognome, const QString& cNome);

// Reading; a missing row gives empty values, a table that cannot be read an empty list.
DatiGeneraliDitta LeggiDatiGenerali();
// Seats in type order, persons in duty order; rows without a type come last.
QList<RigaSede> LeggiSedi();
QList<RigaPersona> LeggiPersone();

// Writes the master data and replaces the seats and persons, in one transaction on
// dbEsercizio. Throws (ErroreDatabase or std::runtime_error) with nothing written.
void SalvaDatiAzienda(const DatiGeneraliDitta& d, const QList<RigaSede>& sedi, const QList<RigaPersona>& persone);

// The catalogue's sort key of a company name: alphanumerics without blanks, 50 at most.
QString ChiaveCatalogo(const QString& cNome);
// When cNome differs from the name of the company in line (case counts): the catalogue row of
// the company gets the name and its key, the company in line the name, the status bar is
// refreshed. True when the name changed. Throws when the catalogue cannot be written.
bool AggiornaNomeAzienda(const QString& cNome);

// Postal address of the seats (one flag per grid row, row nRiga just confirmed): a ticked
// box makes nRiga the only one; unticked, nRiga keeps it only when it is the one seat.
void ApplicaRecapito(QList<bool>& aRecapito, int nRiga, bool lSpuntato);
// After a deletion: with rows left and none the postal address, the first one becomes it.
void RiparaRecapito(QList<bool>& aRecapito);

// The description of code cCodice in the reference table cTabella (TipoSede, TipoMansione, ...)
// of dbTabelle; empty when the code is empty or unknown or the reference database is closed.
QString DescrizioneTabella(const QString& cTabella, const QString& cCodice);

} // namespace qv
