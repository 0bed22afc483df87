/*
 * Copies the shadow bytes of one or two banks when constructed; Restore writes them back, except
 * for registers marked as sent.
 */
#include "regedit/ApplyGuard.h"

#include "device/DataXfer.h"

namespace {

void PutBack(CDataXfer& bank, const BYTE* bytes, const CHWRegs::RegisterMarks& sent)
{
    for (DWORD reg = 0; reg < bank.GetRegisterCount(); ++reg)
        if (!sent[reg])
            bank.SetRegister(reg, bytes[reg], CHWRegs::kSetQuiet);
}

} // namespace

CApplyGuard::CApplyGuard(CDataXfer* bank0, CDataXfer* bank1)
    : m_bank0(bank0), m_bank1(bank1)
{
    m_bank0->CopyShadowBytes(m_bytes0.data());
    if (m_bank1 != nullptr)
        m_bank1->CopyShadowBytes(m_bytes1.data());
}

bool CApplyGuard::Failed() const
{
    return m_failures.Failed();
}

void CApplyGuard::Restore(const CHWRegs::RegisterMarks& sent0, const CHWRegs::RegisterMarks& sent1) const
{
    PutBack(*m_bank0, m_bytes0.data(), sent0);
    if (m_bank1 != nullptr)
        PutBack(*m_bank1, m_bytes1.data(), sent1);
}
