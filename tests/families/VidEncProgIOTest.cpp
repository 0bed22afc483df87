// The Programmable I/O decisions without widgets: how the pins' signals
// come down to the six control bits, what is refused and what is written.
#include "device/HWRegs.h"
#include "families/VidEncProgIO.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using P = CVidEncProgIO;

// One choice of the user: a pin's direction or its signal.
struct Step {
    bool direction;
    P::Pin pin;
    int value;
};
Step Dir(P::Pin pin, int value) { return {true, pin, value}; }
Step Sig(P::Pin pin, int value) { return {false, pin, value}; }

struct PinView {
    P::Pin pin;
    int direction, signal;
    bool inUse;
};

struct Case {
    const char* name;
    std::map<DWORD, DWORD> fieldsRead; // what the chip held at the last read
    std::vector<Step> before;
    std::optional<Step> choice;
    bool accepted;
    const char* bits; // SCN HSINSEL RCV1AB CBLFV2 RCM1AB CBLFM2 as shown
    std::vector<PinView> pins;
    std::map<DWORD, DWORD> fieldsWritten; // after the page is written
};

bool Choose(P& model, const Step& s)
{
    return s.direction ? model.ChooseDirection(s.pin, s.value) : model.ChooseSignal(s.pin, s.value);
}

std::string Bits(const P& model)
{
    std::string out;
    for (int b = 0; b < P::kBitCount; ++b) {
        if (b != 0)
            out += ' ';
        out += model.BitText(static_cast<P::Bit>(b));
    }
    return out;
}

