#pragma once
// INI files read with the usual Windows rules: section and key names compare without regard to
// case, a missing section or key reads as empty text, ";" and "#" start comment lines, and the
// first occurrence of a key wins.

#include <QHash>
#include <QString>

namespace platform {

class IniFile {
public:
    // An unreadable or missing file gives an empty IniFile; exists() tells them apart.
    static IniFile load(const QString& path);

    bool exists() const { return exists_; }
    QString value(const QString& section, const QString& key) const;

private:
    bool exists_ = false;
    QHash<QString, QString> values_; // "section\nkey" in lower case -> value
};

} // namespace platform
