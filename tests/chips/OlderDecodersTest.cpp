// The three older decoders (QMD4402, QMD4417, QMD4425): their register
// maps, field edits, input and comb-filter codes, spin conversions and
// family forwarders, on their models on the simulated module.
#include "chips/QMD4402.h"
#include "chips/QMD4417.h"
#include "chips/QMD4425.h"
#include "chips/QMD6631.h"
#include "decoder/DecoderTrace.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "device/RegDB.h"
#include "platform/UiServices.h"
#include "regedit/RegMapPropPage.h"
#include "res/RegEditIds.h"
#include "shell/ConfigTable.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoder.h"
#include "sim/SimOlderDecoders.h"
#include "support/DecoderChipFixture.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace older_decoders_test {

namespace {

constexpr BYTE kDev = 0xB8;

// Builds the chip as the device manager does.
template <typename Chip>
constexpr auto* Make = &MakeDecoderChip<Chip, CQMD4402>;

// Each test gets four newly built chips, so field values set in one test do not reach the next.
// All four are held as CQMD4402, the base the later chips share, which lets one loop or table run
// over different chips and still get each chip's own answers.
class OlderDecodersTest : public DecoderChipTest {
protected:
    std::unique_ptr<CQMD4402> qmd4402 = Make<CQMD4402>(1, "QMD4402PFP");
    std::unique_ptr<CQMD4402> qmd4417 = Make<CQMD4417>(2, "QMD4417CPFP");
    std::unique_ptr<CQMD4402> qmd4425 = Make<CQMD4425>(3, "QMD4425");
    std::unique_ptr<CQMD4402> qmd6631 = Make<CQMD6631>(4, "QMD6631PFP");
};

// The text starts empty, so a sub-address for which GetRegName fills in nothing compares as an
// empty name.
std::string Name(CQMD4402& device, DWORD sub)
{
    std::string name;
    device.GetRegName(&name, sub, kBankDirect);
    return name;
}

TEST_F(OlderDecodersTest, ConstructionGivesTitleAddressModeAndSheet)
{
    EXPECT_EQ(qmd4402->GetRegMapTitle(), "QMD4402PFP (0xB8) Register Map");
    EXPECT_EQ(qmd4425->GetDeviceClassName(), "CQMD4425");
    EXPECT_EQ(qmd4417->GetAddrMode(), 2u);
    EXPECT_EQ(qmd4402->GetSheetType(), 1u);
    EXPECT_FALSE(qmd4402->GetMultiByteXfer());
    qmd4402->ToggleMultiByteXfer();
    EXPECT_TRUE(qmd4402->GetMultiByteXfer());
    ASSERT_NE(qmd4425->GetPropSheet(), nullptr);
    EXPECT_FALSE(qmd4425->HasIndirect());
}

TEST_F(OlderDecodersTest, RegisterMapsListEveryRegisterWithItsNameAccessAndMask)
{
    EXPECT_EQ(qmd4402->GetDefinedCount(), 65u);
    EXPECT_EQ(qmd4417->GetDefinedCount(), 65u);
    EXPECT_EQ(qmd4425->GetDefinedCount(), 144u);
    EXPECT_EQ(Name(*qmd4402, 0x16), "HSYNC Start (NTSC/PAL)");
    EXPECT_EQ(Name(*qmd4402, 0x94), "TTX Filter 1 Params"); // repeats are kept
    // The VPS bytes lie in a row, byte n at 0x9A + n - 1, so byte 13 is at 0xA6. One-digit numbers
    // are padded with a space, and the comparison is exact.
    EXPECT_EQ(Name(*qmd4425, 0x9A), "VPS Byte  1");
    EXPECT_EQ(Name(*qmd4425, 0xA6), "VPS Byte 13");
    EXPECT_EQ(Name(*qmd4425, 0xD0), "Mode Control - Line  6 Field 1");
    EXPECT_EQ(Name(*qmd4425, 0xD5), "Mode Control - Line  8 Field 2");
    EXPECT_EQ(Name(*qmd4425, 0xFB), "Mode Control - Line 27 Field 2");
    EXPECT_EQ(Name(*qmd4425, 0xFC), "Mode Control - Full-Field");
    EXPECT_EQ(Name(*qmd4425, 0x13), "AVID Crop Stop  MSB");
    EXPECT_EQ(qmd4425->GetRegAccess(0xD0, kBankDirect), kAccessReadWriteFlagged);
    // Access 0 marks a sub-address the map does not define. 0x11 below is a crop register on the
    // QMD4425 but does not exist on the QMD4402.
    EXPECT_EQ(qmd4425->GetRegAccess(0x04, kBankDirect), 0);
    EXPECT_EQ(qmd4402->GetRegAccess(0x11, kBankDirect), 0);

    // sub, QMD4402 access and mask, QMD4417 access and mask
    struct Diff {
        DWORD sub;
        BYTE access4402, mask4402, access4417, mask4417;
    };
    // The masks take in every bit the family's fields write (0x20, 0xB6).
    const Diff diffs[] = {{0x01, 3, 0x0F, 3, 0x3F}, {0x20, 3, 0x23, 3, 0x23}, {0x9B, 0x83, 0x1F, 3, 0x1F},
                          {0xA0, 0x83, 0x0F, 3, 0x0F}, {0xB2, 2, 0xFF, 2, 0x00}, {0xB6, 3, 0xFF, 3, 0xFF},
                          {0x9A, 0x83, 0x0F, 0x83, 0x0F}};
    // Not every row differs between the two chips: 0x20, 0xB6 and 0x9A are the same on both. 0x01
    // and 0xB2 differ in the mask alone, 0x9B and 0xA0 in the access alone, where the QMD4402 has
    // bit 7 set on top of 3.
    for (const Diff& d : diffs) {
        EXPECT_EQ(qmd4402->GetRegAccess(d.sub, kBankDirect), d.access4402) << std::hex << d.sub;
        EXPECT_EQ(qmd4402->GetRegMask(d.sub, kBankDirect), d.mask4402) << std::hex << d.sub;
        EXPECT_EQ(qmd4417->GetRegAccess(d.sub, kBankDirect), d.access4417) << std::hex << d.sub;
        EXPECT_EQ(qmd4417->GetRegMask(d.sub, kBankDirect), d.mask4417) << std::hex << d.sub;
    }
}

TEST_F(OlderDecodersTest, FieldEditsBlankReplaceAndAppend)
{
    // QMD4402: field 3 keeps its row, blanked.
    CRegDB& db4402 = *qmd4402->GetRegDB1();
    EXPECT_FALSE(db4402.FindField(3, 0));
    // QMD4417: the family's rows as they are.
    CRegDB& db4417 = *qmd4417->GetRegDB1();
    // Equal counts show that blanking leaves the row in place; a removed row would make the
    // QMD4402 one short.
    EXPECT_EQ(db4417.GetEntryCount(), db4402.GetEntryCount());
    ASSERT_TRUE(db4417.FindField(3, 0));
    // QMD4425: field 15 is 4 bits at 0x1B bit 4; 74, 75 and the crop rows follow.
    CRegDB& db = *qmd4425->GetRegDB1();
    // Seven rows fit five fields: one each for 74, 75 and 79, and two each for the crop values 77
    // and 78, which span two registers.
    EXPECT_EQ(db.GetEntryCount(), db4417.GetEntryCount() + 7);
    CDataXfer& shadow = *qmd4425->GetDataXfer();
    // SetField changes only the field; the register follows at FieldsToRegisters. 0xA moved up by
    // four bits is 0xA0, and the upper three bits of 0x1A stay clear, so the value lands in 0x1B
    // alone.
    shadow.SetField(15, 0xA);
    shadow.FieldsToRegisters();
    EXPECT_EQ(shadow.GetRegister(0x1B), 0xA0);
    EXPECT_EQ(shadow.GetRegister(0x1A) & 0xE0, 0);
    shadow.SetField(74, 1);
    shadow.SetField(75, 1);
    shadow.FieldsToRegisters();
    EXPECT_EQ(shadow.GetRegister(0x00), 0x0C);
    // 0x2FD is 10 1111 1101 in binary: its upper eight bits are 0xBF and its lower two are 01.
    // Field 79 is bit 2 of the same second register, so 0x12 becomes 0x04 + 0x01 = 0x05.
    shadow.SetField(77, 0x2FD); // 10 bits: 0x11 the upper eight, 0x12 the lower two
    shadow.SetField(79, 1);
    shadow.SetField(78, 0x3FF);
    shadow.FieldsToRegisters();
    EXPECT_EQ(shadow.GetRegister(0x11), 0xBF);
    EXPECT_EQ(shadow.GetRegister(0x12), 0x05);
    EXPECT_EQ(shadow.GetRegister(0x13), 0xFF);
    EXPECT_EQ(shadow.GetRegister(0x14), 0x03);
    // The field is zeroed while the registers keep their bits, so the 0x2FD read afterwards can
    // only have been put together again from 0x11 and 0x12.
    shadow.SetField(77, 0);
    shadow.RegistersToFields();
    EXPECT_EQ(shadow.GetField(77), 0x2FDu);
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{});
}

