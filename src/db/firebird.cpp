/*
 * Opens and ends Firebird attachments and the transactions on them, and offers shortcuts that run
 * a single statement. The public objects forward to an implementation object held by unique_ptr,
 * which keeps its address when the public object is moved. A connection lists its transactions and
 * a transaction its statements as raw pointers, and a parent destroyed first clears the pointers
 * back to it. Ending runs from the inside out: cursors, transaction, statement handles,
 * attachment.
 */
#include "db/firebird.h"

#include "db/fb_impl.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <memory>

namespace db {

namespace {

constexpr int kPageSize = 8192;
constexpr int kDialect = SQL_DIALECT_V6;
// A server that does not answer the attachment ends the wait with the database failure instead of
// the client library's own, much longer, limit.
constexpr int kConnectTimeoutSeconds = 30;

// Read committed, seeing the latest committed versions; a row locked by another workstation is
// an immediate error rather than a wait, since our single thread could otherwise wait on itself.
constexpr std::array<unsigned char, 5> kTransactionParameters = {
    isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
// Must have as many items as kTransactionParameters: start() picks one of the two in a conditional
// expression, which needs both arrays to be of the same type.
constexpr std::array<unsigned char, 5> kReadOnlyParameters = {
    isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};

// Case does not matter, so "iso8859_1" passes too. attach() runs this before it calls the client
// library.
void checkCharset(const QString& charset) {
    if (charset.compare(QLatin1StringView(kCharsetIso8859_1), Qt::CaseInsensitive) != 0 &&
        charset.compare(QLatin1StringView(kCharsetNone), Qt::CaseInsensitive) != 0) {
        throw Error(QStringLiteral("O CONJUNTO DE CARACTERES %1 NÃO É SUPORTADO; USE %2 OU %3.")
                        .arg(charset, QLatin1StringView(kCharsetIso8859_1),
                             QLatin1StringView(kCharsetNone)));
    }
}

// A connection or transaction moved into another object is left empty: using it is an error of
// the program, said plainly rather than followed into a null pointer.
constexpr auto kConnection = "A CONEXÃO";
constexpr auto kTransaction = "A TRANSAÇÃO";

// Turns the null pointer left by a move into an Error. The noun in what goes through fromUtf8
// because it holds accented letters.
template <class Impl> Impl& usable(const std::unique_ptr<Impl>& d, const char* what) {
    if (!d) {
        throw Error(QStringLiteral("%1 FOI MOVIDA PARA OUTRO OBJETO E NÃO PODE MAIS SER USADA.")
                        .arg(QString::fromUtf8(what)));
    }
    return *d;
}

// Takes the pointer out of the list without deleting the object; an item that is not listed
// changes nothing.
template <class T> void erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

// Server "srv", port 3050 and database "/d/a.fdb" give "srv/3050:/d/a.fdb"; the port is written
// even when it is the default.
QString ConnectionParams::connectionString() const {
    if (server.isEmpty()) {
        return database;
    }
    return QStringLiteral("%1/%2:%3").arg(server).arg(port).arg(database);
}

// With server "srv" and database "/d/a.fdb", port 3050 gives "srv:/d/a.fdb" and port 3051 gives
// "srv/3051:/d/a.fdb". Without a server the port is left out and the colon stays.
QString ConnectionParams::location() const {
    const QString where =
        port == kDefaultPort || server.isEmpty() ? server : server + u'/' + QString::number(port);
    return where + u':' + database;
}

// ---- Connection::Impl

Connection::Impl::Impl(Connection* owner_, ConnectionParams params_)
    : owner(owner_), params(std::move(params_)) {}

// Transaction objects may outlive the connection. Clearing their conn makes a later start() raise
// an Error and keeps their destructor from touching this list.
Connection::Impl::~Impl() {
    const fb::CallWatch watch(watched());
    endTransactions();
    handle.reset(); // detached, or released when that fails: nothing to tell while tearing down
    for (Transaction::Impl* transaction : transactions) {
        transaction->conn = nullptr;
    }
}

// Shared by connect() and createDatabase(): on an open connection the first returns quietly and
// the second raises, since a new database cannot take the place of the attached one.
void Connection::Impl::attach(bool create) {
    if (handle) {
        if (create) {
            throw Error(QStringLiteral("A CONEXÃO JÁ ESTÁ ABERTA."));
        }
        return;
    }
    checkCharset(params.charset);
    // Checked only for the embedded engine, because QFileInfo looks at this machine's disk and a
    // path given with a server belongs to the server.
    if (create && params.server.isEmpty() && QFileInfo::exists(params.database)) {
        throw Error(QStringLiteral("O BANCO DE DADOS \"%1\" JÁ EXISTE.").arg(params.database));
    }
    fb::guarded([&] {
        auto* st = status.get();
        const fb::Held<Firebird::IXpbBuilder> dpb(
            fb::util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0));
        if (!params.user.isEmpty()) {
            dpb->insertString(st, isc_dpb_user_name, params.user.toUtf8().constData());
        }
        if (!params.password.isEmpty()) {
            dpb->insertString(st, isc_dpb_password, params.password.toUtf8().constData());
        }
        // toLatin1 loses nothing here: checkCharset has let through only two plain ASCII names.
        dpb->insertString(st, isc_dpb_lc_ctype, params.charset.toLatin1().constData());
        if (!params.server.isEmpty()) {
            dpb->insertInt(st, isc_dpb_connect_timeout, kConnectTimeoutSeconds);
        }
        if (create) {
            dpb->insertInt(st, isc_dpb_page_size, kPageSize);
            // The new database's default is fixed and does not follow params.charset, so a
            // connection speaking NONE still creates an ISO8859_1 database.
            dpb->insertString(st, isc_dpb_set_db_charset, kCharsetIso8859_1);
            dpb->insertInt(st, isc_dpb_sql_dialect, kDialect);
        }
        const QByteArray where = QFile::encodeName(params.connectionString());
        const fb::Held<Firebird::IProvider> provider(fb::master()->getDispatcher());
        // Length and buffer are read after the last insert, so that they cover every item put in
        // above.
        const unsigned length = dpb->getBufferLength(st);
        const unsigned char* buffer = dpb->getBuffer(st);
        // The handle is set only once the call has returned. A failure leaves it empty,
        // connected() stays false and the caller may try again.
        handle.reset(create ? provider->createDatabase(st, where.constData(), length, buffer)
                            : provider->attachDatabase(st, where.constData(), length, buffer));
    });
}

// Raises instead of returning null, so callers use the result unchecked. The handle keeps
// ownership; the pointer must not be kept past disconnect() or drop().
Firebird::IAttachment* Connection::Impl::attachment() {
    if (!handle) {
        throw Error(QStringLiteral("NÃO HÁ CONEXÃO COM O BANCO DE DADOS \"%1\".")
                        .arg(params.connectionString()));
    }
    return handle.get();
}

// The attachment to hand to CallWatch: null for the embedded engine and also while disconnected.
Firebird::IAttachment* Connection::Impl::watched() const {
    return params.server.isEmpty() ? nullptr : handle.get();
}

// Each transaction ends before its statements' handles are freed, and all of it must happen while
// the attachment is still there. The objects stay in their lists, so a transaction can be started
// again after a new connect().
void Connection::Impl::endTransactions() {
    for (Transaction::Impl* transaction : transactions) {
        transaction->end();
        for (Statement::Impl* statement : transaction->statements) {
            statement->freeHandle();
        }
    }
}

// Does nothing without an attachment, so it may be called twice, unlike drop(), which raises.
void Connection::Impl::disconnect() {
    if (!handle) {
        return;
    }
    const fb::CallWatch watch(watched());
    endTransactions();
    fb::endAlways(handle, [&](Firebird::IAttachment* attached) { attached->detach(status.get()); });
}

void Connection::Impl::drop() {
    attachment(); // raises when not connected
    endTransactions();
    fb::endWith(handle,
                [&](Firebird::IAttachment* attached) { attached->dropDatabase(status.get()); });
}

// ---- Transaction::Impl

Transaction::Impl::Impl(Connection::Impl* connection_) : conn(connection_) {
    // Lets the connection end this transaction when it disconnects or is destroyed; the destructor
    // takes the entry out again.
    conn->transactions.push_back(this);
}

// end() goes first because it closes cursors through the statement list. Statements that live on
// then lose their link to this object.
Transaction::Impl::~Impl() {
    end();
    for (Statement::Impl* statement : statements) {
        statement->tra = nullptr;
    }
    if (conn) {
        erase(conn->transactions, this);
    }
}

Connection::Impl& Transaction::Impl::connection() {
    if (!conn) {
        throw Error(QStringLiteral("A CONEXÃO DESTA TRANSAÇÃO FOI DESTRUÍDA."));
    }
    return *conn;
}

Firebird::ITransaction* Transaction::Impl::active() {
    if (!handle) {
        throw Error(QStringLiteral("A TRANSAÇÃO NÃO ESTÁ ATIVA."));
    }
    return handle.get();
}

// Checks for a running transaction first, then for a live connection and an open attachment, each
// raising its own Error. The handle is filled only on success, so a failed start leaves the
// transaction inactive.
void Transaction::Impl::start() {
    if (handle) {
        throw Error(QStringLiteral("A TRANSAÇÃO JÁ ESTÁ ATIVA."));
    }
    Firebird::IAttachment* attachment = connection().attachment();
    const fb::CallWatch watch(connection().watched());
    const auto& parameters =
        access == Transaction::Access::ReadOnly ? kReadOnlyParameters : kTransactionParameters;
    handle.reset(fb::guarded([&] {
        return attachment->startTransaction(status.get(), static_cast<unsigned>(parameters.size()),
                                            parameters.data());
    }));
}

// active() raises when nothing was started. The retaining form returns early and leaves the handle
// and the cursors as they are, so work goes on in the same transaction.
void Transaction::Impl::commit(bool retaining) {
    Firebird::ITransaction* transaction = active();
    const fb::CallWatch watch(connection().watched());
    if (retaining) {
        fb::guarded([&] { transaction->commitRetaining(status.get()); });
        return;
    }
    // A full commit ends the cursors on the server, so the statements close theirs while the
    // transaction still exists.
    closeCursors();
    fb::endWith(handle, [&](Firebird::ITransaction* ending) { ending->commit(status.get()); });
}

void Transaction::Impl::rollback(bool retaining) {
    if (!handle) {
        return; // nothing to undo: a failure handler may roll back what never started
    }
    const fb::CallWatch watch(conn ? conn->watched() : nullptr);
    if (retaining) {
        fb::guarded([&] { handle->rollbackRetaining(status.get()); });
        return;
    }
    closeCursors();
    fb::endWith(handle, [&](Firebird::ITransaction* ending) { ending->rollback(status.get()); });
}

// Must not throw, since the destructor calls it. On an inactive transaction it still closes
// cursors, and resetting the empty handle changes nothing.
void Transaction::Impl::end() noexcept {
    const fb::CallWatch watch(conn && handle ? conn->watched() : nullptr);
    closeCursors();
    handle.reset(); // rolled back, or released for the server to end with the attachment
}

void Transaction::Impl::closeCursors() noexcept {
    for (Statement::Impl* statement : statements) {
        statement->closeCursor();
    }
}

// ---- Connection

Connection::Connection() : Connection(ConnectionParams{}) {}

// The implementation keeps a pointer to this public object so that Transaction::connection() can
// return it; both move operations must therefore set it again.
Connection::Connection(ConnectionParams params)
    : d_(std::make_unique<Impl>(this, std::move(params))) {}

Connection::~Connection() = default;

// Without the new owner, Transaction::connection() would return the emptied object. d_ is null
// when other had itself been moved from.
Connection::Connection(Connection&& other) noexcept : d_(std::move(other.d_)) {
    if (d_) {
        d_->owner = this;
    }
}

// The implementation held until now is destroyed here: its active transactions roll back and are
// left without a connection.
Connection& Connection::operator=(Connection&& other) noexcept {
    d_ = std::move(other.d_);
    if (d_) {
        d_->owner = this;
    }
    return *this;
}

const ConnectionParams& Connection::params() const {
    return usable(d_, kConnection).params;
}

// A moved-from object passes the first test, because connected() is false for it, and is then
// refused by impl().
void Connection::setParams(ConnectionParams params) {
    if (connected()) {
        throw Error(QStringLiteral("OS PARÂMETROS DE UMA CONEXÃO ABERTA NÃO MUDAM."));
    }
    impl().params = std::move(params);
}

void Connection::connect() {
    impl().attach(false);
}
void Connection::disconnect() {
    impl().disconnect();
}
bool Connection::connected() const {
    return d_ && d_->handle != nullptr;
}
void Connection::createDatabase() {
    impl().attach(true);
}
void Connection::dropDatabase() {
    impl().drop();
}

// The statement is declared after its transaction, so it is destroyed first.
void Connection::execute(const QString& sql, const QVariantMap& params) {
    Transaction transaction(*this);
    Statement statement(transaction, sql);
    statement.bindAll(params);
    statement.execute();
    transaction.commit(); // on any failure the transaction rolls back as it goes out of scope
}

int Connection::attachmentCount() {
    static constexpr std::array<unsigned char, 2> items = {isc_info_user_names, isc_info_end};
    Firebird::IAttachment* attachment = impl().attachment();
    std::vector<unsigned char> buffer(1024);
    for (;;) {
        fb::guarded([&] {
            attachment->getInfo(impl().status.get(), items.size(), items.data(),
                                static_cast<unsigned>(buffer.size()), buffer.data());
        });
        // One isc_info_user_names entry per attachment: tag, 2-byte length, then the name.
        int count = 0;
        // The loop needs three bytes for a tag and its length. An end marker nearer the end of the
        // buffer stops it too, and the test after the loop still finds it.
        std::size_t i = 0;
        while (i + 3 <= buffer.size() && buffer[i] != isc_info_end &&
               buffer[i] != isc_info_truncated) {
            if (buffer[i] == isc_info_user_names) {
                ++count;
            }
            // The length comes low byte first: 2C 01 is 0x012C, or 300, so the step is 303 bytes
            // to the next tag.
            i += 3 + (buffer[i + 1] | static_cast<std::size_t>(buffer[i + 2]) << 8);
        }
        if (i < buffer.size() && buffer[i] == isc_info_end) {
            return count;
        }
        // The buffer grows from 1024 to 8192, then 65536 and so on, and the count starts again
        // from zero on each pass.
        buffer.resize(buffer.size() * 8); // truncated: ask again with room for every entry
    }
}

// Gives 0 when there is no row or the part before the first dot is not a number. The transaction
// has only read, so it is left to roll back at the end of the scope.
int Connection::engineMajorVersion() {
    Transaction transaction(*this);
    const auto version = scalar(
        transaction,
        QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"));
    return version ? version->toString().section(u'.', 0, 0).toInt() : 0;
}

Connection::Impl& Connection::impl() {
    return usable(d_, kConnection);
}

// ---- Transaction

Transaction::Transaction(Connection& connection, bool startNow)
    : d_(std::make_unique<Impl>(&connection.impl())) {
    // With startNow false the transaction is registered but inactive until start(). If starting
    // fails here, d_ is destroyed and takes itself off the connection's list.
    if (startNow) {
        d_->start();
    }
}

Transaction::Transaction(Connection& connection, Access access)
    : d_(std::make_unique<Impl>(&connection.impl())) {
    // Has to be set before start(), which reads it to choose the parameters. It stays set, so
    // later restarts use the same access.
    d_->access = access;
    d_->start();
}

Transaction::~Transaction() = default;
Transaction::Transaction(Transaction&&) noexcept = default;
// Statements and the connection point to the implementation, not to this object, so the default
// move needs no relinking. Assigning over an active transaction rolls it back, as its
// implementation is destroyed.
Transaction& Transaction::operator=(Transaction&&) noexcept = default;

void Transaction::start() {
    impl().start();
}
void Transaction::commit() {
    impl().commit(false);
}
void Transaction::commitRetaining() {
    impl().commit(true);
}
// Like an inactive transaction, a moved-from one has nothing to undo.
void Transaction::rollback() {
    if (d_) {
        d_->rollback(false);
    }
}
void Transaction::rollbackRetaining() {
    if (d_) {
        d_->rollback(true);
    }
}
bool Transaction::active() const {
    return d_ && d_->handle != nullptr;
}
// Goes through the implementation's owner pointer, so it finds the Connection even after that was
// moved. Raises when this transaction was moved from or its connection destroyed.
Connection& Transaction::connection() const {
    return *usable(d_, kTransaction).connection().owner;
}
Transaction::Impl& Transaction::impl() {
    return usable(d_, kTransaction);
}

std::optional<QVariant> scalar(Transaction& transaction, const QString& sql,
                               const QVariantMap& params) {
    Statement statement(transaction, sql);
    return scalar(statement, params);
}

// nullopt means no row at all; a first row holding NULL gives a filled optional with a null
// QVariant. The value is taken before close(), while the cursor is still on its row.
std::optional<QVariant> scalar(Statement& statement, const QVariantMap& params) {
    statement.bindAll(params);
    statement.execute();
    std::optional<QVariant> value;
    if (statement.next())
        value = statement.value(0);
    statement.close();
    return value;
}

} // namespace db
