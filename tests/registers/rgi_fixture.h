#pragma once
// The import tests' world plus an RGI database in either layout, attached as the data module
// would, and the office's city.

#include "demo/standins.h"
#include "import_fixture.h"

namespace import_test {

class RgiTest : public ImportTest {
protected:
    void useRgi(standins::RgiLayout layout);
    registers::ImportContext rgiContext();
    db::Dataset act(const QVariant& idCerp);
    db::Dataset feeLines(const QVariant& idAto);

    bool newRgi = true;
};

} // namespace import_test
