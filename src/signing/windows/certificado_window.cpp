/*
 * Runs a modal choice of certificate and hands the caller one opened signing key. The constructor
 * lists the token's certificates first, and A1 files opened later are appended below them. The row
 * number is the link between the list and the stored data: token_ is indexed by it and arquivos_
 * is keyed by it, so rows must not be sorted, removed or inserted higher up. confirmar turns the
 * selected row into chave and only then accepts the dialog.
 */
#include "signing/windows/certificado_window.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/error.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFCertificado::TFCertificado(QString pkcs11Module, QWidget* parent)
    : QDialog(parent), pkcs11Module_(std::move(pkcs11Module)) {
    setObjectName(u"FCertificado"_s);
    setWindowTitle(u"CERTIFICADO DIGITAL"_s);
    resize(820, 320);
    auto* layout = new QVBoxLayout(this);
    lsCertificados = new QTreeWidget(this);
    lsCertificados->setObjectName(u"lsCertificados"_s);
    lsCertificados->setHeaderLabels({u"Titular"_s, u"Emissor"_s, u"Validade"_s, u"Origem"_s});
    lsCertificados->setRootIsDecorated(false);
    lsCertificados->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(lsCertificados, 1);
    lbToken = new QLabel(this);
    lbToken->setObjectName(u"lbToken"_s);
    layout->addWidget(lbToken);

    auto* buttons = new QHBoxLayout;
    btArquivo = new QPushButton(u"Arquivo A1..."_s, this);
    btArquivo->setObjectName(u"btArquivo"_s);
    btOk = new QPushButton(u"OK"_s, this);
    btOk->setObjectName(u"btOk"_s);
    btOk->setDefault(true);
    auto* btCancelar = new QPushButton(u"Cancelar"_s, this);
    buttons->addWidget(btArquivo);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancelar);
    layout->addLayout(buttons);

    connect(btArquivo, &QPushButton::clicked, this, &TFCertificado::escolherArquivo);
    connect(btOk, &QPushButton::clicked, this, &TFCertificado::confirmar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(lsCertificados, &QTreeWidget::itemDoubleClicked, this, &TFCertificado::confirmar);
    // Comes last because it writes to the list and the label built above, and before the user can
    // open a file, so that token certificates take the rows from 0.
    listarToken();
}

std::optional<signing::SigningKey> TFCertificado::Escolher(const QString& pkcs11Module) {
    TFCertificado dialog(pkcs11Module);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted dialog has its key, since confirmar fills chave before it calls accept. The key
    // is moved out because the dialog dies on return.
    return std::move(dialog.chave);
}

// A missing module or a failed listing only changes the label, so the window still opens and an A1
// file can be chosen.
void TFCertificado::listarToken() {
    if (pkcs11Module_.isEmpty()) {
        lbToken->setText(u"Nenhum módulo de token (A3) configurado nesta instalação."_s);
        return;
    }
    try {
        // The listing is complete before the first row is added: if it throws, token_ stays empty
        // and no row is left without its entry.
        token_ = signing::listarCertificadosToken(pkcs11Module_);
        for (const auto& certificado : token_)
            adicionar(certificado.info, u"TOKEN "_s + certificado.token);
        lbToken->setText(token_.isEmpty() ? u"Nenhum certificado encontrado no token (A3)."_s
                                          : QString());
    } catch (const platform::Error& e) {
        lbToken->setText(e.text());
    }
}

// Appends a row, selects it and returns its number, which abrirArquivo uses as the key's index. OK
// therefore acts on the certificate added last unless the user picks another.
int TFCertificado::adicionar(const signing::CertificateInfo& info, const QString& origem) {
    const auto date = [](const QDateTime& moment) {
        // Converted to local time before the date is cut off: 01:00 UTC on the 10th shows as the
        // 9th at UTC-3.
        return moment.toLocalTime().date().toString(u"dd/MM/yyyy"_s);
    };
    auto* item = new QTreeWidgetItem(
        lsCertificados,
        {info.subject, info.issuer, date(info.notBefore) + u" a "_s + date(info.notAfter), origem});
    lsCertificados->setCurrentItem(item);
    return lsCertificados->indexOfTopLevelItem(item);
}

void TFCertificado::escolherArquivo() {
    const QString path = QFileDialog::getOpenFileName(
        this, u"CERTIFICADO A1"_s, {}, u"Certificados A1 (*.pfx *.p12);;Todos os arquivos (*)"_s);
    if (path.isEmpty())
        return;
    const QString password = platform::TGeral::EntradaSenha(u"CERTIFICADO"_s, u"SENHA"_s);
    if (!password.isEmpty())
        abrirArquivo(path, password);
}

bool TFCertificado::abrirArquivo(const QString& path, const QString& password) {
    try {
        // Loading comes before listing, so a wrong password leaves no row behind.
        signing::SigningKey key = signing::loadPkcs12(path, password);
        const int row = adicionar(key.info(), u"ARQUIVO "_s + QFileInfo(path).fileName());
        // After two token certificates the first file gets row 2, the next row 3. The key is moved
        // only now, its info having been read for the row above.
        arquivos_.insert_or_assign(row, std::move(key));
        return true;
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
        return false;
    }
}

// Looks the row up among the files first, then among the token's certificates. Any platform::Error
// becomes a warning and the window stays open for another attempt or another certificate.
void TFCertificado::confirmar() {
    const int row = lsCertificados->indexOfTopLevelItem(lsCertificados->currentItem());
    if (row < 0)
        return;
    try {
        if (const auto file = arquivos_.find(row); file != arquivos_.end()) {
            // Checked while the key is still in arquivos_, so a refused one remains there for its
            // row.
            signing::checkUsable(file->second.certificate(), file->second.key(), platform::now());
            chave = std::move(file->second);
            arquivos_.erase(file);
        } else if (row < token_.size()) {
            // The listed validity is checked before the PIN is asked, so an expired certificate is
            // refused without one. The fuller check needs the opened key and follows below.
            signing::checkValidity(token_.at(row).info, platform::now());
            const QString pin = platform::TGeral::EntradaSenha(u"TOKEN"_s, u"PIN"_s);
            if (pin.isEmpty())
                return;
            signing::SigningKey key =
                signing::abrirCertificadoToken(pkcs11Module_, token_.at(row), pin);
            signing::checkUsable(key.certificate(), key.key(), platform::now());
            chave = std::move(key);
        } else {
            return;
        }
        accept();
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
    }
}
