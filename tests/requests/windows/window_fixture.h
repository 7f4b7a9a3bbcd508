#pragma once
// A started workstation (AppEnvironment) whose local PARAMETROS.URLWSDL points at a simulated
// central seeded with the standard orders, the local zone three hours behind UTC, and a way to
// act inside the data module once start-up is done.

#include "app/app_environment.h"
#include "requests/requests_fixture.h"

#include <functional>
#include <memory>

namespace requests_test {

class WindowTest : public apptest::AppEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the central with the orders (before start()).
    void startCentral(const QJsonArray& orders = standardOrders());
    platform::InstallationSettings windowSettings() const;
    // Runs start-up (support login) and then `act` with the data module, the support marker
    // removed so that the import tells the central without asking.
    void withDataModule(const std::function<void(Tdm&)>& act);
    QString wsdl() const;
    QString centralStatus(const QString& cerp) const;

    std::unique_ptr<central_sim::SimulatedCentral> central;
    QString internetCheckUrl; // the settings' internet-check address (none by default)
};

} // namespace requests_test
