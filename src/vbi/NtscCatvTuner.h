#pragma once
// The NTSC cable tuner: channels "1" to "99" of the cable plan (entry 0 is a
// placeholder never scanned or offered), a 45.75 MHz picture IF, so that
// each channel shows its visual carrier, and the bands of the PLL split at
// 160 and 442 MHz.
#include "vbi/Tuner.h"

#include <string>

class CNtscCatvTuner : public CTuner {
public:
    static constexpr int kChannelCount = 100;
    static constexpr int kFirst = 1;
    static constexpr int kLast = 99;
    static constexpr double kIfMHz = 45.75;
    static constexpr std::array<BYTE, kIfMessageSize> kIfBytes = {0x16, 0x10, 0x44};

    explicit CNtscCatvTuner(CTunerDlg* owner);

    BYTE GetBand(double rfMHz) override;
    void TuneChannel(int channel) override;
    void RefreshChannelList() override;
    void FillAddList() override;
    // The decimal value of the text; text that is not a number gives 0.
    int FindChannel(const char* name) override;
    void GetChannelName(int channel, std::string* out) override;

    // The table: the default divider of each channel, and the names "0" to
    // "99" that the add list offers.
    static const int* Dividers();
    static const std::string* Names();
};
