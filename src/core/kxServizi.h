#pragma once
// Small seams between the logic and the outside world: the clock, the event pump and the
// wait window. The program installs the real ones; tests install their own, so no test waits
// for real time or needs a window.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace qv {

// "Today" and the passing of time.
class Orologio {
public:
    virtual ~Orologio() = default;
    virtual QDateTime Adesso() const;
    // Waits nMillisecondi (the real clock sleeps; a test clock only moves its time on).
    virtual void Attendi(int nMillisecondi);
    QDate Oggi() const { return Adesso().date(); }
};

// "Let pending events through".
class PompaEventi {
public:
    virtual ~PompaEventi() = default;
    virtual void LasciaPassareEventi();
};

// The wait window shown during long operations.
class FinestraAttesa {
public:
    virtual ~FinestraAttesa() = default;
    // Writes the message (and, with lProgress, makes room for the progress line).
    virtual void Msg(const QString& cMessaggio, bool lProgress = false, int nSize = 2);
    virtual void Mostra() {}
    virtual void Chiudi() {}
    // The window is on show.
    virtual bool Visibile() const { return false; }
};

// The current implementations. Passing nullptr restores the default one.
Orologio& OrologioCorrente();
void ImpostaOrologio(Orologio* p);
PompaEventi& PompaCorrente();
void ImpostaPompa(PompaEventi* p);
FinestraAttesa& AttesaCorrente();
void ImpostaAttesa(FinestraAttesa* p);

// While it lives, the current wait window, when on show, is hidden; it is shown again when the
// object goes, if it is still the current one. A question, a message or a picker is never
// shown under a wait window, which would leave it unpainted and the user answering blind.
class AttesaSospesa {
public:
    AttesaSospesa();
    ~AttesaSospesa();
    AttesaSospesa(const AttesaSospesa&) = delete;
    AttesaSospesa& operator=(const AttesaSospesa&) = delete;

private:
    FinestraAttesa* m_pAttesa = nullptr;
};

// Shorthands used everywhere.
inline QDate Oggi() { return OrologioCorrente().Oggi(); }
inline void LasciaPassareEventi() { PompaCorrente().LasciaPassareEventi(); }

// The address of the page that validates and shows an XBRL instance: the setting
// IndirizzoValidazioneXbrl, written with the public address the first time it is missing.
inline const QString cChiaveIndirizzoValidazione = QStringLiteral("IndirizzoValidazioneXbrl");
QString IndirizzoValidazioneXbrl();

} // namespace qv