TEST_F(OlderDecodersTest, AFieldToEditThatIsMissingIsReportedByTheChipsOwnName)
{
    // One answer is queued for each message expected, before the calls that raise them.
    test.ui.AnswerMessage();
    test.ui.AnswerMessage();
    // A second load finds the QMD4402's field 3 already blank.
    qmd4402->LoadDeviceRegDB();
    // The QMD4425 misses field 15 and still appends its own rows.
    CRegDB& db = *qmd4425->GetRegDB1();
    // ClearField takes no field number: it blanks the row that FindField has just made current, so
    // the two calls belong together. LoadDeviceRegDB then edits the database as it finds it and
    // does not bring the blanked row back, which is why field 15 is still missing after it.
    ASSERT_TRUE(db.FindField(15, 0));
    db.ClearField();
    qmd4425->LoadDeviceRegDB();
    EXPECT_FALSE(db.FindField(15, 0));
    EXPECT_TRUE(db.FindField(75, 0));
    EXPECT_EQ(test.ui.TextsSoFar(),
              (std::vector<std::string>{"CQMD4402::LoadDeviceRegDB()-> Failed to find field to modify",
                                        "CQMD4425::LoadDeviceRegDB()-> Failed to find field to modify"}));
}

TEST_F(OlderDecodersTest, EveryFieldThePagesUseLiesOnARegisterOfTheChip)
{
    struct Case {
        CQMD4402* chip;
        std::vector<DWORD> written;
        std::vector<DWORD> read;
    };
    const std::vector<DWORD> common = {0, 2, 13, 14, 15, 19, 36, 42};
    // The first list is taken by value, so common stays as it is for the next row of the table.
    auto with = [](std::vector<DWORD> a, std::initializer_list<DWORD> b) {
        a.insert(a.end(), b);
        return a;
    };
    // The written lists grow with the chip: the crop fields 77 to 79 appear only from the QMD4425
    // on, and field 76, which lies on 0x15, only for the QMD6631.
    const Case cases[] = {
        {qmd4402.get(), common, {57, 58, 63}},
        {qmd4417.get(), with(common, {6, 18}), {57, 58, 63}},
        {qmd4425.get(), with(common, {6, 18, 74, 75, 77, 78, 79}), {57, 58, 63}},
        {qmd6631.get(), with(common, {6, 18, 74, 75, 76, 77, 78, 79, 37, 38}), {57, 58, 63, 426, 80}},
    };
    for (const Case& c : cases)
        ASSERT_NO_FATAL_FAILURE(ExpectFieldsOnRegisters(*c.chip, c.written, c.read));
}

