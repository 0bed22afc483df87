#pragma once
// "RESET": a device's own software reset, then a wait. Record image after
// the header:
//   8 u16 time in milliseconds
// Text form: RESET,<device>[,<milliseconds>]; without a time, 100 ms.
#include "cmdfile/Rec.h"

#include <string>

class CDeviceManager;

class CRecReset : public CRec {
public:
    static constexpr DWORD kSize = 10;
    static constexpr WORD kDefaultTime = 100;

    CRecReset(const std::string& line, WORD recordIndex);
    CRecReset(const BYTE* record, WORD recordIndex, bool deviceIsAddress);

    DWORD Serialize(BYTE* to, const std::string& line);
    // The software reset of the configured device the record names, by
    // family or by I2C address, then the wait; nothing when no configured
    // device answers to it. Returns 0.
    int Execute(CDeviceManager* manager);
    WORD GetTime() const { return m_time; }
    bool IsDeviceAddress() const { return m_deviceIsAddress; }
    const std::string& GetProblem() const { return m_problem; }

private:
    WORD m_time = kDefaultTime;
    bool m_deviceIsAddress = false;
    std::string m_problem;
};
