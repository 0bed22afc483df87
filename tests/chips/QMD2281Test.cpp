// The QMD2281 line (QMD2281, QMD2281A, QMD2281AM1): register maps, field
// edits, tables and the register operations, on their models on the
// simulated module.
#include "chips/QMD2281.h"
#include "chips/QMD2281A.h"
#include "chips/QMD2281AM1.h"
#include "decoder/DecoderTrace.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "device/RegDB.h"
#include "support/DecoderChipFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_2281_test {

namespace {

constexpr BYTE kDev = 0xB8;

// Builds the chip as the device manager does.
template <typename Chip>
constexpr auto* Make = &MakeDecoderChip<Chip, CQMD2281>;

// GoogleTest builds a new fixture for each test, so a shadow register or field changed in one test
// cannot leak into the next. All three chips are held through CQMD2281 pointers, so the calls on
// them go through the base interface and reach a derived chip's behaviour only by virtual
// dispatch. The chips are members of a class derived from BusTest, so they are built after that
// base and destroyed before it.
class QMD2281Test : public BusTest {
protected:
    // The numbers 7, 8 and 9 and the labels are the same ones the device manager test at the end
    // expects, so a change to either has to be made in both places.
    std::unique_ptr<CQMD2281> qmd2281 = Make<CQMD2281>(7, "QMD2281PBS");
    std::unique_ptr<CQMD2281> qmd2281a = Make<CQMD2281A>(8, "QMD2281APBS");
    std::unique_ptr<CQMD2281> qmd2281am1 = Make<CQMD2281AM1>(9, "QMD2281AM1PBS");
};

// Returns the name as the register map stores it, padding and doubled spaces included, because the
// callers compare it verbatim. The string starts empty, so a lookup that writes nothing yields an
// empty name.
std::string Name(CDevice& device, DWORD reg, DWORD bank = kBankDirect)
{
    std::string name;
    device.GetRegName(&name, reg, bank);
    return name;
}

DWORD Group(CDevice& device, DWORD reg)
{
    // The preset equals the value the rows below use for a register without a group, so a lookup
    // that leaves the variable untouched also reads as "no group".
    DWORD group = 0xFFFFFFFF;
    device.GetRegGroup(reg, &group);
    return group;
}

// Checks what each constructor leaves behind before any register traffic. The AGC invert count
// separates the first chip (0) from the two later ones (2), while page defaults other than -1 are
// expected from the AM1 alone.
TEST_F(QMD2281Test, ConstructionSetsTitleClassNamesAndPageDefaults)
{
    EXPECT_EQ(qmd2281->GetRegMapTitle(), "QMD2281PBS (0xB8) Register Map");
    EXPECT_EQ(qmd2281->GetDeviceClassName(), "CQMD2281");
    EXPECT_EQ(qmd2281a->GetDeviceClassName(), "CQMD2281A");
    EXPECT_EQ(qmd2281am1->GetDeviceClassName(), "CQMD2281AM1");
    EXPECT_EQ(qmd2281->GetAgcInvertCount(), 0u);
    EXPECT_EQ(qmd2281a->GetAgcInvertCount(), 2u);
    EXPECT_EQ(qmd2281am1->GetAgcInvertCount(), 2u);
    EXPECT_EQ(qmd2281->GetPageDefault1(), -1);
    EXPECT_EQ(qmd2281a->GetPageDefault2(), -1);
    EXPECT_EQ(qmd2281am1->GetPageDefault1(), 166);
    EXPECT_EQ(qmd2281am1->GetPageDefault2(), 23);
    EXPECT_EQ(qmd2281->GetSheetType(), 1u);
    EXPECT_EQ(qmd2281->GetAddrMode(), 2u);
    EXPECT_FALSE(qmd2281->HasWideIndirect());
    EXPECT_EQ(qmd2281->GetStatus1Addr(), 0x88);
    EXPECT_EQ(qmd2281->GetStdStatusAddr(), 0x8C);
    EXPECT_EQ(qmd2281->GetLineCountMsbAddr(), 0x84);
    EXPECT_EQ(qmd2281->GetLineCountLsbAddr(), 0x85);
    EXPECT_EQ(qmd2281->GetChromaCtlAddr(), 0x1A);
    EXPECT_EQ(qmd2281->GetOutputFormatAddr(), 0x0D);
}

TEST_F(QMD2281Test, RegisterMapsListTheirRegistersVerbatim)
{
    // The totals follow from the rows below: the QMD2281A adds register 0x30 to the 148, and the
    // AM1 adds 0x30 and 0x33, giving 149 and 150. Adding or dropping a register in a map means
    // changing its total here too.
    EXPECT_EQ(qmd2281->GetDefinedCount(), 148u);
    EXPECT_EQ(qmd2281a->GetDefinedCount(), 149u);
    EXPECT_EQ(qmd2281am1->GetDefinedCount(), 150u);
    // One expected register. The group is 0xFFFFFFFF where the register belongs to none; 0x12,
    // 0x14 and 0xCC show groups 0, 1 and 2.
    struct Row {
        DWORD sub;
        const char* name;
        BYTE access, mask, defaultValue;
        DWORD group;
    };
    // A sample of the map, not the whole of it. The names must match to the space, as in "AVID
    // Crop Stop  LSB" with its two blanks, and the mode control lines alternate their default
    // between 0x00 for field 1 and 0xFF for field 2.
    const Row rows[] = {
        {0x00, "Video Input Source Select 1", 3, 0x0B, 0x00, 0xFFFFFFFF},
        {0x05, "Software Reset", 3, 0x00, 0x00, 0xFFFFFFFF},
        {0x0D, "Outputs/Data Rate Select", 3, 0xFF, 0x47, 0xFFFFFFFF},
        {0x12, "AVID Crop Start LSB", 3, 0x07, 0x00, 0},
        {0x14, "AVID Crop Stop  LSB", 3, 0x03, 0x00, 1},
        {0x20, "VDP Gain", 3, 0xFF, 0xA6, 0xFFFFFFFF},
        {0x2C, "Cb Gain Factor", 2, 0xFF, 0x00, 0xFFFFFFFF},
        {0x2E, "Macrovision ON  Counter", 3, 0xFF, 0x0F, 0xFFFFFFFF},
        {0x8C, "Video Mode Status", 2, 0x8F, 0x00, 0xFFFFFFFF},
        {0x93, "Closed-Caption Data F2 Byte 2", 2, 0xFF, 0x00, 0xFFFFFFFF},
        {0x99, "WSS Field 2 Byte 3 (NTSC)", 2, 0xFF, 0x00, 0xFFFFFFFF},
        {0x9A, "VPS Byte  1", 2, 0xFF, 0x00, 0xFFFFFFFF},
        {0xA6, "VPS Byte 13", 2, 0xFF, 0x00, 0xFFFFFFFF},
        {0xAF, "VITC CRC Byte", 2, 0xFF, 0x00, 0xFFFFFFFF},
        {0xB1, "TTX Filter 1 Mask 1", 3, 0xFF, 0x00, 0xFFFFFFFF},
        {0xBA, "TTX Filter 2 Mask 5", 3, 0xFF, 0x00, 0xFFFFFFFF},
        {0xCC, "Pixel Alignment MSB", 3, 0x03, 0x03, 2},
        {0xD0, "Mode Control - Line  6 Field 1", 0x83, 0xFF, 0x00, 0xFFFFFFFF},
        {0xD1, "Mode Control - Line  6 Field 2", 0x83, 0xFF, 0xFF, 0xFFFFFFFF},
        {0xFB, "Mode Control - Line 27 Field 2", 0x83, 0xFF, 0xFF, 0xFFFFFFFF},
        {0xFC, "Mode Control - Full-Field", 0x83, 0xFF, 0x7F, 0xFFFFFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Name(*qmd2281, row.sub), row.name);
        EXPECT_EQ(qmd2281->GetRegAccess(row.sub, kBankDirect), row.access);
        EXPECT_EQ(qmd2281->GetRegMask(row.sub, kBankDirect), row.mask);
        EXPECT_EQ(qmd2281->Record(row.sub).GetDefault(), row.defaultValue);
        EXPECT_EQ(Group(*qmd2281, row.sub), row.group);
    }
    // Gaps in the map report access 0. 0x30 and 0x33 belong here for the first chip only, since
    // later chips define them.
    for (DWORD undefined : {0x10u, 0x17u, 0x21u, 0x27u, 0x30u, 0x33u, 0x87u, 0xB0u, 0xC3u, 0xC5u, 0xCEu, 0xFDu})
        EXPECT_EQ(qmd2281->GetRegAccess(undefined, kBankDirect), 0) << std::hex << undefined;

    // The later silicon: sub, class, mask, default.
    struct Change {
        // Borrowed from the fixture, which keeps ownership; the table must not outlive the test.
        CQMD2281* chip;
        DWORD sub;
        const char* name;
        BYTE mask, defaultValue;
    };
    // The default is compared as stored, without applying the mask. Register 0x04 shows the
    // difference: its default is 0xFC on the QMD2281A although its mask is 0x3F, so masking one
    // side of the comparison would break the row.
    const Change changes[] = {
        {qmd2281a.get(), 0x04, "Auto-Switch Standard Mask-Off", 0x3F, 0xFC},
        {qmd2281a.get(), 0x30, "BT.656 Revision Select", 0x01, 0x00},
        {qmd2281a.get(), 0xCB, "Pixel Alignment LSB", 0xFF, 0x59},
        {qmd2281am1.get(), 0x04, "Auto-Switch Standard Mask-Off", 0x3F, 0xDC},
        {qmd2281am1.get(), 0x30, "BT.656 Revision Select", 0x01, 0x00},
        {qmd2281am1.get(), 0x33, "Test Version", 0xFF, 0x00},
        {qmd2281am1.get(), 0xCB, "Pixel Alignment LSB", 0xFF, 0x4E},
        {qmd2281am1.get(), 0xCC, "Pixel Alignment MSB", 0x03, 0x00},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.chip->GetDeviceClassName() + " " + c.name);
        EXPECT_EQ(Name(*c.chip, c.sub), c.name);
        EXPECT_EQ(c.chip->GetRegMask(c.sub, kBankDirect), c.mask);
        EXPECT_EQ(c.chip->Record(c.sub).GetDefault(), c.defaultValue);
    }
    // 0x33 is the register that sets the AM1 map apart from the QMD2281A map. The next check shows
    // that 0xCC keeps group 2 on the AM1 even though its default there drops from 0x03 to 0x00.
    EXPECT_EQ(qmd2281a->GetRegAccess(0x33, kBankDirect), 0);
    EXPECT_EQ(Group(*qmd2281am1, 0xCC), 2u);
}

