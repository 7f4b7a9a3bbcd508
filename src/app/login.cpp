/*
 * Checks a login and keeps the workstation's memory of it. The name list and the password check
 * run the same query, so both see the same enabled users, while the support login bypasses the
 * user table and goes to the support code guard. A successful check does not yet log anyone in:
 * the caller must follow it with acceptLogin.
 */
#include "app/login.h"

#include "app/data_module.h"
#include "platform/stored_password.h"

namespace {

const QString kEnabledUsers =
    QStringLiteral("SELECT LOGIN, SENHA FROM USUARIOS WHERE SONDRELIA = 'S' ORDER BY ID_USUARIO");

} // namespace

QStringList loginNames(Tdm& dm) {
    QStringList names{QString::fromLatin1(kSupportLogin)};
    db::Transaction read(dm.FDGerencial());
    db::Statement users(read, kEnabledUsers);
    users.execute();
    while (users.next())
        names << users.value(0).toString();
    read.commit();
    return names;
}

support::SupportCodeGuard supportCodeGuard(Tdm& dm) {
    return {dm.FDCertidao(), dm.settings().supportSecret,
            dm.vLogin() ? dm.vUsuario() : QString::fromLatin1(kSupportLogin), dm.vMaquina()};
}

bool supportPasswordAccepted(Tdm& dm, const QString& tela, const QString& typed) {
    return supportCodeGuard(dm).accepted(tela, typed);
}

bool loginAccepted(Tdm& dm, const QString& login, const QString& password) {
    // Compared first, so a user row with the support name never has its stored password tried.
    if (login == QString::fromLatin1(kSupportLogin))
        return supportPasswordAccepted(dm, QStringLiteral("FLOGIN"), password);
    if (login.isEmpty())
        return false;
    db::Transaction read(dm.FDGerencial());
    db::Statement users(read, kEnabledUsers);
    users.execute();
    bool accepted = false;
    while (users.next()) {
        if (users.value(0).toString() == login) {
            const QString stored = users.value(1).toString();
            accepted = platform::unshiftPassword(stored, dm.settings().passwordOffset) == password;
            // The first row with this login decides; a duplicate with a higher ID_USUARIO is not
            // tried, even if its password would match.
            break;
        }
    }
    read.commit();
    return accepted;
}

void acceptLogin(Tdm& dm, const QString& login) {
    dm.logIn(login);
}

void rememberLogin(Tdm& dm, const QString& login, bool remember) {
    const QString salvar = remember ? QStringLiteral("S") : QStringLiteral("N");
    // Without "remember", LOGIN is written as null, which also clears a name stored earlier.
    const QVariant remembered = remember ? QVariant(login) : QVariant();
    db::Transaction write(dm.FDCertidao());
    db::Statement update(write, QStringLiteral("UPDATE MAQUINAS SET SALVAR = :SALVAR, LOGIN = "
                                               ":LOGIN WHERE NOME = :NOME"));
    update.bind(QStringLiteral("SALVAR"), salvar)
        .bind(QStringLiteral("LOGIN"), remembered)
        .bind(QStringLiteral("NOME"), dm.vMaquina())
        .execute();
    write.commit();
    // Comes after the commit so that the row held in memory does not run ahead of the stored one.
    dm.loginRemembered(salvar, remembered);
}
