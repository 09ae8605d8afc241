#pragma once
// The program's side of updates: the check at every start (settings of the installation, the
// update settings, the newer package in the Update folder, the diagnostic log with "/LOG"),
// the manual update, and the what's-new pages shown once after an update.
//
// The updater itself is an outside program, named by the settings value
// "ProgrammaAggiornamento" of the program's key (a full path to its executable). It is started
// through AvviatoreAggiornatore, so tests start nothing.

#include "core/kxProdottoNomi.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// Settings value of the program's key naming the updater's executable.
inline const QString VALORE_AGGIORNATORE = QStringLiteral("ProgrammaAggiornamento");

// What the start-up knows and the update check needs.
struct AmbienteAggiornamento {
    // The command line after the program's name. When unset, the arguments the process was
    // started with, joined by blanks.
    std::optional<QString> cRigaComando;
    // Design mode: no update settings are written and the update component is not started.
    bool lProgettazione = false;
    // The program's executable (full path). When empty, the running executable.
    QString cEseguibile;
};
// The environment in use; the start-up fills it before calling VerificaAggiornamento.
AmbienteAggiornamento& AmbienteAggiornamentoCorrente();

// Starts the updater: a separate process, detached, not waited for.
class AvviatoreAggiornatore {
public:
    virtual ~AvviatoreAggiornatore() = default;
    // True when the process was started.
    virtual bool Avvia(const QString& cProgramma, const QStringList& aArgomenti);
};
AvviatoreAggiornatore& AvviatoreAggiornatoreCorrente();
// nullptr restores the real one.
void ImpostaAvviatoreAggiornatore(AvviatoreAggiornatore* p);

// Records the starts instead of starting anything, while it lives; then the one in use
// before it is back.
class AvviatoreAggiornatoreProva : public AvviatoreAggiornatore {
public:
    struct Avvio {
        QString cProgramma;
        QStringList aArgomenti;
    };
    explicit AvviatoreAggiornatoreProva(bool lEsito = true)
        : m_lEsito(lEsito), m_precedente(&AvviatoreAggiornatoreCorrente())
    {
        ImpostaAvviatoreAggiornatore(this);
    }
    ~AvviatoreAggiornatoreProva() override { ImpostaAvviatoreAggiornatore(m_precedente); }
    bool Avvia(const QString& cProgramma, const QStringList& aArgomenti) override
    {
        m_avvii.append({cProgramma, aArgomenti});
        return m_lEsito;
    }
    const QList<Avvio>& Avvii() const { return m_avvii; }

private:
    bool m_lEsito;
    AvviatoreAggiornatore* m_precedente;
    QList<Avvio> m_avvii;
};

// The update component. Its settings are set in the order of the members, then one of the
// two operations runs.
class ServizioAggiornamento {
public:
    virtual ~ServizioAggiornamento() = default;

    QString cNomeProgramma;          // "Quadrelvisto"
    QString cChiaveProdotto;         // program name and suffix
    QString cCartellaAggiornamento;  // path-table entry 3
    QString cCartellaDati;           // path-table entry 2
    QString cVersione;               // running version, comparable form
    bool lOpzione = false;

    // Start-up operation; nothing of it is used by the caller. The program's own component
    // has nothing to do here.
    virtual void Avvio(bool lOpzione);
    // Manual update: starts the configured updater when it exists, with
    // "/UPDATE:<program>;". True when it was started; otherwise the user is told why.
    virtual bool AggiornamentoManuale();
};
ServizioAggiornamento& ServizioAggiornamentoCorrente();
// nullptr restores the real one.
void ImpostaServizioAggiornamento(ServizioAggiornamento* p);