TEST_F(OlderDecodersTest, InputBitsDecodeWithTheirDontCareBits)
{
    // fields 0, 2, 6, 18, 74, 75 -> index
    struct Case {
        CQMD4402* chip;
        BYTE bits[6];
        int index;
    };
    // An index of -1 means that the bits match none of the chip's inputs. Pairs of rows show the
    // bits that do not count: the QMD4402 gives 0 with field 2 at 0 or 1, and the QMD4417 gives 1
    // with field 0 at 0 or 1. On the QMD4425 field 75 does count, as it alone separates index 1
    // from index 2.
    const Case cases[] = {
        {qmd4402.get(), {1, 0, 0, 0, 0, 0}, 0}, {qmd4402.get(), {1, 1, 0, 0, 0, 0}, 0},
        {qmd4402.get(), {1, 0, 1, 0, 0, 0}, -1}, {qmd4402.get(), {0, 1, 1, 1, 0, 0}, -1},
        {qmd4417.get(), {1, 1, 0, 0, 0, 0}, 0}, {qmd4417.get(), {1, 1, 1, 1, 0, 0}, 1},
        {qmd4417.get(), {0, 1, 1, 1, 0, 0}, 1}, {qmd4417.get(), {0, 0, 0, 1, 0, 0}, 2},
        {qmd4417.get(), {1, 0, 0, 1, 0, 0}, -1}, {qmd4425.get(), {1, 1, 0, 0, 0, 1}, 0},
        {qmd4425.get(), {1, 1, 1, 1, 0, 0}, 1}, {qmd4425.get(), {1, 1, 1, 1, 0, 1}, 2},
        {qmd4425.get(), {0, 0, 0, 1, 0, 0}, 3}, {qmd4425.get(), {0, 0, 0, 1, 1, 0}, -1},
        {qmd4425.get(), {1, 1, 1, 0, 1, 0}, 4}, {qmd4425.get(), {1, 1, 1, 0, 1, 1}, -1},
        {qmd6631.get(), {1, 1, 0, 0, 0, 1}, 0}, {qmd6631.get(), {1, 1, 1, 1, 0, 0}, 1},
        {qmd6631.get(), {0, 1, 1, 1, 0, 1}, 2}, {qmd6631.get(), {0, 0, 0, 1, 0, 0}, 3},
        {qmd6631.get(), {1, 1, 1, 0, 1, 0}, 4}, {qmd6631.get(), {0, 1, 0, 1, 0, 0}, -1},
    };
    // These stand in the order of bits[], which the loop below relies on. All six are set for
    // every case because cases of one chip share its shadow, and a field left out would keep the
    // value of the case before.
    const DWORD fields[] = {0, 2, 6, 18, 74, 75};
    for (const Case& c : cases) {
        CDataXfer& shadow = *c.chip->GetDataXfer();
        for (int n = 0; n < 6; ++n)
            shadow.SetField(fields[n], c.bits[n]);
        EXPECT_EQ(c.chip->StdCodeToIndex(&shadow), c.index)
            << c.chip->GetDeviceClassName() << " " << int(c.bits[0]) << int(c.bits[1]) << int(c.bits[2])
            << int(c.bits[3]) << int(c.bits[4]) << int(c.bits[5]);
    }
}

