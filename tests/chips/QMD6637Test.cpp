// The QMD6637 decoder class against the QMD6637 model on the simulated
// module: its changes of the QMD6634's maps and databases, the ROM gates,
// the input list, and its controls on the decoder pages.
#include "chips/QMD6637.h"
#include "chips/QMD6637Tables.h"
#include "decoder/DecoderTrace.h"
#include "decoder/VidDecSheet.h"
#include "decoder/VidDecSyncPage.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "device/RegDB.h"
#include "regedit/RegMapPropPage.h"
#include "res/RegEditIds.h"
#include "res/VidDecIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoderFixture.h"
#include "sim/SimQmd6637.h"
#include "support/CatalogueCheck.h"
#include "support/DecoderChipFixture.h"
#include "support/DecoderSheetFixture.h"

#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

// A database row as (rdwr, field, fpos, width, register, register bit).
using Row = std::vector<DWORD>;

// A row whose access column holds -1 counts as absent, so a field is found only through a row
// still in use. The row values are DWORD, hence the cast before comparing.
bool HasField(const CRegDB& db, DWORD field)
{
    for (const Row& row : CatalogueRows(db))
        if (row[CRegDB::kColFadr] == field && row[CRegDB::kColRdwr] != static_cast<DWORD>(-1))
            return true;
    return false;
}

// The QMD6637 model at 0xB8, configured as the video decoder, and the
// device as the device manager builds it, with its sheet.
class QMD6637Test : public DecoderSheetTest<CQMD6637, CVidDecSheet, DecoderTest> {
protected:
    // The members' initializers have run by the time the body starts, so the QMD6637 model exists
    // when it is attached. Configuration row 2 carries the same chip index, 6, that Make passes,
    // and the device manager test builds its chip from that row.
    QMD6637Test()
    {
        board.Attach(kDecoder, decoder);
        test.config.SetRow(2, kFamilyVidDec, 6, kDecoder);
        device = Make();
        sheet = dynamic_cast<CVidDecSheet*>(device->GetPropSheet());
    }
    // Builds a device apart from the fixture's, for tests that cut down a map or install windows
    // and must leave `device` as it was.
    static std::unique_ptr<CQMD6637> Make() { return MakeDecoderChip<CQMD6637>(6, CQMD6637::kPartName); }
    // Opens page `index`; the model forgets the writes of the opening.
    CVidDecPage& Open(int index)
    {
        // The qualified call reaches the fixture's Open, which this one hides; unqualified, it
        // would call itself without end.
        CVidDecPage& page = DecoderSheetTest::Open(index);
        decoder->ClearWrites();
        return page;
    }
    // The text the bus trace shows for one write of `value` to register `sub` of the decoder, to
    // compare with what Events returns.
    static std::string W(BYTE sub, BYTE value) { return Wr(kDecoder, sub, value); }

    // Poke, Peek and SetSignal on this model change or show the chip itself. The device's shadow
    // learns of them only when something reads the chip over the bus, which is why tests set the
    // model before they open a page.
    std::shared_ptr<CSimDecoder> decoder = std::make_shared<CSimDecoder>(Qmd6637Personality(), test.clock);
};

