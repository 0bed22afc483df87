#pragma once
// The QMD2290 four-channel video decoder (decoder chip 10): four decoders
// behind one I2C address, which the bus selects ahead of every transfer
// (the selection window chooses them). As a device it is a QMD2281AM1 with
// fourteen registers set anew (0x05 is its clock control, so a reset only
// waits), its own indirect registers, each one byte of a 16-bit internal
// word, the Scaler and BT.656 Controls pages (sheet type 5), the encoder
// output type, fast-lock, stable-sync and clock-output controls, and its
// own unlock pair. On the polling worker it programs the first video
// encoder for the output it produces.
#include "chips/QMD2281AM1.h"

class CQMD2290 : public CQMD2281AM1 {
public:
    static constexpr const char* kPartName = "QMD2290";
    static constexpr const char* kClassName = "CQMD2290";
    static constexpr int kSheetType = 5;

    CQMD2290(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    void LoadDeviceRegDB() override;
    void InitPropPage(DWORD pageIndex) override;
    // Outside a dry run (an apply's write step) it also sets the first
    // video encoder's mode select to the Analog Video page's encoder output
    // type, when the user moved it.
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;
    void BuildRegMap() override;
    void AddStdDefaults() override {}
    void AddIndStdDefaults() override {}
    void BuildIndRegMap() override;
    void LoadIndRegAddrs() override;
    // Its 0x05 is the clock control: nothing is written, the time is waited.
    void ResetDevice(DWORD milliseconds) override;
    // Called by the polling worker: single writes to the first video
    // encoder without the pause handshake; a failure is reported on the
    // user-interface thread and the next write follows.
    void SetOutputFormat(DWORD unused, DWORD a, DWORD b, DWORD c, DWORD d) override;
    void SetOutputFormatEx(DWORD unused, DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f) override;
    void SetIndirectUnlock(bool on) override;
    // 0 for ROM version 0x04 with RAM version 0x00, else 1.
    int CheckSiliconRev() override;

private:
    // The encoder output type the Analog Video page showed at its last load.
    int m_shownEncoderOutput = 0;
};
