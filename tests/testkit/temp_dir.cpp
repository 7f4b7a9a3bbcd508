/*
 * Creates the temporary folder and widens its permissions, throwing when either step fails so that
 * no test runs without a usable folder.
 */
#include "testkit/temp_dir.h"

#include <QFile>

#include <stdexcept>

namespace testkit {

TempDir::TempDir() {
    // Validity is tested first, so permissions are never set on a folder that was not created.
    if (!dir_.isValid() ||
        !QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::WriteGroup |
                                                QFile::ExeGroup | QFile::ReadOther |
                                                QFile::WriteOther | QFile::ExeOther)) {
        throw std::runtime_error("testkit: cannot make a temporary folder");
    }
}

} // namespace testkit