TEST_F(QMD6637Test, MapIsTheQmd6634sWithItsChanges)
{
    EXPECT_EQ(device->GetDeviceClassName(), "CQMD6637");
    EXPECT_EQ(device->GetSheetType(), 3u);
    EXPECT_EQ(device->GetDefinedCount(), 142u);
    // Access 0 means that the map has no such register. The QMD6634 tests above use several of
    // these as live registers, such as the gains at 0x10 to 0x12 and the brightness at 0x14.
    for (DWORD gone : {0x10u, 0x11u, 0x12u, 0x14u, 0x28u, 0x29u, 0x2Au, 0x2Bu, 0x2Cu, 0x2Du})
        EXPECT_EQ(device->GetRegAccess(gone, kBankDirect), 0) << std::hex << gone;
    // Mask and default are checked independently: 0x01 has mask 0x03 but default 0x0F, so the
    // default is compared as recorded, not cut to the mask. The mask 0x07 of 0x7F is also what the
    // model keeps of a written 0xFF in the device manager test.
    const struct {
        BYTE sub;
        const char* name;
        BYTE access, mask, reset;
    } changed[] = {
        {0x01, "AFE Gain Control", 3, 0x03, 0x0F},         {0x34, "Output Formatter 2", 3, 0x1F, 0x00},
        {0x3B, "Status 2", 2, 0xF7, 0x00},                 {0x75, "F and V Bit Control", 3, 0xFF, 0x12},
        {0xF1, "Interrupt Raw Status 1", 2, 0x0F, 0x00},   {0xF5, "Interrupt Mask 1", 0x83, 0xFF, 0x00},
        {0x57, "Field ID Control", 3, 0x03, 0x00},         {0x76, "VCR Trick Mode Control", 3, 0xFF, 0x8A},
        {0x77, "Horizontal Shake Increment", 3, 0xFF, 0x64}, {0x7F, "Analog Output Control", 3, 0x07, 0x00},
    };
    for (const auto& c : changed) {
        SCOPED_TRACE(c.name);
        std::string name;
        device->GetRegName(&name, c.sub, kBankDirect);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(device->GetRegAccess(c.sub, kBankDirect), c.access);
        EXPECT_EQ(device->GetRegMask(c.sub, kBankDirect), c.mask);
        EXPECT_EQ(device->Record(c.sub).GetDefault(), c.reset);
    }
    // Two more indirect registers, named as they stand.
    std::string name;
    // Indirect registers are named by their index in the map, here 62 and 63; GetIndRegAddr turns
    // the index into the chip's internal address.
    device->GetRegName(&name, 62, kBankIndirect);
    EXPECT_EQ(name, "Analog Output Control 2");
    device->GetRegName(&name, 63, kBankIndirect);
    EXPECT_EQ(name, "Interrupt Configuration");
    EXPECT_EQ(device->GetIndRegAddr(62), 0xA0005Eu);
    EXPECT_EQ(device->GetIndRegAddr(63), 0xB00060u);
    // The firmware level is fixed: no bus access.
    Events();
    // The Events call before this has emptied the trace, so the empty text after it proves that
    // the answer came without a transaction.
    EXPECT_EQ(device->GetFirmwareLevel(), 1u);
    EXPECT_EQ(Events(), "");
}

