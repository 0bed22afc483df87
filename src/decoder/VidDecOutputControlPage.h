#pragma once
// Page 6 of every decoder sheet, "Output Control": the digital video output
// (format, code range, output enables, power-down, pin functions) and, on
// the chips that have them, black screen, BT.656 revision, INTREQ polarity,
// the embedded sync offsets and the F and V bit controls.
#include "decoder/VidDecPage.h"

class CVidDecOutputControlPage : public CVidDecPage {
public:
    // Its place in the sheet.
    static constexpr int kPageIndex = 6;
    static constexpr int kFVDetection = 1002;
    static constexpr int kFVScheme = 1003;
    static constexpr int kGpclList = 1010;
    static constexpr int kBlackOutput = 1017;
    static constexpr int kBt656Radio = 2098;

    CVidDecOutputControlPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    // Refills the F and V bit scheme list for a detection method and
    // selects `scheme` in it.
    void FillFVBitCombo(int detection, int scheme);
    // Fills the F and V scheme list of an Output Control page by the
    // detection entry chosen and selects the scheme.
    static void FillSchemeList(CMyPage& page, int detection, int scheme);

    void UpdateControls() override;
    void UpdateFields() override;
    void OnVScroll(int code, int position, int controlId) override;

protected:
    bool OnInitDialog() override;
    std::optional<std::string> PositionText(int controlId, int position) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Whether the device's F and V scheme list follows its detection method.
    bool HasFVDetection() const;
    void OnDefaultValues();
};
