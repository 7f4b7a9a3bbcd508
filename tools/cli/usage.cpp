/*
 * Holds the help texts and turns parsed arguments into a checked Command, throwing UsageError at
 * the first thing that does not fit. The checks go from the general to the particular: a known
 * command, the options it accepts, the user, then the command's own values through the helpers.
 * Options a command does not accept are refused before their values are read, so later steps need
 * not ask whether an option belongs there. The table of help texts doubles as the list of known
 * commands.
 */
#include "commands.h"

#include "platform/marker_files.h"
#include "platform/text.h"
#include "requests/consultation.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace cli {

using namespace Qt::StringLiterals;

namespace {

// Printed for --help without a command, and on standard error when nothing was asked. Its list of
// commands is separate from kHelps, so a change to one has to be repeated in the other.
const QString kGeneral =
    u"Uso: sondrelia-cli COMANDO [OPÇÕES]\n"
    u"\n"
    u"O trabalho diário do KELVO SONDRELIA sem janela, sobre os mesmos bancos e a mesma central.\n"
    u"Lê Config.ini e sondrelia-settings.ini na pasta do próprio executável quando um\n"
    u"dos dois está lá (uma instalação copiada); senão, em /etc/sondrelia/.\n"
    u"\n"
    u"Comandos:\n"
    u"  check                    verifica bancos, sistemas de registro e central\n"
    u"  list                     lista os pedidos da central (como \"Listar Pedidos\")\n"
    u"  import                   lista e importa os pedidos (como \"Importar\")\n"
    u"  sync                     sincroniza os pedidos já importados (como \"Sincronizar\")\n"
    u"  resend                   reenvia atos ao sistema de registro (como \"Reenviar\")\n"
    u"  status                   muda o status de um pedido na central (como \"Mudar Status\")\n"
    u"  tables refresh           atualiza as tabelas da central (como \"Atualizar Tabelas\")\n"
    u"  sign                     assina os pares XML + PDF (como \"Assinatura Eletrônica\")\n"
    u"  migrate                  atualiza o banco SONDRELIA para a versão deste sistema\n"
    u"  reconcile                confere a central com este sistema (\"Conferir com a central\")\n"
    u"\n"
    u"Opções comuns:\n"
    u"  --user NOME              usuário do Kelvo Gerencial habilitado no Sondrelia\n"
    u"  --password-file ARQUIVO  senha na primeira linha de um arquivo que só o dono lê\n"
    u"                           (sem ele: variável SONDRELIA_PASSWORD, ou o terminal pede)\n"
    u"  --json                   saída em JSON para scripts\n"
    u"  --help                   ajuda do comando\n"
    u"\n"
    u"Datas: DD/MM/AAAA, AAAA-MM-DD, hoje, ontem ou hoje-N (N dias antes de hoje).\n"
    u"\n"
    u"Códigos de saída: 0 concluído; 1 falhou (o que ficou é dito no README); 2 uso incorreto;\n"
    u"3 concluído em parte (o que foi feito é mostrado).\n"
    u"Num banco SONDRELIA de versão anterior, só migrate roda; os outros comandos saem com 1.\n"
    u"Mensagens e progresso vão para a saída de erro; os dados, para a saída padrão.\n"_s;

// Both texts are plain UTF-8 literals, decoded with fromUtf8 at each use. A name of two words,
// such as "tables refresh", is one string with a single space between them.
struct Help {
    const char* command;
    const char* text;
};

// A name without an entry here is an unknown command to checkUsage. A new command therefore needs
// an entry here, its options in accepted() or acceptedSwitches(), and a runner in runCommand.
// migrate has no runner, because start-up itself does its work and run() reports the result.
const Help kHelps[] = {
    {"check", "Uso: sondrelia-cli check [--user NOME] [--json]\n\n"
              "Abre os bancos SONDRELIA e GERENCIAL como o programa ao iniciar, conecta os\n"
              "sistemas de registro como a janela principal e pergunta à central pelas suas\n"
              "tabelas. Mostra a serventia, o ambiente, os sistemas conectados e a central.\n"
              "Com --user também confere o login.\n\n"
              "Sai com 0 só quando os dois bancos abrem na versão 12 e a central responde.\n"},
    {"list", "Uso: sondrelia-cli list (--from DATA --to DATA | --cerp ID) --user NOME [--json]\n\n"
             "Lista os pedidos da serventia na central como \"Consultar\" de \"Listar Pedidos\":\n"
             "por datas, só os pedidos em \"PAGAMENTO REALIZADO\" ou \"ATO GRATUITO\"; por CERP,\n"
             "o pedido em qualquer status. Nada é gravado.\n\n"
             "Com --json: um array JSON dos pedidos, com as colunas de PEDIDOS.\n"},
    {"import",
     "Uso: sondrelia-cli import (--from DATA --to DATA | --cerp ID) --user NOME\n"
     "                          [--mark-status sim|não] [--json]\n\n"
     "Lista os pedidos como \"list\" e importa todos como \"Importar\": cada pedido é\n"
     "gravado em PEDIDOS, recebe seu ato no sistema de registro e é marcado na central\n"
     "como \"EM EXECUÇÃO CARTÓRIO\".\n\n"
     "--mark-status responde à pergunta \"MARCAR STATUS?\" que o programa faz quando o\n"
     "arquivo de marcação FNMASKELVO existe; com esse arquivo, a opção é obrigatória.\n"
     "(também aceita yes|no)\n\n"
     "Sai com 3 quando a importação para no meio: os pedidos já tratados são mostrados.\n"},
    {"sync", "Uso: sondrelia-cli sync --from DATA --to DATA --user NOME [--json]\n\n"
             "Sincroniza com a central todos os pedidos já importados com data do pedido no\n"
             "período, como \"Sincronizar\" da consulta com todos marcados: status, exigências e\n"
             "mensagens, numa só transação.\n"},
    {"resend", "Uso: sondrelia-cli resend --cerp ID [ID...] --user NOME [--json]\n\n"
               "Reenvia o ato de cada pedido já importado ao seu sistema de registro, como\n"
               "\"Reenviar\" da consulta. Nada é enviado à central.\n\n"
               "Sai com 3 quando para no meio: os pedidos já reenviados são mostrados.\n"},
    {"status", "Uso: sondrelia-cli status --cerp ID --to STATUS --user NOME [--json]\n\n"
               "Muda o status de um pedido já importado na central como \"Mudar Status\" da\n"
               "consulta: a mudança é registrada no LOG com o usuário e esta máquina e o pedido\n"
               "é sincronizado em seguida.\n\n"
               "STATUS: \"PAGAMENTO REALIZADO\", \"EM EXECUÇÃO CARTÓRIO\", \"EM EXIGÊNCIA\" ou\n"
               "\"EXIGÊNCIA CUMPRIDA\".\n\n"
               "Sai com 3 quando a central aceitou o status mas a sincronização falhou.\n"},
    {"reconcile",
     "Uso: sondrelia-cli reconcile --from DATA --to DATA --user NOME [--import sim|não]\n"
     "                             [--json]\n\n"
     "Confere com a central, como \"Conferir com a central\" da consulta: lista o período na\n"
     "central e mostra os pedidos já em andamento no cartório (\"EM EXECUÇÃO CARTÓRIO\" ou\n"
     "depois) que não estão em PEDIDOS. Com --import sim, importa cada um uma só vez, com o\n"
     "status da central, sem avisar a central de novo.\n"},
    {"tables refresh",
     "Uso: sondrelia-cli tables refresh --user NOME [--json]\n\n"
     "Atualiza as cinco tabelas copiadas da central, como \"Atualizar Tabelas\".\n\n"
     "Sai com 3 quando para no meio: as tabelas já atualizadas são mostradas.\n"},
    {"sign",
     "Uso: sondrelia-cli sign --from DATA --to DATA (--pfx ARQUIVO | --pkcs11 [--cert ID])\n"
     "                        --user NOME [--pin-file ARQUIVO] [--json]\n\n"
     "Assina, como \"Assinatura Eletrônica\", o XML de cada par XML + PDF da pasta de trabalho\n"
     "com data no período: guarda os originais em Origem, grava o XML assinado em Assinados\n"
     "e só depois de assinar todos tira os pares da pasta de trabalho.\n\n"
     "--pfx ARQUIVO: certificado A1 (.pfx, .p12). --pkcs11: certificado A3 no token do módulo\n"
     "PKCS11_MODULE das configurações; sem --cert, o único certificado de assinatura do token\n"
     "(com mais de um, sai com 2 e lista os IDs).\n"
     "A senha do A1 ou o PIN do token: --pin-file ARQUIVO (só o dono lê), a variável\n"
     "SONDRELIA_CERT_PIN, ou o terminal pede.\n\n"
     "Mostra os arquivos assinados. Sai com 3 quando a assinatura para depois de assinar\n"
     "alguns: esses ficam assinados em Assinados e os pares continuam na pasta de trabalho.\n"},
    {"migrate",
     "Uso: sondrelia-cli migrate [--confirm-closed] [--json]\n\n"
     "Atualiza o banco SONDRELIA até a versão deste sistema, como o programa ao iniciar,\n"
     "com todas as mensagens na saída de erro.\n\n"
     "A passagem da versão 9 para a 10 exige o sistema fechado em todas as outras máquinas:\n"
     "--confirm-closed responde \"sim\" a essa pergunta; sem ela a resposta é \"não\" e o\n"
     "comando sai com 1 na versão alcançada. Cada passo é gravado inteiro: rodar de novo\n"
     "continua de onde parou.\n"},
};

// Matches the typed text against both the status and the caption of each entry, but always returns
// the status, so the rest of the program sees one form. Blanks around the text and its case do not
// matter: " em exigência " is compared as "EM EXIGÊNCIA". Otherwise the match is exact, and the
// error quotes the text as it was typed.
QString sentStatus(const QString& typed) {
    const QString upper = platform::TGeral::Maiusculas(typed.trimmed());
    for (const auto& entrada : requests::entradasMudarStatus()) {
        if (upper == entrada.status || upper == entrada.caption)
            return entrada.status.toString();
    }
    throw UsageError(u"STATUS INVÁLIDO: \"%1\".\r\rUSE \"PAGAMENTO REALIZADO\", \"EM EXECUÇÃO "
                     u"CARTÓRIO\", \"EM EXIGÊNCIA\" OU \"EXIGÊNCIA CUMPRIDA\"."_s.arg(typed));
}

// Gives true or false or throws, never an empty optional: in Command an empty one means the option
// was not given. run() then leaves the "mark status" question without an answer, but takes false
// for the import one. "Sim", " s " and "YES" all give true, and "não" is also taken without its
// accent.
std::optional<bool> yesOrNo(const QString& typed) {
    const QString word = platform::TGeral::Maiusculas(typed.trimmed());
    if (word == u"SIM"_s || word == u"S"_s || word == u"YES"_s || word == u"Y"_s)
        return true;
    if (word == u"NÃO"_s || word == u"NAO"_s || word == u"N"_s || word == u"NO"_s)
        return false;
    throw UsageError(u"VALOR INVÁLIDO EM --mark-status: \"%1\". USE sim OU não."_s.arg(typed));
}

// The options each command accepts besides --user, --password-file, --json and --help.
QStringList accepted(const QString& command) {
    if (command == u"list"_s)
        return {u"from"_s, u"to"_s, u"cerp"_s};
    if (command == u"import"_s)
        return {u"from"_s, u"to"_s, u"cerp"_s, u"mark-status"_s};
    if (command == u"sync"_s)
        return {u"from"_s, u"to"_s};
    if (command == u"reconcile"_s)
        return {u"from"_s, u"to"_s, u"import"_s};
    if (command == u"resend"_s)
        return {u"cerp"_s};
    // Here --to is the new status, not the end of a period as in the other commands.
    if (command == u"status"_s)
        return {u"cerp"_s, u"to"_s};
    // --pkcs11 is missing from this list because it takes no value; acceptedSwitches() has it.
    if (command == u"sign"_s)
        return {u"from"_s, u"to"_s, u"pfx"_s, u"cert"_s, u"pin-file"_s};
    // check, migrate and tables refresh end here, having no value options of their own. An unknown
    // name does not get this far, as checkUsage refuses it first.
    return {};
}

// The switches each command accepts besides --json and --help.
QStringList acceptedSwitches(const QString& command) {
    if (command == u"sign"_s)
        return {u"pkcs11"_s};
    if (command == u"migrate"_s)
        return {u"confirm-closed"_s};
    return {};
}

// An A1 file or the token, and the token's certificate only with the token.
void checkCertificate(const Invocation& invocation, Command& command) {
    command.pfx = invocation.value(u"pfx"_s);
    command.pkcs11 = invocation.switches.contains(u"pkcs11"_s);
    command.pinFile = invocation.value(u"pin-file"_s);
    // True when both or neither are given: with neither, it compares true with true; with both,
    // false with false. Only exactly one of the two passes.
    if (command.pfx.isEmpty() == !command.pkcs11)
        throw UsageError(u"O COMANDO sign PRECISA DE --pfx ARQUIVO OU DE --pkcs11, UM DOS DOIS."_s);
    if (invocation.has(u"cert"_s)) {
        if (!command.pkcs11)
            throw UsageError(u"--cert ESCOLHE UM CERTIFICADO DO TOKEN: USE-A COM --pkcs11."_s);
        static const QRegularExpression hex(u"^([0-9A-Fa-f]{2})+$"_s);
        // Colons go and letters are lowered before the check, so one ID has one form whichever way
        // it was typed. The pattern wants whole bytes of two digits, at least one: "4A:3F" becomes
        // "4a3f" and passes, while "4a3" and an empty value are refused.
        command.certificateId = invocation.value(u"cert"_s).remove(u':').toLower();
        if (!hex.match(command.certificateId).hasMatch())
            throw UsageError(u"ID DE CERTIFICADO INVÁLIDO EM --cert: USE OS DÍGITOS HEXADECIMAIS "
                             u"DO ID NO TOKEN, COMO 01 OU 4a:3f."_s);
    }
}

// Asks only whether the option is there; its value is judged by the code that reads it.
void require(const Invocation& invocation, const QString& option) {
    if (!invocation.has(option))
        throw UsageError(u"O COMANDO %1 PRECISA DA OPÇÃO --%2."_s.arg(invocation.command, option));
}

// Keeps the typed order and throws at the first CERP that is not valid. Without the option the
// list is empty and nothing is thrown, so a caller that needs a CERP checks for the option first.
QStringList checkedCerps(const Invocation& invocation) {
    const QStringList cerps = invocation.options.value(u"cerp"_s);
    for (const QString& cerp : cerps) {
        if (!validCerp(cerp))
            throw UsageError(u"CERP INVÁLIDO: \"%1\".\r\rUM CERP TEM 36 CARACTERES, COMO "
                             u"0f8fad5b-d9cb-469f-a165-70867728950e."_s.arg(cerp));
    }
    return cerps;
}

// --from and --to, or one --cerp where the command allows it.
void checkRange(const Invocation& invocation, const QDate& today, Command& command,
                bool cerpAllowed) {
    // Callers that pass false belong to commands whose --cerp checkUsage has already refused, so
    // for them only the dates are left.
    const bool byCerp = cerpAllowed && invocation.has(u"cerp"_s);
    if (byCerp) {
        if (invocation.has(u"from"_s) || invocation.has(u"to"_s))
            throw UsageError(u"USE --cerp OU --from/--to, NÃO OS DOIS."_s);
        // A search by CERP returns without touching from and to.
        command.cerps = checkedCerps(invocation);
        return;
    }
    require(invocation, u"from"_s);
    require(invocation, u"to"_s);
    // Both ends are worked out from the same `today`, so "hoje-3" and "hoje" stay three days apart
    // even if midnight passes during the run.
    command.from = parseDate(u"from"_s, invocation.value(u"from"_s), today);
    command.to = parseDate(u"to"_s, invocation.value(u"to"_s), today);
    // Equal dates are a period of one day: from hoje to hoje passes, from hoje to ontem is
    // refused.
    if (command.to < command.from)
        throw UsageError(u"A DATA FINAL (%1) É ANTERIOR À DATA INICIAL (%2)."_s.arg(
            command.to.toString(u"dd/MM/yyyy"_s), command.from.toString(u"dd/MM/yyyy"_s)));
}

} // namespace

