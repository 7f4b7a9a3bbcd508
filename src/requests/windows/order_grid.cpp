/*
 * Builds a grid column whose title is looked up by field name.
 */
#include "requests/windows/order_grid.h"

#include "requests/order_columns.h"

namespace requests {

ui::GridColumn orderColumn(const QString& field, int width, bool fitValues) {
    return {field, width, columnTitle(field), fitValues};
}

} // namespace requests
