/*
 * Checks that a grid shows no rows while its data set is refilled under ui::SuspendGuard and shows
 * the new ones once the outermost guard ends. Each case supplies the way of guarding, and the test
 * supplies a refill that ends by throwing, so the guard has to resume during unwinding.
 */
#include "case_name.h"

#include "ui/dataset_model.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;

// A grid on a data set of two rows, refilled with three rows under a guard in different ways.
struct Refill {
    const char* name;
    std::function<void(ui::DatasetModel&, const std::function<void()>& refill)> run;
};

class SuspendGuard : public testing::TestWithParam<Refill> {
protected:
    // Declared before the model, which is built on it.
    db::Dataset data{{u"ID"_s}};
    ui::DatasetModel model{data, {{u"ID"_s, 4, u"Id"_s}}};
};

TEST_P(SuspendGuard, GridIsEmptyWhileRefilledAndShowsTheNewRowsAfterwards) {
    data.append({1});
    data.append({2});
    QTableView grid;
    ui::setupGrid(grid, model);
    // Differs from 0, so a refill that never ran cannot pass for an empty grid.
    int rowsDuring = -1;
    const auto refill = [&] {
        rowsDuring = model.rowCount();
        data.clear();
        for (int id = 1; id <= 3; ++id)
            data.append({id});
        // Rows count from 0, so this is the third row, which the grid must select after the guard
        // ends.
        data.setCurrent(2);
        throw std::runtime_error("falha ao ler");
    };

    EXPECT_THROW(GetParam().run(model, refill), std::runtime_error);

    EXPECT_EQ(rowsDuring, 0);
    EXPECT_FALSE(model.suspended());
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Refills, SuspendGuard,
    testing::Values(Refill{"OneGuard",
                           [](ui::DatasetModel& model, const std::function<void()>& refill) {
                               const ui::SuspendGuard guard(model);
                               refill();
                           }},
                    // The inner guard's end does not show the half-refilled set.
                    Refill{"GuardInsideGuard",
                           [](ui::DatasetModel& model, const std::function<void()>& refill) {
                               const ui::SuspendGuard outer(model);
                               { const ui::SuspendGuard inner(model); }
                               // A logic_error is not the runtime_error the test expects, so
                               // resuming too early fails it.
                               if (!model.suspended())
                                   throw std::logic_error("resumed by the inner guard");
                               refill();
                           }}),
    CaseName());

} // namespace
