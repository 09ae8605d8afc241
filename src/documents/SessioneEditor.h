#pragma once
// A document edited in the program the desktop associates with RTF files, started as a child
// process of ours. LibreOffice gets a user profile of its own, so that it opens a new instance
// that lives as long as its window instead of handing the file to one already running. The
// session ends when that process ends, when the user says the editing is over ("Fine modifica"),
// or when the time limit runs out.

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace qv {

// The command line that opens cFile: the program and its arguments; empty when the desktop
// associates no program with RTF files. cProfilo is the folder of the private LibreOffice profile.
QStringList ComandoEditorRtf(const QString& cFile, const QString& cProfilo);
// The Exec line of a desktop entry made into a command for cFile (field codes replaced, the
// private profile added for LibreOffice). Empty when the line names no program.
QStringList ComandoDaVoceDesktop(const QString& cExec, const QString& cFile, const QString& cProfilo);

// Opens cFile in the program the desktop associates with RTF files or, when the desktop has
// none, in the word processor an editor session would start (the program is not waited for).
// False, with the reason in cErrore, when neither could be started.
bool ApriFileRtf(const QString& cFile, QString& cErrore);

// Replaces the command finder (tests); an empty function restores the desktop's.
using CercaEditore = std::function<QStringList(const QString& cFile)>;
void ImpostaCercaEditore(CercaEditore f);

class SessioneEditor : public QObject {
    Q_OBJECT

public:
    enum class Esito { InCorso, Chiuso, FineModifica, TempoScaduto, NonAvviato };

    explicit SessioneEditor(QObject* parent = nullptr);
    ~SessioneEditor() override;

    // Starts the editor on cFile. False (with the reason in Errore()) when no program could be
    // started; the session is then over with NonAvviato.
    bool Avvia(const QString& cFile);
    // The user says the editing is over.
    void FineModifica();
    // Waits, letting events through, until the session ends; returns how it ended.
    Esito Attendi();

    Esito Stato() const { return m_esito; }
    QString Errore() const { return m_cErrore; }
    // Whether the program handed the file to another process and ended at once: the session then
    // waits for "Fine modifica".
    bool Affidato() const { return m_lAffidato; }

    // The time limit of a session and how soon an ended program counts as having handed the file
    // on, in milliseconds.
    static int nLimiteMs;
    static int nAffidamentoMs;

    // The message shown when the time limit ran out.
    static QString MessaggioTempoScaduto();

signals:
    void Terminata(qv::SessioneEditor::Esito esito);
    // The program ended at once: only "Fine modifica" ends the session.
    void InAttesaDiFine();

private:
    void Termina(Esito e);
    QProcess* m_processo = nullptr;
    QTimer m_limite;
    QElapsedTimer m_avvio;
    Esito m_esito = Esito::InCorso;
    QString m_cErrore;
    bool m_lAffidato = false;
};

} // namespace qv
