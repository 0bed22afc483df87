#pragma once
// "WAIT": a pause of the dataset run. Record image after the header:
//   8 u16 time in milliseconds
// Text form: WAIT,<milliseconds>. The device byte is always 2.
#include "cmdfile/Rec.h"

#include <string>

class CRecWait : public CRec {
public:
    static constexpr DWORD kSize = 10;

    CRecWait(const std::string& line, WORD recordIndex);
    CRecWait(const BYTE* record, WORD recordIndex);

    DWORD Serialize(BYTE* to, const std::string& line);
    // Busy-waits the time on the program's clock; returns 0.
    int Execute();
    WORD GetTime() const { return m_time; }
    // Every WAIT line makes a whole record.
    const std::string& GetProblem() const { return m_problem; }

private:
    WORD m_time = 0;
    std::string m_problem;
};
