#pragma once
// While a control's move is tried over the shadow (a dry run), whatever the
// move would ask of the user or show him is answered on the calling thread
// without a window: a message box by its most cautious button, an I2C
// report by Continue, a prompt by Abort, a modal dialog by Cancel, a file
// chooser by nothing chosen; no program is started and nothing is handed
// to the user-interface thread. Each such call is counted, so that the
// trial knows the move would have reached the user. Other threads still
// meet the real user interface.
#include "platform/UiServices.h"

#include <memory>

class CQuietUiScope {
public:
    // The calling thread's user interface is quiet until the scope ends
    // (scopes nest).
    CQuietUiScope();
    ~CQuietUiScope();
    CQuietUiScope(const CQuietUiScope&) = delete;
    CQuietUiScope& operator=(const CQuietUiScope&) = delete;

    // What the calling thread would have asked or shown so far inside the
    // scope.
    unsigned Asked() const;

    // The calling thread's quiet user interface, null outside a scope.
    static IUiServices* OfThread();

private:
    class CQuietUi;
    IUiServices* m_outer;
    std::unique_ptr<CQuietUi> m_quiet;
};
