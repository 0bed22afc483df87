/*
 * Gives each test an opened capture window that moves only when the test calls CaptureStep. The
 * constructor makes the test's folder the current one for the whole process before it builds the
 * window, and TearDown puts the old folder back. Messages the window sends to the view collect in
 * a vector for tests to compare.
 */
#pragma once
// The capture window over the FIFO reader and the QMD6634 model, in the
// test's own folder (where the logs go).
#include "res/VbiIds.h"
#include "vbi/VbiCaptureDlg.h"
#include "vbi/VbiReaderFixture.h"

#include <QDir>

class VbiCaptureTest : public VbiReaderTest {
protected:
    VbiCaptureTest()
    {
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(test.dir.path());
        manager->SetViewMessageSink([this](int message) { messages.push_back(message); });
        dialog = std::make_unique<CVbiCaptureDlg>(manager.get());
        dialog->CreateModeless();
        // Drops the bus traffic of opening, so a test's first Events() holds only its own.
        Events();
    }
    void TearDown() override
    {
        dialog.reset();
        QDir::setCurrent(m_previousDir);
        test.ExpectScriptDone();
        VbiReaderTest::TearDown();
    }
    std::string Text(int id) const { return dialog->GetDlgItemText(id); }
    // Idle steps until `done` or `limit` steps.
    template <typename Done>
    int StepUntil(Done done, int limit = 20000)
    {
        int steps = 0;
        // A condition that already holds costs no step. A return of `limit` doesn't prove failure,
        // as the last step may have met it.
        while (!done() && steps < limit) {
            dialog->CaptureStep();
            ++steps;
        }
        return steps;
    }
    std::shared_ptr<CSimVbiSource> Broadcast(std::vector<CSimVbiLine> schedule, std::uint32_t seed = 3)
    {
        auto source = std::make_shared<CSimVbiSource>(seed);
        source->SetSchedule(std::move(schedule));
        decoder->SetVbiSource(source);
        return source;
    }

    std::unique_ptr<CVbiCaptureDlg> dialog;
    std::vector<int> messages;

private:
    QString m_previousDir;
};
