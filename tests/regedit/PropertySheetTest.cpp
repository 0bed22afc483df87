// The property-page framework on the simulated module, with a small sheet of
// two pages whose controls are bound to bit fields: when the chip is read,
// what an apply writes, the sheet's buttons and activation, and the control
// helpers pages use.
#include "common/DataExchange.h"
#include "common/ScrollCodes.h"
#include "common/UpDownCtrl.h"
#include "device/DeviceFixture.h"
#include "device/RegStatusBit.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "regedit/SheetTabs.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/UnknownIdWatch.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr BYTE kChip = 0x88;
constexpr int kSlider = 100;
constexpr int kSpin = 101;
constexpr int kSpinEdit = 102;
constexpr int kCombo = 103;
constexpr int kToggle = 104;
constexpr int kValueText = 105;

const CDialogTemplate kPageTemplate = {
    9001,
    "Test Page",
    {
        {.id = kSlider, .kind = CtlKind::Slider, .row = 0},
        {.id = kValueText, .kind = CtlKind::Static, .row = 0},
        {.id = kSpinEdit, .kind = CtlKind::Edit, .row = 1},
        {.id = kSpin, .kind = CtlKind::UpDown, .flags = kVertical, .row = 1, .buddy = kSpinEdit},
        {.id = kCombo, .kind = CtlKind::ComboBox, .flags = kDropList, .row = 2},
        {.id = kToggle, .kind = CtlKind::PushButton, .caption = "Disabled", .row = 3},
        {.id = IDC_READ_ALL, .kind = CtlKind::PushButton, .caption = "Read All", .row = 4},
    },
};

const char* const kModes[] = {"Off", "Slow", "Fast"};

// Each page binds four fields from its base: the slider is a whole register,
// the spin the low nibble of the next, the toggle its top bit, the combo a
// register of the group 04..05.
class CTestPage : public CMyPage {
public:
    CTestPage(CDevice* device, DWORD index, CMySheet* sheet, DWORD fieldBase, const std::string& caption = {})
        : CMyPage(kPageTemplate, device, index, sheet, caption), m_base(fieldBase)
    {
        OnScroll(kSlider, [this](int code, int) {
            if (code == SB_ENDSCROLL)
                ApplyToDevice();
        });
        OnScroll(kSpin, [this](int code, int) {
            if (code == SB_ENDSCROLL)
                ApplyToDevice();
        });
        OnSelChange(kCombo, [this] { ApplyToDevice(); });
        OnClicked(kToggle, [this] {
            toggle = !toggle;
            SetToggleText(kToggle, toggle, "Enabled", "Disabled");
            ApplyToDevice();
        });
        OnClicked(IDC_READ_ALL, [this] { RefreshFromDevice(); });
    }

    void UpdateFields() override
    {
        m_bank0->SetField(m_base, static_cast<DWORD>(slider));
        m_bank0->SetField(m_base + 1, spin);
        m_bank0->SetField(m_base + 2, toggle ? 1 : 0);
        m_bank0->SetField(m_base + 3, static_cast<DWORD>(combo));
    }
    void UpdateControls() override
    {
        slider = static_cast<int>(m_bank0->GetField(m_base));
        spin = m_bank0->GetField(m_base + 1);
        toggle = m_bank0->GetField(m_base + 2) != 0;
        combo = static_cast<int>(m_bank0->GetField(m_base + 3));
        ++loads;
    }
    bool ExchangeData(bool save) override { return UpdateData(save); }

    int slider = 0;
    DWORD spin = 0;
    bool toggle = false;
    int combo = 0;
    int loads = 0;

protected:
    bool OnInitDialog() override
    {
        SetSliderRange(kSlider, 0, 255, kSpinEdit, 3);
        SetSpinRange(kSpin, 0, 15, kSpinEdit, 2);
        return CMyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_SliderPos(this, pDX, kSlider, &slider);
        DDX_SpinPos(this, pDX, kSpin, &spin);
        DDX_ToggleText(this, pDX, kToggle, &toggle, "Enabled", "Disabled");
        DDX_CBIndex(pDX, kCombo, combo);
    }

private:
    DWORD m_base;
};

