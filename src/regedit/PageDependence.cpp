// Which controls of a page the registers the shadow does not know decide.
// Nothing here reaches the chip: the pages' own loads and stores run over
// the shadow with the unknown registers' bytes set to one pattern after
// another, and what each control shows, and what a move of it would write
// or keep, is compared with the shadow as it stands. A move is the user's:
// the control's own handler runs (a Default button, a lock, a list whose
// entry sets several fields), its applies noting the bytes they would
// send, then the bytes an Apply after it would send. A box is typed a
// number its page takes: one apart from the number it shows, else one the
// page's own loads showed there (a number the page refuses with a word to
// the user is not what he types; a move that asks whatever is typed asks
// for real). A control whose shown state or whose move's bytes follow an
// unknown register waits for a read, as does one whose move writes an
// unknown register and keeps some of its bits (the fields it leaves as
// they were were judged by a byte nobody read), and one whose move sets an
// unknown register to a byte the chip may hold already (an apply writes
// only what moved: the move would send nothing there where over the shadow
// it sends the byte); every other control stays live. What a move sends
// its page's device on its own (a pulse reads the chip's byte, sets a bit,
// waits and clears it; a sweep steps and waits; a capture arms the idle
// watch, whose steps read the chip and show what they read) is noted in
// place of the wire and counts with its bytes: a read is answered with the
// shadow's byte, so a move whose bytes come from reading a register nobody
// could read waits for it. A
// move that would go beyond the shadow (a read into it, a question to the
// user, another device, the polling worker, an idle step, more
// transactions than a trial notes) is stopped there; the bytes it set up
// to there, and an apply of them, still count, and as what lies beyond
// tells nothing, such a control also waits while any register its page
// stores is not known. At the end the shadow, the fields and the pages are
// as the shadow stands.
#include "regedit/MyPage.h"

#include "common/UpDownCtrl.h"
#include "device/DataXfer.h"
#include "device/Device.h"
#include "common/NumberText.h"
#include "i2c/DryRunScope.h"
#include "i2c/I2CReportRun.h"
#include "platform/QuietUi.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// What the last run found, for the shadow it ran over.
struct CMyPage::CDependenceCache {
    std::vector<BYTE> shadow;
    std::set<int> showingBefore;
    std::set<int> showingAfter;
    std::set<int> decided;
    std::set<int> greyed;
};

namespace {

// The patterns an unknown byte takes in turn: each bit both ways, and more.
constexpr BYTE kDependencePatterns[] = {0x00, 0xFF, 0x55, 0xAA, 0x0F, 0xF0, 0x33, 0xCC};
constexpr int kDependencePatternCount = static_cast<int>(std::size(kDependencePatterns));

// Field-map rows: six words each, up to the row whose field is this mark.
constexpr DWORD kDependenceMapEnd = 0xFFFFFFFF;

// The numbers a box shows that a typing is tried from: finite, and whole
// numbers near them fit a long long.
constexpr double kDependenceTypedLimit = 1e15;
// The typings a box is tried with at most, before its up-down's places: a
// box that asks at each of them asks whatever is typed.
constexpr std::size_t kDependenceTypings = 4;

// What a move would send: per bank and register, the byte written.
using CWrittenBytes = std::vector<std::tuple<DWORD, DWORD, BYTE>>;

// The move tried on this thread: the bytes each apply its handler asked
// for would write or keep.
struct CTriedMove {
    std::vector<CWrittenBytes> applies;
};
thread_local CTriedMove* t_triedMove = nullptr;

// The mark of an apply whose page refused a value: nothing is written.
const std::tuple<DWORD, DWORD, BYTE> kDependenceRefused{~DWORD{0}, ~DWORD{0}, 0};
// The mark of an apply that would write a register the shadow does not know
// while keeping some of its bits: those bits are the chip's, and which of
// the register's fields the move left as they were was judged by a byte
// nobody read. Such a move's bytes follow the unknown byte.
const std::tuple<DWORD, DWORD, BYTE> kDependenceKeepsUnknown{~DWORD{0}, ~DWORD{0} - 1, 0};

} // namespace

// One bank's registers: its bytes, and which readable ones are not known.
struct CDependenceBank {
    CDataXfer* bank;
    std::vector<BYTE> bytes;
    std::vector<bool> known;
    std::vector<DWORD> unknownReadable;
};

namespace {

// The banks a page stores into.
std::vector<CDataXfer*> BanksOf(CDataXfer* bank0, CDataXfer* bank1)
{
    std::vector<CDataXfer*> banks{bank0};
    if (bank1 != nullptr)
        banks.push_back(bank1);
    return banks;
}

// The banks' registers and their marks, to put back after a tried move.
struct CShadowBytes {
    std::vector<std::vector<BYTE>> bytes;
    std::vector<CHWRegs::RegisterMarks> known;
};

CShadowBytes ShadowBytesOf(const std::vector<CDataXfer*>& banks)
{
    CShadowBytes shadow;
    for (CDataXfer* bank : banks) {
        std::vector<BYTE>& bytes = shadow.bytes.emplace_back(bank->GetRegisterCount());
        for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg)
            bytes[reg] = bank->GetRegister(reg);
        shadow.known.push_back(bank->KnownRegisters());
    }
    return shadow;
}