TEST_F(QMD6637Test, DatabasesLoseTheFastSwitchFieldsAndGainTheNewOnesAtTheEnd)
{
    const CRegDB& direct = *device->GetRegDB1();
    // Fields 370, 371, 374 and 376 are not in this list: their rows are still in the database, at
    // its end, as the next check shows.
    for (DWORD gone : {372u, 373u, 375u, 377u})
        EXPECT_FALSE(HasField(direct, gone)) << gone;
    const std::vector<Row> rows = CatalogueRows(direct);
    // Order counts as well as content. In {1, 482, 0, 7, 0x76, 0} field 482 takes seven bits of
    // 0x76 from bit 0, and field 481 takes the remaining bit 7. Field 484 has 0 in its first
    // column and lies in 0x3B, whose access the map test expects to be 2.
    const std::vector<Row> appended = {
        {1, 370, 0, 1, 0x28, 3}, {1, 371, 0, 1, 0x28, 1}, {1, 374, 0, 5, 0x29, 0}, {1, 376, 0, 5, 0x2B, 0},
        {1, 471, 0, 1, 0x7F, 2}, {1, 472, 0, 1, 0x7F, 1}, {1, 473, 0, 1, 0x7F, 0}, {1, 474, 0, 1, 0x57, 0},
        {1, 475, 0, 1, 0x75, 7}, {1, 476, 0, 1, 0x75, 6}, {1, 477, 0, 1, 0x75, 5}, {1, 478, 0, 1, 0x75, 4},
        {1, 479, 0, 1, 0x75, 1}, {1, 480, 0, 1, 0x75, 0}, {1, 481, 0, 1, 0x76, 7}, {1, 482, 0, 7, 0x76, 0},
        {1, 483, 0, 8, 0x77, 0}, {0, 484, 0, 1, 0x3B, 7}, {1, 485, 0, 2, 0x34, 2}, {1, 470, 0, 1, 0x57, 1},
    };
    // Stops the test before the next line could step back past the beginning of a shorter list.
    ASSERT_GE(rows.size(), appended.size());
    EXPECT_EQ(std::vector<Row>(rows.end() - static_cast<long>(appended.size()), rows.end()), appended);

    // The changes bring no catalogue fault the QMD6634's does not have.
    auto qmd6634 = MakeDecoderChip<CQMD6634>(5, CQMD6634::kPartName);
    // Each bank is compared with the same bank of a fresh QMD6634, so faults both chips share drop
    // out and only those this chip's changes bring are left.
    for (DWORD bank : {kBankDirect, kBankIndirect}) {
        SCOPED_TRACE(bank);
        const CRegDB& db = bank == kBankDirect ? direct : *device->GetRegDB2();
        const CRegDB& base = bank == kBankDirect ? *qmd6634->GetRegDB1() : *qmd6634->GetRegDB2();
        const std::vector<std::string> added = FaultsNotInBase(db, *device, base, *qmd6634, bank);
        // Only rows on the registers this chip lacks, which are never
        // transferred: the component and fast-switch fields.
        const std::vector<std::string> onRemovedRegisters =
            bank == kBankIndirect ? std::vector<std::string>{}
                                  : std::vector<std::string>{"field 354: 0x10 is not a register of the map",
                                                             "field 355: 0x11 is not a register of the map",
                                                             "field 356: 0x12 is not a register of the map",
                                                             "field 358: 0x14 is not a register of the map",
                                                             "field 369: 0x28 is not a register of the map",
                                                             "field 370: 0x28 is not a register of the map",
                                                             "field 371: 0x28 is not a register of the map",
                                                             "field 374: 0x29 is not a register of the map",
                                                             "field 376: 0x2B is not a register of the map"};
        EXPECT_EQ(added, onRemovedRegisters);
    }

    const std::vector<Row> indirect = CatalogueRows(*device->GetRegDB2());
    // The register column holds the indirect index, not the internal address. The four fields of
    // register 62 fill its byte: bits 0 to 3, 4 and 5, 6, and 7. Field 81 comes before field 80,
    // and the comparison keeps that order.
    const std::vector<Row> indirectAppended = {
        {1, 77, 0, 1, 62, 6}, {1, 78, 0, 2, 62, 4}, {1, 79, 0, 4, 62, 0}, {1, 81, 0, 1, 62, 7}, {1, 80, 0, 1, 63, 2},
    };
    ASSERT_GE(indirect.size(), indirectAppended.size());
    EXPECT_EQ(std::vector<Row>(indirect.end() - static_cast<long>(indirectAppended.size()), indirect.end()),
              indirectAppended);
}

