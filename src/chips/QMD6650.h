#pragma once
// The QMD6650 video decoder (decoder chip 11), built on the QMD6637: the
// fast-switch and component registers come back, and it adds 3-D comb
// filter, 3-D noise reduction, IF compensation, blue screen and
// progressive-input registers, a second interrupt set and its detected
// standard behind the host port, and its page logic. Two configuration
// choices shape it: the full device lists add registers to its map when
// the map is built, and the "DVB" box (read at each use) chooses the
// inputs of the device verification board.
#include "chips/QMD6637.h"
#include "chips/QMD6650Tables.h"

class CQMD6650 : public CQMD6637 {
public:
    static constexpr const char* kPartName = "QMD6650PNP";
    static constexpr const char* kClassName = "CQMD6650";
    // Interrupt set 1: mask and clear, on the host port's page 0xB00000.
    static constexpr DWORD kInterruptPage = 0xB00000;
    static constexpr BYTE kIntMask1Offset = 0x65;
    static constexpr BYTE kIntClear1Offset = 0x71;
    static constexpr int kFirstRomWithIntSet1 = 3;

    CQMD6650(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    // The F and V bit scheme list of the Output Control page for a detection
    // method (2: by line count), with `selection` chosen.
    void FillFVBitCombo(int mode, int selection);
    // The configuration's "DVB" box, as it stands now.
    static bool IsDvbBoard();
    // The kind of input the shadow's input-select field gives.
    qmd6650::InputKind GetInputKind(CDataXfer* directXfer);
    // The Mode Selection list position of a video-standard field value and
    // back, for the input kind.
    static int StdFieldToIndex(DWORD value, qmd6650::InputKind kind);
    static DWORD StdIndexToField(int index, qmd6650::InputKind kind);

    void LoadDeviceRegDB() override;
    void BuildRegMap() override;
    void BuildIndRegMap() override;
    void LoadIndRegAddrs() override;
    [[nodiscard]] bool DecodeStandardStatus(BYTE statusCode, BYTE* result3) override;
    int IndexToStdCode(DWORD listIndex) override;
    int StdCodeToIndex(CDataXfer* directXfer) override;
    bool AckInterrupt() override;
    bool EnableInterrupt(bool on) override;

    // ----- the decoder pages (QMD6650Pages.cpp)
    void InitPropPage(DWORD pageIndex) override;
    // Outside a dry run (an apply's write step) it also hands the polling
    // worker the Mode Selection page's access choice, when the user moved it.
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;

private:
    // The access choice the Mode Selection page showed at its last load.
    int m_shownAccess = -1;
    // The ROM version in the shadow, as last read.
    DWORD RomVersion();
    // The detected standard's name as the page shows it.
    std::string DetectedStandardText(CDataXfer* directXfer);
};
