// The video DAC device on the simulated module: its catalogue against its
// register map, the map and its names, the silicon revision read or asked,
// the part of the map that depends on it, and the software reset.
#include "common/LongTask.h"
#include "common/SiliconRevDlg.h"
#include "device/RegDB.h"
#include "families/QMV9902Fixture.h"
#include "res/CommonIds.h"
#include "res/DacIds.h"
#include "sim/SimFaults.h"
#include "support/CatalogueCheck.h"

#include <set>

namespace {

// Holds the device object's tables, return values and bus traffic against fixed figures, with one
// helper that joins the field numbers bound by the five sheet pages for the catalogue check. The
// fixture gives each test its own chip model and a device set to revision 4. A test puts values
// into the chip, drives the device or its sheet, then compares the trace from Events(), which also
// empties it, so traffic from set-up has to be drained before the step under test. Failures are
// injected through the board's faults and dialogs are answered by scripts queued before the call
// that opens them.
std::vector<DWORD> PageFields(CQMV9902Sheet& sheet)
{
    std::vector<DWORD> fields = sheet.InputPage().BoundFields();
    for (const std::vector<DWORD>& more :
         {CQMV9902DTGPage::BoundFields(), CFamQMV9902CSCPage::BoundFields(), sheet.CSMPage().BoundFields(),
          sheet.OutputPage().BoundFields()})
        fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

TEST_F(QMV9902Test, TheCatalogueFitsTheRegisterMap)
{
    const CRegDB& db = *device->GetRegDB();
    const CCatalogueReport report = CheckCatalogue(db, *device, PageFields(Sheet()));
    // There are more rows than fields because a field spread over several registers takes a row
    // for each piece. The field numbers run from 0 to 167, which is 168, and the five absent ones
    // checked below leave 163.
    EXPECT_EQ(report.rows, 226u);
    EXPECT_EQ(report.fields, 163u);
    // The report carries lists rather than a verdict, so comparing with an empty list makes a
    // failure print the offending entries.
    EXPECT_EQ(report.faults, std::vector<std::string>{});
    EXPECT_EQ(report.maskedOut, std::vector<CMaskedOutBits>{});

    // The fields there are not, and the read-only ones, which sit on
    // read-only registers.
    std::set<DWORD> fields, readOnly;
    for (DWORD row = 0; row < db.GetEntryCount(); ++row) {
        const DWORD* w = db.GetRow(row);
        fields.insert(w[CRegDB::kColFadr]);
        // A zero in this column marks a row as read-only. Its register must then have access 2,
        // readable but not writable, or the map would offer a write the field table rules out.
        if (w[CRegDB::kColRdwr] == 0) {
            readOnly.insert(w[CRegDB::kColFadr]);
            EXPECT_EQ(device->GetRegAccess(w[CRegDB::kColRadr], kBankDirect), 2) << "field " << w[CRegDB::kColFadr];
        }
    }
    for (DWORD absent : {13u, 46u, 50u, 76u, 161u})
        EXPECT_FALSE(fields.contains(absent)) << absent;
    EXPECT_EQ(readOnly, (std::set<DWORD>{0, 1, 2, 3, 4, 5, 6, 7, 159, 160, 162, 163, 164, 165, 166, 167}));
    // The table keeps its order: field 149 between 97 and 98.
    EXPECT_EQ(db.GetRow(db.GetEntryCount() - 1)[CRegDB::kColFadr], 167u);
    // Ends on the last row of field 97, since the loop keeps overwriting it. If the field has
    // several rows, the next row is still the first one after the whole field.
    DWORD at97 = 0;
    for (DWORD row = 0; row < db.GetEntryCount(); ++row)
        if (db.GetRow(row)[CRegDB::kColFadr] == 97)
            at97 = row;
    EXPECT_EQ(db.GetRow(at97 + 1)[CRegDB::kColFadr], 149u);
    EXPECT_EQ(db.GetRow(at97 + 2)[CRegDB::kColFadr], 98u);
    EXPECT_EQ(device->GetSecondRegDB()->GetEntryCount(), 0u);
}

TEST_F(QMV9902Test, AFieldOfTwoPiecesPutsEachRegistersBitsInPlace)
{
    // Register 0x50 is shared: bits 4 to 6 are the top of field 98 and the low nibble is the top
    // of field 99. The 5 put there is the neighbour's part, which must survive.
    Poke({{0x50, 0x05}, {0x58, 0x00}});
    EXPECT_EQ(Bank().ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, false), 0);
    // Everything is marked dirty so that the fields take over the values just read. Without them,
    // the later packing of 0x50 would not have the 5 of field 99 to put back.
    Bank().MarkAllDirty();
    Bank().RegistersToFields();
    Events();
    Bank().SetField(98, 0x7FF);
    Bank().FieldsToRegisters();
    EXPECT_EQ(Bank().WriteRegisters(kBankDirect, CDataXfer::kOpWritable, 1), 0);
    // 0x7FF splits into 7 and 0xFF. The 7 goes to bits 4 to 6 of 0x50, beside the kept 5, giving
    // 0x75, and 0xFF fills 0x58. Registers whose value did not change are not written.
    EXPECT_EQ(Events(), "S 40a 50a 75a P S 40a 58a FFa P");
    EXPECT_EQ(Bank().GetField(99), 0x500u); // breakpoint 2 keeps its high bits
}

TEST_F(QMV9902Test, TheRegisterMapAndItsTitles)
{
    // Addresses 0x02 to 0x89 are 136, and the gap at 0x81 leaves 135.
    EXPECT_EQ(device->GetDefinedCount(), 135u);
    for (DWORD absent : {0x00u, 0x01u, 0x81u, 0x8Au})
        EXPECT_FALSE(device->Record(absent).IsDefined()) << absent;
    const struct {
        DWORD reg;
        const char* name;
        BYTE access, mask;
    } rows[] = {
        {0x02, "version             ", 2, 0xFF},  {0x03, "chip_ctl            ", 3, 0xFF},
        {0x1B, "tst_ramp_cntl       ", 0x83, 0xC3}, {0x32, "dtg_speg_g_lsb      ", 0x83, 0xFF},
        {0x33, "dtg_speg_g_msb      ", 0x83, 0x0F}, {0x38, "dtg_mode            ", 0x83, 0x9F},
        {0x57, "dtg_bp15_16_msb     ", 0x83, 0x77}, {0x67, "dtg_bp16_lsb        ", 0x83, 0xFF},
        {0x80, "line_cnt_lsb        ", 2, 0xFF},    {0x84, "cgms_payload_msb    ", 0x83, 0x3F},
        {0x89, "dtg_vs_high_msb     ", 2, 0xFF},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Names are padded with blanks to 20 characters, and the comparison includes the padding.
        EXPECT_EQ(device->Record(r.reg).GetName(), r.name);
        EXPECT_EQ(device->Record(r.reg).GetAccess(), r.access);
        EXPECT_EQ(device->Record(r.reg).GetMask(), r.mask);
    }
    EXPECT_EQ(device->GetRegMapTitle(), "QMV9902 (0x40) Register Map");
    EXPECT_EQ(Sheet().GetCaption(), "QMV9902 (0x40) Property Sheets");
    EXPECT_EQ(device->GetAddrMode(), 2u);
    EXPECT_FALSE(device->GetMultiByteXfer());
    device->ToggleMultiByteXfer();
    EXPECT_TRUE(device->GetMultiByteXfer());
    EXPECT_EQ(device->StdCodeToIndex(&Bank()), 0);
    // The pages in tab order, by page index.
    const char* captions[] = {"Input Controls", "DTG", "CSC", "CSM", "Output Controls"};
    for (DWORD i = 0; i < 5; ++i) {
        ASSERT_NE(device->GetPage(i), nullptr);
        EXPECT_EQ(device->GetPage(i)->GetCaption(), captions[i]);
        EXPECT_EQ(device->GetPage(i)->GetPageIndex(), i);
    }
    EXPECT_EQ(device->GetPage(5), nullptr);
}

// The revision a chip tells, or the user's choice when it cannot.
TEST_F(QMV9902Test, TheSiliconRevisionIsReadOrAsked)
{
    // With reports off, the read that gets no answer needs no scripted error box; the only window
    // left to answer is the revision dialog.
    bus.SetReportErrors(false);
    const struct {
        const char* what;
        std::function<void()> chipSide;
        int choice;       // -1: no dialog; 4: closed without OK
        int revision;
        int result;
    } cases[] = {
        {"version 5", [&] { chip->SetRegister(0x02, 5); }, -1, 5, 0},
        {"version 3", [&] { chip->SetRegister(0x02, 3); }, -1, 3, 0},
        {"version 2, PG3", [&] { chip->SetRegister(0x02, 2); }, 0, 3, 1},
        {"version 7, PG6", [&] { chip->SetRegister(0x02, 7); }, 3, 6, 1},
        {"no answer, PG5", [&] { board.Faults().NackAt(kDac, SimPhase::AddressRead, 0, 1); }, 2, 5, 1},
        {"version 2, closed", [&] { chip->SetRegister(0x02, 2); }, 4, 4, 1},
    };
    // The list starts at PG3, so the revision is the choice plus 3: choice 2 gives 5. The result
    // is 0 when the chip's own number was taken and 1 when the dialog was needed. Versions 2 and 7
    // lie just outside the list and so lead to the dialog.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.chipSide();
        std::string caption;
        if (c.choice >= 0 && c.choice < 4) {
            test.ui.AnswerModal(IDD_SILICON_REV, IDCANCEL, [&](CDialog& d) {
                caption = d.GetWindowText();
                EXPECT_EQ(d.GetCurSel(IDC_SILICON_REV_LIST), 1); // opens on PG4
                EXPECT_EQ(d.GetItemText(IDC_SILICON_REV_LIST, 3), "PG6");
                d.ChooseItem(IDC_SILICON_REV_LIST, c.choice);
                d.ClickItem(IDOK);
            });
        } else if (c.choice == 4) {
            test.ui.AnswerModal(IDD_SILICON_REV, IDOK, [&](CDialog& d) {
                // PG6 is picked before Escape to show that a cancelled choice is dropped. The
                // revision becomes 4, and as the case before left 5, that cannot be a leftover.
                d.ChooseItem(IDC_SILICON_REV_LIST, 3);
                d.PressEscape();
            });
        }
        EXPECT_EQ(device->ReadRomVersion(), c.result);
        EXPECT_EQ(device->GetRomVersion(), c.revision);
        if (c.choice >= 0 && c.choice < 4) {
            EXPECT_EQ(caption, "Select Silicon Rev for QMV9902");
        }
        // An answer still queued would mean that the dialog never appeared.
        EXPECT_EQ(test.ui.PendingAnswers(), 0u);
        board.Faults().Clear();
        Events();
    }
}

