#pragma once
// A tuner module on the test board and the TV Tuner Control object that owns
// both tuners. The tuner's end message goes through a stand-in for the view
// that counts it and calls ScanFinished, as the view does.
#include "res/TunerIds.h"
#include "res/ViewMessages.h"
#include "sim/SimTunerModule.h"
#include "support/BusFixture.h"
#include "vbi/NtscCatvTuner.h"
#include "vbi/PalCatvTuner.h"
#include "vbi/Tuner.h"
#include "vbi/TunerDlg.h"

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

class TunerTest : public BusTest {
protected:
    TunerTest()
    {
        module->AttachTo(board);
        dialog.SetViewMessageSink([this](int message) {
            if (message == WM_USER_TUNER_SCAN) {
                ++endMessages;
                dialog.ScanFinished();
            }
        });
    }

    CTuner& Ntsc() { return *dialog.GetTuner(CTunerDlg::kNtscCatv); }
    CTuner& Pal() { return *dialog.GetTuner(CTunerDlg::kPalCatv); }

    // Idle steps until the tuner is idle; the number of steps taken.
    int RunToIdle(CTuner& tuner, int limit = 100000)
    {
        int steps = 0;
        while (tuner.GetScanState() != CTuner::kIdle && steps < limit) {
            tuner.RunScanStep();
            ++steps;
        }
        EXPECT_EQ(tuner.GetScanState(), CTuner::kIdle) << "still running after " << limit << " steps";
        return steps;
    }
    // Idle steps until the operation works on the channel in that state.
    void RunUntil(CTuner& tuner, int channel, int state = CTuner::kTune)
    {
        for (int steps = 0; steps < 100000; ++steps) {
            if (tuner.GetCurrentChannel() == channel && tuner.GetScanState() == state)
                return;
            tuner.RunScanStep();
        }
        FAIL() << "never at channel " << channel << " in state " << state;
    }
    // Tunes a known channel: it always ends in the list.
    void Activate(CTuner& tuner, int channel)
    {
        tuner.TuneOneChannel(channel);
        RunToIdle(tuner);
    }
    // A carrier on the grid of every channel of the tuner's table.
    static std::vector<double> EveryCarrierOf(CTuner& tuner)
    {
        std::vector<double> carriers;
        for (int channel = tuner.GetFirstChannel(); channel <= tuner.GetLastChannel(); ++channel)
            carriers.push_back(tuner.GetDefaultDivider(channel) / 16.0 - tuner.GetIfFrequency());
        return carriers;
    }
    static std::vector<int> ActiveChannels(CTuner& tuner)
    {
        std::vector<int> active;
        for (int channel = 0; channel < tuner.GetChannelCount(); ++channel)
            if (tuner.IsChannelActive(channel))
                active.push_back(channel);
        return active;
    }
    // The dividers of the PLL messages in a bus event trace, in order.
    static std::vector<int> PllWritesIn(const std::string& events)
    {
        static const std::regex kPllWrite("S C6a ([0-9A-F]{2})a ([0-9A-F]{2})a");
        std::vector<int> dividers;
        for (auto it = std::sregex_iterator(events.begin(), events.end(), kPllWrite); it != std::sregex_iterator();
             ++it)
            dividers.push_back(std::stoi((*it)[1].str() + (*it)[2].str(), nullptr, 16));
        return dividers;
    }
    std::vector<std::string> ChannelList()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < dialog.GetCount(IDC_TUNER_CHANNEL_LIST); ++i)
            texts.push_back(dialog.GetItemText(IDC_TUNER_CHANNEL_LIST, i));
        return texts;
    }
    std::string SelectedChannel()
    {
        const int index = dialog.GetCurSel(IDC_TUNER_CHANNEL_LIST);
        return index < 0 ? "" : dialog.GetItemText(IDC_TUNER_CHANNEL_LIST, index);
    }

    std::shared_ptr<CSimTunerModule> module = std::make_shared<CSimTunerModule>(test.clock);
    CTunerDlg dialog;
    int endMessages = 0;
};