class CTestSheet : public CMySheet {
public:
    explicit CTestSheet(CDevice* device)
        : CMySheet(device, 2, "Test Sheet", 2, nullptr), page0(device, 0, this, 0), page1(device, 1, this, 10, "Second")
    {
        AddPage(&page0);
        AddPage(&page1);
    }
    CTestPage page0;
    CTestPage page1;
};

// The chip side of the pages: which page set-ups and refreshes ran, and the
// combo boxes it fills as a chip class does.
class CPageDevice : public CTestDevice {
public:
    using CTestDevice::CTestDevice;
    void InitPropPage(DWORD pageIndex) override
    {
        calls.push_back("init " + std::to_string(pageIndex));
        if (CMyPage* page = sheet ? sheet->GetPageByIndex(pageIndex) : nullptr)
            page->FillComboBox(kCombo, kModes, 3, 0);
    }
    void UpdateRegsFromPage(CDataXfer*) override { calls.push_back("apply"); }
    void UpdatePageFromRegs(CDataXfer*) override { calls.push_back("refresh"); }

    CMySheet* sheet = nullptr;
    std::vector<std::string> calls;
};

// Registers 00..05 read/write, 04..05 one group; fields as the pages bind them.
void PageMap(CTestDevice& d)
{
    d.Define(0x00, 0x03, kRegReadable | kRegWritable);
    d.Define(0x04, 0x05, kRegReadable | kRegWritable, kBankDirect, 0xFF, 0);
}

std::vector<DWORD> FieldMap()
{
    std::vector<DWORD> words;
    auto row = [&words](DWORD field, DWORD width, DWORD reg, DWORD pos) {
        words.insert(words.end(), {1, field, 0, width, reg, pos});
    };
    for (DWORD base : {0u, 10u}) {
        const DWORD reg = base == 0 ? 0 : 2;
        row(base, 8, reg, 0);
        row(base + 1, 4, reg + 1, 0);
        row(base + 2, 1, reg + 1, 7);
        row(base + 3, 8, base == 0 ? 4 : 5, 0);
    }
    words.insert(words.end(), {0xFFFFFFFF, 0xFFFFFFFF, 0, 8, 0, 0});
    return words;
}

class PropertySheetTest : public BusTest {
protected:
    PropertySheetTest()
    {
        chip = AddChip(kChip);
        device = BuildDevice<CPageDevice>(kFamilyPrototype, kChip, PageMap);
        device->GetDataXfer()->SetFieldMap(m_fieldMap.data());
        sheet = std::make_unique<CTestSheet>(device.get());
        device->sheet = sheet.get();
        for (auto [sub, value] : {std::pair<BYTE, BYTE>{0, 0x40}, {1, 0x85}, {2, 0x10}, {3, 0x03}, {4, 2}, {5, 1}})
            chip->SetRegister(sub, value);
    }
    void TearDown() override
    {
        EXPECT_EQ(unknownIds.Seen(), std::vector<std::string>{});
        sheet.reset();
        device.reset();
        BusTest::TearDown();
    }
    void Send(QEvent::Type type)
    {
        QEvent event(type);
        QApplication::sendEvent(sheet->Window(), &event);
    }

    static constexpr const char* kReadAll = "S 88a 00a P S 89a 40a 85a 10a 03a 02a 01n P";
    std::shared_ptr<CSimRegisterChip> chip;
    std::unique_ptr<CPageDevice> device;
    std::unique_ptr<CTestSheet> sheet;
    CUnknownIdWatch unknownIds;

private:
    std::vector<DWORD> m_fieldMap = FieldMap();
};

