/*
 * Builds made-up orders as JSON objects that depend only on the order's index, with no randomness,
 * clock or stored state. The index runs from 0 to count - 1; small helpers turn it into names,
 * timestamps, identifiers and padded numbers, and remainders of it select entries from the fixed
 * word lists. Two runs therefore give identical orders, and a shorter listing is the beginning of
 * a longer one. Editing a list or a divisor changes the data of every listing built from it.
 */
#include "listing_orders.h"

#include <QDate>
#include <QString>

#include <array>

namespace bench {

namespace {

using namespace Qt::StringLiterals;

// People, streets and notes vary from order to order as they do at the central; kinds, statuses
// and districts repeat.
const std::array kFirstNames{u"JOSÉ"_s,   u"MARIA"_s,     u"ANTÔNIO"_s,   u"JOÃO"_s,
                             u"LÚCIA"_s,  u"SEBASTIÃO"_s, u"CONCEIÇÃO"_s, u"FÁBIO"_s,
                             u"ÂNGELA"_s, u"MÁRCIO"_s,    u"INÊS"_s,      u"LUÍS"_s};
const std::array kMiddleNames{u"DA CONCEIÇÃO"_s, u"APARECIDA"_s, u"LUÍS"_s,
                              u"BATISTA"_s,      u"HELENA"_s,    u"ÂNGELO"_s,
                              u"DE MARIA"_s,     u"HENRIQUE"_s,  u"DE ASSUNÇÃO"_s};
// Each surname lasts seven consecutive indexes in person(), so the last entry, with its
// apostrophe, first appears at index 84 (84 / 7 = 12).
const std::array kSurnames{u"GONÇALVES"_s, u"PEÇANHA"_s, u"BRAGANÇA"_s,  u"SIMÕES"_s, u"ARAÚJO"_s,
                           u"GUIMARÃES"_s, u"FURTADO"_s, u"MAGALHÃES"_s, u"CORRÊA"_s, u"ASSUNÇÃO"_s,
                           u"LEÃO"_s,      u"CAMARÃO"_s, u"SANT'ANNA"_s};
const std::array kStreets{
    u"SÃO JOÃO"_s,           u"VISCONDE DE PIRAJÁ"_s, u"PRESIDENTE VARGAS"_s,
    u"DAS LARANJEIRAS"_s,    u"CONDE DE BONFIM"_s,    u"MARQUÊS DE SÃO VICENTE"_s,
    u"DOMINGOS FERREIRA"_s,  u"BARÃO DA TORRE"_s,     u"VOLUNTÁRIOS DA PÁTRIA"_s,
    u"SÃO CLEMENTE"_s,       u"HADDOCK LOBO"_s,       u"PAISSANDU"_s,
    u"ALMIRANTE TAMANDARÉ"_s};
const std::array kDistricts{u"CENTRO"_s,     u"IPANEMA"_s,     u"TIJUCA"_s,   u"GÁVEA"_s,
                            u"MÉIER"_s,      u"JACAREPAGUÁ"_s, u"BOTAFOGO"_s, u"FLAMENGO"_s,
                            u"COPACABANA"_s, u"MADUREIRA"_s,   u"GRAJAÚ"_s};
// Keep five entries in this order: id_pd_tipo_ato is computed separately as 1 + i % 5, so it
// matches the kind only while both repeat every five orders. IMÓVEIS is 1 and RCPJ is 5.
const std::array kKinds{u"IMÓVEIS"_s, u"NOTAS"_s, u"PROTESTO"_s, u"RTD"_s, u"RCPJ"_s};
const std::array kDocuments{u"CERTIDÃO DE ÔNUS REAIS"_s, u"CERTIDÃO DE INTEIRO TEOR"_s,
                            u"TRASLADO DE ESCRITURA"_s, u"CERTIDÃO NEGATIVA DE PROTESTO"_s,
                            u"CERTIDÃO DE REGISTRO DE TÍTULOS"_s};
// Three statuses against five kinds meet in every pairing within 15 orders; IMÓVEIS with PAGAMENTO
// REALIZADO comes at 0, 15, 30 and so on.
const std::array kStatuses{u"PAGAMENTO REALIZADO"_s, u"EM EXECUÇÃO CARTÓRIO"_s, u"ATO GRATUITO"_s};
const std::array kNatures{
    u"ESCRITURA DE COMPRA E VENDA"_s, u"ESCRITURA DE COMPRA E VENDA COM ALIENAÇÃO FIDUCIÁRIA"_s,
    u"PROCURAÇÃO PÚBLICA"_s,          u"ESCRITURA DE DOAÇÃO COM RESERVA DE USUFRUTO"_s,
    u"INVENTÁRIO E PARTILHA"_s,       u"ATA NOTARIAL"_s};
const std::array kNotes{u"CONFERIR A MATRÍCULA ANTES DA EMISSÃO"_s,
                        u"REQUERENTE PEDIU ENTREGA EM MÃOS NO BALCÃO"_s,
                        u"HÁ AVERBAÇÃO DE PENHORA NA FICHA"_s, u"SEM OBSERVAÇÕES"_s,
                        u"ATO LAVRADO EM LIVRO ANTIGO, VERIFICAR ÍNDICE"_s};

// A person's name that changes with `i` (over 14,000 combinations).
QString person(int i) {
    // The three parts advance at different speeds, so neighbouring orders differ without all parts
    // changing together. For i = 10 the entries are 10, 10 / 3 = 3 and 10 / 7 = 1, counted from
    // zero.
    return u"%1 %2 %3"_s.arg(kFirstNames[static_cast<std::size_t>(i) % kFirstNames.size()],
                             kMiddleNames[static_cast<std::size_t>(i / 3) % kMiddleNames.size()],
                             kSurnames[static_cast<std::size_t>(i / 7) % kSurnames.size()]);
}

// Wraps around the list, so its length may change without an index running out of range. The
// result refers into the list, which must outlive it.
template <class List> const QString& pick(const List& list, int i) {
    return list[static_cast<std::size_t>(i) % list.size()];
}

// The central writes its dates without an offset.
QString stamp(int day, int minutes) {
    // The remainder keeps dates between 1 January and 26 December 2026; day 360 is 1 January
    // again. Minutes count from midnight and wrap without moving the date: 615 gives 10:15:00.
    const QDate date = QDate(2026, 1, 1).addDays(day % 360);
    return u"%1T%2:%3:00"_s.arg(date.toString(Qt::ISODate))
        .arg(minutes / 60 % 24, 2, 10, QChar(u'0'))
        .arg(minutes % 60, 2, 10, QChar(u'0'));
}

// The first and last groups carry the whole index, which keeps identifiers of different orders
// apart, while `variant` separates the two identifiers of one order. guid(10, 1) gives
// 3f2a000a-1003-400a-9046-1d2e3f41000a.
QString guid(int i, int variant) {
    return u"%1-%2-4%3-9%4-%5"_s.arg(0x3f2a0000u + static_cast<unsigned>(i), 8, 16, QChar(u'0'))
        .arg(variant * 4099 % 0x10000, 4, 16, QChar(u'0'))
        .arg(i % 0x1000, 3, 16, QChar(u'0'))
        .arg((i * 7) % 0x1000, 3, 16, QChar(u'0'))
        .arg(0x1d2e3f410000LL + i, 12, 16, QChar(u'0'));
}

// Pads with zeros but never cuts: digits(7, 3) is 007, while 100000 at width 5 keeps six digits.
// The parameter is long long because the eleven-digit values passed here exceed a 32-bit int.
QString digits(long long value, int width) {
    return u"%1"_s.arg(value, width, 10, QChar(u'0'));
}

} // namespace

// A count of zero gives an empty vector; a negative one becomes a huge size in reserve(), which
// throws. The largest int product below is i * 31, which must not overflow.
std::vector<QJsonObject> listingOrders(int count) {
    std::vector<QJsonObject> orders;
    orders.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QString name = person(i);
        // JSON types are mixed on purpose of the fields' readers: nu_pedido is a number, while
        // nu_ato and nu_valor_total are strings. For i = 105 the total is 40 + 105 and 105 % 100
        // padded, "145.05". Request, payment and status times of one order follow at 600, 615 and
        // 620 minutes plus the same offset, so their order holds within the day. Every fourth
        // order searches for someone other than the requester.
        orders.push_back({
            {u"cd_origem"_s, u"BALCÃO %1"_s.arg(i % 7)},
            {u"ds_bairro"_s, pick(kDistricts, i)},
            {u"ds_complemento_a"_s, u"APTO %1"_s.arg(101 + i % 1200)},
            {u"ds_complemento_b"_s, u"BLOCO %1"_s.arg(QChar(u'A' + i % 4))},
            {u"ds_logradouro"_s, pick(kStreets, i / 2)},
            {u"ds_obs_ato"_s, u"PEDIDO %1: %2"_s.arg(700000 + i).arg(pick(kNotes, i / 2))},
            {u"ds_pd_ds_tipo_doc_ext"_s, pick(kDocuments, i)},
            {u"ds_pd_ds_tipo_pedido_ext"_s, u"CERTIDÃO"_s},
            {u"ds_pd_finalidade_ext"_s, i % 2 ? u"COMPRA E VENDA"_s : u"FINS DE DIREITO"_s},
            {u"ds_pd_status_pedido_ext"_s, pick(kStatuses, i)},
            {u"ds_pd_tipo_ato_ext"_s, pick(kKinds, i)},
            {u"ds_requerente"_s, name},
            {u"dt_ato"_s, i % 5 ? stamp(i, 0) : u"1900-01-01T00:00:00"_s},
            {u"dt_nascimento"_s, u"1968-07-14T00:00:00"_s},
            {u"dt_pagamento"_s, stamp(i, 615 + i % 300)},
            {u"dt_pedido"_s, stamp(i, 600 + i % 300)},
            {u"dt_repasse"_s, u"1900-01-01T00:00:00"_s},
            {u"dt_sla"_s, stamp(i + 15, 1080)},
            {u"dt_status"_s, stamp(i, 620 + i % 300)},
            {u"id_cerp"_s, guid(i, 1)},
            {u"id_cerp_original"_s, guid(i, 2)},
            {u"id_pd_tipo_ato"_s, 1 + i % 5},
            {u"id_requisicao"_s, i},
            {u"id_servico"_s, 123},
            {u"nm_busca"_s, i % 4 ? name : person(i + 5)},
            {u"nm_livro"_s, u"2-%1"_s.arg(QChar(u'A' + i % 26))},
            {u"nm_mae"_s, person(i * 31 + 1)},
            {u"nm_natureza_ato"_s, pick(kNatures, i / 3)},
            {u"nm_pai"_s, person(i * 17 + 4)},
            {u"nu_aleatorio_original"_s, digits(i % 1000, 3)},
            {u"nu_ato"_s, QString::number(1000 + i)},
            {u"nu_ato_origem"_s, 500 + i % 400},
            {u"nu_cpf_cnpj"_s, digits(12345678909LL + i, 11)},
            {u"nu_cpf_cnpj_busca"_s, digits(98765432100LL - i, 11)},
            {u"nu_folha"_s, QString::number(1 + i % 300)},
            {u"nu_logradouro"_s, QString::number(10 + i % 2000)},
            {u"nu_numero_a"_s, QString::number(101 + i % 20)},
            {u"nu_numero_b"_s, QString(QChar(u'A' + i % 4))},
            {u"nu_pedido"_s, 700000 + i},
            {u"nu_requisicao"_s, 8000000 + i},
            {u"nu_rgi"_s, u"%1.%2"_s.arg(1 + i % 90).arg(digits(i % 1000, 3))},
            {u"nu_selo_original"_s, u"EEXT%1"_s.arg(digits(i, 5))},
            {u"nu_valor_total"_s, u"%1.%2"_s.arg(40 + i % 200).arg(digits(i % 100, 2))},
            {u"tp_logradouro"_s, i % 3 ? u"RUA"_s : u"AVENIDA"_s},
        });
    }
    return orders;
}

} // namespace bench
