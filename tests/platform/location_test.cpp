/*
 * Checks that a database location is taken apart into a server and a path by two functions given
 * the same text.
 */
#include "platform/location.h"

#include <gtest/gtest.h>

namespace {

TEST(Location, SplitsAtTheFirstColon) {
    // A backslash fifth from the end of the server part starts a four-character suffix that is
    // dropped: SERVIDOR\3050 gives SERVIDOR. Without a colon the whole text is the path.
    struct Case {
        const char* location;
        const char* server;
        const char* path;
    } cases[] = {
        {"SERVIDOR:C:\\KELVO\\SONDRELIA.FDB", "SERVIDOR", "C:\\KELVO\\SONDRELIA.FDB"},
        {"SERVIDOR\\3050:C:\\DB.FDB", "SERVIDOR", "C:\\DB.FDB"},
        {"SERV\\ABC:D:\\X.FDB", "SERV\\ABC", "D:\\X.FDB"}, // backslash not fifth from the end
        {"localhost:/var/lib/db.fdb", "localhost", "/var/lib/db.fdb"},
        {"/tmp/local.fdb", "", "/tmp/local.fdb"},
        {":C:\\X.FDB", "", "C:\\X.FDB"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const QString location = QString::fromUtf8(c.location);
        EXPECT_EQ(platform::TGeral::ServidorDoCaminho(location), QString::fromUtf8(c.server))
            << c.location;
        EXPECT_EQ(platform::TGeral::BancoDoCaminho(location), QString::fromUtf8(c.path))
            << c.location;
    }
}

} // namespace
