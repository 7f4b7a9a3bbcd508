#pragma once
// Reading the central's answer to one operation: the fault, the response wrapper, the result
// array and its records, member by member.

#include "central/operations.h"
#include "central/records.h"
#include "platform/clock.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace central {

// Walks the records of one result. `record` is called at each record's start; `member` for
// each member element with its text, or with `nil` set. Throws db::Error on a fault (its text),
// on a document that is not well-formed XML (the reader's message), on a DTD, or on an answer
// without the operation's response wrapper.
struct ResultVisitor {
    std::function<void()> record;
    std::function<void(QStringView name, const QString& text, bool nil)> member;
};
void readResponse(const QByteArray& body, const Operation& operation, const ResultVisitor& visit);

template <class R> std::vector<R> readRecords(const QByteArray& body, const Operation& operation) {
    std::vector<R> records;
    const auto members = R::members();
    const QTimeZone zone = platform::localZone();
    std::size_t next = 0; // members arrive in order, so the next one is usually the right guess
    readResponse(body, operation,
                 {[&] {
                      records.emplace_back();
                      next = 0;
                  },
                  [&](QStringView name, const QString& text, bool nil) {
                      std::size_t i = next;
                      for (std::size_t tried = 0; tried < members.size(); ++tried) {
                          if (members[i].name == name) {
                              break;
                          }
                          i = (i + 1) % members.size();
                      }
                      if (members[i].name != name) {
                          return; // a member the record does not declare
                      }
                      next = (i + 1) % members.size();
                      if (!nil) {
                          members[i].read(records.back(), text, zone);
                      }
                  }});
    return records;
}

} // namespace central
