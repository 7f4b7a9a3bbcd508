#pragma once
// Where each kind's act lies in the office of server_office.h: its database file, its table, the
// column PEDIDOS.ID_ATO refers to (none for the certificates of the management database, which
// hold ID_PEDIDO instead) and its fee lines.

namespace office_kinds {

struct Kind {
    const char* kind;
    const char* file;
    const char* table;
    const char* idColumn;
    const char* fees; // fee lines by the act's id, or nullptr when the act carries its fees
    int freeFees;     // the fee lines of a free act
};

inline constexpr Kind kKinds[] = {
    {"IMÓVEIS", "rgi.fdb", "ATO", "ID_ATO", "ATO_CUSTAS", 1},
    {"NOTAS", "notas.fdb", "CERTIDAO", "ID_ATO", "CUSTAS", 0},
    {"PROTESTO", "protesto.fdb", "CERTIDOES", "ID_CERTIDAO", "CUSTAS", 0},
    {"TITULOS E DOCUMENTOS", "gerencial.fdb", "CERTIDAO", nullptr, nullptr, 0},
    {"PESSOA JURÍDICA", "gerencial.fdb", "CERTIDAO", nullptr, nullptr, 0},
};

} // namespace office_kinds
