#pragma once
// The bus traffic of a property sheet that opens, shows each of its pages
// and, after a read the chip refused, its greyed display, set against the
// sheet's own reads: what a page's read of the chip sends on the same
// module, under the same fault. Loads, displays and the record of an
// unchanged store are dry runs, so every message beyond those reads, to any
// device on the bus, is a fault and is counted.
#include "platform/ScriptedUiServices.h"
#include "platform/UiServices.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "sim/SimBoard.h"
#include "sim/SimFaults.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

struct CSheetBusWalk {
    // Messages the walk's steps sent beyond the sheet's own reads.
    int beyondOwnReads = 0;
    // The first of them, each with its step.
    std::vector<std::string> examples;
    // Messages of the sheet's own reads, for the record.
    int ownReads = 0;
};

namespace sheet_bus_walk {

// What the program sent of a bus trace: the bytes a slave sent in reads
// are masked. The runs compared meet the chip at different times, and a
// chip's live registers (status, interrupts of its VBI FIFO, which fills
// with the fields that pass) answer them differently.
inline std::string SentByTheProgram(const std::string& trace)
{
    std::istringstream in(trace);
    std::string sent;
    bool address = false;
    bool reading = false;
    for (std::string token; in >> token;) {
        if (token == "S" || token == "Sr" || token == "P") {
            address = token != "P";
            reading = false;
        } else if (address) {
            address = false;
            reading = (std::stoi(token.substr(0, 2), nullptr, 16) & 1) != 0;
        } else if (reading) {
            token = "--" + token.substr(2); // the slave's byte, the master's acknowledgement
        }
        sent += (sent.empty() ? "" : " ") + token;
    }
    return sent;
}

// The messages of a trace, START to STOP (a repeated START stays in its
// message), each as the program sent it.
inline std::vector<std::string> SentMessages(const std::string& trace)
{
    std::vector<std::string> messages;
    std::istringstream in(SentByTheProgram(trace));
    std::string message;
    for (std::string token; in >> token;) {
        if (token == "S" && !message.empty()) {
            messages.push_back(message);
            message.clear();
        }
        message += (message.empty() ? "" : " ") + token;
    }
    if (!message.empty())
        messages.push_back(message);
    return messages;
}

// Counts the messages of `step` that are not whole copies of the read `own`
// (the step may read the chip any number of times, or not at all).
inline void CountBeyond(CSheetBusWalk& walk, const std::string& what, const std::string& step,
                        const std::string& own)
{
    const std::vector<std::string> sent = SentMessages(step);
    const std::vector<std::string> read = SentMessages(own);
    for (std::size_t at = 0; at < sent.size();) {
        if (!read.empty() && at + read.size() <= sent.size()
            && std::equal(read.begin(), read.end(), sent.begin() + static_cast<std::ptrdiff_t>(at))) {
            walk.ownReads += static_cast<int>(read.size());
            at += read.size();
            continue;
        }
        ++walk.beyondOwnReads;
        if (walk.examples.size() < 8)
            walk.examples.push_back(what + ": " + sent[at]);
        ++at;
    }
}

} // namespace sheet_bus_walk

// Opens the sheet with `open` (the user's menu command), shows every page
// in turn, then lets the chip refuse the last message of the next page's
// read (one report, answered) and shows every page again, greyed. Each
// step's traffic is set against a read of the page made right after it
// under the same fault.
inline CSheetBusWalk WalkSheetBus(CSimBoard& board, CScriptedUiServices& ui, CMySheet& sheet,
                                  const std::function<void()>& open)
{
    using sheet_bus_walk::CountBeyond;
    CSheetBusWalk walk;
    const auto ownRead = [&](int index) {
        board.TakeEvents();
        static_cast<void>(sheet.GetPageByIndex(static_cast<DWORD>(index))->ReadBanks());
        return board.TakeEvents();
    };
    board.Faults().Clear();
    board.TakeEvents();
    open();
    std::string step = board.TakeEvents();
    const std::string clean = ownRead(0);
    CountBeyond(walk, sheet.GetCaption() + " opening", step, clean);
    const int pages = static_cast<int>(sheet.GetPageCount());
    for (int index = 1; index <= pages; ++index) {
        sheet.SetActivePage(index % pages);
        CountBeyond(walk, "showing page " + std::to_string(index % pages), board.TakeEvents(), clean);
    }
    if (pages < 2 || clean.empty())
        return walk;
    // The last message of the next read refused: the page shows what the
    // known bytes decide, greyed where unknown ones do.
    const int refused = static_cast<int>(sheet_bus_walk::SentMessages(clean).size()) - 1;
    board.Faults().Clear();
    board.Faults().FaultAtMessage(refused, SimMessageFault::NackAddress);
    ui.AnswerErrorReport(kReportContinue);
    sheet.SetActivePage(1);
    step = board.TakeEvents();
    board.Faults().Clear();
    board.Faults().FaultAtMessage(refused, SimMessageFault::NackAddress);
    ui.AnswerErrorReport(kReportContinue);
    CountBeyond(walk, "showing page 1 after a refused read", step, ownRead(1));
    board.Faults().Clear();
    for (int index = 2; index <= pages + 1; ++index) {
        sheet.SetActivePage(index % pages);
        CountBeyond(walk, "showing page " + std::to_string(index % pages) + " greyed", board.TakeEvents(), clean);
    }
    return walk;
}