// Opening builds every page, so that the window opens at the size of its
// largest page, and reads the chip once; each page reads it again when it is
// first shown and on every later visit.
TEST_F(PropertySheetTest, CreatingReadsOnceAndEachLaterVisitReadsAgain)
{
    CTestPage& page = sheet->page0;
    EXPECT_FALSE(page.IsCreated());
    ASSERT_TRUE(sheet->CreateModeless());
    EXPECT_EQ(Events(), kReadAll);
    // Each showing ends with the store the pages make with nothing changed.
    EXPECT_EQ(device->calls, (std::vector<std::string>{"refresh", "apply", "init 0", "refresh", "apply", "init 1", "apply"}));
    EXPECT_EQ(page.GetPos(kSlider), 0x40);
    EXPECT_EQ(page.GetPos(kSpin), 5);
    EXPECT_EQ(page.GetDlgItemText(kToggle), "Enabled");
    EXPECT_EQ(page.GetCurSel(kCombo), 2);
    auto* tabs = sheet->Window()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), "Test Page"); // the template's caption
    EXPECT_EQ(tabs->tabText(1), "Second");
    EXPECT_TRUE(sheet->page1.IsCreated()); // not shown yet, its members loaded
    EXPECT_EQ(sheet->page1.slider, 0x10);

    sheet->SetActivePage(1);
    EXPECT_EQ(Events(), kReadAll); // the second page's first showing
    EXPECT_EQ(sheet->page1.GetPos(kSlider), 0x10);
    sheet->SetActivePage(0);
    EXPECT_EQ(Events(), kReadAll); // back again: read again
    page.ClickItem(IDC_READ_ALL);
    EXPECT_EQ(Events(), kReadAll);
}

TEST_F(PropertySheetTest, ApplyWritesOnlyWhatChangedAndDoesNotReadBack)
{
    sheet->CreateModeless();
    CTestPage& page = sheet->page0;
    Events();
    sheet->ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), ""); // nothing changed

    const struct {
        const char* what;
        std::function<void()> act;
        const char* events;
    } cases[] = {
        {"slide", [&] { page.DragSlider(kSlider, 0x41); }, "S 88a 00a 41a P"},
        {"spin", [&] { page.StepUpDown(kSpin, 1); }, "S 88a 01a 86a P"},
        {"toggle", [&] { page.ClickItem(kToggle); }, "S 88a 01a 06a P"},
        // A register of a group goes with the whole group.
        {"choose", [&] { page.ChooseItem(kCombo, 1); }, "S 88a 04a 01a 01a P"},
        {"choose the same", [&] { page.ChooseItem(kCombo, 1); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(Events(), c.events);
    }
    EXPECT_EQ(page.GetDlgItemText(kToggle), "Disabled");
    EXPECT_EQ(chip->GetRegister(0x01), 0x06);

    // Another page's members reach the chip with this page's apply.
    sheet->page1.slider = 0x22;
    sheet->ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "S 88a 02a 22a P");
    EXPECT_TRUE(device->indirectCalls.empty()); // no indirect bank: never touched
}

TEST_F(PropertySheetTest, OkAppliesAndClosesCancelJustCloses)
{
    CMainFrame frame;
    sheet->CreateModeless();
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
    EXPECT_EQ(frame.GetWindowList().GetTitle(0), "Test Sheet");
    Events();
    sheet->page0.TypeText(kSpinEdit, "9"); // typed, not yet taken over
    sheet->page0.SetPos(kSpin, 9);
    sheet->ClickButton(IDC_SHEET_OK);
    EXPECT_EQ(Events(), "S 88a 01a 89a P");
    EXPECT_FALSE(sheet->IsOpen());
    EXPECT_FALSE(sheet->page0.IsCreated());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);

    sheet->CreateModeless();
    EXPECT_EQ(Events(), "S 88a 00a P S 89a 40a 89a 10a 03a 02a 01n P");
    sheet->page0.SetPos(kSpin, 3);
    sheet->ClickButton(IDC_SHEET_CANCEL);
    EXPECT_EQ(Events(), "");
    EXPECT_FALSE(sheet->IsOpen());
}

