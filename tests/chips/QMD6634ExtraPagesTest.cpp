// The pages the QMD6634's sheet adds (SCART, GPIO, Component Gain / Offset
// and AFE Gain) on the simulated module: what they show of the chip's
// registers, what the QMD6634 changes on them, and the bytes they send.
#include "chips/QMD6634SheetFixture.h"
#include "common/ScrollCodes.h"
#include "decoder/VidDecAfeGainPage.h"
#include "decoder/VidDecComponentPage.h"
#include "decoder/VidDecGpioPage.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "res/VidDecIds.h"

#include <QImage>
#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_6634_extra_pages_test {

namespace {

class QMD6634ExtraPagesTest : public QMD6634SheetTest {
protected:
    CVidDecAfeGainPage& OpenAfe()
    {
        Open(9); // any page: the AFE Gain page is opened below
        sheet->SetActivePage(12);
        Events();
        return *dynamic_cast<CVidDecAfeGainPage*>(sheet->GetPageByIndex(12));
    }
};

// ---------------------------------------------------------------- AFE Gain

TEST_F(QMD6634ExtraPagesTest, AfeGainConversionsOnBothChannelKinds)
{
    CMyPage& afe = *sheet->GetPageByIndex(12);
    const struct {
        int channel, code;
        double value;
    } codes[] = {
        {0, 2, 0.7}, {0, 15, 2.0}, {3, 20, 2.0}, {0, 0, 0.5}, // coarse: 15 and above give 2.0
        {4, 2048, 1.0}, {7, 1000, 0.5}, {5, 0, 0.5}, {4, 4095, 1.99951171875}, {6, 2304, 1.125},
    };
    for (const auto& c : codes) {
        double value = 0.0;
        afe.CodeToValue(c.channel, c.code, &value);
        EXPECT_DOUBLE_EQ(value, c.value) << c.channel << " " << c.code;
    }
    const struct {
        int channel;
        double value;
        int position, code;
    } values[] = {
        {0, 0.7, 2, 2}, {1, 2.0, 15, 15}, {2, 0.5, 0, 0}, {4, 1.0, 1024, 2048}, {7, 1.125, 1280, 2304},
        {5, 0.5, 0, 1024}, {0, 0.54, 0, 0}, {0, 0.55, 1, 1}, // halves round up
    };
    for (const auto& v : values) {
        EXPECT_EQ(afe.ValueToPosition(v.channel, 0, &v.value), v.position) << v.channel << " " << v.value;
        EXPECT_EQ(afe.ValueToCode(v.channel, 0, &v.value), v.code) << v.channel << " " << v.value;
        double back = 0.0;
        afe.PositionToValue(v.channel, v.position, &back);
        double expected = 0.0;
        afe.CodeToValue(v.channel, v.code, &expected);
        EXPECT_DOUBLE_EQ(back, expected);
    }
}

TEST_F(QMD6634ExtraPagesTest, AfeGainTypedValueMovesTheSliderAndTheSliderDecides)
{
    decoder->Poke(0x01, 0x00); // chroma and luma gains manual
    CVidDecAfeGainPage& afe = OpenAfe();
    EXPECT_EQ(afe.GetPos(1787), 1280); // fine CH 1 at its default code 2304
    afe.TypeText(1790, "1.0");
    EXPECT_EQ(afe.GetPos(1787), 1024);
    EXPECT_EQ(Events(), "");
    Apply();
    EXPECT_EQ(Events(), Join({W(0x4A, 0x00), W(0x4B, 0x08)})); // code 2048
    EXPECT_EQ(afe.GetDlgItemText(1790), "1");

    // A change nested in another one leaves the slider where it is, and
    // the apply takes the slider's value.
    {
        CVidDecAfeGainPage::CEditNesting outer;
        afe.TypeText(1790, "1.5");
    }
    EXPECT_EQ(afe.GetPos(1787), 1024);
    Apply();
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(afe.GetDlgItemText(1790), "1");

    // A slider moved shows its value and writes at once.
    afe.DragSlider(1994, 15);
    EXPECT_EQ(Events(), W(0x46, 0xF0));
    EXPECT_EQ(afe.GetDlgItemText(1998), "2");
}

TEST_F(QMD6634ExtraPagesTest, AfeGainAnyModeRadioResetsAndWritesAllEightGains)
{
    // Register 0x01: bit 0 luma, bit 1 chroma (1 = Auto); manual luma
    // takes chroma with it.
    const struct {
        BYTE before;
        int radio;
        BYTE after;
    } cases[] = {{0x00, 1798, 0x00}, {0x00, 1799, 0x01}, {0x03, 1797, 0x03}, {0x03, 1798, 0x00}, {0x03, 1796, 0x01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        decoder->Poke(0x01, c.before);
        for (BYTE sub = 0x46; sub <= 0x49; ++sub)
            decoder->Poke(sub, 0x70);
        for (BYTE sub = 0x4A; sub <= 0x51; ++sub)
            decoder->Poke(sub, sub % 2 == 0 ? 0x34 : 0x02);
        CVidDecAfeGainPage& afe = OpenAfe();
        afe.ClickItem(c.radio);
        std::string gains;
        for (BYTE sub = 0x46; sub <= 0x51; ++sub)
            gains = Join({gains, W(sub, sub <= 0x49 ? 0x20 : sub % 2 == 0 ? 0x00 : 0x09)});
        EXPECT_EQ(Events(), Join({c.after != c.before ? W(0x01, c.after) : "", gains}));
        for (int ch = 0; ch < 8; ++ch)
            EXPECT_EQ(afe.GetDlgItemText(CVidDecAfeGainPage::kEdits[ch]), ch < 4 ? "0.7" : "1.125") << ch;
        Close();
    }
}

TEST_F(QMD6634ExtraPagesTest, AfeGainChannelsLabelsAndGroupsByChipAndInput)
{
    CVidDecAfeGainPage& afe = OpenAfe();
    const struct {
        int chip, input;
        BYTE modes; // register 0x01: bit 0 luma, bit 1 chroma (1 = Auto)
        std::vector<int> shown;
        std::vector<std::string> labels;
        const char* chroma;
        const char* luma;
        bool chromaShown;
        bool statusShown;
    } cases[] = {
        {5, 7, 0x03, {0, 1, 2, 4, 5, 6}, {"B   (1B)", "G   (2B)", "R   (3B)", "", "B", "G", "R", ""}, "RGB", "CVBS", true,
         true},
        {5, 7, 0x02, {0, 1, 2, 3, 4, 5, 6, 7},
         {"B   (1B)", "G   (2B)", "R   (3B)", "CVBS(4A)", "B", "G", "R", "CVBS"}, "RGB", "CVBS", true,
         false},
        {5, 0, 0x02, {0, 7}, {"CVBS(1B)", "", "", "", "", "", "", "CVBS/Y"}, "Chroma Gain Control",
         "Luma Gain Control", false, false},
        {5, 5, 0x01, {0, 2, 4, 6}, {"B(1B)", "", "R(3B)", "", "B", "", "R", ""}, "Chroma Gain Control",
         "Luma Gain Control", true, true},
        {6, -1, 0x00, {0, 1, 2, 3, 4, 5, 6, 7}, {"", "", "", "", "", "", "", ""}, "Chroma Gain Control",
         "Luma Gain Control", true, false},
        {11, 8, 0x03, {0, 1, 2, 3, 4, 5, 6, 7}, {"CVBS(VI_1)", "G(VI_4)", "R(VI_7)", "B(VI_10)", "B", "G", "R", "CVBS"},
         "RGB", "Auto Gain Control", true, false},
        {11, 5, 0x00, {0, 2, 5, 7}, {"Y(VI_3)", "", "C(VI_9)", "", "", "C", "", "Y"}, "Chroma Gain Control",
         "Auto Gain Control", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chip << " input " << c.input << " modes " << int(c.modes));
        view.GetConfigDlg().SetRow(2, kFamilyVidDec, c.chip, kDecoder);
        decoder->Poke(0x01, c.modes);
        afe.RefreshFromDevice();
        afe.UpdateChannelLayout(c.input);
        for (int ch = 0; ch < 8; ++ch) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), ch) != c.shown.end();
            EXPECT_EQ(afe.IsDlgItemVisible(CVidDecAfeGainPage::kSliders[ch]), shown) << ch;
            EXPECT_EQ(afe.IsDlgItemVisible(CVidDecAfeGainPage::kEdits[ch]), shown) << ch;
            EXPECT_EQ(afe.GetDlgItemText(CVidDecAfeGainPage::kLabels[ch]), c.labels[ch]) << ch;
        }
        EXPECT_EQ(afe.GetDlgItemText(2020), c.chroma);
        EXPECT_EQ(afe.GetDlgItemText(2021), c.luma);
        EXPECT_EQ(afe.IsDlgItemVisible(2020), c.chromaShown);
        // Luma under manual control takes chroma with it.
        if ((c.modes & 1) == 0 || c.chroma == std::string("RGB")) {
            EXPECT_EQ(afe.IsDlgButtonChecked(1796), 1);
            EXPECT_FALSE(afe.IsDlgItemEnabled(1796));
        }
        EXPECT_EQ(afe.IsDlgItemVisible(2032), c.statusShown);
        EXPECT_EQ(afe.IsDlgItemVisible(IDC_VIDDEC_CAPTURE), c.statusShown); // this QMD6634 captures
    }
}

