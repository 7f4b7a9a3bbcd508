/*
 * Changes the office's code in the management database after a chain of checks: the support code,
 * an existing office row, then a usable number. A check that fails returns false before anything
 * is written. The update, its commit and the reload of the office run together under one guard,
 * whose result is the function's result.
 */
#include "app/office_code.h"

#include "app/data_module.h"
#include "app/login.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/text.h"

bool MudarCodigoServentia(Tdm& dm) {
    const QString senha =
        TGeral::EntradaSenha(QStringLiteral("*SEGURANÇA*"), QStringLiteral("SENHA"));
    if (!supportPasswordAccepted(dm, QStringLiteral("CÓDIGO DA SERVENTIA"), senha)) {
        TGeral::Aviso(QStringLiteral("SENHA INVÁLIDA!"));
        return false;
    }
    if (dm.gServentia.eof()) {
        TGeral::Aviso(QStringLiteral("NENHUMA SERVENTIA ESTÁ CADASTRADA NO KELVO GERENCIAL!"));
        return false;
    }
    // The value as read stays untouched to find the row in the WHERE clause, while the clerk edits
    // a text copy.
    const QVariant atual = dm.gServentia.field(QStringLiteral("CODIGO"));
    QString codigo = atual.toString();
    if (!TGeral::EntradaTexto(QStringLiteral("SERVENTIA"), QStringLiteral("CÓDIGO"), 255, codigo)) {
        TGeral::Aviso(QStringLiteral("CÓDIGO INVÁLIDO!"));
        return false;
    }
    codigo = TGeral::SoNumeros(codigo, u' ').trimmed();
    if (codigo.isEmpty())
        return false;
    bool ok = false;
    // Digits alone are not enough: 2147483648 is one above the largest 32-bit int, so ok becomes
    // false.
    const int novo = codigo.toInt(&ok);
    if (!ok) {
        TGeral::Aviso(QStringLiteral("'%1' não é um valor inteiro válido").arg(codigo));
        return false;
    }
    // The office's own row, by its key; other offices' rows stay as they are.
    return platform::guarded(
        QStringLiteral("NÃO FOI POSSÍVEL ALTERAR O CÓDIGO DA SERVENTIA!"), [&] {
            db::Transaction write(dm.FDGerencial);
            db::Statement update(
                write, QStringLiteral("UPDATE SERVENTIA SET CODIGO = :NOVO WHERE CODIGO = :ATUAL"));
            update.bind(QStringLiteral("NOVO"), novo)
                .bind(QStringLiteral("ATUAL"), atual)
                .execute();
            // No row matches when the code was changed or the row removed after it was read;
            // throwing here skips both the commit and the reload.
            if (update.affectedRows() == 0)
                throw db::Error(QStringLiteral("A SERVENTIA DE CÓDIGO %1 NÃO ESTÁ MAIS NO KELVO "
                                               "GERENCIAL; NADA FOI ALTERADO.")
                                    .arg(atual.toString()));
            write.commit();
            dm.reloadOffice(novo);
        });
}
