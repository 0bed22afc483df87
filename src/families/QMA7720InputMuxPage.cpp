/*
 * Translates between one list entry and the six mux fields that select an input, and carries the
 * sync choices and thresholds along. FieldsOfEntry holds the mapping, and EntryOfFields inverts it
 * by trying each entry, so a changed pattern needs an edit in one place only. Each sync choice is
 * one radio index on the page but two fields on the chip, a value and an override, converted by
 * ChoiceOf and BitsOfChoice.
 */
#include "families/QMA7720InputMuxPage.h"

#include "common/DataExchange.h"
#include "families/QMA7720Fields.h"
#include "res/QMA7720Ids.h"

#include <algorithm>
#include <iterator>

namespace {

// The position in the list is the entry number FieldsOfEntry works with, so reordering the texts
// would select other inputs.
const char* const kDvbInputs[] = {
    "RGB1 (YPrPb1), HSYNC_A, VSYNC_A, SOGIN1 (BNC1-5)",
    "RGB2 (YPrPb2), HSYNC_A, VSYNC_A, SOGIN2 (BNC1-5)",
    "RGB3, HSYNC_B, VSYNC_B, SOGIN3 (VGA CONN)",
};
const char* const kOtherInputs[] = {
    "RGB1 (YPrPb1), HSYNC_B, VSYNC_B, SOGIN1 (BNC1-5)",
    "RGB3, HSYNC_A, VSYNC_A, SOGIN3 (VGA CONN)",
};
// Each count must equal the length of its list: it sets how many texts are filled in and how many
// entries EntryOfFields tries.
constexpr int kDvbCount = 3;
constexpr int kOtherCount = 2;

} // namespace

using namespace QMA7720Field;

CQMA7720InputMuxPage::CQMA7720InputMuxPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CQMA7720Page(IDD_QMA7720_INPUT_MUX, device, pageIndex, sheet)
{
    BindSpinBox(IDC_MUX_SOG_THRESHOLD_SPIN, IDC_MUX_SOG_THRESHOLD);
    BindSpinBox(IDC_MUX_SYNC_SEP_THRESHOLD_SPIN, IDC_MUX_SYNC_SEP_THRESHOLD);
}

// DVB board: entry k selects input k on all four channel selects, the
// second sync pair for the third entry. Other board: entry 0 is input 0
// with the second sync pair, entry 1 is input 2 with the first.
void CQMA7720InputMuxPage::FieldsOfEntry(bool dvbBoard, int entry, DWORD (&muxFields)[6])
{
    DWORD select = 0;
    DWORD sync = 0;
    if (dvbBoard) {
        select = static_cast<DWORD>(entry);
        sync = entry == 2 ? 1 : 0;
    } else {
        select = entry == 0 ? 0 : 2;
        sync = entry == 0 ? 1 : 0;
    }
    // Entry 2 on the DVB board gives 2, 2, 2, 2, 1, 1; entry 1 on the other board gives 2, 2, 2,
    // 2, 0, 0.
    for (int i = 0; i < 4; ++i)
        muxFields[i] = select;
    muxFields[4] = muxFields[5] = sync;
}

int CQMA7720InputMuxPage::EntryOfFields(bool dvbBoard, const DWORD (&muxFields)[6])
{
    const int count = dvbBoard ? kDvbCount : kOtherCount;
    for (int entry = 0; entry < count; ++entry) {
        DWORD pattern[6] = {};
        FieldsOfEntry(dvbBoard, entry, pattern);
        // All six fields must match. The fields 2, 2, 2, 2, 0, 0 are entry 1 on the other board
        // but no entry on the DVB board, which pairs input 2 with sync 1.
        if (std::equal(std::begin(pattern), std::end(pattern), std::begin(muxFields)))
            return entry;
    }
    return -1;
}

bool CQMA7720InputMuxPage::OnInitDialog()
{
    if (IsDvbBoard())
        FillComboBox(IDC_MUX_INPUT_LIST, kDvbInputs, kDvbCount, m_input);
    else
        FillComboBox(IDC_MUX_INPUT_LIST, kOtherInputs, kOtherCount, m_input);
    SetSpinRange(IDC_MUX_SOG_THRESHOLD_SPIN, 0, 31, IDC_MUX_SOG_THRESHOLD, 2);
    SetSpinRange(IDC_MUX_SYNC_SEP_THRESHOLD_SPIN, 0, 255, IDC_MUX_SYNC_SEP_THRESHOLD, 3);
    return CMyPage::OnInitDialog();
}

void CQMA7720InputMuxPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_MUX_INPUT_LIST, m_input);
    DDX_Radio(pDX, IDC_MUX_HSYNC_POL_LOW, m_hsyncPolarity);
    DDX_Radio(pDX, IDC_MUX_HSYNC_SEL_HSYNC, m_hsyncSelect);
    DDX_Radio(pDX, IDC_MUX_VSYNC_SEL_VSYNC, m_vsyncSelect);
    DDX_SpinPos(this, pDX, IDC_MUX_SOG_THRESHOLD_SPIN, &m_sogThreshold);
    DDX_SpinPos(this, pDX, IDC_MUX_SYNC_SEP_THRESHOLD_SPIN, &m_syncSepThreshold);
}

void CQMA7720InputMuxPage::UpdateControls()
{
    DWORD mux[6] = {};
    // Relies on kMuxSync (33, 34) following directly on the four kMuxSelect fields (29 to 32).
    for (DWORD i = 0; i < 6; ++i)
        mux[i] = Field(kMuxSelect + i);
    m_input = EntryOfFields(IsDvbBoard(), mux);
    m_hsyncPolarity = ChoiceOf(Field(kHsyncPolarity), Field(kHsyncPolarityOverride));
    m_hsyncSelect = ChoiceOf(Field(kHsyncSource), Field(kHsyncSourceOverride));
    m_vsyncSelect = ChoiceOf(Field(kVsyncSource), Field(kVsyncSourceOverride));
    m_sogThreshold = Field(kSogThreshold);
    m_syncSepThreshold = Field(kSyncSepThreshold);
}

void CQMA7720InputMuxPage::UpdateFields()
{
    // With no entry selected, as after reading a pattern outside the list, the mux fields are left
    // untouched instead of being forced to a listed input.
    if (m_input >= 0) {
        DWORD mux[6] = {};
        FieldsOfEntry(IsDvbBoard(), m_input, mux);
        for (DWORD i = 0; i < 6; ++i)
            SetFieldValue(kMuxSelect + i, mux[i]);
    }
    const struct {
        int choice;
        DWORD value, override;
    } groups[] = {
        {m_hsyncPolarity, kHsyncPolarity, kHsyncPolarityOverride},
        {m_hsyncSelect, kHsyncSource, kHsyncSourceOverride},
        {m_vsyncSelect, kVsyncSource, kVsyncSourceOverride},
    };
    for (const auto& group : groups) {
        // Both fields are read first because BitsOfChoice takes them by pointer: whatever it
        // leaves alone is written back unchanged.
        DWORD value = Field(group.value);
        DWORD override = Field(group.override);
        BitsOfChoice(group.choice, &value, &override);
        SetFieldValue(group.value, value);
        SetFieldValue(group.override, override);
    }
    SetFieldValue(kSogThreshold, m_sogThreshold);
    SetFieldValue(kSyncSepThreshold, m_syncSepThreshold);
}