namespace {

// The columns of `widget`, in its window's coordinates, where it paints
// anything but its background: from the first to the last.
std::pair<int, int> InkSpan(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    const QRgb background = widget->palette().color(widget->backgroundRole()).rgb();
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    const int origin = widget->mapTo(widget->window(), QPoint(0, 0)).x();
    return {origin + first, origin + last};
}

} // namespace

// The scale under the coarse and the fine sliders ("0.5  1.0  1.5  2.0")
// stands under the slider it marks: its words start where the slider starts,
// end where it ends, and spread over it; not over the channel names beside
// it and out past its end.
TEST_F(QMD6634ExtraPagesTest, AfeGainScaleLabelsStandUnderTheirSliders)
{
    CVidDecAfeGainPage& afe = OpenAfe();
    decoder->Poke(0x01, 0x00); // both modes manual: every slider of the input shown
    afe.RefreshFromDevice();
    afe.UpdateChannelLayout(7);
    for (const auto& [scale, sliderId] : {std::pair{2008, 1994}, std::pair{2010, 1787}}) {
        SCOPED_TRACE(scale);
        auto* label = qobject_cast<QLabel*>(afe.GetDlgItem(scale));
        auto* slider = qobject_cast<QSlider*>(afe.GetDlgItem(sliderId));
        ASSERT_TRUE(label && slider);
        ASSERT_TRUE(label->isVisible() && slider->isVisible());
        EXPECT_EQ(label->text(), "0.5         1.0         1.5        2.0");
        const int left = slider->mapTo(slider->window(), QPoint(0, 0)).x();
        const int right = left + slider->width() - 1;
        const auto [first, last] = InkSpan(label);
        EXPECT_GE(first, left);
        EXPECT_LE(last, right);
        EXPECT_GE(last - first, slider->width() * 9 / 10);
    }
}

