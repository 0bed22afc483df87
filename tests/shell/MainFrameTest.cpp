// The main strip window: per-device menus, the Tools items and the window
// list behind the Window menu.
#include "res/MenuIds.h"
#include "shell/MainFrame.h"
#include "support/TestContext.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// A menu entry reduced to what the tests compare: its text and its command number. Whole menus are
// compared as vectors of these, so a wrong order, a left-over entry or a right label on the wrong
// command fails as well.
struct Item {
    QString text;
    int command;
    // Compares both fields; EXPECT_EQ on single items and on vectors of them relies on it.
    bool operator==(const Item&) const = default;
};

// Reads a menu from top to bottom. A separator becomes "-" whatever its text, and an action
// without data gets command 0, since an empty QVariant converts to 0. A null menu gives an empty
// list, so a menu that was not found looks the same as one without entries.
std::vector<Item> Items(QMenu* menu)
{
    std::vector<Item> items;
    if (menu == nullptr)
        return items;
    for (QAction* action : menu->actions())
        items.push_back({action->isSeparator() ? QStringLiteral("-") : action->text(), action->data().toInt()});
    return items;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Item.
// A failed comparison then prints "Exit=57665" instead of raw bytes.
void PrintTo(const Item& item, std::ostream* os)
{
    *os << item.text.toStdString() << "=" << item.command;
}

class MainFrameTest : public ::testing::Test {
protected:
    // Runs while the frame still exists, because GoogleTest calls TearDown before it destroys the
    // fixture's members.
    void TearDown() override { test.ExpectScriptDone(); }

    // The title is matched exactly, ampersand included: "&Edit" is found, "Edit" gives null.
    QMenu* Menu(const char* title) const
    {
        for (QAction* popup : frame.menuBar()->actions())
            if (popup->text() == QLatin1String(title))
                return popup->menu();
        return nullptr;
    }
    // Positions count from 0 within the named menu. The helpers below fix the places of the four
    // per-device submenus, so moving an entry above one of them in Edit or Tools means changing
    // its number here.
    QMenu* Sub(const char* title, int position) const { return CMainFrame::SubMenu(Menu(title), position); }
    QMenu* RegisterMap() const { return Sub("&Edit", 0); }
    QMenu* PropertySheets() const { return Sub("&Edit", 1); }
    QMenu* MultiByte() const { return Sub("&Tools", 4); }
    QMenu* ContinuousTest() const { return Sub("&Tools", 7); }

    // Declared before the frame, so the context is there when the frame is constructed and
    // outlives its destruction.
    CTestContext test;
    CMainFrame frame;
};

// Looks at the menus before BuildDeviceMenus has changed them. The commands are written as plain
// numbers, not as ID_ constants, so a changed constant cannot slip through by changing both sides
// of the comparison.
TEST_F(MainFrameTest, ResourceHasTheSixMenusAndTheirItems)
{
    QStringList titles;
    for (QAction* popup : frame.menuBar()->actions())
        titles << popup->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"}));
    EXPECT_EQ(Items(Menu("&File")),
              (std::vector<Item>{{"New Settings File", 32776},
                                 {"Open Settings File...", 32777},
                                 {"Save Settings File As...", 32778},
                                 {"Append Current Settings...", 32779},
                                 {"-", 0},
                                 {"Recent File", 57616},
                                 {"-", 0},
                                 {"Exit", 57665}}));
    const std::vector<Item> tools = Items(Menu("&Tools"));
    ASSERT_EQ(tools.size(), 11u);
    EXPECT_EQ(tools[1], (Item{"Real-Time Polling", 32815}));
    EXPECT_EQ(tools[5], (Item{"Set I2C Bit Rate", 32802}));
    // The space at the end of the label is part of the expected text.
    EXPECT_EQ(tools[10], (Item{"Capture Live VBI Data ", 32863}));
    EXPECT_EQ(Items(Sub("&Tools", 2)), (std::vector<Item>{{"NTSC CATV", 32867}, {"PAL CATV", 32868}}));
    EXPECT_EQ(Items(Menu("&Help")), (std::vector<Item>{{"About Lumbra...", 57664}}));
    // The per-device submenus start with placeholder entries, Dev11 being the last of twelve.
    // Checking the last one pins both the number of slots and the end of the command range.
    const std::vector<Item> sheets = Items(PropertySheets());
    ASSERT_EQ(sheets.size(), 12u);
    EXPECT_EQ(sheets[11], (Item{"Dev11", 32821}));
    EXPECT_EQ(Items(ContinuousTest())[11], (Item{"Dev11", 32839}));
    EXPECT_EQ(Items(Menu("&Window"))[15], (Item{"Win15", 32855}));
}

// Register map and multi-byte menus list every label, while property sheets and continuous test
// leave out the generic device that follows the chips: three labels ending in "Generic I2C" give
// 3, 3, 2 and 2 entries.
TEST_F(MainFrameTest, DeviceMenusFollowTheDevices)
{
    const struct {
        const char* name;
        QStringList labels;
        int registerMap, propertySheets;
    } cases[] = {
        {"no devices", {}, 0, 0},
        {"generic device last", {"Q6650 (0xBA)", "Q7180 (0x40)", "Generic I2C"}, 3, 2},
        {"two chips", {"Q6650 (0xBA)", "Q7180 (0x40)"}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own frame, because building the menus removes placeholders and the
        // View menu for good.
        CMainFrame fresh;
        fresh.BuildDeviceMenus(static_cast<int>(c.labels.size()), 12, c.labels);
        QMenu* edit = fresh.MenuAt(CMainFrame::kEdit);
        QMenu* tools = fresh.MenuAt(CMainFrame::kTools - 1); // View is gone
        const std::vector<Item> registerMap = Items(CMainFrame::SubMenu(edit, 0));
        const std::vector<Item> sheets = Items(CMainFrame::SubMenu(edit, 1));
        const std::vector<Item> multiByte = Items(CMainFrame::SubMenu(tools, 4));
        const std::vector<Item> continuous = Items(CMainFrame::SubMenu(tools, 7));
        // The sizes are asserted, not just expected, because the loops below index these vectors.
        ASSERT_EQ(static_cast<int>(registerMap.size()), c.registerMap);
        ASSERT_EQ(static_cast<int>(multiByte.size()), c.registerMap);
        ASSERT_EQ(static_cast<int>(sheets.size()), c.propertySheets);
        ASSERT_EQ(static_cast<int>(continuous.size()), c.propertySheets);
        // Entry i must carry label i and the i-th command of its own menu's range. In the second
        // case, "Q7180 (0x40)" at i = 1 has to appear with ID_REGMAP_DEV[1] here and with
        // ID_PROPSHEET_DEV[1] in the property sheets.
        for (int i = 0; i < c.registerMap; ++i) {
            EXPECT_EQ(registerMap[i], (Item{c.labels[i], ID_REGMAP_DEV[i]}));
            EXPECT_EQ(multiByte[i], (Item{c.labels[i], ID_MULTIBYTE_DEV[i]}));
        }
        for (int i = 0; i < c.propertySheets; ++i) {
            EXPECT_EQ(sheets[i], (Item{c.labels[i], ID_PROPSHEET_DEV[i]}));
            EXPECT_EQ(continuous[i], (Item{c.labels[i], ID_CONT_I2C_TEST_DEV[i]}));
        }
    }
}

// Of the eight entries File starts with, separators included, only Exit stays.
TEST_F(MainFrameTest, StartUpTrimsFileAndRemovesView)
{
    frame.BuildDeviceMenus(1, 12, {"Generic I2C"});
    QStringList titles;
    for (QAction* popup : frame.menuBar()->actions())
        titles << popup->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Tools", "&Window", "&Help"}));
    EXPECT_EQ(Items(Menu("&File")), (std::vector<Item>{{"Exit", ID_APP_EXIT}}));
}

// Thirteen labels meet twelve placeholder slots. Indexes 0 to 11 find an entry to rename, and
// index 12 is the first without one, which is the number the message has to name.
TEST_F(MainFrameTest, MoreDevicesThanSlotsReportTheRenameThatFailed)
{
    QStringList labels;
    for (int i = 0; i < 13; ++i)
        labels << QStringLiteral("Q%1 (0x40)").arg(i);
    test.ui.AnswerMessage();
    frame.BuildDeviceMenus(13, 14, labels);
    // The whole list of texts is compared, so a second message would fail the test too.
    EXPECT_EQ(test.ui.TextsSoFar(), (std::vector<std::string>{"Failed to modify Edit Prop Sheet menu: i = 12"}));
    EXPECT_EQ(Items(PropertySheets()).size(), 12u);
}

// The two kinds of disabling differ: the VBI entries are taken out of the menu, so FindCommand
// gives null, while polling stays in place greyed and can be enabled again. Tools therefore
// shrinks from 11 entries to 9.
TEST_F(MainFrameTest, VbiItemsGoAwayAndPollingGreys)
{
    frame.BuildDeviceMenus(1, 12, {"Generic I2C"});
    frame.EnablePollingItem(false);
    frame.EnableReadVbiFifoItem(false);
    frame.EnableCaptureItem(false);
    EXPECT_EQ(frame.FindCommand(ID_TOOLS_READ_VBI_FIFO), nullptr);
    EXPECT_EQ(frame.FindCommand(ID_TOOLS_CAPTURE_LIVE_VBI), nullptr);
    ASSERT_NE(frame.FindCommand(ID_TOOLS_REAL_TIME_POLLING), nullptr);
    EXPECT_FALSE(frame.FindCommand(ID_TOOLS_REAL_TIME_POLLING)->isEnabled());
    frame.EnablePollingItem(true);
    EXPECT_TRUE(frame.FindCommand(ID_TOOLS_REAL_TIME_POLLING)->isEnabled());
    EXPECT_EQ(Items(Menu("&Tools")).size(), 9u);
}

TEST_F(MainFrameTest, ClickedItemsReachTheCommandTarget)
{
    std::vector<int> commands;
    // The target is set before the menus are rebuilt, so the test also shows that it stays
    // connected to the renamed entries.
    frame.SetCommandTarget([&](int id) { commands.push_back(id); });
    frame.BuildDeviceMenus(2, 12, {"Q6650 (0xBA)", "Generic I2C"});
    RegisterMap()->actions()[1]->trigger();
    Sub("&Tools", 2)->actions()[1]->trigger();
    frame.FindCommand(ID_APP_EXIT)->trigger();
    EXPECT_EQ(commands, (std::vector<int>{ID_REGMAP_DEV[1], ID_TOOLS_TUNER_PAL_CATV, ID_APP_EXIT}));
}

TEST_F(MainFrameTest, WindowMenuFollowsOpenAndClose)
{
    frame.ClearWindowMenu();
    EXPECT_TRUE(Items(Menu("&Window")).empty());
    frame.show();
    std::vector<std::unique_ptr<QWidget>> windows;
    // Starting at -1 makes an id that AddWindow did not write stand out from the valid ids, which
    // begin at 0.
    int ids[3] = {-1, -1, -1};
    const char* titles[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->setWindowTitle(titles[i]);
        windows.back()->show();
        EXPECT_EQ(frame.AddWindow(titles[i], windows.back().get(), ids[i]), 0);
    }
    EXPECT_EQ((std::vector<int>{ids[0], ids[1], ids[2]}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(frame.RemoveWindow(ids[1]), 1);
    EXPECT_EQ(frame.RemoveWindow(ids[1]), 0);
    // Commands follow the position in the menu, ids stay with the entry. After B is removed, C
    // moves up to ID_WINDOW_FIRST + 1 but keeps id 2, and FindWindowId translates that id to
    // position 1.
    EXPECT_EQ(Items(Menu("&Window")), (std::vector<Item>{{"A", ID_WINDOW_FIRST}, {"C", ID_WINDOW_FIRST + 1}}));
    EXPECT_EQ(frame.GetWindowList().FindWindowId(ids[2]), 1);

    // A is made active first, so that C being active at the end can only come from the menu entry.
    windows[0]->activateWindow();
    QApplication::processEvents();
    Menu("&Window")->actions()[1]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), windows[2].get());

    // A later window gets a fresh id, never the removed one.
    int next = -1;
    // The widget that was B is listed again, yet its entry gets id 3: the id belongs to the entry,
    // not to the widget.
    frame.AddWindow("D", windows[1].get(), next);
    EXPECT_EQ(next, 3);
}

// One widget fills the whole list, since repeated windows count as separate entries. A refused
// AddWindow leaves the caller's id untouched, which the preset 77 makes visible.
TEST_F(MainFrameTest, FullListRefusesTheSeventeenthWindow)
{
    frame.ClearWindowMenu();
    QWidget window;
    int id = -1;
    for (int i = 0; i < kWindowListCapacity; ++i)
        frame.AddWindow(QStringLiteral("W%1").arg(i), &window, id);
    int refused = 77;
    frame.AddWindow("late", &window, refused);
    EXPECT_EQ(refused, 77);
    EXPECT_EQ(frame.GetWindowList().GetCount(), kWindowListCapacity);
    EXPECT_EQ(Items(Menu("&Window")).size(), static_cast<size_t>(kWindowListCapacity));
    // Removing with the id it never got touches nobody.
    EXPECT_EQ(frame.RemoveWindow(77), 0);
    EXPECT_EQ(frame.GetWindowList().GetCount(), kWindowListCapacity);
}

// The window dies while still listed. Its entry and title stay, but the stored pointer reads as
// null, and activating the entry must cope with that.
TEST_F(MainFrameTest, DestroyedWindowIsNotActivated)
{
    int id = -1;
    {
        QWidget gone;
        frame.AddWindow("gone", &gone, id);
    }
    EXPECT_EQ(frame.GetWindowList().GetWindow(0), nullptr);
    frame.ActivateWindow(0); // nothing to raise, no crash
    EXPECT_EQ(frame.GetWindowList().GetTitle(0), "gone");
}

} // namespace

namespace {

// Opens the menu with real mouse clicks on the menu bar, where the tests above trigger the actions
// directly and so never show a popup.
class WindowMenuTest : public MainFrameTest {
protected:
    // Clicks the Window menu's title in the menu bar; returns the titles the
    // menu shows, or nothing when it did not open. An open menu is closed
    // with Escape.
    std::optional<QStringList> PopUpWindowMenu()
    {
        QMenu* menu = Menu("&Window");
        QMenuBar* bar = frame.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QApplication::processEvents();
        // No value means that no popup opened, which callers can tell apart from an open menu with
        // an empty list.
        if (!menu->isVisible())
            return std::nullopt;
        QStringList titles;
        for (QAction* item : menu->actions())
            if (item->isVisible())
                titles << item->text();
        // The first Escape closes the popup, the second takes the menu bar out of its active
        // state, so the next call starts from a bar at rest.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(bar, Qt::Key_Escape);
        QApplication::processEvents();
        return titles;
    }
};

TEST_F(WindowMenuTest, OpensEveryTimeAndListsTheOpenWindows)
{
    frame.resize(520, 50); // the strip's size: every title fits
    frame.show();
    frame.ClearWindowMenu();
    // Nothing to list: no popup opens, above all no empty one, which the
    // X11 platform cannot show and after which the menu never opened again.
    EXPECT_EQ(PopUpWindowMenu(), std::nullopt);
    // Asks the whole application, so a popup that is open but not seen through the menu itself is
    // caught as well.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QWidget a;
    QWidget b;
    int ids[2] = {-1, -1};
    frame.AddWindow("A", &a, ids[0]);
    frame.AddWindow("B", &b, ids[1]);
    EXPECT_EQ(PopUpWindowMenu(), (QStringList{"A", "B"}));
    frame.RemoveWindow(ids[0]);
    EXPECT_EQ(PopUpWindowMenu(), QStringList{"B"});
    frame.RemoveWindow(ids[1]);
    EXPECT_EQ(PopUpWindowMenu(), std::nullopt);
    // The menu has to open again after it had become empty and a click on it had shown nothing.
    frame.AddWindow("C", &a, ids[0]);
    EXPECT_EQ(PopUpWindowMenu(), QStringList{"C"});
}

} // namespace

namespace {

// A tool window the user minimised comes back from the Window menu: chosen
// with the mouse, its item restores the window and brings it to the front.
TEST_F(WindowMenuTest, ChoosingAMinimisedWindowRestoresAndRaisesIt)
{
    // In a narrower bar Qt moves titles that do not fit behind an extension button, and the click
    // on Window would miss.
    frame.resize(520, 50);
    frame.show();
    frame.ClearWindowMenu();
    QWidget a;
    QWidget b;
    a.setWindowTitle("A");
    b.setWindowTitle("B");
    int ids[2] = {-1, -1};
    for (QWidget* window : {&a, &b})
        window->show();
    frame.AddWindow("A", &a, ids[0]);
    frame.AddWindow("B", &b, ids[1]);
    a.showMinimized();
    // With B in front and A minimised, neither result checked at the end holds beforehand.
    b.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(a.isMinimized());

    QMenu* menu = Menu("&Window");
    QMenuBar* bar = frame.menuBar();
    // PopUpWindowMenu is of no use here, because it closes the menu before an entry can be chosen.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    // A was added first, so its entry is at position 0. The geometry is in the menu's own
    // coordinates, which is what a click sent to the menu needs.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
    QApplication::processEvents();

    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(a.isMinimized());
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &a);
}

} // namespace
