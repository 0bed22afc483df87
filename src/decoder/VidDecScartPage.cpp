/*
 * Keeps the fast-switch, delay, gain and coring fields in step with their controls. Shown turns an
 * up-down position into the displayed number for scrolling, for the position text and for the
 * delays in UpdateControls; OnTyped holds the inverse, so the two must change together. On the
 * QMD6650 the field exchange here skips the four delays, and the SCART delay is split between its
 * position and m_scartLowBit. A scroll applies the page, whereas typing only moves the up-down.
 */
#include "decoder/VidDecScartPage.h"

#include "common/NumberText.h"
#include "common/ScrollCodes.h"
#include "decoder/VidDecStatusTexts.h"
#include "res/VidDecIds.h"

#include <algorithm>
#include <cstdlib>

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr int kMode = 1832;
constexpr int kFssEdge = 1830;
constexpr int kFssPolarity = 1826;
constexpr int kFsoEdge = 1834;
constexpr int kFsoPolarity = 1828;
constexpr int kCtiGainEdit = 1022;
constexpr int kCtiGainSpin = 1023;
constexpr int kCoringEdit = 1020;
constexpr int kCoringSpin = 1021;
constexpr int kScartDelaySpin = 1841;
constexpr DWORD kQmd6650Chip = 11;

constexpr M kScartMembers[] = {
    {kMode, D::Combo, 0},     {kFssEdge, D::Radio, -1},     {kFssPolarity, D::Radio, -1},
    {kFsoEdge, D::Radio, -1}, {kFsoPolarity, D::Radio, -1}, {1838, D::Int},
    {1836, D::Int},           {1842, D::Int},               {1840, D::Int},
    {1839, D::Spin},          {1837, D::Spin},              {1843, D::Spin},
    {1841, D::Spin},          {kCtiGainEdit, D::Int},       {kCtiGainSpin, D::Spin},
    {kCoringEdit, D::Int},    {kCoringSpin, D::Spin},
};

// Radio groups and their fields.
struct CRadioField {
    int id;
    DWORD field;
};
constexpr CRadioField kRadios[] = {{kFsoEdge, 370}, {kFsoPolarity, 371}, {kFssEdge, 372}, {kFssPolarity, 373}};

// A 5-bit two's-complement code and its up-down position (shown value + 16).
int CodeToPosition(int code)
{
    // Code 0 gives position 16 (shown 0), code 31 gives 15 (shown -1) and code 16 gives 0 (shown
    // -16). The code must already be within 0 to 31, as nothing is masked here.
    return code < 16 ? code + 16 : code - 16;
}

} // namespace

CVidDecScartPage::CVidDecScartPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_SCART, device, pageIndex, sheet, kScartMembers)
{
    // One range per edit spans both readings of a delay: down to -16 for the signed codes, up to
    // 31 for the QMD6650's unsigned ones, and up to 95 for its SCART delay in field 377.
    for (const CDelay& delay : kDelays)
        SetValueRange(delay.edit, -16, delay.field == 377 ? 95 : 31);
    SetValueRange(kCtiGainEdit, 0, 15);
    // The coring edit counts in units and its up-down in steps of four, so 0 to 60 here matches
    // positions 0 to 15.
    SetValueRange(kCoringEdit, 0, 60);
    for (const CDelay& delay : kDelays) {
        RouteVScroll(delay.spin);
        OnEditChange(delay.edit, [this, delay] { OnTyped(delay.edit); });
    }
    for (int spin : {kCtiGainSpin, kCoringSpin})
        RouteVScroll(spin);
    OnEditChange(kCtiGainEdit, [this] { OnTyped(kCtiGainEdit); });
    OnEditChange(kCoringEdit, [this] { OnTyped(kCoringEdit); });
}

bool CVidDecScartPage::IsQmd6650() const
{
    return m_device->GetChipNumber() == kQmd6650Chip;
}

bool CVidDecScartPage::OnInitDialog()
{
    for (const CDelay& delay : kDelays)
        SetSpinRange(delay.spin, 0, 31, delay.edit, 3);
    SetSpinRange(kCtiGainSpin, 0, 15, kCtiGainEdit, 2);
    SetSpinRange(kCoringSpin, 0, 15, kCoringEdit, 2);
    return CVidDecPage::OnInitDialog();
}

int CVidDecScartPage::Shown(int spin, int position) const
{
    // Gain and coring read the same on every chip, so they are settled before the chip is asked
    // about.
    if (spin == kCtiGainSpin)
        return position;
    if (spin == kCoringSpin)
        return 4 * position;
    if (!IsQmd6650())
        return position - 16;
    // The remembered low bit fills in the odd values between two steps: position 20 with the bit
    // set shows 41, and one step up shows 43.
    return spin == kScartDelaySpin ? m_scartLowBit + 2 * position : position;
}