void PutShadowBytes(const std::vector<CDataXfer*>& banks, const CShadowBytes& shadow)
{
    for (std::size_t i = 0; i < banks.size(); ++i)
        for (DWORD reg = 0; reg < banks[i]->GetRegisterCount(); ++reg) {
            banks[i]->SetRegister(reg, shadow.bytes[i][reg], CHWRegs::kSetQuiet);
            banks[i]->SetRegisterKnown(reg, shadow.known[i][reg]);
        }
}

} // namespace

class CPageDependence {
public:
    explicit CPageDependence(CMyPage& page) : m_page(page)
    {
        for (CDataXfer* bank : {page.m_bank0, page.UsesBank1() ? page.m_bank1 : nullptr}) {
            if (bank == nullptr)
                continue;
            CDependenceBank& b = m_banks.emplace_back(CDependenceBank{bank, {}, {}, {}});
            for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg) {
                b.bytes.push_back(bank->GetRegister(reg));
                b.known.push_back(bank->IsRegisterKnown(reg));
                if (!bank->IsRegisterKnown(reg) && bank->IsRegisterAccessible(reg, kRegReadable))
                    b.unknownReadable.push_back(reg);
                else if (bank->IsRegisterAccessible(reg, kRegReadable))
                    m_anyReadableKnown = true;
            }
        }
    }

    // The key of a run: every byte and mark of the banks.
    std::vector<BYTE> ShadowKey() const
    {
        std::vector<BYTE> key;
        for (const CDependenceBank& b : m_banks) {
            key.insert(key.end(), b.bytes.begin(), b.bytes.end());
            for (bool k : b.known)
                key.push_back(k ? 1 : 0);
        }
        return key;
    }

    std::set<int> Run(std::set<int>& showing, std::set<int>& greyed);

    // The bytes an apply of `page` would write or keep, over the shadow as
    // it stands; the shadow's bytes and marks stay as they are.
    static CWrittenBytes StoreDry(CMyPage& page);

private:
    // Shadow: as it stands; Unknown: the unknown registers each on its
    // own turn of the patterns; Known: the known registers on one pattern;
    // Flip: the unknown registers on a pattern (0) and its complement (1),
    // so that every bit of each takes both values over the two; Leaves: as
    // it stands but for the unknown registers a move writes, each holding
    // the byte the move leaves there (`m_leaves`).
    enum class Pass { Shadow, Unknown, Known, Flip, Leaves };
    // Per bank (as `m_banks`), the register and the byte a Leaves pass
    // sets it to.
    using CLeftBytes = std::vector<std::map<DWORD, BYTE>>;
    using Shown = std::map<int, QString>;
    // What a tried move would send; `beyond` when it would act beyond the
    // shadow, where its bytes tell only what it set up to there.
    struct CMoveBytes {
        std::vector<CWrittenBytes> applies;
        // What it sent its device on its own, in order, waits included.
        std::vector<CTriedTransfer> sent;
        bool beyond = false;
        // Two tries send alike when their applies, their own writes, waits
        // and watches are the same and they read the same registers: what a
        // read answered tells only by what the move did with it (a Default
        // that reads a status it has no use for sends the same whatever
        // the status holds).
        bool operator==(const CMoveBytes& other) const
        {
            const auto alike = [](const CTriedTransfer& a, const CTriedTransfer& b) {
                if (a.kind != CTriedTransfer::Kind::Read || b.kind != CTriedTransfer::Kind::Read)
                    return a == b;
                return a.dev == b.dev && a.sub == b.sub && a.stepsSub == b.stepsSub && a.bytes.size() == b.bytes.size();
            };
            return applies == other.applies && beyond == other.beyond
                   && std::equal(sent.begin(), sent.end(), other.sent.begin(), other.sent.end(), alike);
        }
        // Whether an apply of the move keeps bits of a register the shadow
        // does not know: then its bytes follow that register.
        bool KeepsUnknown() const
        {
            return std::any_of(applies.begin(), applies.end(), [](const CWrittenBytes& apply) {
                return std::find(apply.begin(), apply.end(), kDependenceKeepsUnknown) != apply.end();
            });
        }
    };

    // Sets the banks' bytes for one pass and loads every page from them;
    // returns what every control shows.
    Shown Load(Pass pass, int pattern, std::set<int>& showing);
    void SetBytes(Pass pass, int pattern);
    // The controls a user works that offer a move.
    std::vector<int> Movable(const std::set<int>& workable) const;
    // Makes the user's move of `id` as his click, choice, step, drag or
    // typing makes it, handler and all; false when it offers none. A box
    // takes its `typing`-th typing (TypingsOf); false past the last.
    bool MoveAsUser(int id, std::size_t typing);
    // The numbers a user types into box `id`, which shows `shown`, in the
    // order they are tried.
    std::vector<std::string> TypingsOf(int id, double shown) const;
    // The move of `id` tried over the shadow, and the bytes it would send;
    // nothing when the control offers no move. The page, its controls,
    // members and fields, and the shadow are as they were afterwards.
    std::optional<CMoveBytes> TryMove(int id);
    // One try of the move, a box with its `typing`-th typing; `asked` gets
    // what it would have asked or told the user.
    std::optional<CMoveBytes> TryMoveOnce(int id, std::size_t typing, unsigned& asked);
    // The page's sliders the user holds down, and a hold put on or off
    // with nobody told.
    std::vector<QSlider*> HeldSliders() const;
    static void SetSlidersDown(const std::vector<QSlider*>& sliders, bool down);
    // The unknown registers whose byte the move's bytes leave other than
    // the shadow holds, and that byte: the last one its applies write, or
    // its own writes send. A chip that holds it already takes no write of
    // it from an apply, so the move's bytes differ there.
    CLeftBytes LeftUnknown(const CMoveBytes& bytes) const;
    // The registers, per bank, of every field the page stores.
    std::vector<std::vector<DWORD>> RegistersThePageStores();
    bool AnyUnknown(const std::vector<std::vector<DWORD>>& registers) const;
    // Every field of the banks, and back: a field that no register row
    // fills keeps what a store put there, and must not keep a dry one.
    std::vector<std::array<DWORD, CHWRegs::kFieldCount>> Fields() const;
    void PutFields(const std::vector<std::array<DWORD, CHWRegs::kFieldCount>>& fields);

    CMyPage& m_page;
    std::vector<CDependenceBank> m_banks;
    bool m_anyReadableKnown = false;
    // The numbers the run's loads put in each box that takes typing: what
    // the page itself shows there, as its own text.
    std::map<int, std::map<double, std::string>> m_boxNumbers;
    CLeftBytes m_leaves;
};

