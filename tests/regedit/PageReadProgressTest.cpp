// A property sheet's read of its chip on a slow bus: every gesture that reads
// (the opening, an activation, a tab's first showing, Read All) shows the
// progress window once the read has run for about a second, keeps the
// windows painting, and ends at Stop between two registers; nothing the
// progress window's events bring starts a second read inside the first, and
// a close asked meanwhile stops the read and closes after it. Each byte the
// chip sends takes 300 ms of the test's clock.
#include "regedit/BytesSheet.h"
#include "platform/UiServices.h"
#include "support/ChipClassSheet.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/PaintWatch.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace page_read_progress_test {

using bytes_sheet::kChip;
using bytes_sheet::kRegisters;
using bytes_sheet::kFirstBox;
using bytes_sheet::kChipBytes;
using bytes_sheet::CBytesPage;
using bytes_sheet::CBytesSheet;
using bytes_sheet::BytesFieldMap;
using bytes_sheet::BuildBytesDevice;

// The bus events of a read of registers first..last, each a transfer of its
// own, as the chip answers them.
std::string ReadEvents(int first, int last)
{
    std::string events;
    for (int reg = first; reg <= last; ++reg) {
        char text[48];
        std::snprintf(text, sizeof text, "S 88a %02Xa P S 89a %02Xn P", reg, kChipBytes[reg]);
        events += (events.empty() ? "" : " ") + std::string(text);
    }
    return events;
}

// The Stop of the progress window, when it shows.
void ClickStop()
{
    if (QWidget* progress = QApplication::activeModalWidget())
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
}

