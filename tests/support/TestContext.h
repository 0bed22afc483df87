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
#include <string>

class CTestContext {
public:
    CTestContext();
    ~CTestContext();
    CTestContext(const CTestContext&) = delete;
    CTestContext& operator=(const CTestContext&) = delete;

    // Fails the running test for modals nobody answered and answers nobody
    // used.
    void ExpectScriptDone() const;
    // A file of that name in the test's temporary folder.
    std::string Path(const std::string& name) const;
    // Makes every row of the configuration table unused, the generic
    // device's row included; returns the table.
    CConfigTable& ClearConfigRows();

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

// The whole content of a file, byte for byte; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
