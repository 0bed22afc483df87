/*
 * Each setter stores its value in a member and copies it to the control only while the window
 * exists; OnInitDialog then fills a new window from those members.
 */
#include "cmdfile/ProgressDlg.h"

#include "res/CmdFileIds.h"

#include <cstdint>

CProgressDlg::CProgressDlg() : CDialog(IDD_PROGRESS, nullptr) {}

bool CProgressDlg::Create()
{
    CDialog::Create();
    if (Window())
        Window()->show();
    return IsCreated();
}

bool CProgressDlg::OnInitDialog()
{
    SetRange(IDC_PROGRESS_BAR, 0, 100);
    SetPos(IDC_PROGRESS_BAR, m_percent);
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PROGRESS_POS, m_positionText);
    SetDlgItemText(IDC_PROGRESS_TOTAL, m_totalText);
    SetDlgItemText(IDC_PROGRESS_MESSAGE, m_message);
    return true;
}

// Leaves the stored percent as it was, so the bar follows a new total only at the next
// SetPosition.
void CProgressDlg::SetTotal(unsigned total)
{
    m_total = total;
    m_totalText = std::to_string(total);
    if (IsCreated())
        SetDlgItemText(IDC_PROGRESS_TOTAL, m_totalText);
}

void CProgressDlg::SetPosition(unsigned position)
{
    // Keeps the division below from dividing by zero; the earlier position, text and percent stay.
    if (m_total == 0)
        return;
    m_position = position;
    m_positionText = std::to_string(position);
    // A wide product: positions of files beyond 2^31 / 100 bytes keep their
    // percent. A position past the total stands at the end of the bar.
    const std::uint64_t percent = std::uint64_t{position} * 100 / m_total;
    // The division rounds down: 199 of 200 gives 99, while 300 of 200 gives 150 and is cut to 100.
    m_percent = static_cast<int>(percent > 100 ? 100 : percent);
    if (IsCreated()) {
        SetDlgItemText(IDC_PROGRESS_POS, m_positionText);
        SetPos(IDC_PROGRESS_BAR, m_percent);
    }
}

void CProgressDlg::SetMessage(const std::string& message)
{
    m_message = message;
    if (IsCreated())
        SetDlgItemText(IDC_PROGRESS_MESSAGE, m_message);
}

void CProgressDlg::ShowCounters(bool show)
{
    // Unlike the setters, nothing is remembered here, so a call before Create has no effect.
    if (!IsCreated())
        return;
    for (int id : {IDC_PROGRESS_READ, IDC_PROGRESS_POS, IDC_PROGRESS_OF, IDC_PROGRESS_TOTAL, IDC_PROGRESS_BYTES,
                   IDC_PROGRESS_BAR})
        ShowDlgItem(id, show);
}
