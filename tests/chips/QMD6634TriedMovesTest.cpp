// The QMD6634's pages over a register the shadow does not know, on the page
// that stores it: a Default button, a lock, a pulse and a sweep are decided
// by what their own handlers would send, and finding that sends nothing and
// asks nothing, in the program's configuration (no watch on dry runs).
#include "chips/QMD6634MovesFixture.h"
#include "i2c/DryRunScope.h"
#include "platform/ScriptedUiServices.h"
#include "res/RegEditIds.h"
#include "support/ControlMoves.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qmd6634_tried_moves {

constexpr int kComponentPage = 11;
constexpr int kChromaPage = 3;
constexpr int kYSlider = 1038;
constexpr int kPrSlider = 1049;
constexpr int kBrightness = 1057;
constexpr int kLock = 1073;
constexpr int kGainsDefault = 1730;
constexpr int kGainsSweep = 1069;
constexpr int kBrightnessSweep = 1070;
constexpr int kPulse = 1384;
constexpr BYTE kPrGain = 0x10;
constexpr BYTE kYGain = 0x11;
constexpr BYTE kBrightnessRegister = 0x14;

class QMD6634TriedMovesTest : public QMD6634MovesTest {
protected:
    // The chip's gains and brightness as every case starts.
    void HoldGains()
    {
        decoder->Poke(0x10, 0x86);
        decoder->Poke(0x11, 0x19);
        decoder->Poke(0x12, 0xB2);
        decoder->Poke(0x14, 0x80); // brightness
    }
    // The lock is the page's own setting, which the page keeps from one
    // opening to the next: off for the next case.
    void Unlock(CMyPage& page)
    {
        if (page.IsDlgButtonChecked(kLock))
            page.ClickItem(kLock);
    }
};

// Default puts the three gains to 128 and the lock copies Y to Pb and Pr:
// the page writes its three gains together, also one the chip holds
// already, so neither follows a gain it sets and both stay live over Pr
// (Default over Y too); the lock waits for Y, whose byte it copies. The
// brightness is a register of its own.
// A sweep steps its sliders through their range, an apply and a wait at
// each step: tried over the shadow its waits end at once and its applies
// count, so the brightness sweep waits for no gain. The gains' sweep sets
// all three at each step: it waits only for a gain whose stale byte is one
// of its steps (Pr's, 0x86 ^ 0x5A = 0xDC, four to a step), where the
// apply finds that gain unmoved and keeps the chip's byte; over Y's stale
// 0x43 it stays live. Live, each writes what it writes on a page that read
// the chip.
TEST_F(QMD6634TriedMovesTest, ADefaultALockAndASweepWaitOnlyForTheBytesTheyWrite)
{
    struct CCase {
        BYTE unknown;
        int control;
        bool live;
    };
    // A gain's drag writes the three gains together, the others' as they
    // stand: it waits for any of them.
    const CCase cases[] = {
        {kPrGain, kGainsDefault, true},  {kPrGain, kLock, true},            {kPrGain, kBrightness, true},
        {kPrGain, kPrSlider, false},     {kPrGain, kYSlider, false},        {kYGain, kGainsDefault, true},
        {kYGain, kLock, false},          {kYGain, kYSlider, false},         {kPrGain, kBrightnessSweep, true},
        {kYGain, kBrightnessSweep, true}, {kPrGain, kGainsSweep, false},    {kYGain, kGainsSweep, true},
        {kBrightnessRegister, kGainsDefault, true}, {kBrightnessRegister, kLock, true},
    };
    for (const CCase& c : cases) {
        const std::string what = "register " + std::to_string(c.unknown) + ", control " + std::to_string(c.control);
        HoldGains();
        CVidDecPage& read = Open(kComponentPage);
        const std::string reference = Move(read, c.control);
        ASSERT_NE(reference, "") << what;
        Unlock(read);
        Close();
        Events();

        HoldGains();
        CVidDecPage& page = Open(kComponentPage);
        MakeUnknown(page, c.unknown);
        EXPECT_EQ(Events(), "") << what;
        EXPECT_EQ(page.IsDlgItemEnabled(c.control), c.live) << what;
        EXPECT_TRUE(page.ShowsGreyedNote()) << what;
        if (c.live) {
            EXPECT_EQ(Move(page, c.control), reference) << what;
        }
        EXPECT_TRUE(test.ui.ShownSoFar().empty()) << what;
        Unlock(page);
        Close();
        Events();
    }
}