void CVidDecScartPage::UpdateControls()
{
    for (const CRadioField& radio : kRadios)
        Value(radio.id) = static_cast<int>(Field(radio.field));
    Value(kMode) = static_cast<int>(Field(369));
    // The QMD6650's class hands its unsigned delays over itself.
    if (!IsQmd6650()) {
        for (const CDelay& delay : kDelays) {
            // With field value 30 the position becomes 14 and the edit shows -2.
            const int position = CodeToPosition(static_cast<int>(Field(delay.field)));
            Value(delay.spin) = position;
            Value(delay.edit) = Shown(delay.spin, position);
        }
    }
    Value(kCtiGainSpin) = static_cast<int>(Field(380));
    Value(kCtiGainEdit) = Value(kCtiGainSpin);
    Value(kCoringSpin) = static_cast<int>(Field(379));
    Value(kCoringEdit) = 4 * Value(kCoringSpin);
}

void CVidDecScartPage::UpdateFields()
{
    // A negative value means no button of the group is chosen; its field is then left as it is
    // rather than written with a wrapped number. The mode list below follows the same rule.
    for (const CRadioField& radio : kRadios)
        if (Value(radio.id) >= 0)
            SetFieldValue(radio.field, static_cast<DWORD>(Value(radio.id)));
    if (Value(kMode) >= 0)
        SetFieldValue(369, static_cast<DWORD>(Value(kMode)));
    if (!IsQmd6650()) {
        for (const CDelay& delay : kDelays) {
            // Inverse of CodeToPosition: position 14, shown as -2, goes back as code 30. The
            // up-down is the source, not the edit's text.
            const int position = Value(delay.spin);
            SetFieldValue(delay.field, static_cast<DWORD>(position < 16 ? position + 16 : position - 16));
        }
    }
    SetFieldValue(380, static_cast<DWORD>(Value(kCtiGainSpin)));
    SetFieldValue(379, static_cast<DWORD>(Value(kCoringSpin)));
}

void CVidDecScartPage::OnVScroll(int code, int position, int scrollBarId)
{
    if (code != SB_THUMBPOSITION)
        return;
    // Only the low 16 bits carry the position.
    position &= 0xFFFF;
    int edit = scrollBarId == kCtiGainSpin ? kCtiGainEdit : scrollBarId == kCoringSpin ? kCoringEdit : 0;
    for (const CDelay& delay : kDelays)
        if (delay.spin == scrollBarId)
            edit = delay.edit;
    m_typing = true; // the edit follows the up-down, not the other way
    // The box gets its new number before the apply, so by then it agrees with the up-down.
    SetControlText(FormatNumber("%d", Shown(scrollBarId, position)), edit);
    m_typing = false;
    ApplyToDevice();
}

// A typed value moves its up-down as far as the up-down goes; the box keeps
// what was typed, and a value the up-down cannot show is refused by the
// apply, naming the box: never folded into another code.
void CVidDecScartPage::OnTyped(int edit)
{
    if (m_typing || !Control(edit))
        return;
    // Text that does not start with a number counts as 0, and so does a lone minus sign.
    const int typed = static_cast<int>(std::strtol(GetDlgItemText(edit).c_str(), nullptr, 10));
    if (edit == kCtiGainEdit) {
        SetPos(kCtiGainSpin, Clamp(typed, 0, 15));
    } else if (edit == kCoringEdit) {
        // The division drops the remainder: 30 gives position 7, the step that stands for 28.
        SetPos(kCoringSpin, Clamp(typed, 0, 60) / 4);
    } else {
        for (const CDelay& delay : kDelays) {
            if (delay.edit != edit)
                continue;
            int position = 0;
            if (!IsQmd6650()) {
                // A typed -3 gives position 13; anything above 15 stops at position 31.
                position = Clamp(typed, -16, 15) + 16;
            } else if (delay.spin == kScartDelaySpin) {
                // A typed 41 is split into position 20 and low bit 1, which Shown joins again as
                // 41. Both halves have to be stored together, or the next display mixes the new
                // position with an old bit.
                const int value = Clamp(typed, 0, 95);
                position = value / 2;
                m_scartLowBit = value & 1;
            } else {
                position = Clamp(typed, 0, 31);
            }
            SetPos(delay.spin, position);
        }
    }
}

std::optional<std::string> CVidDecScartPage::PositionText(int controlId, int position)
{
    // Shown treats an id it does not know as a delay, so controls other than this page's up-downs
    // must be turned away before it is called.
    if (controlId != kCtiGainSpin && controlId != kCoringSpin &&
        std::ranges::none_of(kDelays, [controlId](const CDelay& delay) { return delay.spin == controlId; }))
        return std::nullopt;
    return FormatNumber("%d", Shown(controlId, position));
}
