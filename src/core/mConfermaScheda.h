#pragma once
// The confirmation mark of a notes schedule: whether the schedule holds data, kept in
// NIConferma under the schedule's tag.

#include <QString>

namespace qv {

// Sets NIConferma.Conferma of cTag (the row is added when missing) to whether schedule
// nScheda holds a value in NIUfficiale (an amount of either year not zero, or a text). Schedule
// 60 counts its rows of 61 too, 62 those of 63. Runs on the connection cConnessione; a failing
// statement throws ErroreDatabase.
void AggiornaConfermaScheda(int nScheda, const QString& cTag, const QString& cConnessione = QStringLiteral("dbEsercizio"));

} // namespace qv
