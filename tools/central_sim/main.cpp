// central-sim: the simulated central as a program, for the demo and for tests that want it in
// a process of its own.
//
//   central-sim make-certs DIR
//   central-sim serve --seed FILE --cert FILE --key FILE [--port N] [--port-file FILE]
//                     [--state FILE] [--down-after N] [--stall]
//
// `serve` prints "PORT <n>" on its first line once it listens and runs until killed. The
// central's account is taken from SONDRELIA_CENTRAL_USER and SONDRELIA_CENTRAL_PASSWORD when
// they are set (the demo's seed carries none, so that no password sits in the repository).
// With --state, the central starts from that file when it exists (else from the seed) and writes
// its orders, requirements and messages there after every change; never the account.
// --down-after N answers every operation call after the first N with 503, as a central that went
// down; --stall makes those calls hang unanswered instead (alone: from the first call), so that a
// demo or a test from the shell can show a failing or hanging central.

#include "certificates.h"
#include "simulated_central.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string>

namespace {

int usage() {
    std::fputs("uso: central-sim make-certs DIR\n"
               "     central-sim serve --seed FILE --cert FILE --key FILE [--port N] "
               "[--port-file FILE] [--state FILE] [--down-after N] [--stall]\n",
               stderr);
    return 2;
}

QJsonObject readSeed(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("não foi possível abrir a semente " + path.toStdString());
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        throw std::runtime_error("semente inválida: " + error.errorString().toStdString());
    }
    return document.object();
}

QJsonArray array(const std::vector<QJsonObject>& records) {
    QJsonArray list;
    for (const QJsonObject& record : records) {
        list.append(record);
    }
    return list;
}

// Runs on the server's thread: a failure is reported, not thrown.
void writeState(const QString& path, QJsonObject stored, const central_sim::CentralState& state) {
    stored.insert(QStringLiteral("orders"), array(state.orders()));
    stored.insert(QStringLiteral("requirements"), array(state.requirements()));
    stored.insert(QStringLiteral("messages"), array(state.messages()));
    QSaveFile file(path);
    const QByteArray text = QJsonDocument(stored).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        std::fprintf(stderr, "central-sim: não foi possível gravar o estado em %s\n",
                     qPrintable(path));
    }
}

// The misbehaviour asked for on the command line; nullopt when a value is not a count.
std::optional<central_sim::Misbehaviour>
misbehaviour(const std::map<std::string, QString>& options) {
    central_sim::Misbehaviour faults;
    if (options.count("--down-after")) {
        bool number = false;
        faults.callsBeforeDown = options.at("--down-after").toInt(&number);
        if (!number || faults.callsBeforeDown < 0) {
            return std::nullopt;
        }
    }
    if (options.count("--stall")) {
        faults.stallWhenDown = true;
        faults.callsBeforeDown = std::max(faults.callsBeforeDown, 0);
    }
    return faults;
}

int serve(const std::map<std::string, QString>& options) {
    for (const char* required : {"--seed", "--cert", "--key"}) {
        if (!options.count(required)) {
            return usage();
        }
    }
    const std::optional<central_sim::Misbehaviour> faults = misbehaviour(options);
    if (!faults) {
        return usage();
    }
    const QString stateFile = options.count("--state") ? options.at("--state") : QString();
    QJsonObject seed = readSeed(
        !stateFile.isEmpty() && QFile::exists(stateFile) ? stateFile : options.at("--seed"));
    const QJsonObject stored = seed; // as read: an account from the environment is not kept
    if (qEnvironmentVariableIsSet("SONDRELIA_CENTRAL_USER")) {
        seed.insert(
            QStringLiteral("account"),
            QJsonObject{
                {QStringLiteral("username"), qEnvironmentVariable("SONDRELIA_CENTRAL_USER")},
                {QStringLiteral("password"), qEnvironmentVariable("SONDRELIA_CENTRAL_PASSWORD")}});
    }
    central_sim::SimulatedCentral central(seed, options.at("--cert"), options.at("--key"));
    central.misbehave(*faults);
    if (!stateFile.isEmpty()) {
        central.onStateChanged([stateFile, stored](const central_sim::CentralState& state) {
            writeState(stateFile, stored, state);
        });
    }
    const int port = central.start(options.count("--port") ? options.at("--port").toInt() : 0);
    if (options.count("--port-file")) {
        QSaveFile file(options.at("--port-file"));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(port) + '\n') < 0 ||
            !file.commit()) {
            throw std::runtime_error("não foi possível gravar o arquivo da porta");
        }
    }
    std::printf("PORT %d\n", port);
    std::fflush(stdout);
    central.wait();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) == "make-certs") {
            central_sim::makeTestCertificates(QString::fromLocal8Bit(argv[2]));
            return 0;
        }
        if (argc >= 2 && std::string(argv[1]) == "serve") {
            std::map<std::string, QString> options;
            for (int i = 2; i < argc; ++i) {
                const std::string name = argv[i];
                if (name == "--stall") {
                    options[name] = QString();
                } else if (i + 1 < argc) {
                    options[name] = QString::fromLocal8Bit(argv[++i]);
                } else {
                    return usage();
                }
            }
            return serve(options);
        }
        return usage();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "central-sim: %s\n", error.what());
        return 1;
    }
}