TEST_F(QMV9902Test, RevisionThreeHasNoHighReadOuts)
{
    for (int revision : {4, 3}) {
        SCOPED_TRACE(revision);
        // A fresh device for each pass, so the map adapted for one revision does not carry over to
        // the next. The chip stays the same, so any difference comes from the device's revision
        // alone.
        device = BuildQmv9902();
        device->SetRomVersion(revision);
        device->AdaptToRomVersion(revision);
        const bool has = revision >= 4;
        // Revision 3 loses the four registers 0x86 to 0x89: 135 - 4 = 131.
        EXPECT_EQ(device->GetDefinedCount(), has ? 135u : 131u);
        for (DWORD reg = 0x86; reg <= 0x89; ++reg)
            EXPECT_EQ(device->Record(reg).IsDefined(), has) << reg;
        Open(0);
        CQMV9902InputPage& page = Sheet().InputPage();
        for (int id : {IDC_IN_FORMAT_OUT, IDC_IN_HS_HIGH, IDC_IN_VS_HIGH, IDC_IN_FORMAT_LABEL, IDC_IN_HS_HIGH_LABEL,
                       IDC_IN_VS_HIGH_LABEL})
            EXPECT_EQ(page.IsDlgItemVisible(id), has) << id;
        EXPECT_TRUE(page.IsDlgItemVisible(IDC_IN_PIXEL_COUNT));
        EXPECT_TRUE(page.IsDlgItemVisible(IDC_IN_LINE_COUNT));
        EXPECT_EQ(page.GetDlgItemText(IDC_IN_HS_HIGH), has ? "88" : "");
        Sheet().DestroyWindow();
    }
}

