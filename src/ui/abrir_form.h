#pragma once
// Opening a window: a fresh one each time, shown modally, destroyed when it closes, also when
// an exception escapes while it is shown.

#include <QDialog>
#include <QEventLoop>

#include <concepts>
#include <memory>
#include <utility>

namespace ui::TGeral {

// Shows a window modally and returns when it has closed; the caller owns and destroys it.
inline void MostrarModal(QDialog& window) {
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setWindowModality(Qt::ApplicationModal);
    // A loop of our own rather than exec(): exec() keeps a pointer to its loop inside the dialog,
    // which an escaping exception would leave dangling for the dialog's destructor.
    QEventLoop loop;
    QObject::connect(&window, &QDialog::finished, &loop, &QEventLoop::quit);
    window.show();
    loop.exec(QEventLoop::DialogExec);
}

template <std::derived_from<QDialog> Window, class... Args> void AbrirForm(Args&&... args) {
    const auto window = std::make_unique<Window>(std::forward<Args>(args)...);
    MostrarModal(*window);
}

} // namespace ui::TGeral
