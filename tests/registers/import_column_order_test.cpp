// The import copies a listed order into PEDIDOS by column name: databases brought up from older
// versions by earlier programs hold the requisition number after the order number, the other way
// round from a new database.

#include "platform/scripted_interaction.h"
#include "registers/import_dispatch.h"
#include "rgi_fixture.h"
#include "testkit/recording_central.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class ImportColumnOrder : public import_test::RgiTest {};

TEST_F(ImportColumnOrder, EachValueLandsInTheColumnOfItsName) {
    useRgi(standins::RgiLayout::Newer);
    addFee(u"CERTIDÃO DE ÔNUS REAIS"_s, 80.25);
    // The listing has the columns of a new database; the stored table has the two numbers
    // swapped, as earlier upgrades left them.
    db::Dataset mPedidos = query(local, u"SELECT * FROM PEDIDOS"_s);
    local.execute(u"ALTER TABLE PEDIDOS ALTER NU_PEDIDO POSITION 45"_s);
    ASSERT_EQ(query(local,
                    u"SELECT RDB$FIELD_POSITION AS POSICAO FROM RDB$RELATION_FIELDS "
                    u"WHERE RDB$RELATION_NAME = 'PEDIDOS' AND RDB$FIELD_NAME = 'NU_PEDIDO'"_s)
                  .field(u"POSICAO"_s)
                  .toInt(),
              44);

    mPedidos.append();
    const QVariantMap listed{{u"ID_PEDIDO"_s, 0},
                             {u"ID_CERP"_s, u"A"_s},
                             {u"DS_PD_TIPO_ATO_EXT"_s, u"IMÓVEIS"_s},
                             {u"DS_PD_DS_TIPO_PEDIDO_EXT"_s, u"CERTIDÃO DE ÔNUS REAIS"_s},
                             {u"DS_PD_STATUS_PEDIDO_EXT"_s, u"PAGAMENTO REALIZADO"_s},
                             {u"ATO_GRATUITO"_s, u"N"_s},
                             {u"DT_REPASSE"_s, QDate(2026, 3, 9)},
                             {u"NU_REQUISICAO"_s, u"REQ-2024-000017"_s},
                             {u"NU_PEDIDO"_s, u"PED-88"_s},
                             {u"NU_SELO_ORIGINAL"_s, u"EBXZ12345"_s}};
    for (auto it = listed.begin(); it != listed.end(); ++it)
        mPedidos.setField(it.key(), it.value());

    platform::ScriptedInteraction ui;
    platform::ScopedInteraction seam{ui};
    testkit::RecordingCentral central;
    const central::CentralAccount account{u"CARTORIO"_s, u"senha"_s};
    auto context = rgiContext();
    const registers::ImportSettings settings{u"srv:/rgi.fdb"_s, {}, {}, u"N"_s};
    ASSERT_TRUE(registers::ImportarPedidos(
        mPedidos, {local, context, settings, u"ESTACAO-1"_s, central.source(), account, {}}))
        << ui.messageTexts().join(u'|').toStdString();

    const db::Dataset stored = query(local, u"SELECT * FROM PEDIDOS WHERE ID_CERP = 'A'"_s);
    for (const char* column : {"NU_REQUISICAO", "NU_PEDIDO", "NU_SELO_ORIGINAL"})
        EXPECT_EQ(stored.field(QString::fromLatin1(column)).toString().toStdString(),
                  listed.value(QString::fromLatin1(column)).toString().toStdString())
            << column;
}

} // namespace