// Records the calls instead of doing anything, while it lives; then the one in use before
// it is back.
class ServizioAggiornamentoProva : public ServizioAggiornamento {
public:
    struct Chiamata {
        QString cOperazione;         // "Avvio" or "AggiornamentoManuale"
        QString cNomeProgramma, cChiaveProdotto, cCartellaAggiornamento, cCartellaDati, cVersione;
        bool lOpzione = false;       // the property
        bool lArgomento = false;     // the argument of Avvio
    };
    explicit ServizioAggiornamentoProva(bool lEsitoManuale = false)
        : m_lEsito(lEsitoManuale), m_precedente(&ServizioAggiornamentoCorrente())
    {
        ImpostaServizioAggiornamento(this);
    }
    ~ServizioAggiornamentoProva() override { ImpostaServizioAggiornamento(m_precedente); }
    void Avvio(bool lArgomento) override { Registra(QStringLiteral("Avvio"), lArgomento); }
    bool AggiornamentoManuale() override
    {
        Registra(QStringLiteral("AggiornamentoManuale"), false);
        return m_lEsito;
    }
    const QList<Chiamata>& Chiamate() const { return m_chiamate; }

private:
    void Registra(const QString& cOperazione, bool lArgomento)
    {
        m_chiamate.append({cOperazione, cNomeProgramma, cChiaveProdotto, cCartellaAggiornamento, cCartellaDati,
                           cVersione, lOpzione, lArgomento});
    }
    bool m_lEsito;
    ServizioAggiornamento* m_precedente;
    QList<Chiamata> m_chiamate;
};

// The diagnostic log of the update check: every entry of the run, kept in memory and written
// whole to the log file after each entry.
class LogDiagnostico {
public:
    // Appends cTesto (and, with lSeparatore, a line of 26 hyphens); a non-empty cCartella
    // becomes the log folder. The file is cCartella & "Quadrelvisto.LOG", by default in
    // CartellaWindows(). Failures of the file are ignored.
    void Scrivi(const QString& cTesto, bool lSeparatore = false, const QString& cCartella = QString());
    const QString& Testo() const { return m_cTestoLog; }
    QString File() const;
    // Forgets the entries and the folder (a new run).
    void Azzera();

private:
    QString m_cTestoLog;
    QString m_cCartellaLog;
};
LogDiagnostico& LogAggiornamento();
inline void ScriviLog(const QString& cTesto, bool lSeparatore = false, const QString& cCartella = QString())
{
    LogAggiornamento().Scrivi(cTesto, lSeparatore, cCartella);
}

// The update check of every start and of every move of the data folder. Records the
// installation in the settings, writes the update settings, prepares the updater and starts
// it when the Update folder holds a package newer than the running program. True exactly when
// the updater was started: the caller then shuts the program down.
// An empty cArchiviPath is replaced by path-table entry 2.
bool VerificaAggiornamento(const QString& cProgramma, QString& cArchiviPath, const QString& cSuffisso,
                           bool lOpzioneServizio);

// Cuts the last "[Informazioni]" block out of the last 20001 bytes of the package cFile and
// writes it to CartellaTemporanea() & "UPDATE.INF"; cFile then names that file.
bool EstraiInfoAggiornamento(QString& cFile);

// Hands the update component its settings and runs its start-up operation.
void AvviaServizioAggiornamento(const QString& cSuffisso, bool lOpzioneServizio);
// Hands the update component its settings and runs the manual update; true when an update was
// started (the caller then shuts the program down).
bool AggiornaProgramma(const QString& cSuffisso);

// Writes the four defaults of "UPDATE.INI" in the Update folder.
void ConfigurazioneAggiornamento();
bool AggiornamentoAbilitato();

// The what's-new page of the program folder (cCartellaProgramma, the running program's
// folder when empty), found without regard to case; empty when there is none.
QString PaginaNovita(const QString& cCartellaProgramma = QString());
// Deletes the what's-new pages ("QuadrelvistoUPGRADE.HTM" and "QuadrelvistoLASTUPGRADE.HTM")
// of the program folder, ignoring failures.
void EliminaPagineNovita(const QString& cCartellaProgramma = QString());

} // namespace qv
