/*
 * Generates the same act rows in two forms: values to bind and script text to run. A single column
 * table drives the CREATE TABLE text, the name list, the INSERT and the value generator, so their
 * column order agrees. Rows are filled cell by cell from arithmetic on row and column numbers, so
 * every run gets equal data. The script builder takes those rows and turns each value into an SQL
 * literal according to the type it holds.
 */
#include "act_rows.h"

#include "db/decimal.h"

#include <QDate>
#include <QTime>

namespace bench {

namespace {

enum class Kind { Id, Integer, Text, Date, Time, Money, Flag };

struct ActColumn {
    const char* name;
    const char* type;
    Kind kind;
    // Read only for Text, where valueOf cuts the string to it. Keep it equal to the VARCHAR width:
    // a larger number lets through text the column can't hold, and a Text entry left at 0 gives
    // empty strings.
    int length = 0;
};

// The order of the entries is a contract: a value's position in a Row is its column's position
// here. Inserting an entry also shifts the seeds of the columns after it, and so their data.
const std::vector<ActColumn>& columns() {
    static const std::vector<ActColumn> specs = {
        {"ID_ATO", "INTEGER NOT NULL PRIMARY KEY", Kind::Id},
        {"ID_PEDIDO", "INTEGER", Kind::Integer},
        {"ID_NATUREZA", "INTEGER", Kind::Integer},
        {"NU_ATO", "VARCHAR(10)", Kind::Text, 10},
        {"NU_LIVRO", "VARCHAR(10)", Kind::Text, 10},
        {"NU_FOLHA", "VARCHAR(10)", Kind::Text, 10},
        {"NU_PROTOCOLO", "INTEGER", Kind::Integer},
        {"DS_NATUREZA", "VARCHAR(60)", Kind::Text, 60},
        {"DT_ATO", "DATE", Kind::Date},
        {"HR_ATO", "TIME", Kind::Time},
        {"DT_PEDIDO", "DATE", Kind::Date},
        {"HR_PEDIDO", "TIME", Kind::Time},
        {"DT_ENTREGA", "DATE", Kind::Date},
        {"NM_REQUERENTE", "VARCHAR(100)", Kind::Text, 100},
        {"NU_CPF_CNPJ", "VARCHAR(14)", Kind::Text, 14},
        {"NM_OUTORGANTE", "VARCHAR(100)", Kind::Text, 100},
        {"NM_OUTORGADO", "VARCHAR(100)", Kind::Text, 100},
        {"TP_LOGRADOURO", "VARCHAR(10)", Kind::Text, 10},
        {"DS_LOGRADOURO", "VARCHAR(80)", Kind::Text, 80},
        {"NU_LOGRADOURO", "VARCHAR(10)", Kind::Text, 10},
        {"DS_COMPLEMENTO", "VARCHAR(20)", Kind::Text, 20},
        {"DS_BAIRRO", "VARCHAR(40)", Kind::Text, 40},
        {"DS_CIDADE", "VARCHAR(40)", Kind::Text, 40},
        {"NU_MATRICULA", "VARCHAR(20)", Kind::Text, 20},
        {"NU_RGI", "VARCHAR(50)", Kind::Text, 50},
        {"EMOLUMENTOS", "NUMERIC(18,2)", Kind::Money},
        {"FETJ", "NUMERIC(18,2)", Kind::Money},
        {"FUNDPERJ", "NUMERIC(18,2)", Kind::Money},
        {"FUNPERJ", "NUMERIC(18,2)", Kind::Money},
        {"FUNARPEN", "NUMERIC(18,2)", Kind::Money},
        {"PMCMV", "NUMERIC(18,2)", Kind::Money},
        {"FUNPGALERJ", "NUMERIC(18,2)", Kind::Money},
        {"FUNPGT", "NUMERIC(18,2)", Kind::Money},
        {"ISS", "NUMERIC(18,2)", Kind::Money},
        {"TOTAL", "NUMERIC(18,2)", Kind::Money},
        {"NU_SELO", "VARCHAR(10)", Kind::Text, 10},
        {"NU_ALEATORIO", "VARCHAR(3)", Kind::Text, 3},
        {"ATO_GRATUITO", "CHAR(1)", Kind::Flag},
        {"URGENTE", "CHAR(1)", Kind::Flag},
        {"EXIGENCIA", "CHAR(1)", Kind::Flag},
        {"QT_PAGINAS", "INTEGER", Kind::Integer},
    };
    return specs;
}

const QStringList kWords = {
    QStringLiteral("José da Conceição"), QStringLiteral("Avenida Atlântica"),
    QStringLiteral("Copacabana"),        QStringLiteral("Compra e venda"),
    QStringLiteral("Maria Antônia"),     QStringLiteral("Niterói"),
    QStringLiteral("Rua São Clemente"),  QStringLiteral("Botafogo"),
};

QVariant valueOf(const ActColumn& actColumn, int row, int column) {
    // Row 2, column 3 (NU_ATO) gives 62 + 21 = 83. That picks word 83 % 8 = 3, makes "Compra e
    // venda 83" and cuts it to the 10 characters "Compra e v". Row 1 gives 52, a multiple of 13,
    // so that cell is empty.
    const int seed = row * 31 + column * 7;
    switch (actColumn.kind) {
    case Kind::Id:
        return row;
    case Kind::Integer:
        return seed % 100000;
    case Kind::Text:
        if (seed % 13 == 0) {
            return {}; // some optional columns are empty
        }
        return QStringLiteral("%1 %2")
            .arg(kWords[seed % kWords.size()])
            .arg(seed)
            .left(actColumn.length);
    case Kind::Date:
        return QDate(2020, 1, 1).addDays(seed % 1500);
    case Kind::Time:
        // The product is an int, so seed has to stay below about 2.15 million, which is reached
        // near row 69,000.
        return QTime::fromMSecsSinceStartOfDay((seed * 997) % 86400000);
    case Kind::Money:
        // The cast comes before the multiplication, so the product is computed in 64 bits.
        return QVariant::fromValue(db::Decimal((static_cast<qint64>(seed) * 1237) % 10000000, 2));
    case Kind::Flag:
        return seed % 3 == 0 ? QStringLiteral("S") : QStringLiteral("N");
    }
    return {};
}

QString literal(const QVariant& value) {
    // Tested before any type, because the empty cells from valueOf are invalid QVariants and match
    // none of the cases below.
    if (value.isNull()) {
        return QStringLiteral("NULL");
    }
    // Decimal is a registered custom type without a QMetaType enumerator, so it can't be a case
    // label in the switch.
    if (value.metaType() == QMetaType::fromType<db::Decimal>()) {
        return value.value<db::Decimal>().toString();
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        // Quotes inside the text are doubled, as SQL requires; a single one would end the literal
        // early.
        return QLatin1Char('\'') + value.toString().replace(u'\'', QStringLiteral("''")) +
               QLatin1Char('\'');
    case QMetaType::QDate:
        // In a Qt date format two quotes in a row print one quote, so the result already carries
        // its SQL quotes: '2020-01-01'.
        return value.toDate().toString(QStringLiteral("''yyyy-MM-dd''"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("''HH:mm:ss.zzz''"));
    default:
        return value.toString();
    }
}

} // namespace

QString createActTable() {
    QStringList definitions;
    for (const ActColumn& actColumn : columns()) {
        definitions.append(QStringLiteral("%1 %2").arg(QLatin1StringView(actColumn.name),
                                                       QLatin1StringView(actColumn.type)));
    }
    return QStringLiteral("CREATE TABLE ATO (%1)").arg(definitions.join(QStringLiteral(", ")));
}

QStringList actColumns() {
    QStringList names;
    for (const ActColumn& actColumn : columns()) {
        names.append(QLatin1StringView(actColumn.name));
    }
    return names;
}

QString insertAct() {
    const QStringList names = actColumns();
    // The template supplies the first colon and the separator supplies the others. The parameter
    // names are the column names, which lets callers bind with the strings from actColumns.
    return QStringLiteral("INSERT INTO ATO (%1) VALUES (:%2)")
        .arg(names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :")));
}

std::vector<Row> actRows(int count) {
    std::vector<Row> rows;
    // count must not be negative: the cast would turn it into a huge size. Zero gives an empty
    // vector.
    rows.reserve(static_cast<std::size_t>(count));
    for (int id = 1; id <= count; ++id) {
        Row row;
        int column = 0;
        for (const ActColumn& actColumn : columns()) {
            row.push_back(valueOf(actColumn, id, column++));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QByteArray isqlScript(const std::vector<Row>& rows) {
    // The values carry no names in the script, so each row must hold one value per column in this
    // same order.
    const QString head = QStringLiteral("INSERT INTO ATO (%1) VALUES (")
                             .arg(actColumns().join(QStringLiteral(", ")));
    QString script;
    for (const Row& row : rows) {
        QStringList values;
        for (const QVariant& value : row) {
            values.append(literal(value));
        }
        script += head + values.join(QStringLiteral(", ")) + QStringLiteral(");\n");
    }
    // The only COMMIT, after all the rows, which keeps the script to one transaction. With no rows
    // the script is this line alone.
    script += QStringLiteral("COMMIT;\n");
    // One byte per character. Words added to kWords must stay within Latin-1, since other
    // characters have no form in it.
    return script.toLatin1();
}

} // namespace bench
