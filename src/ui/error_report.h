#pragma once
// How an action facing the user reports what went wrong: one warning, a heading when the action
// gives one, then "ERRO: " and the error's own text.

#include <QString>

#include <exception>

namespace ui {

// Shows heading + "\r\rERRO: " + the error's text (only "ERRO: " + text without a heading).
void avisarErro(const QString& heading, const std::exception& error);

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

} // namespace ui
