/*
 * Turns the typed words into an Invocation in one pass, and checks dates and CERP texts for the
 * commands. The parser remembers which option is waiting for a value, so the meaning of a word
 * depends on what came before it. Whether an option got its value is checked only after the last
 * word. Bad input ends in a UsageError, except in validCerp, which answers false.
 */
#include "arguments.h"

#include <QRegularExpression>
#include <QUuid>

namespace cli {

using namespace Qt::StringLiterals;

namespace {

// Options that take values; every other option is a switch.
const QStringList kWithValues{u"from"_s,   u"to"_s,      u"cerp"_s,          u"mark-status"_s,
                              u"import"_s, u"user"_s,    u"password-file"_s, u"pfx"_s,
                              u"cert"_s,   u"pin-file"_s};
const QStringList kSwitches{u"help"_s, u"json"_s, u"pkcs11"_s, u"confirm-closed"_s};
// Secrets must never be typed where other users and the shell's history can read them.
const QStringList kPasswords{u"password"_s, u"senha"_s};
// Kept apart from the passwords because the refusal names another file option and another
// environment variable.
const QStringList kPins{u"pin"_s, u"pfx-password"_s};

} // namespace

QString Invocation::value(const QString& option) const {
    const QStringList values = options.value(option);
    return values.isEmpty() ? QString() : values.first();
}

// For example, "resend --cerp A B" gives the command "resend" and the option cerp with the values
// A and B. The command name itself is not checked here.
Invocation parseArguments(const QStringList& arguments) {
    Invocation invocation;
    QString pending; // the option whose values are being read
    int position = 0;
    for (const QString& argument : arguments) {
        ++position;
        if (argument == u"-h"_s) {
            invocation.help = true;
            continue;
        }
        // Tested before any waiting option, so a value that begins with "--" can be given only
        // after "=".
        if (argument.startsWith(u"--"_s)) {
            QString name = argument.mid(2);
            QString inlineValue;
            const bool hasInline = name.contains(u'=');
            if (hasInline) {
                // Takes everything after the first "=", so "--user=a=b" gives "a=b". It must run
                // before name is cut down on the next line.
                inlineValue = name.section(u'=', 1);
                name = name.section(u'=', 0, 0);
            }
            if (kPasswords.contains(name))
                throw UsageError(u"A SENHA NÃO PODE SER DADA NA LINHA DE COMANDO.\r\rUSE "
                                 u"--password-file ARQUIVO (SÓ O DONO PODE LER), A VARIÁVEL "
                                 u"SONDRELIA_PASSWORD OU DIGITE-A QUANDO FOR PEDIDA."_s);
            if (kPins.contains(name))
                throw UsageError(u"A SENHA OU O PIN DO CERTIFICADO NÃO PODE SER DADO NA LINHA DE "
                                 u"COMANDO.\r\rUSE --pin-file ARQUIVO (SÓ O DONO PODE LER), A "
                                 u"VARIÁVEL SONDRELIA_CERT_PIN OU DIGITE-O QUANDO FOR PEDIDO."_s);
            if (kSwitches.contains(name)) {
                if (hasInline)
                    throw UsageError(u"A OPÇÃO --%1 NÃO RECEBE VALOR."_s.arg(name));
                if (name == u"help"_s)
                    invocation.help = true;
                else if (name == u"json"_s)
                    invocation.json = true;
                else if (!invocation.switches.contains(name))
                    invocation.switches << name;
                pending.clear();
                continue;
            }
            // Only the option's name: what follows "=" may be a secret typed in the wrong place.
            if (!kWithValues.contains(name))
                throw UsageError(u"OPÇÃO DESCONHECIDA: --%1"_s.arg(name));
            if (invocation.has(name) && name != u"cerp"_s)
                throw UsageError(u"A OPÇÃO --%1 FOI DADA MAIS DE UMA VEZ."_s.arg(name));
            // Creates the entry even without a value, so that the check after the loop finds an
            // option left empty.
            invocation.options[name];
            if (hasInline) {
                invocation.options[name] << inlineValue;
                pending.clear();
            } else {
                pending = name;
            }
            continue;
        }
        if (!pending.isEmpty()) {
            // Only the re-send takes several values: its --cerp ID...
            invocation.options[pending] << argument;
            // Looks at the command read so far: several IDs after one --cerp work only when
            // "resend" stands before it.
            if (pending != u"cerp"_s || invocation.command != u"resend"_s)
                pending.clear();
            continue;
        }
        if (invocation.command.isEmpty()) {
            invocation.command = argument;
        } else if (invocation.command == u"tables"_s && argument == u"refresh"_s) {
            invocation.command = u"tables refresh"_s;
        } else {
            // Named by its place, not its text: it may be a secret given to an option without
            // values.
            throw UsageError(u"ARGUMENTO INESPERADO NA POSIÇÃO %1."_s.arg(position));
        }
    }
    // An empty QString() equals any empty text, so "--user=" is refused as well as "--user" at the
    // end of the line.
    for (auto it = invocation.options.cbegin(); it != invocation.options.cend(); ++it) {
        if (it.value().isEmpty() || it.value().contains(QString()))
            throw UsageError(u"A OPÇÃO --%1 PRECISA DE UM VALOR."_s.arg(it.key()));
    }
    return invocation;
}

QDate parseDate(const QString& option, const QString& text, const QDate& today) {
    const QString word = text.trimmed().toLower();
    if (word == u"hoje"_s)
        return today;
    if (word == u"ontem"_s)
        return today.addDays(-1);
    // At most four digits, so the number always fits an int. With today on the 10th, "hoje-7"
    // gives the 3rd.
    static const QRegularExpression daysBefore(u"^hoje-(\\d{1,4})$"_s);
    if (const auto match = daysBefore.match(word); match.hasMatch())
        return today.addDays(-match.captured(1).toInt());
    for (const QString& format : {u"dd/MM/yyyy"_s, u"yyyy-MM-dd"_s}) {
        const QDate date = QDate::fromString(text.trimmed(), format);
        if (date.isValid())
            return date;
    }
    throw UsageError(u"DATA INVÁLIDA EM --%1: \"%2\".\r\rUSE DD/MM/AAAA, AAAA-MM-DD, hoje, ontem "
                     u"OU hoje-N."_s.arg(option, text));
}

// Text that cannot be parsed becomes the null UUID, which is written back differently from what
// was typed. Case is ignored because QUuid writes lower-case letters.
bool validCerp(const QString& cerp) {
    // Only a text that QUuid writes back the same, so without braces, spaces or other forms.
    return QUuid::fromString(cerp)
               .toString(QUuid::WithoutBraces)
               .compare(cerp, Qt::CaseInsensitive) == 0;
}

} // namespace cli
