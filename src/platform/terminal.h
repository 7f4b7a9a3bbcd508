#pragma once
// The terminal a command runs in: whether its standard streams are a person's terminal (rather
// than a pipe, a file or a scheduled run), and reading a password there without showing it.

#include <QString>

namespace platform {

bool standardInputIsTerminal();
bool standardErrorIsTerminal();

// Writes the prompt to standard error and reads one line from standard input with the terminal's
// echo off; the line without its end. Empty text at the end of the input.
QString readHiddenLine(const QString& prompt);

} // namespace platform
