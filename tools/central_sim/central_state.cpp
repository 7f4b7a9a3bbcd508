/*
 * Simulates the central in memory: a JSON seed fills the lists of orders, transfers, requirements
 * and messages, and SOAP requests read or change them. handle checks the credentials, then passes
 * the typed request to the run overload for its type. The listing overloads return copies of
 * matching records; the others change the lists and answer with one result record. A Refusal
 * thrown on the way becomes a fault. Later requests see the changes of earlier ones, as they share
 * the same lists.
 */
#include "central_state.h"

#include "platform/clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUuid>

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <variant>

namespace central_sim {

using namespace Qt::StringLiterals;

namespace {

// A value that is not an array gives an empty list, and an item that is not an object gives an
// empty record, so a seed may leave lists out.
std::vector<QJsonObject> records(const QJsonValue& value) {
    std::vector<QJsonObject> list;
    for (const QJsonValue& item : value.toArray()) {
        list.push_back(item.toObject());
    }
    return list;
}

// A member's text as the office sends it in a parameter ("123" for a number).
QString text(const QJsonObject& record, const QString& member) {
    // Records may hold a number where requests carry text, so comparisons go through here. A
    // missing member gives empty text.
    const QJsonValue value = record.value(member);
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

// Compares days as text, which follows the calendar only for "yyyy-mm-dd". Both ends are included
// and an empty end is open: "2024-03-05T10:00:00" is cut to "2024-03-05" and still falls within a
// range that ends on that day.
bool within(const QString& stamp, const QString& from, const QString& to) {
    const QString day = stamp.left(10);
    return (from.isEmpty() || day >= from) && (to.isEmpty() || day <= to);
}

// The central writes its requirement and message moments as "dd/mm/yyyy hh:mm:ss", on the same
// clock as the program so that tests can hold both at one moment.
QString stamp() {
    return platform::now().toString(u"dd/MM/yyyy HH:mm:ss"_s);
}

// A deadline as the office sends it ("yyyy-mm-dd") in the central's own form.
QString centralDate(const QString& sent) {
    // For example, "2024-03-05" becomes "05/03/2024". Text in another form, or a day that does not
    // exist, is refused.
    const QDate date = QDate::fromString(sent, u"yyyy-MM-dd"_s);
    if (!date.isValid()) {
        throw Refusal{u"Data do prazo inválida: "_s + sent};
    }
    return date.toString(u"dd/MM/yyyy"_s);
}

// An amount as typed at the office ("1.234,50" or "12.5") in the central's form ("1234.50").
QString centralAmount(const QString& sent) {
    QString amount = sent.trimmed();
    // A comma marks the office's form, where dots only group thousands: "1.234,50" loses its dot,
    // then the comma becomes the decimal point. Without a comma the dot is already the decimal
    // point, so "12.5" gives "12.50".
    if (amount.contains(u',')) {
        amount.remove(u'.').replace(u',', u'.');
    }
    bool ok = false;
    const double value = amount.toDouble(&ok);
    if (!ok) {
        throw Refusal{u"Valor inválido: "_s + sent};
    }
    return QString::number(value, 'f', 2);
}

template <class Predicate>
std::vector<QJsonObject> keep(const std::vector<QJsonObject>& list, Predicate predicate) {
    std::vector<QJsonObject> kept;
    std::copy_if(list.begin(), list.end(), std::back_inserter(kept), predicate);
    return kept;
}

// The single record that answers a changing request. Its callers here pass code 0 for success;
// failures travel as a Refusal instead.
QJsonObject retorno(int code, const QString& message, const QString& idCerp) {
    return {{u"cd_ret"_s, code}, {u"ds_ret"_s, message}, {u"id_cerp"_s, idCerp}};
}

} // namespace

CentralState::CentralState(const QJsonObject& seed)
    : username_(seed.value(u"account"_s).toObject().value(u"username"_s).toString()),
      password_(seed.value(u"account"_s).toObject().value(u"password"_s).toString()),
      orders_(records(seed.value(u"orders"_s))), transfers_(records(seed.value(u"transfers"_s))),
      requirements_(records(seed.value(u"requirements"_s))),
      messages_(records(seed.value(u"messages"_s))) {
    const QJsonObject domains = seed.value(u"domains"_s).toObject();
    for (auto it = domains.begin(); it != domains.end(); ++it) {
        // Kept under the domain's name, the key by which ListarPropriedade looks it up.
        domains_[it.key()] = records(it.value());
    }
}

Answer CentralState::handle(const SoapRequest& request, int largeListing) {
    if (!request.hasSecurity) {
        return {500, writeFault(u"Client"_s, u"Cabeçalho de segurança ausente."_s)};
    }
    if (request.username != username_ || request.password != password_) {
        return {500, writeFault(u"Client"_s, u"Usuário ou senha inválidos."_s)};
    }
    try {
        // The lambda is compiled for each type the request can hold, so a new type without its own
        // run overload does not build. The monostate branch needs none: it stands for an operation
        // that was not recognised.
        return std::visit(
            [&](const auto& typed) -> Answer {
                using Typed = std::decay_t<decltype(typed)>;
                if constexpr (std::is_same_v<Typed, std::monostate>) {
                    return {500, writeFault(u"Client"_s,
                                            u"Operação desconhecida: "_s + request.operation)};
                } else if constexpr (std::is_same_v<Typed, central::ListarPedidos>) {
                    // Only a listing of orders is ever asked to be large.
                    return {200, writeAnswer(typed.operation, run(typed, largeListing))};
                } else {
                    return {200, writeAnswer(typed.operation, run(typed))};
                }
            },
            request.typed);
    } catch (const Refusal& refusal) {
        // Refusals are sent as "Server" faults, while bad credentials and unknown operations are
        // "Client" faults. All of them use status 500.
        return {500, writeFault(u"Server"_s, refusal.text)};
    }
}

std::vector<QJsonObject> CentralState::run(const central::ListarPedidos& request,
                                           int largeListing) const {
    std::vector<QJsonObject> found;
    for (const QJsonObject& r : orders_) {
        // The service must always match. The other filters apply only when the request fills them
        // in.
        if (text(r, u"id_servico"_s) == request.id_servico &&
            (request.id_cerp.isEmpty() || text(r, u"id_cerp"_s) == request.id_cerp) &&
            (request.ds_pd_status_pedido_ext.isEmpty() ||
             text(r, u"ds_pd_status_pedido_ext"_s) == request.ds_pd_status_pedido_ext) &&
            within(text(r, u"dt_pedido"_s), request.dt_pedido_ini, request.dt_pedido_fin)) {
            found.push_back(r);
        }
    }
    // Zero or less asks for the plain listing. The empty check also protects the remainder below
    // from a division by zero.
    if (largeListing <= 0 || found.empty()) {
        return found;
    }
    std::vector<QJsonObject> many;
    many.reserve(static_cast<std::size_t>(largeListing));
    for (int i = 0; i < largeListing; ++i) {
        // Goes round the matches until the size is reached: 3 matches and a size of 7 give 0, 1,
        // 2, 0, 1, 2, 0. A size below the number of matches shortens the listing.
        QJsonObject copy = found[static_cast<std::size_t>(i) % found.size()];
        // Each copy gets its own id and number so that the rows stay distinct. The copies are not
        // stored, so a later request for one of these ids finds no order.
        copy.insert(u"id_cerp"_s, QUuid::createUuid().toString(QUuid::WithoutBraces));
        copy.insert(u"nu_pedido"_s, 900000 + i);
        many.push_back(copy);
    }
    return many;
}

std::vector<QJsonObject> CentralState::run(const central::ListarRepasses& request) const {
    return keep(transfers_, [&](const QJsonObject& r) {
        return text(r, u"id_servico"_s) == request.id_servico &&
               (request.id_cerp.isEmpty() || text(r, u"id_cerp"_s) == request.id_cerp);
    });
}

std::vector<QJsonObject> CentralState::run(const central::GerarPedido& request) {
    const QString newCerp = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QJsonObject created;
    // The texts stand in the same order as the operation's parameter names, so one index pairs
    // each name with its value.
    const auto texts = request.texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        created.insert(request.operation.parameters[i], texts[i]);
    }
    // Inserted after the parameters, so these values replace any sent under the same names. The
    // service is stored as a number, which text() turns back for comparisons.
    created.insert(u"id_cerp"_s, newCerp);
    created.insert(u"id_servico"_s, request.id_servico.toInt());
    created.insert(u"ds_pd_status_pedido_ext"_s, u"AGUARDANDO PAGAMENTO"_s);
    orders_.push_back(created);
    return {retorno(0, u"PEDIDO GERADO"_s, newCerp)};
}

std::vector<QJsonObject> CentralState::run(const central::MarcarPedidoCartorio& request) {
    // order returns the stored record itself, so the insert changes the central's state. An
    // unknown id is refused before anything changes.
    order(request.id_cerp).insert(u"cd_origem"_s, request.cd_origem);
    return {retorno(0, u"PEDIDO MARCADO"_s, request.id_cerp)};
}

std::vector<QJsonObject> CentralState::run(const central::MarcarStatus& request) {
    QJsonObject& marked = order(request.id_cerp);
    marked.insert(u"ds_pd_status_pedido_ext"_s, request.ds_status);
    marked.insert(u"dt_status"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_s));
    return {retorno(0, u"STATUS ALTERADO"_s, request.id_cerp)};
}

