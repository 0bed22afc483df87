// The QMD6634's pages on a chip whose reads fail: a page greys what it did
// not read and writes nothing of it, shows no byte nobody read, and one
// failed read is one report, not a read again on every tab.
#include "chips/QMD6634SheetFixture.h"
#include "platform/ScriptedUiServices.h"
#include "platform/UiServices.h"
#include "res/RegEditIds.h"

#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class QMD6634KnownBytesTest : public QMD6634SheetTest {
protected:
    static constexpr int kComponentPage = 11;
    static constexpr int kOutputPage = 6;
    static constexpr int kYSlider = 1038;
    static constexpr int kFormatList = 1054;

    // The decoder refuses every read from now on (its read address goes
    // unacknowledged); writes still go through.
    void RefuseReads() { board.Faults().NackAt(kDecoder, SimPhase::AddressRead); }
    // I2C error reports shown so far.
    long Reports() const
    {
        const auto shown = test.ui.ShownSoFar();
        return std::count_if(shown.begin(), shown.end(), [](const CScriptedUiServices::Shown& s) {
            return s.kind == CScriptedUiServices::Kind::ErrorReport;
        });
    }
    void HoldGains(BYTE pr, BYTE y, BYTE pb)
    {
        decoder->Poke(0x10, pr);
        decoder->Poke(0x11, y);
        decoder->Poke(0x12, pb);
    }
    std::string Gains() const
    {
        return FormatBytes({decoder->Peek(0x10), decoder->Peek(0x11), decoder->Peek(0x12)});
    }
    static std::string FormatBytes(std::initializer_list<BYTE> bytes)
    {
        std::string text;
        for (BYTE b : bytes) {
            char part[4];
            std::snprintf(part, sizeof part, "%02X", b);
            text += (text.empty() ? "" : " ") + std::string(part);
        }
        return text;
    }
    // The sheet opened on `page` over a chip that holds `value` in 0x33
    // and refuses the opening's read of it: one report.
    CVidDecPage& OpenWith33Refused(BYTE value, int page)
    {
        decoder->Poke(0x33, value);
        board.Faults().NackSubAddress(kDecoder, 0x33, 1);
        test.ui.AnswerErrorReport(kReportContinue);
        sheet->CreateModeless();
        sheet->SetActivePage(page);
        Events();
        EXPECT_EQ(Reports(), 1);
        return *dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(page));
    }
    // The read of one register, refused at the read address.
    static std::string Refused(BYTE sub)
    {
        char text[40];
        std::snprintf(text, sizeof text, "S %02Xa %02Xa P S %02Xn P", kDecoder, sub, kDecoder + 1);
        return text;
    }
};

TEST_F(QMD6634KnownBytesTest, AllReadsRefusedTheGainDragWritesNothingAndThePageShowsNoReading)
{
    HoldGains(0x86, 0x19, 0xB2);
    RefuseReads();
    // Opening the sheet reads the chip once: one report, and no page reads
    // again when shown.
    test.ui.AnswerErrorReport(kReportContinue);
    sheet->CreateModeless();
    Events();
    EXPECT_EQ(Reports(), 1);
    for (int page : {1, 6, kComponentPage}) {
        sheet->SetActivePage(page);
        EXPECT_EQ(Events(), "");
    }
    // Nor does the activation that the report's closing brings ("Auto-Update
    // from Device" is on).
    sheet->OnActivate(WA_INACTIVE);
    sheet->OnActivate(WA_ACTIVE);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Reports(), 1);
    CVidDecPage& page = *dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(kComponentPage));
    // Nobody read Y, Pb and Pr: no value is shown for them.
    for (int edit : {1108, 1112, 1115})
        EXPECT_EQ(page.GetDlgItemText(edit), "") << edit;

    // The page could not read its bytes: its controls are greyed, and the
    // drag reaches nothing.
    EXPECT_TRUE(page.ShowsGreyedNote());
    page.DragSlider(kYSlider, 61);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(Gains(), "86 19 B2");

    // Once the chip answers, Read All brings the controls back, and the
    // drag writes the group 0x10-0x12 whole over what the chip holds.
    board.Faults().Clear();
    page.ClickItem(IDC_READ_ALL);
    Events();
    page.DragSlider(kYSlider, 62);
    EXPECT_EQ(Events(), Join({W(0x10, 0x86), W(0x11, 0x3E), W(0x12, 0xB2)}));
    EXPECT_EQ(Gains(), "86 3E B2");
    Close();
}

