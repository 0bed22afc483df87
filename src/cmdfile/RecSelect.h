#pragma once
// "SELECT": which decoder of the four-channel decoder the following
// transactions of the run address. Record image after the header:
//   8 u8 decoder number, 1 to 4
// Text form: SELECT,<device>,<decoder number>; the device word is read but
// has no effect.
#include "cmdfile/Rec.h"

#include <string>

class CRecSelect : public CRec {
public:
    static constexpr DWORD kSize = 9;

    CRecSelect(const std::string& line, WORD recordIndex);
    CRecSelect(const BYTE* record, WORD recordIndex);

    DWORD Serialize(BYTE* to, const std::string& line);
    // Puts the decoder's bit (1 << (number - 1), the shift taken modulo 32)
    // into both channel-select words of the bus and sets *selectRan, which
    // tells the processor to put the words back after the run. Returns 0.
    int Execute(int* selectRan);
    BYTE GetDecoder() const { return m_decoder; }
    const std::string& GetProblem() const { return m_problem; }

private:
    BYTE m_decoder = 0;
    std::string m_problem;
};
