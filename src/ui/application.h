#pragma once
// The last resort: no error ends the program without a word. An error that escapes an event
// handler is shown in one warning and the program goes on; one it cannot survive (memory
// exhausted, an error of no known kind) leaves the event loop and ends the program through
// runGuarded with a non-zero exit code.

#include <QApplication>

#include <functional>

namespace ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The program's identity and regional settings, before any window: the names under which the
// clerk's settings are kept (the user's configuration folder, KELVO/Sondrelia), and pt-BR for every
// widget (calendars, date fields, numbers) and Qt's own texts (file dialogs, context menus) from
// Qt's pt-BR translation. No display name is set, since the platform would append
// it to every window caption.
void setUpApplication();

// Runs the program's body; an error that escapes it is shown in one warning and gives exit
// code 1.
int runGuarded(const std::function<int()>& body);

inline constexpr auto kErroInesperado = "NÃO FOI POSSÍVEL CONCLUIR A OPERAÇÃO!";
inline constexpr auto kProgramaEncerrado = "O PROGRAMA NÃO PODE CONTINUAR E SERÁ ENCERRADO!";

} // namespace ui
