// The prototype family on the simulated module's VBUS slave: the address
// split, the byte-by-byte transfers with the address before every byte, a
// failed byte that ends the transfer with one report, the chip's register
// map, and the 3DYC Control Panel over a catalogue of its field names.
#include "common/DialogTemplate.h"
#include "device/DataXfer.h"
#include "device/DeviceFixture.h"
#include "device/GenericVBus.h"
#include "device/RegDB.h"
#include "regedit/Prototype3DYCPage.h"
#include "regedit/PrototypeSheet.h"
#include "res/PrototypeIds.h"
#include "res/RegEditIds.h"
#include "shell/MainFrame.h"
#include "sim/SimVBusSlave.h"
#include "support/BusFixture.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// This is the 8-bit write address; the read phase of a transfer appears in the traces as 0x89.
constexpr BYTE kChip = 0x88;

// Puts a simulated VBUS slave behind the chip address, so a test can check both the bus trace and
// the memory the transfer reached. Expected traces hold one step's traffic because Events() hands
// over what was logged since the last call and starts afresh.
class PrototypeTest : public BusTest {
protected:
    // The device member is built before this body runs, so the slave joins the board after it. The
    // closing Events() throws away anything logged during set-up; without it, the first trace
    // compared in a test could start with foreign traffic.
    PrototypeTest()
    {
        board.Attach(kChip, vbus);
        device->LoadFamilyRegDB();
        device->AttachRegDBs();
        Events();
    }
    void TearDown() override
    {
        // A queued answer that no dialog used up fails the test here, so each AnswerErrorReport()
        // also demands that its report appears.
        test.ExpectScriptDone();
        BusTest::TearDown();
    }

    std::shared_ptr<CSimVBusSlave> vbus = std::make_shared<CSimVBusSlave>();
    std::unique_ptr<CGenericVBus> device = BuildDevice<CGenericVBus>(0, kFamilyPrototype, 1, kChip, "PROTO");
};

TEST_F(PrototypeTest, TheAddressSplitsIntoItsLowByteAndTheRest)
{
    BYTE low = 0;
    // The low byte goes out through the pointer and the rest is returned with its low byte zeroed:
    // 0x123456 gives 0x56 and 0x123400.
    EXPECT_EQ(CFamPrototype::SplitIndirectAddress(0x123456, &low), 0x123400u);
    EXPECT_EQ(low, 0x56);
    CPlacingManager manager(test.config);
    // The move leaves the fixture's device pointer empty, so nothing after it may use device. The
    // manager's split takes the slot number and must give the same kind of result for the device
    // placed there.
    manager.Place(0, std::move(device));
    EXPECT_EQ(manager.SplitIndirectAddress(0, 0x800614, &low), 0x800600u);
    EXPECT_EQ(low, 0x14);
}

TEST_F(PrototypeTest, EveryByteGoesWithItsAddress)
{
    const Bytes data = {0xAA, 0xBB};
    EXPECT_TRUE(device->WriteIndirect(0, 2, data.data(), kChip, 0x800010, true, 0xFFFFFFFF));
    // In a trace S is start, P stop, a an acknowledged byte and n one that was not. Address
    // 0x800010 goes out as 10 to E8, 00 to E9 and 80 to EA, then the data byte to E0. The second
    // byte sends all three address bytes again, with 11 in E8.
    EXPECT_EQ(Events(), "S 88a E8a 10a P S 88a E9a 00a P S 88a EAa 80a P S 88a E0a AAa P "
                        "S 88a E8a 11a P S 88a E9a 00a P S 88a EAa 80a P S 88a E0a BBa P");
    EXPECT_EQ(vbus->PeekMemory(0x800010, 2), data);

    vbus->PokeMemory(0x123457, {0x5A});
    BYTE read[1] = {};
    // The first argument is added to the base address: 0x123400 and 0x57 reach the byte poked at
    // 0x123457.
    EXPECT_TRUE(device->ReadIndirect(0x57, 1, read, kChip, 0x123400, true, 0xFFFFFFFF));
    EXPECT_EQ(read[0], 0x5A);
    // The data register is selected in a transfer of its own, ended by a stop, before the read at
    // 0x89. The n after 5A is the master ending the read, not an error.
    EXPECT_EQ(Events(), "S 88a E8a 57a P S 88a E9a 34a P S 88a EAa 12a P S 88a E0a P S 89a 5An P");
    // Depth zero means that each wait cursor raised during the two transfers was taken down again.
    EXPECT_EQ(test.ui.WaitCursorDepth(), 0);
}

