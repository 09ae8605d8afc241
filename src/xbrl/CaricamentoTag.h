#pragma once
// The tag catalogue _TagNI of Tabelle.mdb, built from the taxonomy's files: the presentation
// linkbases (one file, or the twenty files of the roles when the name holds "completo"), the
// mapping file of period and data types, the element declarations, and the mapping of the
// balance tags onto the chart of accounts. Files are read as plain text by searching markers
// and attribute names.

#include "core/kxNomiDatabase.h"
#include "xbrl/ClassificazioneTag.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

// The value of one attribute in a piece of text (empty when missing), every "itcc-ci_" removed.
// "xbrl:periodType", "xbrl:name", "xbrl:type", "order", "use" and "priority" are searched as
// written, any other name with "xlink:" before it.
QString LeggiAttributo(const QString& cTesto, const QString& cAttributo);

// A readable description from a CamelCase tag name: CreditiVersoSoci gives "Crediti Verso Soci".
QString DescrizioneDaTag(const QString& cTag);

// The twenty roles of a "completo" load, in load order.
const QStringList& RuoliCompleto();

// What the scanner reads of a file name (tests on the name from its first "itcc-").
struct DatiFileTag {
    QString cCoda;                // the name from the first "itcc-"
    QString cRuolo;               // role ("nirendicontofinanziario" reads "nirendi")
    std::optional<long> nBase;    // base of the sequence numbers; none: the counters go on
    bool lFlag2014 = false, lFlag2015 = false;
    bool lBil = false, lBilAbb = false, lNi = false, lNiAbb = false;
};
DatiFileTag DatiDaNomeFile(const QString& cPercorso);

// Roles of taxonomies that publish the cash-flow statement as two roles, direct and indirect
// method: read as the cash-flow role "nirendi". The shipped catalogue loads them after the
// twenty roles of the "completo" load.
const QStringList& RuoliRendiconto();

// Taxonomy versions whose files mark the catalogue rows as belonging to the 2015 taxonomy that
// the instance declares: its own, and the 2018-11-04 one that stands in for it.
const QStringList& FrammentiVersione2015();

// One row of the catalogue as the scanner writes it.
struct RigaTagNI {
    QString cTagTo, cTagFrom, cTagOrder, cLabel, cType;
    QString cDescrizione, cMiniDescrizione, cTagFromDescrizione;
    int nTipoTag = 0;
    QString cTotale;
    QString cOrigine;
    QString cOldCodiceCee;
    int nTipoFunzione = 0;
    bool lFlag2014 = false, lFlag2015 = false, lBil = false, lBilAbb = false, lNi = false, lNiAbb = false;
    std::optional<long> nSequenza, nSequenzaAbb;
};

// The running sequence numbers of the full and abridged layouts, kept from file to file.
struct ContatoriTag {
    long nSequenza = 0;
    long nSequenzaAbb = 0;
};

// The rows of one presentation linkbase text, in file order (a tag met twice gives two rows).
QList<RigaTagNI> ScansionaLinkbase(const QString& cTesto, const DatiFileTag& f, ContatoriTag& contatori);

// What a load did.
struct EsitoCaricamentoTag {
    int nScritte = 0;          // rows written (added or updated)
    int nNuove = 0;            // of which added
    QStringList aMancanti;     // files that do not exist
    QString cErrore;           // empty when the load ran
    bool Riuscito() const { return cErrore.isEmpty() && nScritte > 0; }
};

// The loads, writing through a named connection (Tabelle.mdb is "dbTabelle").
class CaricatoreTag {
public:
    explicit CaricatoreTag(QString cConnessione = DB_TABELLE);

    // The linkbase load: one file, or the twenty role files when the path holds "completo"
    // (every occurrence replaced by the role). Every file is checked and read before anything
    // is written; with lElimina the catalogue is emptied first, in the same transaction as the
    // load. A load that writes nothing changes nothing. fileCorrente hears each file's path.
    EsitoCaricamentoTag CaricaFileTag(const QString& cPercorso, bool lElimina,
                                      const std::function<void(const QString&)>& fileCorrente = {});

    // The mapping file (records between "def_code" markers): Periodo and TipoDato of the rows
    // that exist. Adds no row.
    EsitoCaricamentoTag CaricaMappingTag(const QString& cPercorso);

    // The element declarations of the taxonomy schema: Periodo from xbrli:periodType, TipoDato
    // from the type without "xbrli:" and without the final "ItemType". Adds no row.
    EsitoCaricamentoTag CaricaDichiarazioniTag(const QString& cPercorso);

    // The balance linkbases (path with "completo" in place of the role, roles spabb, ceabb, sp,
    // ce, co) onto the chart _PianoContiCEE by its Xbrl column: flags Bil / BilAbb, a new row
    // for a tag the chart lacks; the tags of TagXbrlTOTALE are skipped.
    EsitoCaricamentoTag CaricaPianoConti(const QString& cPercorso);

    ContatoriTag& Contatori() { return m_contatori; }

private:
    QString m_cConnessione;
    ContatoriTag m_contatori;
};

// The type as the catalogue stores it: "xbrli:monetaryItemType" gives "monetary",
// "num:percentItemType" gives "num:percent".
QString TipoDatoDaDichiarazione(const QString& cTipo);

// The taxonomy whose files make the shipped catalogue.
inline const QString cVersioneTassonomiaCatalogo = QStringLiteral("2018-11-04");

// The shipped catalogue from the taxonomy folder: its presentation linkbases (the cash-flow
// roles first, then the "completo" load of the twenty roles), then the types from its element
// declarations, written as CSV (the columns of _TagNI, rows by ID) to cFileCsv. False with the
// reason in *pErrore.
bool GeneraCatalogoTag(const QString& cCartellaTassonomia, const QString& cFileCsv, QString* pErrore = nullptr,
                       EsitoCaricamentoTag* pEsito = nullptr);

} // namespace qv
