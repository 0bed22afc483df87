// The QMD6634's pages on a chip whose reads fail: a page writes no bit it
// did not read from the chip or the user did not choose, shows no byte
// nobody read, and one failed read is one report, not a read again on every
// tab.
#include "chips/QMD6634SheetFixture.h"
#include "platform/ScriptedUiServices.h"
#include "platform/UiServices.h"
#include "res/RegEditIds.h"

#include <QSlider>
#include <gtest/gtest.h>

#include <algorithm>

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

    // The drag writes the group 0x10-0x12 whole; Pr and Pb must be read
    // first, and that read fails: nothing is written.
    test.ui.AnswerErrorReport(kReportContinue);
    page.DragSlider(kYSlider, 61);
    EXPECT_EQ(Events(), Refused(0x10));
    EXPECT_EQ(Reports(), 2);
    EXPECT_EQ(Gains(), "86 19 B2");

    // Once the chip answers, the same drag reads what it keeps and writes.
    board.Faults().Clear();
    page.DragSlider(kYSlider, 62);
    EXPECT_EQ(Events(), Join({Rd(kDecoder, 0x10, 0x86), Rd(kDecoder, 0x12, 0xB2), W(0x10, 0x86), W(0x11, 0x3E),
                              W(0x12, 0xB2)}));
    EXPECT_EQ(Gains(), "86 3E B2");
    Close();
}

// A drag through many positions is one gesture: with the reads refused it
// brings one read and one report, not one for every position; the next
// drag is a gesture of its own and tries again.
TEST_F(QMD6634KnownBytesTest, ADragWithReadsRefusedIsOneReport)
{
    HoldGains(0x86, 0x19, 0xB2);
    RefuseReads();
    test.ui.AnswerTheRestByDefault();
    sheet->CreateModeless();
    sheet->SetActivePage(kComponentPage);
    Events();
    const long opening = Reports();
    CVidDecPage& page = *dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(kComponentPage));
    auto* slider = qobject_cast<QSlider*>(page.GetDlgItem(kYSlider));
    ASSERT_NE(slider, nullptr);
    slider->setSliderDown(true);
    for (int position = 1; position <= 10; ++position)
        slider->setSliderPosition(position);
    slider->setSliderDown(false);
    EXPECT_EQ(Events(), Refused(0x10));
    EXPECT_EQ(Reports() - opening, 1);
    // Nothing reached the chip: the page shows no value for Y.
    EXPECT_EQ(page.GetDlgItemText(1108), "");
    EXPECT_EQ(Gains(), "86 19 B2");

    page.DragSlider(kYSlider, 20);
    EXPECT_EQ(Events(), Refused(0x10));
    EXPECT_EQ(Reports() - opening, 2);
    Close();
}

TEST_F(QMD6634KnownBytesTest, OutputFormatWritesOnlyOverTheChipsOwnBitsOfRegister33)
{
    struct Case {
        const char* what;
        int refusals; // reads of 0x33 the chip refuses
        std::string sent;
        BYTE after;
        long reports;
    };
    const Case cases[] = {
        {"refused for good: nothing is written", CSimFaults::kForever, "S B8a 33n P", 0xE0, 2},
        {"refused once: read again, then written over the chip's bits", 1,
         Join({Rd(kDecoder, 0x33, 0xE0), W(0x33, 0xE3)}), 0xE3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        decoder->Poke(0x33, 0xE0);
        board.Faults().Clear();
        board.Faults().NackSubAddress(kDecoder, 0x33, c.refusals);
        const long before = Reports();
        test.ui.AnswerErrorReport(kReportContinue);
        if (c.reports == 2)
            test.ui.AnswerErrorReport(kReportContinue);
        sheet->CreateModeless();
        sheet->SetActivePage(kOutputPage);
        Events();
        CVidDecPage& page = *dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(kOutputPage));
        page.ChooseItem(kFormatList, 2);
        Apply();
        EXPECT_EQ(Events(), c.sent);
        EXPECT_EQ(decoder->Peek(0x33), c.after);
        EXPECT_EQ(Reports() - before, c.reports);
        Close();
    }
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
    // Shown as before the refused read, never as zeros.
    EXPECT_EQ(page.GetDlgItemText(1108), "128");
    // The drag's notifications are one move: one read, one report.
    test.ui.AnswerErrorReport(kReportContinue);
    page.DragSlider(kYSlider, 61);
    EXPECT_EQ(Events(), Refused(0x10));
    EXPECT_EQ(Reports(), 2);
    EXPECT_EQ(Gains(), "86 19 B2");
    // The move did not reach the chip: the page shows again what it
    // showed, and an Apply has nothing to send.
    EXPECT_EQ(page.GetDlgItemText(1108), "128");
    Apply();
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Reports(), 2);
    Close();
}

} // namespace
