/*
 * Tests how the connection check opens the register databases from their configured paths and what
 * it leaves for the clerk to see: the list of systems, the messages and the progress texts. Each
 * test creates the databases it needs in a temporary folder, passes their paths through input() to
 * VerificarConexoes and compares the result through listed() and the scripted interaction. A path
 * left empty means that the system is not tried, while an address where nothing answers stands for
 * a server out of reach.
 */
#include "demo/standins.h"
#include "platform/dialogs.h"
#include "platform/scripted_interaction.h"
#include "registers/register_systems.h"
#include "testkit/firebird.h"
#include "testkit/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using registers::ConnectionCheckInput;
using registers::RegisterSystems;

class RegisterConnections : public ::testing::Test {
protected:
    void SetUp() override {
        settings.notas = settings.protesto =
            settings.rgi = {QStringLiteral("SYSDBA"), QStringLiteral("x")};
        management.emplace(std::nullopt, QStringLiteral("gerencial.fdb"));
    }

    QString create(const char* name, const std::function<void(const db::ConnectionParams&)>& make) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        make(testkit::embeddedParams(path));
        return path;
    }

    ConnectionCheckInput input(QString notas, QString protesto, QString rgi,
                               QString rtd = QStringLiteral("N")) {
        return {management->connection(), notas, protesto, rgi, rtd, false, QString(), settings};
    }

    // Joins each system's name with a sign taken from CONECTADO, such as "NOTAS+" or "RGI-", so
    // that one comparison covers the names, their order and their state.
    QStringList listed(const RegisterSystems& systems) const {
        QStringList rows;
        for (int row = 0; row < systems.mSistemas.rowCount(); ++row)
            rows << systems.mSistemas.value(row, QStringLiteral("SISTEMA")).toString() +
                        (systems.mSistemas.value(row, QStringLiteral("CONECTADO")).toBool()
                             ? QStringLiteral("+")
                             : QStringLiteral("-"));
        return rows;
    }

    testkit::TempDir dir;
    platform::InstallationSettings settings;
    std::optional<testkit::TempDatabase> management;
    platform::ScriptedInteraction ui;
    // Declared after ui because members are destroyed in reverse order: the seam must end before
    // the interaction it refers to.
    platform::ScopedInteraction seam{ui};
};

TEST_F(RegisterConnections, NoPathsListOnlyTheManagementDatabase) {
    RegisterSystems systems;
    EXPECT_TRUE(registers::VerificarConexoes(systems, input({}, {}, {})));
    EXPECT_EQ(listed(systems), QStringList{QStringLiteral("GERENCIAL+")});
    // The same `systems` is checked a second time and GERENCIAL still appears once, so the check
    // has to rebuild the list instead of adding to it. RTD is listed as connected from its switch
    // alone, without a path.
    EXPECT_TRUE(registers::VerificarConexoes(systems, input({}, {}, {}, QStringLiteral("S"))));
    EXPECT_EQ(listed(systems), (QStringList{QStringLiteral("GERENCIAL+"), QStringLiteral("RTD+")}));
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_FALSE(ui.processingVisible());
}

TEST_F(RegisterConnections, OneUnreachableSystemDoesNotStopTheOthers) {
    const QString notas =
        create("notas.fdb", [](const auto& p) { standins::createNotas(p, standins::Rows::None); });
    const QString central = create("central.fdb", [](const auto& p) {
        standins::createProtestoCentral(p, standins::Rows::None);
    });
    // The central's path is not part of the input: the check finds it in the protest database, so
    // the central has to be created first and its location stored here.
    const QString protesto = create("protesto.fdb", [&central](const auto& p) {
        standins::createProtesto(p, standins::Rows::None);
        standins::setProtestoCentralLocation(p, central);
    });
    RegisterSystems systems;
    // Nothing answers on 127.0.0.3: the real-estate registry's server is out of reach.
    EXPECT_TRUE(registers::VerificarConexoes(
        systems, input(notas, protesto, QStringLiteral("127.0.0.3:/dados/rgi.fdb"))));
    EXPECT_EQ(listed(systems), (QStringList{QStringLiteral("GERENCIAL+"), QStringLiteral("NOTAS+"),
                                            QStringLiteral("PROTESTO+"), QStringLiteral("RGI-")}));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("NÃO FOI POSSÍVEL CONECTAR COM O SISTEMA DE RGI!")});
    EXPECT_TRUE(systems.FDProtestoCentral.connected());
    EXPECT_EQ(systems.vProtestoPathCentral, central);
    // The test gives only a path for this database; the character set is chosen by the check
    // itself.
    EXPECT_EQ(systems.FDNotas.params().charset, QStringLiteral("NONE"));
    EXPECT_EQ(ui.processingTexts(), (QStringList{QStringLiteral("CONECTANDO NOTAS..."),
                                                 QStringLiteral("CONECTANDO PROTESTO..."),
                                                 QStringLiteral("CONECTANDO RGI...")}));
}

// A protest database without this parameter row does connect, hence "PROTESTO+", but the check
// returns false. An unreachable system, by contrast, costs a message and still returns true.
TEST_F(RegisterConnections, ProtestWithoutRow114AsksToEnd) {
    const QString protesto = create("protesto.fdb", [](const auto& p) {
        standins::createProtesto(p, standins::Rows::None);
        db::Connection c(p);
        c.connect();
        c.execute(QStringLiteral("DELETE FROM PARAMETROS WHERE ID_PARAMETRO = 114"));
    });
    RegisterSystems systems;
    EXPECT_FALSE(registers::VerificarConexoes(systems, input({}, protesto, {})));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("POR FAVOR ATUALIZE SEU SISTEMA DO PROTESTO!")});
    EXPECT_EQ(listed(systems),
              (QStringList{QStringLiteral("GERENCIAL+"), QStringLiteral("PROTESTO+")}));
}

TEST_F(RegisterConnections, NothingConnectedIsSaidSo) {
    RegisterSystems systems;
    // Without this the list would still hold "GERENCIAL+". With nothing connected, one row with
    // the notice replaces the rows of the systems, so no "PROTESTO-" is expected.
    management->connection().disconnect();
    EXPECT_TRUE(registers::VerificarConexoes(
        systems, input({}, QStringLiteral("127.0.0.3:/dados/protesto.fdb"), {})));
    EXPECT_EQ(listed(systems), QStringList{QStringLiteral("NENHUM SISTEMA CONECTADO!-")});
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("NÃO FOI POSSÍVEL CONECTAR COM O SISTEMA DE PROTESTO!")});
}

} // namespace
