/*
 * Turns the gain page into one for signed offsets by replacing its conversions between slider
 * position, value and register code. The base class keeps the dialog handling and gets its texts,
 * ranges and bank through kOffsetVariant. A position is the offset plus half the channel's span,
 * while a code is folded around a sign bit, so the two are not interchangeable. ValueToCode and
 * CodeToValue must stay inverses of each other.
 */
#include "decoder/VidDecAfeOffsetPage.h"

#include "device/RegRecord.h"

#include <cmath>

namespace {

const char* const kOffsetLabels[] = {"AFE Coarse (DAC) Offset",
                                     "-120mV          0        +120mV",
                                     "-32                 0               +31",
                                     "AFE Fine (Digital) Offset",
                                     "MIN                             MAX",
                                     "-1024             0           +1023",
                                     "Chroma Offset Control",
                                     "Manual",
                                     "Auto (ALC)",
                                     "Luma Offset Control",
                                     "Manual",
                                     "Auto (ALC)"};

const CVidDecAfeGainPage::CVariant kOffsetVariant = {kOffsetLabels, 63,    2047, 3,     5,    1.0,          1.0,
                                                     -32.0,         31.0, -1024, 1023.0, kBankIndirect, 0};

// Half the span of a channel's codes: 32 coarse, 1024 fine.
int Half(int channel)
{
    return channel < 4 ? 32 : 1024;
}

} // namespace

CVidDecAfeOffsetPage::CVidDecAfeOffsetPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecAfeGainPage(device, pageIndex, sheet, kOffsetVariant)
{
}

int CVidDecAfeOffsetPage::PositionToValue(int channel, int position, double* value)
{
    *value = position - Half(channel);
    return 0;
}

int CVidDecAfeOffsetPage::ValueToPosition(int channel, int, const double* value)
{
    // Coarse offsets -32, 0 and 31 give positions 0, 32 and 63, the last being the variant's
    // coarseMax.
    return static_cast<int>(std::lround(*value)) + Half(channel);
}

int CVidDecAfeOffsetPage::ValueToCode(int channel, int, const double* value)
{
    const int v = static_cast<int>(std::lround(*value));
    // On a coarse channel -1 becomes 31 + 1 = 32 and -32 becomes 63. The value must already be in
    // range: 32 would give code 32, which reads back as -1.
    return v >= 0 ? v : Half(channel) - 1 - v;
}

int CVidDecAfeOffsetPage::CodeToValue(int channel, int code, double* value)
{
    const int half = Half(channel);
    *value = (code & half) == 0 ? code : -((code & (half - 1)) + 1);
    return 0;
}

void CVidDecAfeOffsetPage::SetInputChannels(int)
{
    for (int ch = 0; ch < kChannels; ++ch) {
        m_inUse[ch] = true;
        m_luma[ch] = false;
        m_name[ch].clear();
    }
}

void CVidDecAfeOffsetPage::SetGroupTexts(int) {}

void CVidDecAfeOffsetPage::ForceModes(int)
{
    if (m_lumaMode == 0)
        m_chromaMode = 0;
}

bool CVidDecAfeOffsetPage::OnInitDialog()
{
    // The base sets the dialog up first, so whatever state it gives these six controls, they end
    // up disabled.
    const bool done = CVidDecAfeGainPage::OnInitDialog();
    for (int id : {2020, 2021, 1796, 1798, 1797, 1799})
        EnableControl(false, id);
    return done;
}
