#include "regedit/MyPage.h"

#include "common/DataExchange.h"
#include "common/LongTask.h"
#include "common/NumberText.h"
#include "common/UpDownCtrl.h"
#include "device/DataXfer.h"
#include "device/Device.h"
#include "i2c/DryRunScope.h"
#include "i2c/I2CReportRun.h"
#include "i2c/PollerHold.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "regedit/ApplyGuard.h"
#include "regedit/MySheet.h"
#include "regedit/PageReadProgress.h"
#include "regedit/WorkerWriteFollow.h"
#include "res/RegEditIds.h"
#include "vbi/Poller.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

// A slider or an up-down whose place no reading gave holds none: a slider
// shows the groove alone, greyed, and an up-down's place is marked as no
// reading, until a read or a move gives it a place again.
void ShowPlace(QWidget* control, bool shown)
{
    if (control->property(CMyPage::kNoPlaceProperty).toBool() != shown)
        return;
    control->setProperty(CMyPage::kNoPlaceProperty, !shown);
    if (auto* slider = qobject_cast<QSlider*>(control))
        slider->setStyleSheet(shown ? QString{}
                                    : QStringLiteral("QSlider::handle { background: transparent; border: none; }"));
}

} // namespace

CMyPage::CMyPage(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet, const std::string& caption)
    : CDialog(templateId), m_device(device), m_bank0(device->GetDataXfer()), m_bank1(device->GetIndDataXfer()),
      m_sheet(sheet), m_pageIndex(pageIndex)
{
    Init(caption);
}

CMyPage::CMyPage(const CDialogTemplate& dialogTemplate, CDevice* device, DWORD pageIndex, CMySheet* sheet,
                 const std::string& caption)
    : CDialog(dialogTemplate), m_device(device), m_bank0(device->GetDataXfer()),
      m_bank1(device->GetIndDataXfer()), m_sheet(sheet), m_pageIndex(pageIndex)
{
    Init(caption);
}

void CMyPage::Init(const std::string& caption)
{
    m_caption = caption.empty() ? Template().caption : caption;
    // A page shows the chip: what the user left alone keeps the chip's value.
    ExchangeChangedOnly();
}

bool CMyPage::UsesBank1() const
{
    return m_bank1 != nullptr && m_device->HasIndirect();
}

// ---------------------------------------------------------------- overridables

void CMyPage::SetInputChannels(int) {}
void CMyPage::ChannelsToFields() {}
void CMyPage::FieldsToChannels() {}
int CMyPage::ValueToCode(int, int, const double*) { return 0; }
int CMyPage::CodeToValue(int, int, double*) { return 0; }
int CMyPage::ValueToPosition(int, int, const double*) { return 0; }
int CMyPage::PositionToValue(int, int, double*) { return 0; }
void CMyPage::UpdateFields() {}
void CMyPage::UpdateControls() {}
bool CMyPage::ExchangeData(bool) { return true; }
int CMyPage::OnIdleUpdate() { return 0; }
void CMyPage::OnVScroll(int, int, int) {}

// ---------------------------------------------------------------- data path

bool CMyPage::ReadBanks()
{
    // A dry run reads nothing: the read is refused as its first transfer
    // would be.
    if (CDryRunScope::RefusesBus())
        throw CDryRunRefusal{};
    // The events of a read's progress window start no read inside it.
    if (!m_sheet->MayRead())
        return false;
    // One read, one report, whatever registers of the device refuse; after a
    // clock time-out or a busy bus nothing more is sent (an indirect read's
    // relock either).
    const CI2CReportRun reports(CI2CReportRun::Merge::Device);
    const auto forget = [](CDataXfer* bank) {
        for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg)
            bank->SetRegisterTransferred(reg, false);
    };
    // The read is the user's gesture: the polling worker keeps off the bus
    // until it is over. When the worker cannot be held (told), nothing is
    // read.
    std::optional<CPollerHold> pollerHeld;
    try {
        if (CI2CBus* bus = Ctx().Bus())
            pollerHeld.emplace(*bus);
    } catch (const CUserException&) {
        forget(m_bank0);
        if (UsesBank1())
            forget(m_bank1);
        m_sheet->NoteRead(false);
        return false;
    }
    // A long read shows its progress and ends at the user's Stop between two
    // transfers; what it did not reach is not known.
    CPageReadProgress progress(*m_sheet, {m_bank0, UsesBank1() ? m_bank1 : nullptr});
    const bool repeatedStart = m_device->GetRepeatedStart();
    bool read = m_bank0->ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, repeatedStart) >= 0;
    if (UsesBank1()) {
        if (!reports.BusHeld() && !progress.StopAsked()) {
            read = m_bank1->ReadRegisters(kBankIndirect, CDataXfer::kOpReadable, 0, repeatedStart) >= 0 && read;
        } else if (!reports.BusHeld()) {
            for (DWORD reg = 0; reg < m_bank1->GetRegisterCount(); ++reg)
                m_bank1->LeaveUnreadByStop(reg);
        } else {
            forget(m_bank1);
        }
    }
    m_sheet->NoteRead(read);
    return read;
}