void CPageDependence::SetBytes(Pass pass, int pattern)
{
    // Each unknown register takes its own turn of the patterns, so that
    // neighbours never hold the same byte in one pass (no two registers
    // that a control reads together cancel out).
    std::size_t turn = 0;
    for (CDependenceBank& b : m_banks) {
        for (DWORD reg = 0; reg < b.bytes.size(); ++reg) {
            BYTE byte = b.bytes[reg];
            if (pass == Pass::Known && b.known[reg])
                byte = kDependencePatterns[pattern];
            b.bank->SetRegister(reg, byte, CHWRegs::kSetQuiet);
        }
        for (DWORD reg : b.unknownReadable) {
            const std::size_t at = static_cast<std::size_t>(pattern) + turn;
            const BYTE turned = kDependencePatterns[at % kDependencePatternCount];
            const BYTE flipped = kDependencePatterns[turn % kDependencePatternCount];
            if (pass == Pass::Unknown)
                b.bank->SetRegister(reg, turned, CHWRegs::kSetQuiet);
            else if (pass == Pass::Flip)
                b.bank->SetRegister(reg, pattern == 0 ? flipped : static_cast<BYTE>(~flipped), CHWRegs::kSetQuiet);
            ++turn;
        }
        const std::size_t at = static_cast<std::size_t>(&b - m_banks.data());
        if (pass == Pass::Leaves && at < m_leaves.size())
            for (const auto& [reg, byte] : m_leaves[at])
                b.bank->SetRegister(reg, byte, CHWRegs::kSetQuiet);
        b.bank->MarkAllDirty();
    }
}

CPageDependence::Shown CPageDependence::Load(Pass pass, int pattern, std::set<int>& showing)
{
    SetBytes(pass, pattern);
    m_page.BlankControls(showing);
    m_page.LoadAllPages();
    static_cast<void>(m_page.m_sheet->NotifyPage(m_page.m_pageIndex, false));
    showing.insert(m_page.ExchangedControls().begin(), m_page.ExchangedControls().end());
    Shown shown;
    for (const auto& [id, widget] : m_page.Controls().All())
        if (widget != nullptr) {
            shown[id] = m_page.ShownStateOf(id);
            // The flips and the passes over what moves leave come after
            // the moves' typings are chosen: every pass types the same.
            auto* edit = qobject_cast<QLineEdit*>(widget);
            double number = 0.0;
            if (pass != Pass::Flip && pass != Pass::Leaves && edit != nullptr && !edit->isReadOnly()
                && ParseWholeNumber(edit->text().toStdString(), &number) && std::abs(number) < kDependenceTypedLimit)
                m_boxNumbers[id].emplace(number, edit->text().trimmed().toStdString());
        }
    return shown;
}