TEST_F(PropertySheetTest, ReactivationReturnsToTheRememberedPage)
{
    sheet->CreateModeless();
    sheet->SetActivePage(1);
    Send(QEvent::WindowDeactivate);
    Events();
    Send(QEvent::WindowActivate);
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_EQ(Events(), ""); // "Auto-Update from Device" is off without a view

    CMainFrame frame;
    CLumbraView view(frame); // its configuration has the option on
    Send(QEvent::WindowActivate);
    EXPECT_EQ(Events(), kReadAll);
    sheet->DestroyWindow();
}

TEST_F(PropertySheetTest, AStatusWatchOfAPageEndsWithItsSheet)
{
    CMainFrame frame;
    CLumbraView view(frame);
    sheet->CreateModeless();
    CRegStatusBit watch(&sheet->page1, kChip, 0x03, 0x01);
    watch.SetActive(true);
    view.SetIdleClient(&watch);
    sheet->ClickButton(IDC_SHEET_CANCEL);
    EXPECT_EQ(view.GetIdleClient(), nullptr);
    EXPECT_FALSE(watch.IsActive());
    Events();
}

TEST_F(PropertySheetTest, RealClicksAndKeysReachThePage)
{
    sheet->CreateModeless();
    CTestPage& page = sheet->page0;
    Events();
    QTest::mouseClick(qobject_cast<QPushButton*>(page.GetDlgItem(kToggle)), Qt::LeftButton);
    EXPECT_EQ(Events(), "S 88a 01a 05a P");
    QTest::mouseClick(dynamic_cast<CUpDownCtrl*>(page.GetDlgItem(kSpin))->UpButton(), Qt::LeftButton);
    EXPECT_EQ(Events(), "S 88a 01a 06a P");
    auto* slider = qobject_cast<QSlider*>(page.GetDlgItem(kSlider));
    slider->setPageStep(16);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
    EXPECT_EQ(Events(), "S 88a 00a 50a P");
    // The user's key on a combo box, as real as its mouse.
    auto* combo = qobject_cast<QComboBox*>(page.GetDlgItem(kCombo));
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(Events(), "S 88a 04a 01a 01a P");
    QTest::mouseClick(qobject_cast<QPushButton*>(sheet->GetButton(IDC_SHEET_CANCEL)), Qt::LeftButton);
    EXPECT_FALSE(sheet->IsOpen());
}

// Return in a page leaves the sheet open; Escape, wherever the focus stands
// (a page's edit, the OK button), is Cancel: the window closes and what the
// page holds unapplied is not written.
TEST_F(PropertySheetTest, ReturnInAPageLeavesItOpenEscapeCancels)
{
    CMainFrame frame;
    const std::function<QWidget*()> focusOn[] = {
        [this] { return sheet->page0.GetDlgItem(kSpinEdit); },
        [this] { return sheet->GetButton(IDC_SHEET_OK); },
    };
    for (const auto& where : focusOn) {
        sheet->CreateModeless();
        CTestPage& page = sheet->page0;
        Events();
        QWidget* edit = page.GetDlgItem(kSpinEdit);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_FALSE(page.HasEnded());
        EXPECT_TRUE(page.Window()->isVisible());
        EXPECT_TRUE(sheet->IsOpen());
        page.TypeText(kSpinEdit, "9"); // typed, not taken over
        QTest::keyClick(where(), Qt::Key_Escape);
        EXPECT_FALSE(sheet->IsOpen());
        EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
        EXPECT_EQ(Events(), "");
    }
}

// A sheet of three pages, so that the keys that turn pages have a page on
// either side of the middle one.
class CThreePageSheet : public CMySheet {
public:
    explicit CThreePageSheet(CDevice* device)
        : CMySheet(device, 3, "Three Pages", 2, nullptr), page0(device, 0, this, 0, "One"),
          page1(device, 1, this, 10, "Two"), page2(device, 2, this, 0, "Three")
    {
        AddPage(&page0);
        AddPage(&page1);
        AddPage(&page2);
    }
    CTestPage page0;
    CTestPage page1;
    CTestPage page2;
};

