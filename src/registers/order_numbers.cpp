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

void OrderNumbers::reserve(db::Transaction& transaction, int count) {
    if (count <= 0)
        return;
    pendingLast_ = draw(transaction, count);
    pendingFirst_ = pendingLast_ - count + 1;
}

void OrderNumbers::committed() {
    if (pendingLast_ < pendingFirst_)
        return;
    next_ = pendingFirst_;
    last_ = pendingLast_;
    pendingLast_ = pendingFirst_ - 1;
}

int OrderNumbers::next() {
    if (next_ > last_) {
        db::Transaction own(local_);
        reserve(own, kBlock);
        own.commit();
        committed();
    }
    return static_cast<int>(next_++);
}

} // namespace registers
