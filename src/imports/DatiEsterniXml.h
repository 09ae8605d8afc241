#pragma once
// The XML export of the earlier balance program: read once with an XML reader (no DTD, no
// entity declarations, a size limit), checked for the program's marker, and read as both
// years' amounts of every chart line into the imported accounts, which are written into a year
// database in one transaction.

#include "imports/ContiImportati.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace qv {

// The marker every export of the earlier program carries (any letter case, anywhere).
inline const QString MARCATORE_DATI_ESTERNI = QStringLiteral("Xml-Dantelo-Mervantilog");
inline const QString FILE_NON_VALIDO = QStringLiteral("Il file selezionato non è valido!");
// Why a file without the marker is refused.
inline const QString FILE_SENZA_MARCATORE =
    QStringLiteral("(era atteso un file Xml esportato da Mervantilog, che contiene il contrassegno \"") +
    MARCATORE_DATI_ESTERNI + QStringLiteral("\")");
// Larger files are refused unread.
constexpr qint64 DIMENSIONE_MASSIMA_DATI_ESTERNI = 16 * 1024 * 1024;
// The export is flat (the root, the company block, the lines): deeper files are refused.
constexpr int PROFONDITA_MASSIMA_DATI_ESTERNI = 16;

class EsportazioneLetta {
public:
    // The file's bytes as single-byte text. A refused text gives an invalid object and the
    // reason in *pErrore, beginning with FILE_NON_VALIDO.
    static EsportazioneLetta DaTesto(const QByteArray& aTesto, QString* pErrore);
    static EsportazioneLetta Leggi(const QString& cFile, QString* pErrore);

    bool Valida() const { return m_lValida; }
    // The trimmed text of the first CodiceFiscaleDitta element (any case); empty when none.
    const QString& CodiceFiscale() const { return m_cCodiceFiscale; }
    // The amount of the chart line cCodice for one year, in whole units rounded half away from
    // zero: the first element named after the code (any case) whose opening tag or content
    // carries the year's word; the second element is looked at only when the first one's name
    // has the code's exact case. 0 when none; empty when the number is out of range.
    std::optional<qint64> ImportoVoce(const QString& cCodice, bool lAttuale) const;
    // Whether the export gives the year's amount of the line (by the rule above).
    bool HaVoce(const QString& cCodice, bool lAttuale) const { return ElementoVoce(cCodice, lAttuale) != nullptr; }

private:
    struct Elemento {
        QString cNome;
        QString cIntestazione;   // name, attributes and content, for the year's word
        QString cValore;         // the text after the last child element
    };
    const Elemento* ElementoVoce(const QString& cCodice, bool lAttuale) const;

    bool m_lValida = false;
    QString m_cCodiceFiscale;
    QHash<QString, QList<Elemento>> m_voci;   // lower-case name -> the first two elements
};

// The leading number of a text (blanks skipped, point as decimal separator, reading stops at the
// first character that cannot continue it; 0 when there is none) rounded to whole units, halves
// away from zero. Empty when it does not fit an amount.
std::optional<qint64> UnitaIniziali(const QString& cTesto);

// The year tables emptied before the amounts are written.
const QStringList& TabelleDatiEsterni();

// What the export brings: the year's tables emptied, then both years' amounts of every line of
// the chart it holds (the others 0). Throws ErroreOperazione for an amount out of range.
ContiImportati LeggiContiDatiEsterni(const EsportazioneLetta& e, const PianoConti& piano);

// Writes the export into the year database cConnessione in one transaction, through the
// imported accounts' writer. Throws (nothing written).
EsitoContiImportati ScriviDatiEsterni(const EsportazioneLetta& e, const QString& cConnessione);

} // namespace qv
