/*
 * Builds the main window's menu bar from a table of nested entries, then trims it to the
 * configured devices. A click on an item passes its stored number to OnCommand, which serves the
 * window entries itself and hands the rest to the command target installed from outside. Menus are
 * found by position, so the position members must follow when a menu leaves the bar. Tool windows
 * register in a window list, and adding or removing one also refreshes whether the Window title
 * can be opened. Closing the frame is turned into the exit command unless shutdown is already
 * under way.
 */
#include "shell/MainFrame.h"

#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/ExitPath.h"
#include "platform/UiServices.h"
#include "res/MainMenu.h"
#include "res/MenuIds.h"

#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <algorithm>

namespace {

CMainFrame* g_mainFrame = nullptr;

// Positions of the per-device popups and of the Tools items.
constexpr int kEditRegisterMap = 0;
constexpr int kEditPropertySheets = 1;
// Tools positions index the popup's action list, which counts separators too. They hold only while
// nothing above them has been taken out of the menu.
constexpr int kToolsRealTimePolling = 1;
constexpr int kToolsMultiByte = 4;
constexpr int kToolsContinuousTest = 7;

constexpr const char* kGenericLabel = "Generic I2C";

void Report(const QString& text)
{
    Ctx().Ui().MessageBox(text.toStdString(), MsgIcon::None);
}

} // namespace

// The menu bar must exist before the window list, which is given the Window popup itself and so is
// unaffected when menu positions shift later. Get() returns null until the last line here has run.
CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    BuildMenuBar();
    m_windowList = std::make_unique<CWindowList>(MenuAt(m_posWindow));
    // The Window menu is built from the list each time it opens.
    connect(MenuAt(m_posWindow), &QMenu::aboutToShow, this, [this] { m_windowList->RebuildMenu(); });
    CreateStatusBar();
    // The frame's own accelerator: Ctrl+Alt+H applies the device flags.
    auto* applyFlags = new QAction(this);
    applyFlags->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H));
    applyFlags->setShortcutContext(Qt::ApplicationShortcut);
    connect(applyFlags, &QAction::triggered, this, [this] { OnCommand(ID_APPLY_DEVICE_FLAGS); });
    addAction(applyFlags);
    g_mainFrame = this;
}

// Clears the global only if it still points here, so destroying one frame cannot unregister
// another.
CMainFrame::~CMainFrame()
{
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

CMainFrame* CMainFrame::Get()
{
    return g_mainFrame;
}

void CMainFrame::BuildMenuBar()
{
    for (const CMenuEntry& popup : MainMenuResource())
        menuBar()->addMenu(AddPopup(menuBar(), popup));
}

QMenu* CMainFrame::AddPopup(QWidget* parent, const CMenuEntry& popup)
{
    auto* menu = new QMenu(QString::fromUtf8(popup.caption), parent);
    for (const CMenuEntry& entry : popup.children) {
        switch (entry.kind) {
        case CMenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case CMenuEntry::Kind::Popup:
            menu->addMenu(AddPopup(menu, entry));
            break;
        case CMenuEntry::Kind::Item: {
            QAction* item = menu->addAction(QString::fromUtf8(entry.caption));
            item->setData(entry.commandId);
            break;
        }
        }
    }
    // Every item of this popup, today's and those added later (the Window
    // list), sends the command it carries at the time of the click.
    connect(menu, &QMenu::triggered, this, [this, menu](QAction* item) {
        // QMenu emits triggered for items of its submenus as well, so each enclosing popup hears
        // the same click. The parent test lets only the popup that owns the item send the command;
        // without it a nested item would send it once per level.
        if (item->menu() == nullptr && item->parent() == menu)
            OnCommand(item->data().toInt());
    });
    return menu;
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    m_messagePane = new QLabel(QStringLiteral("Ready"), bar);
    bar->addWidget(m_messagePane, 1);
    // Caps lock, num lock and scroll lock panes. The toolkit does not tell
    // the state of the lock keys, so they stay blank rather than guess.
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        // The panes have no text, so the width of the name plus 8 pixels keeps them from
        // collapsing.
        auto* pane = new QLabel(bar);
        pane->setObjectName(QString::fromLatin1(name));
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(name)) + 8);
        bar->addPermanentWidget(pane);
    }
    bar->setObjectName(QStringLiteral("StatusBar%1").arg(AFX_IDW_STATUS_BAR));
    bar->show();
}

QMenu* CMainFrame::MenuAt(int position) const
{
    const QList<QAction*> popups = menuBar()->actions();
    if (position < 0 || position >= popups.size())
        return nullptr;
    return popups[position]->menu();
}

QMenu* CMainFrame::SubMenu(QMenu* menu, int position)
{
    if (menu == nullptr)
        return nullptr;
    const QList<QAction*> items = menu->actions();
    if (position < 0 || position >= items.size())
        return nullptr;
    return items[position]->menu();
}

