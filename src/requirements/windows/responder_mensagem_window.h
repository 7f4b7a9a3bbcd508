#pragma once
// The office's reply on the selected requirement.

#include "db/dataset.h"
#include "requirements/context.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFResponderMensagem : public QDialog {
    Q_OBJECT

public:
    // The reply goes on the current row of `eExigencias`; `salvo` runs once it is sent and
    // recorded, before the window closes.
    TFResponderMensagem(const requirements::ContextoExigencias& contexto, QString idCerp,
                        const db::Dataset& eExigencias, std::function<void()> salvo,
                        QWidget* parent = nullptr);

    QLabel* lbUsuario;
    QPlainTextEdit* MDescricao;
    QPushButton* btSalvar;
    QPushButton* btCancelar;

private:
    void salvar();

    requirements::ContextoExigencias contexto_;
    QString idCerp_;
    const db::Dataset& eExigencias_;
    std::function<void()> salvo_;
};