// Ctrl+Tab and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the
// one before, wrapping round, one page a press, wherever the focus stands:
// on a page's slider (which takes PgDn for itself), on the tab strip, on OK.
TEST_F(PropertySheetTest, CtrlTabAndCtrlPageKeysTurnOnePageAPressFromAnywhere)
{
    CThreePageSheet three(device.get());
    ASSERT_TRUE(three.CreateModeless());
    QWidget* window = three.Window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* strip = window->findChild<CSheetTabs*>();
    ASSERT_NE(strip, nullptr);
    const struct {
        const char* name;
        std::function<QWidget*()> widget;
    } places[] = {
        {"a page's slider", [&] { return three.GetPageByIndex(three.GetActiveIndex())->GetDlgItem(kSlider); }},
        {"the tab strip", [&] { return static_cast<QWidget*>(strip); }},
        {"OK", [&] { return three.GetButton(IDC_SHEET_OK); }},
    };
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    } keys[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, 1},
        {"Ctrl+Shift+Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"Ctrl+Shift+Backtab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, -1},
    };
    for (const auto& place : places) {
        for (const auto& key : keys) {
            SCOPED_TRACE(testing::Message() << key.name << " on " << place.name);
            three.SetActivePage(0);
            int expected = 0;
            for (int press = 0; press < 4; ++press) {
                QWidget* target = place.widget();
                target->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), target);
                QTest::keyClick(target, key.key, key.modifiers);
                expected = (expected + key.step + 3) % 3;
                EXPECT_EQ(three.GetActiveIndex(), expected) << "press " << press;
            }
        }
    }
    // No control took a key for itself: the sliders stand, the chip is as it was.
    EXPECT_EQ(chip->GetRegister(0x00), 0x40);
    EXPECT_EQ(chip->GetRegister(0x02), 0x10);
    for (CTestPage* page : {&three.page0, &three.page1, &three.page2})
        EXPECT_EQ(page->GetPos(kSlider), page == &three.page1 ? 0x10 : 0x40);
}

// The tab strip takes the focus, by a click or by Tab, and then the arrow
// keys move from tab to tab, stopping at either end.
TEST_F(PropertySheetTest, TheTabStripTakesTheFocusAndArrowsMoveAlongIt)
{
    CThreePageSheet three(device.get());
    ASSERT_TRUE(three.CreateModeless());
    QWidget* window = three.Window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* strip = window->findChild<CSheetTabs*>();
    ASSERT_NE(strip, nullptr);

    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->TabRect(1).center());
    EXPECT_EQ(three.GetActiveIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), strip);
    const struct {
        Qt::Key key;
        int page;
    } moves[] = {{Qt::Key_Right, 2}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_Left, 0}, {Qt::Key_Left, 0}};
    for (const auto& move : moves) {
        QTest::keyClick(strip, move.key);
        EXPECT_EQ(three.GetActiveIndex(), move.page);
        EXPECT_EQ(QApplication::focusWidget(), strip);
    }

    // Tab goes from the strip through the page shown to the buttons and
    // round to the strip again.
    CTestPage& page = three.page0;
    const struct {
        QWidget* from;
        QWidget* to;
    } tabs[] = {
        {strip, page.GetDlgItem(kSlider)},
        {page.GetDlgItem(IDC_READ_ALL), three.GetButton(IDC_SHEET_OK)},
        {three.GetButton(IDC_SHEET_APPLY), strip},
    };
    for (const auto& tab : tabs) {
        tab.from->setFocus();
        QTest::keyClick(tab.from, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), tab.to) << tab.from->metaObject()->className();
    }
}

