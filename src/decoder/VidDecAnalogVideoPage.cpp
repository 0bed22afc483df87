/*
 * Handles the decoder's analog input page, where three kinds of action take separate routes. The
 * decimation choice travels through the page's field exchange in UpdateControls and UpdateFields.
 * The reset button writes a register directly, outside that exchange. The encoder output buttons
 * change a mode held by the device manager for another device.
 */
#include "decoder/VidDecAnalogVideoPage.h"

#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "device/Device.h"
#include "res/VidDecIds.h"
#include "shell/LumbraView.h"

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr int kDecimation = 1727;
constexpr int kEncoderOutput = 1733;

constexpr M kAnalogVideoMembers[] = {
    {2130, D::Toggle, 0, "Disabled", "Enabled"},
    {2131, D::Toggle, 0, "Enabled", "Disabled"},
    {1033, D::Combo, -1},
    {kDecimation, D::Radio, -1},
    {2027, D::Check, 1},
    {2029, D::Text},
    {1035, D::Combo, -1},
    {1034, D::Combo, -1},
    {1729, D::Radio, -1},
    {1732, D::Radio, -1},
    {kEncoderOutput, D::Radio, 0},
};

constexpr BYTE kSoftwareReset = 0x05;
constexpr DWORD kDecimationField = 5;

} // namespace

CVidDecAnalogVideoPage::CVidDecAnalogVideoPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_ANALOG_VIDEO, device, pageIndex, sheet, kAnalogVideoMembers)
{
    OnClicked(1384, [this] { OnSoftwareReset(); });
    // The two radio buttons of the group have consecutive ids, and each passes its index as the
    // type.
    OnClicked(1733, [this] { OnEncoderOutputType(0); });
    OnClicked(1734, [this] { OnEncoderOutputType(1); });
}

void CVidDecAnalogVideoPage::UpdateControls()
{
    Value(kDecimation) = static_cast<int>(Field(kDecimationField));
}

void CVidDecAnalogVideoPage::UpdateFields()
{
    SetFieldValue(kDecimationField, static_cast<DWORD>(Value(kDecimation)));
}

void CVidDecAnalogVideoPage::OnSoftwareReset()
{
    // A reset the chip refused has been reported by the transfer; nothing
    // else follows it.
    const BYTE reset = 0x01;
    // The result is dropped on purpose, as no later step depends on the reset having worked.
    static_cast<void>(m_bank0->WriteBlock(kSoftwareReset, 1, &reset, m_device->GetI2CAddress()));
}

// The type is the encoder's business: it is handed to a configured video
// encoder, and nothing is written to the decoder.
void CVidDecAnalogVideoPage::OnEncoderOutputType(int type)
{
    // The page's own value is updated first, so the choice is kept even if no view, manager or
    // encoder is found.
    Value(kEncoderOutput) = type;
    CLumbraView* view = CLumbraView::Get();
    CDeviceManager* manager = view ? view->GetDeviceManager() : nullptr;
    DWORD slot = 0;
    // The slot is used only after FindFamily has succeeded; its initial 0 is no valid answer by
    // itself.
    if (manager != nullptr && manager->FindFamily(kFamilyVidEnc, &slot))
        manager->SetModeSelect(slot, static_cast<DWORD>(type));
}