TEST_F(OlderDecodersTest, InputApplyWritesTheWholeRowOrNothing)
{
    CDataXfer& s4425 = *qmd4425->GetDataXfer();
    for (int index = 0; index < 5; ++index) {
        qmd4425->SetInputBits(&s4425, index);
        EXPECT_EQ(qmd4425->StdCodeToIndex(&s4425), index);
    }
    // Index 2 is applied first so that a write by either call after it would show: 5 is one past
    // the last input and -1 is no selection, and both must leave the row alone.
    qmd4425->SetInputBits(&s4425, 2);
    qmd4425->SetInputBits(&s4425, 5);
    qmd4425->SetInputBits(&s4425, -1);
    EXPECT_EQ(qmd4425->StdCodeToIndex(&s4425), 2);

    // The QMD4402 applies composite input 1 whatever the index.
    CDataXfer& s4402 = *qmd4402->GetDataXfer();
    for (int index : {-1, 0, 3}) {
        // The three fields start as the opposite of what composite input 1 needs (1, 0, 0), so
        // each of them must really be written for the checks to hold.
        s4402.SetField(0, 0);
        s4402.SetField(2, 1);
        s4402.SetField(6, 1);
        qmd4402->SetInputBits(&s4402, index);
        EXPECT_EQ(s4402.GetField(0), 1u);
        EXPECT_EQ(s4402.GetField(2), 0u);
        EXPECT_EQ(s4402.GetField(6), 0u);
    }
}