TEST_F(PropertySheetTest, ControlHelpersKeepToWhatThePageHas)
{
    CTestPage& page = sheet->page0;
    // No widgets yet: every helper does nothing.
    page.ShowControl(0, kSlider);
    page.SetControlText("x", kValueText);
    page.FillComboBox(kCombo, kModes, 3, 1);
    EXPECT_EQ(page.SliderPos(kSlider, -1), 0);
    sheet->CreateModeless();
    Events();
    {
        // An id the page lacks is reported once and otherwise ignored.
        CUnknownIdWatch asked;
        page.EnableControl(false, 4242);
        page.ShowControl(1, 4242);
        EXPECT_EQ(asked.Seen(), std::vector<std::string>{"dialog: 4242"});
    }

    const struct {
        int min, max, divisions, step;
    } steps[] = {{0, 255, 64, 4}, {0, 15, 64, 1}, {0, 255, 0, 1}, {-8, 6, 5, 3}};
    for (const auto& s : steps) {
        page.SetSliderRange(kSlider, s.min, s.max, kSpinEdit, 3);
        int min = 0, max = 0, step = 0;
        page.GetSliderStep(kSlider, &min, &max, &step, s.divisions);
        EXPECT_EQ(std::make_tuple(min, max, step), std::make_tuple(s.min, s.max, s.step)) << s.divisions;
    }

    page.SetSpinRange(kSpin, 0, 70000, kSpinEdit, 5);
    page.SetPos(kSpin, 65537);
    page.ExchangeData(true);
    EXPECT_EQ(page.spin, 1u); // the low 16 bits

    page.SetSliderRange(kSlider, 0, 255, kSpinEdit, 3);
    page.SetSliderAndApply(kSlider, kValueText, 0x44, 1.5);
    EXPECT_EQ(page.GetDlgItemText(kValueText), "1.50");
    EXPECT_EQ(Events(), "S 88a 00a 44a 81a P"); // with the spin taken over above: one run

    page.SetControlText("12", kSpinEdit);
    EXPECT_EQ(page.EditToSpinPos(kSpin, kSpinEdit), 12);
    EXPECT_EQ(page.GetPos(kSpin), 12);

    const int table[] = {5, 7, 9};
    EXPECT_EQ(CMyPage::FindItemNumber(9, table, 3), 2);
    test.ui.AnswerMessage();
    EXPECT_EQ(CMyPage::FindItemNumber(8, table, 3), -1);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "CMyPage::FindItemNumber() did not find the requested item");
    EXPECT_EQ(CMyPage::Clamp(-3, 0, 9), 0);
    EXPECT_EQ(CMyPage::Clamp(12, 0, 9), 9);

    // The 0..255 slider with its companion text and edit.
    page.SetSliderRange(kSlider, 0, 255, kSpinEdit, 3);
    int value = 300;
    CDataExchange load(&page, false);
    CMyPage::DDX_ByteSlider(&page, &load, kSlider, kValueText, &value);
    EXPECT_EQ(value, 255);
    EXPECT_EQ(page.GetPos(kSlider), 255);
    EXPECT_EQ(page.GetDlgItemText(kValueText), "255");
    page.SetPos(kSlider, 17);
    CDataExchange save(&page, true);
    CMyPage::DDX_ByteSlider(&page, &save, kSlider, kValueText, &value);
    EXPECT_EQ(value, 17);
    EXPECT_EQ(page.GetDlgItemText(kValueText), "17");
    EXPECT_EQ(page.SyncByteSlider(kSlider, kSpinEdit, -9), 0);
    EXPECT_EQ(page.GetDlgItemText(kSpinEdit), "0");
    page.SetControlText("200", kSpinEdit);
    EXPECT_EQ(page.SyncByteSlider(kSlider, kSpinEdit, -1), 200);
    EXPECT_EQ(page.GetPos(kSlider), 200);

    EXPECT_EQ(sheet->GetPageByIndex(2), nullptr);
    EXPECT_EQ(sheet->GetAfeGainPageIndex(), -1);
    page.SetAfeGainPage(1);
    EXPECT_EQ(page.IsAfeGainPage(), 1u);
    EXPECT_EQ(page.IsScartPage(), 0u);
}

TEST_F(PropertySheetTest, WaitClockMsWaitsOnTheClock)
{
    const auto before = test.clock.Elapsed();
    WaitClockMs(5);
    EXPECT_GE(test.clock.Elapsed() - before, std::chrono::milliseconds(5));
    EXPECT_LT(test.clock.Elapsed() - before, std::chrono::milliseconds(6));
}

} // namespace
