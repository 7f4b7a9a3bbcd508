/*
 * Runs one prepared statement through its life: prepare once, bind, execute, then fetch rows with
 * next and read their columns. Bound values are converted straight into the input message, apart
 * from blobs, whose bytes wait until execute writes them and puts their ids in the message. Rows
 * arrive in a single output buffer that each fetch overwrites. Statement is a thin shell that
 * checks its arguments and passes calls on to Impl, which registers with its transaction and needs
 * that transaction and its connection alive to run.
 */
#include "db/fb_blob.h"
#include "db/fb_impl.h"
#include "db/fb_sql.h"
#include "db/fb_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace db {

namespace {

Column describeColumn(Firebird::ThrowStatusWrapper* st, Firebird::IMessageMetadata* meta,
                      const fb::Field& field, unsigned i) {
    Column column;
    column.field = fb::decodeLatin1(meta->getField(st, i), -1);
    column.name = fb::decodeLatin1(meta->getAlias(st, i), -1);
    // An expression may have no alias, and then the field name stands in, so lookups by name have
    // something to match.
    if (column.name.isEmpty()) {
        column.name = column.field;
    }
    column.relation = fb::decodeLatin1(meta->getRelation(st, i), -1);
    column.sqlType = static_cast<int>(field.type);
    column.scale = field.scale;
    column.length = static_cast<int>(field.length);
    // The nullable bit was stripped from field.type, so it has to be asked of the metadata again.
    column.nullable = meta->isNullable(st, i);
    return column;
}

} // namespace

// ---- Statement::Impl

Statement::Impl::Impl(Transaction::Impl* transaction_, const QString& sql) : tra(transaction_) {
    // Registration comes after prepare because a constructor that throws runs no destructor, and
    // the transaction would be left with a pointer to a dead object.
    prepare(sql); // on failure the holders free what it got
    tra->statements.push_back(this);
}

Statement::Impl::~Impl() {
    freeHandle();
    // tra is null once the transaction is gone, and then there is no list to leave.
    if (tra) {
        tra->statements.erase(std::remove(tra->statements.begin(), tra->statements.end(), this),
                              tra->statements.end());
    }
}

Transaction::Impl& Statement::Impl::transaction() const {
    if (!tra) {
        throw Error(QStringLiteral("A TRANSAÇÃO DESTE COMANDO FOI DESTRUÍDA."));
    }
    return *tra;
}

const QString& Statement::Impl::charset() const {
    return transaction().connection().params.charset;
}