std::vector<int> CPageDependence::Movable(const std::set<int>& workable) const
{
    std::vector<int> ids;
    for (int id : workable) {
        QWidget* widget = m_page.Controls().Find(id);
        if (widget == nullptr || widget->isHidden())
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit != nullptr && edit->isReadOnly())
            continue;
        if (qobject_cast<QComboBox*>(widget) || qobject_cast<QListWidget*>(widget)
            || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QSlider*>(widget)
            || dynamic_cast<CUpDownCtrl*>(widget) || qobject_cast<QLineEdit*>(widget))
            ids.push_back(id);
    }
    return ids;
}

std::vector<std::string> CPageDependence::TypingsOf(int id, double shown) const
{
    // A number one below the whole number shown where that is above 0,
    // else one above; then one apart on the other side, for a range that
    // ends on the first. Then the numbers the page's own loads showed in
    // the box, nearest first, as the page shows them: a box whose numbers
    // step by more than one (an up-down's place shown four to a step)
    // takes those.
    const long long whole = static_cast<long long>(shown);
    std::vector<double> numbers{static_cast<double>(whole > 0 ? whole - 1 : whole + 1),
                                static_cast<double>(whole > 0 ? whole + 1 : whole - 1)};
    std::vector<std::string> typings;
    for (const double number : numbers)
        typings.push_back(std::to_string(static_cast<long long>(number)));
    std::vector<std::pair<double, std::string>> shownByLoads;
    if (const auto box = m_boxNumbers.find(id); box != m_boxNumbers.end())
        for (const auto& [number, text] : box->second)
            if (number != shown && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
                shownByLoads.emplace_back(number, text);
    std::stable_sort(shownByLoads.begin(), shownByLoads.end(), [shown](const auto& a, const auto& b) {
        return std::abs(a.first - shown) < std::abs(b.first - shown);
    });
    for (const auto& [number, text] : shownByLoads)
        if (typings.size() < kDependenceTypings)
            typings.push_back(text);
    // A box that shows its up-down's place as a value of its own (a level
    // in dB) takes the place typed: last, the places beside the one shown.
    const int position = m_page.PositionControlOf(id);
    if (auto* upDown = position != 0 && m_page.Controls().Has(position)
                           ? dynamic_cast<CUpDownCtrl*>(m_page.Controls().Find(position))
                           : nullptr) {
        const int low = std::min(upDown->GetLower(), upDown->GetUpper());
        const int high = std::max(upDown->GetLower(), upDown->GetUpper());
        for (const int place : {upDown->GetPos() - 1, upDown->GetPos() + 1})
            if (place >= low && place <= high
                && std::find(typings.begin(), typings.end(), std::to_string(place)) == typings.end())
                typings.push_back(std::to_string(place));
    }
    return typings;
}

bool CPageDependence::MoveAsUser(int id, std::size_t typing)
{
    QWidget* widget = m_page.Controls().Find(id);
    // The control as the user would find it live (the page puts its state
    // back afterwards); one its frame holds greyed offers no move.
    widget->setEnabled(true);
    if (!widget->isEnabled())
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->count() < 2)
            return false;
        m_page.ChooseItem(id, (std::max(combo->currentIndex(), 0) + 1) % combo->count());
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        if (list->count() < 2)
            return false;
        m_page.ChooseItem(id, (std::max(list->currentRow(), 0) + 1) % list->count());
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        if (radio->isChecked())
            return false;
        m_page.ClickItem(id);
    } else if (qobject_cast<QAbstractButton*>(widget)) {
        m_page.ClickItem(id);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        if (slider->minimum() == slider->maximum())
            return false;
        m_page.DragSlider(id, slider->value() == slider->maximum() ? slider->value() - 1 : slider->value() + 1);
    } else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget)) {
        const int high = std::max(upDown->GetLower(), upDown->GetUpper());
        if (upDown->GetLower() == upDown->GetUpper())
            return false;
        const bool atHigh = upDown->GetPos() == high;
        m_page.StepUpDown(id, (upDown->GetUpper() >= upDown->GetLower()) == atHigh ? -1 : 1);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        double shown = 0.0;
        if (!ParseWholeNumber(edit->text().toStdString(), &shown) || !(std::abs(shown) < kDependenceTypedLimit))
            return false;
        const std::vector<std::string> typings = TypingsOf(id, shown);
        if (typing >= typings.size())
            return false;
        m_page.TypeText(id, typings[typing]);
    } else {
        return false;
    }
    return true;
}

