// Every sheet of every chip class on the simulated module, with the chip
// holding its reset values and with random register contents (values no
// list or range shows among them): every page, opened and applied with
// nothing changed, writes no register and shows no message.
#include "common/UpDownCtrl.h"
#include "common/NumberText.h"
#include "decoder/VidDec3DYCNRPage.h"
#include "decoder/VidDecStatusTexts.h"
#include "decoder/VidDecLumaDataPathPage.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "device/Device.h"
#include "device/HWRegs.h"
#include "device/RegDB.h"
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

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

// 0: the chip's reset values; others seed the random contents.
constexpr unsigned kSeeds[] = {0, 1, 2, 3};

// Write transactions in a bus trace: the address byte with R/W clear and at
// least one data byte after the sub-address.
std::vector<std::string> Writes(const std::string& events)
{
    std::vector<std::string> writes;
    const std::regex write("S ([0-9A-F][02468ACE])a ([0-9A-F]{2})a( [0-9A-F]{2}[an])+ P");
    for (auto it = std::sregex_iterator(events.begin(), events.end(), write); it != std::sregex_iterator(); ++it)
        writes.push_back(it->str());
    return writes;
}

// A register as the chip holds it.
void Hold(CSimSlave& slave, BYTE sub, BYTE value)
{
    if (auto* decoder = dynamic_cast<CSimDecoder*>(&slave))
        decoder->Poke(sub, value);
    else if (auto* file = dynamic_cast<CSimRegisterChip*>(&slave))
        file->SetRegister(sub, value);
}

// The manager, where a test puts a device of its own making.
class ApplyKeepsChipTest : public BusTest, public ::testing::WithParamInterface<CChipClassCase> {
protected:
    void TearDown() override
    {
        manager.reset();
        BusTest::TearDown();
    }

    // The device as the device manager builds it, over the chip's model
    // holding its reset values (seed 0) or random contents.
    void Build(const CChipClassCase& chip, unsigned seed)
    {
        manager.reset();
        std::mt19937 random(seed);
        manager = BuildChipClassSheet(test, board, chip, seed != 0 ? &random : nullptr, sheet);
        ASSERT_NE(sheet, nullptr);
        Events();
    }

    // Every page shown and applied as it stands: what the bus saw of writes
    // and the texts shown, page by page.
    std::vector<std::string> ApplyEveryPageUnchanged()
    {
        std::vector<std::string> faults;
        sheet->CreateModeless();
        for (DWORD page = 0; page < sheet->GetPageCount(); ++page) {
            sheet->SetActivePage(static_cast<int>(page));
            Events();
            const std::size_t shown = test.ui.ShownSoFar().size();
            sheet->ClickButton(IDC_SHEET_APPLY);
            const std::string caption = sheet->GetPageByIndex(page)->GetCaption();
            for (const std::string& write : Writes(Events()))
                faults.push_back(caption + ": " + write);
            const auto texts = test.ui.TextsSoFar();
            for (std::size_t i = shown; i < texts.size(); ++i)
                faults.push_back(caption + ": shows \"" + texts[i] + "\"");
        }
        sheet->ClickButton(IDC_SHEET_CANCEL);
        return faults;
    }

    // The sheet opened on the page whose template holds the control.
    CMyPage* ShowPageWith(int control)
    {
        sheet->CreateModeless();
        for (DWORD i = 0; i < sheet->GetPageCount(); ++i) {
            CMyPage* page = sheet->GetPageByIndex(i);
            for (const CControlDef& item : page->Template().controls) {
                if (item.id == control) {
                    sheet->SetActivePage(static_cast<int>(i));
                    Events();
                    return page;
                }
            }
        }
        return nullptr;
    }

    // The QMD2281 line's Output Control page (index 6): Black Output
    // ticked and applied.
    void ClickBlackOutputAndApply()
    {
        sheet->SetActivePage(6);
        CMyPage& output = *sheet->GetPageByIndex(6);
        ASSERT_EQ(output.GetCaption(), "Output Control");
        Events();
        output.ClickItem(1017);
        sheet->ClickButton(IDC_SHEET_APPLY);
    }

    CMainFrame frame;
    CLumbraView view{frame};
    std::unique_ptr<CPlacingManager> manager;
    CMySheet* sheet = nullptr;
};

TEST_P(ApplyKeepsChipTest, AnApplyWithNothingChangedWritesNothingAndShowsNothing)
{
    test.ui.AnswerTheRestByDefault();
    for (unsigned seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(Build(GetParam(), seed));
        EXPECT_EQ(ApplyEveryPageUnchanged(), std::vector<std::string>{});
    }
}

// ----- one control changed: what its change may write

// A control the property test moves through the user's path.
enum class CMove { Combo, Check, Radio, Spin, Slider };

struct CMovable {
    int id;
    CMove move;
};

// The visible, enabled controls a user moves, a radio group once (by its
// first button).
std::vector<CMovable> MovableControls(CMyPage& page)
{
    std::vector<CMovable> found;
    std::set<QButtonGroup*> groups;
    for (const CControlDef& item : page.Template().controls) {
        QWidget* widget = page.GetDlgItem(item.id);
        if (widget == nullptr || !page.IsDlgItemVisible(item.id) || !page.IsDlgItemEnabled(item.id))
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->count() > 1)
            found.push_back({item.id, CMove::Combo});
        else if (qobject_cast<QCheckBox*>(widget))
            found.push_back({item.id, CMove::Check});
        else if (auto* radio = qobject_cast<QRadioButton*>(widget); radio && radio->group()) {
            if (groups.insert(radio->group()).second && radio->group()->buttons().size() > 1)
                found.push_back({item.id, CMove::Radio});
        } else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget);
                   upDown && upDown->GetLower() != upDown->GetUpper())
            found.push_back({item.id, CMove::Spin});
        else if (auto* slider = qobject_cast<QSlider*>(widget); slider && slider->minimum() != slider->maximum())
            found.push_back({item.id, CMove::Slider});
    }
    return found;
}

