#pragma once
// A bus test whose user is scripted through the program's start-up: it
// answers the configuration dialog, and every answer set up must have been
// used by the end of the test.
#include "common/Dialog.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/ConfigDlg.h"
#include "shell/MainFrame.h"
#include "support/BusFixture.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Answers the configuration dialog with a decoder at 0xB8 and an encoder,
// each by its place in the extended lists, and the system test off.
inline void AnswerConfigWithDecoderAndEncoder(CScriptedUiServices& ui, int decoderFullIndex, int encoderFullIndex)
{
    ui.AnswerModal(IDD_CONFIG, IDCANCEL, [decoderFullIndex, encoderFullIndex](CDialog& d) {
        auto& config = static_cast<CConfigDlg&>(d);
        // The full lists, whatever the start before left in the settings.
        if (!config.IsExtendedMode())
            config.ToggleExtendedMode();
        config.ChooseItem(IDC_CONFIG_DECODER_LIST, decoderFullIndex);
        config.ClickItem(IDC_CONFIG_DECODER_B8);
        config.ChooseItem(IDC_CONFIG_ENCODER_LIST, encoderFullIndex);
        config.CheckDlgButton(IDC_CONFIG_SYSTEM_TEST, 0);
        config.ClickItem(IDOK);
    });
}

class ScriptedStartTest : public BusTest {
protected:
    void TearDown() override
    {
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    // Answers the configuration dialog with OK, after act has set it.
    void AnswerConfig(std::function<void(CDialog&)> act = {})
    {
        test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [act](CDialog& d) {
            if (act)
                act(d);
            d.ClickItem(IDOK);
        });
    }
    // Answers the configuration with the QMD6634 at 0xB8 as the video
    // decoder, and the polling dialog that configuration brings, or with no
    // change when withDecoder is false.
    void AnswerConfigWithQmd6634(bool withDecoder)
    {
        if (!withDecoder) {
            AnswerConfig();
            return;
        }
        AnswerConfigWithDecoder(2); // QMD6634PFP
    }
    // Answers the configuration with the decoder at `shortListIndex` of the
    // list at 0xB8, and the polling dialog that configuration brings.
    void AnswerConfigWithDecoder(int shortListIndex)
    {
        AnswerConfig([shortListIndex](CDialog& d) {
            d.ChooseItem(IDC_CONFIG_DECODER_LIST, shortListIndex);
            d.ClickItem(IDC_CONFIG_DECODER_B8);
        });
        test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
    }
    // Answers the configuration dialog with a decoder at 0xB8 and an encoder,
    // each by its place in the extended lists, the system test off, and the
    // polling dialog that configuration brings with both features asked for.
    void AnswerConfigWithDecoderAndEncoder(int decoderFullIndex, int encoderFullIndex)
    {
        ::AnswerConfigWithDecoderAndEncoder(test.ui, decoderFullIndex, encoderFullIndex);
        test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
    }
    // The texts of a popup's items.
    static QStringList Texts(QMenu* menu)
    {
        QStringList texts;
        if (menu)
            for (QAction* item : menu->actions())
                texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return texts;
    }
    // The per-device popups of Edit and Tools offer the generic I2C device
    // in the first slot and nothing in the second.
    static void ExpectOnlyTheGenericDeviceInTheMenus(CMainFrame& frame)
    {
        QMenu* edit = frame.MenuAt(CMainFrame::kEdit);
        QMenu* tools = frame.MenuAt(CMainFrame::kTools - 1);
        EXPECT_EQ(Texts(CMainFrame::SubMenu(edit, 0)), QStringList{"Generic I2C"});
        EXPECT_EQ(Texts(CMainFrame::SubMenu(edit, 1)), QStringList{});
        EXPECT_EQ(Texts(CMainFrame::SubMenu(tools, 4)), QStringList{"Generic I2C"});
        EXPECT_EQ(Texts(CMainFrame::SubMenu(tools, 7)), QStringList{});
    }
};
