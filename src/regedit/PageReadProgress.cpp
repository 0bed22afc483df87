#include "regedit/PageReadProgress.h"

#include "device/DataXfer.h"
#include "device/Device.h"
#include "regedit/MySheet.h"

#include <utility>

namespace {

// The transfers a read of the bank's readable registers makes, each by the
// registers it brings: on the direct bank of a device with the multi-byte
// option a stretch of registers is one block; otherwise every register is a
// transfer of its own (the read's walk past a refusal).
void AddReadTransfers(CDataXfer& bank, std::vector<int>& doneAfter)
{
    DWORD filter = 0;
    DWORD mode = 0;
    CDataXfer::GetRunFilter(CDataXfer::kOpReadable, &filter, &mode);
    const bool byBlock = bank.GetBank() == kBankDirect && bank.GetOwner() && bank.GetOwner()->GetMultiByteXfer();
    DWORD count = 0;
    for (int first = bank.FindFirstDirtyRun(&count, filter, mode, 0); first >= 0;
         first = bank.FindNextDirtyRun(&count, filter, mode, 0)) {
        for (DWORD part = 0; part < (byBlock ? 1 : count); ++part)
            doneAfter.push_back(doneAfter.back() + static_cast<int>(byBlock ? count : 1));
    }
}

std::vector<int> ReadTransfers(std::initializer_list<CDataXfer*> banks)
{
    std::vector<int> doneAfter{0};
    for (CDataXfer* bank : banks)
        if (bank != nullptr)
            AddReadTransfers(*bank, doneAfter);
    return doneAfter;
}

} // namespace

thread_local CPageReadProgress* CPageReadProgress::t_running = nullptr;

CPageReadProgress::CPageReadProgress(CMySheet& sheet, std::initializer_list<CDataXfer*> banks)
    : CPageReadProgress(sheet, ReadTransfers(banks))
{
}

CPageReadProgress::CPageReadProgress(CMySheet& sheet, std::vector<int> doneAfter)
    : CLoopProgressDlg(doneAfter.back(), sheet.GetCaption(), "Register"), m_sheet(sheet),
      m_doneAfter(std::move(doneAfter)), m_previous(t_running)
{
    t_running = this;
    m_sheet.NoteReadRunning(this);
}

CPageReadProgress::~CPageReadProgress()
{
    t_running = m_previous;
    m_sheet.NoteReadRunning(nullptr, WasShown());
}

void CPageReadProgress::Pulse()
{
    const int done = m_doneAfter[m_pulses < m_doneAfter.size() ? m_pulses : m_doneAfter.size() - 1];
    ++m_pulses;
    static_cast<void>(PassDone(done));
}
