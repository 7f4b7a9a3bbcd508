#pragma once
// A simulated central on 127.0.0.1 for the transport tests, with the test certificates made
// once per run, and the local zone three hours behind UTC.

#include "central/service.h"
#include "simulated_central.h"
#include "testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Byte texts print as text in failures.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}

namespace central_test {

inline const QString kUser = QStringLiteral("12345678901");
inline const QString kPassword = QStringLiteral("abcde");
inline const QString kOffice = QStringLiteral("123");
inline const QString kCerp = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

// The folder with ca.pem and the server certificates (see central_sim::makeTestCertificates).
const testkit::TempDir& certificates();
QString certificate(const char* file);

QJsonObject seed();

// Sets the local zone to UTC-3 for the test and restores the machine's zone after it.
class UtcMinus3Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

class CentralTest : public UtcMinus3Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the simulated central with the certificate pair `base` ("server", "expired"...).
    void startCentral(const char* base = "server", const QJsonObject& data = seed());
    central::CentralSettings settings() const;
    QString wsdlAddress() const; // the homologation address of the running central
    std::unique_ptr<central::CentralClient> client(central::SoapComponent* component = nullptr);

    std::unique_ptr<central_sim::SimulatedCentral> central_;
    central::CentralAccount account_{kUser, kPassword};
};

} // namespace central_test
