#pragma once
// The ID_PEDIDO numbers of a run, drawn from their generator in blocks: one GEN_ID(ID_PEDIDO, N)
// for N orders instead of one committed draw per order. A block is only handed out once the
// transaction that drew it has committed, so a number never comes back after the server fails
// (another order would then take this order's act, which names the number). Numbers a run does
// not use are skipped for good: ID_PEDIDO has gaps already (a draw undone by a failed order).

#include "db/firebird.h"

namespace registers {

class OrderNumbers {
public:
    explicit OrderNumbers(db::Connection& local) : local_(local) {}

    // Draws `count` numbers within `transaction` and gives the last of them; the caller hands
    // them to add() once that transaction has committed.
    static qint64 draw(db::Transaction& transaction, int count);
    // The `count` numbers ending at `last` are the next ones handed out.
    void add(qint64 last, int count);

    // The next number; with none left a block is drawn and committed on its own.
    int next();

private:
    db::Connection& local_;
    qint64 next_ = 0;
    qint64 last_ = -1;
};

} // namespace registers
