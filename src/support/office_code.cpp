/*
 * Changes the code of the office's row in SERVENTIA and refreshes the caller's copy of it. The
 * support code, the presence of a recorded office and the typed number are checked in that order,
 * before a transaction is opened. The caller's object is replaced only after the commit.
 */
#include "support/office_code.h"

#include "db/error.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/text.h"

namespace support {

bool MudarCodigoServentia(db::Connection& gerencial, const SupportCodeGuard& guard,
                          registers::Office& office) {
    const QString senha =
        platform::TGeral::EntradaSenha(QStringLiteral("*SEGURANÇA*"), QStringLiteral("SENHA"));
    if (!guard.accepted(QStringLiteral("CÓDIGO DA SERVENTIA"), senha)) {
        platform::TGeral::Aviso(QStringLiteral("SENHA INVÁLIDA!"));
        return false;
    }
    if (!office.recorded()) {
        platform::TGeral::Aviso(
            QStringLiteral("NENHUMA SERVENTIA ESTÁ CADASTRADA NO KELVO GERENCIAL!"));
        return false;
    }
    QString codigo = office.code;
    if (!platform::TGeral::EntradaTexto(QStringLiteral("SERVENTIA"), QStringLiteral("CÓDIGO"), 255,
                                        codigo)) {
        platform::TGeral::Aviso(QStringLiteral("CÓDIGO INVÁLIDO!"));
        return false;
    }
    codigo = platform::TGeral::SoNumeros(codigo, u' ').trimmed();
    if (codigo.isEmpty())
        return false;
    bool ok = false;
    // Digits alone are not enough: 3000000000 is beyond a 32-bit int, so it fails here.
    const int novo = codigo.toInt(&ok);
    if (!ok) {
        platform::TGeral::Aviso(QStringLiteral("'%1' não é um valor inteiro válido").arg(codigo));
        return false;
    }
    return platform::guarded(
        QStringLiteral("NÃO FOI POSSÍVEL ALTERAR O CÓDIGO DA SERVENTIA!"), [&] {
            db::Transaction write(gerencial);
            db::Statement update(
                write, QStringLiteral("UPDATE SERVENTIA SET CODIGO = :NOVO WHERE CODIGO = :ATUAL"));
            // The row is found by the key held in the office object, while the messages show its
            // code.
            update.bind(QStringLiteral("NOVO"), novo)
                .bind(QStringLiteral("ATUAL"), office.key)
                .execute();
            // An UPDATE that matches no row is no error in SQL, so the count is checked; throwing
            // here skips the commit.
            if (update.affectedRows() == 0)
                throw db::Error(QStringLiteral("A SERVENTIA DE CÓDIGO %1 NÃO ESTÁ MAIS NO KELVO "
                                               "GERENCIAL; NADA FOI ALTERADO.")
                                    .arg(office.code));
            write.commit();
            // Read by the new code, since the row no longer answers to the old one.
            office = registers::readOffice(gerencial, novo);
        });
}

} // namespace support
