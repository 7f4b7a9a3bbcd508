#pragma once
// What the detail view of one order shows: its boxes, row by row, with their captions and texts.

#include "db/dataset.h"

#include <QList>
#include <QString>

namespace requests {

struct DetailBox {
    int row; // 1 to 14, top to bottom
    QString caption;
    QString text;
};

// The boxes of the current row of `order`, in reading order. A date and time pair reads
// "dd/mm/yyyy - hh:mm:ss" (empty without a date), a complement its text, one blank and its
// number, the total "1.234,50"; every other box the field's text.
QList<DetailBox> orderDetails(const db::Dataset& order);

} // namespace requests
