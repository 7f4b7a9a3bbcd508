/*
 * Connects the register databases one after another and records the outcome of each as a row of
 * mSistemas. A connector catches its own platform errors, warns the user and still adds its row,
 * so that one system's failure does not stop the next. The protest connector also reads the
 * parameters that lead to the central database, and its result alone decides whether the program
 * may go on. The caller clears the list first and may replace it at the end if no main system
 * answered.
 */
#include "registers/register_systems.h"

#include "db/location_params.h"
#include "platform/dialogs.h"
#include "platform/error.h"

namespace registers {

namespace {

// Closes the connection before the new parameters are set, so a repeated check picks up a changed
// location or account. In hardened-password mode the shared password replaces the one configured
// for the system.
void reconnect(db::Connection& connection, const QString& location, QString user,
               const QString& password, const ConnectionCheckInput& input,
               const QString& charset = QString::fromLatin1(db::kCharsetIso8859_1)) {
    connection.disconnect();
    connection.setParams(db::paramsForLocation(
        location, std::move(user), input.hash ? input.hashPassword : password, charset));
    connection.connect();
}

void appendSystem(db::Dataset& list, const QString& name, bool connected) {
    list.append({name, connected});
}

void connectNotas(RegisterSystems& systems, const ConnectionCheckInput& input) {
    platform::TGeral::Processando(true, QStringLiteral("CONECTANDO NOTAS..."));
    try {
        // The notary system's connection sets no character set.
        reconnect(systems.FDNotas, input.pathNotas, input.settings.notas.user,
                  input.settings.notas.password, input, QString::fromLatin1(db::kCharsetNone));
    } catch (const platform::Error&) {
        platform::TGeral::Aviso(
            QStringLiteral("NÃO FOI POSSÍVEL CONECTAR COM O SISTEMA DE NOTAS!"));
    }
    appendSystem(systems.mSistemas, QStringLiteral("NOTAS"), systems.FDNotas.connected());
}

// Returns false when the protest system lacks parameter row 114.
bool connectProtesto(RegisterSystems& systems, const ConnectionCheckInput& input) {
    // A failed connection still returns true, because upToDate turns false only when the
    // parameters were read and row 114 was not among them.
    platform::TGeral::Processando(true, QStringLiteral("CONECTANDO PROTESTO..."));
    bool upToDate = true;
    const auto& account = input.settings.protesto;
    try {
        reconnect(systems.FDProtesto, input.pathProtesto, account.user, account.password, input);
        auto rows = db::query(systems.FDProtesto, QStringLiteral("SELECT * FROM PARAMETROS"));
        // When row 12 is missing, vProtestoDiasUteis keeps the value it had; text that is not a
        // number gives 0.
        if (rows.locate(QStringLiteral("ID_PARAMETRO"), 12))
            systems.vProtestoDiasUteis = rows.field(QStringLiteral("VALOR")).toString().toInt();
        if (rows.locate(QStringLiteral("ID_PARAMETRO"), 114)) {
            systems.vProtestoPathCentral = rows.field(QStringLiteral("VALOR")).toString();
        } else {
            platform::TGeral::Aviso(QStringLiteral("POR FAVOR ATUALIZE SEU SISTEMA DO PROTESTO!"));
            upToDate = false;
        }
        // The central database has no location among the inputs: its path comes from row 114, so
        // FDProtesto must be connected and read first. It uses the protest system's account.
        if (!systems.vProtestoPathCentral.isEmpty())
            reconnect(systems.FDProtestoCentral, systems.vProtestoPathCentral, account.user,
                      account.password, input);
    } catch (const platform::Error&) {
        // Failures of the central connection arrive here as well and give the same warning. The
        // row added below reports only the state of FDProtesto, so it can still show the system as
        // connected.
        platform::TGeral::Aviso(
            QStringLiteral("NÃO FOI POSSÍVEL CONECTAR COM O SISTEMA DE PROTESTO!"));
    }
    appendSystem(systems.mSistemas, QStringLiteral("PROTESTO"), systems.FDProtesto.connected());
    return upToDate;
}

void connectRgi(RegisterSystems& systems, const ConnectionCheckInput& input) {
    platform::TGeral::Processando(true, QStringLiteral("CONECTANDO RGI..."));
    try {
        // Hardened mode changes the user name as well as the password for this system; the
        // password is swapped inside reconnect().
        const QString user =
            input.hash ? QString::fromLatin1(kRgiHardenedUser) : input.settings.rgi.user;
        reconnect(systems.FDRGI, input.pathRgi, user, input.settings.rgi.password, input);
    } catch (const platform::Error&) {
        platform::TGeral::Aviso(QStringLiteral("NÃO FOI POSSÍVEL CONECTAR COM O SISTEMA DE RGI!"));
    }
    appendSystem(systems.mSistemas, QStringLiteral("RGI"), systems.FDRGI.connected());
}

} // namespace

bool VerificarConexoes(RegisterSystems& systems, const ConnectionCheckInput& input) {
    auto& list = systems.mSistemas;
    // Emptied first because the check can run again, and the rows of the earlier run would
    // otherwise stay in the list.
    list.clear();
    appendSystem(list, QStringLiteral("GERENCIAL"), input.gerencial.connected());
    // RTD has no connection of its own here, so its row depends on the switch alone and is always
    // marked as connected.
    if (input.rtd == QStringLiteral("S"))
        appendSystem(list, QStringLiteral("RTD"), true);

    bool keepRunning = true;
    // An empty location means the system is not used: it is neither tried nor listed, and its
    // connection is left as it was.
    if (!input.pathNotas.isEmpty())
        connectNotas(systems, input);
    if (!input.pathProtesto.isEmpty())
        keepRunning = connectProtesto(systems, input);
    if (!input.pathRgi.isEmpty())
        connectRgi(systems, input);

    // The rows gathered so far are dropped, leaving the message as the single row. The return
    // value is not affected by this.
    if (!input.gerencial.connected() && !systems.FDRGI.connected() &&
        !systems.FDProtesto.connected()) {
        list.clear();
        appendSystem(list, QStringLiteral("NENHUM SISTEMA CONECTADO!"), false);
    }
    // Ends the progress display that the connectors started, on the one path out of the function.
    platform::TGeral::Processando(false);
    return keepRunning;
}

} // namespace registers
