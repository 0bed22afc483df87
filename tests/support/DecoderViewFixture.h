#pragma once
// The program's main frame and view over a decoder model at 0xB8, with the
// user scripted through the start-up.
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "support/DecoderChipFixture.h"
#include "support/ScriptedStartFixture.h"

#include <memory>

class DecoderViewTest : public ScriptedStartTest {
protected:
    explicit DecoderViewTest(const CSimDecoderPersonality& personality) : model(Fit(personality)) {}

    // Starts the program with the decoder at `shortListIndex` of the
    // configuration's list chosen at 0xB8 and the polling dialog answered.
    void StartWithDecoder(int shortListIndex)
    {
        AnswerConfigWithDecoder(shortListIndex);
        view.OnInitialUpdate();
    }

    // The model is on the board before the frame and view are made.
    std::shared_ptr<CSimDecoder> model;
    CMainFrame frame;
    CLumbraView view{frame};

private:
    std::shared_ptr<CSimDecoder> Fit(const CSimDecoderPersonality& personality)
    {
        auto decoder = std::make_shared<CSimDecoder>(personality, test.clock);
        board.Attach(kDecoderChipAddress, decoder);
        return decoder;
    }
};
