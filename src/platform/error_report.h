#pragma once
// How an action facing the user reports what went wrong: one warning, a heading when the action
// gives one, then "ERRO: " and the error's own text. Headless, so every routine and front end
// (windows, command line) reports the same way.

#include <QString>

#include <exception>

namespace platform {

// heading + "\r\rERRO: " + text (only "ERRO: " + text without a heading), for a text shown later.
QString errorMessage(const QString& heading, const QString& text);
QString errorMessage(const QString& heading, const std::exception& error);

// Shows heading + "\r\rERRO: " + the error's text (only "ERRO: " + text without a heading).
void avisarErro(const QString& heading, const std::exception& error);
void avisarErro(const QString& heading, const QString& text);

// Runs one action of the user; an error it raises is shown as one warning under the heading.
// True when the action ran through.
template <class Action> bool guarded(const QString& heading, Action&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        avisarErro(heading, error);
        return false;
    }
}

} // namespace platform