TEST_F(QMD2281Test, StandardDefaultsAndTheIndirectRegister)
{
    // 0x1B and 0xCB by standard (1 = 525 lines, 2 = other) and mode flag.
    for (CQMD2281* chip : {qmd2281.get(), qmd2281a.get()}) {
        // The arguments are register, standard, mode flag and bank. For 0xCB the expected 0x5F
        // differs from the 0x59 that the QMD2281A holds as its plain default, which proves that
        // the by-standard row wins over the register's own value.
        EXPECT_EQ(chip->GetStdDefault(0x1B, 1, 1, kBankDirect), 0x14);
        EXPECT_EQ(chip->GetStdDefault(0x1B, 2, 0, kBankDirect), 0x54);
        EXPECT_EQ(chip->GetStdDefault(0xCB, 2, 1, kBankDirect), 0x5F);
    }
    // The AM1 has no rows: the register's own default.
    EXPECT_EQ(qmd2281am1->GetStdDefault(0x1B, 2, 0, kBankDirect), 0x14);
    // 0x4E is the AM1's plain default for 0xCB from the table in the previous test, so the
    // fallback is visible here: the same arguments give 0x5F on the other two chips.
    EXPECT_EQ(qmd2281am1->GetStdDefault(0xCB, 2, 1, kBankDirect), 0x4E);

    // The indirect bank is numbered by index, not by chip address: index 68 stands for address
    // 0x312. The trailing blanks in the name are part of the stored text.
    for (CQMD2281* chip : {qmd2281.get(), qmd2281am1.get()}) {
        EXPECT_TRUE(chip->HasIndirect());
        EXPECT_EQ(chip->GetDefinedCount(kBankIndirect), 1u);
        EXPECT_EQ(Name(*chip, 68, kBankIndirect), "AGC_GAIN_STEP            ");
        EXPECT_EQ(chip->GetRegAccess(68, kBankIndirect), 2);
        EXPECT_EQ(chip->GetIndRegAddr(68), 0x312u);
    }
}

