// The polling worker writes the encoder behind its open property sheet (the
// dataset of a new standard): the pages show the chip as the worker left it,
// never the bytes they read before, and a move the user made before the
// worker wrote, applied after, goes onto the worker's bytes as it would on a
// page that read the chip after the worker.
#include "device/DeviceManager.h"
#include "i2c/I2CReportRun.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/MenuIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimRegisterChip.h"
#include "support/ControlMoves.h"
#include "support/Eventually.h"
#include "support/LiveControlValues.h"
#include "support/ScriptedStartFixture.h"
#include "vbi/VbiFifoData.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace worker_write_follow_threads_test {

using namespace std::chrono_literals;

constexpr int kDecoderFullIndex = 5; // QMD6634PFP in the full list
constexpr int kEncoderFullIndex = 3; // QME1205
constexpr BYTE kEncoder = 0x40;
constexpr DWORD kEncoderSlot = 1;

// A move whose result does not hang on where the control stood: a list's
// entry, a radio button, a slider's position.
bool IsAbsolute(CDialog& page, const CMove& move)
{
    return move.kind == CMoveKind::Choose || move.kind == CMoveKind::Drag
           || (move.kind == CMoveKind::Click && qobject_cast<QRadioButton*>(page.GetDlgItem(move.id)) != nullptr);
}

class WorkerWriteFollowThreadsTest : public ScriptedStartTest {
protected:
    void TearDown() override
    {
        Close();
        ScriptedStartTest::TearDown();
    }
    void Close()
    {
        if (sheet != nullptr)
            sheet->DestroyWindow();
        sheet = nullptr;
        view.reset();
        frame.reset();
    }

