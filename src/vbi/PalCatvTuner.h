#pragma once
// The PAL cable tuner: 58 entries of the CCIR cable plan and its national
// additions (entry 0, with an empty name, is a placeholder never scanned or
// offered), a 38.9 MHz IF, and the bands of the PLL split above 158 and
// 442 MHz. Two names may share a divider ("Z++" and "S1", "2" and "S2").
#include "vbi/Tuner.h"

#include <string>

class CPalCatvTuner : public CTuner {
public:
    static constexpr int kChannelCount = 58;
    static constexpr int kFirst = 1;
    static constexpr int kLast = 57;
    static constexpr double kIfMHz = 38.9;
    static constexpr std::array<BYTE, kIfMessageSize> kIfBytes = {0x16, 0x70, 0x49};

    explicit CPalCatvTuner(CTunerDlg* owner);

    BYTE GetBand(double rfMHz) override;
    void TuneChannel(int channel) override;
    void RefreshChannelList() override;
    void FillAddList() override;
    // The entry whose name equals the text in upper case, -1 when none; the
    // empty text is entry 0.
    int FindChannel(const char* name) override;
    void GetChannelName(int channel, std::string* out) override;

    static const int* Dividers();
    static const std::string* Names();
};
