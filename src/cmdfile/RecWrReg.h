#pragma once
// "WR_REG": a run of data bytes written to one I2C device from an 8-bit
// sub-address in one transaction. Record image after the header:
//   8  u16 count
//   10 u8  sub-address (0xFF, with the type flag set, when there is none)
//   11 count data bytes in transmission order
// Text form: WR_REG,<device>,<count>,<sub-address>,<data>,... where an empty
// sub-address field means none.
#include "cmdfile/Rec.h"

#include <string>

class CRecWrReg : public CRec {
public:
    static constexpr DWORD kFixedSize = 11;
    static constexpr DWORD kNoSubAddress = 0xFFFFFFFF;
    // Field numbers are 8-bit: a line carries at most 251 data bytes.
    static constexpr WORD kMaxDataBytes = 251;

    // From a command line (already stripped and upper-cased).
    CRecWrReg(const std::string& line, WORD recordIndex);
    // From a record in an image; the flags come from its type byte.
    CRecWrReg(const BYTE* record, WORD recordIndex, bool deviceIsAddress, bool noSubAddress);

    // Writes the record at `to` with the data bytes of the line; returns
    // its length.
    DWORD Serialize(BYTE* to, const std::string& line);
    // One write transaction to the device. Sets *pollingSwitched to 1 when
    // it wrote to a first video decoder whose chip needs polling re-armed
    // after the run. A bus failure is reported here; returns 0.
    int Execute(int* pollingSwitched, bool pausePoller);

    WORD GetCount() const { return m_count; }
    DWORD GetSubAddress() const { return m_subAddress; }
    bool IsDeviceAddress() const { return m_deviceIsAddress; }
    bool HasNoSubAddress() const { return m_noSubAddress; }
    const BYTE* GetData() const { return m_data; }
    // Why the line cannot make a whole record; empty when it can.
    const std::string& GetProblem() const { return m_problem; }

private:
    const BYTE* m_data = nullptr;
    DWORD m_subAddress = 0;
    WORD m_count = 0;
    bool m_deviceIsAddress = false;
    bool m_noSubAddress = false;
    std::string m_problem;
};
