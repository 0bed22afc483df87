/*
 * Turns the directions and signals chosen for four pins into values of six shared bits, and bits
 * back into signals. Each choice first saves the state, then changes it, then has Settle resolve
 * all pins together and either keep the result or put the conflicting pins back. LoadFromFields
 * takes directions, polarities, windows and bits from the registers but no signals. StoreToFields
 * resolves once more, fills the bits nobody requires from the registers and writes everything out.
 * The requirement tables, SignalsFromBits and SignalNames share one numbering of signals and must
 * change together.
 */
#include "families/VidEncProgIO.h"

#include "device/HWRegs.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace {

using Pin = CVidEncProgIO::Pin;
using Requirement = std::pair<int, int>; // bit, required value (-1: must stay unassigned)
// Same value as kNone, so Resolve needs no special case: a free bit is set to -1 and stays free,
// while a bit that already holds a value differs from -1 and makes a conflict. Only pins resolved
// earlier are checked this way; a later pin may still claim the bit.
constexpr int kAny = -1;

constexpr int kScn = CVidEncProgIO::kScn;
constexpr int kHsinsel = CVidEncProgIO::kHsinsel;
constexpr int kRcv1ab = CVidEncProgIO::kRcv1ab;
constexpr int kCblfv2 = CVidEncProgIO::kCblfv2;
constexpr int kRcm1ab = CVidEncProgIO::kRcm1ab;
constexpr int kCblfm2 = CVidEncProgIO::kCblfm2;

// The requirements of a pin's signal in a direction, by signal index; the
// last row stands for every index past the list.
using Rows = std::initializer_list<std::initializer_list<Requirement>>;

// An input RCM2 goes together with RCV2 as input HSI, which wants the same SCN 0, CBLFV2 0 and
// HSINSEL 1, but not with RCV2 as input CBNI, which wants CBLFV2 1.
const Rows kRcm2Input = {
    {{kScn, 0}, {kCblfm2, 1}, {kCblfv2, 0}, {kHsinsel, 1}},       // CBNI
    {{kScn, kAny}, {kCblfm2, kAny}, {kCblfv2, kAny}, {kHsinsel, kAny}},
};
// No separate fallback row here: RQO, signal 2, is also the last row.
const Rows kRcm2Output = {
    {{kScn, 0}, {kCblfm2, 0}},    // HSO
    {{kScn, 0}, {kCblfm2, 1}},    // CBNO
    {{kScn, 1}, {kCblfm2, kAny}}, // RQO and past it
};
// RCV1AB 0 with HSINSEL 0 has no row, and SignalsFromBits likewise gives no signal for that pair.
const Rows kRcv1Input = {
    {{kScn, 0}, {kRcv1ab, 0}, {kHsinsel, 1}}, // VSI
    {{kScn, 0}, {kRcv1ab, 1}, {kHsinsel, 0}}, // HSI and FSI
    {{kScn, 0}, {kRcv1ab, 1}, {kHsinsel, 1}}, // FSI
    {{kScn, 0}, {kRcv1ab, 2}, {kHsinsel, 0}}, // HSI and FSEQI
    {{kScn, 0}, {kRcv1ab, 2}, {kHsinsel, 1}}, // FSEQI
    {{kScn, kAny}, {kRcv1ab, kAny}, {kHsinsel, kAny}},
};
// The first three signals equal the RCV1AB value they need. NFO needs SCN 1 instead, so it cannot
// stand beside a pin that needs SCN 0.
const Rows kRcv1Output = {
    {{kScn, 0}, {kRcv1ab, 0}},    // VSO
    {{kScn, 0}, {kRcv1ab, 1}},    // FSO
    {{kScn, 0}, {kRcv1ab, 2}},    // FSEQ0
    {{kScn, 1}, {kRcv1ab, kAny}}, // NFO
    {{kScn, kAny}, {kRcv1ab, kAny}},
};
const Rows kRcv2Input = {
    {{kScn, 0}, {kCblfv2, 0}, {kHsinsel, 1}}, // HSI
    {{kScn, 0}, {kCblfv2, 1}, {kHsinsel, 0}}, // CBNI
    {{kScn, 0}, {kCblfv2, 1}, {kHsinsel, 1}}, // HSI and CBNI
    {{kScn, kAny}, {kCblfv2, kAny}, {kHsinsel, kAny}},
};
const Rows kRcv2Output = {
    {{kScn, 0}, {kCblfv2, 0}},    // HSO
    {{kScn, 0}, {kCblfv2, 1}},    // CBNO
    {{kScn, 1}, {kCblfv2, kAny}}, // NLO
    {{kScn, kAny}, {kCblfv2, kAny}},
};

