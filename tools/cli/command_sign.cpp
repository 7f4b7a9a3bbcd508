// sign: the signing window's pass over the work folder's pairs of a range of dates.
#include "commands.h"
#include "output.h"
#include "password.h"

#include "app/data_module.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "signing/folders.h"
#include "signing/token.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <variant>

namespace cli {

using namespace Qt::StringLiterals;

namespace {

QString certificateLine(const signing::CertificadoToken& certificado) {
    return u"  %1  %2 [TOKEN %3]"_s.arg(QString::fromLatin1(certificado.id.toHex()),
                                        signing::describeText(certificado.info), certificado.token);
}

// The token's certificate the command names, or its only signing certificate. An exit code when
// there is none to take: 2 with the list when the choice is the caller's to make.
std::variant<signing::CertificadoToken, int> tokenCertificate(const Command& command,
                                                              const QString& module) {
    if (module.isEmpty()) {
        platform::TGeral::Aviso(
            u"NENHUM MÓDULO DE TOKEN (A3) ESTÁ CONFIGURADO NESTA INSTALAÇÃO: INFORME-O "
            u"EM [SIGNING] PKCS11_MODULE= DE sondrelia-settings.ini OU USE --pfx."_s);
        return kFailed;
    }
    QList<signing::CertificadoToken> found;
    QStringList listed;
    try {
        for (const auto& certificado : signing::listarCertificadosToken(module)) {
            listed << certificateLine(certificado);
            const bool named = !command.certificateId.isEmpty() &&
                               certificado.id.toHex() == command.certificateId.toLatin1();
            if (named || (command.certificateId.isEmpty() && certificado.assinatura))
                found << certificado;
        }
    } catch (const platform::Error& e) {
        platform::avisarErro({}, e);
        return kFailed;
    }
    if (found.size() == 1)
        return found.first();
    if (found.isEmpty() && command.certificateId.isEmpty()) {
        platform::TGeral::Aviso(u"NENHUM CERTIFICADO DE ASSINATURA FOI ENCONTRADO NO TOKEN."_s);
        return kFailed;
    }
    printMessage(
        (command.certificateId.isEmpty()
             ? u"O TOKEN TEM MAIS DE UM CERTIFICADO DE ASSINATURA: ESCOLHA UM COM --cert "
               u"ID."_s
             : u"--cert %1 NÃO ESCOLHE UM SÓ CERTIFICADO DO TOKEN."_s.arg(command.certificateId)) +
        u"\nCERTIFICADOS NO TOKEN (ID, NOME):\n"_s + listed.join(u'\n'));
    return kBadUsage;
}

struct Pares {
    QStringList xml;      // the XML of every shown pair, in list order
    QStringList sozinhos; // shown files without their partner: left alone
};

Pares paresMostrados(const signing::ListasAssinatura& listas) {
    Pares pares;
    for (int row = 0; row < listas.mXml.rowCount(); ++row)
        (listas.mXml.value(row, u"PDF"_s).toString() == u"S"_s ? pares.xml : pares.sozinhos)
            << listas.mXml.value(row, u"FILE"_s).toString();
    for (int row = 0; row < listas.mPdf.rowCount(); ++row)
        if (listas.mPdf.value(row, u"XML"_s).toString() != u"S"_s)
            pares.sozinhos << listas.mPdf.value(row, u"FILE"_s).toString();
    return pares;
}

// When each pair's signed file was last written before the pass (invalid: there was none). The
// file system's times, not the clock's: the two need not agree.
QHash<QString, QDateTime> assinadosAntes(const QStringList& xml,
                                         const signing::PastasAssinatura& pastas) {
    QHash<QString, QDateTime> antes;
    for (const QString& file : xml) {
        const QFileInfo target(pastas.assinados + file);
        antes.insert(file, target.exists() ? target.lastModified() : QDateTime());
    }
    return antes;
}

// The pairs the pass signed: each signed file is written whole under a new name renamed into
// place, so one signed by this pass is new or newly written, and the pass signs in list order.
QStringList assinadosNaPassagem(const QStringList& xml, const signing::PastasAssinatura& pastas,
                                const QHash<QString, QDateTime>& antes) {
    QStringList assinados;
    for (const QString& file : xml) {
        const QFileInfo target(pastas.assinados + file);
        if (!target.exists() || target.lastModified() == antes.value(file))
            break;
        assinados << file;
    }
    return assinados;
}

} // namespace

std::optional<int> prepareSigning(Command& command, const QString& pkcs11Module) {
    std::optional<signing::CertificadoToken> certificado;
    if (command.pkcs11) {
        auto chosen = tokenCertificate(command, pkcs11Module);
        if (const int* code = std::get_if<int>(&chosen))
            return *code;
        certificado = std::get<signing::CertificadoToken>(std::move(chosen));
    }
    QString pin;
    try {
        pin = readCertificatePin(command.pinFile);
    } catch (const PasswordError& e) {
        platform::TGeral::Aviso(e.text());
        return kFailed;
    }
    // Opened only when the pass has pairs to sign, as the window asks only then.
    if (certificado)
        command.escolherCertificado = [module = pkcs11Module, escolhido = *certificado, pin] {
            return std::optional(signing::abrirCertificadoToken(module, escolhido, pin));
        };
    else
        command.escolherCertificado = [file = command.pfx, pin] {
            return std::optional(signing::loadPkcs12(file, pin));
        };
    return std::nullopt;
}

int runSign(Tdm& dm, const Command& command) {
    const signing::PastasAssinatura pastas = signing::pastasAssinatura(
        dm.managementParameter(u"PATH_SONDRELIA"_s), dm.managementParameter(u"SERVER_MAS"_s),
        dm.managementParameter(u"PATH_MAS"_s), dm.settings().masMountFolder);
    // As the window opens: the folders made, a failure told and the pass left to fail on it.
    try {
        signing::criarPastas(pastas);
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
    }
    const signing::Periodo periodo{command.from, command.to};
    signing::ListasAssinatura listas;
    if (!signing::Consultar(listas, pastas, periodo))
        return kFailed;
    const Pares pares = paresMostrados(listas);
    if (!pares.sozinhos.isEmpty())
        printMessage(u"SEM O SEU PAR XML + PDF, NÃO SERÃO ASSINADOS (DEVEM SER GERADOS "
                     u"NOVAMENTE):\n"_s +
                     pares.sozinhos.join(u'\n'));
    if (pares.xml.isEmpty())
        printMessage(u"NENHUM PAR XML + PDF PARA ASSINAR DE %1 A %2."_s.arg(
            command.from.toString(u"dd/MM/yyyy"_s), command.to.toString(u"dd/MM/yyyy"_s)));

    const QHash<QString, QDateTime> antes = assinadosAntes(pares.xml, pastas);
    const bool done = pares.xml.isEmpty() ||
                      signing::AssinarPares(listas, pastas, periodo, command.escolherCertificado);
    const QStringList assinados = done ? pares.xml : assinadosNaPassagem(pares.xml, pastas, antes);
    if (command.json)
        printJson(QJsonObject{{u"concluido"_s, done},
                              {u"pares"_s, pares.xml.size()},
                              {u"assinados"_s, QJsonArray::fromStringList(assinados)}});
    else if (!assinados.isEmpty())
        printOut(assinados.join(u'\n') + u'\n');
    if (done)
        return kDone;
    if (assinados.isEmpty())
        return kFailed;
    printMessage(u"A ASSINATURA PAROU NO MEIO: %1 DE %2 ARQUIVOS XML FORAM ASSINADOS EM %3 "
                 u"(LISTADOS NA SAÍDA); O PAR QUE CONTINUA NA PASTA DE TRABALHO É ASSINADO DE "
                 u"NOVO NA PRÓXIMA VEZ."_s.arg(assinados.size())
                     .arg(pares.xml.size())
                     .arg(pastas.assinados));
    return kPartlyDone;
}

} // namespace cli
