#pragma once
// What the import tests share: a local database with its fee table, the register-system
// databases an import writes to (created on demand, embedded), an order row shaped like the
// stored PEDIDOS row, and reads of what the import left behind.

#include "db/dataset.h"
#include "db/firebird.h"
#include "registers/import_context.h"
#include "registers/register_systems.h"
#include "testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <QVariantMap>

#include <optional>

namespace import_test {

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Each creates the stand-in (no demo rows) and attaches it where the data module would.
    void useGerencial();
    void useNotas();
    void useProtesto(); // with the central protest database, attached too

    registers::ImportContext context();

    // A TABELA_CUSTAS row for the request type: EMOLUMENTOS as given, each other component a
    // distinct amount so that a mixed-up column shows.
    void addFee(const QString& descricao, double emolumentos, double valorSelo = 3.17);
    // The amounts addFee gives the component.
    static double feeAmount(const char* component, double emolumentos, double valorSelo = 3.17);

    // A row with the columns of PEDIDOS (as the dispatch holds it), current, with a fresh
    // ID_PEDIDO and the given values.
    db::Dataset order(const QVariantMap& values);
    // The stored order read back with only the columns the re-send of its kind selects.
    db::Dataset resendRow(const db::Dataset& order, const QStringList& columns);

    static int count(db::Connection& connection, const QString& sql,
                     const QVariantMap& params = {});

    testkit::TempDir dir;
    db::Connection local;
    db::Connection gerencial;
    registers::RegisterSystems systems;
    QString officeCity;
    double vAliquotaISS = 0.05;

private:
    db::ConnectionParams params(const char* file) const;
    int nextPedido_ = 100;
};

} // namespace import_test