    // The program started anew on a module powered on anew (it carries the
    // models of the configuration confirmed), the worker's first pass (the
    // NTSC set-up of the encoder) done and polling stopped.
    void Start()
    {
        Close();
        board.SetFollowsConfiguration(true);
        AnswerConfigWithDecoderAndEncoder(kDecoderFullIndex, kEncoderFullIndex);
        frame = std::make_unique<CMainFrame>();
        view = std::make_unique<CLumbraView>(*frame);
        frame->SetCommandTarget([this](int command) { view->OnCommand(command); });
        view->OnInitialUpdate();
        decoder = std::dynamic_pointer_cast<CSimDecoder>(board.SlaveAt(0xB8));
        encoder = std::dynamic_pointer_cast<CSimRegisterChip>(board.SlaveAt(kEncoder));
        ASSERT_NE(decoder, nullptr);
        ASSERT_NE(encoder, nullptr);
        ASSERT_TRUE(Eventually([&] { return Poller().IsStandardApplied() && Poller().IsLineCountApplied(); }));
        view->SetRealTimePolling(0);
        test.ui.RunPosted();
    }
    // The source turns PAL: polling runs until the worker has set the
    // encoder up for it, then stops; what it handed the user interface is
    // taken in as the event loop does, or (newsTaken false) still waits in
    // the event queue, as when the user's click came first.
    void WorkerSetsUpPal(bool newsTaken = true)
    {
        decoder->Script({{.at = 1ms, .standard = 2, .lines = 625}});
        test.clock.Advance(1ms);
        view->SetRealTimePolling(1);
        ASSERT_TRUE(Eventually([&] {
            return Poller().GetLastStandard() == 2u && Poller().IsStandardApplied() && Poller().IsLineCountApplied()
                   && Poller().GetOutputLineCount() == 625;
        }));
        view->SetRealTimePolling(0);
        if (newsTaken)
            test.ui.RunPosted();
    }
    // The encoder's sheet, opened on tab `tab`: the page read the chip.
    CMyPage* OpenEncoderPage(int tab)
    {
        frame->FindCommand(ID_PROPSHEET_DEV[kEncoderSlot])->trigger();
        DWORD family = 0;
        DWORD chip = 0;
        sheet = Manager().GetPropSheet(kEncoderSlot, &family, &chip);
        if (sheet == nullptr || !sheet->IsOpen() || tab >= static_cast<int>(sheet->GetPageCount()))
            return nullptr;
        sheet->SetActivePage(tab);
        CMyPage* page = sheet->GetPageByIndex(static_cast<DWORD>(tab));
        return page != nullptr && page->IsCreated() ? page : nullptr;
    }
    // The page's live controls whose shown value a fresh read changes; a
    // status that moves by itself (the field sequence) is read again a few
    // fields on and left out.
    std::vector<int> ShownOtherThanTheChip(CMyPage& page)
    {
        const auto read = [&page] {
            const CI2CReportRun gesture{CI2CReportRun::Gesture{}};
            page.RefreshFromDevice();
            return LiveControlValues(page);
        };
        const auto shown = LiveControlValues(page);
        const auto fresh = read();
        test.clock.Advance(25ms);
        const auto later = read();
        std::vector<int> differ;
        for (const auto& [id, value] : fresh)
            if (shown.contains(id) && shown.at(id) != value && later.contains(id) && later.at(id) == value)
                differ.push_back(id);
        return differ;
    }
    std::array<BYTE, 256> EncoderBytes() const
    {
        std::array<BYTE, 256> bytes{};
        for (int reg = 0; reg < 256; ++reg)
            bytes[reg] = encoder->GetRegister(static_cast<BYTE>(reg));
        return bytes;
    }
    // A move on a page of the encoder's sheet.
    struct CChosenMove {
        int tab = 0;
        CMove move{};
        bool keptUntilApply = true;
    };
    // Every move of every page of the encoder's sheet that is the same made
    // before or after the PAL set-up (an absolute move, or a step on a
    // control the set-up leaves as it was), whether the page keeps it until
    // Apply or writes it at once: the set-up changes the bytes under the
    // page, and with them what the page derives from a move (a pin's
    // signal bits, a rule over several controls), not only what the moved
    // control shows.
    std::vector<CChosenMove> MovesOfTheSheet()
    {
        // What the pages show after the PAL set-up.
        Start();
        if (OpenEncoderPage(0) == nullptr)
            return {};
        const int pages = static_cast<int>(sheet->GetPageCount());
        sheet->DestroyWindow();
        WorkerSetsUpPal();
        std::vector<std::map<int, std::string>> pal;
        for (int tab = 0; tab < pages; ++tab) {
            CMyPage* page = OpenEncoderPage(tab);
            pal.push_back(page != nullptr ? LiveControlValues(*page) : std::map<int, std::string>{});
            if (sheet != nullptr)
                sheet->DestroyWindow();
        }
        std::vector<CChosenMove> chosen;
        for (int tab = 0; tab < pages; ++tab) {
            Start();
            CMyPage* page = OpenEncoderPage(tab);
            if (page == nullptr)
                continue;
            const auto shown = LiveControlValues(*page);
            for (const CMove& move : MovesOf(*page)) {
                if (!shown.contains(move.id) || !pal[tab].contains(move.id))
                    continue;
                // A step goes from where the control stands: the same only
                // where the set-up leaves the control as it was.
                if (!IsAbsolute(*page, move) && shown.at(move.id) != pal[tab].at(move.id))
                    continue;
                Events();
                Make(*page, move);
                chosen.push_back({tab, move, Events().find("S 40a") == std::string::npos});
            }
        }
        return chosen;
    }
    // A move of the sheet and the chip it leaves made on a page that read
    // the chip after the worker (then applied, when the page keeps it).
    struct CMoveAfterTheWorker {
        CChosenMove chosen;
        std::array<BYTE, 256> chip{};
    };
    // Found once for the tests that compare with them: the moves, and the
    // runs after the worker, are the same for each.
    const std::vector<CMoveAfterTheWorker>& MovesAfterTheWorker()
    {
        static std::optional<std::vector<CMoveAfterTheWorker>> found;
        if (found)
            return *found;
        const std::vector<CChosenMove> moves = MovesOfTheSheet();
        found.emplace();
        for (const CChosenMove& move : moves) {
            SCOPED_TRACE("after the worker: tab " + std::to_string(move.tab) + " control "
                         + std::to_string(move.move.id));
            Start();
            WorkerSetsUpPal();
            CMyPage* page = OpenEncoderPage(move.tab);
            if (page == nullptr) {
                ADD_FAILURE() << "the page does not open";
                continue;
            }
            Make(*page, move.move);
            if (move.keptUntilApply)
                sheet->ClickButton(IDC_SHEET_APPLY);
            found->push_back({move, EncoderBytes()});
            test.ui.RunPosted();
            EXPECT_TRUE(page->IsLive());
            EXPECT_EQ(ShownOtherThanTheChip(*page), std::vector<int>{});
        }
        return *found;
    }
    CDeviceManager& Manager() { return *view->GetDeviceManager(); }
    CVbiFifoData& Poller() { return *Manager().GetVbiFifoData(); }

    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CLumbraView> view;
    std::shared_ptr<CSimDecoder> decoder;
    std::shared_ptr<CSimRegisterChip> encoder;
    CMySheet* sheet = nullptr;
};

