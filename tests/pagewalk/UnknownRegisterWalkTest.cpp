// Every chip class, every readable register of its banks not known (as a
// read refused for good leaves it: its byte in the shadow not the chip's,
// no mark of the chip's), on every page of the sheet: the controls that
// stay live show what a page that read the chip shows, and a move of one
// sends on the bus exactly what the same move sends on a page that read
// the chip; a control whose shown state and move (its handler included)
// do not follow the register, as pages that read the chip with its byte
// turned show, stays live, also on the page that stores the register, and
// one that follows it waits; a greyed control shows the chip's value or
// nothing; the line that says why stands while any control is greyed; and
// finding which controls wait sends nothing. After a Read All (the
// register unknown again) the same controls wait.
//
// The registers and moves are drawn with a seed (LUMBRA_PAGEWALK_SEED): in
// CI a few registers a chip class, spread over its banks by a stride from a
// drawn start, and a few live moves a page; LUMBRA_UNKNOWN_WALK=full walks
// every register and every live move (LUMBRA_UNKNOWN_SHARD=k/n shares it
// among n processes, each walking every n-th register from the k-th;
// LUMBRA_UNKNOWN_ONLY names the registers to take).
// LUMBRA_UNKNOWN_FIGURES=1 prints, per
// chip class, how many controls one unknown register greys over the whole
// sheet (min / median / max), beside the number every control of the sheet
// makes (a rule that greys the device whole).
#include "common/UpDownCtrl.h"
#include "device/DataXfer.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "device/RegRecord.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/BusFixture.h"
#include "support/ChipClassCases.h"
#include "support/ChipClassSheet.h"
#include "support/ControlMoves.h"
#include "support/SheetBusWalk.h"
#include "pagewalk/ShownControl.h"
#include "sim/SimDecoder.h"
#include "sim/SimRegisterChip.h"