TEST_F(QMD6637Test, RomBeforeFourLosesNineteenRegistersAndKeepsItsDatabases)
{
    // Taken before any adaptation, these rows are what each adapted chip's databases must still
    // equal: the ROM version takes registers out of the map but leaves the fields that lie in
    // them.
    const std::vector<Row> freshDirect = CatalogueRows(*device->GetRegDB1());
    const std::vector<Row> freshIndirect = CatalogueRows(*device->GetRegDB2());
    struct Case {
        int version;
        DWORD count;
    };
    // 142 less the nineteen registers is 123. The value -1 stands for a ROM that could not be read
    // and keeps the full map, while -2 is treated as an old version, so the exception is for -1
    // alone and not for negative numbers.
    for (const Case c : {Case{-1, 142}, Case{4, 142}, Case{5, 142}, Case{3, 123}, Case{0, 123}, Case{-2, 123}}) {
        SCOPED_TRACE(c.version);
        // A fresh chip for each version, so that no case is judged on a map an earlier one has
        // already reduced.
        auto d = Make();
        d->AdaptToRomVersion(c.version);
        EXPECT_EQ(d->GetDefinedCount(), c.count);
        // A register of the list must be present exactly when the full count is expected: the test
        // fails both when an old ROM keeps one and when a newer ROM loses one.
        for (BYTE reg : qmd6637::RegistersBeforeRom4())
            EXPECT_EQ(d->GetRegAccess(reg, kBankDirect) != 0, c.count == 142) << std::hex << int{reg};
        EXPECT_EQ(CatalogueRows(*d->GetRegDB1()), freshDirect);
        EXPECT_EQ(CatalogueRows(*d->GetRegDB2()), freshIndirect);
    }
    // Read from register 0x70 of the chip.
    decoder->SetSignal({.romVersion = 3});
    Events();
    // The return value tells only whether the read worked: 0 here, 1 below once no chip answers.
    // The version itself is stored in the device and fetched with GetRomVersion.
    EXPECT_EQ(device->ReadRomVersion(), 0);
    EXPECT_EQ(Events(), Rd(kDecoder, 0x70, 0x03));
    EXPECT_EQ(device->GetRomVersion(), 3);
    // An unreadable ROM gives -1, which adapts nothing.
    board.DetachAll();
    // With the board empty the next read must fail; the bus is told beforehand not to report that
    // error.
    bus.SetReportErrors(false);
    EXPECT_EQ(device->ReadRomVersion(), 1);
    EXPECT_EQ(device->GetRomVersion(), -1);
    device->AdaptToRomVersion(device->GetRomVersion());
    EXPECT_EQ(device->GetDefinedCount(), 142u);
    Events();
}

// The register-map window lists the QMD6634's map with this chip's changes;
// its Read All reaches exactly what it lists, never a blanked register.
TEST_F(QMD6637Test, RegisterMapWindowListsAndReadsNoBlankedRegister)
{
    // The window factory is set outside the fixture's own objects, so the end of the test clears
    // it again once the window has been destroyed.
    InstallRegMapWindows(nullptr);
    auto chip = Make();
    auto* window = dynamic_cast<CRegMapPropPage*>(chip->GetRegMapPage());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->CreateModeless());
    const std::set<int> shown = ListedSubAddresses(*window);
    EXPECT_EQ(shown.size(), 142u);
    for (int blanked : {0x10, 0x11, 0x12, 0x14, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D})
        EXPECT_EQ(shown.count(blanked), 0u) << std::hex << blanked;
    for (int added : {0x57, 0x76, 0x77, 0x7F})
        EXPECT_EQ(shown.count(added), 1u) << std::hex << added;
    // Drops whatever opening the window sent, so that the trace taken below holds the traffic of
    // Read All alone.
    Events();
    window->ClickItem(IDC_READ_ALL);
    const std::string events = Events();
    const std::set<int> read = SubAddressesRead(events);
    // Equal sets check both directions: no listed register is left unread, and no register is read
    // that the window does not list.
    EXPECT_EQ(read, shown);
    window->DestroyWindow();
    SetRegMapWindowFactory({});
}

TEST_F(QMD6637Test, FirmwareTestAnswersFromTheShadowAsLastRead)
{
    decoder->SetSignal({.romVersion = 3});
    // The test looks at the shadow, so the ROM version set on the model counts only after this
    // read: 3 gives false, and 4 gives true only once it has been read in turn.
    ReadShadowAsStatus(*device);
    EXPECT_FALSE(device->CheckFirmwareVersion());
    decoder->SetSignal({.romVersion = 4});
    EXPECT_FALSE(device->CheckFirmwareVersion()); // not read yet
    Events();
    EXPECT_TRUE(Events().empty());
    ReadShadowAsStatus(*device);
    EXPECT_TRUE(device->CheckFirmwareVersion());
    // The Synchronization page measures by this test, not the QMD6634's
    // (which wants ROM 5, or 4 with a late RAM).
    EXPECT_TRUE(CVidDecSyncPage::CanMeasure(device.get()));
}

