// Which controls of a page the registers the shadow does not know decide.
// Nothing here reaches the chip: the pages' own loads and stores run over
// the shadow with the unknown registers' bytes set to one pattern after
// another, and what each control shows, and what a move of it would write
// or keep, is compared with the shadow as it stands. A control whose shown
// state or whose move's bytes follow an unknown register waits for a read;
// every other control stays live. At the end the shadow, the fields and
// the pages are as the shadow stands.
#include "regedit/MyPage.h"

#include "common/UpDownCtrl.h"
#include "device/DataXfer.h"
#include "device/Device.h"
#include "i2c/DryRunScope.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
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

// What a move would send: per bank and register, the byte written or kept.
using CWrittenBytes = std::vector<std::tuple<DWORD, DWORD, BYTE>>;

// What a control a quiet move changes shows, to put back afterwards: a
// list's entry, a box's check, the checked button of a radio group, a
// slider's or an up-down's place and its buddy's text.
struct CQuietState {
    int value = 0;
    QAbstractButton* checked = nullptr;
    QString buddyText;
};

CQuietState QuietStateOf(QWidget* widget)
{
    CQuietState state;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        state.value = combo->currentIndex();
    else if (auto* list = qobject_cast<QListWidget*>(widget))
        state.value = list->currentRow();
    else if (auto* check = qobject_cast<QCheckBox*>(widget))
        state.value = static_cast<int>(check->checkState());
    else if (auto* radio = qobject_cast<QRadioButton*>(widget))
        state.checked = radio->group() != nullptr ? radio->group()->checkedButton() : nullptr;
    else if (auto* slider = qobject_cast<QSlider*>(widget))
        state.value = slider->value();
    else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget)) {
        state.value = upDown->GetPos();
        if (upDown->GetBuddy() != nullptr)
            state.buddyText = upDown->GetBuddy()->text();
    }
    return state;
}

void PutQuietState(QWidget* widget, const CQuietState& state)
{
    const QSignalBlocker quiet(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setCurrentIndex(state.value);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->setCurrentRow(state.value);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        check->setCheckState(static_cast<Qt::CheckState>(state.value));
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QButtonGroup* group = radio->group();
        if (group == nullptr)
            return;
        std::vector<std::unique_ptr<QSignalBlocker>> members;
        for (QAbstractButton* member : group->buttons())
            members.push_back(std::make_unique<QSignalBlocker>(member));
        const bool exclusive = group->exclusive();
        group->setExclusive(false);
        for (QAbstractButton* member : group->buttons())
            member->setChecked(member == state.checked);
        group->setExclusive(exclusive);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        slider->setValue(state.value);
    } else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget)) {
        std::optional<QSignalBlocker> buddy;
        if (upDown->GetBuddy() != nullptr)
            buddy.emplace(upDown->GetBuddy());
        upDown->SetPos(state.value);
        if (upDown->GetBuddy() != nullptr)
            upDown->GetBuddy()->setText(state.buddyText);
    }
}

} // namespace

// One bank's registers: its bytes, and which readable ones are not known.
struct CDependenceBank {
    CDataXfer* bank;
    std::vector<BYTE> bytes;
    std::vector<bool> known;
    std::vector<DWORD> unknownReadable;
};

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

private:
    // Shadow: as it stands; Unknown: the unknown registers each on its
    // own turn of the patterns; Known: the known registers on one pattern;
    // Flip: the unknown registers on a pattern (0) and its complement (1),
    // so that every bit of each takes both values over the two.
    enum class Pass { Shadow, Unknown, Known, Flip };
    using Shown = std::map<int, QString>;

    // Sets the banks' bytes for one pass and loads every page from them;
    // returns what every control shows.
    Shown Load(Pass pass, int pattern, std::set<int>& showing);
    void SetBytes(Pass pass, int pattern);
    // The controls a user works, and the move each offers without its
    // handler: a value put into the control as the user would choose it.
    std::vector<int> Movable(const std::set<int>& workable) const;
    // Puts the control's next value in, no handler hearing of it; false
    // when it offers none.
    bool MoveQuietly(int id);
    // The move of `id`, stored as an apply stores it: the bytes it would
    // write or keep. The pages are loaded again afterwards.
    std::optional<CWrittenBytes> DryStore(int id);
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
        if (widget != nullptr)
            shown[id] = m_page.ShownStateOf(id);
    return shown;
}

bool CPageDependence::MoveQuietly(int id)
{
    QWidget* widget = m_page.Controls().Has(id) ? m_page.Controls().Find(id) : nullptr;
    if (widget == nullptr)
        return false;
    const QSignalBlocker quiet(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->count() < 2)
            return false;
        combo->setCurrentIndex((std::max(combo->currentIndex(), 0) + 1) % combo->count());
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        if (list->count() < 2)
            return false;
        list->setCurrentRow((std::max(list->currentRow(), 0) + 1) % list->count());
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        check->setCheckState(check->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        if (radio->isChecked())
            return false;
        QButtonGroup* group = radio->group();
        std::vector<std::unique_ptr<QSignalBlocker>> members;
        for (QAbstractButton* member : group ? group->buttons() : QList<QAbstractButton*>{})
            members.push_back(std::make_unique<QSignalBlocker>(member));
        radio->setChecked(true);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        if (slider->minimum() == slider->maximum())
            return false;
        slider->setValue(slider->value() == slider->maximum() ? slider->value() - 1 : slider->value() + 1);
    } else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget)) {
        const int low = std::min(upDown->GetLower(), upDown->GetUpper());
        const int high = std::max(upDown->GetLower(), upDown->GetUpper());
        if (low == high)
            return false;
        std::optional<QSignalBlocker> buddy;
        if (upDown->GetBuddy() != nullptr)
            buddy.emplace(upDown->GetBuddy());
        upDown->SetPos(upDown->GetPos() == high ? upDown->GetPos() - 1 : upDown->GetPos() + 1);
    } else {
        // Buttons act through their handlers, edits through checks a
        // quiet change must not set off: the page's stores decide them.
        return false;
    }
    return true;
}

