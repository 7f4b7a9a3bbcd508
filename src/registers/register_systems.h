#pragma once
// The office's register-system databases (notary, protest, the central protest database and the
// real-estate registry), the two protest parameters read with them, and the list of connected
// systems that the main window shows.

#include "db/dataset.h"
#include "db/firebird.h"
#include "platform/installation_settings.h"

namespace registers {

// The account the real-estate registry expects in the hardened-password mode.
inline constexpr auto kRgiHardenedUser = "REZIDUREVAR";

struct RegisterSystems {
    db::Connection FDRGI;
    db::Connection FDNotas;
    db::Connection FDProtesto;
    db::Connection FDProtestoCentral;
    int vProtestoDiasUteis = 0;
    QString vProtestoPathCentral;
    db::Dataset mSistemas{{QStringLiteral("SISTEMA"), QStringLiteral("CONECTADO")}};
};

// What a connection check reads from the rest of the program.
struct ConnectionCheckInput {
    const db::Connection& gerencial;
    QString pathNotas;
    QString pathProtesto;
    QString pathRgi;
    QString rtd;          // the local PARAMETROS.RTD
    bool hash;            // hardened-password mode
    QString hashPassword; // the local connection's password, used in that mode
    const platform::InstallationSettings& settings;
};

// (Re)connects the register systems whose locations are set, reads the protest parameters and
// rebuilds mSistemas. Each system that fails is reported with its own warning and the others go
// on. Returns false when the program must end (a protest system too old to have row 114).
bool VerificarConexoes(RegisterSystems& systems, const ConnectionCheckInput& input);

} // namespace registers