TEST_F(OlderDecodersTest, CombListsRoundTripAndDecodeTheirEdgeCases)
{
    for (CQMD4402* chip : {qmd4402.get(), qmd4425.get(), qmd6631.get()}) {
        CDataXfer& shadow = *chip->GetDataXfer();
        // The QMD4402 offers eight comb-filter entries and the other two chips fourteen; the same
        // number is also the first position past the list, used further down.
        const int entries = chip == qmd4402.get() ? 8 : 14;
        for (int index = 0; index < entries; ++index) {
            chip->SetCombBits(&shadow, index);
            EXPECT_EQ(chip->GetCombIndex(&shadow), index) << chip->GetDeviceClassName();
        }
        // No selection and a position past the list write nothing.
        chip->SetCombBits(&shadow, 1);
        for (int outside : {-1, entries}) {
            // Entry 1 was applied just before, with field 14 at 1 and field 15 at 4 on the QMD4402
            // or 8 on the others. Finding those values again shows that the outside position
            // changed neither field.
            chip->SetCombBits(&shadow, outside);
            EXPECT_EQ(shadow.GetField(14), 1u);
            EXPECT_EQ(shadow.GetField(15), chip == qmd4402.get() ? 4u : 8u);
        }
    }
    struct Case {
        CQMD4402* chip;
        DWORD f13, f14, f15;
        int index;
    };
    // Decoding is many to one, so these codes cannot all be reached through SetCombBits. The
    // QMD4417 reads field 15 at 0 and at 1 both as entry 3, and the QMD4425 reads 9 as entry 1,
    // although applying entry 1 writes 8.
    const Case cases[] = {
        {qmd4417.get(), 0, 1, 0, 3}, {qmd4417.get(), 0, 1, 1, 3}, {qmd4417.get(), 0, 1, 6, 0},
        {qmd4417.get(), 1, 1, 7, 4}, {qmd4417.get(), 1, 0, 5, 5}, {qmd4425.get(), 0, 1, 9, 1},
        {qmd4425.get(), 1, 0, 15, 9}, {qmd4425.get(), 0, 1, 7, 5},
    };
    for (const Case& c : cases) {
        CDataXfer& shadow = *c.chip->GetDataXfer();
        shadow.SetField(13, c.f13);
        shadow.SetField(14, c.f14);
        shadow.SetField(15, c.f15);
        EXPECT_EQ(c.chip->GetCombIndex(&shadow), c.index) << c.f13 << c.f14 << c.f15;
    }
}

TEST_F(OlderDecodersTest, SpinConversionsAndUnknownIds)
{
    // The number shown is the position less an offset that belongs to the control: 128 for 1016
    // and 1018, 127 for 1029, 512 for the crop spins 1032 and 1034. So position 1023 shows 1023 -
    // 512 = 511, and a typed -1 goes to position -1 + 128 = 127.
    EXPECT_EQ(qmd4402->SpinToEdit(1016, 0), "-128");
    EXPECT_EQ(qmd4402->SpinToEdit(1029, 0), "-127");
    EXPECT_EQ(qmd4425->SpinToEdit(1032, 0), "-512");
    EXPECT_EQ(qmd4425->SpinToEdit(1034, 1023), "511");
    EXPECT_EQ(qmd4417->EditToSpin(1018, "-1"), 127);
    EXPECT_EQ(qmd4425->EditToSpin(1032, "-512"), 0);
    test.ui.AnswerMessage();
    test.ui.AnswerMessage();
    test.ui.AnswerMessage();
    // An id the chip does not convert raises a message and gives the number back with no offset,
    // so 7 stays "7" and "9" becomes 9.
    EXPECT_EQ(qmd4402->SpinToEdit(1032, 7), "7"); // no crop on the QMD4402
    EXPECT_EQ(qmd4417->EditToSpin(1034, "9"), 9);
    EXPECT_EQ(qmd4425->SpinToEdit(1040, 3), "3");
    EXPECT_EQ(test.ui.TextsSoFar(),
              (std::vector<std::string>{"CQMD4402::SpinToEdit()->No matching ID.",
                                        "CQMD4417::EditToSpin()->No matching ID.",
                                        "CQMD4425::SpinToEdit()->No matching ID."}));
}

