#include "ui/memo.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace ui {

QPlainTextEdit* memoLimitado(int maximo, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    // Tab moves on to the next control: a description holds no tab characters.
    memo->setTabChangesFocus(true);
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maximo] {
        const QString text = memo->toPlainText();
        if (text.size() <= maximo)
            return;
        memo->setPlainText(text.left(maximo));
        memo->moveCursor(QTextCursor::End);
    });
    return memo;
}

} // namespace ui
