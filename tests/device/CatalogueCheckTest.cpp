// The catalogue check that every family's test runs finds each kind of
// fault, and lists writable bits outside a register's mask.
#include "device/DeviceFixture.h"
#include "device/RegDB.h"
#include "support/CatalogueCheck.h"

#include <gtest/gtest.h>

namespace {

// 0x10-0x12 read/write (0x12 masked to its low nibble), 0x13 read-only.
void Map(CTestDevice& d)
{
    d.Define(0x10, 0x11, kRegReadable | kRegWritable);
    d.Define(0x12, 0x12, kRegReadable | kRegWritable, kBankDirect, 0x0F);
    d.Define(0x13, 0x13, kRegReadable);
}

class CatalogueCheckTest : public BusTest {
protected:
    std::unique_ptr<CTestDevice> device = BuildDevice<CTestDevice>(kFamilyPrototype, 0x88, Map);
    CRegDB db;
};

TEST_F(CatalogueCheckTest, ASoundCatalogueHasNoFaults)
{
    db.SetField(1, 0, 0, 8, 0x10, 0, "");
    db.SetField(1, 0, 8, 2, 0x11, 6, ""); // a 10-bit field over two registers
    db.SetField(1, 1, 0, 6, 0x11, 0, "");
    db.SetField(1, 2, 0, 8, 0x12, 0, ""); // half of it outside the mask
    db.SetField(0, 3, 0, 8, 0x13, 0, ""); // read only
    db.ClearField();                      // a blank row is no row
    db.SetEndMarker();
    const CCatalogueReport report = CheckCatalogue(db, *device, {0, 1, 2, 3});
    EXPECT_EQ(report.rows, 5u);
    EXPECT_EQ(report.fields, 4u);
    EXPECT_EQ(report.faults, std::vector<std::string>{});
    EXPECT_EQ(report.maskedOut, (std::vector<CMaskedOutBits>{{2, 0x12, 0xF0}}));
}

TEST_F(CatalogueCheckTest, EachBrokenRuleIsNamed)
{
    db.SetField(1, 0, 0, 4, 0x10, 0, "");
    db.SetField(1, 0, 3, 2, 0x10, 4, "");  // field bit 3 twice
    db.SetField(1, 1, 1, 1, 0x11, 0, "");  // field bit 0 missing
    db.SetField(1, 2, 0, 2, 0x10, 5, "");  // 0x10 bit 5 already field 0's
    db.SetField(1, 3, 0, 4, 0x11, 6, "");  // past bit 7
    db.SetField(1, 4, 0, 8, 0x20, 0, "");  // no such register
    db.SetField(1, 5, 0, 8, 0x13, 0, "");  // written but read-only
    db.SetEndMarker();
    const CCatalogueReport report = CheckCatalogue(db, *device, {0, 9});
    EXPECT_EQ(report.faults, (std::vector<std::string>{
                                 "field 0: bit 3 covered 2 times",
                                 "field 1: bit 0 covered 0 times",
                                 "0x10 bit 5: written by fields 0 and 2",
                                 "field 3: 0x11 bits run past bit 7",
                                 "field 4: 0x20 is not a register of the map",
                                 "field 5: 0x13 is written but read-only",
                                 "field 9: bound by a page but not in the catalogue",
                             }));
}

} // namespace
