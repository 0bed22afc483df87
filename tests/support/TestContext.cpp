#include "support/TestContext.h"

#include <gtest/gtest.h>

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