std::vector<QJsonObject> CentralState::run(const central::ListarPropriedade& request) const {
    const auto found = domains_.find(request.propriedade);
    // An unknown domain gives an empty listing, not a refusal.
    return found == domains_.end() ? std::vector<QJsonObject>() : found->second;
}

std::vector<QJsonObject> CentralState::run(const central::ListarExigencia& request) const {
    return keep(requirements_, [&](const QJsonObject& r) {
        // Here the service is optional too, unlike in the listings of orders and transfers: with
        // both filters empty, every requirement is returned.
        return (request.id_servico.isEmpty() || text(r, u"id_servico"_s) == request.id_servico) &&
               (request.id_cerp.isEmpty() || text(r, u"id_cerp"_s) == request.id_cerp);
    });
}

std::vector<QJsonObject> CentralState::run(const central::MarcarExigencia& request) {
    const QString& idCerp = request.id_cerp;
    // Looked up first, so an unknown order is refused before anything is stored. The reference
    // stays valid below because only requirements_ grows.
    const QJsonObject& owner = order(idCerp);
    int number = 0;
    int id = 0;
    for (const QJsonObject& r : requirements_) {
        // The id runs over all requirements, the number only within this order. With ids up to 5
        // and this order's numbers up to 2, the new requirement gets id 6 and number 3; the first
        // of all gets 1 and 1.
        id = std::max(id, r.value(u"id_exigencia"_s).toInt());
        if (text(r, u"id_cerp"_s) == idCerp) {
            number = std::max(number, r.value(u"nu_exigencia"_s).toInt());
        }
    }
    const bool financial = request.fl_tp_financeiro == u"1";
    // The deadline and the amount can both be refused, so they are converted before the record is
    // added and a refused request leaves no trace.
    const QString deadline = centralDate(request.dt_prazo_conclusao);
    // The amount is read only for a financial requirement; otherwise it is ignored and "0" is
    // stored.
    const QString amount = financial ? centralAmount(request.nu_valor) : u"0"_s;
    requirements_.push_back({{u"ds_exigencia"_s, request.ds_exigencia},
                             {u"dt_exigencia"_s, stamp()},
                             {u"dt_prazo_conclusao"_s, deadline},
                             {u"id_cerp"_s, idCerp},
                             {u"id_exigencia"_s, id + 1},
                             {u"id_pedido"_s, owner.value(u"nu_pedido"_s).toInt()},
                             {u"id_servico"_s, owner.value(u"id_servico"_s)},
                             {u"nu_exigencia"_s, number + 1},
                             {u"vl_transacao"_s, amount}});
    QJsonObject answer = retorno(0, u"EXIGÊNCIA REGISTRADA"_s, idCerp);
    answer.insert(u"id_exigencia"_s, id + 1);
    answer.insert(u"nu_exigencia"_s, number + 1);
    return {answer};
}