class PageReadProgressTest : public BusTest {
protected:
    PageReadProgressTest()
    {
        chip = AddChip(kChip);
        device = BuildBytesDevice(*chip, m_fieldMap);
        sheet = std::make_unique<CBytesSheet>(device.get());
        backdrop.resize(200, 100);
        backdrop.show();
    }
    void TearDown() override
    {
        sheet.reset();
        device.reset();
        BusTest::TearDown();
    }
    void Activate()
    {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(sheet->Window(), &event);
    }
    // From now on each byte the chip sends takes 300 ms (or `perByte`);
    // `inside` runs as the chip sends the byte of a register.
    void MakeSlow(std::function<void(BYTE sub)> inside = {},
                  std::chrono::milliseconds perByte = std::chrono::milliseconds(300))
    {
        chip->SetReadHook([this, inside, perByte](BYTE sub) -> std::optional<BYTE> {
            ++bytesSent;
            test.clock.Advance(perByte);
            if (inside)
                inside(sub);
            return std::nullopt;
        });
    }
    // The texts the progress window shows.
    static std::vector<std::string> ProgressTexts(QWidget* progress)
    {
        std::vector<std::string> texts{progress->windowTitle().toStdString()};
        for (const QLabel* label : progress->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts.push_back(label->text().toStdString());
        return texts;
    }

    CMainFrame frame;
    CLumbraView view{frame}; // "Auto-Update from Device" on
    QWidget backdrop;        // another window of the program, which goes on painting
    std::shared_ptr<CSimRegisterChip> chip;
    std::unique_ptr<CTestDevice> device;
    std::unique_ptr<CBytesSheet> sheet;
    int bytesSent = 0;

private:
    std::vector<DWORD> m_fieldMap = BytesFieldMap();
};

// Each gesture that reads: the progress window opens at the first step after
// a second, over a read still under way, and the windows paint meanwhile; a
// Stop given while register 04 is being read ends the read after that
// register: 05 is never sent, is not known, and its box is blank and greyed
// while the page names it. Read All then reads it all again.
TEST_F(PageReadProgressTest, EveryReadShowsItsProgressAndStopsBetweenTwoRegisters)
{
    const struct {
        const char* gesture;
        bool openFirst;
        std::function<void()> act;
        int page;
    } cases[] = {
        {"opening", false, [this] { sheet->CreateModeless(); }, 0},
        {"activation", true, [this] { Activate(); }, 0},
        {"tab switch", true, [this] { sheet->SetActivePage(1); }, 1},
        {"Read All", true, [this] { sheet->page0.ClickItem(IDC_READ_ALL); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        sheet->DestroyWindow();
        chip->SetReadHook({});
        if (c.openFirst)
            sheet->CreateModeless();
        Events();
        bytesSent = 0;
        int shownAfter = -1;
        int paintedAfter = -1;
        std::vector<std::string> shown;
        CPaintWatch painted([&] {
            if (paintedAfter < 0)
                paintedAfter = bytesSent;
        });
        backdrop.installEventFilter(&painted);
        backdrop.update();
        QTimer watch; // runs only when the read lets the event loop run
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* progress = QApplication::activeModalWidget();
            if (progress && shownAfter < 0) {
                shownAfter = bytesSent;
                shown = ProgressTexts(progress);
            }
        });
        watch.start(0);
        MakeSlow([](BYTE sub) {
            if (sub == 0x04)
                ClickStop();
        });
        c.act();
        watch.stop();
        backdrop.removeEventFilter(&painted);

        EXPECT_EQ(shownAfter, 4); // 1.2 s
        EXPECT_EQ(shown, (std::vector<std::string>{"Slow Sheet", "Register 4 of 6"}));
        EXPECT_GE(paintedAfter, 0);
        EXPECT_LT(paintedAfter, kRegisters);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(Events(), ReadEvents(0, 4));
        CDataXfer* bank = device->GetDataXfer();
        EXPECT_TRUE(bank->IsRegisterKnown(4));
        EXPECT_FALSE(bank->IsRegisterKnown(5));
        CBytesPage& page = c.page == 0 ? sheet->page0 : sheet->page1;
        EXPECT_EQ(page.GetDlgItemText(kFirstBox + 0), "64");
        EXPECT_EQ(page.GetDlgItemText(kFirstBox + 5), "");
        EXPECT_FALSE(page.IsDlgItemEnabled(kFirstBox + 5));
        ASSERT_NE(page.GreyedNote(), nullptr);
        EXPECT_TRUE(page.ShowsGreyedNote());
        EXPECT_EQ(page.GreyedNote()->text().toStdString(),
                  "0x05 was not read, the read was stopped: greyed controls depend on it; Read All reads it");

        chip->SetReadHook({});
        page.ClickItem(IDC_READ_ALL);
        EXPECT_EQ(Events(), ReadEvents(0, 5));
        EXPECT_TRUE(bank->IsRegisterKnown(5));
        EXPECT_EQ(page.GetDlgItemText(kFirstBox + 5), "1");
        EXPECT_TRUE(page.IsDlgItemEnabled(kFirstBox + 5));
        EXPECT_FALSE(page.ShowsGreyedNote());
    }
}

// The page's line after a stopped read says the registers it did not reach
// were not read, the read was stopped; a register the chip refused before
// the Stop is still one that could not be read, in the same line. Many
// registers not reached are counted. Read All brings them all back.
TEST_F(PageReadProgressTest, AStoppedReadsLineNamesWhatItDidNotReachApartFromWhatWasRefused)
{
    // The progress window, and its Stop, comes after about a second: the
    // slower the chip, the sooner in the read.
    const struct {
        const char* what;
        int refused; // -1: none
        std::chrono::milliseconds perByte;
        BYTE stopAt;
        std::string events;
        std::string line;
    } cases[] = {
        {"stop alone", -1, std::chrono::milliseconds(600), 0x02, ReadEvents(0, 2),
         "0x03, 0x04, 0x05 were not read, the read was stopped: greyed controls depend on them; Read All reads "
         "them"},
        {"stop after the first second", -1, std::chrono::milliseconds(1100), 0x01, ReadEvents(0, 1),
         "0x02, 0x03, 0x04, 0x05 were not read, the read was stopped: greyed controls depend on them; Read All "
         "reads them"},
        {"refusal, then stop", 0x02, std::chrono::milliseconds(600), 0x03,
         ReadEvents(0, 1) + " S 88a 02n P " + ReadEvents(3, 3),
         "0x02 could not be read and 0x04, 0x05 were not read, the read was stopped: greyed controls depend on "
         "them; Read All reads them"},
    };
    sheet->CreateModeless();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chip->SetReadHook({});
        board.Faults().Clear();
        sheet->page0.ClickItem(IDC_READ_ALL);
        Events();
        ASSERT_FALSE(sheet->page0.ShowsGreyedNote());
        if (c.refused >= 0) {
            board.Faults().NackSubAddress(kChip, static_cast<BYTE>(c.refused), 1);
            test.ui.AnswerErrorReport(kReportContinue);
        }
        const BYTE stopAt = c.stopAt;
        MakeSlow(
            [stopAt](BYTE sub) {
                if (sub == stopAt)
                    ClickStop();
            },
            c.perByte);
        sheet->page0.ClickItem(IDC_READ_ALL);
        EXPECT_EQ(Events(), c.events);
        EXPECT_TRUE(sheet->page0.ShowsGreyedNote());
        EXPECT_EQ(sheet->page0.GreyedNote()->text().toStdString(), c.line);
        // The other page, shown after the stopped read, says the same.
        EXPECT_EQ(sheet->page1.GreyedNoteText(), c.line);

        chip->SetReadHook({});
        sheet->page0.ClickItem(IDC_READ_ALL);
        EXPECT_EQ(Events(), ReadEvents(0, 5));
        EXPECT_FALSE(sheet->page0.ShowsGreyedNote());
    }
    // More than four not reached are counted.
    for (DWORD reg = 1; reg < kRegisters; ++reg)
        device->GetDataXfer()->LeaveUnreadByStop(reg);
    sheet->page0.ShowShadow();
    EXPECT_EQ(sheet->page0.GreyedNote()->text().toStdString(),
              "5 registers were not read, the read was stopped: greyed controls depend on them; Read All reads them");
    test.ExpectScriptDone();
}