bool CMyPage::ShadowKnown() const
{
    return m_bank0->AllKnown(kRegReadable) && (!UsesBank1() || m_bank1->AllKnown(kRegReadable));
}

bool CMyPage::IsLive() const
{
    return ShadowKnown();
}

std::set<int> CMyPage::WorkableControls() const
{
    std::set<int> ids;
    for (const auto& [id, widget] : Controls().All()) {
        // Reading again is the way back; labels and frames do nothing.
        if (id == IDC_READ_ALL || widget == nullptr || qobject_cast<QLabel*>(widget.data())
            || qobject_cast<QGroupBox*>(widget.data()))
            continue;
        ids.insert(id);
    }
    return ids;
}

namespace {
// What each shown page's controls showed when the page last showed the chip
// (user-interface thread only): a control showing something else now is a
// user's move not applied yet.
std::map<const CMyPage*, std::map<int, QString>>& ShownWhenLoaded()
{
    static std::map<const CMyPage*, std::map<int, QString>> shown;
    return shown;
}

std::map<int, QString> ShownByControls(const CControlRegistry& controls)
{
    std::map<int, QString> values;
    for (const auto& [id, pointer] : controls.All()) {
        QWidget* widget = pointer.data();
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            values[id] = QString::number(combo->currentIndex());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr && button->isCheckable())
            values[id] = button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto* slider = qobject_cast<QSlider*>(widget))
            values[id] = QString::number(slider->value());
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            values[id] = edit->text();
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            values[id] = QString::number(list->currentRow());
    }
    return values;
}

void RememberShown(const CMyPage& page, const CControlRegistry& controls)
{
    ShownWhenLoaded()[&page] = ShownByControls(controls);
}
} // namespace

void CMyPage::ShowShadow()
{
    // A move tried over the shadow leaves the page as it found it.
    if (!IsCreated() || MoveTried())
        return;
    const CDryRunScope dryRun;
    const bool live = IsLive();
    // A page set up over bytes nobody read sets itself up again once the
    // chip has been read (which controls a chip's versions offer).
    if (live && !m_setUpFromChip) {
        m_device->InitPropPage(m_pageIndex);
        m_setUpFromChip = true;
    }
    static_cast<void>(m_sheet->NotifyPage(m_pageIndex, false));
    std::set<int> greyed;
    std::set<int> blank;
    if (!live) {
        // What the chip's bytes do not tell is shown as nothing; what the
        // known bytes alone decide is shown as the chip holds it. The
        // controls that may show a value: every control a load gives one,
        // and every list, box and button that holds one whoever filled it.
        std::set<int> showing = ExchangedControls();
        for (const auto& [id, widget] : Controls().All())
            if (qobject_cast<QComboBox*>(widget.data()) || qobject_cast<QListWidget*>(widget.data())
                || qobject_cast<QCheckBox*>(widget.data()) || qobject_cast<QRadioButton*>(widget.data())
                || qobject_cast<QLineEdit*>(widget.data()))
                showing.insert(id);
        // Only the controls that depend on a register the shadow does not
        // know wait for a read; the others stay live.
        blank = ControlsUnknownBytesDecide(showing, greyed);
        BlankControls(blank);
        TakeShownAsLoaded();
    }
    for (const auto& [id, widget] : Controls().All())
        if (qobject_cast<QSlider*>(widget.data()) || dynamic_cast<CUpDownCtrl*>(widget.data()))
            ShowPlace(widget.data(), !blank.contains(id));
    // The line stands while a control the user would see live is greyed:
    // one the page itself shows greyed or hidden needs no word.
    HoldDisabled({});
    bool greyedLive = false;
    for (int id : greyed)
        if (QWidget* widget = Controls().Has(id) ? Controls().Find(id) : nullptr)
            greyedLive = greyedLive || (widget->isEnabled() && !widget->isHidden());
    HoldDisabled(greyed);
    if (m_greyedNote) {
        m_greyedNote->setText(QString::fromStdString(GreyedNoteText()));
        m_greyedNote->setVisible(greyedLive);
    }
    RememberShown(*this, Controls());
}

