#pragma once
// The interface of the central's SOAP service.

#include "central/operations.h"
#include "central/records.h"
#include "central/security.h"

#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <variant>

namespace central {

// The records of one answer, a list of the operation's record type.
using Answer = std::variant<ArrayOfPedido, ArrayOfRepasse, ArrayOfExigencia,
                            ArrayOfExigenciaMensagem, ArrayOfRetorno, ArrayOfPropriedadeDominio>;

// Every operation throws platform::Error whose kind says what failed (transport, HTTP status,
// fault, unreadable answer).
class IService {
public:
    virtual ~IService() = default;

    // The security header of the next call only; that call drops it.
    virtual void setOutgoingHeader(std::unique_ptr<Security> header) = 0;

    // The one call every operation goes through: sends `operation` with its parameters' texts in
    // the order they are written, and leaves the answer's records in `answer`, which comes in
    // holding an empty list of the operation's record type.
    virtual void call(const Operation& operation, std::span<const QString> parameters,
                      Answer& answer) = 0;

    // One typed call per operation, e.g. `ArrayOfPedido listarPedidos(const ListarPedidos&)`.
#define SONDRELIA_CENTRAL_TYPED_CALL(type, name, record, parameters)                               \
    std::vector<record> name(const type& request) {                                                \
        return send(request);                                                                      \
    }
    SONDRELIA_CENTRAL_OPERATIONS(SONDRELIA_CENTRAL_TYPED_CALL)
#undef SONDRELIA_CENTRAL_TYPED_CALL

private:
    template <class Request> std::vector<typename Request::Record> send(const Request& request) {
        using Records = std::vector<typename Request::Record>;
        Answer answer(std::in_place_type<Records>);
        const auto texts = request.texts();
        call(Request::operation, texts, answer);
        return std::get<Records>(std::move(answer));
    }
};

// Builds the client of one action or run (raising when it cannot); the caller keeps it for every
// call of that action or run.
using ServiceSource = std::function<std::shared_ptr<IService>()>;

} // namespace central
