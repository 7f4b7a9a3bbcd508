/*
 * Checks which row of SERVENTIA readOffice() takes: the lowest code when none is given, the
 * matching row when one is, and an unrecorded office when no row fits.
 */
#include "import_fixture.h"
#include "registers/office.h"

namespace import_test {

namespace {

using namespace Qt::StringLiterals;

class OfficeTest : public ImportTest {
protected:
    // The tests count on SERVENTIA starting without rows; each adds the ones it needs.
    void SetUp() override {
        ImportTest::SetUp();
        useGerencial();
    }

    // The responsible person is the same fixed text in each row, which the test below expects
    // back.
    void addOffice(int codigo, const QString& descricao, const QString& cidade) {
        gerencial.execute(
            u"INSERT INTO SERVENTIA (CODIGO, DESCRICAO, RESPONSAVEL, CIDADE) "
            u"VALUES (:CODIGO, :DESCRICAO, 'RESPONSÁVEL', :CIDADE)"_s,
            {{u"CODIGO"_s, codigo}, {u"DESCRICAO"_s, descricao}, {u"CIDADE"_s, cidade}});
    }
};

TEST_F(OfficeTest, WithoutARowTheOfficeIsEmpty) {
    const registers::Office office = registers::readOffice(gerencial);
    EXPECT_FALSE(office.recorded());
    EXPECT_TRUE(office.code.isEmpty());
    EXPECT_TRUE(office.city.isEmpty());
}

TEST_F(OfficeTest, TheFirstRowInCodeOrderIsTheOfficeAndACodeFindsItsRow) {
    // Code 500 goes in before 123, so taking the first row inserted would fail the test.
    addOffice(500, u"OUTRA SERVENTIA"_s, u"Niterói"_s);
    addOffice(123, u"CARTÓRIO DO 1º OFÍCIO"_s, u"Rio de Janeiro"_s);
    const registers::Office office = registers::readOffice(gerencial);
    EXPECT_TRUE(office.recorded());
    EXPECT_EQ(office.code, u"123"_s);
    EXPECT_EQ(office.name, u"CARTÓRIO DO 1º OFÍCIO"_s);
    EXPECT_EQ(office.responsible, u"RESPONSÁVEL"_s);
    EXPECT_EQ(office.city, u"Rio de Janeiro"_s);
    EXPECT_EQ(registers::readOffice(gerencial, 500).city, u"Niterói"_s);
    // An unknown code must not fall back to the first row.
    EXPECT_FALSE(registers::readOffice(gerencial, 999).recorded());
}

} // namespace

} // namespace import_test
