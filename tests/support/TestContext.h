#pragma once
// The platform of a test: a manual clock, the scripted user, settings in a
// temporary file, an exit path whose last step throws CProgramExit, and a
// configuration table, installed as the application context for the
// test's length.
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "platform/Settings.h"
#include "shell/ConfigTable.h"

#include <QTemporaryDir>
#include <memory>

class CTestContext {
public:
    CTestContext();
    ~CTestContext();
    CTestContext(const CTestContext&) = delete;
    CTestContext& operator=(const CTestContext&) = delete;

    // Fails the running test for modals nobody answered and answers nobody
    // used.
    void ExpectScriptDone() const;

    CManualClock clock;
    CScriptedUiServices ui;
    QTemporaryDir dir;
    std::unique_ptr<CSettings> settings;
    CExitPath exitPath;
    CConfigTable config;
    CAppContext context;

private:
    CAppContext* m_previous = nullptr;
};
