/*
 * Shows the copy protection state read from field 46, switches and clears the change interrupt,
 * and keeps two counts from 0 to 255. The interrupt goes to the device through EnableInterrupt and
 * AckInterrupt, not through a field. Typing a count moves its up-down, while scrolling the up-down
 * writes the edit and applies the page.
 */
#include "decoder/VidDecMacrovisionPage.h"

#include "common/NumberText.h"
#include "common/ScrollCodes.h"
#include "decoder/VidDecStatusTexts.h"
#include "res/VidDecIds.h"

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

// The enable toggle reads "Enabled" while the interrupt is enabled.
constexpr M kMacrovisionMembers[] = {
    {1025, D::Text},
    {1026, D::Text},
    {2078, D::Combo, -1},
    {2073, D::Int},
    {2075, D::Int},
    {CVidDecMacrovisionPage::kInterruptEnable, D::Toggle, 0, "Enabled", "Disabled"},
};

// The count up-downs and their edits.
struct CCount {
    int spin;
    int edit;
};
constexpr CCount kCounts[] = {{2076, 2075}, {2074, 2073}};

} // namespace

CVidDecMacrovisionPage::CVidDecMacrovisionPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_MACROVISION, device, pageIndex, sheet, kMacrovisionMembers)
{
    OnClicked(1714, [this] { OnClear(); });
    for (const CCount& count : kCounts) {
        SetValueRange(count.edit, 0, 255); // a typed count too
        RouteVScroll(count.spin);
        // The pair is captured by value, so each handler keeps its own up-down and edit ids.
        OnEditChange(count.edit, [this, count] {
            if (IsCreated())
                EditToSpinPos(count.spin, count.edit);
        });
    }
}

std::string CVidDecMacrovisionPage::GetStatusText(int controlId, DWORD flag)
{
    if (controlId != 1026)
        return {};
    return flag != 0 ? "CHANGED" : "NOT CHANGED";
}

bool CVidDecMacrovisionPage::OnInitDialog()
{
    for (const CCount& count : kCounts)
        SetSpinRange(count.spin, 0, 255, count.edit, 3);
    return CVidDecPage::OnInitDialog();
}

void CVidDecMacrovisionPage::UpdateControls()
{
    Text(1025) = CopyProtectionTwoBitText(Field(46));
}

void CVidDecMacrovisionPage::OnClear()
{
    // A refused acknowledgement (told) leaves the page as it was.
    if (m_device->AckInterrupt())
        RefreshFromDevice();
}

bool CVidDecMacrovisionPage::OnToggled(int controlId)
{
    // The base class has already flipped the member, so its value is the state being asked for. A
    // false result makes the base flip it back and skip the apply.
    return controlId != kInterruptEnable || m_device->EnableInterrupt(Value(kInterruptEnable) != 0);
}

void CVidDecMacrovisionPage::OnVScroll(int code, int position, int controlId)
{
    // Messages with other codes change neither the edit nor the device.
    if (code != SB_THUMBPOSITION)
        return;
    for (const CCount& count : kCounts) {
        if (count.spin == controlId) {
            SetControlText(FormatNumber("%d", position & 0xFFFF), count.edit);
            ApplyToDevice();
        }
    }
}
