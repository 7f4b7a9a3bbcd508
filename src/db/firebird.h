#pragma once
// Our thin layer over the Firebird OO API: connections, transactions and statements with named
// parameters. Every text crossing the boundary is converted here, in one place, to and from the
// connection's character set. Every failure is a db::Error carrying Firebird's own message.

#include "db/decimal.h"
#include "db/error.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace db {

// Character sets a connection may speak (connect() refuses any other). NONE is what the notary
// system's connection uses: the bytes go as they are, and we read and write them as Latin-1.
inline constexpr auto kCharsetIso8859_1 = "ISO8859_1";
inline constexpr auto kCharsetNone = "NONE";
inline constexpr int kDefaultPort = 3050;

// Where and how to attach. An empty server opens the file through the embedded engine.
struct ConnectionParams {
    QString server;
    QString database;
    int port = kDefaultPort;
    QString user;
    QString password;
    QString charset = QString::fromLatin1(kCharsetIso8859_1);

    // "server/port:path" for the network, the plain path for the embedded engine.
    QString connectionString() const;
    // The location as Config.ini writes it, server, colon, path; a port other than the default
    // goes after the server as "server/port", as Firebird writes it.
    QString location() const;
};

class Transaction;
class Statement;

// Move-only: what is left behind by a move reports itself disconnected and raises db::Error when
// used.
class Connection {
public:
    Connection();
    explicit Connection(ConnectionParams params);
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const ConnectionParams& params() const;
    void setParams(ConnectionParams params); // only while disconnected

    void connect(); // does nothing when already attached
    // Rolls back the connection's active transactions first; their statements are discarded.
    void disconnect();
    bool connected() const;

    // Creates the database file named by params (default character set ISO8859_1, page size
    // 8192) and leaves this connection attached to it. Fails when the file exists.
    void createDatabase();
    // Drops the attached database and disconnects.
    void dropDatabase();

    // Autocommit: runs one statement in a transaction of its own and commits it; on failure
    // the transaction is rolled back and the error raised.
    void execute(const QString& sql, const QVariantMap& params = {});

    // Number of attachments the server reports for this database (includes this one).
    int attachmentCount();
    // Major version of the engine, from ENGINE_VERSION ("3.0.11" gives 3).
    int engineMajorVersion();

    class Impl;
    Impl& impl();

private:
    std::unique_ptr<Impl> d_;
};

// A transaction on one connection. Move-only (what is left behind by a move reports itself
// inactive and raises db::Error when used); an active transaction rolls back when destroyed.
// Read committed (latest committed versions), no wait: a row another transaction is changing is
// an immediate error, never a hang of our single thread. commit() and rollback() close the
// transaction's cursors, the retaining forms keep them open. commit() needs an active transaction;
// rolling back an inactive one does nothing, so a failure handler may always roll back.
class Transaction {
public:
    // A read-only transaction ends without writing anything to the database, where a read-write
    // one that only read still marks its end on disk.
    enum class Access { ReadWrite, ReadOnly };

    explicit Transaction(Connection& connection, bool startNow = true);
    Transaction(Connection& connection, Access access);
    ~Transaction();
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    bool active() const;

    Connection& connection() const;

    class Impl;
    Impl& impl();

private:
    std::unique_ptr<Impl> d_;
};

// Column of a result set, as the server describes it.
struct Column {
    QString name;  // alias when given, otherwise the field name
    QString field; // the underlying field name
    QString relation;
    int sqlType = 0;
    int scale = 0;
    int length = 0;
    bool nullable = true;
};

// A text that did not fit its column and went in cut to the column's width.
struct TextCut {
    QString parameter; // the parameter's name (the column's, in our statements)
    QString value;     // the whole value as it was given
    int width = 0;     // what the column holds
};

// A prepared statement with named parameters (":NAME"; a name may repeat). Values are bound from
// QVariant and converted to the parameter's declared type: null QVariant -> NULL; int, qint64,
// double, db::Decimal, QString, QDate, QTime, QDateTime, QByteArray (binary blob) are accepted.
// Results come back as QVariant: INTEGER/SMALLINT -> int, BIGINT -> qint64, NUMERIC/DECIMAL ->
// db::Decimal, DOUBLE/FLOAT -> double, DATE -> QDate, TIME -> QTime, TIMESTAMP -> QDateTime,
// CHAR/VARCHAR and text BLOB -> QString, binary BLOB -> QByteArray, NULL -> a null QVariant.
// CHAR values come back without their trailing blanks (flags compare as "S"), as FireDAC gives
// them. Only a null QVariant binds NULL; a null QString binds an empty text.
// A statement belongs to its transaction and serves it again after a restart; once the
// transaction or its connection is gone, it raises db::Error.
class Statement {
public:
    Statement(Transaction& transaction, const QString& sql);
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    QStringList parameterNames() const;
    Statement& bind(const QString& name, const QVariant& value);
    // For loops that bind many rows: look the name up once, then bind by its position in
    // parameterNames().
    int parameterIndex(const QString& name) const; // throws db::Error on an unknown name
    Statement& bind(int parameter, const QVariant& value);
    Statement& bindAll(const QVariantMap& values);
    void clearBindings();

    // By default a text longer than its parameter is refused (SQLSTATE 22001). With cutting on,
    // it is cut to the parameter's width and recorded; takeTextCuts() hands the records over.
    void cutLongTexts(bool on);
    std::vector<TextCut> takeTextCuts();

    // Runs the statement. For a SELECT (or an EXECUTE PROCEDURE / RETURNING) the cursor is then
    // open and next() walks it.
    void execute();
    bool next();
    void close();

    const std::vector<Column>& columns() const;
    int columnIndex(const QString& name) const; // -1 when absent; case-insensitive
    QVariant value(int index) const;
    QVariant value(const QString& name) const; // throws db::Error on an unknown column
    bool isNull(int index) const;

    // Rows changed by the last INSERT, UPDATE or DELETE.
    qint64 affectedRows() const;

    class Impl;

private:
    Impl& impl() const; // raises once the statement was moved into another

    std::unique_ptr<Impl> d_;
};

// Convenience: the first row's first column of a query, or nullopt without rows.
std::optional<QVariant> scalar(Transaction& transaction, const QString& sql,
                               const QVariantMap& params = {});
// The same on a statement already prepared, which is closed again for its next use.
std::optional<QVariant> scalar(Statement& statement, const QVariantMap& params = {});

} // namespace db
