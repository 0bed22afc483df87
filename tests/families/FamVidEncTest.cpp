// The video-encoder family and its chips on the simulated module: the
// line-count write, the QME1205 and the two encoder modules as the device
// manager builds them, their maps, mode word and reset.
#include "device/DataXfer.h"
#include "device/RegDB.h"
#include "families/EncModule.h"
#include "i2c/ContI2CTestDlg.h"
#include "res/I2CIds.h"
#include "families/VidEncColorModPage.h"
#include "families/VidEncDigitalInputPage.h"
#include "families/VidEncProgIOPage.h"
#include "families/VidEncScalerPage.h"
#include "families/VidEncSheet.h"
#include "families/VidEncStatusPage.h"
#include "families/VidEncSyncPage.h"
#include "families/EncoderFixture.h"
#include "regedit/RegMapPropPage.h"
#include "res/RegEditIds.h"
#include "sim/SimFaults.h"
#include "support/CatalogueCheck.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace {

// The count goes out as count - 1: the low eight bits to 0x7A, then bits 8 and 9 into bits 0 and 1
// of 0x7D by read, merge and write. For 525 that is 524, 0x20C: 0x7A gets 0x0C and 0xB5 becomes
// 0xB6.
TEST_F(EncoderTest, TheLineCountGoesToItsTenBitsKeepingTheRestOf7D)
{
    Build(kQme1205, 0x40);
    auto chip = Chip<CSimRegisterChip>(0x40);
    const struct {
        WORD count;
        const char* events;
        BYTE merged;
    } cases[] = {
        // The QME1205 reads with a STOP and a new START.
        {525, "S 40a 7Aa 0Ca P S 40a 7Da P S 41a B5n P S 40a 7Da B6a P", 0xB6},
        {625, "S 40a 7Aa 70a P S 40a 7Da P S 41a B5n P S 40a 7Da B6a P", 0xB6},
        {0, "S 40a 7Aa FFa P S 40a 7Da P S 41a B5n P S 40a 7Da B7a P", 0xB7}, // 0 - 1 wraps to 0xFFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Put back in each round, because the case before left its merged value here and the
        // expected read returns 0xB5.
        chip->SetRegister(0x7D, 0xB5);
        EXPECT_TRUE(Encoder().WriteLineCount(c.count, 1));
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(chip->GetRegister(0x7D), c.merged);
    }
}