TEST_F(QMD6637Test, InputCodesMapToTheSevenInputs)
{
    // A code outside the list gives -1. That includes 0xCD, which the QMD6634 view test uses as
    // its SCART input.
    const struct {
        DWORD code;
        int index;
    } cases[] = {{0x01, 0}, {0x05, 1}, {0x09, 2}, {0x0C, 3}, {0x46, 4}, {0x85, 5}, {0x95, 6}, {0xCD, -1}, {0x02, -1}};
    CDataXfer& shadow = *device->GetDataXfer();
    for (const auto& c : cases) {
        // Field 0 is set in the shadow alone, and the lookup takes the shadow as its argument, so
        // no signal or bus read is needed for a case.
        shadow.SetField(0, c.code);
        EXPECT_EQ(device->StdCodeToIndex(&shadow), c.index) << std::hex << c.code;
    }
}

TEST_F(QMD6637Test, TwelveTabsOpenAndAnApplyOfNothingSendsNothing)
{
    sheet->CreateModeless();
    auto* tabs = sheet->Window()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 12);
    // Nothing changed: nothing is written.
    Events();
    Apply();
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(tabs->tabText(9).toStdString(), "GPIO");
    EXPECT_EQ(tabs->tabText(10).toStdString(), "AFE Gain");
    EXPECT_EQ(tabs->tabText(11).toStdString(), "SCART");
    // Activating a page may read the chip, so the trace is emptied before Apply. What is left
    // would be a write by a page that took its own filling of the controls for a user's change.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        sheet->SetActivePage(i);
        Events();
        Apply();
        EXPECT_EQ(Events(), "");
    }
}

TEST_F(QMD6637Test, ScartAndGpioPagesShowOnlyThisChipsTerminals)
{
    CVidDecPage& scart = Open(11);
    for (int hidden : {1832, 1838, 1836, 1842, 1840, 1826, 1830, 1828, 1834})
        EXPECT_FALSE(scart.IsDlgItemVisible(hidden)) << hidden;
    EXPECT_TRUE(scart.IsDlgItemVisible(1022)); // CTI gain stays
    // Each Open in a test starts from a closed sheet, so the sheet is cancelled before the next
    // page is opened.
    sheet->ClickButton(IDC_SHEET_CANCEL);

    CVidDecPage& gpio = Open(9);
    // One entry fewer than the four the list has under the CQMD6650 name below, so list positions
    // and function codes part from the third entry on: position 2 stands for code 3.
    EXPECT_EQ(gpio.GetCount(1822), 3);
    EXPECT_EQ(gpio.GetItemText(1822, 2), "Logic Input");
    EXPECT_EQ(gpio.GetDlgItemText(2125), "GPIO Terminal");
    EXPECT_EQ(gpio.GetDlgItemText(2126), "C_9/GPIO Terminal");
    // "Logic Input" writes the input function 3, not its list position.
    constexpr DWORD kFssFunction = 384;
    // Entry 0 comes last, when the field already holds 3, so the 0 found there must come from this
    // choice and not from a field nobody touched.
    for (const auto& [index, code] : {std::pair{1, 1u}, {2, 3u}, {0, 0u}}) {
        gpio.ChooseItem(1822, index);
        Apply();
        EXPECT_EQ(device->GetDataXfer()->GetField(kFssFunction), code) << index;
    }
    Events();
}

TEST_F(QMD6637Test, AQmd6650NameSkipsTheScartAndGpioSteps)
{
    // The object is still a CQMD6637; only its name string changes. The pages decide these steps
    // by that string, so it must be set before the first Open.
    device->SetDeviceClassName("CQMD6650");
    CVidDecPage& scart = Open(11);
    EXPECT_TRUE(scart.IsDlgItemVisible(1832));
    sheet->ClickButton(IDC_SHEET_CANCEL);
    CVidDecPage& gpio = Open(9);
    EXPECT_EQ(gpio.GetCount(1822), 4);
    EXPECT_EQ(gpio.GetDlgItemText(2125), "FSS/GPIO Terminal");
    sheet->ClickButton(IDC_SHEET_CANCEL);
    // The unconditional steps still run.
    EXPECT_TRUE(Open(5).IsDlgItemVisible(2137));
}