// Where a field's bits land once the chip's edits are made.
struct FieldCase {
    // The expected value is the whole register byte, not just the field's bits, so a field that
    // also disturbs its neighbours in that register fails the case.
    DWORD field;
    DWORD value;
    BYTE reg;
    BYTE expected;
};

// Runs each case from a clean shadow: clear the 256 registers, set one field, pack the fields into
// registers, then compare one byte. Field 65 with value 5, for example, must give 0x0A in register
// 0x28, which is 5 shifted left by one. A field wider than one register takes one case per
// register.
void ExpectFieldsLand(CQMD2281& chip, std::initializer_list<FieldCase> cases)
{
    CDataXfer& shadow = *chip.GetDataXfer();
    for (const FieldCase& c : cases) {
        // Without this clearing, a register that the packing does not touch would still show a
        // byte from an earlier case. It also gives meaning to an expected 0x00 for a non-zero
        // value: the field no longer reaches that register.
        for (DWORD reg = 0; reg < 256; ++reg)
            shadow.SetRegister(reg, 0, 0);
        shadow.SetField(c.field, c.value);
        shadow.FieldsToRegisters();
        EXPECT_EQ(shadow.GetRegister(c.reg), c.expected)
            << chip.GetDeviceClassName() << " field " << c.field << " reg " << std::hex << int(c.reg);
        // Fields keep their values between cases, and several share a register. If field 29 stayed
        // at 1, the next case for field 31 would read 0x0C in register 0x03 instead of 0x04.
        shadow.SetField(c.field, 0);
    }
}

