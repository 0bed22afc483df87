#pragma once
// Decodes what happens on the two lines into the compact text that tests
// and engineers read: "S" start, "Sr" repeated start, a byte in hex with
// "a" (acknowledged) or "n" (not acknowledged), "P" stop, "?" for a byte
// cut short by START or STOP. Example: "S 88a 1Fa 00a P".
#include <string>
#include <vector>

class CSimBusMonitor {
public:
    void OnStart();
    void OnStop();
    void OnSclRise(bool sda);

    std::string Text() const;
    std::string Take();
    void Clear() { m_tokens.clear(); }

private:
    void EndPartialByte();

    std::vector<std::string> m_tokens;
    bool m_inMessage = false;
    int m_bits = 0;
    unsigned m_shift = 0;
};
