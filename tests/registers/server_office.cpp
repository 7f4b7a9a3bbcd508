/*
 * Creates the six databases of a test office in one folder on the server, then adds the only two
 * fee rows, one to the local table and one to the protest central's.
 */
#include "server_office.h"

#include "db/local_schema.h"
#include "demo/standins.h"
#include "worker/station.h"

namespace server_office {

using namespace Qt::StringLiterals;

void createOffice(const testkit::ServerAccount& server, const QDir& folder) {
    // Takes the parameters from officeParams, as the stations do when they attach, so the notary
    // database is created with the same character set NONE they later use.
    auto params = [&](const QString& file) {
        return workstation_test::officeParams(server, folder, file);
    };
    db::createLocalDatabase(params(u"local.fdb"_s));
    standins::createManagement(params(u"gerencial.fdb"_s), standins::Rows::None);
    standins::createRgi(params(u"rgi.fdb"_s), standins::RgiLayout::Newer, standins::Rows::None);
    standins::createNotas(params(u"notas.fdb"_s), standins::Rows::None);
    standins::createProtesto(params(u"protesto.fdb"_s), standins::Rows::None);
    standins::createProtestoCentral(params(u"central.fdb"_s), standins::Rows::None);
    // Opened only now, because the database has to exist before a connection can attach to it.
    db::Connection local(params(u"local.fdb"_s));
    local.connect();
    local.execute(u"INSERT INTO TABELA_CUSTAS (ID_TABELA_CUSTAS, ID_TIPO_PEDIDO, DESCRICAO, "
                  "EMOLUMENTOS, FETJ, FUNDPERJ, FUNPERJ, FUNARPEN, PMCMV, ISS, TOTAL) VALUES "
                  "(1, 1, 'CERTIDÃO DE ÔNUS REAIS', 80.25, 16.05, 6.82, 6.82, 4.81, 1.60, "
                  "4.01, 120.16)"_s);
    db::Connection central(params(u"central.fdb"_s));
    central.connect();
    central.execute(u"INSERT INTO TABCUS (COD, TAB, ITEM, SUB, DESCR, VALOR, QTD, TOTAL) VALUES "
                    "(4022, '4', '13', '*', 'CERTIDÃO', 20, 1, 20)"_s);
}

} // namespace server_office