CWrittenBytes CPageDependence::StoreDry(CMyPage& page)
{
    CWrittenBytes written;
    // The same steps as an apply up to the bytes it would send.
    if (!page.m_sheet->NotifyPage(page.m_pageIndex, true)) {
        written.push_back(kDependenceRefused);
        return written;
    }
    page.StoreAllPages();
    for (CDataXfer* bank : BanksOf(page.m_bank0, page.UsesBank1() ? page.m_bank1 : nullptr)) {
        bank->RestoreUnmovedFields();
        const CHWRegs::RegisterMarks keep = bank->RegistersMovedFieldsKeep();
        const CHWRegs::RegisterMarks known = bank->KnownRegisters();
        std::vector<BYTE> before(bank->GetRegisterCount());
        for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg)
            before[reg] = bank->GetRegister(reg);
        bank->ClearRegisterDirtyFlags();
        bank->FieldsToRegisters();
        if (bank == page.m_bank0)
            bank->MarkRegisterGroupsDirty();
        bool keepsUnknown = false;
        for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg) {
            // What the apply sends: the registers whose byte changes (and
            // the groups written whole), as an apply writes them. A register
            // it keeps but leaves as it was is not sent (a move onto a chip
            // that holds its bytes already sends nothing there).
            if (bank->IsRegisterDirty(reg) && bank->IsRegisterAccessible(reg, kRegWritable))
                written.emplace_back(bank->GetBank(), reg, bank->GetRegister(reg));
            keepsUnknown = keepsUnknown || (keep[reg] && !known[reg] && bank->IsRegisterAccessible(reg, kRegReadable));
            bank->SetRegister(reg, before[reg], CHWRegs::kSetQuiet);
            bank->SetRegisterKnown(reg, known[reg]);
        }
        if (keepsUnknown)
            written.push_back(kDependenceKeepsUnknown);
        bank->MarkAllDirty();
    }
    return written;
}

std::optional<CPageDependence::CMoveBytes> CPageDependence::TryMove(int id)
{
    // A typing the page refuses with a word to the user (a number out of
    // the box's range, one its up-down cannot show) is not what a user
    // types there: the box's next typing is tried. A move that asks
    // whatever is typed asks for real, and goes beyond the shadow.
    std::optional<CMoveBytes> asking;
    for (std::size_t typing = 0;; ++typing) {
        unsigned asked = 0;
        std::optional<CMoveBytes> bytes = TryMoveOnce(id, typing, asked);
        if (!bytes)
            return typing == 0 ? std::move(bytes) : std::move(asking);
        if (asked == 0 || !qobject_cast<QLineEdit*>(m_page.Controls().Find(id)))
            return bytes;
        asking = std::move(bytes);
    }
}

std::optional<CPageDependence::CMoveBytes> CPageDependence::TryMoveOnce(int id, std::size_t typing, unsigned& asked)
{
    QWidget* widget = m_page.Controls().Has(id) ? m_page.Controls().Find(id) : nullptr;
    if (widget == nullptr)
        return std::nullopt;
    std::vector<CDataXfer*> banks;
    for (const CDependenceBank& b : m_banks)
        banks.push_back(b.bank);
    const auto states = m_page.SaveControlStates();
    const std::shared_ptr<void> ownState = m_page.KeepOwnState();
    const auto fields = Fields();
    const CShadowBytes shadow = ShadowBytesOf(banks);
    const unsigned attempts = CDryRunScope::Attempts();
    // A slider the user holds (the run came from his drag) is let go for
    // the trial and held again after it, both unheard: a tried move that
    // greys it would otherwise end his drag, its release applying inside
    // the trial, and the trials after it would find it let go.
    const std::vector<QSlider*> held = HeldSliders();
    SetSlidersDown(held, false);
    CTriedMove tried;
    bool moved = false;
    asked = 0;
    std::vector<CTriedTransfer> sent;
    {
        const int device = m_page.m_device != nullptr ? m_page.m_device->GetI2CAddress() : -1;
        // A read of the chip is answered with what the run's shadow holds
        // there as the move began: the chip's byte where it is known, the
        // pass's pattern where it is not.
        CDataXfer* const direct = m_page.m_bank0;
        const auto answer = [direct, &shadow](DWORD sub, BYTE* byte) {
            if (direct == nullptr || direct->GetBank() != kBankDirect || shadow.bytes.empty()
                || sub >= shadow.bytes.front().size())
                return false;
            *byte = shadow.bytes.front()[sub];
            return true;
        };
        const CDryRunScope trial{CDryRunScope::Trial{device, answer}};
        const CQuietUiScope quiet;
        // The move's gesture is part of this run, which leaves the user's
        // runs and their aftermath as they stand.
        const CI2CReportRun trialRun;
        CTriedMove* const outer = std::exchange(t_triedMove, &tried);
        try {
            moved = MoveAsUser(id, typing);
            // A move whose handler applied nothing is the user's to apply.
            if (moved && tried.applies.empty())
                tried.applies.push_back(StoreDry(m_page));
        } catch (const CDryRunRefusal&) {
            // The move reached for the bus, which refused it before the wire.
            // What it set on the page up to there goes to the chip with the
            // next apply, its own or the user's: those bytes are noted too.
            moved = true;
            try {
                tried.applies.push_back(StoreDry(m_page));
            } catch (const CDryRunRefusal&) {
            }
        }
        t_triedMove = outer;
        asked = quiet.Asked();
        sent = trial.Recorded();
    }
    CMoveBytes bytes;
    bytes.applies = std::move(tried.applies);
    bytes.sent = std::move(sent);
    bytes.beyond = asked > 0 || CDryRunScope::Attempts() != attempts;

    // The page as it was: its controls, the members they hold (a member no
    // field holds keeps what the user left there), its fields, the shadow,
    // and the pages loaded from it again. What the page says of it now is
    // no question for the user.
    {
        const CQuietUiScope quiet;
        if (ownState)
            m_page.PutOwnState(ownState);
        std::set<int> differed = m_page.RestoreControlStates(*states);
        differed.insert(id);
        m_page.MarkChangedSinceLoad(differed);
        static_cast<void>(m_page.m_sheet->NotifyPage(m_page.m_pageIndex, true));
    }
    PutFields(fields);
    PutShadowBytes(banks, shadow);
    for (CDataXfer* bank : banks)
        bank->MarkAllDirty();
    m_page.LoadAllPages();
    static_cast<void>(m_page.m_sheet->NotifyPage(m_page.m_pageIndex, false));
    m_page.RestoreControlStates(*states);
    SetSlidersDown(held, true);
    if (!moved)
        return std::nullopt;
    return bytes;
}

