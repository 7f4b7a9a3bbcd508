/*
 * Builds a dialog of captioned, read-only boxes for one order and copies its ID_CERP to the
 * clipboard. All the work is done in the constructor, so later changes to the order do not show.
 */
#include "requests/windows/detalhes_window.h"

#include "requests/order_details.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFDetalhes::TFDetalhes(const db::Dataset& order, QWidget* parent) : QDialog(parent) {
    setObjectName(u"FDetalhes"_s);
    setWindowTitle(u"DETALHES DO ATO"_s);

    auto* outer = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    panel->setObjectName(u"pnDetalhes"_s);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(u"#pnDetalhes { background: white; }"
                         "QLineEdit { border: none; background: rgb(232, 240, 244);"
                         " color: black; }"
                         "QLabel { color: black; }"_s);
    outer->addWidget(panel);
    auto* rows = new QVBoxLayout(panel);

    int currentRow = 0;
    QHBoxLayout* row = nullptr;
    for (const auto& detail : requests::orderDetails(order)) {
        // A new line begins when the row number changes, so details of one row must follow each
        // other: rows 1, 1, 2 give two lines. Numbering must not begin at 0, or no layout would
        // exist for the first cell.
        if (detail.row != currentRow) {
            currentRow = detail.row;
            row = new QHBoxLayout;
            rows->addLayout(row);
        }
        auto* cell = new QVBoxLayout;
        cell->addWidget(new QLabel(detail.caption, panel));
        auto* edit = new QLineEdit(detail.text, panel);
        edit->setReadOnly(true);
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 16);
        cell->addWidget(edit);
        row->addLayout(cell);
        // Captions have to be distinct, since a repeated one would replace the earlier box in the
        // map.
        boxes_.insert(detail.caption, edit);
    }
    rows->addStretch();
    // Nothing here can be typed, selected or focused.
    panel->setEnabled(false);

    QGuiApplication::clipboard()->setText(order.field(u"ID_CERP"_s).toString());
}
