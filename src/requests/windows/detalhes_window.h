#pragma once
// The detail view of one order (TFDetalhes): every stored attribute of the data set's current
// row, read-only, in labelled boxes. Opening it puts the order's ID_CERP on the clipboard.

#include "db/dataset.h"

#include <QDialog>
#include <QMap>

class QLineEdit;

class TFDetalhes : public QDialog {
    Q_OBJECT

public:
    // `order` is positioned on the order to show.
    explicit TFDetalhes(const db::Dataset& order, QWidget* parent = nullptr);

    // The box under the caption; nullptr for an unknown caption.
    QLineEdit* box(const QString& caption) const { return boxes_.value(caption); }

private:
    QMap<QString, QLineEdit*> boxes_;
};