// A refused read of 0x33 greys the page: the choice writes nothing until a
// Read All the chip answers, and then only over the chip's own bits.
TEST_F(QMD6634KnownBytesTest, OutputFormatWritesOnlyOverTheChipsOwnBitsOfRegister33)
{
    CVidDecPage& page = OpenWith33Refused(0xE0, kOutputPage);
    page.ChooseItem(kFormatList, 2);
    Apply();
    EXPECT_EQ(Events(), "");
    page.ClickItem(IDC_READ_ALL);
    Events();
    page.ChooseItem(kFormatList, 2);
    Apply();
    EXPECT_EQ(Events(), W(0x33, 0xE3));
    EXPECT_EQ(decoder->Peek(0x33), 0xE3);
    EXPECT_EQ(Reports(), 1);
    Close();
}

// The opening's read goes on past a refused 0x33: what it read shows the
// chip's values, and the gains, which need no register it did not read,
// stay live; the output format, which 0x33 decides, shows nothing, greyed.
// Read All brings the page back whole.
TEST_F(QMD6634KnownBytesTest, AReadStoppedShowsWhatItReadAndBlanksTheRest)
{
    HoldGains(0x80, 0x80, 0x80);
    CVidDecPage& component = OpenWith33Refused(0xE3, kComponentPage);
    for (int edit : {1108, 1112, 1115})
        EXPECT_EQ(component.GetDlgItemText(edit), "128") << edit;
    EXPECT_TRUE(component.IsDlgItemEnabled(kYSlider));
    EXPECT_FALSE(component.ShowsGreyedNote());
    sheet->SetActivePage(kOutputPage);
    CVidDecPage& output = *dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(kOutputPage));
    EXPECT_EQ(output.GetCurSel(kFormatList), -1);
    EXPECT_FALSE(output.IsDlgItemEnabled(kFormatList));
    EXPECT_EQ(Events(), "");

    output.ClickItem(IDC_READ_ALL);
    Events();
    EXPECT_EQ(output.GetCurSel(kFormatList), 2);
    EXPECT_TRUE(output.IsDlgItemEnabled(kFormatList));
    EXPECT_FALSE(output.ShowsGreyedNote());
    EXPECT_EQ(Reports(), 1);
    Close();
}

TEST_F(QMD6634KnownBytesTest, ARefusedReadAllLeavesNoStaleByteToWriteOverTheChipsNewOnes)
{
    HoldGains(0x80, 0x80, 0x80);
    CVidDecPage& page = Open(kComponentPage);
    EXPECT_EQ(page.GetDlgItemText(1108), "128");
    // The chip changes behind the page; the Read All that would show it is
    // refused.
    HoldGains(0x86, 0x19, 0xB2);
    RefuseReads();
    test.ui.AnswerErrorReport(kReportContinue);
    page.ClickItem(IDC_READ_ALL);
    EXPECT_EQ(Reports(), 1);
    Events();
    // Nothing known: shown as nothing, never as before nor as zeros, and
    // greyed; the drag and an Apply send nothing.
    EXPECT_EQ(page.GetDlgItemText(1108), "");
    page.DragSlider(kYSlider, 61);
    Apply();
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(Gains(), "86 19 B2");
    Close();
}

// One register not known greys only the controls that depend on it: the
// output format (0x33) waits and shows nothing, while the gains on another
// page stay live and a drag writes what it writes on a page that read the
// chip. Finding that sends nothing.
TEST_F(QMD6634KnownBytesTest, OneUnknownRegisterGreysOnlyTheControlsThatDependOnIt)
{
    HoldGains(0x80, 0x80, 0x80);
    decoder->Poke(0x33, 0xE3);
    CVidDecPage& component = Open(kComponentPage);
    component.DragSlider(kYSlider, 61);
    const std::string reference = Events();
    ASSERT_NE(reference, "");
    Close();
    Events();

    HoldGains(0x80, 0x80, 0x80);
    CVidDecPage& page = Open(kComponentPage);
    MakeUnknown(page, 0x33);
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(page.IsDlgItemEnabled(kYSlider));
    EXPECT_EQ(page.GetDlgItemText(1108), "128");
    page.DragSlider(kYSlider, 61);
    EXPECT_EQ(Events(), reference);
    EXPECT_EQ(Reports(), 0);

    // The output page, shown over the same shadow: its format list follows
    // 0x33.
    sheet->SetActivePage(kOutputPage);
    Events();
    CVidDecPage& output = *dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(kOutputPage));
    MakeUnknown(output, 0x33);
    EXPECT_EQ(Events(), "");
    EXPECT_FALSE(output.IsDlgItemEnabled(kFormatList));
    EXPECT_EQ(output.GetCurSel(kFormatList), -1);
    EXPECT_TRUE(output.ShowsGreyedNote());
    // Read All brings it back.
    output.ClickItem(IDC_READ_ALL);
    Events();
    EXPECT_TRUE(output.IsDlgItemEnabled(kFormatList));
    EXPECT_EQ(output.GetCurSel(kFormatList), 2);
    EXPECT_FALSE(output.ShowsGreyedNote());
    Close();
}

