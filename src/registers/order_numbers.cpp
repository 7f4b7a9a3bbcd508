#include "registers/order_numbers.h"

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// Drawn alone, when the run has used what it reserved (orders completed before the journal).
constexpr int kBlock = 16;

} // namespace

qint64 OrderNumbers::draw(db::Transaction& transaction, int count) {
    return db::scalar(transaction,
                      u"SELECT GEN_ID(ID_PEDIDO, CAST(:N AS INTEGER)) FROM RDB$DATABASE"_s,
                      {{u"N"_s, count}})
        .value_or(QVariant())
        .toLongLong();
}

void OrderNumbers::add(qint64 last, int count) {
    next_ = last - count + 1;
    last_ = last;
}

int OrderNumbers::next() {
    if (next_ > last_) {
        db::Transaction own(local_);
        const qint64 last = draw(own, kBlock);
        own.commit();
        add(last, kBlock);
    }
    return static_cast<int>(next_++);
}

} // namespace registers
