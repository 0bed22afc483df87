/*
 * Builds a test's platform and makes it the application context. The pieces are wired before
 * Install, whose result is kept so that the destructor can put the earlier context back; nested
 * contexts must therefore end in reverse order.
 */
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

// The class declares dir before settings, so the temporary folder already exists when its path is
// taken here.
CTestContext::CTestContext() : settings(std::make_unique<CSettings>(dir.filePath("settings.ini")))
{
    exitPath.SetFinalStep(CExitPath::ThrowProgramExit);
    context.SetClock(&clock);
    context.SetUi(&ui);
    context.SetSettings(settings.get());
    context.SetExit(&exitPath);
    context.SetConfigTable(&config);
    m_previous = context.Install();
}

CTestContext::~CTestContext()
{
    m_previous->Install();
}

void CTestContext::ExpectScriptDone() const
{
    for (const std::string& text : ui.Unscripted())
        ADD_FAILURE() << text;
    EXPECT_EQ(ui.PendingAnswers(), 0u) << "scripted answers left unused";
}

std::string CTestContext::Path(const std::string& name) const
{
    return dir.filePath(QString::fromStdString(name)).toStdString();
}

CConfigTable& CTestContext::ClearConfigRows()
{
    for (int row = 0; row < config.GetRowCount(); ++row)
        config.SetRow(row, 0, 0, 0);
    return config;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