// One move of the control as a user makes it: the next list entry, a
// click, the next radio button of the group, one step (back at the end of
// the range).
void Move(CMyPage& page, const CMovable& control)
{
    QWidget* widget = page.GetDlgItem(control.id);
    switch (control.move) {
    case CMove::Combo: page.ChooseItem(control.id, (page.GetCurSel(control.id) + 1) % page.GetCount(control.id)); break;
    case CMove::Check: page.ClickItem(control.id); break;
    case CMove::Radio: {
        QButtonGroup* group = qobject_cast<QAbstractButton*>(widget)->group();
        const QList<QAbstractButton*> buttons = group->buttons();
        qsizetype next = 0;
        for (qsizetype i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                next = (i + 1) % buttons.size();
        page.ClickItem(group->id(buttons[next]));
        break;
    }
    case CMove::Spin: {
        auto* upDown = dynamic_cast<CUpDownCtrl*>(widget);
        page.StepUpDown(control.id, upDown->GetPos() == std::max(upDown->GetLower(), upDown->GetUpper()) ? -1 : 1);
        break;
    }
    case CMove::Slider: {
        auto* slider = qobject_cast<QSlider*>(widget);
        page.DragSlider(control.id, slider->value() == slider->maximum() ? slider->value() - 1 : slider->value() + 1);
        break;
    }
    }
}

// What a write can touch: a bit field of the device's direct bank, or a
// whole register no field covers (of any address on the bus).
using CUnit = std::uint64_t;
constexpr CUnit kFieldUnit = CUnit{1} << 40;

CUnit RegisterUnit(BYTE address, BYTE sub)
{
    return (CUnit{address} << 8) | sub;
}

// A register of a chip's memory, written through its host port: judged as
// a whole.
constexpr CUnit kMemoryUnit = CUnit{1} << 41;
CUnit MemoryUnit(BYTE address, std::uint32_t memory)
{
    return kMemoryUnit | (CUnit{address} << 24) | memory;
}

// The direct bank's written fields, bit by bit.
class CFieldBits {
public:
    CFieldBits(const CHWRegs& bank, BYTE address) : m_address(address)
    {
        const DWORD* rows = bank.GetFieldMap();
        for (DWORD row = 0; rows != nullptr && row < CHWRegs::kMaxMapRows; ++row) {
            const DWORD* word = rows + row * CHWRegs::kRowStride;
            if (word[CRegDB::kColFadr] == CRegDB::kEndMarker)
                break;
            if (word[CRegDB::kColRdwr] != CRegDB::kReadWrite || word[CRegDB::kColRadr] > 0xFF)
                continue;
            for (DWORD bit = 0; bit < word[CRegDB::kColWidth] && word[CRegDB::kColRpos] + bit < 8; ++bit)
                m_fields[word[CRegDB::kColRadr]][word[CRegDB::kColRpos] + bit].insert(word[CRegDB::kColFadr]);
        }
    }

    // The units a write of `value` over `before` (none: unknown) touches: a
    // register no field covers whenever it is written (an address or a
    // strobe written with the value it held still acts), the fields whose
    // bits change.
    std::set<CUnit> Touched(BYTE address, BYTE sub, std::optional<BYTE> before, BYTE value) const
    {
        std::set<CUnit> units;
        const auto fields = m_fields.find(sub);
        const BYTE changed = before ? static_cast<BYTE>(*before ^ value) : BYTE{0xFF};
        for (int bit = 0; bit < 8; ++bit) {
            if (address != m_address || fields == m_fields.end() || fields->second[bit].empty())
                units.insert(RegisterUnit(address, sub));
            else if ((changed & (1 << bit)) != 0)
                for (DWORD field : fields->second[bit])
                    units.insert(kFieldUnit | field);
        }
        return units;
    }

    // Whether a bit the write changes, or a register it touches, lies outside
    // `allowed`; a bit in two fields needs one of them.
    bool Within(BYTE address, BYTE sub, std::optional<BYTE> before, BYTE value, const std::set<CUnit>& allowed) const
    {
        const auto fields = m_fields.find(sub);
        const BYTE changed = before ? static_cast<BYTE>(*before ^ value) : BYTE{0xFF};
        for (int bit = 0; bit < 8; ++bit) {
            if (address != m_address || fields == m_fields.end() || fields->second[bit].empty()) {
                if (!allowed.contains(RegisterUnit(address, sub)))
                    return false;
            } else if ((changed & (1 << bit)) != 0 &&
                       std::none_of(fields->second[bit].begin(), fields->second[bit].end(),
                                    [&](DWORD field) { return allowed.contains(kFieldUnit | field); })) {
                return false;
            }
        }
        return true;
    }

    // The first register of the chip that holds a bit of the units.
    std::optional<BYTE> FirstRegister(const std::set<CUnit>& units) const
    {
        for (CUnit unit : units)
            if (unit < kFieldUnit && (unit >> 8) == m_address)
                return static_cast<BYTE>(unit & 0xFF);
        for (const auto& [sub, bitFields] : m_fields)
            for (const std::set<DWORD>& fields : bitFields)
                for (DWORD field : fields)
                    if (units.contains(kFieldUnit | field))
                        return sub;
        return std::nullopt;
    }

private:
    BYTE m_address;
    std::map<BYTE, std::array<std::set<DWORD>, 8>> m_fields;
};

// One register write seen on the bus: a register of the device at
// `address`, or (memory set) the register at that address of the chip's
// memory, written through its host port.
struct CSeenWrite {
    BYTE address;
    BYTE sub;
    BYTE value;
    std::optional<std::uint32_t> memory;
};

// A chip's host port: the memory address goes to three registers, low byte
// first, and each byte through the data register (the burst register
// advances the address after each).
struct CHostPort {
    BYTE address; // the chip's on the bus
    BYTE addressLow;
    BYTE addressMid;
    BYTE addressHigh;
    BYTE data;
    BYTE burstData;
};

// The register writes of a trace. Through the host port (when given) a
// byte sent to a data register is a write of the memory register the
// address registers point at, and the address bytes that led to it are
// part of that access; the address sent for a read of the data register
// writes none of the chip's settings. Address bytes that lead to no access
// of the data register stay writes of their own registers.
std::vector<CSeenWrite> SeenWrites(const std::string& events, std::optional<CHostPort> port = std::nullopt)
{
    std::vector<CSeenWrite> seen;
    std::vector<CSeenWrite> pointing; // address bytes of the access under way
    std::uint32_t memory = 0;
    const std::regex transfer("S ([0-9A-F]{2})[an]((?: [0-9A-F]{2}[an])*) P");
    for (auto it = std::sregex_iterator(events.begin(), events.end(), transfer); it != std::sregex_iterator(); ++it) {
        const auto address = static_cast<BYTE>(std::stoi((*it)[1].str(), nullptr, 16));
        if ((address & 1) != 0)
            continue; // a read
        std::istringstream tokens((*it)[2].str());
        std::vector<BYTE> bytes;
        std::string token;
        while (tokens >> token)
            bytes.push_back(static_cast<BYTE>(std::stoi(token.substr(0, 2), nullptr, 16)));
        if (bytes.empty())
            continue;
        const BYTE sub = bytes[0];
        const bool ported = port && address == port->address;
        if (ported && sub >= port->addressLow && sub <= port->addressHigh && bytes.size() >= 2) {
            for (std::size_t i = 1; i < bytes.size() && sub + i - 1 <= port->addressHigh; ++i) {
                const auto reg = static_cast<BYTE>(sub + i - 1);
                const int shift = reg == port->addressLow ? 0 : reg == port->addressMid ? 8 : 16;
                memory = (memory & ~(std::uint32_t{0xFF} << shift)) | (std::uint32_t{bytes[i]} << shift);
                pointing.push_back({address, reg, bytes[i], std::nullopt});
            }
            continue;
        }
        if (ported && (sub == port->data || sub == port->burstData)) {
            for (std::size_t i = 1; i < bytes.size(); ++i)
                seen.push_back({address, sub, bytes[i],
                                sub == port->burstData ? memory + static_cast<std::uint32_t>(i - 1) : memory});
            pointing.clear();
            continue;
        }
        seen.insert(seen.end(), pointing.begin(), pointing.end());
        pointing.clear();
        for (std::size_t i = 1; i < bytes.size(); ++i)
            seen.push_back({address, static_cast<BYTE>(sub + i - 1), bytes[i], std::nullopt});
    }
    seen.insert(seen.end(), pointing.begin(), pointing.end());
    return seen;
}

std::string FormatWrite(const CSeenWrite& write, std::optional<BYTE> before)
{
    if (write.memory)
        return FormatNumber("%02X memory %06X by %02X", write.address, *write.memory, write.value);
    return FormatNumber("%02X %02X over ", write.address, write.sub) +
           (before ? FormatNumber("%02X", *before) : std::string("?")) + FormatNumber(" by %02X", write.value);
}

class ApplyWritesWhatChangedTest : public ApplyKeepsChipTest {
protected:
    // The chip's registers as a read would show them now, where the model
    // can tell.
    std::map<BYTE, BYTE> ChipNow(BYTE address)
    {
        std::map<BYTE, BYTE> now;
        CSimSlave* slave = board.SlaveAt(address).get();
        if (auto* quad = dynamic_cast<CSimQuadDecoder*>(slave)) {
            const int channel = std::countr_zero(static_cast<unsigned>(quad->WriteMask() | 0x100));
            slave = channel < CSimQuadDecoder::kChannels ? &quad->Channel<CSimSlave>(channel) : nullptr;
        }
        for (int sub = 0; sub < 256; ++sub) {
            if (auto* decoder = dynamic_cast<CSimDecoder*>(slave))
                now[static_cast<BYTE>(sub)] = decoder->Peek(static_cast<BYTE>(sub));
            else if (auto* file = dynamic_cast<CSimRegisterChip*>(slave))
                now[static_cast<BYTE>(sub)] = file->GetRegister(static_cast<BYTE>(sub));
        }
        return now;
    }

    // The control moved and the sheet applied: the writes it caused, each
    // with what the chip held before it (as far as known).
    struct CMoveResult {
        std::vector<CSeenWrite> writes;
        std::vector<std::optional<BYTE>> before;
    };
    CMoveResult MoveAndApply(CMyPage& page, const CMovable& control, BYTE address)
    {
        std::map<BYTE, BYTE> chip = ChipNow(address);
        Move(page, control);
        sheet->ClickButton(IDC_SHEET_APPLY);
        CMoveResult result;
        result.writes = SeenWrites(Events(), HostPortOf(address));
        for (const CSeenWrite& write : result.writes) {
            const auto held = chip.find(write.sub);
            const bool direct = write.address == address && !write.memory;
            result.before.push_back(direct && held != chip.end() ? std::optional(held->second) : std::nullopt);
            if (direct)
                chip[write.sub] = write.value;
        }
        return result;
    }

    // The host port of the chip at `address`, as its model lays it out,
    // when it has one.
    std::optional<CHostPort> HostPortOf(BYTE address)
    {
        const auto* decoder = dynamic_cast<CSimDecoder*>(board.SlaveAt(address).get());
        if (decoder == nullptr || !decoder->Personality().hostPort)
            return std::nullopt;
        const CSimHostPortLayout& layout = *decoder->Personality().hostPort;
        return CHostPort{address, layout.addressLow, layout.addressMid, layout.addressHigh, layout.data, layout.burstData};
    }

    // (page, control) -> the units its moves touched at the chip's reset
    // values.
    void Learn(const CChipClassCase& chip, std::map<std::pair<DWORD, int>, std::set<CUnit>>& learnt);
    // Every learnt control of every page moved and applied once, its writes
    // checked against what it moves.
    void WalkMovingControls(const CChipClassCase& chip, const std::map<std::pair<DWORD, int>, std::set<CUnit>>& learnt,
                            const std::string& what, std::vector<std::string>& faults);
    // The sheet opened, every page shown in turn and each of its learnt
    // controls handed to visit(page, index, control, units); visit returns
    // false to go on to the next page.
    template <class Visit>
    void ForEachLearntControl(const CChipClassCase& chip, const std::map<std::pair<DWORD, int>, std::set<CUnit>>& learnt,
                              Visit visit);
    void Check(const CMoveResult& result, const std::set<CUnit>& units, const std::string& what,
               std::vector<std::string>& faults);
};

using CLearnt = std::map<std::pair<DWORD, int>, std::set<CUnit>>;

// Controls tried on each page, spread over its controls: the run stays
// short under the sanitizers.
constexpr std::size_t kControlsPerPage = 3;
// Random contents the learnt field sets are tried over.
constexpr unsigned kMoveSeeds[] = {1, 3};

// Moves whose writes reach beyond what the moves at reset values showed.
struct CBeyondLearnt {
    const char* chip;
    const char* page;
    int control;
    const char* why;
};
const CBeyondLearnt kBeyondLearnt[] = {
    // Each is what the page demands of that control.
    {"QMV9902", "DTG", 1049, "a preset mode fills the breakpoint table and the timing values"},
    {"QMD4425", "Analog Video", 1033, "an input writes its whole row of input bits, those its reading ignores too"},
    {"QMD6631", "Analog Video", 1033, "an input writes its whole row of input bits, those its reading ignores too"},
    {"QMD6634", "Component Gain / Offset", 1073, "the lock copies Y's value to Pb and Pr"},
    {"QMD6650", "Component Gain / Offset", 1073, "the lock copies Y's value to Pb and Pr"},
    {"QMD6634", "AFE Gain", 1796, "a Manual/Auto switch puts all eight gains back to their defaults"},
    {"QMD6634", "AFE Gain", 1798, "a Manual/Auto switch puts all eight gains back to their defaults"},
    {"QMD6637", "AFE Gain", 1796, "a Manual/Auto switch puts all eight gains back to their defaults"},
    {"QMD6637", "AFE Gain", 1798, "a Manual/Auto switch puts all eight gains back to their defaults"},
    {"QMD6650", "AFE Gain", 1798, "a Manual/Auto switch puts all eight gains back to their defaults"},
    {"QMD6637", "Analog Video", 1729, "an indirect field: its write sends the host port's address to 0xE8-0xEA"},
    {"QMD6650", "Analog Video", 1729, "an indirect field: its write sends the host port's address to 0xE8-0xEA"},
    {"QME1205", "Programmable I/O", 1091, "a direction chosen refills the pin's lists: its first polarity is written"},
    {"QME1205", "Programmable I/O", 1100,
     "RCM2 as input carries CBNI at once (SCN 0, CBLFM2 1, CBLFV2 0, HSINSEL 1) with its first polarity"},
};

// Fields a page's own rules set whatever the user moves: they go with the
// first write of that page (page null: of any page, the chip's own set-up)
// when the chip holds other bits.
struct CForced {
    const char* chip;
    const char* page;
    std::vector<DWORD> fields;
    std::vector<BYTE> registers; // where they lie
};
const CForced kForced[] = {
    {"QMD6634", "AFE Gain", {348}, {0x01}}, // manual luma takes manual chroma
    {"QMD6637", "AFE Gain", {348}, {0x01}},
    // The GPCL set-up that drives the board's analog switch.
    {"QMD2281", nullptr, {459, 451, 453, 452}, {0x03, 0x0F}},
    {"QMD2281A", nullptr, {459, 451, 453, 452}, {0x03, 0x0F}},
    {"QMD2281AM1", nullptr, {459, 451, 453, 452}, {0x03, 0x0F}},
    {"QMD2290", nullptr, {459, 451, 453, 452}, {0x03, 0x0F}},
    {"QMD6650", nullptr, {510}, {0x0D}}, // chroma bit 4 clear
    // BT.656 revision 0 where the firmware cannot select it.
    {"QMD2281A", "Output Control", {470}, {0x30}},
};

// What a move on the page may write: what it was learnt to write, and what
// the page forces.
std::set<CUnit> MayWrite(const CChipClassCase& chip, const std::string& page, const std::set<CUnit>& learnt)
{
    std::set<CUnit> units = learnt;
    for (const CForced& forced : kForced) {
        if (std::string(chip.name) != forced.chip || (forced.page != nullptr && page != forced.page))
            continue;
        for (DWORD field : forced.fields)
            units.insert(kFieldUnit | field);
        for (BYTE sub : forced.registers)
            units.insert(RegisterUnit(chip.address, sub));
    }
    return units;
}

bool BeyondLearnt(const std::string& chip, const std::string& page, int control)
{
    return std::any_of(std::begin(kBeyondLearnt), std::end(kBeyondLearnt), [&](const CBeyondLearnt& known) {
        return chip == known.chip && page == known.page && control == known.control;
    });
}

// Page by page, a control moved and applied writes only the fields that
// control moves: learnt at the chip's reset values from two moves (with
// what the page ties to them), then tried over random contents.
TEST_P(ApplyWritesWhatChangedTest, AMovedControlWritesOnlyItsOwnFields)
{
    const CChipClassCase& chip = GetParam();
    test.ui.AnswerTheRestByDefault();
    CLearnt learnt;
    ASSERT_NO_FATAL_FAILURE(Learn(chip, learnt));
    const CFieldBits bits(*manager->GetDevice(0)->GetDataXfer(), chip.address);

    std::vector<std::string> faults;
    for (unsigned seed : kMoveSeeds) {
        ASSERT_NO_FATAL_FAILURE(Build(chip, seed));
        WalkMovingControls(chip, learnt, "seed " + std::to_string(seed), faults);
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// After reads the chip refused (every read, or for each page the first
// register a sample control writes), a moved control and Apply write no bit
// that was not read from the chip or chosen by the user: over random
// contents, a changed bit lies in the fields the control moves.
TEST_P(ApplyWritesWhatChangedTest, AfterRefusedReadsAMovedControlWritesOnlyWhatItChose)
{
    const CChipClassCase& chip = GetParam();
    test.ui.AnswerTheRestByDefault();
    CLearnt learnt;
    ASSERT_NO_FATAL_FAILURE(Learn(chip, learnt));

    std::vector<std::string> faults;
    // Every read refused from the start: nothing is known.
    ASSERT_NO_FATAL_FAILURE(Build(chip, 1));
    board.Faults().NackAt(chip.address, SimPhase::AddressRead);
    WalkMovingControls(chip, learnt, "all reads refused", faults);
    board.Faults().Clear();

    // The sheet showed the chip, the chip changed, and a Read All on the
    // page was refused at one register the page writes: the stale bytes
    // must not go back.
    ASSERT_NO_FATAL_FAILURE(Build(chip, 1));
    ForEachLearntControl(chip, learnt, [&](CMyPage& page, DWORD index, const CMovable& control,
                                           const std::set<CUnit>& units) {
        const std::optional<BYTE> sample =
            CFieldBits(*manager->GetDevice(0)->GetDataXfer(), chip.address).FirstRegister(units);
        if (!sample)
            return true;
        std::mt19937 random(index + 7);
        FillChipRandomly(*board.SlaveAt(chip.address), random);
        board.Faults().NackSubAddress(chip.address, *sample);
        const auto& items = page.Template().controls;
        if (std::any_of(items.begin(), items.end(), [](const CControlDef& d) { return d.id == IDC_READ_ALL; }))
            page.ClickItem(IDC_READ_ALL);
        else
            sheet->OnActivate(WA_ACTIVE); // "Auto-Update from Device" is on
        const std::string what =
            page.GetCaption() + ", register " + FormatNumber("%02X", *sample) + " refused, control "
            + std::to_string(control.id);
        // The read goes on past the refused register into the chip's memory;
        // none of it is the apply's. Through a host port it sends only the
        // addresses of its reads (other indirect accesses have read tests of
        // their own).
        const std::string read = Events();
        if (const std::optional<CHostPort> port = HostPortOf(chip.address))
            for (const CSeenWrite& write : SeenWrites(read, port))
                faults.push_back(what + ", the read: " + FormatWrite(write, std::nullopt));
        const CMoveResult result = MoveAndApply(page, control, chip.address);
        board.Faults().Clear();
        Check(result, MayWrite(chip, page.GetCaption(), units), what, faults);
        return false; // a sample per page
    });
    EXPECT_EQ(faults, std::vector<std::string>{});
}

void ApplyWritesWhatChangedTest::Learn(const CChipClassCase& chip, CLearnt& learnt)
{
    ASSERT_NO_FATAL_FAILURE(Build(chip, 0));
    const CFieldBits bits(*manager->GetDevice(0)->GetDataXfer(), chip.address);
    sheet->CreateModeless();
    for (DWORD index = 0; index < sheet->GetPageCount(); ++index) {
        sheet->SetActivePage(static_cast<int>(index));
        Events();
        CMyPage& page = *sheet->GetPageByIndex(index);
        const std::vector<CMovable> controls = MovableControls(page);
        const std::size_t tried = std::min(controls.size(), kControlsPerPage);
        for (std::size_t k = 0; k < tried; ++k) {
            const CMovable& control = controls[k * controls.size() / tried];
            std::set<CUnit>& units = learnt[{index, control.id}];
            for (int twice = 0; twice < 2; ++twice) {
                const CMoveResult result = MoveAndApply(page, control, chip.address);
                for (std::size_t w = 0; w < result.writes.size(); ++w) {
                    const CSeenWrite& write = result.writes[w];
                    if (write.memory)
                        units.insert(MemoryUnit(write.address, *write.memory));
                    else
                        units.merge(bits.Touched(write.address, write.sub, result.before[w], write.value));
                }
            }
        }
    }
    sheet->ClickButton(IDC_SHEET_CANCEL);
}

void ApplyWritesWhatChangedTest::WalkMovingControls(const CChipClassCase& chip, const CLearnt& learnt,
                                                    const std::string& what, std::vector<std::string>& faults)
{
    ForEachLearntControl(chip, learnt, [&](CMyPage& page, DWORD, const CMovable& control,
                                           const std::set<CUnit>& units) {
        Check(MoveAndApply(page, control, chip.address), MayWrite(chip, page.GetCaption(), units),
              what + ", " + page.GetCaption() + ", control " + std::to_string(control.id), faults);
        return true;
    });
}

template <class Visit>
void ApplyWritesWhatChangedTest::ForEachLearntControl(const CChipClassCase& chip, const CLearnt& learnt, Visit visit)
{
    sheet->CreateModeless();
    for (DWORD index = 0; index < sheet->GetPageCount(); ++index) {
        sheet->SetActivePage(static_cast<int>(index));
        Events();
        CMyPage& page = *sheet->GetPageByIndex(index);
        for (const CMovable& control : MovableControls(page)) {
            const auto units = learnt.find({index, control.id});
            if (units == learnt.end() || BeyondLearnt(chip.name, page.GetCaption(), control.id))
                continue;
            if (!visit(page, index, control, units->second))
                break;
        }
    }
    sheet->ClickButton(IDC_SHEET_CANCEL);
}

void ApplyWritesWhatChangedTest::Check(const CMoveResult& result, const std::set<CUnit>& units,
                                       const std::string& what, std::vector<std::string>& faults)
{
    const CFieldBits bits(*manager->GetDevice(0)->GetDataXfer(), GetParam().address);
    for (std::size_t w = 0; w < result.writes.size(); ++w) {
        const CSeenWrite& write = result.writes[w];
        if (write.memory ? !units.contains(MemoryUnit(write.address, *write.memory))
                         : !bits.Within(write.address, write.sub, result.before[w], write.value, units))
            faults.push_back(what + ": " + FormatWrite(write, result.before[w]));
    }
}


INSTANTIATE_TEST_SUITE_P(EveryChipClass, ApplyWritesWhatChangedTest, ::testing::ValuesIn(kChipClassCases),
                         ChipClassCaseName);

// Values a page cannot show, or shows as another code, stay on the chip
// when the user changes something else, or nothing.
TEST_F(ApplyKeepsChipTest, ValuesThePagesCannotShowStayOnTheChip)
{
    enum class Act { Apply, Click, StepUp, ChooseApply, Drag };
    const struct {
        const char* what;
        CChipClassCase chip;
        std::vector<std::pair<BYTE, BYTE>> held;
        int control; // the page is the one with this control
        Act act;
        const char* sent;
        int to = 0; // the entry chosen, the position dragged to
    } cases[] = {
        {"Output Control list 1007 over field 34 = 2", kChipClassCases[0], {{0x0D, 0x10}}, 1007, Act::Apply, ""},
        {"AFE fine gain codes below 1024, an apply on another page", kChipClassCases[4],
         {{0x4A, 0x01}, {0x4B, 0x00}, {0x4C, 0x02}, {0x4D, 0x00}, {0x4E, 0x03}, {0x4F, 0x00}, {0x50, 0x04},
          {0x51, 0x00}},
         1601, Act::Apply, ""},
        {"3DNR with Auto firmware: 497 = 498 = 1 (and E0, E8-EA)", kChipClassCases[10],
         {{0x70, 0x02}, {0x71, 0x10}, {0x0D, 0x60}}, CVidDec3DYCNRPage::k3DNR,
         Act::Apply, ""},
        {"DAC input format 5, a click on HS_IN polarity", kChipClassCases[12], {{0x1C, 0x05}}, 1207, Act::Click,
         "S 40a 82a 01a P"},
        {"Encoder S-Video chroma delay 6, a Blank Level step", kChipClassCases[11], {{0x60, 0x06}}, 1121, Act::StepUp,
         "S 40a 5Ea 01a P"},
        // HS/CS and VS/VBLK: an enable under a function other than 2 shows
        // as another entry, which stores the enable clear (0x32 and 0x36 as
        // the random contents of seeds 1 and 3 hold them).
        {"GPIO HS/CS enable under function 0", kChipClassCases[4], {{0x32, 0xE5}, {0x36, 0x09}}, 1852, Act::Apply, ""},
        {"GPIO HS/CS and VS/VBLK enables under functions 3 and 0", kChipClassCases[5], {{0x32, 0xC7}, {0x36, 0x38}}, 1852,
         Act::Apply, ""},
        {"QMD6650 GPIO enables under functions 3 and 0", kChipClassCases[10], {{0x32, 0xC7}, {0x36, 0x38}}, 1852, Act::Apply,
         ""},
        {"GPIO C_0 chosen Logic 0 beside those enables", kChipClassCases[4], {{0x32, 0xC7}, {0x36, 0x39}}, 1852,
         Act::ChooseApply, "S B8a 36a 38a P", 0},
        // The QMD6634 line's delay box takes -8..6; the 4-bit code 7 is
        // delay 7.
        {"QMD6634 luma delay 7", kChipClassCases[4], {{0x06, 0x07}}, 1052, Act::Apply, ""},
        {"QMD6637 luma delay 7", kChipClassCases[5], {{0x06, 0x47}}, 1052, Act::Apply, ""},
        {"QMD6634 luma delay 7, a brightness drag", kChipClassCases[4], {{0x06, 0x07}}, 1029, Act::Drag, "S B8a 09a 81a P",
         0x81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Build(c.chip, 0));
        for (const auto& [sub, value] : c.held)
            Hold(*board.SlaveAt(c.chip.address), sub, value);
        CMyPage* page = ShowPageWith(c.control);
        ASSERT_NE(page, nullptr);
        const std::size_t shown = test.ui.TextsSoFar().size();
        switch (c.act) {
        case Act::Apply: sheet->ClickButton(IDC_SHEET_APPLY); break;
        case Act::Click: page->ClickItem(c.control); break;
        case Act::StepUp: page->StepUpDown(c.control, 1); break;
        case Act::ChooseApply:
            page->ChooseItem(c.control, c.to);
            sheet->ClickButton(IDC_SHEET_APPLY);
            break;
        case Act::Drag: page->DragSlider(c.control, c.to); break;
        }
        EXPECT_EQ(Events(), c.sent);
        EXPECT_EQ(test.ui.TextsSoFar().size(), shown);
        sheet->ClickButton(IDC_SHEET_CANCEL);
    }
}

// Fields a page's own rules set whatever the user moves (beside the
// couplings above): on a chip holding other bits they go with the first
// write of that page, while an apply with nothing changed still sends
// nothing.
TEST_F(ApplyKeepsChipTest, FieldsAPageForcesGoWithItsFirstWrite)
{
    const struct {
        const char* what;
        CChipClassCase chip;
        std::vector<std::pair<BYTE, BYTE>> held;
        int control; // the page is the one with this control
        std::function<void(CMyPage&)> act;
        const char* sent;
        CSimSignalStep versions{}; // the decoder's firmware versions (0x82, 0x83)
    } cases[] = {
        {"QMD6634 AFE Gain: manual luma forces manual chroma (field 348)", kChipClassCases[4], {{0x01, 0x02}}, 1994,
         [](CMyPage& p) { p.DragSlider(1994, 9); }, "S B8a 01a 00a P S B8a 46a 90a P"},
        {"QMD2281 GPCL set-up with the box ticked: fields 459, 451, 453 and 452 for S-Video", kChipClassCases[6], {}, 1033,
         [this](CMyPage& p) {
             p.ClickItem(2027);
             p.ChooseItem(1033, 2);
             sheet->ClickButton(IDC_SHEET_APPLY);
         },
         // 0x03: 451 = 0 (bit 7), 453 = 1 (bit 5), 452 = 1 (bit 6: the first decoder's input as
         // the view's device manager holds it, none here); 0x0F: 459 = 1 (bit 1).
         "S B8a 00a 01a P S B8a 03a 61a P S B8a 0Fa 0Aa P"},
        {"QMD6650 chroma bit 4 (field 510) kept clear, a brightness drag", kChipClassCases[10], {{0x0D, 0x10}}, 1029,
         [](CMyPage& p) { p.DragSlider(1029, 0x81); }, "S B8a 09a 81a P S B8a 0Da 00a P"},
        // ROM 3 with RAM 0xA5 cannot select the BT.656 revision: field 470
        // (0x30 bit 0) is written 0 with the Output Control page's first
        // write, beside the GPCL set-up.
        {"QMD2281A BT.656 revision 0 on ROM 3, RAM 0xA5: Black Output", kChipClassCases[7],
         {{0x30, 0x01}}, 1601, [this](CMyPage&) { ClickBlackOutputAndApply(); },
         "S B8a 00a 08a P S B8a 03a 61a P S B8a 0Fa 0Aa P S B8a 30a 00a P", {.romVersion = 3, .ramVersion = 0xA5}},
        // Another page's write leaves it as the chip holds it.
        {"QMD2281A BT.656 revision on ROM 3, RAM 0xA5: a Mode Selection write", kChipClassCases[7],
         {{0x30, 0x01}}, 1601,
         [this](CMyPage& p) {
             p.ChooseItem(1601, 1);
             sheet->ClickButton(IDC_SHEET_APPLY);
         },
         "S B8a 03a 61a P S B8a 0Fa 0Aa P S B8a 28a 02a P", {.romVersion = 3, .ramVersion = 0xA5}},
        // Firmware that selects the revision: nothing forced.
        {"QMD2281A BT.656 revision on ROM 3, RAM 0xA6: Black Output", kChipClassCases[7],
         {{0x30, 0x01}}, 1601, [this](CMyPage&) { ClickBlackOutputAndApply(); },
         "S B8a 00a 08a P S B8a 03a 61a P S B8a 0Fa 0Aa P", {.romVersion = 3, .ramVersion = 0xA6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Build(c.chip, 0));
        for (const auto& [sub, value] : c.held)
            Hold(*board.SlaveAt(c.chip.address), sub, value);
        if (auto* decoder = dynamic_cast<CSimDecoder*>(board.SlaveAt(c.chip.address).get()))
            decoder->SetSignal(c.versions);
        CMyPage* page = ShowPageWith(c.control);
        ASSERT_NE(page, nullptr);
        sheet->ClickButton(IDC_SHEET_APPLY);
        EXPECT_EQ(Events(), "");
        c.act(*page);
        EXPECT_EQ(Events(), c.sent);
        sheet->ClickButton(IDC_SHEET_CANCEL);
    }
}

// A luma delay the chip holds beyond the QMD6634 line's delay box range
// shows as the chip holds it.
TEST_F(ApplyKeepsChipTest, TheLumaDelayBeyondTheBoxRangeShowsAsTheChipHoldsIt)
{
    for (const CChipClassCase& chip : {kChipClassCases[4], kChipClassCases[5]}) {
        SCOPED_TRACE(chip.name);
        ASSERT_NO_FATAL_FAILURE(Build(chip, 0));
        Hold(*board.SlaveAt(chip.address), 0x06, 0x07);
        CMyPage* page = ShowPageWith(CVidDecLumaDataPathPage::kDelayValue);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetDlgItemText(CVidDecLumaDataPathPage::kDelayValue), "7");
        sheet->ClickButton(IDC_SHEET_CANCEL);
    }
}

// ----- after the reads of the sheet's first showing were refused

// What a control shows, as a test compares it.
std::string ShownOf(CMyPage& page, int id)
{
    QWidget* widget = page.GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return std::to_string(combo->currentIndex()) + " " + combo->currentText().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        std::string checks;
        for (QAbstractButton* member : button->group() ? button->group()->buttons() : QList{button})
            checks += member->isChecked() ? '1' : '0';
        return checks;
    }
    if (auto* slider = qobject_cast<QSlider*>(widget))
        return std::to_string(slider->sliderPosition());
    if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget))
        return std::to_string(upDown->GetPos());
    return page.GetDlgItemText(id);
}

