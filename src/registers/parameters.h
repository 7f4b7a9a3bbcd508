#pragma once
// What the parameters window stores: the local PARAMETROS row (environment, WSDL address, RTD
// switch) and the management row's folder of the certificate files. The register-system
// locations are only shown there, never written.

#include "db/firebird.h"

#include <QString>
#include <QVariant>

namespace registers {

struct Parametros {
    QVariant versao; // the local row's key
    QString ambiente;
    QString urlWsdl;
    QString rtd;
    QString pathSondrelia;
};

// Stores the local row, then the management row; each is committed on its own.
void SalvarParametros(db::Connection& local, db::Connection& gerencial, const Parametros& values);

} // namespace registers