std::vector<QSlider*> CPageDependence::HeldSliders() const
{
    std::vector<QSlider*> held;
    for (const auto& [id, widget] : m_page.Controls().All())
        if (auto* slider = qobject_cast<QSlider*>(widget.data()); slider != nullptr && slider->isSliderDown())
            held.push_back(slider);
    return held;
}

void CPageDependence::SetSlidersDown(const std::vector<QSlider*>& sliders, bool down)
{
    for (QSlider* slider : sliders) {
        const QSignalBlocker unheard(slider);
        slider->setSliderDown(down);
    }
}

CPageDependence::CLeftBytes CPageDependence::LeftUnknown(const CMoveBytes& bytes) const
{
    CLeftBytes left(m_banks.size());
    const auto note = [&](std::size_t at, DWORD reg, BYTE byte) {
        const CDependenceBank& b = m_banks[at];
        if (std::binary_search(b.unknownReadable.begin(), b.unknownReadable.end(), reg))
            left[at][reg] = byte;
    };
    for (const CWrittenBytes& apply : bytes.applies)
        for (const auto& [bank, reg, byte] : apply)
            for (std::size_t at = 0; at < m_banks.size(); ++at)
                if (m_banks[at].bank->GetBank() == bank)
                    note(at, reg, byte);
    // Its own writes reach the page's device at the sub-addresses of the
    // direct bank.
    for (std::size_t at = 0; at < m_banks.size(); ++at) {
        if (m_banks[at].bank->GetBank() != kBankDirect)
            continue;
        for (const CTriedTransfer& sent : bytes.sent)
            if (sent.kind == CTriedTransfer::Kind::Write)
                for (std::size_t i = 0; i < sent.bytes.size(); ++i)
                    note(at, sent.sub + (sent.stepsSub ? static_cast<DWORD>(i) : 0), sent.bytes[i]);
    }
    bool any = false;
    for (std::size_t at = 0; at < left.size(); ++at)
        std::erase_if(left[at], [&](const auto& entry) {
            return entry.first >= m_banks[at].bytes.size() || m_banks[at].bytes[entry.first] == entry.second;
        });
    for (const auto& bank : left)
        any = any || !bank.empty();
    return any ? left : CLeftBytes{};
}

std::vector<std::vector<DWORD>> CPageDependence::RegistersThePageStores()
{
    // The page stores its members over the fields as loaded, and again over
    // the fields with their lowest bit turned: a field it stores ends the
    // same both times, any other as it began.
    std::vector<std::vector<DWORD>> registers;
    for (CDependenceBank& b : m_banks) {
        const std::array<DWORD, CHWRegs::kFieldCount> loaded = b.bank->GetFields();
        m_page.m_sheet->UpdatePageFields(m_page.m_pageIndex);
        const std::array<DWORD, CHWRegs::kFieldCount> overLoaded = b.bank->GetFields();
        for (DWORD field = 0; field < CHWRegs::kFieldCount; ++field)
            b.bank->SetField(field, loaded[field] ^ 1);
        m_page.m_sheet->UpdatePageFields(m_page.m_pageIndex);
        std::set<DWORD> fields;
        for (DWORD field = 0; field < CHWRegs::kFieldCount; ++field)
            if (b.bank->GetField(field) == overLoaded[field])
                fields.insert(field);
        for (DWORD field = 0; field < CHWRegs::kFieldCount; ++field)
            b.bank->SetField(field, loaded[field]);
        std::set<DWORD> regs;
        if (const DWORD* map = b.bank->GetFieldMap())
            for (DWORD row = 0; row < CHWRegs::kMaxMapRows; ++row) {
                const DWORD* words = map + row * CHWRegs::kRowStride;
                if (words[1] == kDependenceMapEnd)
                    break;
                if (fields.contains(words[1]) && words[4] < b.bank->GetRegisterCount())
                    regs.insert(words[4]);
            }
        registers.emplace_back(regs.begin(), regs.end());
    }
    return registers;
}