// With every read refused the AFE Gain page shows no mode it did not read:
// neither chroma radio is set from the luma byte nobody read, and no slider
// shows a place (no handle) or a value.
TEST_F(QMD6634KnownBytesTest, AllReadsRefusedTheAfeGainPageShowsNoModeNorPlace)
{
    constexpr int kAfeGainPage = 12;
    RefuseReads();
    test.ui.AnswerErrorReport(kReportContinue);
    sheet->CreateModeless();
    sheet->SetActivePage(kAfeGainPage);
    Events();
    CMyPage& page = *sheet->GetPageByIndex(kAfeGainPage);
    for (int radio : {1796, 1797, 1798, 1799})
        EXPECT_FALSE(page.IsDlgButtonChecked(radio)) << radio;
    int sliders = 0;
    for (int id : page.ControlIds()) {
        auto* slider = qobject_cast<QSlider*>(page.GetDlgItem(id));
        if (slider == nullptr || !page.IsDlgItemVisible(id))
            continue;
        ++sliders;
        EXPECT_FALSE(page.IsDlgItemEnabled(id)) << id;
        EXPECT_TRUE(slider->property(CMyPage::kNoPlaceProperty).toBool()) << id;
    }
    EXPECT_GT(sliders, 0);
    // Once the chip answers, the handles come back with the readings.
    board.Faults().Clear();
    page.ClickItem(IDC_READ_ALL);
    Events();
    for (int id : page.ControlIds()) {
        if (auto* slider = qobject_cast<QSlider*>(page.GetDlgItem(id)); slider && page.IsDlgItemVisible(id)) {
            EXPECT_FALSE(slider->property(CMyPage::kNoPlaceProperty).toBool()) << id;
        }
    }
    EXPECT_TRUE(page.IsDlgButtonChecked(1798) || page.IsDlgButtonChecked(1799));
    Close();
}

// A sub-address that never answers costs only its own register: each read
// of the page goes on past it (one report each), every other register of
// both banks is known, and the line over the page names it where it is seen
// without scrolling. Once the chip answers, Read All leaves nothing unknown.
TEST_F(QMD6634KnownBytesTest, ARegisterThatNeverAnswersIsTheOnlyOneUnknown)
{
    const auto unknown = [this] {
        std::vector<std::string> names;
        for (CDataXfer* bank : {device->GetDataXfer(), device->GetIndDataXfer()})
            for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg)
                if (bank->IsRegisterAccessible(reg, kRegReadable) && !bank->IsRegisterKnown(reg))
                    names.push_back((bank == device->GetDataXfer() ? "" : "indirect ") + std::to_string(reg));
        return names;
    };
    decoder->Poke(0x33, 0xE3);
    board.Faults().NackSubAddress(kDecoder, 0x33);
    test.ui.AnswerErrorReport(kReportContinue);
    sheet->CreateModeless();
    sheet->SetActivePage(kOutputPage);
    const std::string opening = Events();
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(unknown(), std::vector<std::string>{"51"});
    // The read went on past 0x33 and into the indirect bank.
    const size_t refused = opening.find("S B8a 33n P");
    ASSERT_NE(refused, std::string::npos) << opening;
    EXPECT_NE(opening.find("S B9a", refused), std::string::npos) << opening;
    CVidDecPage& output = *dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(kOutputPage));
    EXPECT_FALSE(output.IsDlgItemEnabled(kFormatList));
    ASSERT_TRUE(output.ShowsGreyedNote());
    QLabel* note = output.GreyedNote();
    EXPECT_EQ(note->text().toStdString(),
              "0x33 could not be read: greyed controls depend on it; Read All reads it again");
    EXPECT_TRUE(note->isVisible());
    for (QWidget* up = note->parentWidget(); up != nullptr; up = up->parentWidget())
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(up), nullptr) << "scrolled with the page";
    EXPECT_TRUE(sheet->Window()->rect().contains(QRect(note->mapTo(sheet->Window(), QPoint(0, 0)), note->size())));

    // Read All, the register still silent: one report each, and again only
    // 0x33 unknown.
    for (int time = 2; time <= 3; ++time) {
        test.ui.AnswerErrorReport(kReportContinue);
        output.ClickItem(IDC_READ_ALL);
        Events();
        EXPECT_EQ(Reports(), time);
        EXPECT_EQ(unknown(), std::vector<std::string>{"51"});
    }

    board.Faults().Clear();
    output.ClickItem(IDC_READ_ALL);
    Events();
    EXPECT_EQ(unknown(), std::vector<std::string>{});
    EXPECT_EQ(output.GetCurSel(kFormatList), 2);
    EXPECT_TRUE(output.IsDlgItemEnabled(kFormatList));
    EXPECT_FALSE(output.ShowsGreyedNote());
    EXPECT_EQ(Reports(), 3);
    Close();
}

} // namespace
