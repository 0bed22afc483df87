#pragma once
// "Input Controls" of the video DAC: input format, sync inputs and their
// polarities and delays, clocking, power-down, the interpolation filters,
// the software reset and the chip's read-outs of the format it detects.
// Revision-4 parts add the Format, HS High and VS High read-outs; for
// earlier parts the page hides them.
#include "families/QMV9902TablePage.h"

#include <string>

class CQMV9902InputPage : public CQMV9902TablePage {
public:
    static constexpr int kResetMs = 100;

    CQMV9902InputPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;

    // "Reset": the chip's software reset; the controls stay as they are.
    int OnReset();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string m_formatText;
};