TEST_F(QMD2281Test, FieldEditsPutTheFieldsOnTheChipsRegisters)
{
    // Field 77 is split over two registers: 0x2FD shifted right by two gives 0xBF for 0x11, and
    // its low two bits, 01, go to 0x12. Field 79 sits just above them in 0x12 as bit 2, hence
    // 0x04.
    ExpectFieldsLand(*qmd2281, {
                                   {65, 5, 0x28, 0x0A},
                                   {15, 0xA, 0x1B, 0xA0},
                                   {29, 1, 0x03, 0x08},
                                   {31, 1, 0x03, 0x04},
                                   {77, 0x2FD, 0x11, 0xBF},
                                   {77, 0x2FD, 0x12, 0x01},
                                   {79, 1, 0x12, 0x04},
                                   {78, 0x3FF, 0x14, 0x03},
                                   {76, 5, 0x15, 0x05},
                                   {451, 1, 0x03, 0x80},
                                   {454, 1, 0x03, 0x10},
                                   {455, 1, 0x0F, 0x40},
                                   {460, 1, 0x0F, 0x01},
                                   {433, 1, 0x1D, 0x40},
                               });
    // Read-only fields from the registers.
    CDataXfer& shadow = *qmd2281->GetDataXfer();
    // Several expected fields are joined or split from these bytes. 0x80 and 0x81 form field 64 as
    // 0x2281, 0x84 and 0x85 form the line count 0x20D, which is 525, and 0x8A with 0x5A gives 0xA
    // to field 400 and 5 to field 401.
    const std::pair<BYTE, BYTE> regs[] = {{0x80, 0x22}, {0x81, 0x81}, {0x82, 0x02}, {0x83, 0x10}, {0x84, 0x02},
                                          {0x85, 0x0D}, {0x89, 0x02}, {0x8A, 0x5A}, {0x88, 0x41}, {0x8C, 0x85},
                                          {0x86, 0x40}};
    for (const auto& [reg, value] : regs)
        shadow.SetRegister(reg, value, 0);
    // Unpacks the registers set above; the field reads below see those bytes only after this call.
    shadow.RegistersToFields();
    const std::pair<DWORD, DWORD> fields[] = {{64, 0x2281}, {426, 2}, {80, 0x10}, {41, 0x20D}, {46, 2},
                                              {400, 0xA},   {401, 5}, {53, 1},    {43, 1},     {62, 2},
                                              {462, 1},     {61, 1},  {432, 1}};
    for (const auto& [field, value] : fields)
        EXPECT_EQ(shadow.GetField(field), value) << "field " << field;
    // Blanked family rows reach no register.
    CRegDB& db = *qmd2281->GetRegDB1();
    // This holds for the first chip only: fields 40 and 73 are blank here, yet the QMD2281A cases
    // below place them on registers 0x02 and 0x04.
    for (DWORD blank : {3u, 6u, 18u, 42u, 40u, 63u, 5u, 36u, 73u, 57u, 58u, 45u, 56u, 35u})
        EXPECT_FALSE(db.FindField(blank, 0)) << "field " << blank;
    // Database #2: AGC_GAIN_STEP's low six bits.
    CDataXfer& indirect = *qmd2281->GetIndDataXfer();
    // All bits are set so that the field's width shows: the two upper bits must be dropped,
    // leaving 0x3F. The indirect registers have a shadow of their own, apart from the one used
    // above.
    indirect.SetRegister(68, 0xFF, 0);
    indirect.RegistersToFields();
    EXPECT_EQ(indirect.GetField(84), 0x3Fu);

    // QMD2281A: 46 three bits, 15 gone, its own rows; the AM1 adds three.
    ExpectFieldsLand(*qmd2281a, {
                                    {40, 3, 0x02, 0x30},
                                    {73, 1, 0x04, 0x20},
                                    {468, 1, 0x00, 0x08},
                                    {440, 1, 0x02, 0x40},
                                    {465, 3, 0x08, 0x03},
                                    {469, 3, 0x15, 0x30},
                                    {463, 0x42, 0x2E, 0x42},
                                    {470, 1, 0x30, 0x01},
                                    {15, 0xF, 0x1B, 0x00},
                                });
    ExpectFieldsLand(*qmd2281am1, {{550, 0x99, 0x20, 0x99}, {551, 0x17, 0x1F, 0x17}, {470, 1, 0x30, 0x01}});
    CDataXfer& a = *qmd2281a->GetDataXfer();
    // The value 7 needs all three bits of field 46; the 2 used for the first chip would not reveal
    // a field that is one bit too narrow.
    a.SetRegister(0x89, 0x07, 0);
    a.SetRegister(0x2C, 0x33, 0);
    a.RegistersToFields();
    EXPECT_EQ(a.GetField(46), 7u);
    EXPECT_EQ(a.GetField(466), 0x33u);
    CDataXfer& am1 = *qmd2281am1->GetDataXfer();
    am1.SetRegister(0x33, 0x05, 0);
    am1.RegistersToFields();
    EXPECT_EQ(am1.GetField(503), 5u);
    // None of the field and register work above may have raised a message, for example over a
    // field number the chip does not know.
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{});
}

