#pragma once
// The application object: builds the main frame and the view, runs the
// start-up, places and titles the strip window, makes Alt+D and Alt+d work in
// every window, and drives the long-running tools from the idle loop.
#include "shell/AcceleratorFilter.h"
#include "shell/IdleScheduler.h"

#include <memory>
#include <string>

class CMainFrame;
class CLumbraView;

class CLumbraApp {
public:
    CLumbraApp();
    virtual ~CLumbraApp();
    CLumbraApp(const CLumbraApp&) = delete;
    CLumbraApp& operator=(const CLumbraApp&) = delete;

    // False ends the program before the main loop.
    bool InitInstance();

    // "Lumbra Workbench (Lumbra v5.00g )".
    static std::string MainWindowTitle();

    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    CLumbraView* GetView() const { return m_view.get(); }
    CIdleScheduler& GetIdleScheduler() { return m_idle; }

private:
    CIdleScheduler m_idle;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CLumbraView> m_view;
    std::unique_ptr<CAcceleratorFilter> m_accelerators;
};
