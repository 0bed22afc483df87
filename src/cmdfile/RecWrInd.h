#pragma once
// "WR_IND": a run of bytes written to a device's indirect (internal)
// registers, through the device's own address/data port. Record image after
// the header:
//   8  u16 count
//   10 u32 indirect address
//   14 count data bytes
// Text form: WR_IND,<device family>,<count>,<address>,<data>,...
#include "cmdfile/Rec.h"

#include <string>

class CDeviceManager;

class CRecWrInd : public CRec {
public:
    static constexpr DWORD kFixedSize = 14;
    static constexpr WORD kMaxDataBytes = 251;

    CRecWrInd(const std::string& line, WORD recordIndex);
    CRecWrInd(const BYTE* record, WORD recordIndex, bool deviceIsAddress);

    DWORD Serialize(BYTE* to, const std::string& line);
    // Writes the bytes through the device's own indirect access, found by
    // its family in the configuration. The address form is refused with a
    // message; a family without a device does nothing. Returns 0.
    int Execute(CDeviceManager* manager, bool pausePoller);

    WORD GetCount() const { return m_count; }
    DWORD GetIndirectAddress() const { return m_address; }
    bool IsDeviceAddress() const { return m_deviceIsAddress; }
    const BYTE* GetData() const { return m_data; }
    const std::string& GetProblem() const { return m_problem; }

private:
    const BYTE* m_data = nullptr;
    DWORD m_address = 0;
    WORD m_count = 0;
    bool m_deviceIsAddress = false;
    std::string m_problem;
};