// The default serves RCV2. RCM1 must not be passed, since it has no direction and no table;
// Resolve handles it apart.
const Rows& RequirementRows(Pin pin, bool output)
{
    switch (pin) {
    case CVidEncProgIO::kRcm2: return output ? kRcm2Output : kRcm2Input;
    case CVidEncProgIO::kRcv1: return output ? kRcv1Output : kRcv1Input;
    default: return output ? kRcv2Output : kRcv2Input;
    }
}

std::initializer_list<Requirement> RequirementsOf(Pin pin, bool output, int signal)
{
    const Rows& rows = RequirementRows(pin, output);
    // Clamps to the last row: signal 5 of an output RCM2 uses row 2. A negative signal turns into
    // a huge index and ends there too.
    const auto index = static_cast<std::size_t>(signal) < rows.size() ? static_cast<std::size_t>(signal)
                                                                       : rows.size() - 1;
    // Copying an initializer_list copies no elements; the pairs stay in the tables above, which
    // live as long as the program.
    return *(rows.begin() + index);
}

// Fields of the direction and polarity of RCM2, RCV1, RCV2 (by pin).
constexpr DWORD kDirectionField[] = {0, 46, 42, 44};
// Entry 0 only fills RCM1's place. Field 0 is a real field bound on another page, so code using
// these arrays must loop over kPinsWithDirection.
constexpr DWORD kPolarityField[] = {0, 47, 43, 45};
constexpr DWORD kWindowField = 48; // RCV2 start, RCV2 end, RCM2 start, RCM2 end
// Bit b lies in field 52 + b, so the order of the Bit enum must follow the fields: CBLFM2, bit 5,
// is field 57.
constexpr DWORD kBitField = 52;    // SCN, HSINSEL, RCV1AB, CBLFV2, RCM1AB, CBLFM2
// The order is the precedence: of two pins that contradict each other, the later one is marked as
// in conflict.
constexpr Pin kPinsWithDirection[] = {CVidEncProgIO::kRcm2, CVidEncProgIO::kRcv1, CVidEncProgIO::kRcv2};

// Not Used (2) and no selection (-1) both count as not in use.
bool InUseFor(int direction)
{
    return direction == CVidEncProgIO::kInput || direction == CVidEncProgIO::kOutput;
}

} // namespace

// ---------------------------------------------------------------- resolving

CVidEncProgIO::CResolution CVidEncProgIO::Resolve() const
{
    CResolution r;
    r.bits.fill(kNone);
    // One requirement: a bit that holds another value is a conflict, which
    // skips the pin's remaining requirements.
    auto apply = [&r](std::initializer_list<Requirement> requirements) {
        // Bits set before the clash stay in the result. Settle avoids using them by going back to
        // the saved bits.
        for (const auto& [bit, value] : requirements) {
            if (r.bits[bit] == kNone)
                r.bits[bit] = value;
            else if (r.bits[bit] != value)
                return false;
        }
        return true;
    };
    // Cannot conflict: it runs first and no table row names RCM1AB. Without a signal it assigns
    // -1, which leaves the bit free.
    r.conflict[kRcm1] = !apply({{kRcm1ab, m_state.signal[kRcm1]}});
    for (Pin pin : kPinsWithDirection) {
        if (!m_state.inUse[pin] || m_state.signal[pin] == kNone)
            continue;
        // Example: RCM2 as output HSO has set SCN to 0; RCV1 as output NFO then needs SCN 1, and
        // RCV1 is marked.
        r.conflict[pin] = !apply(RequirementsOf(pin, IsOutput(m_state.direction[pin]), m_state.signal[pin]));
    }
    return r;
}

bool CVidEncProgIO::Settle(Pin chosen)
{
    const CResolution r = Resolve();
    bool anyConflict = false;
    // Only pins in conflict go back; the others keep their present state.
    for (int p = 0; p < kPinCount; ++p) {
        if (!r.conflict[p])
            continue;
        anyConflict = true;
        const Pin pin = static_cast<Pin>(p);
        m_state.signal[pin] = m_saved.signal[pin];
        if (pin != kRcm1) {
            m_state.direction[pin] = m_saved.direction[pin];
            m_state.inUse[pin] = InUseFor(m_saved.direction[pin]);
            m_state.chosen[pin] = m_saved.chosen[pin];
            // Run with the signal kept, so the one just restored survives. The polarity is not
            // part of the saved state and goes to the first entry, unless the restored direction
            // is Not Used.
            FillLists(pin, m_state.direction[pin], true);
        }
    }
    // The bits are taken whole from one side, never mixed from the saved and the new set.
    m_state.bits = anyConflict ? m_saved.bits : r.bits;
    // Reports on the chosen pin alone; a conflict marked on another pin does not make this false.
    return !r.conflict[chosen];
}