// ---------------------------------------------------------------- SCART

TEST_F(QMD6634ExtraPagesTest, ScartDelaysAndCtiAsTheUserTypesAndStepsThem)
{
    decoder->Poke(0x2C, 31);
    decoder->Poke(0x2A, 16);
    decoder->Poke(0x2E, 0x25); // coring 2 (shown 8), gain 5
    CVidDecPage& scart = Open(9);
    // The QMD6634 has no FSO input and fills the mode list itself.
    for (int id : {1838, 1839, 1842, 1843, 1828, 1829, 1834, 1835})
        EXPECT_FALSE(scart.IsDlgItemVisible(id)) << id;
    EXPECT_TRUE(scart.IsDlgItemVisible(1840));
    EXPECT_EQ(scart.GetItemText(1832, 1), "1 =");
    EXPECT_EQ(scart.GetDlgItemText(1840), "-1");
    EXPECT_EQ(scart.GetPos(1841), 15);
    EXPECT_EQ(scart.GetDlgItemText(1836), "-16");
    EXPECT_EQ(scart.GetDlgItemText(1020), "8");
    EXPECT_EQ(scart.GetDlgItemText(1022), "5");

    const struct {
        const char* typed;
        int position;
        BYTE code;
    } delays[] = {{"15", 31, 15}, {"-16", 0, 16}, {"-1", 15, 31}, {"0", 16, 0}};
    for (const auto& d : delays) {
        SCOPED_TRACE(d.typed);
        scart.TypeText(1840, d.typed);
        EXPECT_EQ(scart.GetPos(1841), d.position);
        EXPECT_EQ(Events(), "");
        Apply();
        const std::string sent = Events();
        EXPECT_TRUE(sent.empty() || sent == W(0x2C, d.code)) << sent;
        EXPECT_EQ(decoder->Peek(0x2C), d.code);
    }
    EXPECT_EQ(scart.GetDlgItemText(1840), "0");

    // A value the up-down cannot show stays as typed and is refused by the
    // apply, naming the box: past a range, or between the coring's steps.
    const struct {
        int box;
        const char* typed;
        const char* told;
    } refused[] = {
        {1840, "40", "SCART Delay (Between YPbPr and CVBS[4A]): Please enter an integer between -16 and 15."},
        {1020, "61", "CTI Coring Limit (0 to +/- 60): Please enter an integer between 0 and 60."},
        {1020, "7", "CTI Coring Limit (0 to +/- 60): Please enter an integer between 0 and 60."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        scart.TypeText(r.box, r.typed);
        EXPECT_EQ(scart.GetDlgItemText(r.box), r.typed);
        test.ui.AnswerMessage();
        Apply();
        EXPECT_EQ(test.ui.TextsSoFar().back(), r.told);
        EXPECT_EQ(Events(), "");
        scart.TypeText(r.box, "0");
        Apply();
        Events();
    }
    scart.TypeText(1020, "8");
    EXPECT_EQ(scart.GetPos(1021), 2);
    Apply();
    EXPECT_EQ(Events(), W(0x2E, 0x25));

    // An up-down writes when its thumb comes to rest.
    scart.SetPos(1837, 20);
    scart.OnVScroll(SB_THUMBTRACK, 20, 1837);
    EXPECT_EQ(Events(), "");
    scart.OnVScroll(SB_THUMBPOSITION, 20, 1837);
    EXPECT_EQ(scart.GetDlgItemText(1836), "4");
    EXPECT_EQ(Events(), W(0x2A, 0x04));
}

// ---------------------------------------------------------------- GPIO

TEST_F(QMD6634ExtraPagesTest, GpioMappings)
{
    // Terminals with three entries: logic 0, logic 1, input; code 2 shows
    // nothing and an empty list writes 2. Four entries: the code itself.
    const struct {
        DWORD code;
        int three, four;
    } codes[] = {{0, 0, 0}, {1, 1, 1}, {2, -1, 2}, {3, 2, 3}};
    for (const auto& c : codes) {
        EXPECT_EQ(CVidDecGpioPage::CodeToIndex(c.code, 3), c.three) << c.code;
        EXPECT_EQ(CVidDecGpioPage::CodeToIndex(c.code, 4), c.four) << c.code;
        if (c.three >= 0) {
            EXPECT_EQ(CVidDecGpioPage::IndexToCode(c.three, 3, 0), static_cast<int>(c.code));
        }
        EXPECT_EQ(CVidDecGpioPage::IndexToCode(c.four, 4, 0), static_cast<int>(c.code));
    }
    EXPECT_EQ(CVidDecGpioPage::IndexToCode(-1, 3, 0), 2);
    EXPECT_EQ(CVidDecGpioPage::IndexToCode(-1, 4, 1), 1);

    // HS/CS and VS/VBLK: every function with every enable value.
    const int byCombination[] = {0, 1, 2, 4, 0, 1, 3, 4};
    for (DWORD enable = 0; enable < 2; ++enable)
        for (DWORD function = 0; function < 4; ++function)
            EXPECT_EQ(CVidDecGpioPage::SyncToIndex(function, enable), byCombination[function + 4 * enable])
                << function << " " << enable;
    EXPECT_EQ(CVidDecGpioPage::SyncToIndex(0, 2), -1);
    const DWORD back[5][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 0}};
    for (int index = 0; index < 5; ++index) {
        DWORD function = 9;
        DWORD enable = 9;
        EXPECT_TRUE(CVidDecGpioPage::IndexToSync(index, &function, &enable));
        EXPECT_EQ(function, back[index][0]);
        EXPECT_EQ(enable, back[index][1]);
    }
    DWORD function = 7;
    DWORD enable = 7;
    EXPECT_FALSE(CVidDecGpioPage::IndexToSync(-1, &function, &enable));
    EXPECT_EQ(function, 7u);
}

