/*
 * Fills the status boxes with text made from chip fields. UpdateControls sends the one-bit boxes
 * and the phase through GetStatusText and formats the others itself. The Clear button writes 1 to
 * the register chosen at construction and, if that succeeds, has the page read again.
 */
#include "decoder/VidDecStatusPage.h"

#include "common/NumberText.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "res/VidDecIds.h"

#include <iterator>

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr M kStatusMembers[] = {
    {1009, D::Text}, {1013, D::Text}, {1014, D::Text}, {1016, D::Text}, {1018, D::Text}, {1020, D::Text},
    {1015, D::Text}, {1017, D::Text}, {1019, D::Text}, {1023, D::Text}, {1024, D::Text}, {1012, D::Text},
    {1704, D::Text}, {1703, D::Text}, {1709, D::Text}, {1711, D::Text}, {1021, D::Text}, {1022, D::Text},
    {1713, D::Text}, {1025, D::Text}, {1026, D::Text},
};

// The boxes that show one status bit: control, status index, field.
struct CStatusBox {
    int id;
    int index;
    DWORD field;
};
// In the order the page fills them.
constexpr CStatusBox kStatusBoxes[] = {
    {1009, 1, 43},  {1012, 14, 60}, {1013, 5, 47},  {1014, 6, 48}, {1015, 7, 49},
    {1016, 8, 50},  {1017, 9, 51},  {1018, 10, 52}, {1019, 11, 53}, {1020, 12, 54},
};

} // namespace

CVidDecStatusPage::CVidDecStatusPage(CDevice* device, DWORD pageIndex, CMySheet* sheet, BYTE clearLostLock)
    : CVidDecPage(IDD_VIDDEC_STATUS, device, pageIndex, sheet, kStatusMembers), m_clearLostLock(clearLostLock)
{
    OnClicked(1708, [this] { OnClear(); });
}

std::string CVidDecStatusPage::GetStatusText(int controlId, DWORD value) const
{
    // The table ties a box to its pair of words: box 1009 uses status index 1, so a nonzero value
    // reads "VCR Mode" and zero "TV Mode".
    for (const CStatusBox& box : kStatusBoxes)
        if (box.id == controlId)
            return VidDecStatusText(box.index, value);
    // Gives the plain number; UpdateControls does not come through here for this box but puts the
    // sampling mode's words in it.
    if (controlId == 1021)
        return FormatNumber("%d", static_cast<int>(value));
    // A full turn is 256 steps, so 64 shows as 90.000 deg and 255 as 358.594 deg.
    if (controlId == 1023)
        return FormatNumber("%8.3lf deg", value * 360.0 / 256.0);
    return {};
}

std::string CVidDecStatusPage::GetStandardName(DWORD code) const
{
    return VidDecStandardName(code);
}

void CVidDecStatusPage::UpdateControls()
{
    for (const CStatusBox& box : kStatusBoxes)
        Text(box.id) = GetStatusText(box.id, Field(box.field));
    Text(1023) = GetStatusText(1023, Field(55));
    Text(1024) = GetStandardName(Field(62));
    // At least two hexadecimal digits are shown, so 5 appears as 05.
    Text(1709) = FormatNumber("%2.2lX", static_cast<unsigned long>(Field(64)));
    // Any value other than 1 reads as square pixel.
    Text(1021) = Field(462) == 1 ? "ITU-R BT.601" : "SQUARE PIXEL";
    Text(1703) = FormatNumber("%2.2X", Field(426));
    Text(1704) = FormatNumber("%2.2X", Field(80));
}

void CVidDecStatusPage::OnClear()
{
    // A clear the chip refused (reported) leaves the page as it was: the
    // status is not read again for it.
    const BYTE clear = 1;
    // A return of 0 is success; the refresh then shows the status as it stands after the clear.
    if (m_bank0->WriteBlock(m_clearLostLock, 1, &clear, -1) == 0)
        RefreshFromDevice();
}
