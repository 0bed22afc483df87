// Every chip class and every page of its sheet, and on each page every
// control its registry offers, worked on a page whose reads or writes
// the chip refused,
// against the same move on a page that read the same chip contents (the
// reference). A faulted run sends exactly the reference's bytes, or nothing
// with one dialog, or finds the control greyed (and sends nothing); a
// refused later message of the action leaves what the chip took before it
// with one dialog. Afterwards every control shows what the chip holds (as a
// page that reads it again shows it) or nothing. A Read All that the chip
// answers brings the page back to the reference, everything it sends on
// the bus included.
//
// The chip contents, the controls walked and the faults tried are random,
// from a seed the walk prints (a fixed one unless the environment variable
// LUMBRA_PAGEWALK_SEED gives another). The walk runs in the
// release build's tests, one process per chip class.
#include "common/UpDownCtrl.h"
#include "device/ChipClasses.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "families/QMA7720.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoder.h"
#include "sim/SimQuadDecoder.h"
#include "sim/SimRegisterChip.h"
#include "support/BusFixture.h"
#include "support/ChipClassCases.h"
#include "support/ChipClassSheet.h"
#include "support/ControlMoves.h"
#include "support/SheetBusWalk.h"
#include "pagewalk/ShownControl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

unsigned WalkSeed()
{
    static const unsigned seed = [] {
        if (const char* text = std::getenv("LUMBRA_PAGEWALK_SEED"); text != nullptr && *text != '\0')
            return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
        // A fixed seed by default, so that CI runs the same walk every
        // time; another is one environment variable away.
        return 20261213u;
    }();
    return seed;
}

// Write transactions of a bus trace that the chip took: the address, the
// sub-address and at least one data byte acknowledged.
std::vector<std::string> TakenWrites(const std::string& events)
{
    std::vector<std::string> writes;
    static const std::regex write("S ([0-9A-F][02468ACE])a ([0-9A-F]{2})a( [0-9A-F]{2}[an])+ P");
    for (auto it = std::sregex_iterator(events.begin(), events.end(), write); it != std::sregex_iterator(); ++it)
        writes.push_back(it->str());
    return writes;
}

// What a control shows, and whether that is nothing.
using CShown = CShownControl;

std::map<int, CShown> ShownBy(CMyPage& page)
{
    std::map<int, CShown> shown;
    for (int id : page.ControlIds()) {
        CShown s;
        if (page.GetDlgItem(id) != nullptr && page.IsDlgItemVisible(id) && ReadShownControl(page, id, s))
            shown[id] = s;
    }
    return shown;
}

// What one run of a move saw: the trace of the move and the apply, the
// writes the chip took, the dialogs shown, whether the control could be
// worked.
struct CRun {
    std::string trace;
    std::vector<std::string> writes;
    std::size_t dialogs = 0;
    bool live = true;
    int messages = 0;
};

struct CCounts {
    std::size_t pages = 0;
    std::size_t controls = 0;
    std::size_t faulted = 0;
};

class PageWalkTest : public BusTest, public ::testing::WithParamInterface<CChipClassCase> {
protected:
    void TearDown() override
    {
        manager.reset();
        BusTest::TearDown();
    }

    // The device as the device manager builds it, over the chip's model
    // holding the walk's random contents.
    void Build()
    {
        const CChipClassCase& chip = GetParam();
        manager.reset();
        board.Faults().Clear();
        std::mt19937 random(WalkSeed());
        manager = BuildChipClassSheet(test, board, chip, &random, sheet);
        ASSERT_NE(sheet, nullptr);
        Events();
    }

    // The sheet opened on page `index`; refused: every read of the opening
    // refused; refusedMessage >= 0: that message of the opening refused alone.
    CMyPage& Open(DWORD index, bool refused = false, int refusedMessage = -1)
    {
        board.Faults().Clear();
        if (refused)
            board.Faults().NackAt(GetParam().address, SimPhase::AddressRead);
        if (refusedMessage >= 0)
            board.Faults().FaultAtMessage(refusedMessage, SimMessageFault::NackAddress);
        sheet->CreateModeless();
        sheet->SetActivePage(static_cast<int>(index));
        openMessages = board.Faults().MessageCount();
        board.Faults().Clear();
        Events();
        return *sheet->GetPageByIndex(index);
    }

    std::size_t Dialogs() const { return test.ui.ShownSoFar().size(); }

    // The move made and the sheet applied.
    CRun MoveAndApply(CMyPage& page, const CMove& move)
    {
        CRun run;
        const std::size_t before = Dialogs();
        const int messages = board.Faults().MessageCount();
        run.live = page.IsDlgItemEnabled(move.id);
        Make(page, move);
        sheet->ClickButton(IDC_SHEET_APPLY);
        run.trace = Events();
        run.writes = TakenWrites(run.trace);
        run.dialogs = Dialogs() - before;
        run.messages = board.Faults().MessageCount() - messages;
        return run;
    }

