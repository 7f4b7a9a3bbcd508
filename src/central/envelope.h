#pragma once
// The request envelope of one operation: document/literal wrapped, UTF-8.

#include "central/operations.h"

#include <QByteArray>
#include <QString>

#include <span>

namespace central {

struct Security;

// Every parameter is written in order, an empty one as an empty element; `header` may be null.
QByteArray writeRequest(const Operation& operation, std::span<const QString> parameters,
                        const Security* header);

} // namespace central