// A decoder's sheet opening on a slow bus, stopped while it reads the direct
// bank: the indirect bank, never reached, was not read either, and the line
// counts every register the Stop left, none as one that could not be read.
class PageReadStopBeforeIndirectTest : public BusTest {
protected:
    void TearDown() override
    {
        manager.reset();
        BusTest::TearDown();
    }
    CMainFrame frame;
    CLumbraView view{frame};
    std::unique_ptr<CPlacingManager> manager;
};

TEST_F(PageReadStopBeforeIndirectTest, TheIndirectBankAStopLeftIsNotReadNotRefused)
{
    const CChipClassCase* chip = std::find_if(std::begin(kChipClassCases), std::end(kChipClassCases),
                                              [](const CChipClassCase& c) { return std::string(c.name) == "QMD2281"; });
    ASSERT_NE(chip, std::end(kChipClassCases));
    CMySheet* sheet = nullptr;
    manager = BuildChipClassSheet(test, board, *chip, nullptr, sheet);
    ASSERT_NE(sheet, nullptr);
    CMyPage& page = *sheet->GetPageByIndex(0);
    CDataXfer* direct = page.GetDevice()->GetDataXfer();
    CDataXfer* indirect = page.GetDevice()->GetIndDataXfer();
    ASSERT_TRUE(page.GetDevice()->HasIndirect());
    // Each register of the direct bank takes some tens of milliseconds: the
    // progress window comes well before its end, and is stopped at once.
    board.SetAccessCost(std::chrono::microseconds(100));
    bool stopped = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != nullptr && !stopped) {
            stopped = true;
            ClickStop();
        }
    });
    watch.start(0);
    sheet->CreateModeless();
    watch.stop();
    board.SetAccessCost(std::chrono::nanoseconds(0));
    ASSERT_TRUE(stopped);

    std::size_t unread = 0;
    bool directReached = false;
    for (CDataXfer* bank : {direct, indirect})
        for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg) {
            if (!bank->IsRegisterAccessible(reg, kRegReadable))
                continue;
            directReached = directReached || (bank == direct && bank->IsRegisterKnown(reg));
            if (bank == indirect) {
                EXPECT_TRUE(bank->IsRegisterUnreadByStop(reg)) << "indirect " << reg;
            }
            if (!bank->IsRegisterKnown(reg)) {
                EXPECT_TRUE(bank->IsRegisterUnreadByStop(reg)) << reg;
                ++unread;
            }
        }
    EXPECT_TRUE(directReached);
    EXPECT_EQ(page.GreyedNote()->text().toStdString(),
              std::to_string(unread)
                  + " registers were not read, the read was stopped: greyed controls depend on them; Read All "
                    "reads them");
    sheet->ClickButton(IDC_SHEET_CANCEL);
}