std::vector<int> CPageDependence::Movable(const std::set<int>& workable) const
{
    std::vector<int> ids;
    for (int id : workable) {
        QWidget* widget = m_page.Controls().Find(id);
        if (widget == nullptr || widget->isHidden())
            continue;
        // An up-down is left to its page: its buddy's own handlers follow
        // its place.
        if (qobject_cast<QComboBox*>(widget) || qobject_cast<QListWidget*>(widget)
            || qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)
            || qobject_cast<QSlider*>(widget))
            ids.push_back(id);
    }
    return ids;
}

std::optional<CWrittenBytes> CPageDependence::DryStore(int id)
{
    QWidget* widget = m_page.Controls().Find(id);
    const CQuietState before = QuietStateOf(widget);
    const auto fields = Fields();
    if (!MoveQuietly(id))
        return std::nullopt;
    CWrittenBytes written;
    // The same steps as an apply up to the bytes it would send.
    if (!m_page.m_sheet->NotifyPage(m_page.m_pageIndex, true)) {
        written.emplace_back(~DWORD{0}, ~DWORD{0}, 0); // the page refuses the value
    } else {
        m_page.StoreAllPages();
        for (CDependenceBank& b : m_banks) {
            CDataXfer* bank = b.bank;
            bank->RestoreUnmovedFields();
            const CHWRegs::RegisterMarks keep = bank->RegistersMovedFieldsKeep();
            const CHWRegs::RegisterMarks known = bank->KnownRegisters();
            std::vector<BYTE> before(bank->GetRegisterCount());
            for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg)
                before[reg] = bank->GetRegister(reg);
            bank->ClearRegisterDirtyFlags();
            bank->FieldsToRegisters();
            if (bank == m_page.m_bank0)
                bank->MarkRegisterGroupsDirty();
            for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg) {
                if ((bank->IsRegisterDirty(reg) && bank->IsRegisterAccessible(reg, kRegWritable)) || keep[reg])
                    written.emplace_back(bank->GetBank(), reg, bank->GetRegister(reg));
                bank->SetRegister(reg, before[reg], CHWRegs::kSetQuiet);
                bank->SetRegisterKnown(reg, known[reg]);
            }
            bank->MarkAllDirty();
        }
    }
    // The control as it was, and the page's members from it again (a
    // member no field holds keeps what the user left there), then the
    // pages show the pass's shadow again.
    PutQuietState(widget, before);
    static_cast<void>(m_page.m_sheet->NotifyPage(m_page.m_pageIndex, true));
    PutFields(fields);
    for (CDependenceBank& b : m_banks)
        b.bank->MarkAllDirty();
    m_page.LoadAllPages();
    static_cast<void>(m_page.m_sheet->NotifyPage(m_page.m_pageIndex, false));
    return written;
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
    // A handler may set any member of its page (a list's entry that sets
    // several fields, a lock, a Default button): while a register the page
    // stores is not known, every control of the page waits. Otherwise a
    // move waits when the bytes its store would write or keep follow an
    // unknown register (another page's, or a byte it keeps).
    bool pageWaits = !m_anyReadableKnown;
    if (!pageWaits) {
        static_cast<void>(Load(Pass::Shadow, 0, candidates));
        pageWaits = AnyUnknown(RegistersThePageStores());
    }
    if (pageWaits) {
        waiting.insert(workable.begin(), workable.end());
    } else {
        std::vector<int> movable;
        for (int id : Movable(workable))
            if (!waiting.contains(id))
                movable.push_back(id);
        std::map<int, CWrittenBytes> reference;
        static_cast<void>(Load(Pass::Shadow, 0, candidates));
        for (int id : movable)
            if (const auto written = DryStore(id); written && !written->empty())
                reference[id] = *written;
        for (int p = 0; p < 2 && !reference.empty(); ++p) {
            static_cast<void>(Load(Pass::Flip, p, candidates));
            for (auto it = reference.begin(); it != reference.end();) {
                const auto written = DryStore(it->first);
                if (written && *written == it->second) {
                    ++it;
                    continue;
                }
                waiting.insert(it->first);
                it = reference.erase(it);
            }
        }
    }
    // A radio button stands for its group; an up-down's buddy for it.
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
                if (m_page.Controls().Find(other) == upDown->GetBuddy()) {
                    // What the buddy shows is the up-down's place.
                    if (followsUnknown.contains(other))
                        waiting.insert(id);
                    if (waiting.contains(id))
                        waiting.insert(other);
                    else if (!followsUnknown.contains(other))
                        waiting.erase(other);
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