// The two registers are written in turn, with no rollback. A refused write of 0x7A does not stop
// the merge into 0x7D, though the call returns false; a failed read of 0x7D ends the call with the
// new low byte already in 0x7A.
TEST_F(EncoderTest, AFailedStepOfTheLineCountIsReportedAndAFailedReadWritesNothing)
{
    Build(kQme1205, 0x40);
    auto chip = Chip<CSimRegisterChip>(0x40);
    chip->SetRegister(0x7D, 0x30); // bit 8 of both active lines

    board.Faults().NackAt(0x40, SimPhase::Data, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_FALSE(Encoder().WriteLineCount(525, 1));
    EXPECT_EQ(Events(), "S 40a 7Aa 0Cn P S 40a 7Da P S 41a 30n P S 40a 7Da 32a P");
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.ShownSoFar()[0].text.rfind("Write, Dev=0x40, Addr=0x7A, Data=0x0C - ", 0), 0u);

    board.Faults().NackAt(0x40, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_FALSE(Encoder().WriteLineCount(625, 1));
    EXPECT_EQ(Events(), "S 40a 7Aa 70a P S 40a 7Da P S 41n P");
    ASSERT_EQ(test.ui.ShownSoFar().size(), 2u);
    EXPECT_EQ(test.ui.ShownSoFar()[1].text.rfind("Read,  Dev=0x40, Addr=0x7D", 0), 0u);
    // Had the failed read counted as 0, the merge would have written 0x02 and lost the two
    // active-line bits.
    EXPECT_EQ(chip->GetRegister(0x7D), 0x32); // not merged into 0
}

// The pages write Line Select, the sync control and the H trigger (0x6B
// to 0x6F), so a saved dataset keeps them; the register tests give their
// bits no pattern: the system test writes them 00 and puts the values back,
// the continuous test writes them 00.
TEST_F(EncoderTest, TheRegisterTestsPutNoPatternIntoTheQme1205sPageRegisters)
{
    Build(kQme1205, 0x40);
    auto chip = Chip<CSimRegisterChip>(0x40);
    for (BYTE sub = 0x6B; sub <= 0x6F; ++sub)
        chip->SetRegister(sub, 0x15);
    // Collects the first data byte of each write to one register from the event text. A read sends
    // the same header and then a STOP, so a header followed by P gives no value: "S 40a 6Ba P" is
    // skipped, "S 40a 6Ba 15a P" gives "15".
    const auto writesTo = [](const std::string& events, BYTE sub) {
        char head[32];
        std::snprintf(head, sizeof head, "S 40a %2.2Xa ", sub);
        std::vector<std::string> values;
        const std::size_t length = std::strlen(head);
        for (std::size_t at = events.find(head); at != std::string::npos; at = events.find(head, at + 1))
            if (events.compare(at + length, 1, "P") != 0)
                values.push_back(events.substr(at + length, 2));
        return values;
    };
    std::string report;
    DWORD passed = 0;
    manager->TestRegisters(0, &report, &passed);
    EXPECT_EQ(passed, 1u) << report;
    std::string events = Events();
    for (BYTE sub = 0x6B; sub <= 0x6F; ++sub) {
        SCOPED_TRACE(int(sub));
        // Two rounds, each a 00 followed by the value the register held before, 0x15.
        EXPECT_EQ(writesTo(events, sub), (std::vector<std::string>{"00", "15", "00", "15"}));
    }
    // The register before them (0x66, index 13, whole mask) takes the pattern.
    EXPECT_EQ(writesTo(events, 0x66), (std::vector<std::string>{"0D", "00", "F2", "00"}));

    CContI2CTestDlg& cont = *manager->GetContI2CTestDlg();
    cont.SetDeviceSlot(0);
    ASSERT_TRUE(cont.Create());
    cont.ClickItem(IDC_CONT_I2C_GO);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_FALSE(cont.RunTestStep());
    Events();
    EXPECT_EQ(cont.GetCount(IDC_CONT_I2C_LIST), 0);
    // Index 13 plus the start of 2 is 15, 0x0F. It stays in the register because this test puts
    // nothing back, which is also why the page registers end at 00 and not at 0x15.
    EXPECT_EQ(chip->GetRegister(0x66), 0x0F) << "the third pass starts at 2";
    for (BYTE sub = 0x6B; sub <= 0x6F; ++sub)
        EXPECT_EQ(chip->GetRegister(sub), 0x00) << int(sub);
    cont.SetRunning(false);
    cont.Destroy();
}

TEST_F(EncoderTest, TheCatalogueFitsTheQme1205sMap)
{
    Build(kQme1205, 0x40);
    // The Programmable I/O page gives its field numbers directly, the other five give tables from
    // which BoundFields takes them. Both kinds are gathered before the check, so that the count of
    // different fields below covers all six pages.
    std::vector<DWORD> pageFields = CVidEncProgIOPage::Fields();
    for (auto table : {CVidEncDigitalInputPage::Table(), CVidEncColorModPage::Table(), CVidEncScalerPage::Table(),
                       CVidEncSyncPage::Table(), CVidEncStatusPage::Table()})
        for (DWORD field : BoundFields(table))
            pageFields.push_back(field);
    const CRegDB& db = *Encoder().GetFieldDB();
    const CCatalogueReport report = CheckCatalogue(db, Encoder(), pageFields);
    EXPECT_EQ(report.rows, 93u);
    EXPECT_EQ(report.fields, 73u);
    EXPECT_EQ(report.faults, std::vector<std::string>{});
    EXPECT_EQ(std::set<DWORD>(pageFields.begin(), pageFields.end()).size(), 73u); // every field is on a page

    // The status fields are read only and live in 0x00 to 0x02.
    std::set<DWORD> readOnlyFields, readOnlyRegs;
    // One row that is not read/write is enough to put its field and register into the sets, so a
    // field with mixed rows would show up as an extra number.
    for (DWORD row = 0; row < db.GetEntryCount(); ++row) {
        const DWORD* w = db.GetRow(row);
        if (w[CRegDB::kColRdwr] != CRegDB::kReadWrite) {
            readOnlyFields.insert(w[CRegDB::kColFadr]);
            readOnlyRegs.insert(w[CRegDB::kColRadr]);
        }
    }
    EXPECT_EQ(readOnlyFields, (std::set<DWORD>{66, 67, 68, 69, 70, 71, 72}));
    EXPECT_EQ(readOnlyRegs, (std::set<DWORD>{0x00, 0x01, 0x02}));

    // A saved dataset keeps every bit the pages write: Line Select, the
    // Programmable I/O bits, CREF, the Line 21 mode and the H trigger phase.
    EXPECT_EQ(report.maskedOut, std::vector<CMaskedOutBits>{});

    // The second database stays empty: the indirect bank maps no field.
    EXPECT_EQ(CheckCatalogue(*Encoder().GetFieldDB2(), Encoder(), {}).rows, 0u);
    // The transfers look fields up in the database's own table; the modules, whose databases have
    // no rows, get a null map instead.
    EXPECT_EQ(Encoder().GetDataXfer()->GetFieldMap(), db.GetFieldTable());
}

TEST_F(EncoderTest, TheManagerGivesTheQme1205ItsSheetAndTheModulesNone)
{
    Build(kQme1205, 0x40);
    DWORD family = 0, chip = 0;
    CMySheet* sheet = manager->GetPropSheet(0, &family, &chip);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(std::make_pair(family, chip), std::make_pair(kFamilyVidEnc, kQme1205));
    EXPECT_EQ(sheet->GetCaption(), "QME1205 (0x40) Property Sheets");
    EXPECT_EQ(sheet->GetRegDB(), Encoder().GetFieldDB());
    const char* const captions[] = {"Digital Video Input", "Color Modulator / DACs", "Scaler / Closed Caption",
                                    "Programmable I/O",    "Synchronization",        "Status"};
    for (DWORD i = 0; i < 6; ++i) {
        ASSERT_NE(sheet->GetPageByIndex(i), nullptr);
        EXPECT_EQ(sheet->GetPageByIndex(i)->GetCaption(), captions[i]);
        EXPECT_EQ(sheet->GetPageByIndex(i)->GetPageIndex(), i);
    }
    EXPECT_EQ(manager->GetRegMapTitle(0), "QME1205 (0x40) Register Map");
    EXPECT_EQ(Encoder().GetAddrMode(), 2u);

    // Build replaces the manager, so the QME1205's sheet pointer is not used past this point.
    for (const auto& [module, address] : {std::pair{kQ447, BYTE{0x54}}, std::pair{kQ449, BYTE{0x56}}}) {
        Build(module, address);
        EXPECT_EQ(manager->GetPropSheet(0, &family, &chip), nullptr);
        EXPECT_EQ(CheckCatalogue(*Encoder().GetFieldDB(), Encoder(), {}).rows, 0u);
        EXPECT_EQ(Encoder().GetDataXfer()->GetFieldMap(), nullptr);
    }
}

TEST_F(EncoderTest, RegisterMapsHoldTheirRegisters)
{
    const struct {
        DWORD chip;
        BYTE address;
        DWORD count;
        const char* title;
    } maps[] = {
        {kQme1205, 0x40, 51, "QME1205 (0x40) Register Map"},
        {kQ447, 0x54, 54, "Q447 Encoder Module (0x54) Register Map"},
        {kQ449, 0x56, 109, "Q449 Encoder Module (0x56) Register Map"},
    };
    for (const auto& m : maps) {
        SCOPED_TRACE(m.title);
        Build(m.chip, m.address);
        EXPECT_EQ(Encoder().GetDefinedCount(), m.count);
        EXPECT_EQ(Encoder().GetRegMapTitle(), m.title);
    }

    // Spot checks where a table goes wrong easily: names with two blanks,
    // read-only registers, masks, groups, gaps.
    Build(kQme1205, 0x40);
    // Encoder looks the device up in the present manager, which the next Build replaces, so each
    // chip below takes a reference of its own.
    CFamVidEnc& qme = Encoder();
    std::string name;
    qme.GetRegName(&name, 0x7E, kBankDirect);
    EXPECT_EQ(name, "SYN_CTRL1");
    EXPECT_EQ(qme.GetRegAccess(0x02, kBankDirect), kRegReadable);
    EXPECT_EQ(qme.GetRegAccess(0x6B, kBankDirect), 0x83);
    EXPECT_EQ(qme.GetRegMask(0x6F, kBankDirect), 0x07); // the bits of the H trigger phase
    EXPECT_EQ(qme.GetRegAccess(0xA0, kBankDirect), 0x03);
    EXPECT_EQ(qme.GetRegAccess(0x74, kBankDirect), 0x00);

    Build(kQ447, 0x54);
    CFamVidEnc& q447 = Encoder();
    q447.GetRegName(&name, 0x29, kBankDirect);
    EXPECT_EQ(name, "Gamma Correction Register  3");
    EXPECT_EQ(q447.GetRegAccess(0x34, kBankDirect), kRegReadable);
    EXPECT_EQ(q447.GetRegMask(0x08, kBankDirect), 0xFD);
    DWORD first = 0, last = 0;
    ASSERT_EQ(q447.GetGroupCount(), 3u);
    // Groups count from 0, so 2 is the last of the three; it ends at 0x33, just before the
    // read-only 0x34.
    EXPECT_TRUE(q447.GetGroupRange(2, &first, &last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(DWORD{0x26}, DWORD{0x33}));

    Build(kQ449, 0x56);
    CFamVidEnc& q449 = Encoder();
    for (DWORD gap : {0x0Cu, 0x1Fu, 0x3Eu, 0x41u, 0x46u, 0x7Du})
        EXPECT_EQ(q449.GetRegAccess(gap, kBankDirect), 0) << gap;
    q449.GetRegName(&name, 0x16, kBankDirect);
    EXPECT_EQ(name, "HD Y  Level");
    q449.GetRegName(&name, 0x52, kBankDirect);
    EXPECT_EQ(name, "SD Closed Captioning Even");
    EXPECT_EQ(q449.GetRegAccess(0x7A, kBankDirect), kRegReadable);
    EXPECT_EQ(q449.GetRegMask(0x49, kBankDirect), 0x1F);
    EXPECT_EQ(q449.Record(0x00).GetDefault(), 0xFC);
    ASSERT_EQ(q449.GetGroupCount(), 1u);
    // These four registers, 0x4C to 0x4F, are the ones whose defaults the subcarrier test reads on
    // this module.
    EXPECT_TRUE(q449.GetGroupRange(0, &first, &last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(DWORD{0x4C}, DWORD{0x4F}));
}

TEST_F(EncoderTest, ModuleSubcarrierDefaultsFollowTheStandard)
{
    for (const auto& [module, address, base] :
         {std::tuple{kQ447, BYTE{0x54}, BYTE{0x0C}}, std::tuple{kQ449, BYTE{0x56}, BYTE{0x4C}}}) {
        Build(module, address);
        for (BYTE standard = 1; standard <= 7; ++standard) {
            // Standards 1, 3 and 5 share one set of four bytes; 2, 4, 6 and 7 share the other.
            // Standard 6, for instance, must give 0xCB at base and 0x2A at base + 3, with flag 1
            // as with flag 2.
            const bool lines525 = standard == 1 || standard == 3 || standard == 5;
            const std::vector<BYTE> expected =
                lines525 ? std::vector<BYTE>{0x16, 0x7C, 0xF0, 0x21} : std::vector<BYTE>{0xCB, 0x8A, 0x09, 0x2A};
            for (BYTE flag : {1, 2}) {
                std::vector<BYTE> got;
                for (BYTE i = 0; i < 4; ++i)
                    got.push_back(Encoder().GetStdDefault(base + i, standard, flag, kBankDirect));
                EXPECT_EQ(got, expected) << "module " << module << " standard " << int(standard);
            }
        }
    }
}

// Modes 1 and 7 both write 0x43 and mode 0 writes 0x41, so the register cannot tell 1 from 7. The
// manager therefore has to return the word it was given, and take over a new one once the module
// has acknowledged the write.
TEST_F(EncoderTest, ModeSelectWritesTheModeRegisterAndKeepsTheWordTheModuleTook)
{
    const struct {
        DWORD chip;
        BYTE address;
        const char* events;
    } modules[] = {
        {kQ447, 0x54, "S 54a 02a 43a P S 54a 02a 41a P S 54a 02a 43a P"},
        {kQ449, 0x56, "S 56a 42a 43a P S 56a 42a 41a P S 56a 42a 43a P"},
    };
    for (const auto& m : modules) {
        SCOPED_TRACE(m.chip);
        Build(m.chip, m.address);
        EXPECT_EQ(manager->GetModeSelect(0), 0u);
        std::vector<DWORD> words;
        for (DWORD mode : {1u, 0u, 7u}) {
            manager->SetModeSelect(0, mode);
            words.push_back(manager->GetModeSelect(0));
        }
        EXPECT_EQ(Events(), m.events);
        EXPECT_EQ(words, (std::vector<DWORD>{1, 0, 7}));
    }
    // A refused write is reported; the module keeps its mode, and so does
    // the word.
    board.Faults().NackAt(0x56, SimPhase::Data, 0, 1);
    // The device is still the loop's last module, the Q449 at 0x56, with the word 7. Mode 0 sends
    // 0x41, which is refused, so the 0 must not be stored.
    test.ui.AnswerErrorReport(kReportContinue);
    manager->SetModeSelect(0, 0);
    EXPECT_EQ(manager->GetModeSelect(0), 7u);
    EXPECT_EQ(test.ui.ShownSoFar().back().text.rfind("Write, Dev=0x56, Addr=0x42, Data=0x41 - ", 0), 0u);
}

// The modules turn to reading with a repeated START (Sr), where the QME1205 sends a STOP and a new
// START. The merge is the same: 0x04 with 2 put into its low two bits gives 0x06.
TEST_F(EncoderTest, ModulesReadWithARepeatedStartAndStartWithoutBlockTransfers)
{
    const struct {
        DWORD chip;
        BYTE address;
        const char* events;
    } modules[] = {
        {kQ447, 0x54, "S 54a 7Aa 0Ca P S 54a 7Da Sr 55a 04n P S 54a 7Da 06a P"},
        {kQ449, 0x56, "S 56a 7Aa 0Ca P S 56a 7Da Sr 57a 04n P S 56a 7Da 06a P"},
    };
    for (const auto& m : modules) {
        SCOPED_TRACE(m.chip);
        Build(m.chip, m.address);
        Chip<CSimRegisterChip>(m.address)->SetRegister(0x7D, 0x04);
        EXPECT_TRUE(Encoder().WriteLineCount(525, 1));
        EXPECT_EQ(Events(), m.events);
        EXPECT_FALSE(manager->GetMultiByteXfer(0));
        // The toggle flips whatever is set: off to on for the modules, on to off for the QME1205
        // below, which is why the starting value is checked first.
        manager->ToggleMultiByteXfer(0);
        EXPECT_TRUE(manager->GetMultiByteXfer(0));
        EXPECT_FALSE(Encoder().IsGenericI2C());
        EXPECT_FALSE(manager->GetDefaultPolling(0));
    }

    Build(kQme1205, 0x40);
    EXPECT_TRUE(manager->GetMultiByteXfer(0));
    manager->ToggleMultiByteXfer(0);
    EXPECT_FALSE(manager->GetMultiByteXfer(0));
}

TEST_F(EncoderTest, ModulesTakeTheDeviceFlagAndAdaptARegisterToTheRomVersion)
{
    Build(kQ447, 0x54);
    manager->SetDeviceFlag(0, 5);
    EXPECT_EQ(Encoder().GetDeviceFlag(), 5u);
    // Register 0x34 is read only in the map as built. This call makes it writable too, and the run
    // count below shows that the register lists follow the change without a BuildRegLists call
    // from the test.
    Encoder().AdaptToRomVersion(0x34);
    EXPECT_EQ(Encoder().GetRegAccess(0x34, kBankDirect), kRegReadable | kRegWritable);
    EXPECT_EQ(Encoder().GetRunCount(), 1u); // one run of read/write registers now

    Build(kQ449, 0x56);
    // Set first, so that the false below comes from LoadIndRegAddrs and not from the starting
    // state.
    Encoder().SetHasIndirect(true);
    manager->LoadIndRegAddrs(0);
    EXPECT_FALSE(Encoder().HasIndirect());

    Build(kQme1205, 0x40);
    manager->SetDeviceFlag(0, 5);
    EXPECT_EQ(Encoder().GetDeviceFlag(), 0u);
}

TEST_F(EncoderTest, TheQme1205sResetOnlyWaits)
{
    Build(kQme1205, 0x40);
    // The simulated clock moves on by itself in steps of 100 microseconds, so the wait can end
    // without real time passing and its overrun stays within the 1 ms allowed below.
    test.clock.SetAutoStep(std::chrono::microseconds(100));
    const auto before = test.clock.Elapsed();
    // 0x1012C & 0xFFFF is 0x012C, 300. With the upper bits kept, the wait would be 65836 ms and
    // break the upper limit.
    Encoder().ResetDevice(0x1012C); // the low 16 bits: 300 ms
    const auto waited = test.clock.Elapsed() - before;
    EXPECT_EQ(Events(), "");
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::milliseconds(301));
}

TEST_F(EncoderTest, AModuleRefillsAnOpenRegisterMapAndRunsAClosedOneModally)
{
    // Comes before Build, so that the window factory is in place when the manager creates the
    // device; the cast below needs a real CRegMapPropPage.
    InstallRegMapWindows(nullptr);
    Build(kQ447, 0x54);
    auto* window = dynamic_cast<CRegMapPropPage*>(Encoder().GetRegMapPage());
    ASSERT_NE(window, nullptr);

    bool ended = false;
    // The callback plays the user during the modal run, so whether Close ended the dialog is noted
    // inside it and checked once RefreshRegMap has returned.
    test.ui.AnswerModal(IDD_REGMAP, IDOK, [&](CDialog& d) {
        d.ClickItem(IDCANCEL); // Close
        ended = d.HasEnded();
    });
    manager->RefreshRegMap(0);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(window->IsOpen());

    ASSERT_TRUE(window->CreateModeless());
    Encoder().Record(0x35).Init(0x35, "", "", 0, 0, -1, 0, 0xFFFFFFFF); // one register fewer
    // The lists are rebuilt after the record changes and before the refill, so that the window
    // shows the new state: 54 registers less 0x35 leave 53 rows.
    Encoder().BuildRegLists();
    manager->RefreshRegMap(0); // no modal run: none is scripted
    auto* list = qobject_cast<QTreeWidget*>(window->GetDlgItem(IDC_REGMAP_LIST));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), 53);
    EXPECT_TRUE(window->IsOpen());
    // The manager goes while the factory is still set, and the factory is then cleared so that
    // later tests do not inherit it. The reset in TearDown finds an empty pointer and does
    // nothing.
    manager.reset();
    SetRegMapWindowFactory({});
}

} // namespace
