#pragma once
// What a clerk sees of a grid: a column narrower than its title or its widest value shows them
// cut ("tima Atualizaçã", "03/03/…").

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

inline void expectColumnShowsItsTitle(QTableView& grid, int column) {
    EXPECT_GE(grid.columnWidth(column), grid.horizontalHeader()->sectionSizeHint(column))
        << "title of column " << column << " is cut";
}

inline void expectColumnShowsItsValues(QTableView& grid, int column) {
    const QAbstractItemView& view = grid;
    EXPECT_GE(grid.columnWidth(column), view.sizeHintForColumn(column))
        << "values of column " << column << " are cut";
}

// Every title whole, and the values of the given columns (dates, times, statuses, kinds) whole.
inline void expectReadable(QTableView& grid, std::initializer_list<int> valueColumns) {
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        expectColumnShowsItsTitle(grid, column);
    for (int column : valueColumns)
        expectColumnShowsItsValues(grid, column);
}