std::string CMyPage::GreyedNoteText() const
{
    // The registers a transfer refused, and those a read the user stopped
    // did not reach: only the first could not be read.
    std::vector<std::string> refused;
    std::vector<std::string> unread;
    const auto list = [&refused, &unread](const CDataXfer* bank, bool indirect) {
        for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg)
            if (bank->IsRegisterAccessible(reg, kRegReadable) && !bank->IsRegisterKnown(reg))
                (bank->IsRegisterUnreadByStop(reg) ? unread : refused)
                    .push_back(FormatNumber(indirect ? "0x%3.3X" : "0x%2.2X", reg));
    };
    list(m_bank0, false);
    if (UsesBank1())
        list(m_bank1, true);
    const auto named = [](const std::vector<std::string>& names) {
        if (names.size() > static_cast<size_t>(kNamedRegisters))
            return std::to_string(names.size()) + " registers";
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : ", ") + name;
        return text;
    };
    if (unread.empty()) {
        if (refused.empty() || refused.size() > static_cast<size_t>(kNamedRegisters))
            return kGreyedNote;
        return named(refused)
               + (refused.size() == 1 ? " could not be read: greyed controls depend on it; Read All reads it again"
                                      : " could not be read: greyed controls depend on them; Read All reads them again");
    }
    const std::string notReached =
        named(unread) + (unread.size() == 1 ? " was not read, the read was stopped" : " were not read, the read was stopped");
    if (refused.empty())
        return notReached
               + (unread.size() == 1 ? ": greyed controls depend on it; Read All reads it"
                                     : ": greyed controls depend on them; Read All reads them");
    return named(refused) + " could not be read and " + notReached + ": greyed controls depend on them; Read All reads them";
}

void CMyPage::LoadAllPages()
{
    const CDryRunScope dryRun;
    m_bank0->RegistersToFields();
    if (UsesBank1())
        m_bank1->RegistersToFields();
    for (DWORD i = 0; i < m_sheet->GetPageCount(); ++i)
        m_sheet->LoadPage(i);
    m_device->UpdatePageFromRegs(m_bank0);
    m_bank0->KeepLoadedFields();
    if (UsesBank1())
        m_bank1->KeepLoadedFields();
    RecordUnchangedStore();
}

// Where the pages would put every field with nothing changed, as they show
// the chip now: an apply writes only fields that the user's changes move
// away from there.
void CMyPage::RecordUnchangedStore()
{
    const CDryRunScope dryRun;
    m_bank0->RestoreLoadedFields();
    if (UsesBank1())
        m_bank1->RestoreLoadedFields();
    StoreAllPages();
    m_bank0->RecordUnchangedStore();
    if (UsesBank1())
        m_bank1->RecordUnchangedStore();
    KeepLoadedState();
}

void CMyPage::StoreAllPages()
{
    const auto storing = [this](int page) {
        m_bank0->SetStoringPage(page);
        if (UsesBank1())
            m_bank1->SetStoringPage(page);
    };
    for (DWORD i = 0; i < m_sheet->GetPageCount(); ++i) {
        storing(static_cast<int>(i));
        m_sheet->UpdatePageFields(i);
    }
    storing(-1);
    m_device->UpdateRegsFromPage(m_bank0);
}

