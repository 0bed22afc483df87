// The tuner model: both channel tables against the public channel plans,
// bands, the two messages and their bytes on the bus, AFC codes, channel
// names, stepping through and removing channels, and the probe.
#include "vbi/TunerFixture.h"

#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Visual carriers of the NTSC cable plan, channels 1 to 99 (MHz).
constexpr double kNtscCarriers[] = {
    73.25,  55.25,  61.25,  67.25,  77.25,  83.25,  175.25, 181.25, 187.25, 193.25,
    199.25, 205.25, 211.25, 121.25, 127.25, 133.25, 139.25, 145.25, 151.25, 157.25,
    163.25, 169.25, 217.25, 223.25, 229.25, 235.25, 241.25, 247.25, 253.25, 259.25,
    265.25, 271.25, 277.25, 283.25, 289.25, 295.25, 301.25, 307.25, 313.25, 319.25,
    325.25, 331.25, 337.25, 343.25, 349.25, 355.25, 361.25, 367.25, 373.25, 379.25,
    385.25, 391.25, 397.25, 403.25, 409.25, 415.25, 421.25, 427.25, 433.25, 439.25,
    445.25, 451.25, 457.25, 463.25, 469.25, 475.25, 481.25, 487.25, 493.25, 499.25,
    505.25, 511.25, 517.25, 523.25, 529.25, 535.25, 541.25, 547.25, 553.25, 559.25,
    565.25, 571.25, 577.25, 583.25, 589.25, 595.25, 601.25, 607.25, 613.25, 619.25,
    625.25, 631.25, 637.25, 643.25, 91.25,  97.25,  103.25, 109.25, 115.25,
};

// The PAL table's first entries, named outside the CCIR plan, with their
// dividers; then the CCIR channels in table order with their vision carriers.
const std::pair<const char*, int> kPalOtherNames[] = {
    {"", 0}, {"1", 2178}, {"2", 2418}, {"X", 1730}, {"Y", 1842}, {"Z", 1954}, {"Z+", 2066}, {"Z++", 2306},
};
// The entries keep the tuner's own order, so an entry's index here plus 8 is its channel number:
// E12 is entry 10 and channel 18, S41 is entry 49 and channel 57. S11 is followed by S14, so a
// lookup of S12 must fail.
const std::pair<const char*, double> kPalCcirCarriers[] = {
    {"E2", 48.25},   {"E3", 55.25},   {"E4", 62.25},   {"E5", 175.25},  {"E6", 182.25},  {"E7", 189.25},
    {"E8", 196.25},  {"E9", 203.25},  {"E10", 210.25}, {"E11", 217.25}, {"E12", 224.25}, {"S1", 105.25},
    {"S2", 112.25},  {"S3", 119.25},  {"S4", 126.25},  {"S5", 133.25},  {"S6", 140.25},  {"S7", 147.25},
    {"S8", 154.25},  {"S9", 161.25},  {"S10", 168.25}, {"S11", 231.25}, {"S14", 252.25}, {"S15", 259.25},
    {"S16", 266.25}, {"S17", 273.25}, {"S18", 280.25}, {"S19", 287.25}, {"S20", 294.25}, {"S21", 303.25},
    {"S22", 311.25}, {"S23", 319.25}, {"S24", 327.25}, {"S25", 335.25}, {"S26", 343.25}, {"S27", 351.25},
    {"S28", 359.25}, {"S29", 367.25}, {"S30", 375.25}, {"S31", 383.25}, {"S32", 391.25}, {"S33", 399.25},
    {"S34", 407.25}, {"S35", 415.25}, {"S36", 423.25}, {"S37", 431.25}, {"S38", 439.25}, {"S39", 447.25},
    {"S40", 455.25}, {"S41", 463.25},
};

std::string NameOf(CTuner& tuner, int channel)
{
    std::string name;
    tuner.GetChannelName(channel, &name);
    return name;
}

} // namespace

// The tuner's virtual operations sit in the table in this order, the
// destructor last: GetBand, TuneChannel, RefreshChannelList, FillAddList,
// FindChannel, GetChannelName. A pointer to a virtual member holds one more
// than the operation's byte offset in the table.
template <typename Member>
std::ptrdiff_t SlotOf(Member member)
{
    // This mirrors the two-word pointer to member of the Itanium C++ ABI, a function word followed
    // by a this adjustment. The language offers no cast from such a pointer to an integer, so the
    // bytes are copied, and the assertion stops the build where the size differs.
    struct {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } rep;
    static_assert(sizeof(member) == sizeof(rep));
    std::memcpy(&rep, &member, sizeof(rep));
    // With 8-byte pointers GetChannelName is held as 41, and (41 - 1) / 8 gives slot 5.
    return static_cast<std::ptrdiff_t>((rep.ptr - 1) / sizeof(void*));
}

