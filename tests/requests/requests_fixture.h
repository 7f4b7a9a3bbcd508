#pragma once
// The simulated central seeded with a handful of orders of office 123, and a local database whose
// PARAMETROS.URLWSDL points at it; the local zone is three hours behind UTC and the messages are
// recorded.

#include "central/central_fixture.h"
#include "platform/scripted_interaction.h"
#include "requests/central_access.h"
#include "testkit/temp_dir.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace requests_test {

inline const QString kOffice = QStringLiteral("123");
inline const QString kPaid = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");
inline const QString kRunning = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000002");
inline const QString kFree = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000003");
inline const QString kOtherOffice = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000004");
inline const QString kLater = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000005");

// An order of office 123 with the given CERP, status, order moment and request number.
QJsonObject order(const QString& cerp, const QString& status, const QString& dtPedido,
                  int nuRequisicao, const QJsonObject& more = {});
// Paid (1001, 10/05 14:30 UTC), running (1002, 10/05), free (1003, 11/05, no total), another
// office's paid order (10/05) and a paid order of June.
QJsonArray standardOrders();
// The central's seed: the account of central_test and these orders.
QJsonObject seedWith(const QJsonArray& orders);

class RequestsTest : public central_test::CentralTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the central with the orders and creates the local database pointing at it.
    void start(const QJsonArray& orders = standardOrders());
    // The same with a seed of its own (orders, requirements, messages).
    void startWith(const QJsonObject& seed);
    requests::CentralAccess access();
    // The central's current status of an order.
    QString centralStatus(const QString& cerp) const;
    // The bodies of the operation calls the central received, oldest first.
    QList<QByteArray> calls(const char* operation) const;

    testkit::TempDir dir;
    db::Connection local;
    central::SoapComponent component;
    platform::ScriptedInteraction ui;
    std::optional<platform::ScopedInteraction> seam;
};

} // namespace requests_test
