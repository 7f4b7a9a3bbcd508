/*
 * Gives the import tests an RGI database without rows, in the layout asked for, and the context
 * and queries that work on it; useRgi has to run first, since it makes the connection the others
 * use.
 */
#include "rgi_fixture.h"

#include "testkit/firebird.h"

namespace import_test {

void RgiTest::useRgi(standins::RgiLayout layout) {
    const auto params = testkit::embeddedParams(dir.filePath(QStringLiteral("rgi.fdb")));
    standins::createRgi(params, layout, standins::Rows::None);
    systems.FDRGI.setParams(params);
    systems.FDRGI.connect();
    // Must agree with the layout just created, because rgiContext hands this flag to the import.
    newRgi = layout == standins::RgiLayout::Newer;
    officeCity = QStringLiteral("Niterói");
}

registers::ImportContext RgiTest::rgiContext() {
    return {local, gerencial, systems, officeCity, vAliquotaISS, newRgi, {}};
}

db::Dataset RgiTest::act(const QVariant& idCerp) {
    return query(systems.FDRGI, QStringLiteral("SELECT * FROM ATO WHERE ID_CERP = :ID"),
                 {{QStringLiteral("ID"), idCerp}});
}

db::Dataset RgiTest::feeLines(const QVariant& idAto) {
    return query(systems.FDRGI, QStringLiteral("SELECT * FROM ATO_CUSTAS WHERE ID_ATO = :ID"),
                 {{QStringLiteral("ID"), idAto}});
}

} // namespace import_test