TEST_F(QMD2281Test, EveryFieldThePagesUseLiesOnARegisterOfTheChip)
{
    struct Case {
        CQMD2281* chip;
        std::vector<DWORD> written;
        std::vector<DWORD> read;
    };
    // Fields common to the three chips. Field 15 is left out because the later chips do not have
    // it, and is added back for the first chip alone.
    const std::vector<DWORD> written = {0, 2, 13, 14, 19, 26, 37, 38, 65, 66, 76, 77, 78, 79, 433,
                                        451, 452, 453, 454, 455, 456, 457, 458, 459, 460};
    const std::vector<DWORD> read = {41, 46, 64, 80, 400, 401, 426, 432};
    // Takes the list by value and returns the extended copy, so the shared lists stay as they are
    // for the next case.
    auto with = [](std::vector<DWORD> a, std::initializer_list<DWORD> b) {
        a.insert(a.end(), b);
        return a;
    };
    const Case cases[] = {
        {qmd2281.get(), with(written, {15}), read},
        {qmd2281a.get(), with(written, {438, 439, 440, 463, 464, 465, 468, 469, 470}), with(read, {466, 467})},
        {qmd2281am1.get(), with(written, {438, 439, 440, 463, 464, 465, 468, 469, 470, 550, 551}),
         with(read, {466, 467, 503})},
    };
    for (const Case& c : cases)
        ASSERT_NO_FATAL_FAILURE(ExpectFieldsOnRegisters(*c.chip, c.written, c.read));
}

