#pragma once
// Keeps a page from showing what never reached the chip. Made at the start
// of an apply, it keeps the register bytes of the page's banks as the page
// showed them. When the apply did not go through (a transfer failed and has
// been reported, or it wrote nothing), Restore puts those bytes back for
// every register the chip did not acknowledge: the page then shows what it
// showed before, and a register whose write failed is not known.
#include "device/HWRegs.h"
#include "i2c/I2CFailureWatch.h"

#include <array>

class CDataXfer;

class CApplyGuard {
public:
    // bank1: null when the page does not use the indirect bank.
    CApplyGuard(CDataXfer* bank0, CDataXfer* bank1);

    // Some transfer on this thread failed since the guard was made.
    bool Failed() const;
    // The banks' register bytes as they were when the guard was made, but
    // for the registers in sent0/sent1 (what the chip acknowledged).
    void Restore(const CHWRegs::RegisterMarks& sent0, const CHWRegs::RegisterMarks& sent1) const;

private:
    using CBytes = std::array<BYTE, CHWRegs::kMaxRegisters>;

    CDataXfer* m_bank0;
    CDataXfer* m_bank1;
    CBytes m_bytes0{};
    CBytes m_bytes1{};
    CI2CFailureWatch m_failures;
};