void CMyPage::RefreshFromDevice()
{
    // A page read runs already (this comes of its progress window's events),
    // or the sheet closes once it is over: nothing more is read or shown.
    if (!m_sheet->MayRead())
        return;
    // A failure has been told; the page shows what the shadow knows.
    m_refusedApply.clear();
    static_cast<void>(ReadBanks());
    ReloadPages();
}

void CMyPage::ReloadPages()
{
    m_bank0->MarkAllDirty();
    if (UsesBank1())
        m_bank1->MarkAllDirty();
    LoadAllPages();
    ShowShadow();
    RecordUnchangedStore();
    for (DWORD i = 0; i < m_sheet->GetPageCount(); ++i)
        if (const CMyPage* page = m_sheet->GetPageByIndex(i); page != nullptr && page->IsCreated())
            RememberShown(*page, page->Controls());
}

bool CMyPage::ReadWhatApplyKeeps()
{
    const bool repeatedStart = m_device->GetRepeatedStart();
    CHWRegs::RegisterMarks unreadable0;
    CHWRegs::RegisterMarks unreadable1;
    if (m_bank0->ReadUnknown(m_bank0->RegistersMovedFieldsKeep(), repeatedStart, &unreadable0) < 0)
        return false;
    if (UsesBank1()
        && m_bank1->ReadUnknown(m_bank1->RegistersMovedFieldsKeep(), repeatedStart, &unreadable1) < 0)
        return false;
    if (unreadable0.none() && unreadable1.none())
        return true;
    std::string names;
    const auto list = [&names](const CHWRegs::RegisterMarks& marks, DWORD count, bool indirect) {
        for (DWORD reg = 0; reg < count; ++reg)
            if (marks[reg])
                names += (names.empty() ? "" : ", ") + FormatNumber(indirect ? "0x%3.3X" : "0x%2.2X", reg);
    };
    list(unreadable0, m_bank0->GetRegisterCount(), false);
    if (UsesBank1())
        list(unreadable1, m_bank1->GetRegisterCount(), true);
    Ctx().Ui().MessageBox("Nothing was written: the chip's bytes of register(s) " + names
                          + " are not known and cannot be read.");
    return false;
}

bool CMyPage::WriteBanks(const CApplyGuard& guard)
{
    CHWRegs::RegisterMarks sent0;
    CHWRegs::RegisterMarks sent1;
    int written = m_bank0->WriteRegisters(kBankDirect, CDataXfer::kOpWritable, 1, &sent0);
    if (UsesBank1() && written >= 0)
        written = m_bank1->WriteRegisters(kBankIndirect, CDataXfer::kOpWritable, 1, &sent1);
    if (written >= 0 && !guard.Failed())
        return true;
    // What the chip did not take is not shown as taken.
    guard.Restore(sent0, sent1);
    return false;
}


bool CMyPage::HoldsUnappliedMove()
{
    for (DWORD i = 0; i < m_sheet->GetPageCount(); ++i) {
        const CMyPage* page = m_sheet->GetPageByIndex(i);
        if (page == nullptr)
            continue;
        if (page->m_applying > 0)
            return true;
        const auto found = ShownWhenLoaded().find(page);
        if (page->IsCreated() && found != ShownWhenLoaded().end() && ShownByControls(page->Controls()) != found->second)
            return true;
    }
    return false;
}