// Searches breadth first through a queue of popups. An item without stored data reads as 0, so 0
// is no usable command number here.
QAction* CMainFrame::FindCommand(int commandId) const
{
    QList<QMenu*> pending;
    for (QAction* popup : menuBar()->actions())
        if (popup->menu())
            pending.push_back(popup->menu());
    while (!pending.empty()) {
        QMenu* menu = pending.takeFirst();
        for (QAction* item : menu->actions()) {
            if (item->menu())
                pending.push_back(item->menu());
            else if (!item->isSeparator() && item->data().toInt() == commandId)
                return item;
        }
    }
    return nullptr;
}

bool CMainFrame::RenameItem(QMenu* popup, int position, const QString& text)
{
    if (popup == nullptr)
        return false;
    const QList<QAction*> items = popup->actions();
    if (position < 0 || position >= items.size())
        return false;
    items[position]->setText(text);
    return true;
}

bool CMainFrame::DeleteItem(QMenu* popup, int position)
{
    if (popup == nullptr)
        return false;
    const QList<QAction*> items = popup->actions();
    if (position < 0 || position >= items.size())
        return false;
    // A submenu's action belongs to the submenu, so the menu is deleted and takes the action with
    // it. A plain item is deleted only if this popup is its parent. The action leaves the popup at
    // once in both cases, so the following positions move up by one immediately.
    QAction* item = items[position];
    popup->removeAction(item);
    if (item->menu())
        item->menu()->deleteLater();
    else if (item->parent() == popup)
        delete item;
    return true;
}

// Runs once, on the untrimmed menu: the File deletions below work by position and a second call
// would remove what the first one kept.
void CMainFrame::BuildDeviceMenus(int deviceCount, int slotCount, const QStringList& labels)
{
    slotCount = std::min(slotCount, kDeviceSlotCount);

    // File keeps only Exit.
    QMenu* file = MenuAt(m_posFile);
    // Position 0 each time, because the remaining items move up after every deletion.
    for (int i = 0; i < 7; ++i)
        DeleteItem(file, 0);

    // View goes altogether; the menus behind it move up.
    if (QMenu* view = MenuAt(m_posView)) {
        for (int i = 0; i < 2; ++i)
            DeleteItem(view, 0);
        // The action is taken off the bar now, since deleteLater only acts later and the positions
        // must match at once. Tools goes from 3 to 2, Window from 4 to 3 and Help from 5 to 4. The
        // -1 makes MenuAt return null for View.
        QAction* popupItem = view->menuAction();
        menuBar()->removeAction(popupItem);
        view->deleteLater();
        --m_posTools;
        --m_posWindow;
        --m_posHelp;
        m_posView = -1;
    }

    QMenu* edit = MenuAt(m_posEdit);
    QMenu* registerMap = SubMenu(edit, kEditRegisterMap);
    QMenu* propertySheets = SubMenu(edit, kEditPropertySheets);
    QMenu* multiByte = SubMenu(ToolsMenu(), kToolsMultiByte);
    QMenu* continuousTest = SubMenu(ToolsMenu(), kToolsContinuousTest);

    int keptCount = deviceCount;
    for (int i = 0; i < deviceCount; ++i) {
        const QString label = i < labels.size() ? labels[i] : QString();
        RenameItem(registerMap, i, label);
        RenameItem(multiByte, i, label);
        RenameItem(continuousTest, i, label);
        if (label == QLatin1String(kGenericLabel)) {
            // The generic device has no property sheet and no continuous test. Those two menus are
            // cut from the end, so this count relies on the generic label being the last one.
            keptCount = deviceCount - 1;
        } else if (!RenameItem(propertySheets, i, label)) {
            Report(QStringLiteral("Failed to modify Edit Prop Sheet menu: i = %1").arg(i));
        }
    }

    for (int i = 0; i < slotCount - deviceCount; ++i) {
        DeleteItem(registerMap, deviceCount);
        DeleteItem(multiByte, deviceCount);
    }
    // With 4 slots and 3 devices, the last one generic, keptCount is 2: position 2 is deleted
    // twice here, while the loop above deletes position 3 once.
    for (int i = 0; i < slotCount - keptCount; ++i) {
        if (!DeleteItem(propertySheets, keptCount))
            Report(QStringLiteral("Failed to delete Edit Prop Sheet menu item: i = %1").arg(i));
        if (!DeleteItem(continuousTest, keptCount))
            Report(QStringLiteral("Failed to delete Tools->Run Continuous I2C Test menu item: i = %1").arg(i));
    }

    // A slot without a device (a configured chip this build has no class
    // for) has no label and gets no items; the others keep their commands.
    for (int i = std::min<int>(deviceCount, static_cast<int>(labels.size())) - 1; i >= 0; --i) {
        if (!labels[i].isEmpty())
            continue;
        // Going from the last slot down keeps the lower positions valid. With labels A, empty, C,
        // slot 1 is deleted and C moves up to position 1.
        DeleteItem(registerMap, i);
        DeleteItem(multiByte, i);
        // Slots from keptCount on have already left these two menus.
        if (i < keptCount) {
            DeleteItem(propertySheets, i);
            DeleteItem(continuousTest, i);
        }
    }
    menuBar()->update();
}

