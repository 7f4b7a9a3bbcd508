#pragma once
// Raising a requirement on the order at the central.

#include "requirements/actions.h"
#include "requirements/context.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFCadastrarExigencia : public QDialog {
    Q_OBJECT

public:
    // `salvo` runs once the requirement is raised and stored, before the window closes.
    TFCadastrarExigencia(const requirements::ContextoExigencias& contexto, QString idCerp,
                         std::function<void()> salvo, QWidget* parent = nullptr);

    // What the fields hold; a date picker cleared by the clerk gives a null date.
    requirements::NovaExigencia exigencia() const;

    QDateEdit* pkDtExigencia;
    QDateEdit* pkDtPrazo;
    QLineEdit* edValor;
    QPlainTextEdit* MDescricao;
    QPushButton* btSalvar;
    QPushButton* btCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void salvar();
    void formatarValor();

    requirements::ContextoExigencias contexto_;
    QString idCerp_;
    std::function<void()> salvo_;
};
