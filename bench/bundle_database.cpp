// Builds the database that the bundle benchmark packs: a local database filled with orders and
// their requirement messages until its file reaches the size asked for (200 MB by default).
// Usage: bench_bundle_database PATH [MEGABYTES]

#include "db/firebird.h"
#include "db/local_schema.h"
#include "testkit/firebird.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>
#include <QUuid>

namespace {

// Orders per transaction, and also the step in which the file grows between two size checks. The
// finished file can therefore pass the target by up to one batch.
constexpr int kBatch = 2000;

const QStringList kFirst{QStringLiteral("MARIA"),     QStringLiteral("JOSÉ"),
                         QStringLiteral("ANA"),       QStringLiteral("JOÃO"),
                         QStringLiteral("FRANCISCA"), QStringLiteral("ANTÔNIO"),
                         QStringLiteral("ADRIANA"),   QStringLiteral("CARLOS"),
                         QStringLiteral("JULIANA"),   QStringLiteral("PAULO")};
const QStringList kLast{QStringLiteral("DA SILVA"),  QStringLiteral("DOS SANTOS"),
                        QStringLiteral("OLIVEIRA"),  QStringLiteral("SOUZA"),
                        QStringLiteral("RODRIGUES"), QStringLiteral("FERREIRA"),
                        QStringLiteral("ALVES"),     QStringLiteral("PEREIRA"),
                        QStringLiteral("LIMA"),      QStringLiteral("GOMES")};
const QStringList kStreets{QStringLiteral("RUA DAS LARANJEIRAS"),
                           QStringLiteral("AVENIDA NOSSA SENHORA DE COPACABANA"),
                           QStringLiteral("RUA VOLUNTÁRIOS DA PÁTRIA"),
                           QStringLiteral("ESTRADA DO GALEÃO"), QStringLiteral("RUA DO CATETE")};
const QStringList kKinds{QStringLiteral("IMÓVEIS"), QStringLiteral("NOTAS"),
                         QStringLiteral("PROTESTO"), QStringLiteral("TITULOS E DOCUMENTOS")};

// bounded excludes its upper limit, so the index stays within the list. The list must not be
// empty.
QString pick(QRandomGenerator& random, const QStringList& list) {
    return list.at(static_cast<qsizetype>(random.bounded(static_cast<quint32>(list.size()))));
}

QString person(QRandomGenerator& random) {
    return pick(random, kFirst) + u' ' + pick(random, kLast) + u' ' + pick(random, kLast);
}

// Built as text so that leading zeros survive and the length is exactly count. The digits are
// purely random, with no check digits worked out for the CPF.
QString digits(QRandomGenerator& random, int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + static_cast<char16_t>(random.bounded(10U)));
    return text;
}

