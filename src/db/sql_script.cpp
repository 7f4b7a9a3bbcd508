/*
 * Splits a script in one pass over its characters, with pos_ as the only cursor. Text gathers in
 * current_ until a ";" outside quotes and comments, or the end of the script, moves it to
 * statements_. Quoted stretches are copied whole, so a ";" or "--" inside them never reaches the
 * tests of the loop.
 */
#include "db/sql_script.h"

namespace db {

namespace {

class ScriptSplitter {
public:
    explicit ScriptSplitter(const QString& script) : script_(script) {}

    QStringList split() {
        while (pos_ < script_.size()) {
            const QChar c = script_.at(pos_);
            if (startsWith(u"--"))
                skipUntil(u"\n", false);
            else if (startsWith(u"/*"))
                skipUntil(u"*/", true);
            else if (c == u'\'' || c == u'"')
                copyQuoted(c);
            else if (c == u';') {
                finishStatement();
                ++pos_;
            } else {
                current_ += c;
                ++pos_;
            }
        }
        finishStatement();
        return statements_;
    }

private:
    bool startsWith(QStringView token) const {
        // sliced() needs pos_ within the script, which the loop condition in split() ensures.
        return QStringView(script_).sliced(pos_).startsWith(token);
    }

    // A line comment stops at its line break, which stays as a separator; a block comment is
    // replaced by a space.
    void skipUntil(QStringView end, bool consumeEnd) {
        const qsizetype found = script_.indexOf(end, pos_ + 2);
        if (found < 0) {
            // A comment without an end swallows the rest of the script.
            pos_ = script_.size();
        } else if (consumeEnd) {
            pos_ = found + end.size();
            current_ += u' ';
        } else {
            pos_ = found;
        }
    }

    // A quote inside is written twice, so the literal simply resumes after it.
    void copyQuoted(QChar quote) {
        const qsizetype close = script_.indexOf(quote, pos_ + 1);
        // With no closing quote, everything up to the end of the script belongs to the literal.
        const qsizetype end = close < 0 ? script_.size() : close + 1;
        current_ += QStringView(script_).sliced(pos_, end - pos_);
        pos_ = end;
    }

    void finishStatement() {
        const QString statement = current_.trimmed();
        if (!statement.isEmpty())
            statements_ << statement;
        current_.clear();
    }

    // Held by reference: the script must outlive the splitter, as it does in splitSqlScript, where
    // the splitter lasts for one expression.
    const QString& script_;
    qsizetype pos_ = 0;
    QString current_;
    QStringList statements_;
};

} // namespace

QStringList splitSqlScript(const QString& script) {
    return ScriptSplitter(script).split();
}

} // namespace db