TEST_F(QMD6634ExtraPagesTest, GpioListsLabelsAndReadBack)
{
    decoder->Poke(0x36, 0x33); // C_0 input (391 = 3), C_1 logic 0, HS/CS input (389 = 3), VS/VBLK logic 0
    decoder->Poke(0x37, 0xFE); // C_2 function 2 (395): no entry shows it
    decoder->Poke(0x35, 0xC0); // FSS (384) = 3: input on a four-entry list
    decoder->Poke(0x40, 0x03); // levels of C_0 (409) and C_1 (408)
    decoder->Poke(0x41, 0x98); // levels of FSS (410), HS/CS (414), GLCO (412)
    CVidDecPage& gpio = Open(10);
    EXPECT_EQ(gpio.GetCount(1822), 4);
    EXPECT_EQ(gpio.GetItemText(1822, 2), "FSS Input");
    EXPECT_EQ(gpio.GetCount(1843), 3);
    EXPECT_EQ(gpio.GetDlgItemText(2125), "FSS/GPIO Terminal");
    EXPECT_EQ(gpio.GetDlgItemText(2126), "C_9/GPIO Terminal");

    EXPECT_EQ(gpio.GetCurSel(1852), 2);
    EXPECT_EQ(gpio.GetDlgItemText(1883), "1");
    EXPECT_EQ(gpio.GetCurSel(1851), 0);
    EXPECT_EQ(gpio.GetDlgItemText(1882), ""); // an output: its level is not shown
    EXPECT_EQ(gpio.GetCurSel(1850), -1);
    EXPECT_EQ(gpio.GetCurSel(1822), 3);
    EXPECT_EQ(gpio.GetDlgItemText(1825), "1");
    EXPECT_EQ(gpio.GetCurSel(1841), 4);
    EXPECT_EQ(gpio.GetDlgItemText(1871), "1");
    EXPECT_EQ(gpio.GetDlgItemText(1869), ""); // GLCO is an output
    Apply();
    EXPECT_EQ(Events(), ""); // the empty list writes back the 2 it stood for

    gpio.ChooseItem(1841, 3); // composite sync: function 2 with the enable bit
    gpio.ChooseItem(1851, 2); // C_1 becomes an input
    Apply();
    EXPECT_EQ(Events(), Join({W(0x32, 0x01), W(0x36, 0x2F)}));
    EXPECT_EQ(gpio.GetDlgItemText(1882), "1");
    EXPECT_EQ(gpio.GetDlgItemText(1871), "");
}

