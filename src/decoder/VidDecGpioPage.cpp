/*
 * Translates between terminal function codes and list selections. UpdateControls copies the fields
 * into member arrays, DoDataExchange converts those to list indexes and back, and UpdateFields
 * returns the arrays to the fields. The conversion waits until the exchange because it depends on
 * how many entries a list holds at that moment. After loading the lists, the exchange also
 * refreshes the level texts from the same arrays.
 */
#include "decoder/VidDecGpioPage.h"

#include "common/DataExchange.h"
#include "common/Dialog.h"
#include "device/DataXfer.h"
#include "res/Templates.h"
#include "res/VidDecIds.h"

namespace {

constexpr DWORD kInput = 3;
constexpr int kSyncInputIndex = 4;

// The number of entries a list has in the template.
int TemplateEntries(int list)
{
    if (const CDialogTemplate* t = FindDialogTemplate(IDD_VIDDEC_GPIO))
        for (const CControlDef& c : t->controls)
            if (c.id == list)
                return static_cast<int>(c.items.size());
    // Zero entries makes CodeToIndex return -1 and IndexToCode return the present code, so an
    // unknown list leaves its function alone.
    return 0;
}

} // namespace

// The member table passed to the base is empty because this page exchanges its lists itself in
// DoDataExchange.
CVidDecGpioPage::CVidDecGpioPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_GPIO, device, pageIndex, sheet, {})
{
    // A sync terminal's list sets its function and its enable together.
    for (const CSyncTerminal& sync : kSyncTerminals)
        m_bank0->CoupleFields({sync.function, sync.enable});
}

int CVidDecGpioPage::CodeToIndex(DWORD code, int entries)
{
    // With three entries, code 3 sits at index 2 and code 2 has no entry, so it shows as no
    // selection. IndexToCode turns that back into 2, and the function survives a save.
    if (entries == 3)
        return code == 0 || code == 1 ? static_cast<int>(code) : code == kInput ? 2 : -1;
    return code < static_cast<DWORD>(entries) ? static_cast<int>(code) : -1;
}

// A three-entry list with no selection writes 2; a longer one keeps the
// function the terminal has.
int CVidDecGpioPage::IndexToCode(int index, int entries, DWORD present)
{
    if (entries == 3)
        return index == 0 || index == 1 ? index : index == 2 ? static_cast<int>(kInput) : 2;
    return index >= 0 ? index : static_cast<int>(present);
}

int CVidDecGpioPage::SyncToIndex(DWORD function, DWORD enable)
{
    // The enable bit matters just for function 2: 2 + 4 * 0 = 2 gives index 2, and 2 + 4 * 1 = 6
    // gives index 3. For functions 0, 1 and 3 either enable value leads to the same entry.
    switch (function + 4 * enable) {
    case 0:
    case 4: return 0;
    case 1:
    case 5: return 1;
    case 2: return 2;
    case 6: return 3;
    case 3:
    case 7: return kSyncInputIndex;
    default: return -1;
    }
}

bool CVidDecGpioPage::IndexToSync(int index, DWORD* function, DWORD* enable)
{
    // Enable is set for index 3 and cleared for the other entries. A terminal with function 0 and
    // enable 1 therefore shows index 0 and is saved with enable 0.
    switch (index) {
    case 0:
    case 1:
    case 2: *function = static_cast<DWORD>(index); *enable = 0; return true;
    case 3: *function = 2; *enable = 1; return true;
    case kSyncInputIndex: *function = kInput; *enable = 0; return true;
    default: return false; // no selection: both stay
    }
}

// The list as it stands: the chip may have refilled it.
int CVidDecGpioPage::Entries(int list) const
{
    return Control(list) ? GetCount(list) : TemplateEntries(list);
}

void CVidDecGpioPage::UpdateControls()
{
    for (std::size_t i = 0; i < kCount; ++i)
        m_function[i] = Field(kTerminals[i].function);
    for (std::size_t i = 0; i < 2; ++i) {
        m_syncFunction[i] = Field(kSyncTerminals[i].function);
        m_syncEnable[i] = Field(kSyncTerminals[i].enable);
    }
}

void CVidDecGpioPage::UpdateFields()
{
    for (std::size_t i = 0; i < kCount; ++i)
        SetFieldValue(kTerminals[i].function, m_function[i]);
    for (std::size_t i = 0; i < 2; ++i) {
        SetFieldValue(kSyncTerminals[i].function, m_syncFunction[i]);
        SetFieldValue(kSyncTerminals[i].enable, m_syncEnable[i]);
    }
}

void CVidDecGpioPage::DoDataExchange(CDataExchange* pDX)
{
    for (std::size_t i = 0; i < kCount; ++i) {
        const int list = kTerminals[i].list;
        const int entries = Entries(list);
        // The index is computed from the stored code in both directions, so the exchange starts
        // from the present state when saving too.
        int index = CodeToIndex(m_function[i], entries);
        DDX_CBIndex(pDX, list, index);
        // The old code is passed along for a longer list without a selection. When the exchange
        // says to keep the member, the stored code is not touched.
        if (pDX->m_bSaveAndValidate && !pDX->KeepsMember())
            m_function[i] = static_cast<DWORD>(IndexToCode(index, entries, m_function[i]));
    }
    for (std::size_t i = 0; i < 2; ++i) {
        int index = SyncToIndex(m_syncFunction[i], m_syncEnable[i]);
        DDX_CBIndex(pDX, kSyncTerminals[i].list, index);
        if (pDX->m_bSaveAndValidate && !pDX->KeepsMember())
            IndexToSync(index, &m_syncFunction[i], &m_syncEnable[i]);
    }
    // This runs after the lists are filled, and just on loading, so the levels match the functions
    // being shown.
    if (!pDX->m_bSaveAndValidate)
        ShowReadBack();
}

// Only an input has a level to show.
void CVidDecGpioPage::ShowReadBack()
{
    auto level = [this](DWORD field) { return Field(field) != 0 ? "1" : "0"; };
    // Terminals that are not inputs get an empty text, which clears a level left from an earlier
    // function.
    for (std::size_t i = 0; i < kCount; ++i)
        SetControlText(m_function[i] == kInput ? level(kTerminals[i].level) : "", kTerminals[i].readBack);
    for (std::size_t i = 0; i < 2; ++i) {
        // Asking for the index instead of the function treats an input the same whether its enable
        // bit is 0 or 1.
        const bool input = SyncToIndex(m_syncFunction[i], m_syncEnable[i]) == kSyncInputIndex;
        SetControlText(input ? level(kSyncTerminals[i].level) : "", kSyncTerminals[i].readBack);
    }
}
