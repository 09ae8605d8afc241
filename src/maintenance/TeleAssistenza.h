#pragma once
// Remote assistance: ends a session of the remote-support program already running (after the
// user agrees) and starts the configured program, or opens the configured download address.

#include <QString>

namespace qv {

inline const QString CAPTION_TELEASSISTENZA = QStringLiteral("TeleAssistenza");

// True when the program may go on: no session was running, or the user agreed to end it
// (it has then been asked to end).
bool ChiudiSessioneTeleAssistenzaAttiva();
// Starts the program of the settings (lAlternativa: opens the download address instead).
// False, with a message, when nothing is configured.
bool AvviaTeleAssistenza(bool lAlternativa);

} // namespace qv