TEST_F(OlderDecodersTest, ServiceSizesAndTypesWithoutASiliconCheck)
{
    // No silicon check and no header decoding: nothing goes on the bus.
    Fit(Qmd4425Personality());
    // The result is dropped on purpose: the call empties the bus log, so that the check after the
    // loop sees only what these chips send.
    Events();
    for (CQMD4402* chip : {qmd4402.get(), qmd4417.get(), qmd4425.get()}) {
        EXPECT_EQ(chip->CheckSiliconRev(), 0) << chip->GetDeviceClassName();
        EXPECT_EQ(chip->GetVbiServiceType(0xA7), 0xA7u) << chip->GetDeviceClassName();
    }
    EXPECT_EQ(Events(), "");

    const DWORD services[] = {1, 4, 5, 2, 0};
    const DWORD sizes4402[] = {6, 35, 44, 2, 2};
    // The QMD4425 sizes are not the others plus a constant: the difference is 10 for service 1, 9
    // for service 4 and 8 for service 5. Each table therefore has to be kept by itself.
    const DWORD sizes4425[] = {16, 44, 52, 12, 12};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(qmd4417->GetServiceDataSize(services[n]), sizes4402[n]);
        EXPECT_EQ(qmd4425->GetServiceDataSize(services[n]), sizes4425[n]);
    }
}

TEST_F(OlderDecodersTest, ResetWritesSoftwareResetAndWaitsEvenAfterAFailure)
{
    Fit(Qmd4402Personality());
    Events();
    // The simulated clock steps on by itself from here, so that Elapsed can show how long each
    // reset waits. It is stopped again once the last wait has been measured.
    test.clock.SetAutoStep(std::chrono::milliseconds(1));
    auto before = test.clock.Elapsed();
    // 0x10005 cut to 16 bits is 5, so the wait is at least 5 ms. The upper bound of 0x10000 ms
    // would be broken by a wait for the full value, 65541 ms.
    qmd4402->ResetDevice(0x10005); // the low 16 bits count
    auto waited = test.clock.Elapsed() - before;
    EXPECT_EQ(Events(), Wr(kDev, 0x05, 0x01));
    EXPECT_GE(waited, std::chrono::milliseconds(5));
    EXPECT_LT(waited, std::chrono::milliseconds(0x10000));

    // With nothing attached, the reset write fails and raises an error report, answered here with
    // Continue. The wait of 30 ms must still follow, and no pending answer at the end shows that
    // the report did come up.
    board.DetachAll();
    test.ui.AnswerErrorReport(kReportContinue);
    before = test.clock.Elapsed();
    qmd4402->ResetDevice(30);
    waited = test.clock.Elapsed() - before;
    test.clock.SetAutoStep(std::chrono::nanoseconds(0));
    EXPECT_GE(waited, std::chrono::milliseconds(30));
    EXPECT_EQ(test.ui.PendingAnswers(), 0u);
}

TEST_F(OlderDecodersTest, IndirectAccessForwardsToTheFamilyPort)
{
    auto W = [](BYTE sub, BYTE value) { return Wr(kDev, sub, value); };
    Fit(Qmd4425Personality());
    const BYTE word[2] = {0x12, 0x34};
    Events();
    // The target is 0x200 + 0x40 = 0x240. A write loads the data registers 0x21 and 0x22 before it
    // sends 0x23 and 0x24, while a read sends those two first and then fetches the data. Both move
    // the high byte at 0x21 first, although the caller's buffer holds the low byte first.
    EXPECT_TRUE(qmd4425->WriteIndirect(0x40, 2, word, kDev, 0x200, true, CFamVidDec::kBothBytes));
    EXPECT_EQ(model->FamilyWord(0x240), 0x3412); // first byte low
    EXPECT_EQ(Events(), Join({W(0x21, 0x34), W(0x22, 0x12), W(0x23, 0x40), W(0x24, 0x04)}));
    BYTE back[2] = {};
    EXPECT_TRUE(qmd4425->ReadIndirect(0x40, 2, back, kDev, 0x200, true, CFamVidDec::kBothBytes));
    EXPECT_EQ(Events(), Join({W(0x23, 0x40), W(0x24, 0x03), Rd(kDev, 0x21, 0x34), Rd(kDev, 0x22, 0x12)}));
    EXPECT_EQ(back[0], 0x12);
    EXPECT_EQ(back[1], 0x34);
}

