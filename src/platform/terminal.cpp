/*
 * Tells whether standard input and standard error are terminals, and reads a line with the echo
 * off. Windows and POSIX each supply isTerminal and EchoOff under the same names, so the reading
 * code is shared. EchoOff saves the input mode when built and restores it when destroyed, which
 * ties the silence to a scope.
 */
#include "platform/terminal.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#ifdef Q_OS_WIN
bool isTerminal(FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

// Echo off for the life of this guard.
class EchoOff {
public:
    EchoOff() : input_(GetStdHandle(STD_INPUT_HANDLE)) {
        // This fails when the input is a pipe or a file; the null handle then tells the destructor
        // that there is nothing to restore.
        if (GetConsoleMode(input_, &saved_))
            SetConsoleMode(input_, saved_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
        else
            input_ = nullptr;
    }
    ~EchoOff() {
        if (input_)
            SetConsoleMode(input_, saved_);
    }

private:
    HANDLE input_;
    DWORD saved_ = 0;
};
#else
bool isTerminal(FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

class EchoOff {
public:
    EchoOff() : active_(tcgetattr(STDIN_FILENO, &saved_) == 0) {
        if (!active_)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed but not yet read.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~EchoOff() {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }

private:
    // Declared before active_, so it is zeroed before tcgetattr fills it; the other order would
    // wipe the saved mode.
    termios saved_{};
    bool active_;
};
#endif

} // namespace

bool standardInputIsTerminal() {
    return isTerminal(stdin);
}

bool standardErrorIsTerminal() {
    return isTerminal(stderr);
}

QString readHiddenLine(const QString& prompt) {
    std::cerr << prompt.toStdString() << std::flush;
    std::string line;
    {
        const EchoOff quiet;
        std::getline(std::cin, line);
    }
    // The Enter key was not echoed either, so the line break is written here.
    std::cerr << std::endl;
    // getline removes only the '\n'; input ending in CR LF would leave the '\r' in the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line);
}

} // namespace platform