// While the read runs, whatever its windows' events bring starts no read
// inside it: another activation, Read All on either page, a tab switch, and
// the activation a report's closing brings. The tab turned meanwhile is
// shown (and read) once the read is over; the activation the progress
// window's closing brings reads nothing, the next one reads. A read past a
// refused register goes on to its end with its one report.
TEST_F(PageReadProgressTest, NothingStartsASecondReadInsideARunningOne)
{
    sheet->CreateModeless();
    Events();
    const auto everyOtherRead = [this] {
        Activate();
        sheet->page0.ClickItem(IDC_READ_ALL);
        sheet->page1.ClickItem(IDC_READ_ALL);
        sheet->SetActivePage(1);
    };
    bool progressSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() && !progressSeen) {
            progressSeen = true;
            everyOtherRead();
        }
    });
    watch.start(0);
    MakeSlow();
    sheet->page0.ClickItem(IDC_READ_ALL);
    watch.stop();
    EXPECT_TRUE(progressSeen);
    EXPECT_EQ(Events(), ReadEvents(0, 5));
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    chip->SetReadHook({});
    QApplication::processEvents(); // the tab turned meanwhile
    EXPECT_EQ(Events(), ReadEvents(0, 5));
    Activate(); // the progress window's closing
    EXPECT_EQ(Events(), "");
    QEvent leave(QEvent::WindowDeactivate);
    QApplication::sendEvent(sheet->Window(), &leave);
    Activate();
    EXPECT_EQ(Events(), ReadEvents(0, 5));

    board.Faults().NackSubAddress(kChip, 0x02, 1);
    test.ui.AnswerErrorReport(kReportContinue, false, everyOtherRead);
    sheet->page1.ClickItem(IDC_READ_ALL);
    EXPECT_EQ(Events(), ReadEvents(0, 1) + " S 88a 02n P " + ReadEvents(3, 5));
    EXPECT_EQ(test.ui.PendingAnswers(), 0u);
    EXPECT_EQ(test.ui.ShownSoFar().size(), 1u);
    QApplication::processEvents();
    EXPECT_EQ(Events(), "");
}

// A clock held past its time-out in the middle of a slow read ends the read
// there with its one notice: nothing more is sent, no progress window opens
// after it, and nothing the read did not bring is known.
TEST_F(PageReadProgressTest, AHeldClockEndsTheReadWithItsNoticeAlone)
{
    using namespace std::chrono_literals;
    sheet->CreateModeless();
    Events();
    bool progressSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        progressSeen = progressSeen || QApplication::activeModalWidget() != nullptr;
    });
    watch.start(0);
    MakeSlow();
    board.SetAccessCost(1ms);
    board.Faults().FaultAtMessage(3, SimMessageFault::HoldClock, 0, CI2CBus::kClockStretchTimeout + 500ms);
    test.ui.AnswerErrorReport(kReportContinue);
    const std::size_t shownBefore = test.ui.TextsSoFar().size();
    sheet->page0.ClickItem(IDC_READ_ALL);
    watch.stop();
    EXPECT_EQ(Events(), ReadEvents(0, 0) + " S 88a 01a P S 89a 85n");
    EXPECT_FALSE(progressSeen);
    EXPECT_EQ(test.ui.TextsSoFar().size() - shownBefore, 1u);
    for (DWORD reg = 1; reg < kRegisters; ++reg)
        EXPECT_FALSE(device->GetDataXfer()->IsRegisterKnown(reg)) << reg;
}

// Cancel while the read runs: the read stops at its next step and the window
// closes once the read and the gesture around it are over, also when the
// read is the opening's own.
TEST_F(PageReadProgressTest, CancelDuringAReadStopsItThenCloses)
{
    for (const bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "opening" : "Read All");
        if (!opening)
            sheet->CreateModeless();
        Events();
        MakeSlow([this](BYTE sub) {
            if (sub == 0x02)
                sheet->ClickButton(IDC_SHEET_CANCEL);
        });
        if (opening)
            sheet->CreateModeless();
        else
            sheet->page0.ClickItem(IDC_READ_ALL);
        EXPECT_EQ(Events(), ReadEvents(0, 2));
        EXPECT_TRUE(sheet->IsOpen()); // not under the page code on its way out
        QApplication::processEvents();
        EXPECT_FALSE(sheet->IsOpen());
        EXPECT_FALSE(sheet->page0.IsCreated());
        chip->SetReadHook({});
        // The next opening reads again.
        sheet->CreateModeless();
        EXPECT_EQ(Events(), ReadEvents(0, 5));
        sheet->DestroyWindow();
    }
}

} // namespace page_read_progress_test
