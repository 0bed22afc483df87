#pragma once
// "CSC" of the video DAC: the 3 x 3 colour-space conversion matrix and its
// three offsets as twelve decimal edits, preset matrices for HDTV and SDTV
// conversions, and the conversion path's check boxes.
//
// Cells are numbered 0-11 row by row; cells 0-2 (mod 4) are a row's
// coefficients, cell 3 (mod 4) its offset. A coefficient is sign-magnitude:
// the integer field holds the sign in bit 5 and the magnitude (0-31) in bits
// 4:0, the fraction field n fraction bits (10 here). An offset is a 10-bit
// sign-magnitude field in steps of 4.
//
// Only cells whose text differs from what the page last showed are encoded
// when the page is applied: a shown coefficient is rounded to three
// decimals, and encoding that text again would change a value nobody
// touched. A value the fields cannot hold is refused when the page is saved,
// with a message naming the cell and its range: the apply stops with
// nothing written, and the text stays for the user to put right.
//
// The page is also the base of another family's CSC page, which brings its
// own field layout, fraction width and presets: it overrides the field
// conversions (UpdateFields, UpdateControls) with the ranges its fields
// hold (CellFits), the control set-up (ShowOwnControls) and the preset
// choice (GetPresetIndex).
#include "regedit/MyPage.h"

#include <array>
#include <string>
#include <vector>

class CFamQMV9902CSCPage : public CMyPage {
public:
    static constexpr int kCellCount = 12;
    static constexpr int kFractionBits = 10;
    static constexpr int kMaxFractionBits = 13;
    static constexpr int kMaxOffset = 2047;
    static constexpr const char* kTooLongText = "CFamQMV9902CSCPage::UpdateFields()->String too long.";
    static constexpr const char* kNoPresetText =
        "No presets are available for YdCbCr to GdBdRd conversion with full code range.";

    CFamQMV9902CSCPage(CDevice* device, DWORD pageIndex, CMySheet* sheet, DWORD deviceIndex);

    void UpdateFields() override;
    void UpdateControls() override;
    bool ExchangeData(bool save) override;
    bool OnSetActive() override;

    // ----- for a derived CSC page
    void SetFractionBits(int bits);
    int GetFractionBits() const { return m_fractionBits; }
    // 12 strings per preset, in cell order.
    void SetPresetTable(const char* const* table, int presetCount);
    void SetCodeRange(int flag) { m_codeRange = flag != 0 ? 1 : 0; }
    // The RGB-to-YCbCr labels when the flag is set, else the YCbCr-to-RGB ones.
    void SetCoefficientLabels(bool rgbToYcbcr);

    // ----- number conversions
    double CoefficientToValue(int sign, DWORD integer, DWORD fraction) const;
    // f / 2^bits, bit by bit.
    static double FractionToValue(DWORD fraction, int bits);
    // The fraction of a remainder below 1, rounded to the nearest step; a
    // remainder within half a step of 1 gives 2^bits.
    static DWORD ValueToFraction(double remainder, int bits);
    // Sign, integer magnitude and fraction of x; a fraction that rounds up
    // to a whole carries into the integer.
    void EncodeCoefficient(double value, int* sign, DWORD* integer, DWORD* fraction) const;
    // Index of the preset for the selected system, direction and code range,
    // -1 (after telling the user) when there is none.
    virtual int GetPresetIndex();
    // "&Load Preset Values": the preset's texts into the cells, shown, not applied.
    void OnLoadPreset();

    const std::string& CellText(int cell) const { return m_cellText[cell]; }
    // A cell is named by its row and place: its labels repeat from row to row.
    std::string BoxName(int id) const override;
    static std::string CellName(int cell);
    int GetDeviceIndex() const { return static_cast<int>(m_deviceIndex); }
    int GetLabelSet() const { return m_labelSet; }
    // The fields of the cells and check boxes, for the catalogue check.
    static std::vector<DWORD> BoundFields();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Shows the offsets, the check boxes and the code range, hides the CSC mode.
    virtual void ShowOwnControls();
    // Whether the fields of an edited cell can hold its text; when not, the
    // message that names the cell and its range. A page with other fields
    // brings its own ranges.
    virtual bool CellFits(int cell, std::string* refusal) const;

    // A cell the user changed since the page last showed it.
    bool IsCellEdited(int cell) const { return m_cellText[cell] != m_shownText[cell]; }
    // The page shows `text` in the cell as the chip's value.
    void ShowCellText(int cell, const std::string& text);

    std::array<std::string, kCellCount> m_cellText;
    std::array<std::string, kCellCount> m_labelText; // in the order the label sets fill them
    int m_bypass = 0;
    int m_codeRange = 0; // 0 "SMPTE Std.", 1 "0 - 1023"
    int m_system = 0;    // 0 "HDTV", 1 "SDTV"
    int m_direction = 0; // 0 "RGB to YCbCr", 1 "YCbCr to RGB"
    int m_rgbOutput = 0;
    int m_protection = 0;
    int m_cscMode = -1;
    int m_labelSet = 0; // 0 RGB-to-YCbCr labels, 1 YCbCr-to-RGB labels
    int m_fractionBits = kFractionBits;
    const char* const* m_presetTable;
    int m_presetCount;
    DWORD m_deviceIndex;

private:
    void ResetLabels();
    // A coefficient text longer than the update reads.
    bool IsTooLong(int cell) const;
    // The integer (or offset) and fraction fields of a cell's text; false
    // when they cannot hold it.
    bool EncodeText(int cell, DWORD* integerField, DWORD* fractionField) const;
    bool EncodeCell(int cell);

    std::array<std::string, kCellCount> m_shownText;
};