TEST(TunerTables, VirtualOperationsComeInTheirOrder)
{
    // A virtual member inserted ahead of one of these, or two of them swapped, moves the slots and
    // fails here even though all callers still compile.
    EXPECT_EQ(SlotOf(&CTuner::GetBand), 0);
    EXPECT_EQ(SlotOf(&CTuner::TuneChannel), 1);
    EXPECT_EQ(SlotOf(&CTuner::RefreshChannelList), 2);
    EXPECT_EQ(SlotOf(&CTuner::FillAddList), 3);
    EXPECT_EQ(SlotOf(&CTuner::FindChannel), 4);
    EXPECT_EQ(SlotOf(&CTuner::GetChannelName), 5);
}

TEST(TunerTables, EveryNtscChannelShowsItsVisualCarrier)
{
    CNtscCatvTuner tuner(nullptr);
    // There are 100 entries for 99 channels because entry 0 is a placeholder with divider 0, which
    // lets a channel number index the table directly. The carrier array above has no such entry,
    // hence the channel - 1 below.
    ASSERT_EQ(tuner.GetChannelCount(), 100);
    EXPECT_EQ(tuner.GetFirstChannel(), 1);
    EXPECT_EQ(tuner.GetLastChannel(), 99);
    EXPECT_EQ(tuner.GetCurrentChannel(), -1);
    EXPECT_EQ(tuner.GetDefaultDivider(0), 0);
    for (int channel = 1; channel <= 99; ++channel) {
        const double carrier = kNtscCarriers[channel - 1];
        // Channel 2 gives (55.25 + 45.75) * 16 = 1616.
        EXPECT_EQ(tuner.GetDefaultDivider(channel), static_cast<int>((carrier + 45.75) * 16)) << channel;
        // Exact comparison of doubles is sound here: a carrier ending in .25 plus 45.75 is a whole
        // number of MHz, so nothing is lost in sixteenths and the way back yields the same value.
        EXPECT_EQ(tuner.GetDefaultDivider(channel) / 16.0 - tuner.GetIfFrequency(), carrier) << channel;
        EXPECT_EQ(tuner.GetCurrentDivider(channel), tuner.GetDefaultDivider(channel));
        EXPECT_FALSE(tuner.IsChannelActive(channel));
        EXPECT_EQ(NameOf(tuner, channel), std::to_string(channel));
        EXPECT_EQ(CNtscCatvTuner::Names()[channel], std::to_string(channel));
    }
}

// Dividers of the CCIR channels are the vision carrier plus the IF, in
// 1/16 MHz, truncated; two names may share one.
TEST(TunerTables, EveryPalNameAndDivider)
{
    CPalCatvTuner tuner(nullptr);
    ASSERT_EQ(tuner.GetChannelCount(), 58);
    EXPECT_EQ(tuner.GetFirstChannel(), 1);
    EXPECT_EQ(tuner.GetLastChannel(), 57);
    EXPECT_EQ(tuner.GetIfFrequency(), 38.9);
    // The index runs on through both loops, so the second array has to start at channel 8,
    // directly after Z++.
    int index = 0;
    for (const auto& [name, divider] : kPalOtherNames) {
        EXPECT_EQ(NameOf(tuner, index), name);
        EXPECT_EQ(tuner.GetDefaultDivider(index), divider) << name;
        ++index;
    }
    for (const auto& [name, carrier] : kPalCcirCarriers) {
        EXPECT_EQ(NameOf(tuner, index), name);
        // E2 gives (48.25 + 38.9) * 16 = 1394.4, stored as 1394. The fraction is lost, so unlike
        // the NTSC test this one can't recover the exact carrier from the divider.
        EXPECT_EQ(tuner.GetDefaultDivider(index), static_cast<int>(std::trunc((carrier + 38.9) * 16))) << name;
        EXPECT_EQ(tuner.GetCurrentDivider(index), tuner.GetDefaultDivider(index));
        ++index;
    }
    EXPECT_EQ(index, 58);
    // S1 comes to 144.15 * 16 = 2306.4, which truncates to the 2306 of Z++; S2 comes to 2418.4 and
    // so meets the 2418 of channel 2.
    EXPECT_EQ(tuner.GetDefaultDivider(tuner.FindChannel("Z++")), tuner.GetDefaultDivider(tuner.FindChannel("S1")));
    EXPECT_EQ(tuner.GetDefaultDivider(tuner.FindChannel("2")), tuner.GetDefaultDivider(tuner.FindChannel("S2")));
}

