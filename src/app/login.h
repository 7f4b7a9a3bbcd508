#pragma once
// Who may log in and how a login is checked: the enabled users of the management system, whose
// passwords are stored shifted, and the support user "KELVO" with the support code of the moment.

#include "support/support_code_guard.h"

#include <QString>
#include <QStringList>

class Tdm;

inline constexpr auto kSupportLogin = "KELVO";

// "KELVO" first, then the login of every enabled user in ID_USUARIO order.
QStringList loginNames(Tdm& dm);
// True when the password is right for the login at this moment.
bool loginAccepted(Tdm& dm, const QString& login, const QString& password);
// Records a successful login.
void acceptLogin(Tdm& dm, const QString& login);
// Stores the workstation's memory of the login (SALVAR, LOGIN); the row is left as it was when
// that fails.
void rememberLogin(Tdm& dm, const QString& login, bool remember);
// The one guard of the support code for this workstation; its log lines name the clerk logged in,
// or the support user before the login.
support::SupportCodeGuard supportCodeGuard(Tdm& dm);
// The support code check of every support function, through the one guard: wrong codes in a row
// slow it down, each answer is logged under `tela`.
bool supportPasswordAccepted(Tdm& dm, const QString& tela, const QString& typed);