TEST_F(QMD2281Test, InputFieldsDecodeWithTheirDontCareBits)
{
    // fields 0, 2 -> index: field 2 wins over field 0.
    const struct {
        DWORD f0, f2;
        int index;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 2}};
    // Decoding amounts to 2 when field 2 is set, and otherwise to the value of field 0. Both
    // fields at 1 therefore give 2, a combination that SetInputFields does not write itself.
    CDataXfer& shadow = *qmd2281->GetDataXfer();
    for (const auto& c : cases) {
        shadow.SetField(0, c.f0);
        shadow.SetField(2, c.f2);
        EXPECT_EQ(qmd2281->StdCodeToIndex(&shadow), c.index) << c.f0 << c.f2;
    }
    for (int index = 0; index < 3; ++index) {
        CQMD2281::SetInputFields(index, &shadow);
        // The fields are written to the first chip's shadow and decoded through the AM1 object, so
        // the result must come from the shadow passed in and not from the chip's own.
        EXPECT_EQ(qmd2281am1->StdCodeToIndex(&shadow), index);
    }
    // Another position leaves both fields.
    for (int outside : {-1, 3}) {
        // The loop above ended on index 2, which left field 0 at 0 and field 2 at 1. Finding the
        // same pair afterwards shows that -1 and 3, the nearest positions outside the range, wrote
        // nothing.
        CQMD2281::SetInputFields(outside, &shadow);
        EXPECT_EQ(shadow.GetField(0), 0u);
        EXPECT_EQ(shadow.GetField(2), 1u);
    }
    // Only input 2 pulls the level to 0 among the positions tried; the others, including the
    // invalid -1, give 1.
    EXPECT_EQ(CQMD2281::GpclLevelForInput(2), 0u);
    for (int index : {-1, 0, 1})
        EXPECT_EQ(CQMD2281::GpclLevelForInput(index), 1u);
}

TEST_F(QMD2281Test, CombListRoundTripsAndAnIndexOutsideWritesNothing)
{
    CDataXfer& shadow = *qmd2281->GetDataXfer();
    // Each of the 14 list positions must write its own combination of fields 13, 14 and 15, or two
    // positions would read back as the same index.
    for (int index = 0; index < 14; ++index) {
        CQMD2281::SetCombFields(index, &shadow);
        EXPECT_EQ(CQMD2281::GetCombIndex(&shadow), index);
    }
    // Sets a known starting point, 0, 1 and 8, for the out-of-range calls. 14 is the first
    // position past the end, so it catches a bound that is off by one.
    CQMD2281::SetCombFields(1, &shadow);
    for (int outside : {-1, 14, 1000}) {
        CQMD2281::SetCombFields(outside, &shadow);
        EXPECT_EQ(shadow.GetField(13), 0u) << outside;
        EXPECT_EQ(shadow.GetField(14), 1u) << outside;
        EXPECT_EQ(shadow.GetField(15), 8u) << outside;
    }
    // Read-back of codes the list does not write.
    const struct {
        DWORD f13, f14, f15;
        int index;
    } cases[] = {{0, 1, 1, 3}, {0, 1, 7, 5}, {0, 1, 9, 1}, {0, 1, 10, 1}, {1, 0, 13, 8}, {1, 1, 15, 9}};
    // The decoder has to return a usable position for codes set by other means as well. With
    // fields 13 and 14 at 0 and 1, codes 9 and 10 in field 15 fall back to position 1, the
    // position that itself writes 8.
    for (const auto& c : cases) {
        shadow.SetField(13, c.f13);
        shadow.SetField(14, c.f14);
        shadow.SetField(15, c.f15);
        EXPECT_EQ(CQMD2281::GetCombIndex(&shadow), c.index) << c.f13 << c.f14 << c.f15;
    }
}