// The item is only greyed, never removed, so the Tools positions stay as they are.
void CMainFrame::EnablePollingItem(bool enable)
{
    const QList<QAction*> items = ToolsMenu() ? ToolsMenu()->actions() : QList<QAction*>();
    if (kToolsRealTimePolling < items.size())
        items[kToolsRealTimePolling]->setEnabled(enable);
    menuBar()->update();
}

// Removal is final: FindCommand no longer finds the item, so a later call with true changes
// nothing.
void CMainFrame::EnableOrRemoveItem(int commandId, bool enable)
{
    if (QAction* item = FindCommand(commandId)) {
        if (enable) {
            item->setEnabled(true);
        } else {
            ToolsMenu()->removeAction(item);
            delete item;
        }
    }
    menuBar()->update();
}

void CMainFrame::EnableReadVbiFifoItem(bool enable)
{
    EnableOrRemoveItem(ID_TOOLS_READ_VBI_FIFO, enable);
}

void CMainFrame::EnableCaptureItem(bool enable)
{
    EnableOrRemoveItem(ID_TOOLS_CAPTURE_LIVE_VBI, enable);
}

void CMainFrame::ClearWindowMenu()
{
    QMenu* window = MenuAt(m_posWindow);
    // Deletes up to the full capacity; once the popup is empty, DeleteItem just returns false.
    for (int i = 0; i < kWindowListCapacity; ++i)
        DeleteItem(window, 0);
    UpdateWindowMenuTitle();
}

// Looks at the popup's items and not at the window list, so it has to be called after the menu has
// changed.
void CMainFrame::UpdateWindowMenuTitle()
{
    if (QMenu* window = MenuAt(m_posWindow))
        window->menuAction()->setEnabled(!window->actions().isEmpty());
}

int CMainFrame::AddWindow(const QString& title, QWidget* window, int& id)
{
    m_windowList->Add(title, window, id);
    UpdateWindowMenuTitle();
    return 0;
}

int CMainFrame::RemoveWindow(int id)
{
    const int removed = m_windowList->Remove(id);
    UpdateWindowMenuTitle();
    return removed;
}

void CMainFrame::CloseToolWindows()
{
    // Runs from the last entry down, because closing a window can shorten the list. The id is
    // noted first, since an index may mean another entry after the close.
    for (int n = m_windowList->GetCount() - 1; n >= 0; --n) {
        if (n >= m_windowList->GetCount())
            continue; // an earlier close took more than its own entry
        const int id = m_windowList->GetId(n);
        // A window may delete itself while closing; QPointer then turns null and the hide below is
        // skipped.
        QPointer<QWidget> window = m_windowList->GetWindow(n);
        if (window)
            window->close(); // the window's own close path leaves the list
        const int left = m_windowList->FindWindowId(id);
        if (left < 0)
            continue;
        if (window)
            window->hide();
        RemoveWindow(id);
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The close is refused before the exit command is sent, so the frame is not closed underneath
    // it. During shutdown, or with no target set, the event takes the normal path.
    if (m_commandTarget && !Ctx().Exit().IsShuttingDown()) {
        event->ignore();
        m_commandTarget(ID_APP_EXIT); // does not return in the program
        return;
    }
    QMainWindow::closeEvent(event);
}

QMenu* CMainFrame::MultiByteMenu() const
{
    return SubMenu(ToolsMenu(), kToolsMultiByte);
}

void CMainFrame::ActivateWindow(int n)
{
    if (QWidget* window = m_windowList->GetWindow(n)) {
        // A window the user minimised is restored, one put away by its
        // close box comes back.
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void CMainFrame::OnCommand(int commandId)
{
    // A menu command or its accelerator is a gesture: one run of reports.
    const CI2CReportRun reports{CI2CReportRun::Gesture{}};
    // The window numbers form a block of kWindowListCapacity values, and the offset into it is the
    // list index: ID_WINDOW_FIRST + 2 activates entry 2. These never reach the command target.
    if (commandId >= ID_WINDOW_FIRST && commandId < ID_WINDOW_FIRST + kWindowListCapacity) {
        ActivateWindow(commandId - ID_WINDOW_FIRST);
        return;
    }
    if (m_commandTarget)
        m_commandTarget(commandId);
}