// Parses the names, prepares the statement on the server and sizes both message buffers from its
// metadata. It then builds the tables that lead from a name to its input fields. It needs a
// connected attachment and a started transaction, and throws without them.
void Statement::Impl::prepare(const QString& sql) {
    const fb::NamedSql parsed = fb::parseNamedParameters(sql);
    Transaction::Impl& t = transaction();
    Firebird::IAttachment* attachment = t.connection().attachment();
    Firebird::ITransaction* transaction = t.active();
    const QByteArray text = fb::encodeLatin1(parsed.sql, charset(), u"COMANDO", u"SQL");
    auto* st = status.get();
    const fb::CallWatch watch(t.connection().watched());
    fb::guarded([&] {
        handle.reset(attachment->prepare(st, transaction, static_cast<unsigned>(text.size()),
                                         text.constData(), SQL_DIALECT_V6,
                                         Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        const unsigned type = handle->getType(st);
        isQuery = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
        inMeta.reset(handle->getInputMetadata(st));
        outMeta.reset(handle->getOutputMetadata(st));
        inFields = fb::describeFields(st, inMeta.get());
        outFields = fb::describeFields(st, outMeta.get());
        // The buffers keep this size for the statement's whole life, so the offsets in inFields
        // and outFields stay valid over all executions.
        inBuffer.assign(inMeta->getMessageLength(st), 0);
        outBuffer.assign(outMeta->getMessageLength(st), 0);
        for (unsigned i = 0; i < outFields.size(); ++i) {
            columns.push_back(describeColumn(st, outMeta.get(), outFields[i], i));
        }
    });
    // A bare ? in the SQL reaches the server but gets no entry in marker, so the counts differ.
    // The check must come before the loop below, which uses one index for both lists.
    if (inFields.size() != parsed.marker.size()) {
        throw Error(QStringLiteral("O COMANDO TEM PARÂMETROS SEM NOME (\"?\"); DÊ A CADA UM UM "
                                   "NOME (:NOME)."));
    }
    names = parsed.names;
    places.resize(static_cast<std::size_t>(names.size()));
    for (std::size_t i = 0; i < parsed.marker.size(); ++i) {
        // For "A = :X OR B = :X" the markers are 0, 0 and places[0] becomes {0, 1}, so a single
        // bind fills both fields.
        places[static_cast<std::size_t>(parsed.marker[i])].push_back(static_cast<unsigned>(i));
        if (inFields[i].isBlob()) {
            blobFields.push_back(static_cast<unsigned>(i));
        }
    }
    bound.assign(places.size(), false);
    blobs.resize(inFields.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        nameIndex.insert(names[i].toUpper(), static_cast<int>(i));
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columnIndex.insert(columns[i].name.toUpper(), static_cast<int>(i)); // first one wins
    }
}

// Tries the expected next name, then the name as given, then its upper-case form. The keys are
// upper case, so a caller who writes names that way saves the conversion.
int Statement::Impl::parameterIndex(const QString& name) const {
    if (nextName < names.size() && names[nextName] == name) {
        return nextName; // one comparison instead of a hash lookup, row after row
    }
    auto found = nameIndex.constFind(name);
    if (found == nameIndex.cend()) {
        found = nameIndex.constFind(name.toUpper());
        if (found == nameIndex.cend()) {
            throw Error(QStringLiteral("O COMANDO NÃO TEM O PARÂMETRO %1.").arg(name));
        }
    }
    return *found;
}

void Statement::Impl::bind(int parameter, const QVariant& value) {
    const auto index = static_cast<std::size_t>(parameter);
    const QString& name = names.at(parameter);
    const bool null = value.isNull();
    // A name used several times is converted once for each place, since the fields may differ in
    // type and width. With cutting on, a long text can therefore leave more than one record.
    for (const unsigned i : places[index]) {
        const fb::Field& field = inFields[i];
        if (null) {
            // Bytes kept in blobs from an earlier value may stay, because execute skips blob
            // fields whose indicator is null.
            fb::setNull(field, inBuffer.data(), true);
        } else if (field.isBlob()) {
            blobs[i] = fb::blobBytes(field, value, charset(), name);
            fb::setNull(field, inBuffer.data(), false);
        } else {
            fb::writeValue(field, inBuffer.data(), value, charset(), name,
                           cutting ? &cuts : nullptr);
        }
    }
    // Set only after all places took the value. When a conversion throws, the places before it
    // already hold the new value.
    bound[index] = true;
    // After the last parameter the guess returns to the first one, ready for the next row.
    nextName = parameter + 1 < names.size() ? parameter + 1 : 0;
}

// Checks that the statement can run, ends the previous result, writes the blobs and then runs it.
// The bindings stay in force afterwards, so a second call sends the same values unless they are
// bound again or cleared.
void Statement::Impl::execute() {
    if (!handle) {
        throw Error(QStringLiteral("O COMANDO FOI DESCARTADO COM A SUA CONEXÃO."));
    }
    Transaction::Impl& t = transaction();
    Firebird::IAttachment* attachment = t.connection().attachment();
    Firebird::ITransaction* transaction = t.active();
    // The earlier cursor has to go first: there is one output buffer, and a failure further down
    // must not leave the old row readable.
    closeCursor();
    for (std::size_t i = 0; i < bound.size(); ++i) {
        if (!bound[i]) {
            throw Error(QStringLiteral("O PARÂMETRO %1 NÃO RECEBEU VALOR.")
                            .arg(names[static_cast<qsizetype>(i)]));
        }
    }
    auto* st = status.get();
    const fb::CallWatch watch(t.connection().watched());
    fb::guarded([&] {
        for (const unsigned i : blobFields) {
            const fb::Field& field = inFields[i];
            // The message carries only a blob's id, so the contents are written first, in the same
            // transaction, and the id is copied into the field. This happens anew at each
            // execution, from the bytes that bind kept.
            if (!fb::isNull(field, inBuffer.data())) {
                const ISC_QUAD id = fb::writeBlob(st, attachment, transaction, blobs[i]);
                std::memcpy(inBuffer.data() + field.offset, &id, sizeof id);
            }
        }
        if (isQuery) {
            cursor.reset(handle->openCursor(st, transaction, inMeta.get(), inBuffer.data(),
                                            outMeta.get(), 0));
        } else {
            // Without output fields no output metadata is passed. With them, the single row is
            // already in outBuffer when the call returns, and pendingRow lets next hand it out.
            handle->execute(st, transaction, inMeta.get(), inBuffer.data(),
                            outFields.empty() ? nullptr : outMeta.get(), outBuffer.data());
            pendingRow = !outFields.empty();
        }
    });
}

// Moves to the next row and tells whether there is one. A cursor fetches into outBuffer, while the
// single row of a statement without a cursor is given once, so the second call returns false.
// Before execute, or after close, the answer is false as well.
bool Statement::Impl::next() {
    if (cursor) {
        // A transaction or connection that is gone gives a null here instead of the error that
        // transaction() would raise.
        const fb::CallWatch watch(tra && tra->conn ? tra->conn->watched() : nullptr);
        onRow = fb::guarded([&] {
            return cursor->fetchNext(status.get(), outBuffer.data()) ==
                   Firebird::IStatus::RESULT_OK;
        });
    } else {
        onRow = pendingRow;
        pendingRow = false;
    }
    return onRow;
}

// Holds the checks that value relies on too: without a current row, outBuffer contains zeros or
// the remains of an earlier one, and outFields is indexed without a check of its own.
bool Statement::Impl::isNull(int column) const {
    if (!onRow) {
        throw Error(QStringLiteral("O COMANDO NÃO ESTÁ SOBRE UMA LINHA."));
    }
    if (column < 0 || static_cast<std::size_t>(column) >= outFields.size()) {
        throw Error(QStringLiteral("O COMANDO NÃO TEM A COLUNA %1.").arg(column));
    }
    return fb::isNull(outFields[static_cast<std::size_t>(column)], outBuffer.data());
}

QVariant Statement::Impl::value(int column) {
    if (isNull(column)) {
        return {};
    }
    const fb::Field& field = outFields[static_cast<std::size_t>(column)];
    if (!field.isBlob()) {
        return fb::readValue(field, outBuffer.data());
    }
    // The row holds just the blob's id, so the contents are fetched now, on each call. This needs
    // the transaction still active, whereas other columns are read from the buffer alone.
    ISC_QUAD id;
    std::memcpy(&id, outBuffer.data() + field.offset, sizeof id);
    Transaction::Impl& t = transaction();
    Firebird::IAttachment* attachment = t.connection().attachment();
    Firebird::ITransaction* transaction = t.active();
    const QByteArray bytes =
        fb::guarded([&] { return fb::readBlob(status.get(), attachment, transaction, id); });
    return fb::blobValue(field, bytes);
}

void Statement::Impl::closeCursor() noexcept {
    pendingRow = false;
    onRow = false;
    cursor.reset(); // released when already closed by the end of its transaction
}

void Statement::Impl::freeHandle() noexcept {
    // The cursor was opened from this statement, so it is closed before the statement is freed.
    closeCursor();
    handle.reset();
}

// ---- Statement

Statement::Statement(Transaction& transaction, const QString& sql)
    : d_(std::make_unique<Impl>(&transaction.impl(), sql)) {}

// These are defaulted here, where Impl is a complete type, as unique_ptr needs to delete it. A
// move passes on the pointer and leaves Impl at its address, so the one registered with the
// transaction stays valid.
Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

Statement::Impl& Statement::impl() const {
    if (!d_) {
        throw Error(
            QStringLiteral("O COMANDO FOI MOVIDO PARA OUTRO OBJETO E NÃO PODE MAIS SER USADO."));
    }
    return *d_;
}

QStringList Statement::parameterNames() const {
    return impl().names;
}

Statement& Statement::bind(const QString& name, const QVariant& value) {
    impl().bind(impl().parameterIndex(name), value);
    return *this;
}

int Statement::parameterIndex(const QString& name) const {
    return impl().parameterIndex(name);
}

Statement& Statement::bind(int parameter, const QVariant& value) {
    // Impl::bind indexes its tables without a check, so a number from outside is tested here.
    if (parameter < 0 || parameter >= impl().names.size()) {
        throw Error(QStringLiteral("O COMANDO NÃO TEM O PARÂMETRO DE NÚMERO %1.").arg(parameter));
    }
    impl().bind(parameter, value);
    return *this;
}

Statement& Statement::bindAll(const QVariantMap& values) {
    // Goes in the map's key order, not the order of the SQL. An unknown name throws, and the
    // values before it remain bound.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        bind(it.key(), it.value());
    }
    return *this;
}

void Statement::cutLongTexts(bool on) {
    impl().cutting = on;
}

std::vector<TextCut> Statement::takeTextCuts() {
    // Hands over the records and leaves the list empty, so the next call reports only later cuts.
    return std::exchange(impl().cuts, {});
}

void Statement::clearBindings() {
    // The input buffer keeps its old contents, but execute refuses to run until each parameter is
    // bound again.
    std::fill(impl().bound.begin(), impl().bound.end(), false);
    std::fill(impl().blobs.begin(), impl().blobs.end(), QByteArray());
}

void Statement::execute() {
    impl().execute();
}
bool Statement::next() {
    return impl().next();
}
void Statement::close() {
    impl().closeCursor();
}

const std::vector<Column>& Statement::columns() const {
    return impl().columns;
}

int Statement::columnIndex(const QString& name) const {
    // An unknown name gives -1, which value(name) turns into an error.
    return impl().columnIndex.value(name.toUpper(), -1);
}

QVariant Statement::value(int index) const {
    return impl().value(index);
}

QVariant Statement::value(const QString& name) const {
    const int index = columnIndex(name);
    if (index < 0) {
        throw Error(QStringLiteral("O COMANDO NÃO TEM A COLUNA %1.").arg(name));
    }
    return impl().value(index);
}

bool Statement::isNull(int index) const {
    return impl().isNull(index);
}

qint64 Statement::affectedRows() const {
    Impl& d = impl();
    if (!d.handle) {
        throw Error(QStringLiteral("O COMANDO FOI DESCARTADO COM A SUA CONEXÃO."));
    }
    // Asked only when wanted: over the network it is one more round trip.
    return fb::guarded(
        [&] { return static_cast<qint64>(d.handle->getAffectedRecords(d.status.get())); });
}

} // namespace db
