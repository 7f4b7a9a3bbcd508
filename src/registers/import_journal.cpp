/*
 * Keeps one journal row for each pair of order CERP and database attachment number, so two
 * attachments can each hold an entry for the same order. RegistrarNoDiario and FecharNoDiario
 * commit transactions of their own and identify the run by CURRENT_CONNECTION, so both must get
 * the same open connection. EntradasInterrompidas finds what earlier runs left, and FecharEntrada
 * removes one such entry inside the transaction of its caller.
 */
#include "registers/import_journal.h"

#include "db/local_adjustments.h"
#include "platform/clock.h"

namespace registers {

using namespace Qt::StringLiterals;

namespace {

QString journal() {
    return QString::fromLatin1(db::kJournalTable);
}

} // namespace

void RegistrarNoDiario(db::Connection& local, const db::Dataset& mPedidos, const QString& maquina,
                       const QStringList& concluidos, OrderNumbers& numeros) {
    // Read once, so all entries of a run carry the same date and time.
    const QDateTime now = platform::now();
    db::Transaction diario(local);
    // MATCHING makes a second run on the same attachment refresh its old row for an order instead
    // of adding another.
    db::Statement record(
        diario,
        u"UPDATE OR INSERT INTO %1 (ID_CERP, ID_CONEXAO, MAQUINA, DT_REGISTRO, "
        "HR_REGISTRO, NU_REQUISICAO, ATO_GRATUITO) VALUES (:ID_CERP, CURRENT_CONNECTION, "
        ":MAQUINA, :DT, :HR, :NU_REQUISICAO, :ATO_GRATUITO) MATCHING (ID_CERP, ID_CONEXAO)"_s.arg(
            journal()));
    record.cutLongTexts(true);
    const int idCerp = mPedidos.columnIndex(u"ID_CERP"_s);
    const int requisicao = mPedidos.columnIndex(u"NU_REQUISICAO"_s);
    const int gratuito = mPedidos.columnIndex(u"ATO_GRATUITO"_s);
    int recorded = 0;
    for (int row = 0; row < mPedidos.rowCount(); ++row) {
        // An order with a blank CERP could not be found again from its entry, so it gets none.
        const QString cerp = mPedidos.value(row, idCerp).toString();
        if (cerp.trimmed().isEmpty() || concluidos.contains(cerp))
            continue;
        record.bindAll({{u"ID_CERP"_s, cerp},
                        {u"MAQUINA"_s, maquina},
                        {u"DT"_s, now.date()},
                        {u"HR"_s, now.time()},
                        {u"NU_REQUISICAO"_s, mPedidos.value(row, requisicao)},
                        {u"ATO_GRATUITO"_s, mPedidos.value(row, gratuito)}});
        record.execute();
        ++recorded;
    }
    // One number for each recorded entry: five listed orders, one without a CERP and one already
    // completed, draw three.
    const qint64 last = recorded > 0 ? OrderNumbers::draw(diario, recorded) : 0;
    diario.commit();
    // Handed over only after the commit, so a failed recording gives the run no numbers to use.
    if (recorded > 0)
        numeros.add(last, recorded);
}

void FecharNoDiario(db::Connection& local, const QStringList& idCerps) {
    if (idCerps.isEmpty())
        return;
    db::Transaction diario(local);
    db::Statement close(
        diario,
        u"DELETE FROM %1 WHERE ID_CERP = :ID_CERP AND ID_CONEXAO = CURRENT_CONNECTION"_s.arg(
            journal()));
    for (const QString& idCerp : idCerps)
        close.bind(u"ID_CERP"_s, idCerp).execute();
    diario.commit();
}

// MON$ATTACHMENTS lists the live attachments, so an entry whose number is absent there belongs to
// a closed connection. Entries of the current attachment are returned too; call this before
// RegistrarNoDiario, or the run would take its own new entries for interrupted ones.
std::vector<EntradaInterrompida> EntradasInterrompidas(db::Connection& local) {
    db::Transaction read(local, db::Transaction::Access::ReadOnly);
    db::Statement select(
        read, u"SELECT D.ID_CERP, D.ID_CONEXAO, D.ATO_GRATUITO FROM %1 D WHERE D.ID_CONEXAO = "
              "CURRENT_CONNECTION OR NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS A WHERE "
              "A.MON$ATTACHMENT_ID = D.ID_CONEXAO) "
              "ORDER BY D.DT_REGISTRO, D.HR_REGISTRO"_s.arg(journal()));
    select.execute();
    std::vector<EntradaInterrompida> entradas;
    while (select.next())
        entradas.push_back(
            {select.value(0).toString(), select.value(1).toLongLong(), select.value(2).toString()});
    select.close();
    read.commit();
    return entradas;
}

// Uses the attachment number stored in the entry, since CURRENT_CONNECTION would miss the row of a
// dead run. Nothing is committed here: if the caller's unit is undone, the entry stays for a later
// run.
void FecharEntrada(db::PreparedStatements& pedido, const EntradaInterrompida& entrada) {
    db::Statement& close = pedido(
        u"DELETE FROM %1 WHERE ID_CERP = :ID_CERP AND ID_CONEXAO = :ID_CONEXAO"_s.arg(journal()));
    close.bindAll({{u"ID_CERP"_s, entrada.idCerp}, {u"ID_CONEXAO"_s, entrada.idConexao}});
    close.execute();
}

} // namespace registers