#include <QAbstractButton>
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
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace unknown_register_walk {

unsigned Seed()
{
    if (const char* text = std::getenv("LUMBRA_PAGEWALK_SEED"); text != nullptr && *text != '\0')
        return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    return 20261214u;
}

bool FullWalk()
{
    const char* text = std::getenv("LUMBRA_UNKNOWN_WALK");
    return text != nullptr && std::string(text) == "full";
}

bool Figures()
{
    const char* text = std::getenv("LUMBRA_UNKNOWN_FIGURES");
    return text != nullptr && *text != '\0' && std::string(text) != "0";
}

// The registers the figures take: every one for "all", else about the
// number given, spread by a stride over the banks.
std::size_t FiguresStride(std::size_t registers)
{
    const std::string text = std::getenv("LUMBRA_UNKNOWN_FIGURES");
    const std::size_t wanted = text == "all" ? registers : std::max<std::size_t>(1, std::strtoul(text.c_str(), nullptr, 10));
    return std::max<std::size_t>(1, registers / std::max<std::size_t>(1, wanted));
}

// LUMBRA_UNKNOWN_SHARD=k/n: of the registers drawn, those whose place in
// the draw leaves k over by n (one of n processes that share a walk).
bool InShard(std::size_t at)
{
    const char* text = std::getenv("LUMBRA_UNKNOWN_SHARD");
    if (text == nullptr || *text == '\0')
        return true;
    char* slash = nullptr;
    const std::size_t k = std::strtoul(text, &slash, 10);
    const std::size_t n = slash != nullptr && *slash == '/' ? std::strtoul(slash + 1, nullptr, 10) : 1;
    return n <= 1 || at % n == k;
}

// In CI: this many registers a chip class, and this many live moves a page.
constexpr std::size_t kSampledRegisters = 2;
constexpr std::size_t kSampledMoves = 1;

struct CRegister {
    DWORD bank;
    DWORD reg;
};

std::string NameOf(const CRegister& r)
{
    char text[24];
    std::snprintf(text, sizeof text, r.bank == kBankDirect ? "0x%02X" : "indirect 0x%03X", r.reg);
    return text;
}

// LUMBRA_UNKNOWN_ONLY=0x78,0x6F: of the registers drawn, only those named
// (as the walk's messages name them), a fault looked into again.
bool Named(const CRegister& r)
{
    const char* text = std::getenv("LUMBRA_UNKNOWN_ONLY");
    if (text == nullptr || *text == '\0')
        return true;
    const std::string names = std::string(",") + text + ",";
    return names.find("," + NameOf(r) + ",") != std::string::npos;
}

// What a control shows, as a text; blank: nothing.
using CShownValue = CShownControl;

CShownValue ShownValueOf(const CDialog& page, int id)
{
    CShownValue s;
    ReadShownControl(page, id, s);
    return s;
}

// The controls a user works on the page as it stands: visible and enabled,
// with a move to make.
std::map<int, CMove> LiveMoves(const CDialog& page)
{
    std::map<int, CMove> moves;
    for (const CMove& move : MovesOf(page))
        moves.emplace(move.id, move);
    return moves;
}

class UnknownRegisterWalkTest : public BusTest, public ::testing::WithParamInterface<CChipClassCase> {
protected:
    void TearDown() override
    {
        manager.reset();
        BusTest::TearDown();
    }

    void Build()
    {
        manager.reset();
        // The view outlives the sheets built here: what an apply handed it
        // (the polling worker's access choice) is put back, so that every
        // run starts as the first did.
        view.SetPollAccessMode(pollAccessAtStart);
        // The module's log of port accesses grows with every access and
        // nothing here reads it: a full walk's would not fit in memory.
        board.ClearTraces();
        board.Faults().Clear();
        std::mt19937 contents(Seed());
        manager = BuildChipClassSheet(test, board, GetParam(), &contents, sheet);
        ASSERT_NE(sheet, nullptr);
        Events();
    }

    CMyPage& Open(DWORD index)
    {
        sheet->CreateModeless();
        sheet->SetActivePage(static_cast<int>(index));
        Events();
        return *sheet->GetPageByIndex(index);
    }

    void Close()
    {
        sheet->ClickButton(IDC_SHEET_CANCEL);
        Events();
    }

    static CDataXfer* BankOf(CMyPage& page, const CRegister& r)
    {
        return r.bank == kBankDirect ? page.GetDevice()->GetDataXfer() : page.GetDevice()->GetIndDataXfer();
    }

    // The register as a read refused for good leaves it: its shadow byte
    // not the chip's and not known; the pages show the shadow again. What
    // finds the controls that wait sends nothing.
    // `shadowByte`: the stale byte the shadow holds there, else the chip's
    // turned.
    void MakeUnknown(CMyPage& page, const CRegister& r, const std::string& what, std::vector<std::string>& faults,
                     std::optional<BYTE> shadowByte = std::nullopt)
    {
        const std::size_t dialogs = test.ui.ShownSoFar().size();
        CDataXfer* bank = BankOf(page, r);
        bank->SetRegister(r.reg, shadowByte.value_or(static_cast<BYTE>(bank->GetRegister(r.reg) ^ 0x5A)),
                          CHWRegs::kSetQuiet);
        bank->SetRegisterKnown(r.reg, false);
        page.GetDevice()->GetDataXfer()->MarkAllDirty();
        page.LoadAllPages();
        page.ShowShadow();
        if (const std::string sent = Events(); !sent.empty())
            faults.push_back(what + ": showing the page sent " + sent);
        if (test.ui.ShownSoFar().size() != dialogs)
            faults.push_back(what + ": showing the page told the user something");
    }

    static std::vector<CRegister> ReadableRegisters(CDevice& device)
    {
        std::vector<CRegister> regs;
        for (CDataXfer* bank : {device.GetDataXfer(), device.HasIndirect() ? device.GetIndDataXfer() : nullptr})
            if (bank != nullptr)
                for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg)
                    if (bank->IsRegisterAccessible(reg, kRegReadable))
                        regs.push_back({bank->GetBank(), reg});
        return regs;
    }

    // The move on a page that read the chip: what the program sent.
    std::string Reference(DWORD index, const CMove& move)
    {
        const auto key = std::make_pair(index, move.id);
        if (const auto it = references.find(key); it != references.end())
            return it->second;
        Build();
        CMyPage& page = Open(index);
        Make(page, move);
        sheet->ClickButton(IDC_SHEET_APPLY);
        const std::string sent = sheet_bus_walk::SentByTheProgram(Events());
        Close();
        return references[key] = sent;
    }

    // The chip's byte at a register of its direct bank, as the walk looks at
    // it and sets it without the bus. Where the chip computes what a read
    // shows (an identity, a version, a status), or the program cannot write
    // the register, the reads are held at the byte set instead.
    struct CChipByte {
        std::shared_ptr<CSimSlave> slave;
        BYTE reg = 0;
        bool readOnly = false;

        std::optional<BYTE> Get() const
        {
            if (auto* decoder = dynamic_cast<CSimDecoder*>(slave.get()); decoder != nullptr)
                return decoder->Peek(reg);
            if (auto* file = dynamic_cast<CSimRegisterChip*>(slave.get()); file != nullptr)
                return file->GetRegister(reg);
            return std::nullopt;
        }

        void Set(BYTE value) const
        {
            if (auto* decoder = dynamic_cast<CSimDecoder*>(slave.get()); decoder != nullptr) {
                decoder->Poke(reg, value);
                if (readOnly || decoder->Peek(reg) != value)
                    decoder->HoldRead(reg, value);
            } else if (auto* file = dynamic_cast<CSimRegisterChip*>(slave.get()); file != nullptr) {
                file->SetRegister(reg, value);
                if (readOnly)
                    file->HoldRead(reg, value);
            }
        }
    };

    // Whether the move follows the register on a page that read the chip:
    // what the control shows, or what the move sends, differs when the
    // chip holds another byte there: the byte turned, and the byte the
    // move itself leaves there (a move that finds its value already in the
    // chip sends nothing there). `thorough` (for a control the program
    // greys, to be sure it need not) tries further bytes before it says the
    // move does not follow: each bit both ways and more (a byte the program
    // compares with a bound, a version, may matter on one side only).
    // Nothing for a register the walk cannot set in the chip's model (an
    // indirect bank, a channel of its own).
    std::optional<bool> Follows(DWORD index, const CMove& move, const CRegister& r, bool thorough)
    {
        if (r.bank != kBankDirect)
            return std::nullopt;
        struct CRun {
            std::string seen;
            BYTE before = 0;
            BYTE after = 0;
        };
        const auto run = [&](std::optional<BYTE> held) -> std::optional<CRun> {
            Build();
            CDataXfer* bank = sheet->GetPageByIndex(0)->GetDevice()->GetDataXfer();
            const CChipByte chipByte{board.SlaveAt(GetParam().address), static_cast<BYTE>(r.reg),
                                     !bank->IsRegisterAccessible(r.reg, kRegWritable)};
            if (!chipByte.Get())
                return std::nullopt;
            if (held)
                chipByte.Set(*held);
            CRun result;
            result.before = *chipByte.Get();
            CMyPage& page = Open(index);
            result.seen = ShownValueOf(page, move.id).text + "\n";
            Make(page, move);
            sheet->ClickButton(IDC_SHEET_APPLY);
            result.seen += sheet_bus_walk::SentByTheProgram(Events());
            result.after = *chipByte.Get();
            Close();
            return result;
        };
        const std::optional<CRun> asRead = run(std::nullopt);
        if (!asRead)
            return std::nullopt;
        std::vector<BYTE> others{static_cast<BYTE>(~asRead->before)};
        if (asRead->after != asRead->before && asRead->after != others.front())
            others.push_back(asRead->after);
        if (thorough)
            for (const BYTE pattern : std::initializer_list<BYTE>{0x00, 0xFF, 0x55, 0xAA, 0x0F, 0xF0, 0x33, 0xCC})
                if (pattern != asRead->before && std::find(others.begin(), others.end(), pattern) == others.end())
                    others.push_back(pattern);
        for (const BYTE other : others) {
            const std::optional<CRun> turned = run(other);
            if (!turned)
                return std::nullopt;
            if (turned->seen != asRead->seen)
                return true;
        }
        return false;
    }

    // Whether the move, made as if live on the page where the register is
    // unknown (its shadow byte stale, the chip answering), sends other than
    // on a page that read the chip: then it waits whatever a page that read
    // the chip does with the chip's byte (a field over two registers, one
    // of them unknown, whose bits the apply would write from the stale
    // byte).
    bool SendsOtherwiseOverTheUnknownByte(DWORD index, const CMove& move, const CRegister& r)
    {
        const std::string reference = Reference(index, move);
        Build();
        CMyPage& page = Open(index);
        std::vector<std::string> ignored;
        MakeUnknown(page, r, {}, ignored);
        page.GetDlgItem(move.id)->setEnabled(true);
        Make(page, move);
        sheet->ClickButton(IDC_SHEET_APPLY);
        const std::string sent = sheet_bus_walk::SentByTheProgram(Events());
        Close();
        return sent != reference;
    }

    CMainFrame frame;
    CLumbraView view{frame};
    const int pollAccessAtStart = view.GetPollAccessMode();
    std::unique_ptr<CPlacingManager> manager;
    CMySheet* sheet = nullptr;
    std::map<std::pair<DWORD, int>, std::string> references;
};

