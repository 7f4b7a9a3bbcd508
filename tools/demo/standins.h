#pragma once
// Stand-ins for the databases of the other systems Sondrelia talks to: the office's management
// database, the real-estate registry (RGI, in its newer and its older layout), the notary system,
// the protest registry and the central protest database. Each holds exactly the tables, columns,
// generators and parameter rows that Sondrelia uses, optionally with demo rows. The demo
// environment and the tests build them; the program never does.

#include "db/firebird.h"

#include <QString>

namespace standins {

// The offset of the stored password form that the demo environment's settings use.
inline constexpr int kDemoPasswordOffset = 7;

enum class Rows {
    None, // the schema and the rows any installation of that system holds
    Demo, // plus believable rows of an office at work
};

enum class RgiLayout {
    Newer, // twelve amounts under their full names; has the generator VERSAO
    Older, // EMOL, FETJ, FUND, FUNP, FUNA, PMCMV, ISS, TOTAL and DISTRIBUIR; no VERSAO
};

// Each creates the database named by params (the server's file when a server is given) and fills
// it. An existing file is never overwritten. Throws db::Error on failure, leaving no half-built
// database behind.
//
// The management database's demo users get their passwords stored in the shifted form with the
// given offset.
void createManagement(const db::ConnectionParams& params, Rows rows,
                      int passwordOffset = kDemoPasswordOffset);
void createRgi(const db::ConnectionParams& params, RgiLayout layout, Rows rows);
void createNotas(const db::ConnectionParams& params, Rows rows);
void createProtesto(const db::ConnectionParams& params, Rows rows);
void createProtestoCentral(const db::ConnectionParams& params, Rows rows);

// Where the management database's parameters row points: database locations (server, colon,
// path; empty when the office has no such system), the transmission module's server and folder,
// and the folder of the certificate files (ending with a separator).
struct ManagementPaths {
    QString rgi;
    QString notas;
    QString protesto;
    QString serverMas;
    QString pathMas;
    QString sondrelia;
};

void setManagementPaths(const db::ConnectionParams& params, const ManagementPaths& paths);
// The protest database's parameter 114: the location of the central protest database.
void setProtestoCentralLocation(const db::ConnectionParams& params, const QString& location);

} // namespace standins