// 100 ms on the clock between the two writes of chip_ctl, bit 0 low then
// high, the other bits as read; a chip_ctl that cannot be read is not
// written.
TEST_F(QMV9902Test, TheSoftwareResetPulsesBitZero)
{
    // A step this fine keeps the clock's own error far below the 2 ms that the upper limit allows.
    test.clock.SetAutoStep(std::chrono::microseconds(10));
    std::vector<std::chrono::nanoseconds> writes;
    chip->SetWriteHook([&](BYTE, BYTE) { writes.push_back(test.clock.Elapsed()); });
    const struct {
        const char* what;
        std::function<int()> reset;
    } ways[] = {
        {"device", [&] {
             // 0x10064 has a 1 in its high word, which must be ignored; the low word 0x0064 is
             // 100.
             device->ResetDevice(0x10064); // the low 16 bits: 100 ms
             return 0;
         }},
        {"Input page", [&] { return Sheet().InputPage().OnReset(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        chip->SetRegister(0x03, 0xA5);
        writes.clear();
        way.reset();
        // 0xA5 with bit 0 cleared is 0xA4, and the second write puts 0xA5 back. The n after A5 in
        // the read is the master ending the transfer, not a refusal by the chip.
        EXPECT_EQ(Events(), "S 40a 03a P S 41a A5n P S 40a 03a A4a P S 40a 03a A5a P");
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_GE(writes[1] - writes[0], std::chrono::milliseconds(100));
        EXPECT_LT(writes[1] - writes[0], std::chrono::milliseconds(102)); // and the bus
    }

    bus.SetReportErrors(false);
    board.Faults().NackAt(kDac, SimPhase::AddressRead, 0, 1);
    // The read comes first because the other bits of chip_ctl are needed for both writes. When it
    // fails, the call returns a negative result and the register keeps 0xA5.
    EXPECT_LT(CQMV9902::SoftwareReset(*device, 100), 0);
    EXPECT_EQ(Events(), "S 40a 03a P S 41n P");
    EXPECT_EQ(chip->GetRegister(0x03), 0xA5);

    // A chip that did not go into reset is not taken out of it.
    board.Faults().NackAt(kDac, SimPhase::Data, 0, 1);
    EXPECT_LT(CQMV9902::SoftwareReset(*device, 100), 0);
    // Here the read succeeds and the first write is refused, so the trace ends without a second
    // write.
    EXPECT_EQ(Events(), "S 40a 03a P S 41a A5n P S 40a 03a A4n P");
}

// A reset is one step of a run (a RESET record of PROGRAM): the user's stop
// during its hold is taken for after the step, but the chip is held in reset
// its full time and then released.
TEST_F(QMV9902Test, AStopDuringTheResetHoldKeepsTheHoldWholeAndReleasesTheChip)
{
    class CStoppedAtOnce : public ILongTaskProgress {
    public:
        // Stands in for the user. The flag is never cleared, so from the first pulse on every
        // later question is answered with a stop.
        void Pulse() override { stop = true; } // the user stops as soon as the windows paint
        bool StopAsked() const override { return stop; }
        bool PassDone(int, bool) override { return !stop; }
        bool stop = false;
    } progress;
    const CLongTaskScope task(&progress);
    test.clock.SetAutoStep(std::chrono::milliseconds(1));
    std::vector<std::chrono::nanoseconds> writes;
    chip->SetWriteHook([&](BYTE, BYTE) { writes.push_back(test.clock.Elapsed()); });
    chip->SetRegister(0x03, 0xA5);
    device->ResetDevice(3000);
    // Proves that the hold did pulse the progress object. Otherwise the checks below would pass
    // without any stop having been asked for.
    EXPECT_TRUE(progress.stop);
    EXPECT_EQ(Events(), "S 40a 03a P S 41a A5n P S 40a 03a A4a P S 40a 03a A5a P");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_GE(writes[1] - writes[0], std::chrono::milliseconds(3000));
}

TEST_F(QMV9902Test, TheResetButtonResetsTheChip)
{
    test.clock.SetAutoStep(std::chrono::milliseconds(1));
    Open(0);
    // Set after the page has opened and read the chip, so the 0x11 in the trace can only come from
    // a new read made by the reset itself.
    chip->SetRegister(0x03, 0x11);
    Sheet().InputPage().ClickItem(IDC_IN_RESET);
    EXPECT_EQ(Events(), "S 40a 03a P S 41a 11n P S 40a 03a 10a P S 40a 03a 11a P");
}

} // namespace
