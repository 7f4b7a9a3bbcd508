/*
 * Rewrites a statement with :NAME parameters into one with ? markers and records which name each
 * marker stands for. The first words of the statement decide how much is scanned: nothing for DDL,
 * the header for an EXECUTE BLOCK, otherwise all of it. The scan then copies comments, quoted text
 * and words whole, so that a colon inside quotes or a comment is never taken for a parameter.
 */
#include "db/fb_sql.h"

namespace db::fb {

namespace {

enum class Mode { Plain, NoParameters, BlockHeader };

bool isNameStart(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isNameChar(QChar c) {
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

qsizetype endOfName(const QString& sql, qsizetype i) {
    while (i < sql.size() && isNameChar(sql[i])) {
        ++i;
    }
    return i;
}

// Position after the literal or quoted identifier opening at i (a doubled quote is text).
qsizetype endOfQuoted(const QString& sql, qsizetype i) {
    const QChar quote = sql[i];
    // In 'D''OR' the doubled quote is skipped as a pair and the literal ends at the last quote.
    // Without a closing quote, the rest of the statement counts as quoted.
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql[j] == quote) {
            if (j + 1 < sql.size() && sql[j + 1] == quote) {
                ++j;
            } else {
                return j + 1;
            }
        }
    }
    return sql.size();
}

// Position after the comment opening at i, or i when none opens there.
qsizetype endOfComment(const QString& sql, qsizetype i) {
    if (sql.mid(i, 2) == u"--") {
        const qsizetype end = sql.indexOf(u'\n', i);
        return end < 0 ? sql.size() : end + 1;
    }
    if (sql.mid(i, 2) == u"/*") {
        const qsizetype end = sql.indexOf(u"*/", i + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    return i;
}

// The word starting at the first non-blank, non-comment position from i; i moves past it.
QString nextWord(const QString& sql, qsizetype& i) {
    while (i < sql.size()) {
        const qsizetype after = endOfComment(sql, i);
        if (after != i) {
            i = after;
        } else if (sql[i].isSpace()) {
            ++i;
        } else {
            break;
        }
    }
    // When no name starts here the result is empty and i stays put, which matches none of the
    // words that modeOf looks for.
    const qsizetype start = i;
    i = endOfName(sql, i);
    return sql.mid(start, i - start).toUpper();
}

Mode modeOf(const QString& sql) {
    qsizetype i = 0;
    const QString first = nextWord(sql, i);
    if (first == u"CREATE" || first == u"ALTER" || first == u"RECREATE") {
        return Mode::NoParameters;
    }
    // The second call goes on from where the first stopped, so BLOCK is found even after a
    // comment, while EXECUTE PROCEDURE stays Plain and takes parameters throughout.
    if (first == u"EXECUTE" && nextWord(sql, i) == u"BLOCK") {
        return Mode::BlockHeader;
    }
    return Mode::Plain;
}

int indexOfName(NamedSql& parsed, const QString& name) {
    for (qsizetype k = 0; k < parsed.names.size(); ++k) {
        if (parsed.names[k].compare(name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(k);
        }
    }
    parsed.names.append(name);
    return static_cast<int>(parsed.names.size() - 1);
}

} // namespace

NamedSql parseNamedParameters(const QString& sql) {
    NamedSql parsed;
    const Mode mode = modeOf(sql);
    if (mode == Mode::NoParameters) {
        parsed.sql = sql;
        return parsed;
    }
    parsed.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        qsizetype next = endOfComment(sql, i);
        if (next == i && (c == u'\'' || c == u'"')) {
            next = endOfQuoted(sql, i);
        }
        if (next != i) {
            parsed.sql += QStringView(sql).mid(i, next - i);
        } else if (c == u':' && i + 1 < sql.size() && isNameStart(sql[i + 1])) {
            // "A = :X OR B = :x" becomes "A = ? OR B = ?" with the single name X and the markers
            // 0, 0.
            next = endOfName(sql, i + 1);
            parsed.marker.push_back(indexOfName(parsed, sql.mid(i + 1, next - i - 1)));
            parsed.sql += u'?';
        } else if (isNameStart(c)) {
            // Whole words are taken at once, so the letters AS inside a name such as BASE do not
            // end the header.
            next = endOfName(sql, i);
            const QStringView word = QStringView(sql).mid(i, next - i);
            if (mode == Mode::BlockHeader && word.compare(u"AS", Qt::CaseInsensitive) == 0) {
                // From AS on, the block's declarations and body are copied untouched, because a
                // colon there marks a local variable.
                parsed.sql += QStringView(sql).mid(i);
                break;
            }
            parsed.sql += word;
        } else {
            parsed.sql += c;
            next = i + 1;
        }
        i = next;
    }
    return parsed;
}

} // namespace db::fb
