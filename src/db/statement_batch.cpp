#include "db/statement_batch.h"

#include <QRegularExpression>

namespace db {

using namespace Qt::StringLiterals;

namespace {

// Firebird refuses a message over 64 KiB; a block stays well below.
constexpr qsizetype kBlockBytes = 48 * 1024;
constexpr qsizetype kBlockParameters = 500;

// What the declared type takes in the message at most; a type given as a column's counts as a
// text of some length.
qsizetype declaredBytes(const QString& type) {
    static const QRegularExpression length(u"^(?:VAR)?CHAR\\((\\d+)\\)"_s);
    const auto match = length.match(type);
    return match.hasMatch() ? match.captured(1).toLongLong() + 2 : 256;
}

} // namespace

void StatementBatch::add(const QString& sql, const std::vector<Parameter>& parameters) {
    qsizetype bytes = 0;
    for (const auto& parameter : parameters)
        bytes += declaredBytes(parameter.type);
    if (!header_.isEmpty() &&
        (bytes_ + bytes > kBlockBytes ||
         header_.size() + static_cast<qsizetype>(parameters.size()) > kBlockParameters))
        flush();
    QString statement = sql;
    QStringList names;
    for (const auto& parameter : parameters) {
        const QString name = u"P%1"_s.arg(header_.size());
        header_ << u"%1 %2 = :%1"_s.arg(name, parameter.type);
        values_.insert(name, parameter.value);
        names << u":"_s + name;
    }
    // Backwards, so that %1 does not take the start of %10.
    for (qsizetype i = names.size(); i > 0; --i)
        statement.replace(u"%"_s + QString::number(i), names[i - 1]);
    body_ << statement + u";"_s;
    bytes_ += bytes;
}

void StatementBatch::flush() {
    if (body_.isEmpty())
        return;
    const QString header = header_.isEmpty() ? QString() : u"(%1) "_s.arg(header_.join(u", "_s));
    const QString sql = u"EXECUTE BLOCK %1AS BEGIN %2 END"_s.arg(header, body_.join(u" "_s));
    Statement& block = statements_(sql);
    block.bindAll(values_);
    header_.clear();
    body_.clear();
    values_.clear();
    bytes_ = 0;
    block.execute();
}

} // namespace db
