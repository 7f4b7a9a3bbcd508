#pragma once
// The login window: a clerk picks a login of the management system (or the support login) and
// types the password; the workstation may remember the login.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;

class TFLogin : public QDialog {
    Q_OBJECT

public:
    explicit TFLogin(Tdm& dm, QWidget* parent = nullptr);

    QComboBox* cbLogin;
    QLineEdit* edSenha;
    QCheckBox* ckSalvar;
    QPushButton* btLogin;
    QPushButton* btCancelar;
    QLabel* lbVersao;
    QLabel* lbAtualizacao;
    QLabel* ImInternalHash;

    void reject() override; // "Cancelar" and Escape

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void entrar();

    Tdm& dm_;
};
