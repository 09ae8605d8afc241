/*
 * Reads and writes the company's master data in the year database: the DatiDitta row and the
 * DatiDittaSedi and DatiDittaPersone rows the grids show. Reading turns values into grid text
 * (dates as dd/MM/yyyy, type code 255 as empty) and saving turns them back, rewriting seats and
 * persons wholesale inside one Transazione. A name change goes separately to the studio catalogue
 * ElencoAziende and, once committed, to the company in line. Further helpers keep at most one
 * postal-address flag ticked in the seat grid and look up descriptions in dbTabelle.
 */
#include "companies/DatiAzienda.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/kxTransazione.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoScheda.h"

#include <QDate>
#include <stdexcept>

namespace qv {

namespace {

const QString ESERCIZIO = DB_ESERCIZIO;
const QString STUDIO = DB_DATI_STUDIO;

QString Testo(const Recordset& r, QAnyStringView cCampo)
{
    const QVariant& v = r.Campo(cCampo);
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

// Grid text to table code: "" or blanks give 255, "3" gives 3, and text that is not a number gives
// 0 through toInt.
QVariant CodiceTabella(const QString& cTipo)
{
    const QString c = cTipo.trimmed();
    return c.isEmpty() ? QVariant(255) : QVariant(c.toInt());
}

// The inverse of CodiceTabella: NULL and 255 show as an empty cell.
QString CodiceGriglia(const QVariant& v)
{
    if (v.isNull() || v.toInt() == 255)
        return QString();
    return QString::number(v.toInt());
}

// An empty date is stored as NULL; one LeggiData rejects throws, which stops SalvaDatiAzienda
// before Conferma.
QVariant DataTabella(const QString& cData)
{
    if (cData.trimmed().isEmpty())
        return QVariant();
    const auto d = LeggiData(cData);
    if (!d)
        throw std::runtime_error(("Data non valida: " + cData).toStdString());
    return *d;
}

} // namespace

// Example: "00100", "Roma", "RM" gives "00100 - Roma (RM)"; without the town it gives "00100
// (RM)", the dash appearing only between a code and a town.
QString RigaCittaScheda(const QString& cCap, const QString& cComune, const QString& cProvincia)
{
    QString c = cCap;
    if (!cCap.isEmpty() && !cComune.isEmpty())
        c += QStringLiteral(" - ");
    c += cComune;
    if (!cProvincia.isEmpty())
        c += QStringLiteral(" (") + cProvincia + u')';
    return c;
}

// Trimming drops the blank when one part is empty, so a surname alone shows without a trailing
// space.
QString CognomeNome(const QString& cCognome, const QString& cNome) { return (cCognome + u' ' + cNome).trimmed(); }

// Only the current row of DatiDitta is read; no row or a table that cannot be opened leaves all
// four fields empty.
DatiGeneraliDitta LeggiDatiGenerali()
{
    DatiGeneraliDitta d;
    const QString rs = QStringLiteral("TabDatiDitta");
    GuardiaRecordset guardia(rs);
    if (!ApriRecordset(ESERCIZIO, QStringLiteral("SELECT CodiceFiscale, PartitaIva, RagioneSociale, Note FROM DatiDitta"),
                       adOpenStatic, adLockBatchOptimistic, rs))
        return d;
    const Recordset& r = colRecordset(rs);
    if (r.RecordCount() == 0)
        return d;
    d.cRagioneSociale = Testo(r, u"RagioneSociale");
    d.cCodiceFiscale = Testo(r, u"CodiceFiscale");
    d.cPartitaIva = Testo(r, u"PartitaIva");
    d.cNote = Testo(r, u"Note");
    return d;
}

QList<RigaSede> LeggiSedi()
{
    QList<RigaSede> sedi;
    const QString rs = QStringLiteral("TabDatiDittaSedi");
    GuardiaRecordset guardia(rs);
    // The town line as the table gives it: with a postal code and a province but no town,
    // " - " and then the bracketed province.
    const QString cSql = QStringLiteral(
        "SELECT *, iif(ifnull(CAP,'')<>'' AND ifnull(Comune,'')||ifnull(Provincia,'')<>'', CAP||' - ', ifnull(CAP,''))"
        "||ifnull(Comune,'')||iif(ifnull(Provincia,'')<>'', ' ('||Provincia||')', '') AS Citta "
        "FROM DatiDittaSedi ORDER BY TipoSede");
    if (!ApriRecordset(ESERCIZIO, cSql, adOpenStatic, adLockBatchOptimistic, rs))
        return sedi;
    for (Recordset& r = colRecordset(rs); !r.Eof(); r.MoveNext()) {
        RigaSede s;
        // 255 becomes an empty type; ORDER BY on the raw code is what puts those rows last.
        s.cTipo = CodiceGriglia(r.Campo(u"TipoSede"));
        s.cIndirizzo = Testo(r, u"Indirizzo");
        s.cCap = Testo(r, u"CAP");
        s.cComune = Testo(r, u"Comune");
        s.cProvincia = Testo(r, u"Provincia");
        s.cTelefono = Testo(r, u"Telefono");
        s.cFax = Testo(r, u"Fax");
        s.lRecapito = r.Campo(u"RecapitoPostale").toBool();
        s.cCitta = Testo(r, u"Citta");
        sedi.append(s);
    }
    return sedi;
}

QList<RigaPersona> LeggiPersone()
{
    QList<RigaPersona> persone;
    const QString rs = QStringLiteral("TabDatiDittaPersone");
    GuardiaRecordset guardia(rs);
    if (!ApriRecordset(ESERCIZIO, QStringLiteral("SELECT * FROM DatiDittaPersone ORDER BY Tipo"), adOpenStatic,
                       adLockBatchOptimistic, rs))
        return persone;
    for (Recordset& r = colRecordset(rs); !r.Eof(); r.MoveNext()) {
        RigaPersona p;
        p.cTipo = CodiceGriglia(r.Campo(u"Tipo"));
        p.cCognome = Testo(r, u"Cognome");
        p.cNome = Testo(r, u"Nome");
        p.cSesso = Testo(r, u"Sesso");
        p.cDataNascita = Testo(r, u"DataNascita");
        p.cComuneNascita = Testo(r, u"ComuneNascita");
        p.cProvinciaNascita = Testo(r, u"ProvinciaNascita");
        p.cCodiceFiscale = Testo(r, u"CodiceFiscale");
        p.cEmail = Testo(r, u"Email");
        p.cTelefono = Testo(r, u"Telefono");
        persone.append(p);
    }
    return persone;
}

// The DatiDitta row is updated, or added when the table is empty, then both child tables are
// emptied and refilled in list order; any throw before Conferma, a bad birth date included, leaves
// the old rows.
void SalvaDatiAzienda(const DatiGeneraliDitta& d, const QList<RigaSede>& sedi, const QList<RigaPersona>& persone)
{
    const QString rs = QStringLiteral("TabDatiDitta");
    Transazione t(ESERCIZIO);
    {
        {
            // The inner block confines the guard to the DatiDitta recordset before the seat and
            // person statements run.
            GuardiaRecordset guardia(rs);
            if (!ApriRecordset(ESERCIZIO,
                               QStringLiteral("SELECT CodiceFiscale, PartitaIva, RagioneSociale, Note FROM DatiDitta"),
                               adOpenStatic, adLockOptimistic, rs))
                throw std::runtime_error("Tabella DatiDitta non disponibile");
            Recordset& r = colRecordset(rs);
            if (r.RecordCount() == 0)
                r.AddNew();
            r.ImpostaCampo(u"RagioneSociale", d.cRagioneSociale);
            r.ImpostaCampo(u"CodiceFiscale", d.cCodiceFiscale);
            r.ImpostaCampo(u"PartitaIva", d.cPartitaIva);
            r.ImpostaCampo(u"Note", d.cNote);
            r.Update();
        }
        Connessione& c = colDatabase(ESERCIZIO);
        c.Esegui(QStringLiteral("DELETE FROM DatiDittaSedi"));
        for (const RigaSede& s : sedi)
            c.Esegui(QStringLiteral("INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, CAP, Comune, Provincia, Telefono, Fax, "
                                    "RecapitoPostale) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {CodiceTabella(s.cTipo), s.cIndirizzo, s.cCap, s.cComune, s.cProvincia, s.cTelefono, s.cFax,
                      s.lRecapito ? 1 : 0});
        c.Esegui(QStringLiteral("DELETE FROM DatiDittaPersone"));
        for (const RigaPersona& p : persone)
            c.Esegui(QStringLiteral("INSERT INTO DatiDittaPersone (Tipo, Telefono, Cognome, Nome, Sesso, DataNascita, "
                                    "ComuneNascita, ProvinciaNascita, CodiceFiscale, Email) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {CodiceTabella(p.cTipo), p.cTelefono, p.cCognome, p.cNome, p.cSesso, DataTabella(p.cDataNascita),
                      p.cComuneNascita, p.cProvinciaNascita, p.cCodiceFiscale, p.cEmail});
    }
    t.Conferma();
}

// The result of SoloAlfanumerici is cut to its first 50 characters.
QString ChiaveCatalogo(const QString& cNome) { return SoloAlfanumerici(cNome, true).left(50); }

bool AggiornaNomeAzienda(const QString& cNome)
{
    DittaInLineaRecord& ditta = DittaInLinea();
    // Exact comparison: a change of case alone still updates the catalogue.
    if (cNome == ditta.cDittaDescrizione)
        return false;
    {
        Transazione t(STUDIO);
        // Both sides of the code comparison are trimmed, so padding on either does not prevent the
        // match.
        const int n = EseguiSQL(STUDIO, QStringLiteral("UPDATE ElencoAziende SET Descrizione = ?, Chiave = ? WHERE trim(Codice) = ?"),
                                {cNome, ChiaveCatalogo(cNome), ditta.cDittaCodice.trimmed()});
        if (n == 0)
            throw std::runtime_error("Azienda non presente nel catalogo");
        t.Conferma();
    }
    // The in-memory name changes only after Conferma, so a failure leaves it matching the
    // catalogue.
    ditta.cDittaDescrizione = cNome;
    AggiornaBarraStato();
    return true;
}

// Example with three seats: ticking row 2 on [T,F,F] gives [F,F,T]; unticking row 2 then gives
// [F,F,F], while a single seat [T] unticked stays [T]. An out-of-range nRiga changes nothing.
void ApplicaRecapito(QList<bool>& aRecapito, int nRiga, bool lSpuntato)
{
    if (nRiga < 0 || nRiga >= aRecapito.size())
        return;
    if (lSpuntato) {
        for (bool& l : aRecapito)
            l = false;
        aRecapito[nRiga] = true;
    } else {
        aRecapito[nRiga] = aRecapito.size() == 1;
    }
}

// Example: [F,F] becomes [T,F]; an empty list or one already holding a tick is left alone.
void RiparaRecapito(QList<bool>& aRecapito)
{
    if (!aRecapito.isEmpty() && !aRecapito.contains(true))
        aRecapito[0] = true;
}

// The table name is put into the SQL text while the code is bound as an integer, so "05" finds
// code 5; no row or no recordset gives an empty description.
QString DescrizioneTabella(const QString& cTabella, const QString& cCodice)
{
    if (cCodice.isEmpty() || !DatabaseAperto(DB_TABELLE))
        return QString();
    const QString rs = QStringLiteral("Tab") + cTabella;
    GuardiaRecordset guardia(rs);
    if (!ApriRecordsetParametri(DB_TABELLE,
                                QStringLiteral("SELECT Descrizione FROM %1 WHERE Codice = ?").arg(cTabella),
                                adOpenStatic, adLockReadOnly, rs, false, {cCodice.toInt()}))
        return QString();
    const Recordset& r = colRecordset(rs);
    return r.RecordCount() > 0 ? r.Campo(u"Descrizione").toString() : QString();
}

} // namespace qv