int CMyPage::ApplyToDevice()
{
    // A move tried over the shadow only notes what it would send.
    if (const std::optional<int> tried = TriedApply())
        return *tried;
    // One failure of the apply, one report; after a clock time-out or a
    // busy bus nothing more is sent.
    const CI2CReportRun reports;
    ++m_applying;
    const std::shared_ptr<void> applying(nullptr, [this](void*) { --m_applying; });
    m_applyFailed = false;
    // One gesture, one report: the rest of a gesture whose apply failed
    // sends nothing, and the page shows what it showed.
    const int gesture = UserGesture();
    if (gesture != 0 && gesture == m_failedGesture) {
        m_applyFailed = true;
        ShowShadow();
        return 1;
    }
    // A value the page refuses (its check has told the user) stops the
    // apply: nothing of any page is written.
    if (!m_sheet->NotifyPage(m_pageIndex, true) && IsCreated())
        return 0;
    // The polling worker keeps off the bus from before the write is built
    // until it is sent, and what it wrote before is taken into the shadow
    // first: the user's moves go onto the chip's bytes, never onto bytes
    // the worker has changed since the page read them. When the worker
    // cannot be held (told), nothing is written.
    std::optional<CPollerHold> workerHeld;
    try {
        if (CI2CBus* bus = Ctx().Bus()) {
            workerHeld.emplace(*bus);
            if (CDatasetPoller* poller = bus->GetPoller(); poller != nullptr && poller->Manager() != nullptr)
                FollowWorkerWrites(*poller->Manager());
        }
    } catch (const CUserException&) {
        m_applyFailed = true;
        m_failedGesture = gesture;
        ReloadPages();
        return 1;
    }
    // The chip changed under the user's moves since the pages showed it:
    // the moves go onto the bytes it holds now, as on pages that read it
    // after the change.
    if (ShadowMovedSinceLoad())
        RebaseMovesOnShadow();
    // The apply's write step: the one store run that is no dry run, where
    // the device also sets what its pages' choices move on other devices.
    StoreAllPages();
    m_bank0->RestoreUnmovedFields();
    if (UsesBank1())
        m_bank1->RestoreUnmovedFields();
    // The bits a write keeps must be the chip's.
    std::vector<DWORD> fields(m_bank0->GetFields().begin(), m_bank0->GetFields().end());
    if (UsesBank1())
        fields.insert(fields.end(), m_bank1->GetFields().begin(), m_bank1->GetFields().end());
    bool readable = false;
    bool written = false;
    if (m_refusedApply.empty() || fields != m_refusedApply) {
        readable = ReadWhatApplyKeeps();
        m_refusedApply = readable ? std::vector<DWORD>{} : std::move(fields);
    }
    if (readable) {
        const CApplyGuard guard(m_bank0, UsesBank1() ? m_bank1 : nullptr);
        m_bank0->FieldsToRegisters();
        m_bank0->MarkRegisterGroupsDirty();
        if (UsesBank1())
            m_bank1->FieldsToRegisters();
        // A refused write has been told; the page shows what it showed.
        written = WriteBanks(guard);
    } else {
        m_bank0->ClearRegisterDirtyFlags();
        if (UsesBank1())
            m_bank1->ClearRegisterDirtyFlags();
    }
    m_applyFailed = !written;
    if (!written)
        m_failedGesture = gesture;
    // The page shows what the shadow knows of the chip now.
    ReloadPages();
    return 1;
}

// ---------------------------------------------------------------- life of the widgets

void CMyPage::CreateIn(QWidget* parent, bool readChip)
{
    if (IsCreated())
        return;
    SetParentWidget(parent);
    m_readOnCreate = readChip;
    Create();
    m_readOnCreate = true;
    if (!readChip)
        m_initialised = 0; // its first showing reads the chip
}

void CMyPage::DestroyPageWindow()
{
    ShownWhenLoaded().erase(this);
    // The line stands over the page, in the sheet's tab: it goes with the page.
    delete m_greyedNote.data();
    DestroyWindow();
    m_initialised = 0;
}

bool CMyPage::OnInitDialog()
{
    Window()->setWindowFlags(Qt::Widget);
    SetWindowText(m_caption);
    m_greyedNote = new QLabel(QString::fromUtf8(kGreyedNote), Window());
    m_greyedNote->setWordWrap(true);
    m_greyedNote->hide();
    if (auto* column = qobject_cast<QBoxLayout*>(Window()->layout()))
        column->addWidget(m_greyedNote);
    // A failure has been told; the page shows what the shadow knows.
    if (m_readOnCreate)
        static_cast<void>(ReadBanks());
    m_bank0->MarkAllDirty();
    if (UsesBank1())
        m_bank1->MarkAllDirty();
    LoadAllPages();
    {
        const CDryRunScope dryRun;
        m_device->InitPropPage(m_pageIndex);
    }
    m_setUpFromChip = IsLive();
    ShowShadow();
    m_initialised = 1;
    return true;
}