std::vector<std::array<DWORD, CHWRegs::kFieldCount>> CPageDependence::Fields() const
{
    std::vector<std::array<DWORD, CHWRegs::kFieldCount>> fields;
    for (const CDependenceBank& b : m_banks)
        fields.push_back(b.bank->GetFields());
    return fields;
}

void CPageDependence::PutFields(const std::vector<std::array<DWORD, CHWRegs::kFieldCount>>& fields)
{
    for (std::size_t i = 0; i < fields.size() && i < m_banks.size(); ++i)
        for (DWORD field = 0; field < CHWRegs::kFieldCount; ++field)
            m_banks[i].bank->SetField(field, fields[i][field]);
}

bool CPageDependence::AnyUnknown(const std::vector<std::vector<DWORD>>& registers) const
{
    for (std::size_t i = 0; i < registers.size() && i < m_banks.size(); ++i)
        for (DWORD reg : registers[i])
            if (std::binary_search(m_banks[i].unknownReadable.begin(), m_banks[i].unknownReadable.end(), reg))
                return true;
    return false;
}

std::set<int> CPageDependence::Run(std::set<int>& showing, std::set<int>& greyed)
{
    const std::set<int> workable = m_page.WorkableControls();
    std::set<int> candidates = showing;
    // Sliders and up-downs show a place; their buddies' text is theirs.
    for (int id : workable)
        if (QWidget* widget = m_page.Controls().Find(id);
            qobject_cast<QSlider*>(widget) || dynamic_cast<CUpDownCtrl*>(widget))
            candidates.insert(id);

    // What each control shows over the shadow, with the unknown registers
    // in turn through the patterns, and with the known ones.
    const auto fields = Fields();
    const Shown base = Load(Pass::Shadow, 0, candidates);
    std::set<int> followsUnknown;
    std::set<int> followsKnown;
    const auto compare = [&](const Shown& pass, std::set<int>& moved) {
        for (const auto& [id, state] : base) {
            const auto it = pass.find(id);
            if (it == pass.end() || it->second != state)
                moved.insert(id);
        }
    };
    for (int p = 0; p < kDependencePatternCount; ++p) {
        compare(Load(Pass::Unknown, p, candidates), followsUnknown);
        compare(Load(Pass::Known, p, candidates), followsKnown);
    }

    // Moves: a control whose move would write or keep bytes that follow an
    // unknown register waits too. With no readable byte known at all every
    // control waits, and nothing need be tried.
    std::set<int> waiting;
    for (int id : workable)
        if (followsUnknown.contains(id) || !m_anyReadableKnown)
            waiting.insert(id);
    if (m_anyReadableKnown) {
        // Each move over the shadow, then over the unknown registers' two
        // flips, then over the bytes it leaves in them: a move whose bytes
        // differ waits. One that acts beyond the shadow tells by its bytes
        // only what it set up to there: it also waits while any register
        // its page stores is not known.
        std::map<int, CMoveBytes> reference;
        std::set<int> beyond;
        static_cast<void>(Load(Pass::Shadow, 0, candidates));
        for (int id : Movable(workable)) {
            if (waiting.contains(id))
                continue;
            if (const auto bytes = TryMove(id)) {
                if (bytes->KeepsUnknown()) {
                    waiting.insert(id);
                    continue;
                }
                if (bytes->beyond)
                    beyond.insert(id);
                reference[id] = *bytes;
            }
        }
        // The move tried again over the pass loaded: whether it still sends
        // what it sends over the shadow. What a move keeps is judged over
        // the shadow as it stands, where a move that keeps bits of an
        // unknown register waits already. Over another pass's bytes a
        // register is kept only where the pass puts there the very byte the
        // move sets (a sweep's step onto a flip's pattern, a Default over
        // the byte it leaves): the byte kept is the byte written, and the
        // keeping tells nothing.
        const auto same = [&](int id, const CMoveBytes& before) {
            auto bytes = TryMove(id);
            if (bytes)
                for (CWrittenBytes& apply : bytes->applies)
                    std::erase(apply, kDependenceKeepsUnknown);
            if (bytes && *bytes == before)
                return true;
            // A move that goes beyond the shadow on one pass and not on
            // another tells nothing by its bytes.
            if (bytes && (bytes->beyond || before.beyond) && bytes->beyond != before.beyond)
                beyond.insert(id);
            else
                waiting.insert(id);
            return false;
        };
        for (int p = 0; p < 2 && !reference.empty(); ++p) {
            static_cast<void>(Load(Pass::Flip, p, candidates));
            std::erase_if(reference, [&](const auto& entry) { return !same(entry.first, entry.second); });
        }
        // A move that writes an unknown register, tried once more with the
        // chip holding already what the move leaves there: an apply then
        // writes nothing there, where over the shadow it writes the byte (a
        // Default, a list entry that sets the whole register). The flips
        // above catch the other way round (the shadow holding it). Moves
        // that leave the same bytes share a load.
        std::map<CLeftBytes, std::vector<int>> byLeft;
        for (const auto& [id, bytes] : reference)
            if (CLeftBytes left = LeftUnknown(bytes); !left.empty())
                byLeft[std::move(left)].push_back(id);
        for (const auto& [left, ids] : byLeft) {
            m_leaves = left;
            static_cast<void>(Load(Pass::Leaves, 0, candidates));
            for (int id : ids)
                if (!same(id, reference.at(id)))
                    reference.erase(id);
        }
        m_leaves.clear();
        if (!beyond.empty()) {
            static_cast<void>(Load(Pass::Shadow, 0, candidates));
            if (AnyUnknown(RegistersThePageStores()))
                waiting.insert(beyond.begin(), beyond.end());
        }
    }
    // A radio button stands for its group; an up-down and the box that
    // shows its place, a slider and its box, go together.
    for (int id : workable) {
        QWidget* widget = m_page.Controls().Find(id);
        if (auto* radio = qobject_cast<QRadioButton*>(widget); radio && radio->group()) {
            const QList<QAbstractButton*> members = radio->group()->buttons();
            const bool any = std::any_of(members.begin(), members.end(), [&](QAbstractButton* member) {
                const int memberId = radio->group()->id(member);
                return waiting.contains(memberId) && workable.contains(memberId);
            });
            if (any)
                for (QAbstractButton* member : members)
                    waiting.insert(radio->group()->id(member));
        }
    }
    for (int id : workable)
        if (auto* upDown = dynamic_cast<CUpDownCtrl*>(m_page.Controls().Find(id)); upDown && upDown->GetBuddy())
            for (int other : workable)
                if (m_page.Controls().Find(other) == upDown->GetBuddy() && (waiting.contains(id) || waiting.contains(other))) {
                    waiting.insert(id);
                    waiting.insert(other);
                }
    for (int id : workable)
        if (const int position = m_page.PositionControlOf(id);
            position != 0 && workable.contains(position) && (waiting.contains(id) || waiting.contains(position))) {
            waiting.insert(id);
            waiting.insert(position);
        }

    // The pages end loaded from the shadow as it stands.
    PutFields(fields);
    static_cast<void>(Load(Pass::Shadow, 0, candidates));
    showing.insert(candidates.begin(), candidates.end());
    greyed.clear();
    for (int id : waiting)
        if (workable.contains(id))
            greyed.insert(id);
    // A read-out that follows an unknown byte shows nothing, greyed.
    for (int id : followsUnknown)
        if (QWidget* widget = m_page.Controls().Find(id); qobject_cast<QLabel*>(widget) && showing.contains(id))
            greyed.insert(id);
    // A greyed control shows what the known bytes alone decide, or nothing.
    std::set<int> decided;
    for (int id : showing)
        if (followsUnknown.contains(id) || (greyed.contains(id) && !followsKnown.contains(id)))
            decided.insert(id);
    return decided;
}

