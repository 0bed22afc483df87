/*
 * Moves the standard selection, the pedestal setting and the auto-switch exclusions between fields
 * 65 to 73 and the page's members. Fields 61 and 62 are shown as text and not written back by
 * UpdateFields. The access choice has no field here: it is taken from the view when the dialog is
 * initialised.
 */
#include "decoder/VidDecModeSelectionPage.h"

#include "decoder/FamVidDec.h"
#include "decoder/VidDecStatusPage.h"
#include "decoder/VidDecStatusTexts.h"
#include "res/VidDecIds.h"
#include "shell/LumbraView.h"

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr int kPedestal = 1041;
constexpr int kAccess = 2550;

constexpr M kModeSelectionMembers[] = {
    {1725, D::Check},     {1727, D::Check},      {1726, D::Check},  {1724, D::Check},  {1728, D::Check},
    {1729, D::Check},     {1025, D::Text},       {1024, D::Text},   {1651, D::Radio, -1}, {1601, D::Combo, -1},
    {1730, D::Check},     {1731, D::Check},      {1733, D::Check},  {1732, D::Check},  {1734, D::Check},
    {kPedestal, D::Check}, {kAccess, D::Radio, -1},
};

// The auto-switch exclusion boxes by field, 68 to 73.
constexpr int kExclusionBoxes[] = {1724, 1725, 1726, 1727, 1728, 1729};
// Entry i of kExclusionBoxes belongs to field 68 + i, so box 1726 at index 2 is field 70;
// reordering the array would tie boxes to other fields.
constexpr DWORD kFirstExclusionField = 68;

constexpr DWORD kStatusPage = 8;

} // namespace

CVidDecModeSelectionPage::CVidDecModeSelectionPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_MODE_SELECTION, device, pageIndex, sheet, kModeSelectionMembers)
{
}

bool CVidDecModeSelectionPage::OnInitDialog()
{
    // Set before the base initialisation, so that it already finds the view's mode. Without a view
    // the member keeps its start value -1, no choice.
    if (CLumbraView* view = CLumbraView::Get())
        Value(kAccess) = view->GetPollAccessMode();
    return CVidDecPage::OnInitDialog();
}

// The box says the input has a pedestal; the field says it has none.
bool CVidDecModeSelectionPage::ShowsInverse(int controlId) const
{
    // The base class inverts during the exchange, so the member holds field 67 as it is and a 1
    // there leaves the box unchecked. UpdateControls and UpdateFields must therefore copy it
    // unchanged.
    return controlId == kPedestal;
}

void CVidDecModeSelectionPage::UpdateControls()
{
    const CFamVidDec* decoder = GetDecoder();
    // The cast gives null for a null page as well as for one of another type; VidDecStandardName
    // then supplies the name.
    const auto* status = decoder ? dynamic_cast<CVidDecStatusPage*>(decoder->GetPropPage(kStatusPage)) : nullptr;
    Text(1024) = status ? status->GetStandardName(Field(62)) : VidDecStandardName(Field(62));
    const DWORD autoSwitch = Field(61);
    Text(1025) = autoSwitch == 1 ? "Enabled" : autoSwitch == 0 ? "Disabled" : "";
    Value(1651) = static_cast<int>(Field(66));
    Value(1601) = static_cast<int>(Field(65));
    for (DWORD i = 0; i < std::size(kExclusionBoxes); ++i)
        Value(kExclusionBoxes[i]) = static_cast<int>(Field(kFirstExclusionField + i));
    Value(kPedestal) = static_cast<int>(Field(67));
}

void CVidDecModeSelectionPage::UpdateFields()
{
    SetFieldValue(65, static_cast<DWORD>(Value(1601)));
    SetFieldValue(66, static_cast<DWORD>(Value(1651)));
    for (DWORD i = 0; i < std::size(kExclusionBoxes); ++i)
        SetFieldValue(kFirstExclusionField + i, static_cast<DWORD>(Value(kExclusionBoxes[i])));
    SetFieldValue(67, static_cast<DWORD>(Value(kPedestal)));
}