bool CVidEncProgIO::ChooseDirection(Pin pin, int direction)
{
    if (pin == kRcm1)
        return false;
    // Must come before the first change, because Settle restores from this copy.
    m_saved = m_state;
    m_state.inUse[pin] = InUseFor(direction);
    // Lets StoreToFields tell a Not Used picked by the user from a pin that was merely never set
    // up.
    m_state.chosen[pin] = true;
    FillLists(pin, direction, false);
    return Settle(pin);
}

bool CVidEncProgIO::ChooseSignal(Pin pin, int signal)
{
    m_saved = m_state;
    m_state.signal[pin] = signal;
    return Settle(pin);
}

void CVidEncProgIO::SetPolarity(Pin pin, int polarity)
{
    // No shared bit depends on the polarity, so nothing has to be resolved.
    m_polarity[pin] = polarity;
}

void CVidEncProgIO::SetWindow(int which, int value)
{
    // An index outside the four windows is ignored; the value is stored as given, so its range
    // must be checked before the call.
    if (which >= 0 && which < kWindowCount)
        m_windows[which] = value;
}

// The lists of a direction: an output pin's signal goes unless it is kept;
// an input RCM2 carries its one signal; the first polarity is selected.
void CVidEncProgIO::FillLists(Pin pin, int direction, bool keepSignal)
{
    m_state.direction[pin] = direction;
    // Not Used leaves signal and polarity as they were. The old signal does no harm to the bits,
    // since Resolve skips pins that are not in use.
    if (direction == kNotUsed)
        return;
    if (direction == kInput && pin == kRcm2)
        m_state.signal[pin] = 0;
    else if (!keepSignal)
        m_state.signal[pin] = kNone;
    m_polarity[pin] = 0;
}

void CVidEncProgIO::ClearSignals()
{
    // The bits are not recomputed here. They keep showing the last values until the next choice is
    // settled, when bits that no pin requires turn to unassigned.
    for (Pin pin : kPinsWithDirection) {
        // The polarity the pin shows stays selected.
        const int polarity = m_polarity[pin];
        FillLists(pin, m_state.direction[pin], false);
        m_polarity[pin] = polarity;
    }
}

// ---------------------------------------------------------------- fields

void CVidEncProgIO::LoadFromFields(const CHWRegs& regs)
{
    for (Pin pin : kPinsWithDirection) {
        // Whether a pin is in use comes from the model, not the chip, so a pin shows Not Used
        // until a direction has been picked for it.
        const bool used = m_state.inUse[pin];
        m_state.direction[pin] = used ? static_cast<int>(regs.GetField(kDirectionField[pin])) : kNotUsed;
        m_polarity[pin] = used ? static_cast<int>(regs.GetField(kPolarityField[pin])) : 0;
        m_state.chosen[pin] = false;
    }
    for (int i = 0; i < kWindowCount; ++i)
        m_windows[i] = static_cast<int>(regs.GetField(kWindowField + static_cast<DWORD>(i)));
    // After this no bit is unassigned, as every one holds its field's value.
    for (int b = 0; b < kBitCount; ++b)
        m_state.bits[b] = static_cast<int>(regs.GetField(kBitField + static_cast<DWORD>(b)));
}

void CVidEncProgIO::StoreToFields(CHWRegs& regs)
{
    for (Pin pin : kPinsWithDirection) {
        // A pin neither in use nor chosen falls through both branches, which leaves its two fields
        // untouched.
        if (m_state.inUse[pin]) {
            regs.SetField(kDirectionField[pin], static_cast<DWORD>(m_state.direction[pin]));
            regs.SetField(kPolarityField[pin], static_cast<DWORD>(m_polarity[pin]));
        } else if (m_state.chosen[pin]) {
            // "Not Used" chosen by the user: the pin is written as such.
            regs.SetField(kDirectionField[pin], 0);
            regs.SetField(kPolarityField[pin], 0);
        }
    }
    for (int i = 0; i < kWindowCount; ++i)
        regs.SetField(kWindowField + static_cast<DWORD>(i), static_cast<DWORD>(m_windows[i]));

    // Must precede the loop below, which overwrites m_state.bits; the decoding sees unassigned
    // bits as -1.
    const std::array<int, kPinCount> carried = SignalsFromBits(m_state.bits);
    const CResolution r = Resolve();
    for (int b = 0; b < kBitCount; ++b) {
        const DWORD field = kBitField + static_cast<DWORD>(b);
        // With only RCM2 set, to output HSO, SCN and CBLFM2 are written as 0 and the other four
        // bits get back the value their field already has.
        const int value = r.bits[b] != kNone ? r.bits[b] : static_cast<int>(regs.GetField(field));
        m_state.bits[b] = value;
        regs.SetField(field, static_cast<DWORD>(value));
    }
    // A pin shows what the bits carry, but one whose signal nobody chose
    // stays without one: it must not turn into a requirement.
    for (int p = 0; p < kPinCount; ++p)
        if (m_state.signal[p] != kNone)
            m_state.signal[p] = carried[p];
}

