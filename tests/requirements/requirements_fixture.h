#pragma once
// A local database at the current version and the simulated central on 127.0.0.1, with the
// clock held at 05/01/2017 14:35:20 (UTC-3) for the program and the central alike, and a
// scripted interaction that records every message.

#include "central/central_fixture.h"
#include "db/dataset.h"
#include "platform/scripted_interaction.h"
#include "requirements/context.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace requirements_test {

using central_test::kCerp;
using central_test::kOffice;

inline const QString kUsuario = QStringLiteral("MARIA OPERADORA");

QDateTime agora();

// A requirement of kCerp as the central holds it; `extra` replaces or adds members.
QJsonObject exigencia(int id, int numero, const QJsonObject& extra = {});
// A message of requirement `numero` of kCerp.
QJsonObject mensagem(int numero, const QString& stamp, const QString& texto, const QString& origem,
                     const QString& destino = {});
// The fixture's account and orders with these requirements and messages.
QJsonObject semente(const QJsonArray& exigencias, const QJsonArray& mensagens = {});

class RequirementsTest : public central_test::CentralTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (or restarts) the central with the seed and points PARAMETROS.URLWSDL at it.
    void iniciar(const QJsonObject& seed);
    requirements::ContextoExigencias contexto();
    // One synchronisation of the order in a transaction of its own, committed.
    void sincronizar(const QString& idCerp = kCerp);
    db::Dataset tabela(const QString& sql, const QVariantMap& params = {});
    int contar(const QString& table);
    // The SOAP requests the central received for the operation, as parameter maps.
    QList<QMap<QString, QString>> chamadas(const QString& operation) const;

    db::Connection& local() { return local_; }
    // The local database through the Firebird server on 127.0.0.1 instead of the embedded
    // engine; such tests are skipped without the server's account.
    virtual bool viaServidor() const { return false; }

    platform::ScriptedInteraction ui;
    central::SoapComponent soap;

private:
    testkit::TempDir dir_;
    db::Connection local_;
    std::optional<platform::ScopedInteraction> seam_;
};

} // namespace requirements_test