TEST_F(QMD2281Test, SpinConversionsAndUnknownIdsNameTheQmd2281)
{
    // The offset depends on the control: 1016 and 1018 subtract 128, 1029 subtracts 127, and 1032
    // and 1034 subtract 512, so position 1023 reads "511". Each row is checked in both directions,
    // which keeps the two conversions inverse to each other.
    const struct {
        DWORD id;
        int position;
        const char* text;
    } cases[] = {{1016, 0, "-128"}, {1018, 255, "127"}, {1029, 0, "-127"}, {1032, 0, "-512"}, {1034, 1023, "511"}};
    for (CQMD2281* chip : {qmd2281.get(), qmd2281a.get(), qmd2281am1.get()})
        for (const auto& c : cases) {
            EXPECT_EQ(chip->SpinToEdit(c.id, c.position), c.text) << c.id;
            EXPECT_EQ(chip->EditToSpin(c.id, c.text), c.position) << c.id;
        }
    // Two answers are queued in advance because each of the two unknown ids below puts up one
    // message.
    test.ui.AnswerMessage();
    test.ui.AnswerMessage();
    // An unknown id is reported but still converted with no offset: 9 becomes "9" and "-3" becomes
    // -3. The messages name CQMD2281 although the calls are made on derived chips, and they appear
    // in call order.
    EXPECT_EQ(qmd2281am1->SpinToEdit(1036, 9), "9");
    EXPECT_EQ(qmd2281a->EditToSpin(1040, "-3"), -3);
    EXPECT_EQ(test.ui.TextsSoFar(), (std::vector<std::string>{"CQMD2281::SpinToEdit()->No matching ID.",
                                                              "CQMD2281::EditToSpin()->No matching ID."}));
}

TEST_F(QMD2281Test, StandardCountServiceTypesAndSizes)
{
    // The QMD2281 has five standards after multi-standard: index 6 is not one.
    const struct {
        CQMD2281* chip;
        int index, result;
    } clamps[] = {{qmd2281.get(), 5, 5}, {qmd2281.get(), 6, -1}, {qmd2281a.get(), 6, 6},
                  {qmd2281am1.get(), 6, 6}, {qmd2281am1.get(), 7, -1}, {qmd2281.get(), 0, 0}};
    // An index past the chip's last standard becomes -1 and is not pulled back to the nearest
    // valid one. Index 6 tells the chips apart: -1 on the first, 6 on the later two.
    for (const auto& c : clamps)
        EXPECT_EQ(c.chip->ClampStdIndex(c.index), c.result) << c.chip->GetDeviceClassName() << " " << c.index;

    // Indexed by the low four bits of the header. The loop sets 0xA0 on top to show that the upper
    // bits are ignored, and 0x1D, whose low digit is 13, gives service 5 in the same way.
    const DWORD services[16] = {0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 7};
    for (DWORD header = 0; header < 16; ++header)
        EXPECT_EQ(qmd2281->GetVbiServiceType(header | 0xA0), services[header]) << header;
    EXPECT_EQ(qmd2281->GetVbiServiceType(0x1D), 5u);
    // Services 0 and 7 share the size 12 with services 2 and 3, so a size of 12 does not identify
    // the service.
    const std::pair<DWORD, DWORD> sizes[] = {{1, 16}, {2, 12}, {3, 12}, {4, 44}, {5, 52}, {0, 12}, {7, 12}};
    for (const auto& [service, size] : sizes)
        EXPECT_EQ(qmd2281a->GetServiceDataSize(service), size) << service;
}

