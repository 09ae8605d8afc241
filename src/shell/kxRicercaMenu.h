#pragma once
// The menu search without widgets: the search database of the program folder (built from the
// menu tree), the weighting of its keys by the stems of a query, the results page and the
// highlighting of the query words.

#include "shell/kxIndicizzazioneTesti.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

struct sqlite3;

namespace qv {

// File name of the search database in the program folder, and of the installer's copy.
inline const QString FILE_RICERCA = QStringLiteral("Quadrelvisto.mdb");
inline const QString FILE_RICERCA_NUOVO = QStringLiteral("_Quadrelvisto.mdb");
// The results page in the temporary folder.
inline const QString PAGINA_RICERCA = QStringLiteral("Quadrelvisto.htm");

// ---- Building the search database ------------------------------------------------------------

// One listed title of the search database with the texts that make its keys.
struct RigaIndice {
    QString cMenu;       // menu path, levels joined by " -> "
    QString cNomeForm;   // command key
    QString cTitolo;     // the caption of the command
    QStringList testi;   // texts whose words become keys: caption, menu levels, extra words
};

// The caption of a menu item as shown: accelerator marks removed, the shortcut text dropped.
QString CaptionPulita(const QString& cCaption);

// One row per command of the menu tree (design-only commands included), in menu order.
QList<RigaIndice> RigheIndice();

// Writes the search database cFile anew from RigheIndice() (through a temporary name and a
// rename). False when it cannot be written.
bool CreaIndiceRicerca(const QString& cFile, QString* cErrore = nullptr);

// ---- Query -----------------------------------------------------------------------------------

// The query cut to fit the search: from 50 characters on, after the last blank of the first
// 50 (the blank kept), or after the 50th character when they hold none.
QString AccorciaRicerca(const QString& cTesto);

// The condition that gives a key its weight: "Chiave = ? OR …" with one bound stem per "?",
// "0" without stems.
struct CondizionePesi {
    QString cSql;
    QStringList parametri;
};
CondizionePesi CondizioneRicerca(const QList<ParolaIndicizzata>& parole);

// A row of Risultati. A null Menu or NomeScheda is a field without value.
struct RigaRisultato {
    QVariant Menu;
    QString NomeForm;
    QVariant NomeScheda;
    bool Scheda = false;
    QString TITOLO;
};

// The search database opened read-only: the weights of a search live in this connection's
// temporary tables, so the file is never written and several searches can run at once.
class ArchivioRicerca {
public:
    ArchivioRicerca() = default;
    ~ArchivioRicerca();
    ArchivioRicerca(const ArchivioRicerca&) = delete;
    ArchivioRicerca& operator=(const ArchivioRicerca&) = delete;

    bool Apri(const QString& cFile);
    void Chiudi();
    bool Aperto() const { return m_db != nullptr; }

    // Writes the weights of the query's stems and reads Risultati; nullopt on error.
    std::optional<QList<RigaRisultato>> Cerca(const QString& cQuery);

private:
    sqlite3* m_db = nullptr;
};

// Replaces the search database of cCartella (ending in "/") with the installer's copy when
// there is one: copied to a temporary name, renamed over the old file, and only then deleted.
// Failures, and a copy that is no search database, leave everything as it was. True when the
// copy was installed.
bool InstallaCopiaRicerca(const QString& cCartella);

// ---- Results page ----------------------------------------------------------------------------

// cTesto as HTML, with the first occurrence (without regard to case) of every blank-separated
// part of the query and of every stem of the query highlighted. Matches are found on the
// original text and each highlighted range is wrapped once.
QString EvidenziaParole(const QString& cTesto, const QString& cQuery);

// The enabled state of the menu item of a key; nullopt when the menu holds no such item.
using StatoVoce = std::function<std::optional<bool>(const QString& cKey)>;

// The results page of the rows, with its summary line.
QString PaginaRisultati(const QList<RigaRisultato>& righe, const StatoVoce& statoVoce, const QString& cQuery);

// The page shown when the search database cannot be opened.
QString PaginaArchivioMancante();

// The whole search: shortens cQuery (written back), installs the installer's copy, searches
// the database of cCartella and returns the page. The page is also written to the results
// file of the temporary folder (failures ignored).
QString EseguiRicercaMenu(QString& cQuery, const QString& cCartella, const StatoVoce& statoVoce);

} // namespace qv
