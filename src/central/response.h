#pragma once
// Reading the central's answer to one operation as it arrives: the fault, the response wrapper,
// the result array and its records, member by member.

#include "central/operations.h"
#include "central/records.h"
#include "platform/clock.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QUtf8StringView>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace central {

// What the reader finds in the result: `record` at each record's start, `member` for each member
// element of the data-contract namespace with its text (or with `nil` set). Either may throw;
// the reader then fails with that exception.
class ResultVisitor {
public:
    virtual ~ResultVisitor() = default;
    virtual void record() = 0;
    virtual void member(QLatin1StringView name, QUtf8StringView text, bool nil) = 0;
};

// A streaming reader: the answer is fed in pieces as it comes off the wire, so it is never held
// whole. A DTD is refused, entities other than the predefined ones are never resolved, and
// nothing is fetched from the network.
class ResponseReader {
public:
    ResponseReader(const Operation& operation, ResultVisitor& visitor);
    ~ResponseReader();
    ResponseReader(const ResponseReader&) = delete;
    ResponseReader& operator=(const ResponseReader&) = delete;

    // Reads the next piece; false once the answer has failed (finish() then says why). Never
    // throws, so that it can run inside the transfer.
    bool feed(QByteArrayView piece);
    // Ends the answer. Throws platform::Error: a fault with the fault's text; an unreadable
    // answer with the parser's message for a document that is not well-formed XML, a refusal of
    // a DTD, or the lack of the operation's response wrapper; or rethrows what the visitor threw.
    void finish();

private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
};

// Builds records of type R from their members; an unknown member is ignored. A record's texts
// are kept together as they came; a date or amount that repeats one of the last few of its
// member (the central's empty date, the usual totals) shares the value an earlier record holds
// for that same text instead of holding a copy of its own.
template <class R> class RecordBuilder final : public ResultVisitor {
public:
    void record() override {
        finishRecord();
        records_.emplace_back();
        // Records of one answer carry texts of much the same length: room for the last one's and
        // a quarter more spares growing the block member by member.
        records_.back().texts().reserve(lastTexts_ + lastTexts_ / 4);
        next_ = 0;
    }

    void member(QLatin1StringView name, QUtf8StringView text, bool nil) override {
        // Members arrive in order, so the one after the last is usually the right guess.
        std::size_t i = next_;
        for (std::size_t tried = 0; members_[i].name != name; ++tried) {
            if (tried == members_.size()) {
                return; // a member the record does not declare
            }
            i = (i + 1) % members_.size();
        }
        next_ = (i + 1) % members_.size();
        if (nil) {
            return;
        }
        const Member<R>& m = members_[i];
        // A member repeated inside one record replaces its value there, so what was remembered
        // of this record for it no longer holds.
        const std::size_t current = records_.size() - 1;
        for (Seen& seen : recent_[i].seen) {
            if (seen.record == current) {
                seen.record = kNone;
            }
        }
        if (!shared(m.kind) || text.size() > kLongestShared) {
            m.read(records_.back(), text, zone_);
            return;
        }
        const std::string_view bytes(text.data(), static_cast<std::size_t>(text.size()));
        const std::size_t hash = std::hash<std::string_view>()(bytes);
        Recent& recent = recent_[i];
        for (const Seen& seen : recent.seen) {
            if (seen.hash == hash && seen.text == bytes && seen.record != kNone) {
                m.copy(records_.back(), records_[seen.record]);
                return;
            }
        }
        m.read(records_.back(), text, zone_);
        Seen& slot = recent.seen[recent.next++ % recent.seen.size()];
        slot.hash = hash;
        slot.text.assign(bytes);
        slot.record = current;
    }

    std::vector<R> take() {
        finishRecord();
        return std::move(records_);
    }

private:
    static constexpr qsizetype kLongestShared = 64;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static bool shared(Kind kind) { return kind == Kind::DateTime || kind == Kind::Decimal; }

    // The room reserved and not used goes back once the record is complete.
    void finishRecord() {
        if (records_.empty())
            return;
        RecordTexts& texts = records_.back().texts();
        texts.squeeze();
        lastTexts_ = texts.size();
    }
    struct Seen {
        std::size_t hash = 0;
        std::string text;
        std::size_t record = kNone;
    };
    struct Recent {
        std::array<Seen, 8> seen;
        std::size_t next = 0;
    };

    std::vector<R> records_;
    const std::span<const Member<R>> members_ = R::members();
    std::vector<Recent> recent_ = std::vector<Recent>(members_.size());
    // Looked up once per answer: finding the zone costs more than a conversion.
    const QTimeZone zone_ = platform::localZone();
    std::size_t next_ = 0;
    qsizetype lastTexts_ = 0;
};

// The records of an answer held whole.
template <class R> std::vector<R> readRecords(QByteArrayView body, const Operation& operation) {
    RecordBuilder<R> builder;
    ResponseReader reader(operation, builder);
    reader.feed(body);
    reader.finish();
    return builder.take();
}

} // namespace central
