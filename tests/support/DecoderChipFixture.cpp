/*
 * Shared checks for decoder chips, working from three sources: the chip's own catalogue and
 * register access, the model the board fits for a configuration row, and what a window or bus
 * trace shows. The last two helpers both return sets of numeric sub-addresses, so their results
 * can be compared directly.
 */
#include "support/DecoderChipFixture.h"

#include "device/RegDB.h"
#include "regedit/RegMapPropPage.h"
#include "res/RegEditIds.h"
#include "shell/ConfigTable.h"
#include "sim/SimChipModels.h"

#include <QTreeWidget>

#include <regex>

void ExpectFieldsOnRegisters(CDecoderChip& chip, const std::vector<DWORD>& written, const std::vector<DWORD>& read)
{
    CRegDB& db = *chip.GetRegDB1();
    for (DWORD field : written) {
        ASSERT_TRUE(db.FindField(field, 0)) << chip.GetDeviceClassName() << " field " << field;
        // FindField leaves the cursor on the row it found, so the row is fetched before the next
        // search moves it.
        const DWORD* row = db.GetRow(db.GetCursor());
        EXPECT_NE(chip.GetRegAccess(row[CRegDB::kColRadr], kBankDirect) & kRegWritable, 0)
            << chip.GetDeviceClassName() << " field " << field;
    }
    for (DWORD field : read) {
        ASSERT_TRUE(db.FindField(field, 0)) << chip.GetDeviceClassName() << " field " << field;
        const DWORD* row = db.GetRow(db.GetCursor());
        EXPECT_NE(chip.GetRegAccess(row[CRegDB::kColRadr], kBankDirect) & kRegReadable, 0)
            << chip.GetDeviceClassName() << " field " << field;
    }
}

void ReadShadowAsStatus(CDecoderChip& chip)
{
    CDataXfer& shadow = *chip.GetDataXfer();
    EXPECT_EQ(shadow.ReadRegisters(kBankDirect, CDataXfer::kOpReadOnly, 0, false), 0);
    shadow.MarkAllDirty();
    shadow.RegistersToFields();
}

void DecoderChipTest::ExpectModelFollowsConfiguration(int chipNumber, const char* name)
{
    CConfigTable config;
    config.SetRow(2, CConfigTable::kVidDec, chipNumber, 0xBA);
    board.SetFollowsConfiguration(true);
    FollowConfiguration(board, config);
    auto fitted = std::dynamic_pointer_cast<CSimDecoder>(board.SlaveAt(0xBA));
    // The cast gives null when another kind of model sits there, and the assertion then returns
    // before Personality is read.
    ASSERT_NE(fitted, nullptr) << name;
    EXPECT_EQ(fitted->Personality().name, name);
}

std::set<int> ListedSubAddresses(CRegMapPropPage& window)
{
    std::set<int> subs;
    auto* list = qobject_cast<QTreeWidget*>(window.GetDlgItem(IDC_REGMAP_LIST));
    if (list == nullptr)
        return subs;
    // toInt gives 0 for text that is not hexadecimal, so such a row would count as sub-address 0.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        subs.insert(list->topLevelItem(row)->text(0).toInt(nullptr, 16));
    return subs;
}

std::set<int> SubAddressesRead(const std::string& events)
{
    std::set<int> read;
    // The pattern needs the sub-address write, a stop, then a read of one byte ended by "n": "S
    // B8a 1Fa P S B9a 00n P" yields 0x1F. A longer read has "a" after its first byte and does not
    // match.
    const std::regex transaction("S B8a ([0-9A-F]{2})a P S B9a [0-9A-F]{2}n P");
    for (auto it = std::sregex_iterator(events.begin(), events.end(), transaction); it != std::sregex_iterator(); ++it)
        read.insert(std::stoi((*it)[1].str(), nullptr, 16));
    return read;
}
