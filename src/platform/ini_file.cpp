#include "platform/ini_file.h"

#include <QFile>
#include <QStringConverter>

namespace platform {

namespace {

QString keyOf(const QString& section, const QString& key) {
    return section.trimmed().toLower() + u'\n' + key.trimmed().toLower();
}

// As the Windows reader does: a value wholly enclosed in a pair of double or single quotes is
// read without them.
QString unquoted(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniFile IniFile::load(const QString& path) {
    IniFile ini;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ini;
    ini.exists_ = true;
    // Files written by Windows tools are often in the ANSI code page; UTF-8 is taken when valid.
    const QByteArray bytes = file.readAll();
    auto decoder = QStringDecoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    QString section;
    for (const QString& raw : text.split(u'\n')) { // trimmed() drops any '\r'
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const auto equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = keyOf(section, line.left(equals));
        if (!ini.values_.contains(key))
            ini.values_.insert(key, unquoted(line.mid(equals + 1).trimmed()));
    }
    return ini;
}

QString IniFile::value(const QString& section, const QString& key) const {
    return values_.value(keyOf(section, key));
}

} // namespace platform