// ---------------------------------------------------------------- Component Gain / Offset

TEST_F(QMD6634ExtraPagesTest, ComponentLockCascadeAndDefaults)
{
    decoder->Poke(0x11, 0x40);
    decoder->Poke(0x12, 0x50);
    decoder->Poke(0x10, 0x60);
    CVidDecPage& component = Open(11);
    EXPECT_EQ(component.GetDlgItemText(2099), "Y"); // no decoder in the device list: not RGB
    EXPECT_EQ(component.GetPos(1044), 0x50);
    component.TypeText(1112, "90"); // unlocked: Pb alone
    EXPECT_EQ(component.GetPos(1044), 90);
    EXPECT_EQ(component.GetPos(1038), 0x40);
    component.ClickItem(CVidDecComponentGainOffsetPage::kLock);
    EXPECT_EQ(component.GetPos(1044), 0x40);
    EXPECT_EQ(component.GetDlgItemText(1115), "64");
    EXPECT_FALSE(component.IsDlgItemEnabled(1044));
    EXPECT_FALSE(component.IsDlgItemEnabled(1115));
    EXPECT_EQ(Events(), "");
    component.TypeText(1108, "100"); // locked: all three follow Y
    EXPECT_EQ(component.GetPos(1044), 100);
    EXPECT_EQ(component.GetPos(1049), 100);
    EXPECT_EQ(component.GetDlgItemText(1112), "100");
    Apply();
    EXPECT_EQ(Events(), Join({W(0x10, 100), W(0x11, 100), W(0x12, 100)}));
    // Read All keeps the lock.
    component.ClickItem(IDC_READ_ALL);
    Events();
    EXPECT_FALSE(component.IsDlgItemEnabled(1044));
    EXPECT_TRUE(component.IsDlgItemEnabled(1038));

    component.DragSlider(1038, 7);
    EXPECT_EQ(component.GetDlgItemText(1112), "7");
    EXPECT_EQ(Events(), Join({W(0x10, 7), W(0x11, 7), W(0x12, 7)}));
    component.ClickItem(1730);
    EXPECT_EQ(Events(), Join({W(0x10, 128), W(0x11, 128), W(0x12, 128)}));
    component.ClickItem(1396);
    EXPECT_EQ(Events(), "");
    // A value beyond a byte is refused on apply and nothing is written.
    component.TypeText(1120, "300");
    test.ui.AnswerMessage();
    Apply();
    EXPECT_EQ(Events(), "");
}

