#pragma once
// The choice of the office's certificate for one signing pass: an A1 file (.pfx, .p12) opened with
// its password, or a certificate on the token or smart card of the installation's PKCS#11 module,
// opened with its PIN. The list shows subject, issuer and validity; a certificate that cannot sign
// now is refused before the pass begins. Neither password nor PIN is kept.

#include "signing/signing_key.h"
#include "signing/token.h"

#include <QDialog>

#include <map>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

class TFCertificado : public QDialog {
    Q_OBJECT

public:
    explicit TFCertificado(QString pkcs11Module, QWidget* parent = nullptr);

    // Opens the choice modally; the chosen key, or nothing when cancelled.
    static std::optional<signing::SigningKey> Escolher(const QString& pkcs11Module);

    // Opens an A1 file with its password and lists its certificate, selected. False (after a
    // warning) when it cannot be opened.
    bool abrirArquivo(const QString& path, const QString& password);
    // Takes the selected certificate's key (asking the token's PIN) when it can sign now.
    void confirmar();

    std::optional<signing::SigningKey> chave;

    QTreeWidget* lsCertificados;
    QPushButton* btArquivo;
    QPushButton* btOk;
    QLabel* lbToken;

private:
    void listarToken();
    void escolherArquivo();
    int adicionar(const signing::CertificateInfo& info, const QString& origem);

    QString pkcs11Module_;
    QList<signing::CertificadoToken> token_;      // rows 0..n-1 of the list
    std::map<int, signing::SigningKey> arquivos_; // rows of opened A1 files
};
