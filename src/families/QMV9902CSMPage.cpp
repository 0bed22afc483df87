#include "families/QMV9902CSMPage.h"

#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "common/ScrollCodes.h"
#include "device/DataXfer.h"
#include "res/DacIds.h"

#include <cstdlib>

namespace {

constexpr int kMultiplyField[3] = {90, 91, 92};
constexpr int kMultiply = 3; // the multiply row of the id tables

constexpr CFieldBinding Stage(int stage, int channel, int field)
{
    return {CBindKind::SpinEdit, IDC_CSM_EDIT[stage][channel], field, IDC_CSM_SPIN[stage][channel], 0, 255, 3};
}
constexpr CFieldBinding Enable(int stage, int channel, int field)
{
    return {CBindKind::Check, IDC_CSM_ENABLE[stage][channel], field};
}

const CFieldBinding kQmv9902CSMBindings[] = {
    Stage(0, 0, 81),   Stage(0, 1, 82),   Stage(0, 2, 83),   // low clip
    Stage(1, 0, 84),   Stage(1, 1, 85),   Stage(1, 2, 86),   // high clip
    Stage(2, 0, 87),   Stage(2, 1, 88),   Stage(2, 2, 89),   // shift
    Enable(0, 0, 93),  Enable(0, 1, 94),  Enable(0, 2, 95),  //
    Enable(1, 0, 96),  Enable(1, 1, 97),  Enable(1, 2, 149), //
    Enable(2, 0, 150), Enable(2, 1, 151), Enable(2, 2, 152), //
    Enable(3, 0, 153), Enable(3, 1, 154), Enable(3, 2, 155), //
    {CBindKind::Check, IDC_CSM_OVERFLOW, 157},
};

} // namespace

CQMV9902CSMPage::CQMV9902CSMPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CQMV9902TablePage(IDD_QMV9902_CSM, device, pageIndex, sheet, kQmv9902CSMBindings)
{
    for (int ch = 0; ch < 3; ++ch) {
        OnScroll(IDC_CSM_SPIN[kMultiply][ch],
                 [this, ch](int code, int pos) { OnSpinScroll(IDC_CSM_SPIN[kMultiply][ch], code, pos); });
        OnEditChange(IDC_CSM_EDIT[kMultiply][ch], [this, ch] { SyncSpinToEdit(ch); });
    }
}

std::string CQMV9902CSMPage::MultiplyToText(int position)
{
    return FormatNumber("%7.3lf", position * 2.0 / kMultiplyMax);
}

std::vector<DWORD> CQMV9902CSMPage::BoundFields() const
{
    std::vector<DWORD> fields = CQMV9902TablePage::BoundFields();
    fields.insert(fields.end(), std::begin(kMultiplyField), std::end(kMultiplyField));
    return fields;
}

void CQMV9902CSMPage::UpdateControls()
{
    CQMV9902TablePage::UpdateControls();
    for (int ch = 0; ch < 3; ++ch) {
        m_multiplyPos[ch] = static_cast<int>(m_bank0->GetField(kMultiplyField[ch]));
        m_multiplyText[ch] = MultiplyToText(m_multiplyPos[ch]);
    }
}

void CQMV9902CSMPage::UpdateFields()
{
    CQMV9902TablePage::UpdateFields();
    for (int ch = 0; ch < 3; ++ch)
        m_bank0->SetField(kMultiplyField[ch], static_cast<DWORD>(m_multiplyPos[ch]));
}

bool CQMV9902CSMPage::OnInitDialog()
{
    for (int ch = 0; ch < 3; ++ch)
        SetSpinRange(IDC_CSM_SPIN[kMultiply][ch], 0, kMultiplyMax, IDC_CSM_EDIT[kMultiply][ch], 5);
    return CQMV9902TablePage::OnInitDialog();
}

void CQMV9902CSMPage::DoDataExchange(CDataExchange* pDX)
{
    CQMV9902TablePage::DoDataExchange(pDX);
    m_writingText = !pDX->m_bSaveAndValidate;
    // Texts first: the positions, exchanged last, are what the chip gets.
    // A factor typed is a number from 0 to 2, or refused naming its box.
    for (int ch = 0; ch < 3; ++ch) {
        DDX_Text(pDX, IDC_CSM_EDIT[kMultiply][ch], m_multiplyText[ch]);
        DDV_NumberText(pDX, m_multiplyText[ch], 0.0, 2.0);
    }
    m_writingText = false;
    for (int ch = 0; ch < 3; ++ch) {
        if (pDX->m_bSaveAndValidate) {
            if (ChangedSinceLoad(IDC_CSM_SPIN[kMultiply][ch]))
                m_multiplyPos[ch] = GetPos(IDC_CSM_SPIN[kMultiply][ch]);
        } else
            SetPos(IDC_CSM_SPIN[kMultiply][ch], m_multiplyPos[ch]);
    }
}

void CQMV9902CSMPage::SyncSpinToEdit(int channel)
{
    if (m_writingText || !IsCreated())
        return;
    const int edit = IDC_CSM_EDIT[kMultiply][channel];
    m_multiplyText[channel] = GetDlgItemText(edit);
    // The up-down follows a factor only: a text on its way to one, or
    // beyond 2, leaves it where it is (an apply refuses such a text).
    double factor = 0.0;
    if (ParseWholeNumber(m_multiplyText[channel], &factor) && factor >= 0.0 && factor <= 2.0)
        SetPos(IDC_CSM_SPIN[kMultiply][channel], static_cast<int>((kMultiplyMax + 1) * factor / 2));
}

// Only the move itself counts on this page; the end of the move does not
// apply a second time. A multiply up-down shows its factor first.
void CQMV9902CSMPage::OnSpinScroll(int spinId, int code, int position)
{
    if (code != SB_THUMBPOSITION)
        return;
    for (int ch = 0; ch < 3; ++ch) {
        if (spinId != IDC_CSM_SPIN[kMultiply][ch])
            continue;
        m_multiplyText[ch] = MultiplyToText(position);
        m_writingText = true;
        SetControlText(m_multiplyText[ch], IDC_CSM_EDIT[kMultiply][ch]);
        m_writingText = false;
    }
    OnVScroll(code, position, spinId);
    ApplyToDevice();
}