// Every list box of the page with what it shows.
std::vector<std::string> ListsShown(CMyPage& page)
{
    std::vector<std::string> lists;
    for (const CControlDef& item : page.Template().controls)
        if (qobject_cast<QComboBox*>(page.GetDlgItem(item.id)))
            lists.push_back(page.GetCaption() + ", list " + std::to_string(item.id) + ": " + ShownOf(page, item.id));
    return lists;
}

// After the chip refused the reads of the sheet's first showing (and
// answers again), the page's controls are greyed and say why: the user's
// move reaches nothing and nothing is told. Read All brings them back, and
// the same move then sends what the chip's bytes and the choice make.
TEST_F(ApplyKeepsChipTest, AfterRefusedOpeningReadsThePageIsGreyedUntilReadAll)
{
    const auto apply = [this] { sheet->ClickButton(IDC_SHEET_APPLY); };
    const std::vector<std::pair<BYTE, BYTE>> gains = {{0x10, 0x86}, {0x11, 0x19}, {0x12, 0xB2}};
    const struct {
        const char* what;
        CChipClassCase chip;
        std::vector<std::pair<BYTE, BYTE>> held;
        const char* page;
        std::function<void(CMyPage&)> act;
        std::string sent; // the start of the trace after Read All (the sweep goes on)
    } cases[] = {
        {"QMD6634 Component Gain/Offset: 0 typed into Y", kChipClassCases[4], gains, "Component Gain / Offset",
         [&](CMyPage& p) {
             p.TypeText(1108, "0");
             apply();
         },
         "S B8a 10a 86a P S B8a 11a 00a P S B8a 12a B2a P"},
        {"QMD6634 Output Control: the first output format", kChipClassCases[4], {{0x33, 0xE1}}, "Output Control",
         [&](CMyPage& p) {
             p.ChooseItem(1054, 0);
             apply();
         },
         "S B8a 33a E0a P"},
        // The chip on S-Video (0x00 bit 0); fields 0 and 2 written together,
        // with the set-up of the board's input switch (0x03, 0x0F).
        {"QMD2281 Analog Video: Composite 1, then Composite 2", kChipClassCases[6], {{0x00, 0x01}}, "Analog Video",
         [&](CMyPage& p) {
             p.ChooseItem(1033, 0);
             p.ChooseItem(1033, 1);
             apply();
         },
         "S B8a 00a 02a P S B8a 03a 61a P S B8a 0Fa 0Aa P"},
        {"QMD6634 Component Gain/Offset: the sweep's first step (0)", kChipClassCases[4], gains, "Component Gain / Offset",
         [](CMyPage& p) { p.ClickItem(1069); }, "S B8a 10a 00a P S B8a 11a 00a P S B8a 12a 00a P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Build(c.chip, 0));
        for (const auto& [sub, value] : c.held)
            Hold(*board.SlaveAt(c.chip.address), sub, value);
        test.ui.AnswerTheRestByDefault();
        board.Faults().NackAt(c.chip.address, SimPhase::AddressRead);
        sheet->CreateModeless();
        CMyPage* page = nullptr;
        for (DWORD i = 0; i < sheet->GetPageCount() && page == nullptr; ++i)
            if (sheet->GetPageByIndex(i)->GetCaption() == c.page) {
                sheet->SetActivePage(static_cast<int>(i));
                page = sheet->GetPageByIndex(i);
            }
        ASSERT_NE(page, nullptr);
        Events();
        board.Faults().Clear();
        const std::size_t shown = test.ui.ShownSoFar().size();
        EXPECT_TRUE(page->ShowsGreyedNote());
        EXPECT_TRUE(page->IsDlgItemEnabled(IDC_READ_ALL));
        c.act(*page);
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(test.ui.ShownSoFar().size(), shown);
        page->ClickItem(IDC_READ_ALL);
        Events();
        EXPECT_FALSE(page->ShowsGreyedNote());
        c.act(*page);
        EXPECT_EQ(Events().substr(0, c.sent.size()), c.sent);
        EXPECT_EQ(test.ui.ShownSoFar().size(), shown);
        sheet->ClickButton(IDC_SHEET_CANCEL);
    }
}

// A list shows a reading or nothing: after the chip refused the sheet's
// first read no list shows an entry, and a page shown again while the chip
// refuses its reads shows each list as it read it or with no entry.
TEST_P(ApplyKeepsChipTest, ListsShowNoEntryThatIsNotAReading)
{
    const CChipClassCase& chip = GetParam();
    test.ui.AnswerTheRestByDefault();
    std::vector<std::string> faults;
    ASSERT_NO_FATAL_FAILURE(Build(chip, 1));
    board.Faults().NackAt(chip.address, SimPhase::AddressRead);
    sheet->CreateModeless();
    for (DWORD index = 0; index < sheet->GetPageCount(); ++index) {
        sheet->SetActivePage(static_cast<int>(index));
        Events();
        for (const std::string& list : ListsShown(*sheet->GetPageByIndex(index)))
            if (list.substr(list.rfind(": ") + 2, 3) != "-1 ")
                faults.push_back("refused from the start: " + list);
    }
    sheet->ClickButton(IDC_SHEET_CANCEL);
    board.Faults().Clear();

    ASSERT_NO_FATAL_FAILURE(Build(chip, 1));
    sheet->CreateModeless();
    std::vector<std::vector<std::string>> read;
    for (DWORD index = 0; index < sheet->GetPageCount(); ++index) {
        sheet->SetActivePage(static_cast<int>(index));
        Events();
        read.push_back(ListsShown(*sheet->GetPageByIndex(index)));
    }
    board.Faults().NackAt(chip.address, SimPhase::AddressRead);
    for (DWORD index = 0; index < sheet->GetPageCount(); ++index) {
        sheet->SetActivePage(index == 0 ? 1 : 0);
        sheet->SetActivePage(static_cast<int>(index));
        Events();
        const std::vector<std::string> again = ListsShown(*sheet->GetPageByIndex(index));
        for (std::size_t i = 0; i < again.size() && i < read[index].size(); ++i)
            if (again[i] != read[index][i] && again[i].substr(again[i].rfind(": ") + 2, 3) != "-1 ")
                faults.push_back("shown again: " + again[i] + " (was " + read[index][i] + ")");
    }
    sheet->ClickButton(IDC_SHEET_CANCEL);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// A control whose write the chip refuses shows no value the chip did not
// take: what it showed before the move, or nothing (the refused register is
// not known), greyed until a read.
TEST_P(ApplyKeepsChipTest, AControlWhoseWriteWasRefusedShowsNoValueTheChipDidNotTake)
{
    const CChipClassCase& chip = GetParam();
    test.ui.AnswerTheRestByDefault();
    std::vector<std::string> faults;
    ASSERT_NO_FATAL_FAILURE(Build(chip, 1));
    sheet->CreateModeless();
    for (DWORD index = 0; index < sheet->GetPageCount(); ++index) {
        sheet->SetActivePage(static_cast<int>(index));
        Events();
        CMyPage& page = *sheet->GetPageByIndex(index);
        for (const CMovable& control : MovableControls(page)) {
            // The chip answers reads, and takes no data byte of a write.
            board.Faults().Clear();
            page.ClickItem(IDC_READ_ALL);
            Events();
            if (!page.IsDlgItemEnabled(control.id))
                continue;
            const std::string before = ShownOf(page, control.id);
            board.Faults().NackAt(chip.address, SimPhase::Data);
            Move(page, control);
            sheet->ClickButton(IDC_SHEET_APPLY);
            if (Writes(Events()).empty())
                continue;
            const std::string now = ShownOf(page, control.id);
            const bool blank = now.empty() || now.starts_with("-1 ") || !page.IsDlgItemEnabled(control.id);
            if (now == before || blank)
                continue;
            // A setting of the page's own (a lock), which no byte of the
            // chip decides, shows the user's choice, live: a read of the
            // chip leaves it so.
            board.Faults().Clear();
            page.ClickItem(IDC_READ_ALL);
            Events();
            if (ShownOf(page, control.id) != now)
                faults.push_back(page.GetCaption() + ", control " + std::to_string(control.id) + " shows " + now
                                 + " (was " + before + ")");
        }
    }
    board.Faults().Clear();
    sheet->ClickButton(IDC_SHEET_CANCEL);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryChipClass, ApplyKeepsChipTest, ::testing::ValuesIn(kChipClassCases),
                         ChipClassCaseName);

} // namespace