TEST(VidEncProgIO, ChoicesResolveIntoTheControlBits)
{
    const Case cases[] = {
        {"RCV1 alone on VSI", {}, {Dir(P::kRcv1, P::kInput)}, Sig(P::kRcv1, 0), true, "0 1 0 ? ? ?",
         {{P::kRcv1, P::kInput, 0, true}, {P::kRcv2, P::kNotUsed, -1, false}, {P::kRcm2, P::kNotUsed, -1, false}},
         {}},
        {"RCV2 CBNI wants HSINSEL 0 after RCV1 VSI set it to 1: refused",
         {},
         {Dir(P::kRcv1, P::kInput), Sig(P::kRcv1, 0), Dir(P::kRcv2, P::kInput), Sig(P::kRcv2, 0)},
         Sig(P::kRcv2, 1), false, "0 1 0 0 ? ?",
         {{P::kRcv1, P::kInput, 0, true}, {P::kRcv2, P::kInput, 0, true}},
         {}},
        {"RCM2 on RQO (SCN 1) refuses RCV1's first input signal",
         {}, {Dir(P::kRcm2, P::kOutput), Sig(P::kRcm2, 2), Dir(P::kRcv1, P::kInput)}, Sig(P::kRcv1, 0), false,
         "1 ? ? ? ? ?", {{P::kRcv1, P::kInput, -1, true}}, {}},
        {"RCM2 on RQO refuses RCV1's last input signal too",
         {}, {Dir(P::kRcm2, P::kOutput), Sig(P::kRcm2, 2), Dir(P::kRcv1, P::kInput)}, Sig(P::kRcv1, 4), false,
         "1 ? ? ? ? ?", {{P::kRcv1, P::kInput, -1, true}}, {}},
        {"Not Used empties the pin, which is then written as 0",
         {{42, 1}, {43, 1}}, {Dir(P::kRcv1, P::kOutput), Sig(P::kRcv1, 0)}, Dir(P::kRcv1, P::kNotUsed), true,
         "? ? ? ? ? ?", {{P::kRcv1, P::kNotUsed, 0, false}}, {{42, 0}, {43, 0}}},
        {"Output Pin leaves the signal unselected and asks for nothing",
         {}, {Dir(P::kRcv1, P::kInput), Sig(P::kRcv1, 0)}, Dir(P::kRcv1, P::kOutput), true, "? ? ? ? ? ?",
         {{P::kRcv1, P::kOutput, -1, true}}, {}},
        {"RCM2 as input carries CBNI at once",
         {}, {}, Dir(P::kRcm2, P::kInput), true, "0 1 ? 0 ? 1", {{P::kRcm2, P::kInput, 0, true}}, {}},
        {"a pin not in use reads as Not Used, and its fields stay as the chip has them",
         {{42, 1}, {43, 1}, {46, 1}, {47, 1}}, {}, std::nullopt, true, "0 0 0 0 0 0",
         {{P::kRcv1, P::kNotUsed, -1, false}, {P::kRcm2, P::kNotUsed, -1, false}},
         {{42, 1}, {43, 1}, {46, 1}, {47, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHWRegs regs;
        for (const auto& [field, value] : c.fieldsRead)
            regs.SetField(field, value);
        P model;
        model.LoadFromFields(regs);
        for (const Step& s : c.before)
            ASSERT_TRUE(Choose(model, s));
        if (c.choice) {
            EXPECT_EQ(Choose(model, *c.choice), c.accepted);
        }
        EXPECT_EQ(Bits(model), c.bits);
        for (const PinView& v : c.pins) {
            SCOPED_TRACE(v.pin);
            EXPECT_EQ(model.Direction(v.pin), v.direction);
            EXPECT_EQ(model.InUse(v.pin), v.inUse);
            EXPECT_EQ(P::SignalNames(v.pin, model.Direction(v.pin)).empty(), v.direction == P::kNotUsed);
            if (v.direction != P::kNotUsed) {
                EXPECT_EQ(model.Signal(v.pin), v.signal);
                EXPECT_EQ(model.Polarity(v.pin), 0);
            }
        }
        model.StoreToFields(regs);
        for (const auto& [field, value] : c.fieldsWritten)
            EXPECT_EQ(regs.GetField(field), value) << "field " << field;
    }
}

// Writing keeps the chip's value for every bit no pin requires, and writes
// the required ones.
TEST(VidEncProgIO, WritingFillsUnassignedBitsFromTheChip)
{
    CHWRegs regs;
    const DWORD chipBits[] = {1, 0, 3, 1, 2, 0}; // fields 52 to 57
    for (DWORD b = 0; b < 6; ++b)
        regs.SetField(52 + b, chipBits[b]);
    P model;
    model.LoadFromFields(regs);
    ASSERT_TRUE(model.ChooseDirection(P::kRcv1, P::kOutput));
    ASSERT_TRUE(model.ChooseSignal(P::kRcv1, 1)); // FSO: SCN 0, RCV1AB 1
    ASSERT_TRUE(model.ChooseSignal(P::kRcm1, 2)); // FSEQ: RCM1AB 2
    model.SetPolarity(P::kRcv1, 1);
    model.SetWindow(0, 2047);
    model.StoreToFields(regs);
    std::vector<DWORD> written;
    for (DWORD f = 52; f <= 57; ++f)
        written.push_back(regs.GetField(f));
    EXPECT_EQ(written, (std::vector<DWORD>{0, 0, 1, 1, 2, 0}));
    EXPECT_EQ(regs.GetField(42), 1u); // RCV1 output
    EXPECT_EQ(regs.GetField(43), 1u); // active low
    EXPECT_EQ(regs.GetField(48), 2047u);
}

// Showing the page again fills the lists anew: signals go, but the polarity
// read from the chip stays selected, so a later apply does not turn it over.
TEST(VidEncProgIO, ShowingThePageAgainKeepsThePolarity)
{
    CHWRegs regs;
    P model;
    model.LoadFromFields(regs);
    ASSERT_TRUE(model.ChooseDirection(P::kRcv1, P::kOutput));
    ASSERT_TRUE(model.ChooseSignal(P::kRcv1, 0));
    model.SetPolarity(P::kRcv1, 1);
    model.StoreToFields(regs);
    model.LoadFromFields(regs); // the reload after the apply
    model.ClearSignals();       // the page shown again
    EXPECT_EQ(model.Signal(P::kRcv1), -1);
    EXPECT_EQ(model.Polarity(P::kRcv1), 1);
    model.StoreToFields(regs);
    EXPECT_EQ(regs.GetField(43), 1u);
}

} // namespace
