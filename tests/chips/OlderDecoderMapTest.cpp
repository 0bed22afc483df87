// The older decoders' register maps as the register-map window lists and
// reads them, and their bit-field catalogues against those maps.
#include "chips/QMD4402.h"
#include "chips/QMD4417.h"
#include "chips/QMD4425.h"
#include "decoder/DecoderTrace.h"
#include "decoder/VidDecSheet.h"
#include "device/ChipClasses.h"
#include "regedit/RegMapPropPage.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimOlderDecoders.h"
#include "support/CatalogueCheck.h"
#include "support/DecoderSheetFixture.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <map>
#include <set>
#include <string>

// A namespace of its own: the file compiles in a batch with others.
namespace older_decoder_map_test {

namespace {

class OlderDecoderMapTest : public DecoderChipSheetTest<CQMD4402> {
protected:
    // Decoder chip 1, 2 or 3 on its model.
    void BuildNumber(int number)
    {
        device.reset();
        if (number == 1)
            Build<CQMD4402>(1, "QMD4402PFP", Qmd4402Personality());
        else if (number == 2)
            Build<CQMD4417>(2, "QMD4417CPFP", Qmd4417Personality());
        else
            Build<CQMD4425>(3, "QMD4425", Qmd4425Personality());
    }
};

std::map<int, std::string> ListedNames(CRegMapPropPage& window)
{
    std::map<int, std::string> names;
    auto* list = qobject_cast<QTreeWidget*>(window.GetDlgItem(IDC_REGMAP_LIST));
    if (list == nullptr)
        return names;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        names[list->topLevelItem(row)->text(0).toInt(nullptr, 16)] = list->topLevelItem(row)->text(3).toStdString();
    return names;
}

TEST_F(OlderDecoderMapTest, TheRegisterMapWindowListsTheMapAndReadAllReadsNothingElse)
{
    InstallRegMapWindows(nullptr);
    const struct {
        int chip;
        std::size_t count;
        std::map<int, std::string> names; // a sample, repeats and blanks as printed
    } cases[] = {
        {1, 65, {{0x00, "Video Input Source 1"}, {0x90, "TTX Filter 1 Params"}, {0x94, "TTX Filter 1 Params"},
                 {0x95, "TTX Filter 2 Params"}, {0xC2, "Interrupt Config A"}}},
        {2, 65, {{0x16, "HSYNC Start (NTSC/PAL)"}, {0x9B, "TTX Processing Enbls"}, {0xB7, "TTX FIFO RAM Test"}}},
        {3, 144, {{0x13, "AVID Crop Stop  MSB"}, {0x9A, "VPS Byte  1"}, {0xA6, "VPS Byte 13"},
                  {0xB5, "TTX Filter 1 Params"}, {0xD0, "Mode Control - Line  6 Field 1"},
                  {0xFB, "Mode Control - Line 27 Field 2"}, {0xFC, "Mode Control - Full-Field"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        BuildNumber(c.chip);
        auto* window = dynamic_cast<CRegMapPropPage*>(device->GetRegMapPage());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->CreateModeless());
        const std::map<int, std::string> names = ListedNames(*window);
        EXPECT_EQ(names.size(), c.count);
        for (const auto& [sub, name] : c.names)
            EXPECT_EQ(names.count(sub) ? names.at(sub) : "(missing)", name) << std::hex << sub;
        Events();
        window->ClickItem(IDC_READ_ALL);
        const std::string events = Events();
        const std::set<int> read = SubAddressesRead(events);
        std::set<int> shown;
        for (const auto& entry : names)
            shown.insert(entry.first);
        EXPECT_EQ(read, shown);
        window->DestroyWindow();
    }
    SetRegMapWindowFactory({});
}

TEST_F(OlderDecoderMapTest, CataloguesFitTheMapsWhereThePagesWriteAndEveryWrittenBitIsInsideItsMask)
{
    // Fields the chip's own apply and refresh use.
    const std::vector<DWORD> used = {0, 2, 6, 13, 14, 15, 18, 19, 36, 42, 57, 58, 63, 74, 75, 77, 78, 79};
    for (int chip : {1, 2, 3}) {
        SCOPED_TRACE(chip);
        BuildNumber(chip);
        std::vector<DWORD> fields;
        for (DWORD field : used)
            if (chip == 3 || field < 74)
                fields.push_back(field);
        const CCatalogueReport report = CheckCatalogue(*device->GetRegDB1(), *device, fields);
        // Each chip lacks registers some family fields name (the QMD4425
        // only the auto-switch mask at 0x04), none of them a field the chip
        // itself uses.
        for (const std::string& fault : report.faults) {
            for (DWORD field : fields)
                EXPECT_NE(fault.rfind("field " + std::to_string(field) + ":", 0), 0u) << fault;
        }
        // The family's teletext fields and the QMD4402's second input
        // register write bits the masks take in.
        EXPECT_EQ(report.maskedOut, std::vector<CMaskedOutBits>{});
    }
}

} // namespace

} // namespace older_decoder_map_test