TEST_F(QMD6637Test, PagesShowAndWriteTheNewFields)
{
    // Synchronization: the 0x75 toggles, FID control, the shake sliders.
    decoder->Poke(0x75, 0x11); // fast lock, HPLL free run
    // The low seven bits of 0x76 are field 482, shown as 5 below, and bit 7 is the head-switch
    // field, still clear. The 0x64 in 0x77 shows as 100.
    decoder->Poke(0x76, 0x05);
    decoder->Poke(0x77, 0x64);
    CVidDecPage& sync = Open(5);
    EXPECT_TRUE(sync.IsDlgItemVisible(2133));
    EXPECT_EQ(sync.GetDlgItemText(2133), "Enabled");
    EXPECT_EQ(sync.GetDlgItemText(2140), "Disabled");
    EXPECT_EQ(sync.GetDlgItemText(2132), "Disabled");
    EXPECT_EQ(sync.GetDlgItemText(2143), "5");
    EXPECT_EQ(sync.GetDlgItemText(1061), "100");
    sync.ClickItem(2140); // skip head switch
    Apply();
    // The click sets bit 7 and must keep the value beside it: 0x05 with 0x80 gives 0x85. Only the
    // beginning of the trace is compared, so this write has to come first but others may follow.
    EXPECT_EQ(Events().substr(0, W(0x76, 0x85).size()), W(0x76, 0x85));
    sheet->ClickButton(IDC_SHEET_CANCEL);

    // Output control: black-screen mode 3 shows as entry 2; BT.656 revision.
    decoder->Poke(0x34, 0x0C);
    CVidDecPage& output = Open(6);
    EXPECT_TRUE(output.IsDlgItemVisible(2191));
    // The mode is the two bits from bit 2: 0x0C holds 3 there. Entry 1, chosen next, stands for
    // mode 1, which gives 0x04, and that must be the only thing sent.
    EXPECT_EQ(output.GetCurSel(2191), 2);
    output.ChooseItem(2191, 1);
    Apply();
    EXPECT_EQ(Events(), W(0x34, 0x04));
    sheet->ClickButton(IDC_SHEET_CANCEL);

    // Status: signal present.
    for (const auto& [locked, text] : {std::pair{true, "PRESENT"}, {false, "NOT PRESENT"}}) {
        // The signal is changed while the sheet is closed, so each opening shows the state it
        // reads from the chip.
        decoder->SetSignal({.hLock = locked});
        CVidDecPage& page = Open(8);
        EXPECT_TRUE(page.IsDlgItemVisible(1022));
        EXPECT_EQ(page.GetDlgItemText(1022), text);
        sheet->ClickButton(IDC_SHEET_CANCEL);
    }
    Events();
}

TEST_F(QMD6637Test, AnalogOutputToggleWritesItsInverseToTheOutputControlRegister)
{
    CVidDecPage& analog = Open(1);
    EXPECT_EQ(analog.GetCount(1033), 7);
    EXPECT_TRUE(analog.IsDlgItemVisible(1035));
    EXPECT_EQ(analog.GetDlgItemText(2130), "Enabled");
    analog.ClickItem(2130);
    Apply();
    // One toggle drives two bits that move against each other: the first click sets bit 0 of 0x7F
    // and leaves bit 7 at 0xA0005E clear, the second does the reverse. Both are looked up in the
    // model, so the check is on what arrived there, whatever transactions carried it.
    EXPECT_EQ(decoder->Peek(0x7F) & 0x01, 0x01);
    // Bit 7 of the internal register is the inverse of the toggle.
    EXPECT_EQ(decoder->PeekMemory(0xA0005E) & 0x80, 0x00);
    analog.ClickItem(2130);
    Apply();
    EXPECT_EQ(decoder->Peek(0x7F) & 0x01, 0x00);
    EXPECT_EQ(decoder->PeekMemory(0xA0005E) & 0x80, 0x80);
    Events();
}

