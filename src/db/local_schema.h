#pragma once
// A new local database ("SONDRELIA"). The program itself only opens an existing one and brings it
// up to date; installations and the demo environment make theirs here, at the current version.
// Databases of the older versions (1 to 11), as earlier programs left them, are made here too:
// the starting points of the schema migrations.

#include "db/firebird.h"

#include <QString>
#include <QStringList>

namespace db {

inline constexpr int kLocalSchemaVersion = 12;
inline constexpr int kFirstLocalSchemaVersion = 1;
// The central's homologation service description that a new database points at unless told
// otherwise; an installation passes the address built from its own settings.
inline constexpr auto kDemoHomologationWsdl =
    "https://homologacao.ecartorio.test/Public/Service.svc?Wsdl";

// The statements that build the schema at kLocalSchemaVersion, in order (from
// sql/local_schema.sql).
QStringList localSchemaStatements();

// Creates the database named by params (the server's file when a server is given) with the schema
// of the version and its one PARAMETROS row: VERSAO the version, AMBIENTE "H", URLWSDL the
// address, RTD "N", VERIFICADO "N". An existing file is never overwritten. Throws db::Error on any
// failure (a version outside 1 to kLocalSchemaVersion too), and then leaves no half-built
// database behind.
void createLocalDatabase(const ConnectionParams& params,
                         const QString& urlWsdl = QString::fromLatin1(kDemoHomologationWsdl),
                         int version = kLocalSchemaVersion);

} // namespace db