TEST_F(PrototypeTest, AFailedByteIsReportedOnceAndEndsTheTransfer)
{
    // The index counts from zero, so 0x01 is accepted and 0x02 is refused.
    vbus->NackDataByte(1);
    test.ui.AnswerErrorReport(kReportContinue);
    const Bytes data = {0x01, 0x02, 0x03};
    EXPECT_FALSE(device->WriteIndirect(0, 3, data.data(), kChip, 0x800010, true, 0xFFFFFFFF));
    // The trace stops at the refused 02: there is no retry, and the third byte does not even get
    // its address sent.
    EXPECT_EQ(Events(), "S 88a E8a 10a P S 88a E9a 00a P S 88a EAa 80a P S 88a E0a 01a P "
                        "S 88a E8a 11a P S 88a E9a 00a P S 88a EAa 80a P S 88a E0a 02n P");
    EXPECT_EQ(vbus->PeekMemory(0x800010, 3), (Bytes{0x01, 0x00, 0x00}));
    const auto shown = test.ui.ShownSoFar();
    ASSERT_EQ(shown.size(), 1u);
    // The report names the port register 0xE0 that refused the byte, not the memory address
    // 0x800011 behind it.
    EXPECT_EQ(shown[0].text, "Write, Dev=0x88, Addr=0xE0, Data=0x02 - NO ACKN: WR-DATA");

    // A read that fails at its second byte stores neither byte: the
    // caller's bytes stay as they were.
    board.Faults().NackSubAddress(kChip, 0xE8, 1, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    vbus->PokeMemory(0x800010, {0x11, 0x22});
    Events();
    BYTE read[2] = {0xEE, 0xEE};
    EXPECT_FALSE(device->ReadIndirect(0x10, 2, read, kChip, 0x800000, true, 0xFFFFFFFF));
    // The first select of E8 passes and the second is refused. By then 0x11 has already come over
    // the bus, yet read[0] keeps 0xEE, so bytes are handed to the caller only once the whole read
    // has succeeded.
    EXPECT_EQ(Events(), "S 88a E8a 10a P S 88a E9a 00a P S 88a EAa 80a P S 88a E0a P S 89a 11n P S 88a E8n P");
    EXPECT_EQ(read[0], 0xEE);
    EXPECT_EQ(read[1], 0xEE);
    // The list keeps growing over the test: one report for the write and one for the read.
    EXPECT_EQ(test.ui.ShownSoFar().size(), 2u);
}

TEST_F(PrototypeTest, TheChipsMapIsItsFivePortRegisters)
{
    EXPECT_EQ(device->GetDefinedCount(), 5u);
    std::string name;
    device->GetRegName(&name, 0xE1, kBankDirect);
    EXPECT_EQ(name, "VBUS Data, Auto-incr");
    device->GetRegName(&name, 0xEA, kBankDirect);
    EXPECT_EQ(name, "VBUS Address 23-16");
    EXPECT_EQ(device->GetRegAccess(0xE8, kBankDirect), 3);
    EXPECT_EQ(device->GetRegMapTitle(), " (0x88) Register Map");
    EXPECT_EQ(device->GetAddrMode(), 4u);
    EXPECT_TRUE(device->HasIndirect());
    EXPECT_TRUE(device->GetMultiByteXfer());
    device->ToggleMultiByteXfer();
    EXPECT_FALSE(device->GetMultiByteXfer());
    // A newly constructed CRegDB counts 1023 rows, so zero shows that both tables were ended at
    // their first row. This is why the page tests bring a catalogue of their own.
    EXPECT_EQ(device->GetRegDB2()->GetEntryCount(), 0u);
    EXPECT_EQ(device->GetRegDB1()->GetEntryCount(), 0u);
}

TEST_F(PrototypeTest, TheSheetFindsItsDeviceThroughTheManager)
{
    device->SetupPropSheet();
    ASSERT_NE(device->GetPropSheet(), nullptr);
    EXPECT_EQ(device->GetPropSheet()->GetCaption(), "PROTO (0x88) Property Sheets");
    EXPECT_EQ(device->GetPropSheet()->GetRegDB(), device->GetRegDB2());
    // Taken before the move, while device can still be used. The sheet stays the same object after
    // the manager takes the device over.
    CPrototypeSheet* sheet = device->GetPropSheet();
    CPlacingManager manager(test.config);
    manager.Place(0, std::move(device));
    DWORD family = 9;
    DWORD chip = 9;
    EXPECT_EQ(manager.GetPropSheet(0, &family, &chip), sheet);
    EXPECT_EQ(family, kFamilyPrototype);
}

// The page's fields in a catalogue of the test's own: field i in internal
// register i (and i + 1 for the twelve-bit ones).
class Prototype3DYCPageTest : public PrototypeTest {
protected:
    Prototype3DYCPageTest()
    {
        // The two counters drift apart: field goes up once per control, reg once per row, so a
        // field wider than eight bits uses two registers.
        int field = 0;
        int reg = 0;
        for (const C3DYCCheck& check : k3DYCChecks)
            catalogue.SetField(CRegDB::kReadWrite, field++, 0, 1, static_cast<DWORD>(reg++), 0, check.field);
        for (const C3DYCEdit& edit : k3DYCEdits) {
            // One character is one hex digit, or four bits: three characters make twelve bits,
            // split into a row of eight and a row of four.
            const DWORD bits = static_cast<DWORD>(edit.chars) * 4;
            catalogue.SetField(CRegDB::kReadWrite, field, 0, std::min<DWORD>(bits, 8), static_cast<DWORD>(reg++), 0,
                               edit.field);
            // The second row repeats the field number with bit position 8 and has no name, so a
            // look-up by name lands on the first row. For 0xABC the first register holds 0xBC and
            // the next 0x0A.
            if (bits > 8)
                catalogue.SetField(CRegDB::kReadWrite, field, 8, bits - 8, static_cast<DWORD>(reg++), 0, "");
            ++field;
        }
        // The marker fixes the entry count at the cursor, so it has to follow the last field.
        catalogue.SetEndMarker();
        device->GetIndDataXfer()->SetFieldMap(catalogue.GetFieldTable());
    }
    void TearDown() override
    {
        // The sheet works on the device and the catalogue, so it goes before the base class checks
        // the script and takes the bus down.
        sheet.reset();
        PrototypeTest::TearDown();
    }
    CDataXfer& Bank1() { return *device->GetIndDataXfer(); }

    CMainFrame frame;
    CRegDB catalogue;
    std::unique_ptr<CPrototypeSheet> sheet;
};

TEST_F(Prototype3DYCPageTest, ControlsShowTheirFieldsAndApplyStoresThem)
{
    // Check boxes 0 and 2 on; fgtsl_3d 0x5; md_cconst_u 0xABC.
    Bank1().SetRegister(0, 1, CDataXfer::kSetDirty);
    Bank1().SetRegister(2, 1, CDataXfer::kSetDirty);
    Bank1().SetRegister(11, 0x05, CDataXfer::kSetDirty);
    Bank1().SetRegister(13, 0xBC, CDataXfer::kSetDirty);
    Bank1().SetRegister(14, 0x0A, CDataXfer::kSetDirty);
    // The registers are filled first because the page shows their values as soon as it is created.
    sheet = std::make_unique<CPrototypeSheet>(device.get(), "Prototype", &catalogue);
    ASSERT_TRUE(sheet->CreateModeless());
    CPrototype3DYCPage& page = *sheet->Get3DYCPage();
    ASSERT_TRUE(page.IsCreated());
    EXPECT_EQ(page.GetWindowText(), "3DYC Control Panel");
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_3DYC_FGTHD), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_3DYC_FGTFT), 0);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_3DYC_FGTFF), 1);
    // Values are shown in upper-case hex, padded with zeros to the width of the control: 5 becomes
    // "05" in two digits, and zero becomes "0" or "000".
    EXPECT_EQ(page.GetDlgItemText(IDC_3DYC_FGTSL), "05");
    EXPECT_EQ(page.GetDlgItemText(IDC_3DYC_CCONST_U), "ABC");
    EXPECT_EQ(page.GetDlgItemText(IDC_3DYC_NL_CONST), "0");
    EXPECT_EQ(page.GetDlgItemText(IDC_3DYC_PIXELS_PER_LINE), "000");

    page.TypeText(IDC_3DYC_FGTSL, "1a");
    page.ClickItem(IDC_3DYC_FGTFT);
    page.TypeText(IDC_3DYC_KM_SELECT, "7");
    sheet->ClickButton(IDC_SHEET_APPLY);
    // These values are read back from the register bank, not from the controls, so they prove that
    // Apply stored them. The last one was not edited and must come through Apply unchanged.
    EXPECT_EQ(Bank1().GetFieldByName(&catalogue, "fgtsl_3d"), 0x1Au);
    EXPECT_EQ(Bank1().GetFieldByName(&catalogue, "fgtft_3d"), 1u);
    EXPECT_EQ(Bank1().GetFieldByName(&catalogue, "md_km_select"), 7u);
    EXPECT_EQ(Bank1().GetFieldByName(&catalogue, "md_cconst_u"), 0xABCu);
    // Apply also refreshes the text: "1a" was typed and "1A" is shown.
    EXPECT_EQ(page.GetDlgItemText(IDC_3DYC_FGTSL), "1A");
    sheet->ClickButton(IDC_SHEET_CANCEL);
    EXPECT_FALSE(sheet->IsOpen());
}

} // namespace
