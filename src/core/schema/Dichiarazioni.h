#pragma once
// The declared structure of every database file: one declaration per table (fields in order,
// indexes), grouped by kind of file, with the relations of each file. The schema builder
// engine (MotoreStrutture.h) compares a file with these declarations and adds what is missing;
// the technical notes pages are written from the same declarations.

#include "core/kxTipiJet.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// One field. Every text and memo field allows zero-length values. Counters are TipoJet::Counter.
struct CampoDichiarato {
    QString cNome;
    TipoJet tipo = TipoJet::Testo;
    int nDimensione = 0;         // width of a text field, 0 otherwise
    bool lRichiesto = false;
    QString cExNome;             // former name (documentation only)
    QString cDescrizione;        // documentation only
    QString cNote;               // documentation only; "<BR>" between lines

    bool Contatore() const { return tipo == TipoJet::Counter; }
    TipoDichiarato Tipo() const { return {tipo, tipo == TipoJet::Testo ? nDimensione : 0, lRichiesto}; }
};

// An index on one or two fields, named "idx" & field & second field: unique, or (lUnivoco
// false) only for the lookups by that field.
struct IndiceDichiarato {
    QString cCampo;
    bool lPrimario = false;
    QString cCampo2;
    bool lUnivoco = true;

    QString Nome() const { return QStringLiteral("idx") + cCampo + cCampo2; }
};

// A relation from cTabella.cCampo (the primary side) to cTabellaEsterna.cCampoEsterno, with
// cascade updates and deletes, named "rel" & foreign table.
struct RelazioneDichiarata {
    QString cTabella;
    QString cCampo;
    QString cTabellaEsterna;
    QString cCampoEsterno;

    QString Nome() const { return QStringLiteral("rel") + cTabellaEsterna; }
};

// A table. A declaration without fields belongs to a table that comes from elsewhere (a copy of
// a reference table): the engine only adds its indexes, and never creates it.
struct TabellaDichiarata {
    QString cNome;
    QList<CampoDichiarato> campi;
    QList<IndiceDichiarato> indici;

    const CampoDichiarato* Campo(const QString& cCampo) const;
};

enum class TipoArchivio { DatiStudio, Catalogo, Supporto, DatiGenerali, Esercizio, Progetto };

// One kind of database file.
struct ArchivioDichiarato {
    TipoArchivio tipo;
    QString cNome;                        // file name without extension ("Esercizio": plus the year)
    QList<TabellaDichiarata> tabelle;     // declared in this order
    QStringList tabelleRiferimento;       // copied from the reference database, in this order
    QList<TabellaDichiarata> dopoRiferimenti;  // declared after the copies (the index of Macro)
    QList<RelazioneDichiarata> relazioni;
};

const ArchivioDichiarato& Archivio(TipoArchivio tipo);
const QList<ArchivioDichiarato>& Archivi();

// The declaration of a table by name (without regard to case), whatever file holds it;
// nullptr when none. CatalogoDocumenti lives in two kinds of file with one declaration.
const TabellaDichiarata* CercaTabellaDichiarata(const QString& cTabella);

// The declared relations whose foreign table is cTabella.
QList<RelazioneDichiarata> RelazioniVerso(const QString& cTabella);

// The tables of each group, in declaration order.
const QList<TabellaDichiarata>& TabelleArchiviComuni();   // ElencoAziende, ElencoEsercizi, CatalogoDocumenti, ServizioAssistenza
const QList<TabellaDichiarata>& TabelleDatiDitta();       // the company data of the year
const QList<TabellaDichiarata>& TabelleBilancioNote();    // balance and notes tables, Macro
const QList<TabellaDichiarata>& TabelleElenchi();         // schedule lists
const QList<TabellaDichiarata>& TabelleRegistri();        // registers
const QList<TabellaDichiarata>& TabelleProgetto();        // StrutturaTabelle of the design database

} // namespace qv