// Writes one batch of kBatch orders, each with two messages, in a single transaction. next is the
// id of the next order and is passed by reference, so the ids run on from batch to batch: 1 to
// 2000, then from 2001.
void addOrders(db::Connection& connection, QRandomGenerator& random, int& next) {
    db::Transaction write(connection);
    // Both statements are made once per batch and only get new values inside the loop.
    db::Statement order(
        write,
        QStringLiteral("INSERT INTO PEDIDOS (ID_PEDIDO, ID_CERP, DS_REQUERENTE, NM_BUSCA, NM_MAE, "
                       "NM_PAI, DS_LOGRADOURO, NU_LOGRADOURO, DS_BAIRRO, NU_CPF_CNPJ, "
                       "DS_PD_TIPO_ATO_EXT, DS_PD_STATUS_PEDIDO_EXT, DT_PEDIDO, HR_PEDIDO, "
                       "NU_PEDIDO, NU_VALOR_TOTAL, DS_OBS_ATO) VALUES (:ID, :CERP, :REQ, :BUSCA, "
                       ":MAE, :PAI, :RUA, :NUM, :BAIRRO, :CPF, :TIPO, :STATUS, :DT, :HR, :NUPED, "
                       ":VALOR, :OBS)"));
    db::Statement message(
        write, QStringLiteral("INSERT INTO MENSAGENS (ID_MENSAGEM, ID_EXIGENCIA, ORDEM, CHAVE, "
                              "DS_MENSAGEM, DT_MENSAGEM, HR_MENSAGEM, AUTOR) VALUES (:ID, :EXI, "
                              ":ORDEM, :CHAVE, :TEXTO, :DT, :HR, :AUTOR)"));
    for (int i = 0; i < kBatch; ++i, ++next) {
        // Adds 0 to 699 days, so the dates run from 2025-01-01 to 2026-12-01.
        const QDate day = QDate(2025, 1, 1).addDays(random.bounded(700));
        // The upper limits are excluded: times fall between 08:00:00 and 17:59:59.
        const QTime time(random.bounded(8, 18), random.bounded(60), random.bounded(60));
        // Kept in a variable because the messages below address the same person the order names.
        const QString requerente = person(random);
        // Each name here matches a parameter of the INSERT above without its colon, so the two
        // lists must change together. VALOR draws whole cents and divides by 100, giving 20.00 to
        // 899.99.
        order.bindAll(
            {{QStringLiteral("ID"), next},
             {QStringLiteral("CERP"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
             {QStringLiteral("REQ"), requerente},
             {QStringLiteral("BUSCA"), person(random)},
             {QStringLiteral("MAE"), person(random)},
             {QStringLiteral("PAI"), person(random)},
             {QStringLiteral("RUA"), pick(random, kStreets)},
             {QStringLiteral("NUM"), QString::number(random.bounded(1, 3000))},
             {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")},
             {QStringLiteral("CPF"), digits(random, 11)},
             {QStringLiteral("TIPO"), pick(random, kKinds)},
             {QStringLiteral("STATUS"), QStringLiteral("EM EXECUÇÃO CARTÓRIO")},
             {QStringLiteral("DT"), day},
             {QStringLiteral("HR"), time},
             {QStringLiteral("NUPED"), digits(random, 12)},
             {QStringLiteral("VALOR"), random.bounded(2000, 90000) / 100.0},
             {QStringLiteral("OBS"),
              QStringLiteral("CERTIDÃO DE ÔNUS REAIS - MATRÍCULA ") + digits(random, 6)}});
        order.execute();
        for (int ordem = 1; ordem <= 2; ++ordem) {
            // The placeholders are filled first and the finished text is then doubled, so both
            // halves carry the same name and numbers. The six values go in through one arg call,
            // which replaces all the markers in a single pass.
            const QString texto =
                QStringLiteral("PREZADO(A) %1, SOLICITAMOS O ENVIO DO DOCUMENTO DE IDENTIDADE E "
                               "DO COMPROVANTE DE RESIDÊNCIA PARA DAR ANDAMENTO AO PEDIDO %2. "
                               "MATRÍCULA %3, LIVRO %4, FOLHA %5. ATENCIOSAMENTE, %6.")
                    .arg(requerente, digits(random, 12), digits(random, 6), digits(random, 2),
                         digits(random, 3), person(random))
                    .repeated(2);
            // The message id comes from the order id: order 1 gets 3 and 4, order 2 gets 5 and 6.
            // This is unique only while an order has at most two messages; a third for order 1
            // would also be 5. The longest name the lists can form has 31 characters, so the cut
            // to 60 only matters if longer names are added.
            message.bindAll({{QStringLiteral("ID"), next * 2 + ordem},
                             {QStringLiteral("EXI"), next},
                             {QStringLiteral("ORDEM"), ordem},
                             {QStringLiteral("CHAVE"), QUuid::createUuid().toString()},
                             {QStringLiteral("TEXTO"), texto},
                             {QStringLiteral("DT"), day},
                             {QStringLiteral("HR"), time},
                             {QStringLiteral("AUTOR"), person(random).left(60)}});
            message.execute();
        }
    }
    // Orders and their messages are committed together, and main measures the file only after
    // this.
    write.commit();
}

} // namespace

// Exits with 0 when the database is filled, 1 on a database error, whose text goes to stderr, and
// 2 when the path is absent.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "usage: bench_bundle_database PATH [MEGABYTES]\n";
        return 2;
    }
    const QString path = args.at(1);
    // Megabytes are decimal here: 200 means 200,000,000 bytes. Text that isn't a number becomes 0,
    // and then no order is written.
    const qint64 target = args.value(2, QStringLiteral("200")).toLongLong() * 1000 * 1000;
    try {
        const db::ConnectionParams params = testkit::embeddedParams(path);
        // The tables must exist before the first batch, so the schema is created before the
        // connection that fills it is opened.
        db::createLocalDatabase(params);
        db::Connection connection(params);
        connection.connect();
        // The fixed seed repeats the drawn names, dates and numbers, but the UUIDs come from
        // QUuid::createUuid and differ on every run. Two databases built alike are therefore not
        // identical byte for byte.
        QRandomGenerator random(2026);
        int next = 1;
        // A new QFileInfo is made for each check because an existing object caches the size it
        // first read.
        while (QFileInfo(path).size() < target)
            addOrders(connection, random, next);
        // next already points past the last order written, hence the minus one.
        err << next - 1 << " orders, " << QFileInfo(path).size() << " bytes\n";
        return 0;
    } catch (const db::Error& e) {
        err << e.text() << '\n';
        return 1;
    }
}
