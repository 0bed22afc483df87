// Defined lists, reverse maps, runs and groups built from register records.
#include "device/Device.h"
#include "device/DeviceFixture.h"

#include <gtest/gtest.h>

namespace {

// A run of neighbouring registers in plain values. The defaulted comparison lets whole vectors be
// checked with one EXPECT_EQ.
struct RunEntry {
    DWORD first, count;
    BYTE access;
    bool operator==(const RunEntry&) const = default;
};

// Copies just the first count entries of the table, so a test sees neither unused slots nor their
// contents.
std::vector<RunEntry> Runs(const CRunTable& table)
{
    std::vector<RunEntry> runs;
    for (DWORD i = 0; i < table.count; ++i)
        runs.push_back({table.runs[i].GetFirst(), table.runs[i].GetCount(), table.runs[i].GetAccess()});
    return runs;
}

// Holds the test context only. Each test builds its own device, since the register map is what
// varies.
class RegTablesTest : public ::testing::Test {
protected:
    CTestContext test;
};

} // namespace

TEST_F(RegTablesTest, RunsFollowAccessAndGaps)
{
    // A run goes on while the addresses are consecutive and the low two access bits agree. 0x83
    // and 0x07 both reduce to 3, so 0x40 and 0x41 form one run of two.
    const struct {
        const char* name;
        CTestDevice::MapFn map;
        std::vector<RunEntry> runs;
    } cases[] = {
        {"read/write then read-only",
         [](CTestDevice& d) {
             // The two ranges touch, 0x0F and 0x10, so only the change of access from 3 to 2
             // splits them into runs of 16.
             d.Define(0x00, 0x0F, 3);
             d.Define(0x10, 0x1F, 2);
         },
         {{0x00, 16, 3}, {0x10, 16, 2}}},
        {"read/write then write-only", [](CTestDevice& d) { d.Define(0x20, 0x20, 3), d.Define(0x21, 0x21, 1); },
         {{0x20, 1, 3}, {0x21, 1, 1}}},
        {"a gap splits the run", [](CTestDevice& d) { d.Define(0x30, 0x31, 3), d.Define(0x33, 0x34, 3); },
         {{0x30, 2, 3}, {0x33, 2, 3}}},
        {"flags beyond the access bits do not split",
         [](CTestDevice& d) { d.Define(0x40, 0x40, 0x83), d.Define(0x41, 0x41, 0x07); }, {{0x40, 2, 3}}},
        {"nothing defined", [](CTestDevice&) {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh device for each case keeps the registers of one map out of the next.
        auto device = BuildDevice<CTestDevice>(kFamilyVidDec, 0x88, c.map);
        EXPECT_EQ(Runs(device->GetRunTable()), c.runs);
    }
}

TEST_F(RegTablesTest, DefinedListAndReverseMap)
{
    auto device = BuildDevice<CTestDevice>(kFamilyVidDec, 0x88, [](CTestDevice& d) {
        d.Define(0x10, 0x10, 3);
        // Leaves 0x11 undefined, so list positions and register numbers part ways: 0x13 stands at
        // position 2.
        d.Define(0x12, 0x13, 2);
    });
    ASSERT_EQ(device->GetDefinedCount(), 3u);
    EXPECT_EQ(device->GetDefinedList()[0], 0x10u);
    EXPECT_EQ(device->GetDefinedList()[2], 0x13u);
    // The slot after the last entry can be read and holds 0. Register 0 is a valid entry as well,
    // so the end has to be told from the count.
    EXPECT_EQ(device->GetDefinedList()[3], 0u);
    EXPECT_EQ(device->GetRegListPos(0x10), 0);
    EXPECT_EQ(device->GetRegListPos(0x11), -1);
    EXPECT_EQ(device->GetRegListPos(0x13), 2);
    // A number beyond the bank gives -1, the same as an undefined register.
    EXPECT_EQ(device->GetRegListPos(0x1000), -1);
}

// A record describes the register it names, wherever it stands in the bank.
TEST_F(RegTablesTest, RunsTakeTheAccessOfTheRecordThatNamesTheRegister)
{
    auto device = BuildDevice<CTestDevice>(kFamilyVidDec, 0x88, [](CTestDevice& d) {
        // Record 0 names register 0x30. The run and the list must follow the name, so 0x30 is
        // found and 0x00 is not, although record 0 is filled.
        d.Record(0x00).Init(0x30, "MOVED", "", 2, 0xFF, -1, 0, 0xFFFFFFFF);
        d.Record(0x01).Init(0x31, "MOVED2", "", 2, 0xFF, -1, 0, 0xFFFFFFFF);
        d.Record(0x02).Init(0x400, "OUTSIDE", "", 3, 0xFF, -1, 0, 0xFFFFFFFF); // no such sub-address
    });
    EXPECT_EQ(Runs(device->GetRunTable()), (std::vector<RunEntry>{{0x30, 2, 2}}));
    // The record naming 0x400 is left out altogether: it adds no run and is not counted.
    EXPECT_EQ(device->GetDefinedCount(), 2u);
    EXPECT_EQ(device->GetRegListPos(0x31), 1);
    EXPECT_EQ(device->GetRegListPos(0x00), -1);
}

TEST_F(RegTablesTest, IndirectRegistersAreRunsOfOne)
{
    // The first function fills the direct map, left empty here, and the second the indirect bank.
    // Registers 5 to 7 are consecutive with equal access, yet each gets a run of its own.
    auto device = BuildDevice<CTestDevice>(kFamilyVidDec, 0x88, [](CTestDevice&) {},
                                           [](CTestDevice& d) { d.Define(5, 7, 3, kBankIndirect); });
    EXPECT_EQ(Runs(device->GetIndRunTable()), (std::vector<RunEntry>{{5, 1, 3}, {6, 1, 3}, {7, 1, 3}}));
}

TEST_F(RegTablesTest, GroupsAreStretchesOfOneKey)
{
    auto device = BuildDevice<CTestDevice>(kFamilyVidDec, 0x88, [](CTestDevice& d) {
        // The last argument is the group key. A group ends where the key changes or a register is
        // missing, so keys 7, 9, 4, 4 and 2 give five groups.
        d.Define(0x10, 0x12, 3, kBankDirect, 0xFF, 7);
        d.Define(0x13, 0x13, 3, kBankDirect, 0xFF, 9);
        d.Define(0x70, 0x7F, 3, kBankDirect, 0xFF, 4);
        d.Define(0x81, 0x82, 3, kBankDirect, 0xFF, 4); // the same key after a gap
        // The last sub-address of the bank: its group has no following register to close it and
        // must still be recorded.
        d.Define(0xFF, 0xFF, 3, kBankDirect, 0xFF, 2);
    });
    ASSERT_EQ(device->GetGroupCount(), 5u);
    const std::pair<DWORD, DWORD> expected[] = {{0x10, 0x12}, {0x13, 0x13}, {0x70, 0x7F}, {0x81, 0x82}, {0xFF, 0xFF}};
    for (DWORD g = 0; g < 5; ++g) {
        DWORD first = 0, last = 0;
        ASSERT_TRUE(device->GetGroupRange(g, &first, &last));
        EXPECT_EQ(first, expected[g].first);
        EXPECT_EQ(last, expected[g].second);
    }
    DWORD group = 99;
    EXPECT_TRUE(device->GetRegGroup(0x11, &group));
    // The result is the group's number in address order, not its key, which is 7 here.
    EXPECT_EQ(group, 0u);
    EXPECT_FALSE(device->GetRegGroup(0x20, &group));

    // A rebuild (after an access change) finds the same groups.
    device->SetRegAccess(0x20, 3);
    // The rebuild has to start from empty lists, or the old groups would be counted twice.
    // Register 0x20 has no group key, so defining it adds no sixth group.
    device->BuildRegLists();
    EXPECT_EQ(device->GetGroupCount(), 5u);
}

TEST_F(RegTablesTest, StandardDefaultsByStandardAndFlag)
{
    auto device = BuildDevice<CTestDevice>(kFamilyVidDec, 0x88, [](CTestDevice& d) {
        d.Record(0x28).Init(0x28, "", "", 3, 0xFF, -1, 0x99, 0xFFFFFFFF);
        d.Record(0x29).Init(0x29, "", "", 3, 0xFF, -1, 0x77, 0xFFFFFFFF);
    });
    device->AddStdDefault(0x28, 0x10, 0x20, 0x30, 0x40);
    device->AddStdDefault(0x28, 0x11, 0x21, 0x31, 0x41); // the first row wins
    const struct {
        BYTE standard, flag, value;
    } cases[] = {{3, 1, 0x10}, {1, 1, 0x10}, {2, 1, 0x20}, {5, 0, 0x30}, {7, 0, 0x40}, {6, 2, 0x40}};
    for (const auto& c : cases)
        EXPECT_EQ(device->GetStdDefault(0x28, c.standard, c.flag, kBankDirect), c.value) << int(c.standard);
    // Register 0x29 has no row, so the default in its record is returned.
    EXPECT_EQ(device->GetStdDefault(0x29, 1, 1, kBankDirect), 0x77);
}

TEST_F(RegTablesTest, TestRegistersAreListedInOrder)
{
    auto device = BuildDevice<CTestDevice>(kFamilyVidDec, 0x88, [](CTestDevice& d) {
        // Bit 0x80 of the access byte marks a test register, independently of the access bits:
        // 0x83 and 0x82 are listed, 0x03 is not.
        d.Define(0x00, 0x03, 0x83);
        d.Define(0x04, 0x05, 0x03);
        d.Define(0x10, 0x10, 0x82);
    });
    EXPECT_EQ(device->GetTestRegList(), (std::vector<DWORD>{0, 1, 2, 3, 0x10}));
    EXPECT_EQ(device->GetDataXfer()->GetTestFlag(0x10), 1u);
    EXPECT_EQ(device->GetDataXfer()->GetTestFlag(0x04), 0u);
}

TEST_F(RegTablesTest, NamesAreCutToTheRecord)
{
    CRegRecord record;
    const std::string longName(100, 'x');
    record.Init(1, longName.c_str(), longName.c_str(), 0x83, 0x0F, 3, 0x12, 7);
    // Both names are given 100 characters and are cut without an error, each to its own limit.
    EXPECT_EQ(record.GetName().size(), 63u);
    EXPECT_EQ(record.GetFieldTableName().size(), 31u);
    EXPECT_TRUE(record.GetTestFlag());
    EXPECT_EQ(record.GetExtra(), 7u);
    CRegRecord blank;
    // A record that was not initialised has no group and an extra word of all ones, and does not
    // count as defined.
    EXPECT_EQ(blank.GetGroup(), -1);
    EXPECT_EQ(blank.GetExtra(), 0xFFFFFFFFu);
    EXPECT_FALSE(blank.IsDefined());
}
