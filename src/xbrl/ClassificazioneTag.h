#pragma once
// Classification of the tags of the taxonomy's presentation linkbases for the tag catalogue:
// the CEE code or schedule group (OldCodiceCee), the kind of notes row (TipoTag) and the
// schedule number of a table row (TipoFunzione). Fixed tests on fragments of the tag's name
// and of its parent's name, chosen by the role of the file.

#include <QString>

namespace qv {

// Kinds of notes row.
enum TipoTagNI : int {
    ttValore = 0,
    ttIntroduzione = 1,
    ttCommento = 2,
    ttProspetto = 3,
    ttTitolo = 4,
};

struct ClassificazioneTag {
    QString cCodice;      // OldCodiceCee; empty when no rule applies
    int nFunzione = 0;    // TipoFunzione
    int nTipoTag = 0;     // TipoTag
};

// The role's rules for one row: cRuolo the role of the file ("sp", "niattivoabb", …), cCoda the
// file name from its first "itcc-", cTagTo and cTagFrom as written in the file, nTipoTag the
// kind the scanner read from the label. Table rows (kind 3 afterwards) are not yet given their
// schedule number here: see ClassificaProspetto.
ClassificazioneTag ClassificaTag(const QString& cRuolo, const QString& cCoda, const QString& cTagTo,
                                 const QString& cTagFrom, int nTipoTag);

// The table step: the schedule number of a table row from its code (with 100 more for the
// abridged tables) and its description. c holds the row's classification and is completed.
void ClassificaProspetto(const QString& cTagTo, ClassificazioneTag& c, QString& cDescrizione);

// ClassificaTag, then the table step when the row is a table: what the scanner writes.
// cDescrizione is changed only for a table row.
ClassificazioneTag ClassificaRiga(const QString& cRuolo, const QString& cCoda, const QString& cTagTo,
                                  const QString& cTagFrom, int nTipoTag, QString& cDescrizione);

} // namespace qv
