#pragma once
// An office on a Firebird server whose import run was interrupted (the server gone, the
// connection dropped, the workstation killed): the ten orders the central lists for it, what the
// central shows of each, and what a test finds of each order afterwards.

#include "office_kinds.h"
#include "worker/station.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace interrupted_import {

using workstation_test::Station;

inline constexpr int kOrders = 10; // every kind twice, by turns; the second time free of charge

const office_kinds::Kind& kindOf(int order);
QString cerpOf(int order);
bool freeOrder(int order);

class Office : public ::testing::Test {
protected:
    // Creates the office's databases in this test's folder on that server.
    void createOffice(const testkit::ServerAccount& account);
    QDir folder() const { return QDir(dir_.path()); }
    const testkit::ServerAccount& account() const { return *account_; }

    // The orders the central lists by dates, the other way round so that no order meets the
    // numbers it had before: those it was not told of.
    std::vector<Station::Listed> listing(bool reversed) const;
    // The central's answer for one CERP, as it stands.
    std::optional<Station::Listed> atTheCentral(const QString& idCerp) const;

    // The test's own attachment to a database of the office (kept until dropReaders()).
    db::Connection& reader(const QString& file);
    void dropReaders() { readers_.clear(); }
    db::Dataset rows(const char* file, const QString& sql, const QVariantMap& params);

    // Stored, claimed, with one act whole and linked to it, marked as being carried out.
    void expectWhole(int order);
    // Nothing of the order in the local database, and its act either absent or whole.
    void expectNothingHalfWritten(int order);
    // The next run by dates, on that workstation, completes the order at hand (told or not told
    // to the central, which is told of it exactly once) and imports the rest: every order whole
    // and the journal empty. `completed` says whether the run reports the order at hand as
    // completed (it had its act or its central status).
    void expectTheNextRunCompletes(const QString& maquina, int atHand, bool completed);

    QSet<QString> told_; // the orders the central was told of

private:
    struct Found {
        db::Dataset pedido;
        bool claimed = false;
        db::Dataset acts;
        int fees = 0; // the fee lines of its act, when it has exactly one
    };
    Found find(int order);

    testkit::TempDir dir_;
    std::optional<testkit::ServerAccount> account_;
    std::map<QString, std::unique_ptr<db::Connection>> readers_;
};

} // namespace interrupted_import
