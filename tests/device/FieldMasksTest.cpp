// Every register bit that a field of a chip's own bit-field databases writes
// lies inside that register's mask, in both banks, so that a saved dataset
// keeps what the pages write: walked over every chip class of the build.
#include "decoder/FamVidDec.h"
#include "device/ChipClasses.h"
#include "device/Device.h"
#include "device/RegDB.h"
#include "families/FamQMA7720.h"
#include "families/FamQMD8804.h"
#include "families/FamQMV9902.h"
#include "families/FamVidEnc.h"
#include "families/QMA7720.h"
#include "support/BusFixture.h"
#include "support/CatalogueCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// The two databases of a device (direct, indirect), null where it has none.
std::array<const CRegDB*, 2> FieldDatabases(CDevice& device)
{
    if (auto* d = dynamic_cast<CFamVidDec*>(&device))
        return {d->GetRegDB1(), d->GetRegDB2()};
    if (auto* d = dynamic_cast<CFamVidEnc*>(&device))
        return {d->GetFieldDB(), d->GetFieldDB2()};
    if (auto* d = dynamic_cast<CFamQMD8804*>(&device))
        return {d->GetRegDB(), d->GetRegDB2()};
    if (auto* d = dynamic_cast<CFamQMV9902*>(&device))
        return {d->GetRegDB(), d->GetSecondRegDB()};
    if (auto* d = dynamic_cast<CFamQMA7720*>(&device))
        return {d->GetRegDB(), d->GetRegDB2()};
    return {nullptr, nullptr};
}

// Built as the device manager builds a configured row: map, lists,
// transfers, the family's set-up.
void SetUp(CDevice& device)
{
    device.CreateRegMapPage(nullptr, 0);
    device.CreateDataXfers();
    RunFamilySetUp(device);
}

struct CBuilt {
    std::string name;
    std::unique_ptr<CDevice> device;
};

// Every chip class of the build, and the digitiser once more for each of
// its boards and list modes.
std::vector<CBuilt> EveryChipClass()
{
    std::vector<CBuilt> built;
    for (DWORD family = 0; family < 16; ++family)
        for (DWORD chip = 0; chip < 32; ++chip)
            if (const CChipClass* entry = FindChipClass(family, chip); entry != nullptr && entry->construct) {
                built.push_back({entry->partName, entry->construct(0, family, chip, 0xB8, entry->partName)});
                SetUp(*built.back().device);
            }
    for (bool dvb : {false, true})
        for (bool extended : {false, true}) {
            built.push_back({std::string(CQMA7720::kPartName) + (dvb ? " DVB" : "") + (extended ? " extended" : ""),
                             std::make_unique<CQMA7720>(0, kFamilyQMA7720, 1, 0xB8, CQMA7720::kPartName,
                                                        CQMA7720Options{dvb, extended})});
            SetUp(*built.back().device);
        }
    return built;
}

class FieldMasksTest : public BusTest {};

TEST_F(FieldMasksTest, EveryFieldBitThatIsWrittenLiesInsideItsRegistersMask)
{
    int databases = 0;
    for (CBuilt& b : EveryChipClass()) {
        SCOPED_TRACE(b.name);
        const std::array<const CRegDB*, 2> dbs = FieldDatabases(*b.device);
        for (DWORD bank : {kBankDirect, kBankIndirect}) {
            if (dbs[bank] == nullptr || dbs[bank]->GetEntryCount() == 0)
                continue;
            ++databases;
            SCOPED_TRACE(bank == kBankDirect ? "direct" : "indirect");
            EXPECT_EQ(CheckCatalogue(*dbs[bank], *b.device, {}, bank).maskedOut, std::vector<CMaskedOutBits>{});
        }
    }
    // Every decoder's direct database and the indirect ones of the QMD6634
    // and QMD2281 lines, the QME1205's, the QMD8804's, the QMV9902's and the
    // digitiser's: the walk did not come back empty.
    EXPECT_GE(databases, 20);
}

} // namespace
