/*
 * Sizes a grid's columns in three passes: titles first, then widths stored in the settings, then
 * the values. Later model resets repeat only the value pass. kept_ ties the parts together:
 * restored columns and columns resized from outside this class enter it, the value pass skips
 * them, and hiding the grid writes them back.
 */
#include "ui/grid_widths.h"

#include "ui/dataset_model.h"

#include <QEvent>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>

namespace ui {

namespace {

bool isMoment(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

} // namespace

// The first non-null value decides for the whole column; an empty or all-null column counts as
// holding no moments until a later reset brings values.
bool GridWidths::holdsMoments(int column) const {
    const QString& field = model_.columns().at(column).field;
    const db::Dataset& rows = model_.dataset();
    for (int row = 0; row < model_.rowCount(); ++row) {
        const QVariant value = rows.value(row, field);
        if (!value.isNull())
            return isMoment(value);
    }
    return false;
}

GridWidths::GridWidths(QTableView& grid, DatasetModel& model, QString key)
    : QObject(&grid), grid_(grid), model_(model), key_(std::move(key)) {
    fitTitles();
    restore();
    fitValues();
    connect(&model, &QAbstractItemModel::modelReset, this, &GridWidths::fitValues);
    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (!adjusting_)
            kept_.insert(column);
    });
    grid.installEventFilter(this);
}

bool GridWidths::eventFilter(QObject* watched, QEvent* event) {
    // A grid is hidden when its window closes: the widths the clerk left are kept then.
    if (watched == &grid_ && event->type() == QEvent::Hide)
        save();
    return QObject::eventFilter(watched, event);
}

void GridWidths::setWidth(int column, int width) {
    // The header emits sectionResized before setColumnWidth returns, so the flag must be up around
    // the call; otherwise a fitted column would enter kept_ and not be fitted again.
    adjusting_ = true;
    grid_.setColumnWidth(column, width);
    adjusting_ = false;
}

void GridWidths::fitTitles() {
    const QHeaderView* titles = grid_.horizontalHeader();
    for (int i = 0; i < model_.columnCount(); ++i)
        setWidth(i, qMax(grid_.columnWidth(i), titles->sectionSizeHint(i)));
}

void GridWidths::fitValues() {
    const QAbstractItemView& view = grid_; // the table's own measure, public from here
    for (int i = 0; i < model_.columnCount(); ++i) {
        // Taking the larger width lets a column grow here but not shrink: at 120 with a hint of 90
        // it stays at 120.
        if (!kept_.contains(i) && (model_.columns().at(i).fitValues || holdsMoments(i)))
            setWidth(i, qMax(grid_.columnWidth(i), view.sizeHintForColumn(i)));
    }
}

QString GridWidths::settingKey(int column) const {
    return QStringLiteral("Grades/%1/%2").arg(key_, model_.columns().at(column).field);
}

void GridWidths::restore() {
    if (key_.isEmpty())
        return;
    const QSettings settings;
    for (int i = 0; i < model_.columnCount(); ++i) {
        const int width = settings.value(settingKey(i), 0).toInt();
        if (width > 0) {
            setWidth(i, width);
            kept_.insert(i);
        }
    }
}

void GridWidths::save() const {
    if (key_.isEmpty())
        return;
    QSettings settings;
    for (int column : kept_)
        settings.setValue(settingKey(column), grid_.columnWidth(column));
}

} // namespace ui