    // Every control shows what a page that reads the chip now shows, or
    // nothing; the chip is read with Read All, and the sheet closed.
    void CheckShowsTheChip(CMyPage& page, const std::string& what, std::vector<std::string>& faults)
    {
        const std::map<int, CShown> shown = ShownBy(page);
        const bool noted = page.ShowsGreyedNote();
        bool greyed = false;
        board.Faults().Clear();
        page.ClickItem(IDC_READ_ALL);
        Events();
        const std::map<int, CShown> chip = ShownBy(page);
        for (const auto& [id, s] : shown) {
            greyed = greyed || (!s.enabled && chip.contains(id) && chip.at(id).enabled);
            const auto truth = chip.find(id);
            if (truth == chip.end() || s.blank || (s.place && !s.enabled))
                continue;
            if (s.text != truth->second.text)
                faults.push_back(what + ": control " + std::to_string(id) + " shows \"" + s.text
                                 + "\", the chip holds \"" + truth->second.text + "\"");
        }
        if (greyed != noted)
            faults.push_back(what + (noted ? ": says controls are greyed, none is"
                                           : ": greyed controls without the line that says why"));
        sheet->ClickButton(IDC_SHEET_CANCEL);
        Events();
    }

    // The outcome of a faulted run against the reference.
    static void CheckOutcome(const CRun& run, const CRun& reference, bool struck, const std::string& what,
                             std::vector<std::string>& faults)
    {
        const auto say = [&](const std::string& fault) { faults.push_back(what + ": " + fault); };
        if (!run.live) {
            if (!run.writes.empty() || run.dialogs != 0)
                say("a greyed control wrote or told: " + run.trace);
            return;
        }
        if (run.writes == reference.writes && run.dialogs == reference.dialogs)
            return;
        if (!struck) {
            say("sent " + run.trace + " where the page that read sent " + reference.trace);
            return;
        }
        // What the chip took before the refusal is the reference's start;
        // a refused indirect access is followed by its bracket's relock (the
        // four writes the page that read sent to lock the port again).
        const auto startsReference = [&](std::size_t count) {
            return count <= reference.writes.size()
                && std::equal(run.writes.begin(), run.writes.begin() + static_cast<std::ptrdiff_t>(count),
                              reference.writes.begin());
        };
        constexpr std::size_t kRelock = 4;
        const bool relocked = run.writes.size() >= kRelock && startsReference(run.writes.size() - kRelock)
            && std::search(reference.writes.begin(), reference.writes.end(), run.writes.end() - kRelock,
                           run.writes.end())
                   != reference.writes.end();
        const bool prefix = startsReference(run.writes.size()) || relocked;
        if (!prefix)
            say("sent " + run.trace + " where the page that read sent " + reference.trace);
        if (run.dialogs != 1)
            say(std::to_string(run.dialogs) + " dialogs for one refusal");
    }

    CMainFrame frame;
    CLumbraView view{frame};
    std::unique_ptr<CPlacingManager> manager;
    CMySheet* sheet = nullptr;
    int openMessages = 0;
};

// Every move of a page is walked, in an order drawn with the seed, each
// with one faulted run whose kind turns from move to move (its start drawn
// with the seed), so that a page's moves cover every kind.
enum class CFaultKind { RefusedOpening, OpeningMessage, ReadsRefused, ActionMessage };
constexpr CFaultKind kFaultKinds[] = {CFaultKind::RefusedOpening, CFaultKind::OpeningMessage,
                                      CFaultKind::ReadsRefused, CFaultKind::ActionMessage};

std::vector<CMove> ShuffledMoves(std::vector<CMove> moves, std::mt19937& random)
{
    std::shuffle(moves.begin(), moves.end(), random);
    return moves;
}