TEST(TunerTables, BandsSplitWhereEachPlanSays)
{
    CNtscCatvTuner ntsc(nullptr);
    CPalCatvTuner pal(nullptr);
    struct Case {
        CTuner* tuner;
        double mhz;
        BYTE band;
    };
    // The plans treat the limit itself differently: 160.0 and 442.0 already belong to the upper
    // band for NTSC, while 158.0 and 442.0 still belong to the lower one for PAL. The PAL values
    // just above the limits are one divider step, 1/16 MHz, further on.
    const Case cases[] = {
        {&ntsc, 159.99, 1}, {&ntsc, 160.0, 2}, {&ntsc, 441.99, 2}, {&ntsc, 442.0, 4},
        {&pal, 158.0, 1},   {&pal, 158.0625, 2}, {&pal, 442.0, 2},  {&pal, 442.0625, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tuner->GetBand(c.mhz), c.band) << c.mhz;
}

TEST(TunerTables, AfcCodesAndTheWindowTheScanAccepts)
{
    // Indexed by code: 0 to 7 run downwards from -12.5, 8 to 15 come back from +187.5, so the
    // codes nearest to zero offset lie at both ends.
    const double kHz[16] = {-12.5, -37.5, -62.5, -87.5, -112.5, -137.5, -162.5, -187.5,
                            187.5, 162.5, 137.5, 112.5, 87.5,   62.5,   37.5,   12.5};
    for (int code = 0; code < 16; ++code) {
        EXPECT_EQ(CTuner::AfcOffsetKHz(code), kHz[code]) << code;
        // The limit is inclusive, which accepts codes 0, 1, 2, 13, 14 and 15.
        EXPECT_EQ(CTuner::IsAfcInWindow(code), std::abs(kHz[code]) <= 62.5) << code;
        // The code sits in bits 1 to 4 of the status byte. The other bits are all set here, so a
        // missing mask or a wrong shift would show: code 0 arrives as 0xE1, code 15 as 0xFF.
        EXPECT_EQ(CTuner::AfcCode(static_cast<BYTE>(0xE1 | (code << 1))), code);
    }
}

TEST(TunerTables, FindChannelByName)
{
    CNtscCatvTuner ntsc(nullptr);
    CPalCatvTuner pal(nullptr);
    struct Case {
        CTuner* tuner;
        const char* name;
        int channel;
    };
    // PAL names are matched against the table without regard to case, and -1 means no match; the
    // empty name matches entry 0. NTSC names are read as numbers, so "abc" gives 0 and "100" gives
    // 100, past the last channel 99. A caller has to check the range itself.
    const Case cases[] = {
        {&pal, "z++", 7}, {&pal, "S12", -1}, {&pal, "", 0}, {&pal, "e12", 18}, {&pal, "S41", 57},
        {&ntsc, "7", 7},  {&ntsc, "abc", 0}, {&ntsc, "99", 99}, {&ntsc, "100", 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tuner->FindChannel(c.name), c.channel) << c.name;
}

// Both messages of a channel, on the bus; the divider's bit 15 has no room.
TEST_F(TunerTest, MessagesOfAChannelAndTheirTransfers)
{
    Ntsc().TuneChannel(2);
    EXPECT_EQ(Ntsc().WritePll(), 0);
    EXPECT_EQ(Ntsc().WriteIf(), 0);
    Pal().TuneChannel(Pal().FindChannel("S41")); // 8034 = 0x1F62
    EXPECT_EQ(Pal().WritePll(), 0);
    EXPECT_EQ(Pal().WriteIf(), 0);
    // TuneChannel only prepares the messages; the transfers come from the two write calls. S and P
    // are start and stop, and a marks an acknowledged byte. Channel 2 sends its divider 1616 as 06
    // 50 and band 01, S41 sends 1F 62 and band 04.
    EXPECT_EQ(Events(), "S C6a 06a 50a CEa 01a 40a P S 86a 00a 16a 10a 44a P "
                        "S C6a 1Fa 62a CEa 04a 40a P S 86a 00a 16a 70a 49a P");
    // 8034 / 16 - 38.9 = 463.225, which is 25 kHz below the nominal 463.25 because the divider was
    // truncated.
    EXPECT_DOUBLE_EQ(module->TunedMHz().value_or(0), 463.225);

    Ntsc().SetCurrentDivider(7, 0x9234);
    Ntsc().TuneChannel(7);
    // The band byte follows the whole stored divider: 0x9234 / 16 - 45.75 = 2293.5 MHz, band 4.
    // The 0x1234 that reaches the module would be 245.5 MHz, band 2.
    const BYTE expected[] = {0x12, 0x34, 0xCE, 0x04, 0x40};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Ntsc().GetMessageByte(CTuner::kPll, i), expected[i]) << i;
    EXPECT_EQ(Ntsc().WritePll(), 0);
    EXPECT_EQ(Events(), "S C6a 12a 34a CEa 04a 40a P");
    EXPECT_EQ(module->Divider(), 0x1234);
}

TEST_F(TunerTest, StatusBytesAreReadWithoutSubAddress)
{
    module->SetCarriers({55.25});
    Ntsc().TuneChannel(2);
    EXPECT_EQ(Ntsc().WritePll(), 0);
    EXPECT_EQ(Ntsc().WriteIf(), 0);
    // Events() hands over the log and empties it, so this call drops the two writes and leaves
    // only the reads for the comparison below.
    Events();
    Ntsc().ReadPllStatus();
    // The first read comes before the settling time has passed and the second after it, which is
    // what turns 08 into 48.
    test.clock.Advance(CSimTunerModule::kDefaultSettling);
    Ntsc().ReadPllStatus();
    Ntsc().ReadIfStatus();
    // Unlocked, then locked with AGC; the AFC at +12.5 kHz, locked.
    EXPECT_EQ(Events(), "S C7a 08n P S C7a 48n P S 87a 5En P");
    EXPECT_EQ(Ntsc().GetStatusByte(CTuner::kPll, 0), 0x48);
    // 0x5E shifted right by one and masked to four bits is 15, the code for +12.5 kHz.
    EXPECT_EQ(Ntsc().GetStatusByte(CTuner::kIf, 0), 0x5E);
}

TEST_F(TunerTest, NextAndPreviousActiveChannelAndRemovingTheOnlyOne)
{
    dialog.CreateModeless();
    Activate(Ntsc(), 5);
    Activate(Ntsc(), 9);
    ASSERT_EQ(Ntsc().GetCurrentChannel(), 9);
    // The search doesn't wrap round: past the last active channel the answer is -1, not 5.
    EXPECT_EQ(Ntsc().NextActiveChannel(), -1);
    EXPECT_EQ(Ntsc().PrevActiveChannel(), 5);
    Ntsc().SetCurrentChannel(5);
    EXPECT_EQ(Ntsc().NextActiveChannel(), 9);
    EXPECT_EQ(Ntsc().PrevActiveChannel(), -1);
    // Channel 1 isn't active itself; the search starts from the current number whether or not that
    // channel is in the list.
    Ntsc().SetCurrentChannel(1);
    EXPECT_EQ(Ntsc().PrevActiveChannel(), -1);
    EXPECT_EQ(Ntsc().NextActiveChannel(), 5);

    Ntsc().SetCurrentChannel(9);
    // The offset of 12 steps, 0.75 MHz, makes the stored divider differ from the default, so the
    // check after the removal proves that it was reset.
    Ntsc().SetCurrentDivider(9, Ntsc().GetDefaultDivider(9) + 12);
    // With no active channel above 9 the selection falls back to the previous one, 5, which is
    // returned as the new current channel. Removing that too leaves none, hence -1.
    EXPECT_EQ(Ntsc().RemoveCurrentChannel(1, 99), 5);
    EXPECT_EQ(Ntsc().GetCurrentDivider(9), Ntsc().GetDefaultDivider(9));
    EXPECT_EQ(ChannelList(), std::vector<std::string>{"5"});
    EXPECT_EQ(SelectedChannel(), "5");
    EXPECT_EQ(Ntsc().RemoveCurrentChannel(1, 99), -1);
    EXPECT_EQ(Ntsc().GetCurrentChannel(), -1);
    EXPECT_EQ(ChannelList(), std::vector<std::string>{});
    EXPECT_EQ(ActiveChannels(Ntsc()), std::vector<int>{});
}

// The probe leaves the bus's settings as they were, found or not, and
// reports nothing.
TEST_F(TunerTest, ProbeFindsTheModuleOrNot)
{
    for (bool checkAck : {false, true}) {
        bus.SetCheckAck(checkAck);
        // Reporting is switched on before the probe, so the last check would catch a probe that
        // silenced errors and didn't restore the setting.
        bus.SetReportErrors(true);
        module->SetPresent(true);
        EXPECT_EQ(dialog.DetectTuner(), 1);
        EXPECT_EQ(Events(), "S 87a 0En P");
        module->SetPresent(false);
        EXPECT_EQ(dialog.DetectTuner(), 0);
        // An absent module leaves the address byte unacknowledged, and the transfer stops before
        // any data byte. The result is 0 with acknowledge checking off as well, so the probe
        // doesn't depend on the caller's setting.
        EXPECT_EQ(Events(), "S 87n P");
        EXPECT_EQ(bus.GetCheckAck(), checkAck);
        EXPECT_TRUE(bus.GetReportErrors());
    }
}
