#pragma once
// Keeps a page from showing what never reached the chip. Made at the start
// of an apply, it keeps the register bytes of the page's banks as the page
// showed them. When a transfer of the apply failed (it has been reported),
// Recover puts those bytes back and the page reads the chip again: readable
// registers then hold what the chip holds, the others what the page showed
// before the apply.
#include "device/HWRegs.h"

#include <array>

class CDataXfer;

class CApplyGuard {
public:
    // bank1: null when the page does not use the indirect bank.
    CApplyGuard(CDataXfer* bank0, CDataXfer* bank1);

    // Some transfer on this thread failed since the guard was made.
    bool Failed() const;
    // The banks' register bytes as they were when the guard was made.
    void Restore() const;

private:
    using CBytes = std::array<BYTE, CHWRegs::kMaxRegisters>;

    CDataXfer* m_bank0;
    CDataXfer* m_bank1;
    CBytes m_bytes0{};
    CBytes m_bytes1{};
    unsigned m_failures;
};
