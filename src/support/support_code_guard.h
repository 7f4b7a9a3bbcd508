#pragma once
// The one door of every function that asks for the support code (the support login, the database
// reset, the office code change, and any later one). The code has four digits and two are right
// at any moment, so guesses must cost time: after three wrong codes in a row every further answer
// comes only after a wait that doubles each time (1 s, 2 s, 4 s, ... up to a minute), until a
// right code. Each answer is a line of the activity log (LOG), and the count and the wait are read
// back from those lines, so neither a restart of the program nor another workstation starts
// them again.

#include "db/firebird.h"

#include <QByteArray>
#include <QString>

#include <chrono>

namespace support {

inline constexpr auto kWrongSupportCode = "CÓDIGO DE SUPORTE INCORRETO";
inline constexpr auto kRightSupportCode = "CÓDIGO DE SUPORTE ACEITO";

class SupportCodeGuard {
public:
    static constexpr int kFreeTries = 3;
    static constexpr std::chrono::seconds kLongestWait{60};

    // `usuario` and `maquina` sign the log lines.
    SupportCodeGuard(db::Connection& local, QByteArray secret, QString usuario, QString maquina);

    // Waits what the wrong codes before call for, checks the typed code at the moment of the
    // answer and logs it under `tela`. An empty text (a cancelled prompt) is refused at once,
    // unlogged. Database errors reach the caller (nothing is accepted).
    bool accepted(const QString& tela, const QString& typed) const;

private:
    db::Connection& local_;
    QByteArray secret_;
    QString usuario_;
    QString maquina_;
};

} // namespace support
