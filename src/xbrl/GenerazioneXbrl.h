#pragma once
// What the XBRL generation form decides without a window: the proposed file name, the
// cash-flow statements the year holds, when to ask about a missing one, which names may be
// written, the register's validation page, and the generation itself: the instance assembled
// in memory, checked, then written over the target in one atomic step.

#include "core/kxNomiDatabase.h"
#include "core/kxServizi.h"
#include "xbrl/IstanzaXbrl.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

// Schedules of the cash-flow statements in the notes values.
inline constexpr int SCHEDA_RENDICONTO_DIRETTO = 251;
inline constexpr int SCHEDA_RENDICONTO_INDIRETTO = 252;

// The statements that hold a value (an amount of either year or a text) in the year open as
// cConnessione.
struct RendicontiPresenti {
    bool lIndiretto = false;
    bool lDiretto = false;
};
RendicontiPresenti LeggiRendicontiPresenti(const QString& cConnessione = DB_ESERCIZIO);

// "<company code>-<year code>".
QString NomeFileXbrlProposto(const QString& cDittaCodice, const QString& cEsercizioCodice);

// Full accounts lodged without any cash-flow statement: the user is asked first.
bool ChiedereRendiconto(bool lAbbreviato, bool lIndiretto, bool lDiretto);
QString DomandaRendiconto();

// Why cNome (without extension) cannot name the instance file; empty when it can. Refused:
// the empty name, path separators and the characters a file name may not hold, control
// characters, "." and "..", a name that starts with "..".
QString MotivoNomeFileXbrlNonValido(const QString& cNome);

// The layout of the instance in cPercorso, by the taxonomy its schema reference names: true
// abridged, false full; nothing when the file is missing, unreadable or names neither.
std::optional<bool> FormatoIstanzaEsistente(const QString& cPercorso);
// The question before an instance of one layout replaces a file holding the other.
QString DomandaSostituzioneIstanza(const QString& cNomeFile, bool lAbbreviata);


// Why the year open as cConnessione cannot give an instance the register accepts; empty when
// it can. A company without its tax code is refused. Throws ErroreDatabase.
QString MotivoIstanzaNonGenerabile(const QString& cConnessione = DB_ESERCIZIO);

// What one generation did.
struct EsitoGenerazioneXbrl {
    enum Stato { Scritto, ControlloFallito, Errore };
    Stato nStato = Errore;
    QString cErrore;       // Errore: why the text could not be assembled or written
    QStringList aRilievi;  // ControlloFallito: the findings of the structural check
    QStringList aAvvisi;   // warnings of the assembly (notes values in conflict)
    bool Riuscito() const { return nStato == Scritto; }
};

// Assembles the instance of the year open as cConnessione, checks its structure (elementoNoto
// as ControllaIstanza takes it) and, only when the check passes, writes it to cPercorso: the
// file there is replaced once the whole text is on disk and stays as it was otherwise. A year
// MotivoIstanzaNonGenerabile refuses is not assembled (Errore, the reason in cErrore).
EsitoGenerazioneXbrl GeneraFileXbrl(const QString& cPercorso, const ParametriIstanza& p,
                                    const std::function<bool(const QString&)>& elementoNoto = {},
                                    const QString& cConnessione = DB_ESERCIZIO);

// The messages of a generation.
QString MessaggioSuccessoXbrl(const QString& cCartella);
QString MessaggioErroreXbrl(const EsitoGenerazioneXbrl& e);
QString MessaggioAvvisiXbrl(const QStringList& aAvvisi);

} // namespace qv