// Each page of the encoder's sheet, shown when the worker sets the encoder
// up for a new standard.
TEST_F(WorkerWriteFollowThreadsTest, EveryPageShowsTheChipAsTheWorkerLeftIt)
{
    Start();
    ASSERT_NE(OpenEncoderPage(0), nullptr);
    const int pages = static_cast<int>(sheet->GetPageCount());
    sheet->DestroyWindow();
    int moved = 0;
    for (int tab = 0; tab < pages; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        CMyPage* page = OpenEncoderPage(tab);
        ASSERT_NE(page, nullptr);
        const auto before = LiveControlValues(*page);
        WorkerSetsUpPal();
        // The worker's bytes are the chip's: nothing greys.
        EXPECT_TRUE(page->IsLive());
        EXPECT_EQ(LiveControlValues(*page).size(), before.size());
        moved += LiveControlValues(*page) != before ? 1 : 0;
        EXPECT_EQ(ShownOtherThanTheChip(*page), std::vector<int>{});
        sheet->DestroyWindow();
        // Back to NTSC for the next page.
        decoder->Script({{.at = 1ms, .standard = 1, .lines = 525}});
        test.clock.Advance(1ms);
        view->SetRealTimePolling(1);
        ASSERT_TRUE(Eventually([&] { return Poller().GetLastStandard() == 1u && Poller().IsStandardApplied(); }));
        view->SetRealTimePolling(0);
        test.ui.RunPosted();
    }
    EXPECT_GT(moved, 0) << "no page shows a register the PAL set-up changes";
}


// Every move a page keeps until Apply: made before the worker writes,
// applied after, it leaves the chip as the same move on a page that read the
// chip after the worker (the moved control and what the page derives from
// it over the worker's bytes, the rest as the worker left it).
TEST_F(WorkerWriteFollowThreadsTest, AMoveMadeBeforeTheWorkerWroteIsAppliedOverTheWorkersBytes)
{
    const std::vector<CMoveAfterTheWorker>& moves = MovesAfterTheWorker();
    ASSERT_TRUE(std::ranges::any_of(moves, [](const CMoveAfterTheWorker& m) { return m.chosen.keptUntilApply; }))
        << "no page keeps a move until Apply";
    for (const CMoveAfterTheWorker& after : moves) {
        const CChosenMove& found = after.chosen;
        if (!found.keptUntilApply)
            continue;
        SCOPED_TRACE("tab " + std::to_string(found.tab) + " control " + std::to_string(found.move.id));
        Start();
        CMyPage* page = OpenEncoderPage(found.tab);
        ASSERT_NE(page, nullptr);
        Make(*page, found.move);
        WorkerSetsUpPal();
        sheet->ClickButton(IDC_SHEET_APPLY);
        const std::array<BYTE, 256> chip = EncoderBytes();
        for (int reg = 0; reg < 256; ++reg)
            EXPECT_EQ(int{chip[reg]}, int{after.chip[reg]}) << "register " << reg;
        EXPECT_EQ(ShownOtherThanTheChip(*page), std::vector<int>{});
    }
}

// The worker writes the encoder after the page read it, and its news still
// waits in the event queue when the user's move reaches the chip (a move the
// page keeps, then Apply; a control that writes at once): the write goes
// onto the worker's bytes, as on a page that read the chip after the worker,
// and the news that comes after it changes nothing the page shows.
TEST_F(WorkerWriteFollowThreadsTest, AMoveAppliedBeforeTheWorkersNewsCameGoesOntoTheWorkersBytes)
{
    const std::vector<CMoveAfterTheWorker>& moves = MovesAfterTheWorker();
    ASSERT_FALSE(moves.empty()) << "the sheet offers no move";
    for (const CMoveAfterTheWorker& after : moves) {
        const CChosenMove& found = after.chosen;
        SCOPED_TRACE("tab " + std::to_string(found.tab) + " control " + std::to_string(found.move.id)
                     + (found.keptUntilApply ? ", then Apply" : ", written at once"));
        Start();
        CMyPage* page = OpenEncoderPage(found.tab);
        ASSERT_NE(page, nullptr);
        WorkerSetsUpPal(false);
        Make(*page, found.move);
        if (found.keptUntilApply)
            sheet->ClickButton(IDC_SHEET_APPLY);
        const std::array<BYTE, 256> chip = EncoderBytes();
        for (int reg = 0; reg < 256; ++reg)
            EXPECT_EQ(int{chip[reg]}, int{after.chip[reg]}) << "register " << reg;
        // The news the worker's writes posted comes now.
        test.ui.RunPosted();
        EXPECT_TRUE(page->IsLive());
        EXPECT_EQ(ShownOtherThanTheChip(*page), std::vector<int>{});
    }
}

} // namespace worker_write_follow_threads_test
