/*
 * Turns QString text into database bytes, one byte for each UTF-16 unit of the converted text.
 * Text already within Latin-1 passes through unchanged; otherwise each unit is kept, replaced from
 * a sorted constant table, or ends the conversion with an Error that quotes the text. The step
 * that writes the bytes checks nothing, so the replacement has to run before it, as encodeLatin1
 * does. The functions share no changing state.
 */
#include "db/fb_text.h"

#include "db/error.h"

#include <algorithm>
#include <iterator>

namespace db::fb {

namespace {

constexpr qsizetype kShownLength = 80;
// SQLSTATE "character not in repertoire": the value, not the database, is at fault.
constexpr auto kNotInRepertoire = "22021";

struct Equivalent {
    char16_t character;
    const char* plain;
};

// Sorted by character. What Windows-1252 adds to Latin-1, the dashes, quotes and spaces of
// typography, and the ligatures clerks paste from documents.
constexpr Equivalent kEquivalents[] = {
    {u'\u0152', "OE"},  {u'\u0153', "oe"}, {u'\u0160', "S"},   {u'\u0161', "s"},  {u'\u0178', "Y"},
    {u'\u017D', "Z"},   {u'\u017E', "z"},  {u'\u0192', "f"},   {u'\u02C6', "^"},  {u'\u02DC', "~"},
    {u'\u2002', " "},   {u'\u2003', " "},  {u'\u2004', " "},   {u'\u2005', " "},  {u'\u2006', " "},
    {u'\u2007', " "},   {u'\u2008', " "},  {u'\u2009', " "},   {u'\u200A', " "},  {u'\u200B', ""},
    {u'\u2010', "-"},   {u'\u2011', "-"},  {u'\u2012', "-"},   {u'\u2013', "-"},  {u'\u2014', "-"},
    {u'\u2015', "-"},   {u'\u2018', "'"},  {u'\u2019', "'"},   {u'\u201A', "'"},  {u'\u201B', "'"},
    {u'\u201C', "\""},  {u'\u201D', "\""}, {u'\u201E', "\""},  {u'\u201F', "\""}, {u'\u2022', "-"},
    {u'\u2026', "..."}, {u'\u202F', " "},  {u'\u2032', "'"},   {u'\u2033', "\""}, {u'\u2039', "<"},
    {u'\u203A', ">"},   {u'\u2060', ""},   {u'\u20AC', "EUR"}, {u'\u2122', "TM"}, {u'\u2212', "-"},
    {u'\uFEFF', ""},
};

// Binary search, so a table entry out of order could be missed. nullptr means there is no entry,
// while an empty string is a real answer that drops the character, as for U+200B; callers must
// test for nullptr, not for emptiness.
const char* equivalentOf(char16_t character) {
    const auto* found = std::lower_bound(
        std::begin(kEquivalents), std::end(kEquivalents), character,
        [](const Equivalent& entry, char16_t wanted) { return entry.character < wanted; });
    return found != std::end(kEquivalents) && found->character == character ? found->plain
                                                                            : nullptr;
}

[[noreturn]] void refuse(QStringView text, QStringView character, QStringView charset,
                         QStringView kind, QStringView name) {
    // The limit counts UTF-16 units: a text of 81 shows its first 80 and then three dots.
    QString shown = text.left(kShownLength).toString();
    if (text.size() > kShownLength) {
        shown += QStringLiteral("...");
    }
    // One arg() call with all the values fills the markers in a single pass, so a "%2" inside the
    // quoted text stays as it is.
    throw Error(QStringLiteral("O TEXTO \"%1\" DO %2 %3 TEM O CARACTERE \"%4\", QUE O CONJUNTO "
                               "DE CARACTERES %5 NÃO REPRESENTA.")
                    .arg(shown, kind, name, character, charset),
                0, QString::fromLatin1(kNotInRepertoire));
}

} // namespace

bool isLatin1(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

QString latin1Text(const QString& text, QStringView charset, QStringView kind, QStringView name) {
    if (isLatin1(text)) {
        return text;
    }
    QString plain;
    // Only an estimate, since the result may be longer or shorter: U+2026 becomes three characters
    // and U+200B none.
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text[i].unicode();
        if (code <= 0xFF) {
            plain += text[i];
            continue;
        }
        const char* equivalent = equivalentOf(code);
        if (equivalent == nullptr) {
            // A surrogate pair is one character: name the whole of it.
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            // U+1F600 arrives as D83D and DE00. The table holds no surrogates, so the lookup fails
            // on the first unit and both are quoted together.
            refuse(text, QStringView(text).mid(i, pair ? 2 : 1), charset, kind, name);
        }
        plain += QLatin1StringView(equivalent);
    }
    return plain;
}

// Keeps the low byte of each unit, so U+20AC would come out as AC: the text must already be
// Latin-1. No terminating zero is written.
void writeLatin1(QStringView text, char* out) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = static_cast<char>(text[i].unicode());
    }
}

QByteArray encodeLatin1(const QString& text, QStringView charset, QStringView kind,
                        QStringView name) {
    const QString plain = latin1Text(text, charset, kind, name);
    // Sized from the converted text, because one euro sign becomes the three bytes of "EUR". The
    // bytes can start uninitialized, as writeLatin1 fills every one.
    QByteArray bytes(plain.size(), Qt::Uninitialized);
    writeLatin1(plain, bytes.data());
    return bytes;
}

} // namespace db::fb