TEST_F(OlderDecodersTest, ModelsFollowTheConfigurationAndKeepToTheMaps)
{
    struct Case {
        int chip;
        const char* name;
    };
    for (const Case& c : {Case{1, "QMD4402"}, Case{2, "QMD4417"}, Case{3, "QMD4425"}, Case{4, "QMD6631"}})
        ASSERT_NO_FATAL_FAILURE(ExpectModelFollowsConfiguration(c.chip, c.name));
    // QMD4425: the crop registers hold their bits, the read-only identity
    // registers ignore writes, and versions read back.
    Fit(Qmd4425Personality());
    // 0x12 has three bits to hold, the lower two of field 77 and field 79 above them, so 0xFF
    // reads back as 0x07.
    bus.WriteReg(kDev, 0x12, 0xFF, true);
    bus.WriteReg(kDev, 0x80, 0x55, true);
    EXPECT_EQ(model->Peek(0x12), 0x07);
    EXPECT_EQ(model->Peek(0x80), 2);
    EXPECT_EQ(model->Peek(0x8B), 0x44);
}

TEST_F(OlderDecodersTest, TheDeviceManagerBuildsChipsOneToFour)
{
    struct Case {
        DWORD chip;
        const char* label;
        const char* className;
    };
    // The template argument is only the base the four chips share; the class name in each row
    // tells which chip was really built.
    for (const Case& c : {Case{1, "QMD4402PFP (0xB8)", "CQMD4402"}, Case{2, "QMD4417CPFP (0xB8)", "CQMD4417"},
                          Case{3, "QMD4425 (0xB8)", "CQMD4425"}, Case{4, "QMD6631PFP (0xB8)", "CQMD6631"}})
        // Only the QMD6631 polls at once.
        ASSERT_NO_FATAL_FAILURE(
            ExpectManagerBuildsDecoder<CQMD4402>(test, c.chip, c.label, c.className, c.chip == 4));
}

TEST_F(OlderDecodersTest, Qmd6631MapFieldsSpinsAndInputs)
{
    EXPECT_EQ(qmd6631->GetDefinedCount(), 147u);
    EXPECT_EQ(Name(*qmd6631, 0x04), "Auto-Switch Standard Mask-Off");
    // A reserved register still has a name in the map, unlike 0x17 below, which is not defined at
    // all and has access 0.
    EXPECT_EQ(Name(*qmd6631, 0x10), "Reserved");
    EXPECT_EQ(Name(*qmd6631, 0x15), "Genlock RTC");
    EXPECT_EQ(Name(*qmd6631, 0xB5), "TTX Filter 1 Params");
    EXPECT_EQ(qmd6631->GetRegMask(0x1A, kBankDirect), 0x0F);
    EXPECT_EQ(qmd6631->GetRegMask(0x82, kBankDirect), 0x7B);
    EXPECT_EQ(qmd6631->GetRegMask(0xCE, kBankDirect), 0x01);
    EXPECT_EQ(qmd6631->GetRegAccess(0x17, kBankDirect), 0);

    CDataXfer& shadow = *qmd6631->GetDataXfer();
    shadow.SetField(76, 5);
    shadow.FieldsToRegisters();
    EXPECT_EQ(shadow.GetRegister(0x15), 0x05);
    // Now the other direction, from registers to fields. Field 80 lies on 0x87, not on 0x80: field
    // numbers are decimal and have nothing to do with sub-addresses. 0x80 and 0x87 are also the
    // two registers the silicon check reads.
    shadow.SetRegister(0x80, 0x01, 0);
    shadow.SetRegister(0x87, 0x03, 0);
    shadow.RegistersToFields();
    EXPECT_EQ(shadow.GetField(426), 1u);
    EXPECT_EQ(shadow.GetField(80), 3u);

    // Index 2 sets field 75 and reads back as 2.
    qmd6631->SetInputBits(&shadow, 2);
    EXPECT_EQ(shadow.GetField(75), 1u);
    EXPECT_EQ(qmd6631->StdCodeToIndex(&shadow), 2);

    // The offset of 1016 and 1018 is 127 here and not 128, because sign and magnitude in eight
    // bits reaches only from -127 to 127. That gives positions 0 to 254, so "127" goes to 254.
    EXPECT_EQ(qmd6631->SpinToEdit(1016, 0), "-127");
    EXPECT_EQ(qmd6631->EditToSpin(1018, "127"), 254);
    EXPECT_EQ(qmd6631->SpinToEdit(1034, 0), "-512");
    EXPECT_EQ(qmd6631->GetServiceDataSize(4), 44u);

    // sign and magnitude: position, field
    const std::pair<int, DWORD> vblank[] = {{0, 0xFF}, {126, 0x81}, {127, 0x00}, {254, 0x7F}};
    // The value is the position less 127, and a negative one is its magnitude with bit 7 set:
    // position 126 is -1, so 0x81, and position 0 is -127, so 0xFF.
    for (const auto& [position, value] : vblank) {
        EXPECT_EQ(CQMD6631::VblankPositionToField(position), value) << position;
        EXPECT_EQ(CQMD6631::VblankFieldToPosition(value), position) << position;
    }
    // 0x80 is a negative zero and shares position 127 with 0x00. It is checked apart from the
    // table because it does not round-trip: position 127 turns into 0x00.
    EXPECT_EQ(CQMD6631::VblankFieldToPosition(0x80), 127);
}

