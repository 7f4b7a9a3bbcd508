#pragma once

#include <QStringList>

namespace cli {

// Runs sondrelia-cli with its arguments (without the program's name): checks them, reads the
// password, starts the data module as the program does and runs the command in place of the main
// window. Returns the exit code.
int run(const QStringList& arguments);

} // namespace cli
