#pragma once
// What the signing tests share: the test authority with the office's signing certificates (made
// once per run), and the verification of a signed file by the xmlsec1 program, a separate process
// that trusts only that authority.

#include "testkit/printers.h"
#include "testkit/temp_dir.h"

#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

namespace signing_test {

inline const QString kPassword = QStringLiteral("senha-de-teste");
// The moment every signing test lives at (the program's clock, fixed): the certificates count their
// validity from it and xmlsec1 verifies at it, so the tests pass on any real date.
inline const QDateTime kTestMoment(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);

// The folder holding signing-ca.pem and office*.p12 / .pem / .key.
QString certificatesFolder();
QString certificate(const char* file);

// Runs `xmlsec1 --verify` on the file at kTestMoment, trusting the test authority; true when it
// verifies.
bool verifiesWithXmlsec(const QString& signedFile, QString* output = nullptr);

} // namespace signing_test
