#pragma once
// Finds which modes of the parallel port at 0x378 work (ECP, EPP, SPP,
// bidirectional) by probing its registers, switches an ECP port that is in
// another mode into its byte mode when that makes the data lines turn
// around, and composes the advice on the port's BIOS setting that the
// system I2C test shows when the link fails.
//
// Every access goes through the bus's port access, so nothing reaches the
// port while the no-hardware flag is set. A mode whose registers the port
// back-end cannot reach (the ECP and EPP registers on ppdev and on the
// simulated module) is not probed; the report names it as not checked.
#include "platform/WinTypes.h"

#include <string>

class CI2CBus;

class CLptModeDetect {
public:
    static constexpr WORD kBase = 0x378;

    // Runs the whole detection. Raises CUserException, after telling the
    // user, when the polling worker cannot be paused for it.
    CLptModeDetect();
    virtual ~CLptModeDetect() = default;
    CLptModeDetect(const CLptModeDetect&) = delete;
    CLptModeDetect& operator=(const CLptModeDetect&) = delete;

    bool GetShowAdvice() const { return m_showAdvice; }
    const std::string& GetAdvice() const { return m_advice; }
    const std::string& GetReport() const { return m_report; }

private:
    void Detect(CI2CBus& bus);
    bool DetectEcp(CI2CBus& bus);
    bool TestEpp(CI2CBus& bus);
    bool TestSpp(CI2CBus& bus);
    bool TestBidirectional(CI2CBus& bus);
    void ClearEppTimeout(CI2CBus& bus);
    void ComposeReport(const std::string& unchecked);
    void ComposeAdvice(int flags, bool ecpChecked);

    std::string m_ecpModeName;
    int m_ecpMode = -1;
    std::string m_advice;
    bool m_showAdvice = false;
    std::string m_report;
    bool m_eppWorks = false;
    bool m_ecpFound = false;
    bool m_sppWorks = false;
    bool m_bidirWorks = false;
};