TEST_F(QMD2281Test, CopyProtectionTextBt656GateAndPulseDetect)
{
    // ROM, RAM, code -> text (QMD2281A and the AM1's base).
    const struct {
        // The same code can mean different things depending on the ROM and RAM numbers. Code 4 at
        // ROM 2 is "AGC Process present" up to RAM 0xB5 and "Reserved" from 0xB6, and code 5 gains
        // a colorstripe part between ROM 1 and ROM 2 at RAM 0xB0.
        DWORD rom, ram, code;
        const char* text;
    } texts[] = {
        {1, 0xFF, 5, "AGC Process present"},
        {2, 0xAD, 3, "AGC Process and Colorstripe Process Type 3 present"},
        {2, 0xAE, 1, "Colorstripe Process Type 2 present"},
        {2, 0xB0, 5, "AGC Process and Colorstripe Process Type 2 present"},
        {2, 0xB5, 4, "AGC Process present"},
        {2, 0xB6, 4, "Reserved"},
        {3, 0x00, 6, "Colorstripe Process Type 3 present"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(CQMD2281A::CopyProtectionText(t.rom, t.ram, t.code), t.text) << t.rom << " " << t.ram;

    // ROM counts before RAM: the revision becomes selectable at ROM 3 with RAM 0xA6. A high RAM
    // number does not help ROM 2, and ROM 4 passes even with RAM 0x00.
    const struct {
        DWORD rom, ram;
        bool free;
    } gates[] = {{2, 0xFF, false}, {3, 0xA5, false}, {3, 0xA6, true}, {4, 0x00, true}, {5, 0x00, true}};
    for (const auto& g : gates)
        EXPECT_EQ(CQMD2281A::CanSelectBt656Revision(g.rom, g.ram), g.free) << g.rom << " " << g.ram;

    // The controls appear from ROM 4 with RAM 0xA2. Just below that, at RAM 0xA1, a test number of
    // 1 is enough to show them, but at ROM 3 even 9 is not.
    const struct {
        DWORD rom, ram, test;
        bool shown;
    } vdp[] = {{4, 0xA1, 0, false}, {4, 0xA1, 1, true}, {4, 0xA2, 0, true}, {5, 0, 0, true}, {3, 0xFF, 9, false},
               {4, 0x00, 0, false}};
    for (const auto& v : vdp)
        EXPECT_EQ(CQMD2281AM1::HasVdpControls(v.rom, v.ram, v.test), v.shown) << v.rom << " " << v.ram << v.test;

    // The selections skip field value 1: 0, 1 and 2 are stored as 0, 2 and 3. Reading back an
    // unused 1 gives selection 0, as the last check of this test expects.
    const std::pair<int, DWORD> pulses[] = {{0, 0}, {1, 2}, {2, 3}};
    for (const auto& [selection, field] : pulses) {
        EXPECT_EQ(CQMD2281A::PulseDetectToField(selection), field);
        EXPECT_EQ(CQMD2281A::PulseDetectFromField(field), selection);
    }
    EXPECT_EQ(CQMD2281A::PulseDetectFromField(1), 0);
}

TEST_F(QMD2281Test, TheDeviceManagerBuildsChipsSevenToNine)
{
    struct Case {
        DWORD chip;
        const char* label;
        const char* className;
    };
    // The label the manager produces carries the bus address after the part name, unlike the bare
    // names passed in the fixture. A fatal failure inside the helper ends the loop, so the
    // remaining chips are then not tried.
    for (const Case& c : {Case{7, "QMD2281PBS (0xB8)", "CQMD2281"}, Case{8, "QMD2281APBS (0xB8)", "CQMD2281A"},
                          Case{9, "QMD2281AM1PBS (0xB8)", "CQMD2281AM1"}})
        ASSERT_NO_FATAL_FAILURE(ExpectManagerBuildsDecoder<CQMD2281>(test, c.chip, c.label, c.className, false));
}

} // namespace

} // namespace qmd_2281_test