// The signal each pin carries with these bits, for its direction.
std::array<int, CVidEncProgIO::kPinCount> CVidEncProgIO::SignalsFromBits(const std::array<int, kBitCount>& b) const
{
    // The reverse of the requirement tables. The tests against 0 treat an unassigned -1 like a set
    // bit.
    const int scn = b[kScn], hs = b[kHsinsel], rcv1ab = b[kRcv1ab], cblfv2 = b[kCblfv2], cblfm2 = b[kCblfm2];
    std::array<int, kPinCount> s{};
    s[kRcm1] = b[kRcm1ab];
    // A direction that is neither input nor output yields 0.
    auto byDirection = [this](Pin pin, int input, int output) {
        const int d = m_state.direction[pin];
        return d == kInput ? input : d == kOutput ? output : 0;
    };
    s[kRcm2] = byDirection(kRcm2, scn == 0 && cblfm2 != 0 && cblfv2 == 0 && hs != 0 ? 0 : kNone,
                           scn == 0 && cblfm2 == 0 ? 0 : scn != 0 ? 2 : 1);
    // Example: SCN 0, RCV1AB 2 and HSINSEL 1 decode to 4, FSEQI, whose table row asks for just
    // these values.
    int rcv1In = kNone;
    if (scn == 0) {
        if (rcv1ab == 0 && hs != 0)
            rcv1In = 0;
        else if (rcv1ab == 1)
            rcv1In = hs == 0 ? 1 : 2;
        else if (rcv1ab == 2)
            rcv1In = hs == 0 ? 3 : 4;
    }
    // With SCN 0 the bit value is the signal number; with SCN set the pin carries NFO whatever
    // RCV1AB holds.
    const int rcv1Out = scn == 0 && rcv1ab >= 0 && rcv1ab <= 2 ? rcv1ab : scn != 0 ? 3 : kNone;
    s[kRcv1] = byDirection(kRcv1, rcv1In, rcv1Out);
    int rcv2In = kNone;
    if (scn == 0) {
        if (cblfv2 == 0 && hs != 0)
            rcv2In = 0;
        else if (cblfv2 != 0)
            rcv2In = hs == 0 ? 1 : 2;
    }
    s[kRcv2] = byDirection(kRcv2, rcv2In, scn == 0 && cblfv2 == 0 ? 0 : scn != 0 ? 2 : 1);
    return s;
}

// ---------------------------------------------------------------- texts

std::string CVidEncProgIO::BitText(Bit bit) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%1.1d", m_state.bits[bit]);
    // Both results become a std::string before the local buffer goes away.
    return std::string(text) == "-1" ? "?" : text;
}

std::vector<std::string> CVidEncProgIO::SignalNames(Pin pin, int direction)
{
    if (direction != kInput && direction != kOutput)
        return {};
    const bool output = direction == kOutput;
    // The position in a list is the signal number the combo box hands back, so entries must stay
    // in the order of the table rows.
    switch (pin) {
    case kRcm1: return {" VS", " FS", " FSEQ"};
    case kRcm2: return output ? std::vector<std::string>{"HSO", "CBNO", "RQO"} : std::vector<std::string>{"CBNI"};
    case kRcv1:
        return output ? std::vector<std::string>{"VSO", "FSO", "FSEQ0", "NFO"}
                      : std::vector<std::string>{"VSI", "HSI and FSI", "FSI", "HSI and FSEQI", "FSEQI"};
    case kRcv2:
        return output ? std::vector<std::string>{"HSO", "CBNO", "NLO"}
                      : std::vector<std::string>{"HSI", "CBNI", "HSI and CBNI"};
    }
    return {};
}

// The position is the value stored in the polarity field, 0 for the first entry.
std::vector<std::string> CVidEncProgIO::PolarityNames(int direction)
{
    if (direction == kOutput)
        return {"Active High Output", "Active Low Output"};
    if (direction == kInput)
        return {"Rising Edge Triggered", "Falling Edge Triggered"};
    return {};
}