TEST_F(QMD6634ExtraPagesTest, ComponentSweepStepsByFourAndEndsAtTheTop)
{
    CVidDecPage& component = Open(11);
    const auto start = test.clock.Elapsed();
    component.ClickItem(1070);
    const std::string sent = Events();
    int applies = 0;
    for (std::size_t at = sent.find("S B8a 14a"); at != std::string::npos; at = sent.find("S B8a 14a", at + 1))
        ++applies;
    EXPECT_EQ(applies, 65); // 0, 4, ..., 252, then 255
    EXPECT_EQ(sent.substr(0, W(0x14, 0).size()), W(0x14, 0));
    EXPECT_NE(sent.find(W(0x14, 252) + " " + W(0x14, 255)), std::string::npos);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(test.clock.Elapsed() - start).count() / 100, 64);
    EXPECT_EQ(component.GetDlgItemText(1120), "255");
}

// With the configuration's DVB box the QMD6650 rows come from the board's
// own table: other inputs, and no input 8.
TEST_F(QMD6634ExtraPagesTest, AfeGainQmd6650TableFollowsTheDvbOption)
{
    test.ui.AnswerModal(IDD_CONFIG, IDOK, [](CDialog& d) {
        d.ClickItem(IDC_CONFIG_DECODER_DVB);
        d.ClickItem(IDOK);
    });
    view.GetConfigDlg().DoModal();
    ASSERT_TRUE(view.GetConfigDlg().IsDecoderDvb());
    view.GetConfigDlg().SetRow(2, kFamilyVidDec, 11, kDecoder);
    decoder->Poke(0x01, 0x00);
    CVidDecAfeGainPage& afe = OpenAfe();
    const struct {
        int input;
        std::vector<std::string> labels;
        const char* chroma;
    } cases[] = {
        {1, {"", "CVBS(VI_4)", "", "", "", "", "", "CVBS/Y"}, "Chroma Gain Control"},
        {7, {"CVBS(VI_1)", "G   (VI_4)", "R   (VI_7)", "B   (VI_10)", "B", "G", "R", "CVBS"}, "RGB"},
        {8, {"", "", "", "", "", "", "", ""}, "Chroma Gain Control"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        afe.UpdateChannelLayout(c.input);
        for (int ch = 0; ch < 8; ++ch)
            EXPECT_EQ(afe.GetDlgItemText(CVidDecAfeGainPage::kLabels[ch]), c.labels[ch]) << ch;
        EXPECT_EQ(afe.GetDlgItemText(2020), c.chroma);
        EXPECT_EQ(afe.GetDlgItemText(2021), "Auto Gain Control");
    }
}

} // namespace

} // namespace qmd_6634_extra_pages_test
