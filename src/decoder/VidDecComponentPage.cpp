/*
 * Keeps four byte-wide channels in step between sliders, edit boxes and chip fields. User input
 * from a slider, a box, a default button or a sweep ends in the same pair of controls, and
 * ApplyToDevice then sends the page. The lock member is shared state: OnLock sets it, and the
 * scroll, typing and label code consult it to decide whether Pb and Pr copy Y. Typing and locking
 * change the controls without applying.
 */
#include "decoder/VidDecComponentPage.h"

#include "common/NumberText.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DeviceManager.h"
#include "res/RegEditIds.h"
#include "res/VidDecIds.h"
#include "shell/LumbraView.h"

#include <cstdlib>
#include <iterator>

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

// Y/G, Pb/B, Pr/R and brightness: slider, edit, label, field, RGB label,
// other label.
struct CChannel {
    int slider;
    int edit;
    int label;
    DWORD field;
    const char* rgb;
    const char* other;
};
constexpr CChannel kChannels[] = {
    {1038, 1108, 2099, 355, "G", "Y"},
    {1044, 1112, 2100, 356, "B", "Pb"},
    {1049, 1115, 2101, 354, "R", "Pr"},
    {1057, 1120, 2102, 358, "G", "Y"},
};
// Indexes into kChannels, so they must keep the order of its rows.
constexpr int kY = 0;
constexpr int kPb = 1;
constexpr int kPr = 2;
constexpr int kBrightness = 3;

constexpr M kComponentMembers[] = {
    {CVidDecComponentGainOffsetPage::kLock, D::Check, 0},
    {1108, D::Int, 128},
    {1112, D::Int, 128},
    {1115, D::Int, 128},
    {1120, D::Int, 128},
    {1038, D::Slider, 128},
    {1044, D::Slider, 128},
    {1049, D::Slider, 128},
    {1057, D::Slider, 128},
};

constexpr int kAllControls[] = {1073, 1069, 1730, 1038, 1044, 1049, 1108, 1112, 1115, 1070, 1396, 1057, 1120};
// The slider and edit ids of Pb and Pr, the controls that the lock disables.
constexpr int kFollowers[] = {1044, 1112, 1049, 1115};

} // namespace

CVidDecComponentGainOffsetPage::CVidDecComponentGainOffsetPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_COMPONENT, device, pageIndex, sheet, kComponentMembers)
{
    for (const CChannel& c : kChannels) {
        SetValueRange(c.edit, 0, 255);
        RouteHScroll(c.slider);
        // The handler copies the id, so it does not depend on the loop variable later.
        OnEditChange(c.edit, [this, edit = c.edit] { OnTyped(edit); });
    }
    OnClicked(kLock, [this] { OnLock(); });
    OnClicked(1730, [this] {
        // SetGroup touches just the controls, so the three channels go out together in one apply.
        SetGroup({kY, kPb, kPr}, 128);
        ApplyToDevice();
    });
    OnClicked(1396, [this] {
        SetGroup({kBrightness}, 128);
        ApplyToDevice();
    });
    OnClicked(1069, [this] {
        // Checking the box from code sends no click, so OnLock is called by hand to store the
        // state and disable the followers. The lock stays set after the sweep.
        CheckDlgButton(kLock, 1);
        OnLock();
        Sweep({kY, kPb, kPr}, kChannels[kY].slider);
    });
    OnClicked(1070, [this] { Sweep({kBrightness}, kChannels[kBrightness].slider); });
    OnClicked(IDC_READ_ALL, [this] {
        RefreshFromDevice();
        UpdateInputLabels();
    });
}

bool CVidDecComponentGainOffsetPage::OnInitDialog()
{
    for (const CChannel& c : kChannels)
        SetSliderRange(c.slider, 0, 255, c.edit, 3);
    const bool done = CVidDecPage::OnInitDialog();
    UpdateInputLabels();
    return done;
}

bool CVidDecComponentGainOffsetPage::OnSetActive()
{
    const bool done = CVidDecPage::OnSetActive();
    UpdateInputLabels();
    return done;
}

void CVidDecComponentGainOffsetPage::UpdateControls()
{
    for (const CChannel& c : kChannels)
        Value(c.slider) = Value(c.edit) = static_cast<int>(Field(c.field));
}

void CVidDecComponentGainOffsetPage::UpdateFields()
{
    for (const CChannel& c : kChannels) {
        // The edit box wins: a slider that disagrees is brought to the box's value before the
        // field is set.
        Value(c.slider) = Value(c.edit);
        SetFieldValue(c.field, static_cast<DWORD>(Value(c.edit)));
    }
}

