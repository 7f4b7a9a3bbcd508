#pragma once
// The keys of an order grid, for a clerk who keeps the hands on the keyboard: Enter on a row does
// what a double click on it does, and Space marks the row where rows are marked.

#include <functional>

class QTableView;

namespace ui {

// `open` runs on a double click on a row and on Enter over the grid's current row.
void openRowOnEnter(QTableView& grid, std::function<void()> open);
// `mark` runs on Space over the grid's current row.
void markRowOnSpace(QTableView& grid, std::function<void()> mark);

} // namespace ui
