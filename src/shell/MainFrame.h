#pragma once
// The main window: a thin strip with the menu bar and a status bar. At
// start-up it trims the menu to the configured devices and names their
// items; it keeps the list of open tool windows behind the Window menu.
#include "shell/WindowList.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMenu;
class QLabel;
struct CMenuEntry;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Menu-bar positions, in the order of the menu resource.
    enum MenuPosition { kFile = 0, kEdit, kView, kTools, kWindow, kHelp };

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The frame that exists, or null.
    static CMainFrame* Get();

    // Renames the per-device items after the devices and removes the rest.
    void BuildDeviceMenus(int deviceCount, int slotCount, const QStringList& labels);
    void EnablePollingItem(bool enable);
    void EnableReadVbiFifoItem(bool enable);
    void EnableCaptureItem(bool enable);
    void ClearWindowMenu();

    // Closes every tool window of the window list; one that stays open is
    // hidden and leaves the list.
    void CloseToolWindows();

    int AddWindow(const QString& title, QWidget* window, int& id);
    int RemoveWindow(int id);
    // Brings the window of entry n to the front, restored when minimised.
    void ActivateWindow(int n);
    CWindowList& GetWindowList() { return *m_windowList; }

    // Where menu commands go (the view). The Window items are served here.
    void SetCommandTarget(std::function<void(int commandId)> target) { m_commandTarget = std::move(target); }
    // A menu command, as a click on its item sends it.
    void OnCommand(int commandId);

    // The popup at a menu-bar position; null when there is none.
    QMenu* MenuAt(int position) const;
    // The popup at position `position` of `menu`; null when that item is no popup.
    static QMenu* SubMenu(QMenu* menu, int position);
    // The item with this command anywhere in the menu bar, or null.
    QAction* FindCommand(int commandId) const;
    // Tools / Multi-byte I2C Transfers...
    QMenu* MultiByteMenu() const;

protected:
    // The close box ends the program as File / Exit does.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenuBar();
    QMenu* AddPopup(QWidget* parent, const CMenuEntry& popup);
    void CreateStatusBar();
    bool RenameItem(QMenu* popup, int position, const QString& text);
    bool DeleteItem(QMenu* popup, int position);
    // Enables a Tools item, or takes it out of the menu.
    void EnableOrRemoveItem(int commandId, bool enable);
    QMenu* ToolsMenu() const { return MenuAt(m_posTools); }
    // The Window title opens its menu only while a window is listed: an
    // empty popup cannot be shown on X11, and after one the toolkit never
    // opened the menu again.
    void UpdateWindowMenuTitle();

    int m_posFile = kFile;
    int m_posEdit = kEdit;
    int m_posView = kView;
    int m_posTools = kTools;
    int m_posWindow = kWindow;
    int m_posHelp = kHelp;
    std::unique_ptr<CWindowList> m_windowList;
    std::function<void(int)> m_commandTarget;
    QLabel* m_messagePane = nullptr;
};