TEST_P(PageWalkTest, EveryControlAfterRefusedReadsAndWrites)
{
    const CChipClassCase& chip = GetParam();
    std::printf("page walk of %s over seed %u (LUMBRA_PAGEWALK_SEED)\n", chip.name, WalkSeed());
    test.ui.AnswerTheRestByDefault();
    // Time passes as in the program: a reset held for its time waits on
    // the clock.
    test.clock.SetAutoStep(std::chrono::microseconds(10));
    std::vector<std::string> faults;
    CCounts counts;
    std::mt19937 sampling(WalkSeed() ^ 0x5A5A5A5Au);
    ASSERT_NO_FATAL_FAILURE(Build());
    const DWORD pageCount = sheet->GetPageCount();
    for (DWORD index = 0; index < pageCount; ++index) {
        ASSERT_NO_FATAL_FAILURE(Build());
        CMyPage& shown = Open(index);
        const std::string caption = shown.GetCaption();
        const int opening = openMessages;
        const std::vector<CMove> moves = ShuffledMoves(MovesOf(shown), sampling);
        sheet->ClickButton(IDC_SHEET_CANCEL);
        ++counts.pages;

        // Cancel after refused reads writes nothing.
        ASSERT_NO_FATAL_FAILURE(Build());
        Open(index, true);
        sheet->ClickButton(IDC_SHEET_CANCEL);
        if (!TakenWrites(Events()).empty())
            faults.push_back(caption + ": Cancel after refused reads wrote");

        // An opening stopped at one refused message shows what it read and
        // nothing else, and the line says so only when a control is greyed
        // (also on a page of read-outs alone, which no move walks).
        if (opening > 0) {
            const int message = static_cast<int>(sampling() % static_cast<unsigned>(opening));
            ASSERT_NO_FATAL_FAILURE(Build());
            CheckShowsTheChip(Open(index, false, message),
                              caption + " opened with message " + std::to_string(message) + " refused", faults);
        }

        const std::size_t firstKind = sampling() % std::size(kFaultKinds);
        for (std::size_t m = 0; m < moves.size(); ++m) {
            const CMove& move = moves[m];
            const std::string what = caption + ", control " + std::to_string(move.id);
            ++counts.controls;
            ASSERT_NO_FATAL_FAILURE(Build());
            const CRun reference = MoveAndApply(Open(index), move);
            sheet->ClickButton(IDC_SHEET_CANCEL);
            Events();

            CFaultKind kind = kFaultKinds[(firstKind + m) % std::size(kFaultKinds)];
            if ((kind == CFaultKind::OpeningMessage && opening == 0)
                || (kind == CFaultKind::ActionMessage && reference.messages == 0))
                kind = CFaultKind::RefusedOpening;
            ++counts.faulted;
            switch (kind) {
            case CFaultKind::RefusedOpening: {
                // Every read of the opening refused, then a Read All the chip
                // answers, on the chip as the reference found it.
                ASSERT_NO_FATAL_FAILURE(Build());
                CMyPage& page = Open(index, true);
                const CRun run = MoveAndApply(page, move);
                CheckOutcome(run, reference, false, what + " after refused opening reads", faults);
                CMyPage* again = &page;
                if (!run.writes.empty()) {
                    sheet->ClickButton(IDC_SHEET_CANCEL);
                    ASSERT_NO_FATAL_FAILURE(Build());
                    again = &Open(index, true);
                }
                again->ClickItem(IDC_READ_ALL);
                Events();
                const CRun after = MoveAndApply(*again, move);
                if (sheet_bus_walk::SentByTheProgram(after.trace) != sheet_bus_walk::SentByTheProgram(reference.trace))
                    faults.push_back(what + ": after a Read All sent " + after.trace + " where the page that read sent "
                                     + reference.trace);
                sheet->ClickButton(IDC_SHEET_CANCEL);
                Events();
                break;
            }
            case CFaultKind::OpeningMessage: {
                // One message of the opening refused alone.
                const int message = static_cast<int>(sampling() % static_cast<unsigned>(opening));
                ASSERT_NO_FATAL_FAILURE(Build());
                CMyPage& page = Open(index, false, message);
                const CRun run = MoveAndApply(page, move);
                const std::string at = what + " after opening message " + std::to_string(message) + " refused";
                CheckOutcome(run, reference, false, at, faults);
                CheckShowsTheChip(page, at, faults);
                break;
            }
            case CFaultKind::ReadsRefused: {
                // Reads refused through the move and the apply.
                ASSERT_NO_FATAL_FAILURE(Build());
                CMyPage& page = Open(index);
                board.Faults().NackAt(chip.address, SimPhase::AddressRead);
                const CRun run = MoveAndApply(page, move);
                const std::string at = what + " with reads refused";
                CheckOutcome(run, reference, true, at, faults);
                CheckShowsTheChip(page, at, faults);
                break;
            }
            case CFaultKind::ActionMessage: {
                // One message of the action refused: the first, the second or
                // the last.
                const int choices[] = {0, std::min(1, reference.messages - 1), reference.messages - 1};
                const int message = choices[sampling() % std::size(choices)];
                ASSERT_NO_FATAL_FAILURE(Build());
                CMyPage& page = Open(index);
                board.Faults().Clear(); // messages count from here
                board.Faults().FaultAtMessage(message, SimMessageFault::NackAddress);
                const CRun run = MoveAndApply(page, move);
                const std::string at = what + " with message " + std::to_string(message) + " of the action refused";
                CheckOutcome(run, reference, board.Faults().MessageFaultStruck(), at, faults);
                CheckShowsTheChip(page, at, faults);
                break;
            }
            }
        }
    }
    std::printf("page walk of %s: %zu pages, %zu controls, %zu faulted runs\n", chip.name, counts.pages,
                counts.controls, counts.faulted);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryChipClass, PageWalkTest, ::testing::ValuesIn(kChipClassCases), ChipClassCaseName);

} // namespace