// The register-map window lists the 147 registers by their names, repeats
// kept, and its Read All reaches exactly those.
TEST_F(OlderDecodersTest, Qmd6631RegisterMapWindowListsAndReadsItsMap)
{
    Fit(Qmd6631Personality());
    InstallRegMapWindows(nullptr);
    // This chip is made after the window factory is installed; the fixture's own qmd6631 was made
    // before it.
    auto chip = Make<CQMD6631>(4, "QMD6631PFP");
    auto* window = dynamic_cast<CRegMapPropPage*>(chip->GetRegMapPage());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->CreateModeless());
    const std::set<int> shown = ListedSubAddresses(*window);
    EXPECT_EQ(shown.size(), 147u);
    std::map<int, std::string> names;
    auto* list = qobject_cast<QTreeWidget*>(window->GetDlgItem(IDC_REGMAP_LIST));
    ASSERT_NE(list, nullptr);
    // Column 0 holds the sub-address in hexadecimal, hence base 16, and column 3 the name. The map
    // is keyed by sub-address because names repeat.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        names[list->topLevelItem(row)->text(0).toInt(nullptr, 16)] = list->topLevelItem(row)->text(3).toStdString();
    for (int sub = 0xB1; sub <= 0xB5; ++sub)
        EXPECT_EQ(names[sub], "TTX Filter 1 Params") << std::hex << sub;
    const std::pair<int, const char*> named[] = {
        {0x04, "Auto-Switch Standard Mask-Off"}, {0x13, "AVID Crop Stop  MSB"}, {0x15, "Genlock RTC"},
        {0x9A, "VPS Byte  1"}, {0xD0, "Mode Control - Line  6 Field 1"}, {0xFC, "Mode Control - Full-Field"},
    };
    for (const auto& [sub, name] : named)
        EXPECT_EQ(names[sub], name) << std::hex << sub;
    // These are gaps in the map. Looking them up in shown leaves it unchanged, which matters for
    // the comparison with the registers read.
    for (int undefined : {0x0F, 0x17, 0x29, 0x8D, 0xB0, 0xC3, 0xFD})
        EXPECT_EQ(shown.count(undefined), 0u) << std::hex << undefined;

    // Empties the log of what opening the window may have put on the bus, so that only the traffic
    // of Read All is compared.
    Events();
    window->ClickItem(IDC_READ_ALL);
    const std::string events = Events();
    const std::set<int> read = SubAddressesRead(events);
    EXPECT_EQ(read, shown);
    window->DestroyWindow();
    // The factory is set through a free function and would outlast this test, so it is cleared for
    // those that follow.
    SetRegMapWindowFactory({});
}

TEST_F(OlderDecodersTest, Qmd6631SiliconCheckReadsTheFirmwareVersion)
{
    Fit(Qmd6631Personality());
    Events();
    EXPECT_EQ(qmd6631->CheckSiliconRev(), 0);
    EXPECT_EQ(Events(), Join({Rd(kDev, 0x80, 0x01), Rd(kDev, 0x87, 0x03)}));
    model->SetSignal({.ramVersion = 4});
    // The result tells firmware versions apart: 0 while 0x80 and 0x87 read 1 and 3, and 1 once the
    // model's ramVersion is 4.
    EXPECT_EQ(qmd6631->CheckSiliconRev(), 1);
    EXPECT_EQ(qmd4425->CheckSiliconRev(), 0); // the family's: no check
}

} // namespace

} // namespace older_decoders_test
