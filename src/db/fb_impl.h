#pragma once
// The insides of Connection, Transaction and Statement. A connection knows its transactions and
// a transaction its statements, so that closing one ends what hangs from it instead of leaving
// handles that point nowhere.

#include "db/call_watch.h"
#include "db/fb_api.h"
#include "db/fb_handle.h"
#include "db/fb_message.h"
#include "db/fb_status.h"
#include "db/firebird.h"

#include <QHash>

#include <vector>

namespace db {

class Connection::Impl {
public:
    Impl(Connection* owner, ConnectionParams params);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void attach(bool create);
    void disconnect();
    void drop();
    Firebird::IAttachment* attachment(); // throws when not connected
    // The attachment whose calls the call watch guards: one over the network, else null.
    Firebird::IAttachment* watched() const;

    Connection* owner;
    ConnectionParams params;
    fb::Status status;
    fb::Held<Firebird::IAttachment> handle;
    std::vector<Transaction::Impl*> transactions;

private:
    void endTransactions(); // rolls back what is active and frees the statements' handles
};

class Transaction::Impl {
public:
    explicit Impl(Connection::Impl* connection);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void start();
    void commit(bool retaining);
    void rollback(bool retaining);
    void end() noexcept; // rollback that never throws: destruction and disconnection
    void closeCursors() noexcept;
    Connection::Impl& connection();   // throws once the connection is gone
    Firebird::ITransaction* active(); // throws when not started

    Connection::Impl* conn;
    Transaction::Access access = Transaction::Access::ReadWrite;
    fb::Status status;
    fb::Held<Firebird::ITransaction> handle;
    std::vector<Statement::Impl*> statements;
};

class Statement::Impl {
public:
    Impl(Transaction::Impl* transaction, const QString& sql);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    int parameterIndex(const QString& name) const; // throws on an unknown name
    void bind(int parameter, const QVariant& value);
    void execute();
    bool next();
    QVariant value(int column);
    bool isNull(int column) const;
    void closeCursor() noexcept;
    void freeHandle() noexcept; // the attachment is going away

    Transaction::Impl* tra;
    fb::Status status;
    fb::Held<Firebird::IStatement> handle;
    bool isQuery = false;
    fb::Held<Firebird::IMessageMetadata> inMeta;
    fb::Held<Firebird::IMessageMetadata> outMeta;
    std::vector<fb::Field> inFields;
    std::vector<fb::Field> outFields;
    std::vector<unsigned char> inBuffer;
    std::vector<unsigned char> outBuffer;

    QStringList names;
    QHash<QString, int> nameIndex; // upper-case name -> index in names
    int nextName = 0; // rows are bound in the same order each time: the likely next name
    std::vector<std::vector<unsigned>> places; // for each name, its input fields
    std::vector<bool> bound;
    std::vector<QByteArray> blobs; // for each input field, the bytes of a blob parameter

    std::vector<unsigned> blobFields; // input fields that are blobs
    bool cutting = false;             // over-long texts are cut and recorded, not refused
    std::vector<TextCut> cuts;

    fb::Held<Firebird::IResultSet> cursor;
    bool pendingRow = false; // the output row of an EXECUTE PROCEDURE or a RETURNING
    bool onRow = false;

    std::vector<Column> columns;
    QHash<QString, int> columnIndex; // upper-case name -> first column of that name

private:
    void prepare(const QString& sql);
    Transaction::Impl& transaction() const; // throws once the transaction is gone
    const QString& charset() const;
};

} // namespace db