// run() calls this before checkUsage, so the name may be empty or unknown; both get the general
// text instead of an error.
QString helpText(const QString& command) {
    for (const Help& help : kHelps) {
        if (command == QString::fromUtf8(help.command))
            return QString::fromUtf8(help.text);
    }
    return kGeneral;
}

// run() calls this before it loads the settings, reads a password or creates the data module, so a
// mistake in the arguments ends the command with nothing started. `today` is handed in by the
// caller, which keeps relative dates independent of the clock here.
Command checkUsage(const Invocation& invocation, const QDate& today) {
    const QString& name = invocation.command;
    const bool known = std::any_of(std::begin(kHelps), std::end(kHelps), [&](const Help& help) {
        return name == QString::fromUtf8(help.command);
    });
    // Tested before `known`, since an empty name is not in the table either and would be reported
    // as an unknown command with no name.
    if (name.isEmpty())
        throw UsageError(u"INFORME UM COMANDO. VEJA sondrelia-cli --help."_s);
    if (!known)
        throw UsageError(u"COMANDO DESCONHECIDO: %1. VEJA sondrelia-cli --help."_s.arg(name));

    // migrate runs before any login, as the program's start-up does.
    const bool login = name != u"migrate"_s;
    // For migrate this list is empty, so --user and --password-file are refused, not silently
    // ignored.
    const QStringList allowed =
        accepted(name) + (login ? QStringList{u"user"_s, u"password-file"_s} : QStringList{});
    // Value options all go in, but switches only when the command does not accept them. `allowed`
    // has no switch names, so such a switch is bound to fail the loop below: "list --pkcs11" ends
    // there with --pkcs11 in the message.
    QStringList given = invocation.options.keys();
    for (const QString& option : invocation.switches)
        if (!acceptedSwitches(name).contains(option))
            given << option;
    for (const QString& option : given) {
        if (!allowed.contains(option))
            throw UsageError(u"O COMANDO %1 NÃO ACEITA A OPÇÃO --%2."_s.arg(name, option));
    }

    Command command;
    command.name = name;
    command.json = invocation.json;
    command.user = invocation.value(u"user"_s);
    command.passwordFile = invocation.value(u"password-file"_s);
    // check may go without a user: run() then asks for no password, and the login step looks at
    // the installation only.
    if (name != u"check"_s && login)
        require(invocation, u"user"_s);
    // Matters for list, import and status, which act on one order; a command without --cerp has
    // already been stopped by the loop above.
    if (invocation.options.value(u"cerp"_s).size() > 1 && name != u"resend"_s)
        throw UsageError(u"O COMANDO %1 ACEITA UM SÓ CERP."_s.arg(name));

    // check and tables refresh have no branch in this chain, as they need nothing beyond the
    // common options.
    if (name == u"list"_s || name == u"import"_s) {
        checkRange(invocation, today, command, true);
    } else if (name == u"sync"_s || name == u"reconcile"_s) {
        checkRange(invocation, today, command, false);
    } else if (name == u"sign"_s) {
        // The period comes before the certificate, so when both are wrong the message is about the
        // dates.
        checkRange(invocation, today, command, false);
        checkCertificate(invocation, command);
    } else if (name == u"migrate"_s) {
        // Leaving the switch out is not an error: run() then answers no to the question about the
        // other workstations.
        command.confirmClosed = invocation.switches.contains(u"confirm-closed"_s);
    } else if (name == u"resend"_s) {
        require(invocation, u"cerp"_s);
        command.cerps = checkedCerps(invocation);
        // A CERP typed twice would otherwise be handed on twice; the first of each stays, so the
        // typed order is kept.
        command.cerps.removeDuplicates();
    } else if (name == u"status"_s) {
        require(invocation, u"cerp"_s);
        require(invocation, u"to"_s);
        // Holds no more than one CERP, thanks to the size check above.
        command.cerps = checkedCerps(invocation);
        command.status = sentStatus(invocation.value(u"to"_s));
    }
    // Only import gets here with this option, the others having refused it above. Left unset,
    // markStatus lets the marker check below tell "not answered" from "no".
    if (invocation.has(u"mark-status"_s))
        command.markStatus = yesOrNo(invocation.value(u"mark-status"_s));
    // The answer to "IMPORTAR ESSES PEDIDOS AGORA?"; without it the orders are only shown.
    if (invocation.has(u"import"_s))
        command.importFound = yesOrNo(invocation.value(u"import"_s));
    // The program asks before telling the central when the marker file is there; a run without a
    // person must have been given the answer.
    if (name == u"import"_s && !command.markStatus &&
        platform::markerExists(platform::kMarkerSupportLogin))
        throw UsageError(
            u"ESTA MÁQUINA TEM O ARQUIVO DE MARCAÇÃO %1: O PROGRAMA PERGUNTA "
            u"\"MARCAR STATUS?\" A CADA PEDIDO.\r\rRESPONDA COM --mark-status sim "
            u"OU --mark-status não."_s.arg(QString::fromLatin1(platform::kMarkerSupportLogin)));
    // No file named by an option has been opened yet: --password-file, --pfx and --pin-file travel
    // in the Command as plain paths, and a wrong one shows up only when it is used.
    return command;
}

} // namespace cli
