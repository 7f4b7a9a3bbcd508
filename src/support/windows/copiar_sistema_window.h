#pragma once
// The copy tool's window: where the copy goes ("SOS" for a support case, "Teste" for the local
// test folder), the client and a note; "Upx!" copies and packs the running executable.

#include "support/system_copy.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TFCopiarSistema : public QDialog {
    Q_OBJECT

public:
    // exeName: the executable copied (the running one in the program).
    TFCopiarSistema(const platform::InstallationSettings& settings, QString vUF, QString vSistema,
                    QString vVersion, QString vAtualizacao, QString exeName,
                    QWidget* parent = nullptr);

    QLabel* lbTitulo;
    QRadioButton* rbSOS;
    QRadioButton* rbTeste;
    QLineEdit* edCliente;
    QPlainTextEdit* mmMensagem;
    QPushButton* btUpx;
    QPushButton* btCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void escolherTipo();
    void upx();

    const platform::InstallationSettings& settings_;
    support::SystemCopyRequest request_;
    const QString exeName_;
};

// Opens the copy window for the running executable with these values, modally.
void CopiarUpx(const platform::InstallationSettings& settings, const QString& pUF,
               const QString& pSistema, const QString& pVersao, const QString& pAtualizacao);