TEST_P(UnknownRegisterWalkTest, OnlyTheControlsThatDependOnAnUnknownRegisterWait)
{
    if (Figures())
        GTEST_SKIP() << "figures only";
    const CChipClassCase& chip = GetParam();
    test.ui.AnswerTheRestByDefault();
    test.clock.SetAutoStep(std::chrono::microseconds(10));
    std::mt19937 sampling(Seed() ^ 0x00C0FFEEu);
    std::vector<std::string> faults;

    ASSERT_NO_FATAL_FAILURE(Build());
    const DWORD pageCount = sheet->GetPageCount();
    const std::vector<CRegister> registers = ReadableRegisters(*sheet->GetPageByIndex(0)->GetDevice());
    ASSERT_FALSE(registers.empty());

    std::vector<CRegister> walked = registers;
    if (!FullWalk() && registers.size() > kSampledRegisters) {
        const std::size_t stride = registers.size() / kSampledRegisters;
        const std::size_t start = sampling() % stride;
        walked.clear();
        for (std::size_t i = start; i < registers.size() && walked.size() < kSampledRegisters; i += stride)
            walked.push_back(registers[i]);
    }
    std::vector<CRegister> shard;
    for (std::size_t at = 0; at < walked.size(); ++at)
        if (InShard(at) && Named(walked[at]))
            shard.push_back(walked[at]);
    walked = shard;
    std::size_t greyedTotal = 0;
    std::size_t movesTried = 0;
    for (const CRegister& r : walked) {
        for (DWORD index = 0; index < pageCount; ++index) {
            ASSERT_NO_FATAL_FAILURE(Build());
            CMyPage& page = Open(index);
            const std::string what = chip.name + std::string(", ") + NameOf(r) + " unknown, " + page.GetCaption();
            // The page as it read the chip, then with the register unknown.
            std::map<int, CShownValue> read;
            for (int id : page.ControlIds())
                if (page.GetDlgItem(id) != nullptr && page.IsDlgItemVisible(id))
                    read[id] = ShownValueOf(page, id);
            const std::map<int, CMove> readMoves = LiveMoves(page);
            MakeUnknown(page, r, what, faults);
            const std::map<int, CMove> live = LiveMoves(page);
            std::set<int> greyed;
            for (const auto& [id, move] : readMoves)
                if (!live.contains(id))
                    greyed.insert(id);
            greyedTotal += greyed.size();
            // Live controls show the chip as the page that read it; greyed
            // ones show it too, or nothing.
            for (const auto& [id, shown] : read) {
                if (page.GetDlgItem(id) == nullptr || !page.IsDlgItemVisible(id))
                    continue;
                const CShownValue now = ShownValueOf(page, id);
                const bool waits = !page.IsDlgItemEnabled(id);
                if (now.text != shown.text && !(waits && now.blank))
                    faults.push_back(what + ": control " + std::to_string(id) + " shows \"" + now.text
                                     + "\" where the page that read shows \"" + shown.text + "\"");
            }
            bool anyGreyed = false;
            for (const auto& [id, shown] : read)
                anyGreyed = anyGreyed || (shown.enabled && page.IsDlgItemVisible(id) && !page.IsDlgItemEnabled(id));
            if (anyGreyed != page.ShowsGreyedNote())
                faults.push_back(what + (anyGreyed ? ": greyed controls without the line that says why"
                                                   : ": says controls are greyed, none is"));
            // After a Read All (the register unknown again) the same wait.
            page.ClickItem(IDC_READ_ALL);
            Events();
            MakeUnknown(page, r, what + " after Read All", faults);
            std::set<int> again;
            const std::map<int, CMove> liveAgain = LiveMoves(page);
            for (const auto& [id, move] : readMoves)
                if (!liveAgain.contains(id))
                    again.insert(id);
            if (again != greyed)
                faults.push_back(what + ": after Read All " + std::to_string(again.size()) + " controls greyed, "
                                 + std::to_string(greyed.size()) + " after the opening");
            Close();

            // A move whose bytes and shown state do not follow the register
            // (the same on a page that read the chip, whatever the chip
            // holds there) stays live, even on the page that stores it,
            // handler and all: a Default, a lock, a list that sets several
            // fields. One that follows it waits.
            std::vector<CMove> tried;
            for (const auto& [id, move] : readMoves)
                tried.push_back(move);
            std::shuffle(tried.begin(), tried.end(), sampling);
            if (!FullWalk() && tried.size() > kSampledMoves)
                tried.resize(kSampledMoves);
            for (const CMove& move : tried) {
                const bool waits = !live.contains(move.id);
                std::optional<bool> follows = Follows(index, move, r, waits);
                if (!follows)
                    continue;
                if (waits && !*follows)
                    follows = SendsOtherwiseOverTheUnknownByte(index, move, r);
                if (*follows != waits)
                    faults.push_back(what + ", control " + std::to_string(move.id)
                                     + (waits ? ": greyed, though neither what it shows nor what its move sends "
                                                "follows the register"
                                              : ": live, though what it shows or what its move sends follows the "
                                                "register"));
            }

            // Live moves send what they send on a page that read the chip.
            std::vector<CMove> moves;
            for (const CMove& move : tried)
                if (live.contains(move.id))
                    moves.push_back(move);
            if (moves.empty()) {
                for (const auto& [id, move] : live)
                    if (readMoves.contains(id))
                        moves.push_back(readMoves.at(id));
                std::shuffle(moves.begin(), moves.end(), sampling);
                if (!FullWalk() && moves.size() > kSampledMoves)
                    moves.resize(kSampledMoves);
            }
            for (const CMove& move : moves) {
                const std::string reference = Reference(index, move);
                ASSERT_NO_FATAL_FAILURE(Build());
                CMyPage& moved = Open(index);
                MakeUnknown(moved, r, what, faults);
                const std::size_t dialogs = test.ui.ShownSoFar().size();
                Make(moved, move);
                sheet->ClickButton(IDC_SHEET_APPLY);
                const std::string sent = sheet_bus_walk::SentByTheProgram(Events());
                ++movesTried;
                if (sent != reference)
                    faults.push_back(what + ", control " + std::to_string(move.id) + " live: sent " + sent
                                     + " where the page that read sent " + reference);
                if (test.ui.ShownSoFar().size() != dialogs)
                    faults.push_back(what + ", control " + std::to_string(move.id) + " live: told the user");
                Close();
            }
        }
    }
    std::printf("%s: %zu of %zu readable registers unknown in turn, %zu controls greyed, %zu live moves\n", chip.name,
                walked.size(), registers.size(), greyedTotal, movesTried);
    // Every fault on a line of its own: a full walk's list is longer than
    // the check below prints whole.
    for (const std::string& fault : faults)
        std::printf("fault: %s\n", fault.c_str());
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// A move that sets a register of the chip, with that register unknown:
// the control waits, or its move sends exactly what it sends on a page that
// read the chip, both when the chip holds already the byte the move leaves
// there (the shadow another) and when the shadow's stale byte is that byte
// (the chip another). An apply writes only what moved, so a move that sets
// a whole register (a Default, a list entry, a full-byte slider) sends
// nothing there when it finds its byte in place. In CI a few moves of each
// chip class, drawn over its pages; LUMBRA_UNKNOWN_WALK=full takes every
// move of every page and every register it sets.
TEST_P(UnknownRegisterWalkTest, ALiveMoveSendsWhatItSendsWhereTheChipHoldsTheByteItLeaves)
{
    if (Figures())
        GTEST_SKIP() << "figures only";
    const CChipClassCase& chip = GetParam();
    test.ui.AnswerTheRestByDefault();
    test.clock.SetAutoStep(std::chrono::microseconds(10));
    std::mt19937 sampling(Seed() ^ 0x1EAFu);
    std::vector<std::string> faults;
    // In CI: moves probed for a register they set, and those walked.
    constexpr std::size_t kProbedMoves = 6;
    constexpr std::size_t kWalkedMoves = 2;

    ASSERT_NO_FATAL_FAILURE(Build());
    const DWORD pageCount = sheet->GetPageCount();
    std::vector<std::pair<DWORD, CMove>> moves;
    for (DWORD index = 0; index < pageCount; ++index) {
        for (const auto& [id, move] : LiveMoves(Open(index)))
            moves.emplace_back(index, move);
        Close();
    }
    std::shuffle(moves.begin(), moves.end(), sampling);
    if (!FullWalk() && moves.size() > kProbedMoves)
        moves.resize(kProbedMoves);

    // The chip's bytes at the registers of its direct bank the program
    // reads and writes (a status the chip moves on its own is none of the
    // move's).
    const auto chipBytes = [&]() {
        std::map<DWORD, BYTE> bytes;
        CDataXfer* bank = sheet->GetPageByIndex(0)->GetDevice()->GetDataXfer();
        for (DWORD reg = 0; reg < bank->GetRegisterCount() && reg < 0x100; ++reg)
            if (bank->IsRegisterAccessible(reg, kRegReadable) && bank->IsRegisterAccessible(reg, kRegWritable))
                if (const std::optional<BYTE> byte = CChipByte{board.SlaveAt(chip.address), static_cast<BYTE>(reg)}.Get())
                    bytes[reg] = *byte;
        return bytes;
    };
    // The move on a page whose register `r` the chip holds at `held` (as
    // built: nothing), read or not known with `shadowByte` in the shadow:
    // what it sent, or nothing when the control waits.
    const auto sent = [&](DWORD index, const CMove& move, const CRegister& r, std::optional<BYTE> held,
                          std::optional<std::optional<BYTE>> unknownAs, const std::string& what) {
        Build();
        if (held) {
            CDataXfer* bank = sheet->GetPageByIndex(0)->GetDevice()->GetDataXfer();
            CChipByte{board.SlaveAt(chip.address), static_cast<BYTE>(r.reg),
                      !bank->IsRegisterAccessible(r.reg, kRegWritable)}
                .Set(*held);
        }
        CMyPage& page = Open(index);
        std::optional<std::string> result;
        if (unknownAs)
            MakeUnknown(page, r, what, faults, *unknownAs);
        if (!unknownAs || LiveMoves(page).contains(move.id)) {
            Make(page, move);
            sheet->ClickButton(IDC_SHEET_APPLY);
            result = sheet_bus_walk::SentByTheProgram(Events());
        }
        Close();
        return result;
    };

    std::size_t walkedMoves = 0;
    std::size_t trials = 0;
    for (const auto& [index, move] : moves) {
        if (!FullWalk() && walkedMoves == kWalkedMoves)
            break;
        // The registers the move sets on a page that read the chip.
        ASSERT_NO_FATAL_FAILURE(Build());
        const std::map<DWORD, BYTE> before = chipBytes();
        CMyPage& page = Open(index);
        const std::string caption = page.GetCaption();
        Make(page, move);
        sheet->ClickButton(IDC_SHEET_APPLY);
        const std::string asRead = sheet_bus_walk::SentByTheProgram(Events());
        const std::map<DWORD, BYTE> after = chipBytes();
        Close();
        std::vector<CRegister> set;
        for (const auto& [reg, byte] : after)
            if (before.contains(reg) && before.at(reg) != byte && Named({kBankDirect, reg}))
                set.push_back({kBankDirect, reg});
        if (set.empty())
            continue;
        ++walkedMoves;
        if (!FullWalk())
            set.resize(1);
        for (const CRegister& r : set) {
            const BYTE left = after.at(r.reg);
            const std::string what = chip.name + std::string(", ") + NameOf(r) + " unknown, " + caption + ", control "
                                     + std::to_string(move.id);
            // The chip holds the byte the move leaves; the shadow another.
            const std::optional<std::string> holding = sent(index, move, r, left, std::nullopt, what);
            const std::optional<std::string> live = sent(index, move, r, left, std::optional<BYTE>{}, what);
            if (live && holding && *live != *holding)
                faults.push_back(what + " live, the chip holding " + std::to_string(left) + ": sent " + *live
                                 + " where the page that read sent " + *holding);
            // The shadow holds it; the chip another.
            const std::optional<std::string> stale = sent(index, move, r, std::nullopt, std::optional<BYTE>{left}, what);
            if (stale && *stale != asRead)
                faults.push_back(what + " live, the shadow holding " + std::to_string(left) + ": sent " + *stale
                                 + " where the page that read sent " + asRead);
            trials += 2;
        }
    }
    std::printf("%s: %zu moves that set a register, %zu trials\n", chip.name, walkedMoves, trials);
    for (const std::string& fault : faults)
        std::printf("fault: %s\n", fault.c_str());
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// The walk's own judgement of whether a move follows a register, on moves
// whose answer is known: a Default that sends nothing when the chip already
// holds the default, a choice whose bytes follow version registers the chip
// computes, and a button that reads its register from the chip itself.
struct CFollowsCase {
    const char* chip;
    const char* page;
    int control;
    DWORD reg;
    bool follows;
};

constexpr CFollowsCase kFollowsCases[] = {
    {"QMD2281", "Chroma Data Path", 1386, 0x0B, true},  // Hue Default
    {"QMD6634", "Chroma Data Path", 1395, 0x0B, true},  // Saturation Default
    {"QMD2281A", "Output Control", 2096, 0x82, true},   // BT.656-3
    {"QMD2281AM1", "Output Control", 2096, 0x82, true},
    {"QMD2281AM1", "Output Control", 2096, 0x83, false}, // ROM version 4 frees it whatever the RAM version
    {"QMD2281", "Chroma Data Path", 1384, 0x0B, false}, // Reset DTO pulses 0x1A as the chip holds it
    {"QMD6650", "Mode Selection", 2551, 0x01, false},   // the access choice an earlier run handed the view
};

TEST_P(UnknownRegisterWalkTest, TheWalkFindsWhatAMoveFollows)
{
    test.ui.AnswerTheRestByDefault();
    test.clock.SetAutoStep(std::chrono::microseconds(10));
    bool any = false;
    for (const CFollowsCase& c : kFollowsCases) {
        if (std::string(c.chip) != GetParam().name)
            continue;
        any = true;
        ASSERT_NO_FATAL_FAILURE(Build());
        std::optional<DWORD> index;
        for (DWORD i = 0; i < sheet->GetPageCount() && !index; ++i)
            if (sheet->GetPageByIndex(i)->GetCaption() == c.page)
                index = i;
        ASSERT_TRUE(index) << c.page;
        const std::map<int, CMove> moves = LiveMoves(Open(*index));
        Close();
        ASSERT_TRUE(moves.contains(c.control)) << c.control;
        EXPECT_EQ(Follows(*index, moves.at(c.control), {kBankDirect, c.reg}, true), std::optional<bool>(c.follows))
            << c.page << ", control " << c.control << ", " << NameOf({kBankDirect, c.reg});
    }
    if (!any)
        GTEST_SKIP() << "no case for this chip class";
}

// How many controls of the sheet one unknown register greys.
TEST_P(UnknownRegisterWalkTest, FiguresOfGreyedControls)
{
    if (!Figures())
        GTEST_SKIP() << "LUMBRA_UNKNOWN_FIGURES=n prints them";
    const CChipClassCase& chip = GetParam();
    test.ui.AnswerTheRestByDefault();
    test.clock.SetAutoStep(std::chrono::microseconds(10));
    std::vector<std::string> faults;
    ASSERT_NO_FATAL_FAILURE(Build());
    const DWORD pageCount = sheet->GetPageCount();
    std::vector<CRegister> registers;
    std::map<std::size_t, std::size_t> greyedBy; // register index -> controls
    std::size_t controls = 0;
    for (DWORD index = 0; index < pageCount; ++index) {
        ASSERT_NO_FATAL_FAILURE(Build());
        CMyPage& page = Open(index);
        if (index == 0)
            registers = ReadableRegisters(*page.GetDevice());
        const std::map<int, CMove> clean = LiveMoves(page);
        controls += clean.size();
        for (std::size_t i = 0; i < registers.size(); i += FiguresStride(registers.size())) {
            const CRegister& r = registers[i];
            CDataXfer* bank = BankOf(page, r);
            const BYTE chipByte = bank->GetRegister(r.reg);
            MakeUnknown(page, r, chip.name, faults);
            const std::map<int, CMove> live = LiveMoves(page);
            std::size_t& greyed = greyedBy[i];
            for (const auto& [id, move] : clean)
                greyed += live.contains(id) ? 0 : 1;
            bank->SetRegister(r.reg, chipByte, CHWRegs::kSetQuiet);
            bank->SetRegisterKnown(r.reg, true);
            page.GetDevice()->GetDataXfer()->MarkAllDirty();
            page.LoadAllPages();
            page.ShowShadow();
        }
        Close();
    }
    std::vector<std::size_t> counts;
    for (const auto& [i, greyed] : greyedBy)
        counts.push_back(greyed);
    std::sort(counts.begin(), counts.end());
    ASSERT_FALSE(counts.empty());
    std::printf("figures %s: %zu pages, %zu live controls, %zu readable registers; one unknown register greys "
                "min %zu / median %zu / max %zu over %zu of them (every control: %zu)\n",
                chip.name, static_cast<std::size_t>(pageCount), controls, registers.size(), counts.front(),
                counts[counts.size() / 2], counts.back(), counts.size(), controls);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryChipClass, UnknownRegisterWalkTest, ::testing::ValuesIn(kChipClassCases),
                         ChipClassCaseName);

} // namespace unknown_register_walk
