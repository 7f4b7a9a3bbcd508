/*
 * Supplies what the request window tests share: a fixed local zone, a simulated central over TLS,
 * the settings that lead to it and a data module started on them. A test calls startCentral first,
 * because the settings and the WSDL address are read from central, and then withDataModule, which
 * runs the test's body during the module's start-up.
 */
#include "requests/windows/window_fixture.h"

#include "platform/clock.h"
#include "platform/marker_files.h"

#include <QDir>
#include <QFile>

namespace requests_test {

using namespace Qt::StringLiterals;

void WindowTest::SetUp() {
    AppEnvironment::SetUp();
    platform::setLocalZone(QTimeZone(-3 * 3600));
    setMarker(platform::kMarkerSupportLogin);
}

void WindowTest::TearDown() {
    AppEnvironment::TearDown();
    central.reset();
    platform::setLocalZone(QTimeZone());
}

void WindowTest::startCentral(const QJsonArray& orders) {
    central = std::make_unique<central_sim::SimulatedCentral>(
        seedWith(orders), central_test::certificate("server.pem"),
        central_test::certificate("server.key"));
    central->start();
    // Done after the start, since wsdl() takes its hosts from the running central.
    onLocal(u"UPDATE PARAMETROS SET URLWSDL = :URL"_s, {{u"URL"_s, wsdl()}});
}

platform::InstallationSettings WindowTest::windowSettings() const {
    auto s = settings();
    s.central = {central_test::kUser, central_test::kPassword};
    // Production and homologation both lead to the simulator.
    s.centralProductionHost = s.centralHomologationHost = s.centralProductionEndpointHost =
        central->host();
    s.caFile = central_test::certificate("ca.pem");
    s.internetCheckUrl = internetCheckUrl;
    s.rgi = {u"SYSDBA"_s, u"x"_s};
    return s;
}

QString WindowTest::wsdl() const {
    return central::homologationWsdlAddress(
        {central->host(), central->host(), central->host(), central_test::certificate("ca.pem")});
}

void WindowTest::withDataModule(const std::function<void(Tdm&)>& act) {
    windows.onMain = [&act](Tdm& module) {
        // The marker from SetUp is removed before act, so the body runs without it.
        QFile::remove(QDir(platform::markerFolder())
                          .filePath(QString::fromLatin1(platform::kMarkerSupportLogin)));
        act(module);
    };
    data.emplace(windowSettings());
    data->DataModuleCreate(windows);
    // Without this check, a start-up that never reached the main window would skip act and still
    // pass.
    ASSERT_EQ(windows.mains, 1);
}

QString WindowTest::centralStatus(const QString& cerp) const {
    for (const QJsonObject& stored : central->orders())
        if (stored.value(u"id_cerp"_s).toString() == cerp)
            return stored.value(u"ds_pd_status_pedido_ext"_s).toString();
    // An unknown CERP gives an empty text, not a failure.
    return {};
}

} // namespace requests_test