std::vector<QJsonObject> CentralState::run(const central::CumprirExigencia& request) {
    requirement(request.id_cerp, request.nu_exigencia).insert(u"dt_conclusao"_s, stamp());
    return {retorno(0, u"EXIGÊNCIA CUMPRIDA"_s, request.id_cerp)};
}

std::vector<QJsonObject> CentralState::run(const central::ResponderExigencia& request) {
    // Refuses a reply to a requirement that does not exist. The reference survives the push_back,
    // which grows another list.
    const QJsonObject& answered = requirement(request.id_cerp, request.nu_exigencia);
    messages_.push_back({{u"ds_mensagem"_s, request.ds_resposta},
                         {u"ds_nome_origem"_s, u"CARTÓRIO"_s},
                         {u"dt_mensagem"_s, stamp()},
                         {u"fl_mensagem_lida"_s, false},
                         {u"id_exigencia"_s, answered.value(u"id_exigencia"_s)},
                         {u"id_cerp"_s, request.id_cerp},
                         {u"nu_exigencia"_s, answered.value(u"nu_exigencia"_s)}});
    return {retorno(0, u"RESPOSTA REGISTRADA"_s, request.id_cerp)};
}

std::vector<QJsonObject> CentralState::run(const central::ListarExigenciaMensagem& request) const {
    const QString& idCerp = request.id_cerp;
    const QString& number = request.nu_exigencia;
    // Each requirement's answer opens with the requirement itself, as raised, before the
    // messages exchanged on it, in the order they came.
    std::vector<QJsonObject> found;
    for (const QJsonObject& r : requirements_) {
        // An empty number takes in all the requirements of the order.
        if (text(r, u"id_cerp"_s) != idCerp ||
            (!number.isEmpty() && text(r, u"nu_exigencia"_s) != number)) {
            continue;
        }
        found.push_back({{u"ds_mensagem"_s, r.value(u"ds_exigencia"_s)},
                         {u"ds_nome_origem"_s, u"CARTÓRIO"_s},
                         {u"dt_mensagem"_s, r.value(u"dt_exigencia"_s)},
                         {u"fl_mensagem_lida"_s, true},
                         {u"id_exigencia"_s, r.value(u"id_exigencia"_s)}});
        for (const QJsonObject& m : messages_) {
            // Numbers start again with each order, so both the order's id and the number must
            // match.
            if (text(m, u"id_cerp"_s) == idCerp &&
                text(m, u"nu_exigencia"_s) == text(r, u"nu_exigencia"_s)) {
                found.push_back(m);
            }
        }
    }
    return found;
}

// Returns a reference into orders_, which a later GerarPedido may invalidate by adding an order,
// so use it at once and do not keep it. Throws when nothing matches, so callers need no check.
QJsonObject& CentralState::order(const QString& idCerp) {
    for (QJsonObject& r : orders_) {
        if (text(r, u"id_cerp"_s) == idCerp) {
            return r;
        }
    }
    throw Refusal{u"Pedido não encontrado: "_s + idCerp};
}

QJsonObject& CentralState::requirement(const QString& idCerp, const QString& number) {
    for (QJsonObject& r : requirements_) {
        // The number is compared as text: a stored 2 matches "2" but not "02".
        if (text(r, u"id_cerp"_s) == idCerp && text(r, u"nu_exigencia"_s) == number) {
            return r;
        }
    }
    throw Refusal{u"Exigência não encontrada: "_s + idCerp + u" nº "_s + number};
}

} // namespace central_sim
