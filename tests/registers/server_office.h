#pragma once
// The office's databases on a Firebird server, for the tests about several workstations and about
// the server going away: the local, management and register databases, empty but for one fee of
// the local fee table and one of the central protest table, in one folder.

#include "testkit/firebird.h"

#include <QDir>

#include <array>

namespace server_office {

inline const std::array<QString, 6> kFiles{
    QStringLiteral("local.fdb"), QStringLiteral("gerencial.fdb"), QStringLiteral("rgi.fdb"),
    QStringLiteral("notas.fdb"), QStringLiteral("protesto.fdb"),  QStringLiteral("central.fdb")};

void createOffice(const testkit::ServerAccount& server, const QDir& folder);

} // namespace server_office