// The chroma page's Default buttons set the saturation (0x0B) to 128 and
// the hue (0x0C) to 0, and an apply writes a register only where the move
// changes it: with its register unknown a Default's bytes follow the chip's
// byte (a chip that holds the default already takes nothing), so it waits,
// also when the shadow's stale byte is the default itself (the chip holds
// another, which the Default must reach); so does the saturation slider,
// which sets the whole register. With the other register unknown each
// stays live and sends what it sends on a page that read the chip.
TEST_F(QMD6634TriedMovesTest, AChromaDefaultWaitsForTheRegisterItSets)
{
    constexpr BYTE kSaturationRegister = 0x0B;
    constexpr BYTE kHueRegister = 0x0C;
    constexpr int kSaturationDefault = 1395;
    constexpr int kHueDefault = 1386;
    constexpr int kSaturationSlider = 1046;
    struct CCase {
        BYTE unknown;
        // The chip's byte there, turned by 0x5A in the shadow; 0: as held.
        BYTE chipHolds;
        int control;
        bool live;
    };
    const CCase cases[] = {
        {kSaturationRegister, 0, kSaturationDefault, false},
        {kSaturationRegister, 0x80 ^ 0x5A, kSaturationDefault, false},
        {kHueRegister, 0, kHueDefault, false},
        {kHueRegister, 0x5A, kHueDefault, false},
        {kSaturationRegister, 0, kSaturationSlider, false},
        {kHueRegister, 0, kSaturationDefault, true},
        {kSaturationRegister, 0, kHueDefault, true},
        {kHueRegister, 0, kSaturationSlider, true},
    };
    const auto hold = [this](const CCase& c) {
        decoder->Poke(kSaturationRegister, 0x40);
        decoder->Poke(kHueRegister, 0x20);
        if (c.chipHolds != 0)
            decoder->Poke(c.unknown, c.chipHolds);
    };
    for (const CCase& c : cases) {
        const std::string what = "register " + std::to_string(c.unknown) + " holding " + std::to_string(c.chipHolds)
                                 + ", control " + std::to_string(c.control);
        hold(c);
        CVidDecPage& read = Open(kChromaPage);
        const std::string reference = Move(read, c.control);
        ASSERT_NE(reference, "") << what;
        Close();
        Events();

        hold(c);
        CVidDecPage& page = Open(kChromaPage);
        MakeUnknown(page, c.unknown);
        EXPECT_EQ(Events(), "") << what;
        EXPECT_EQ(page.IsDlgItemEnabled(c.control), c.live) << what;
        if (c.live) {
            EXPECT_EQ(Move(page, c.control), reference) << what;
        }
        Close();
        Events();
    }
}

// The pulse reads the chroma control register from the chip, sets its bit,
// waits and clears it. Tried over the shadow its transactions are noted,
// not sent, and its read is answered with the shadow's byte: it stays live
// whichever other register is not known, the page's own saturation
// included, and clicked it sends exactly what it sends on a page that read
// the chip, telling nobody; with the register it pulses unknown (a read
// the chip refused) it waits.
TEST_F(QMD6634TriedMovesTest, APulseWaitsOnlyForTheRegisterItPulses)
{
    constexpr BYTE kChromaControl = 0x0D;
    constexpr BYTE kSaturation = 0x0B;
    decoder->Poke(kChromaControl, 0x24);
    CVidDecPage& read = Open(kChromaPage);
    ASSERT_TRUE(read.IsDlgItemVisible(kPulse));
    Events();
    read.ClickItem(kPulse);
    const std::string reference = Events();
    ASSERT_NE(reference.find("S B8a 0Da 34a P"), std::string::npos) << reference;
    ASSERT_NE(reference.find("S B8a 0Da 24a P"), std::string::npos) << reference;
    Close();
    Events();

    for (const BYTE unknown : {kPrGain, kSaturation, kChromaControl}) {
        const std::string what = "register " + std::to_string(unknown);
        const bool live = unknown != kChromaControl;
        decoder->Poke(kChromaControl, 0x24);
        CVidDecPage& page = Open(kChromaPage);
        Events();
        MakeUnknown(page, unknown);
        EXPECT_EQ(Events(), "") << what;
        EXPECT_EQ(page.IsDlgItemEnabled(kPulse), live) << what;
        if (live) {
            page.ClickItem(kPulse);
            EXPECT_EQ(Events(), reference) << what;
        }
        EXPECT_TRUE(test.ui.ShownSoFar().empty()) << what;
        Close();
        Events();
    }
}

} // namespace qmd6634_tried_moves
