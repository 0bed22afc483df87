#pragma once
// Gain and Offset: twelve channel controls in four groups of red, green and
// blue (coarse gain, fine gain, coarse offset, fine offset), each a slider
// with a value box; a lock that makes red and blue follow green; a Default
// button per group; and the automatic level control (enable, filter
// coefficients, placement).
//
// A slider's position is the source of the register code: position ->
// value (shown) -> code (written), and back when the chip is read.
#include "families/QMA7720Page.h"

class CQMA7720GainOffsetPage : public CQMA7720Page {
public:
    static constexpr int kChannelCount = 12;
    static constexpr int kGroupCount = 4;

    CQMA7720GainOffsetPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    // Positions to fields and fields to positions, channel by channel.
    void ChannelsToFields() override;
    void FieldsToChannels() override;
    int ValueToCode(int channel, int ignored, const double* value) override;
    int CodeToValue(int channel, int code, double* value) override;
    int ValueToPosition(int channel, int ignored, const double* value) override;
    int PositionToValue(int channel, int position, double* value) override;
    void UpdateFields() override;
    void UpdateControls() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSliderMoved(int channel);
    void OnBoxChanged(int channel);
    void OnDefault(int group);
    void OnLock();
    void EnableRedAndBlue(bool enable);
    void SetBoxText(int channel, const char* format, double value);

    double m_value[kChannelCount] = {};
    int m_position[kChannelCount] = {};
    int m_lock = 0;
    int m_alcVertical = 0;
    int m_alcHorizontal = 0;
    int m_alcPlacement = 0;
    DWORD m_alcPlacementSpin = 0;
    bool m_alcEnable = false;
    // Box changes the page makes while it handles one are not handled.
    int m_boxChangeDepth = 0;
};
