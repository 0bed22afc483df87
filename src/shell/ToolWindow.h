#pragma once
// Opening a dialog as a modeless tool window: built once, shown, and entered
// in the main window's Window menu under its title.
#include "common/Dialog.h"
#include "shell/MainFrame.h"

#include <QString>
#include <string>

// Builds and shows the dialog's window unless it exists already; false when
// the window could not be built. The menu entry's id goes to windowId.
inline bool OpenToolWindow(CDialog& dialog, const std::string& title, int& windowId)
{
    if (dialog.IsCreated())
        return true;
    dialog.Create();
    if (!dialog.IsCreated())
        return false;
    dialog.Window()->show();
    if (CMainFrame* frame = CMainFrame::Get())
        frame->AddWindow(QString::fromStdString(title), dialog.Window(), windowId);
    return true;
}