TEST_F(QMD6637Test, TheDeviceManagerBuildsItAndTheModuleFitsItsModel)
{
    CDeviceManager manager(test.config);
    CQMD6637* built = nullptr;
    // The slot is not assumed: a device of another class casts to null and is passed over.
    for (DWORD slot = 0; slot < manager.GetDeviceCount(); ++slot)
        if (auto* chip = dynamic_cast<CQMD6637*>(manager.GetDevice(slot)))
            built = chip;
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetI2CAddress(), kDecoder);

    // The module fits the QMD6637 model where the decoder is configured:
    // its identity registers say 0x6637, its ROM version opens the gates.
    board.DetachAll();
    // The board was emptied first, so what answers the reads below is the model fitted from the
    // configuration, no longer the fixture's `decoder`.
    FollowConfiguration(board, test.config);
    Events();
    EXPECT_EQ(ReadOne(0x80), 0x66);
    EXPECT_EQ(ReadOne(0x81), 0x37);
    EXPECT_EQ(ReadOne(0x70), 0x04);
    WriteOne(0x7F, 0xFF); // only the map's bits stick
    EXPECT_EQ(ReadOne(0x7F), 0x07);
    Events();
}

} // namespace

namespace {

// Looks for an exact text among all labels of the page, nested ones included; the first match
// decides. The answer is false both for a hidden label and when no label has the text. isHidden
// tells whether the label itself was hidden, not whether a box around it was.
bool CaptionShown(CVidDecPage& page, const char* text)
{
    for (auto* label : page.Window()->findChildren<QLabel*>())
        if (label->text() == text)
            return !label->isHidden();
    return false;
}

TEST_F(QMD6637Test, ControlsItShowsStandBesideTheirCaptions)
{
    CVidDecPage& sync = Open(5);
    EXPECT_TRUE(sync.IsDlgItemVisible(2140));
    EXPECT_TRUE(CaptionShown(sync, "Skip Head Switch"));
    EXPECT_TRUE(CaptionShown(sync, "Alt. Phase Det. Window"));
    EXPECT_FALSE(CaptionShown(sync, "HS Stabilizer")); // its toggle stays hidden
    sheet->ClickButton(IDC_SHEET_CANCEL);

    CVidDecPage& status = Open(8);
    EXPECT_TRUE(status.IsDlgItemVisible(1022));
    EXPECT_TRUE(CaptionShown(status, "Signal Present Status"));
}

// What a page shows must not stay inside a group box left hidden: the user
// sees a control only when every box around it is shown too.
TEST_F(QMD6637Test, ControlsItShowsAreVisibleInsideTheirGroups)
{
    // Pages 5 and 6 stand twice: once for the controls this chip adds, once for those that depend
    // on the ROM version.
    const struct {
        int page;
        std::vector<int> ids;
    } pages[] = {
        {1, {2187, 2032, 1034, 2164, 1035, 2165, 2130, 2166, 2131, 2167, 1729, 1730, 2168, 1732, 1731}},
        {5, {2137, 2138, 1734, 1733, 2178, 2133, 2131, 2140, 2141, 2143, 2142, 1047, 1061, 1396}},
        {6, {2169, 2191, 2097, 2098, 2096}}, // black-screen mode, BT.656 revision
        {8, {2564, 1022}},
        // With ROM 4, the controls its features and capture bring.
        {2, {2073, 2089, 2072, 2067, 2071, 2092, 2093, 2091, 2088, 2090, 2326, 2329, 2086, 2087, 2085, 2339, 1000, 1003}},
        {3, {2319, 2313, 2311, 2312}},
        {5, {2339, 1000, 1003, 2350, 2344, 2345, 2346, 2347, 2348, 2349, 2277, 2278}},
        {6, {2055, 1002}},
    };
    for (const auto& p : pages) {
        CVidDecPage& page = Open(p.page);
        for (int id : p.ids) {
            QWidget* control = page.GetDlgItem(id);
            ASSERT_NE(control, nullptr) << p.page << ": " << id;
            // isVisibleTo asks whether the control would show if the page's window were shown, so
            // a hidden box anywhere between the two fails it, while it does not matter whether the
            // window itself is on screen.
            EXPECT_TRUE(control->isVisibleTo(page.Window())) << p.page << ": " << id;
        }
        sheet->ClickButton(IDC_SHEET_CANCEL);
    }
}

} // namespace
