#pragma once
// A column of the order windows' grids, titled from the one table of order columns.

#include "ui/dataset_model.h"

namespace requests {

ui::GridColumn orderColumn(const QString& field, int width, bool fitValues = false);

} // namespace requests