// A handler's apply inside a tried move notes the bytes it would write or
// keep, and goes no further: nothing is read or written, and the pages
// stay as they are.
std::optional<int> CMyPage::TriedApply()
{
    if (t_triedMove == nullptr)
        return std::nullopt;
    CWrittenBytes written = CPageDependence::StoreDry(*this);
    const bool refused = written.size() == 1 && written.front() == kDependenceRefused;
    t_triedMove->applies.push_back(std::move(written));
    return refused && IsCreated() ? 0 : 1;
}

bool CMyPage::MoveTried()
{
    return t_triedMove != nullptr;
}

// Loads the pages again with the readable registers the shadow does not
// know set to one pattern after another, and with the known ones set to
// them, and sees what each control shows and what a move of it would
// write or keep. The controls `showing` may show a value of that the
// unknown bytes decide, or that show the chip's bytes only in greyed
// controls that the known bytes do not move, are returned; `greyed` gets
// the controls a user works that wait for a read. The pages end loaded
// from the shadow as it stands, with `showing` extended by what any load
// exchanged. A run over the same shadow as the last is not repeated.
std::set<int> CMyPage::ControlsUnknownBytesDecide(std::set<int>& showing, std::set<int>& greyed)
{
    // A dry run, whoever asks for it: nothing of it reaches the bus.
    const CDryRunScope dryRun;
    CPageDependence run(*this);
    std::vector<BYTE> key = run.ShadowKey();
    if (m_dependenceCache && m_dependenceCache->shadow == key && m_dependenceCache->showingBefore == showing) {
        // The pages show the shadow as it stands, as a run leaves them.
        BlankControls(m_dependenceCache->showingAfter);
        LoadAllPages();
        static_cast<void>(m_sheet->NotifyPage(m_pageIndex, false));
        showing = m_dependenceCache->showingAfter;
        greyed = m_dependenceCache->greyed;
        return m_dependenceCache->decided;
    }
    auto cache = std::make_shared<CDependenceCache>();
    cache->showingBefore = showing;
    cache->decided = run.Run(showing, greyed);
    cache->shadow = std::move(key);
    cache->showingAfter = showing;
    cache->greyed = greyed;
    m_dependenceCache = std::move(cache);
    return m_dependenceCache->decided;
}
