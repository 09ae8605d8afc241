#pragma once
// Shared test doubles: scripted answers to messages, a clock that does not wait, an event
// pump that counts, a wait window that records, and a temporary folder.

#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>

struct sqlite3;

namespace qvtest {

struct MessaggioMostrato {
    QString cMessaggio;
    int nStile = 0;
    QString cTitolo;
};

// Answers messages from a script while it lives. A message past the end of the script is
// answered with the default button of its set. Every message shown is recorded.
class RisposteMessaggi {
public:
    explicit RisposteMessaggi(QList<int> risposte = {});
    ~RisposteMessaggi();
    void Aggiungi(int nRisposta) { m_risposte.append(nRisposta); }
    const QList<MessaggioMostrato>& Mostrati() const { return m_mostrati; }
    QStringList Testi() const;
    int Quanti() const { return m_mostrati.size(); }

private:
    QList<int> m_risposte;
    QList<MessaggioMostrato> m_mostrati;
};

// A clock whose time moves only when told to, or by Attendi.
class OrologioProva : public qv::Orologio {
public:
    explicit OrologioProva(QDateTime adesso = QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
    ~OrologioProva() override;
    QDateTime Adesso() const override { return m_adesso; }
    void Attendi(int nMillisecondi) override { m_adesso = m_adesso.addMSecs(nMillisecondi); ++m_attese; }
    void Imposta(const QDateTime& d) { m_adesso = d; }
    int Attese() const { return m_attese; }

private:
    QDateTime m_adesso;
    int m_attese = 0;
};

class PompaProva : public qv::PompaEventi {
public:
    PompaProva();
    ~PompaProva() override;
    void LasciaPassareEventi() override { ++m_volte; }
    int Volte() const { return m_volte; }

private:
    int m_volte = 0;
};

class AttesaProva : public qv::FinestraAttesa {
public:
    AttesaProva();
    ~AttesaProva() override;
    void Msg(const QString& cMessaggio, bool, int) override { m_messaggi.append(cMessaggio); }
    void Mostra() override { m_visibile = true; }
    void Chiudi() override { m_visibile = false; }
    const QStringList& Messaggi() const { return m_messaggi; }
    bool Visibile() const override { return m_visibile; }

private:
    QStringList m_messaggi;
    bool m_visibile = false;
};

// Runs the statements on a new or existing database file, outside the data layer (a failure
// fails the test).
void CreaFile(const QString& cFile, const char* cSql);
// Every row of a query on an engine handle, columns joined by "|" (Null as "<null>"); a query
// that does not compile gives "<errore> " and the engine's text.
QStringList RigheSqlite(sqlite3* db, const QString& cSql);
// Every entry below a folder, hidden ones included, relative and sorted.
QStringList ContenutoCartella(const QString& cCartella);
// Closes every recordset, then every connection, of the data layer.
void ChiudiArchivi();
// Every table of a database file as text, row by row ("Tabella:a|b|c"), tables by name.
QStringList RigheDatabase(const QString& cFile);

// An environment variable set for the life of the object, then put back as it was (unset
// when it was unset).
class VariabileAmbiente {
public:
    VariabileAmbiente(const char* cNome, const QString& cValore);
    ~VariabileAmbiente();
    VariabileAmbiente(const VariabileAmbiente&) = delete;
    VariabileAmbiente& operator=(const VariabileAmbiente&) = delete;

private:
    const char* m_nome;
    QByteArray m_vecchio;
    bool m_esisteva;
};

// A settings file of the test's own (QUADRELVISTO_SETTINGS) while it lives.
class ImpostazioniProva : public VariabileAmbiente {
public:
    explicit ImpostazioniProva(const QString& cFile) : VariabileAmbiente("QUADRELVISTO_SETTINGS", cFile) {}
};

// The global state a test may change: no company in line and no global parameter while it
// lives, and none left behind.
class StatoGlobale {
public:
    StatoGlobale();
    ~StatoGlobale();
    StatoGlobale(const StatoGlobale&) = delete;
    StatoGlobale& operator=(const StatoGlobale&) = delete;
};

// A temporary folder, removed at the end of the test. Percorso() ends in "/".
class CartellaProva {
public:
    CartellaProva();
    QString Percorso() const;
    QString File(const QString& cNome) const { return Percorso() + cNome; }
    // Writes a file (folders created as needed) and returns its full path.
    QString Scrivi(const QString& cNome, const QByteArray& contenuto) const;

private:
    QTemporaryDir m_dir;
};

// Restores what a test replaced (hooks, globals, settings) when it goes out of scope, the last
// replacement first. A fixture keeps one as a member; a test may keep its own for a narrower
// scope.
class Ripristini {
public:
    Ripristini() = default;
    ~Ripristini() { Esegui(); }
    Ripristini(const Ripristini&) = delete;
    Ripristini& operator=(const Ripristini&) = delete;

    // Installs a hook through its setter now; the empty hook is installed again at the end.
    template <typename F, typename V>
    void Sostituisci(F imposta, V nuovo)
    {
        imposta(std::move(nuovo));
        Dopo([imposta] { imposta({}); });
    }
    // Replaces a global variable (or a part of one) now; its old value goes back at the end.
    template <typename T, typename V>
    void SostituisciValore(T& globale, V nuovo)
    {
        auto vecchio = std::make_shared<T>(std::exchange(globale, T(std::move(nuovo))));
        Dopo([&globale, vecchio] { globale = std::move(*vecchio); });
    }
    // Puts a path of the path table back at the end as it is now (an empty one cannot be
    // put back and stays as the test left it).
    void ConservaPercorso(int nPercorso)
    {
        Dopo([nPercorso, cVecchio = qv::Percorso(nPercorso)] {
            if (!cVecchio.isEmpty())
                qv::Percorso(nPercorso, cVecchio);
        });
    }
    // Points a path elsewhere now; the old one goes back at the end.
    void SostituisciPercorso(int nPercorso, const QString& cNuovo)
    {
        ConservaPercorso(nPercorso);
        qv::Percorso(nPercorso, cNuovo);
    }
    // Any other restoring action.
    void Dopo(std::function<void()> f) { m_azioni.append(std::move(f)); }
    // Restores everything now.
    void Esegui()
    {
        while (!m_azioni.isEmpty())
            m_azioni.takeLast()();
    }

private:
    QList<std::function<void()>> m_azioni;
};

// Runs fn in a child process and returns its exit code (-1 when it did not end normally).
// nLimiteFile > 0: the child may not write files past that many bytes (an injected full disk).
// lAltroUtente: the child runs as the user "nobody" when this process is root, so that folder
// and file permissions hold for it.
int InProcessoFiglio(const std::function<int()>& fn, qint64 nLimiteFile = 0, bool lAltroUtente = false);

// In a forked process: the year's and the tables' databases opened again on their own
// connections, since a child must not use those of its parent. False when one fails.
bool RiapriConnessioni();


} // namespace qvtest
