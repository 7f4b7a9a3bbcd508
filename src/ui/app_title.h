#pragma once
// The application title: window caption of every message box.

#include <QString>

namespace ui {

inline QString applicationTitle() {
    return QStringLiteral("KELVO SONDRELIA");
}

} // namespace ui