bool CMyPage::OnSetActive()
{
    if (m_initialised) {
        m_initialised = 0; // just created and read
    } else if (m_sheet->IsReadHeld()) {
        // The last read failed: the user reads again when he wants to.
        ReloadPages();
    } else {
        RefreshFromDevice();
    }
    return true;
}

// ---------------------------------------------------------------- controls

QWidget* CMyPage::Control(int id) const
{
    // An id the page lacks is reported (once) and ignored.
    return IsCreated() ? Controls().Find(id) : nullptr;
}

void CMyPage::FillComboBox(int id, const char* const* texts, int count, int selection)
{
    if (!Control(id))
        return;
    ResetContent(id);
    for (int i = 0; i < count; ++i)
        AddString(id, texts[i]);
    SetCurSel(id, selection);
}

void CMyPage::EnableControl(bool enable, int id)
{
    if (Control(id))
        EnableDlgItem(id, enable);
}

void CMyPage::ShowControl(int show, int id)
{
    if (Control(id))
        ShowDlgItem(id, show != 0);
}

void CMyPage::ShowControls(std::initializer_list<int> ids, int show)
{
    for (int id : ids)
        ShowControl(show, id);
}

void CMyPage::SetControlText(const std::string& text, int id)
{
    if (Control(id))
        SetDlgItemText(id, text);
}

void CMyPage::SetToggleText(int id, bool state, const char* onText, const char* offText)
{
    SetControlText(state ? onText : offText, id);
}

void CMyPage::SetSpinRange(int spinId, int min, int max, int buddyId, int maxChars)
{
    if (Control(spinId))
        SetRange(spinId, min, max);
    if (Control(buddyId))
        LimitText(buddyId, maxChars);
    m_positionControls[buddyId] = spinId;
}

int CMyPage::PositionControlOf(int editId) const
{
    const auto pair = m_positionControls.find(editId);
    return pair != m_positionControls.end() ? pair->second : 0;
}

void CMyPage::SetSliderRange(int trackbarId, int min, int max, int editId, int maxChars)
{
    SetSpinRange(trackbarId, min, max, editId, maxChars);
}

int CMyPage::SliderPos(int trackbarId, int position)
{
    if (!Control(trackbarId))
        return position == -1 ? 0 : position;
    if (position == -1)
        return GetPos(trackbarId);
    SetPos(trackbarId, position);
    return position;
}

void CMyPage::GetSliderStep(int trackbarId, int* min, int* max, int* step, int divisions)
{
    *min = 0;
    *max = 0;
    if (auto* slider = qobject_cast<QSlider*>(Control(trackbarId))) {
        *min = slider->minimum();
        *max = slider->maximum();
    }
    const int span = *max - *min + 1;
    // No divisions at all count as one step per position.
    *step = divisions > 0 && span > divisions ? span / divisions : 1;
}

int CMyPage::EditToSpinPos(int spinId, int editId)
{
    if (!Control(spinId) || !Control(editId))
        return 0;
    const int value = static_cast<int>(std::strtol(GetDlgItemText(editId).c_str(), nullptr, 10));
    SetPos(spinId, value);
    return value;
}

void CMyPage::SetSliderAndApply(int trackbarId, int textId, int position, double value)
{
    SliderPos(trackbarId, position);
    SetControlText(FormatNumber("%4.2lf", value), textId);
    ApplyToDevice();
}

int CMyPage::Clamp(int value, int min, int max)
{
    return value < min ? min : value > max ? max : value;
}

int CMyPage::FindItemNumber(int value, const int* table, int count)
{
    for (int i = 0; i < count; ++i)
        if (table[i] == value)
            return i;
    Ctx().Ui().MessageBox("CMyPage::FindItemNumber() did not find the requested item");
    return -1;
}

// ---------------------------------------------------------------- data exchange

