/*
 * Writes the edited parameters with two separate updates, one for each database.
 */
#include "registers/parameters.h"

namespace registers {

void SalvarParametros(db::Connection& local, db::Connection& gerencial, const Parametros& values) {
    // VERSAO only selects the local row and is not changed itself; a value that matches no row
    // updates nothing. As the two updates share no transaction, a failure in the second leaves the
    // first stored.
    local.execute(QStringLiteral("UPDATE PARAMETROS SET AMBIENTE=:AMBIENTE, URLWSDL=:URLWSDL, "
                                 "RTD=:RTD WHERE VERSAO=:VERSAO"),
                  {{QStringLiteral("AMBIENTE"), values.ambiente},
                   {QStringLiteral("URLWSDL"), values.urlWsdl},
                   {QStringLiteral("RTD"), values.rtd},
                   {QStringLiteral("VERSAO"), values.versao}});
    // The management database keeps a single parameters row.
    gerencial.execute(QStringLiteral("UPDATE PARAMETROS SET PATH_SONDRELIA=:PATH_SONDRELIA"),
                      {{QStringLiteral("PATH_SONDRELIA"), values.pathSondrelia}});
}

} // namespace registers