void CVidDecComponentGainOffsetPage::UpdateInputLabels()
{
    CLumbraView* view = CLumbraView::Get();
    CDeviceManager* manager = view != nullptr ? view->GetDeviceManager() : nullptr;
    DWORD slot = 0;
    bool rgb = false;
    // Without a view, a manager or a decoder in the family, rgb stays false and the Y, Pb and Pr
    // labels are shown.
    if (manager != nullptr && manager->FindFamily(kFamilyVidDec, &slot)) {
        const int index = manager->StdCodeToIndex(slot);
        // The high four bits of the standard code give the input class: a code of 0x23 masks to
        // 0x20 and selects the RGB labels.
        const int inputClass = manager->IndexToStdCode(slot, static_cast<DWORD>(index)) & 0xF0;
        rgb = inputClass == 0x20 || inputClass == 0x40;
    }
    for (const CChannel& c : kChannels)
        SetControlText(rgb ? c.rgb : c.other, c.label);
    // Enabling comes first and the lock is applied afterwards; the other order would free the
    // locked Pb and Pr controls.
    for (int id : kAllControls)
        EnableControl(true, id);
    // The lock holds after a refresh as well. It is the page's own setting,
    // kept in its member: the box shows nothing while it waits for a read.
    if (Value(kLock) != 0)
        for (int id : kFollowers)
            EnableControl(false, id);
}

void CVidDecComponentGainOffsetPage::OnHScroll(int, int position, int controlId)
{
    // The box must take the new position before the apply, because UpdateFields writes from the
    // boxes.
    for (const CChannel& c : kChannels)
        if (c.slider == controlId)
            SetControlText(FormatNumber("%d", position), c.edit);
    if (controlId == kChannels[kY].slider && Value(kLock) != 0)
        FollowY(position);
    ApplyToDevice();
}

void CVidDecComponentGainOffsetPage::FollowY(int position)
{
    // Pb and Pr are written here, not Y, so an edit change this raises in OnTyped cannot lead back
    // to FollowY.
    for (int ch : {kPb, kPr}) {
        SliderPos(kChannels[ch].slider, position);
        SetControlText(FormatNumber("%d", position), kChannels[ch].edit);
    }
}

void CVidDecComponentGainOffsetPage::OnTyped(int edit)
{
    if (!Control(edit))
        return;
    // Text without a leading number, an empty box included, counts as 0, and "12x" counts as 12.
    const int value = static_cast<int>(std::strtol(GetDlgItemText(edit).c_str(), nullptr, 10));
    for (const CChannel& c : kChannels)
        if (c.edit == edit)
            SliderPos(c.slider, value);
    if (edit == kChannels[kY].edit && Value(kLock) != 0)
        FollowY(value);
}

void CVidDecComponentGainOffsetPage::OnLock()
{
    // The state is kept in the member because UpdateInputLabels and the scroll and typing handlers
    // read it from there.
    Value(kLock) = IsDlgButtonChecked(kLock);
    const bool locked = Value(kLock) != 0;
    for (int id : kFollowers)
        EnableControl(!locked, id);
    // The call with -1 supplies the position Y has now, and Pb and Pr jump to it. Nothing is
    // applied here; the copied values go out with the next apply.
    if (locked)
        FollowY(SliderPos(kChannels[kY].slider, -1));
}

void CVidDecComponentGainOffsetPage::SetGroup(std::initializer_list<int> channels, int position)
{
    for (int ch : channels) {
        SliderPos(kChannels[ch].slider, position);
        SetControlText(FormatNumber("%d", position), kChannels[ch].edit);
    }
}

void CVidDecComponentGainOffsetPage::Sweep(std::initializer_list<int> channels, int slider)
{
    int min = 0;
    int max = 0;
    int step = 1;
    GetSliderStep(slider, &min, &max, &step, 64);
    // Each step is applied and held for about 100 ms, and the method returns after the whole
    // sweep. The step must be positive for the loop to end.
    for (int position = min; position <= max; position += step) {
        SetGroup(channels, position);
        ApplyToDevice();
        WaitClockMs(100);
    }
    // The steps need not land on the maximum. From 0 to 255 in steps of 4 the loop stops after
    // 252, and this adds 255.
    SetGroup(channels, max);
    ApplyToDevice();
}
