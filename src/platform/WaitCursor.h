#pragma once
// The wait cursor for the length of a scope, through the user-interface
// services.
#include "platform/AppContext.h"
#include "platform/UiServices.h"

class CWaitCursor {
public:
    CWaitCursor() { Ctx().Ui().BeginWaitCursor(); }
    ~CWaitCursor() { Ctx().Ui().EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