void CMyPage::CheckBuddyShowsPos(CMyPage* page, CDataExchange* pDX, int spinId)
{
    const auto* upDown = dynamic_cast<CUpDownCtrl*>(page->Control(spinId));
    const std::vector<CControlDef>& controls = page->Template().controls;
    const auto def = std::ranges::find_if(controls, [spinId](const CControlDef& c) { return c.id == spinId; });
    if (upDown == nullptr || def == controls.end() || def->buddy == 0 || !page->Control(def->buddy))
        return;
    pDX->PrepareEditCtrl(def->buddy);
    if (pDX->KeepsMember())
        return;
    double typed = 0.0;
    const int lower = std::min(upDown->GetLower(), upDown->GetUpper());
    const int upper = std::max(upDown->GetLower(), upDown->GetUpper());
    const bool holds = ParseWholeNumber(page->GetDlgItemText(def->buddy), &typed) && typed == std::floor(typed) &&
                       typed >= lower && typed <= upper;
    DDV_Between(pDX, holds, true, std::to_string(lower), std::to_string(upper));
}

void CMyPage::DDX_SliderPos(CMyPage* page, CDataExchange* pDX, int trackbarId, int* value)
{
    if (!page->Control(trackbarId))
        return;
    pDX->PrepareCtrl(trackbarId);
    if (pDX->KeepsMember())
        return;
    if (pDX->m_bSaveAndValidate)
        *value = page->GetPos(trackbarId);
    else
        page->SetPos(trackbarId, *value);
}

void CMyPage::DDX_SpinPos(CMyPage* page, CDataExchange* pDX, int spinId, DWORD* value)
{
    if (!page->Control(spinId))
        return;
    if (pDX->m_bSaveAndValidate)
        CheckBuddyShowsPos(page, pDX, spinId);
    pDX->PrepareCtrl(spinId);
    if (pDX->KeepsMember())
        return;
    if (pDX->m_bSaveAndValidate)
        *value = static_cast<DWORD>(page->GetPos(spinId)) & 0xFFFF;
    else
        page->SetPos(spinId, static_cast<int>(*value));
}

void CMyPage::DDX_ToggleText(CMyPage* page, CDataExchange* pDX, int id, bool* state, const std::string& onText,
                             const std::string& offText)
{
    if (!page->Control(id))
        return;
    pDX->PrepareCtrl(id);
    if (pDX->KeepsMember())
        return;
    if (pDX->m_bSaveAndValidate)
        *state = page->GetDlgItemText(id) == onText;
    else
        page->SetDlgItemText(id, *state ? onText : offText);
}

void CMyPage::DDX_ByteSlider(CMyPage* page, CDataExchange* pDX, int trackbarId, int textId, int* value)
{
    DDX_SliderPos(page, pDX, trackbarId, value);
    if (pDX->KeepsMember())
        return;
    *value = Clamp(*value, 0, 255);
    if (!pDX->m_bSaveAndValidate)
        page->SliderPos(trackbarId, *value);
    page->SetControlText(std::to_string(*value), textId);
}

int CMyPage::SyncByteSlider(int trackbarId, int editId, int position)
{
    if (position == -1 && Control(editId))
        position = static_cast<int>(std::strtol(GetDlgItemText(editId).c_str(), nullptr, 10));
    position = Clamp(position, 0, 255);
    SliderPos(trackbarId, position);
    SetControlText(std::to_string(position), editId);
    return position;
}

// ---------------------------------------------------------------- clock

DWORD WaitClockMs(DWORD milliseconds)
{
    // A wait is a step of work on the chip over time (a pulse, a sweep): a
    // move tried over the shadow notes it and goes on at once; any other
    // dry run does not wait, and ends there as at a transaction.
    if (CDryRunScope::RecordsWait(milliseconds))
        return 0;
    if (CDryRunScope::RefusesBus())
        throw CDryRunRefusal{};
    using namespace std::chrono;
    IClock& clock = Ctx().Clock();
    const auto start = clock.Now();
    auto now = start;
    while (now - start < std::chrono::milliseconds(milliseconds)) {
        clock.Spend(microseconds(1)); // a manual clock moves; the steady clock moves by itself
        now = clock.Now();
    }
    return static_cast<DWORD>(duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}
