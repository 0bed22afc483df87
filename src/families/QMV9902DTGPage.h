#pragma once
// "DTG" of the video DAC: the display timing generator's preset mode, its
// vertical sequence of 16 breakpoints with their line types, 15 horizontal
// and frame timing values and three switches. A preset mode fills the
// breakpoint table from the mode's preset (and, when the user picks the
// mode, the timing values too); the two generic modes leave the table to
// the user. The timing labels switch between an SDTV/VESA and an HDTV set.
//
// While the chip's mode bits name no mode (10 to 15), no mode is selected,
// the table shows zeros, and an apply leaves the mode, breakpoint and
// line-type fields as they are.
#include "regedit/MyPage.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CQMV9902DTGPage : public CMyPage {
public:
    static constexpr int kBreakpoints = 16;
    static constexpr int kTimingItems = 12; // a, b, c, d, d1, e, g, h, i, k, k1, total
    static constexpr int kValues = 18;      // the timing items, start line, field size, frame size, 3 switches
    static constexpr int kSpinValues = 15;

    CQMV9902DTGPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateFields() override;
    void UpdateControls() override;
    bool ExchangeData(bool save) override;
    bool OnSetActive() override;

    // The mode set-up: `initial` when the page is shown or read, clear when
    // the user picks a mode.
    void SetupForMode(bool initial);
    void EnableBreakpointRows();
    void SetTimingLabels();

    // Mode tests.
    static bool IsValidMode(int mode) { return mode >= 0 && mode <= 9; }
    static bool HasPreset(int mode) { return IsValidMode(mode) && mode != 3 && mode != 9; }
    static bool IsHdMode(int mode) { return IsValidMode(mode) && mode < 4; }

    bool IsGeneric() const { return m_generic; }
    bool IsHd() const { return m_hd; }
    static std::vector<DWORD> BoundFields();
    // The mode's table and labels, and the kind of mode, beyond the fields.
    std::shared_ptr<void> KeepOwnState() const override
    {
        return std::make_shared<COwnState>(COwnState{m_state, m_hd, m_generic});
    }
    void PutOwnState(const std::shared_ptr<void>& state) override
    {
        const auto& own = *static_cast<const COwnState*>(state.get());
        m_state = own.state;
        m_hd = own.hd;
        m_generic = own.generic;
    }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    struct State {
        int mode = -1;
        std::array<int, kBreakpoints> breakpoints{};
        std::array<int, kBreakpoints> lineTypes{};
        std::array<int, kValues> values{};
        std::array<std::string, 15> labels; // in label-set order
    };
    struct COwnState {
        State state;
        bool hd;
        bool generic;
    };
    void ShowMode();
    // No mode selected: the breakpoints and line types show 0.
    void ClearTableWithoutMode();
    void LoadPreset(bool withTiming);

    State m_state;
    bool m_hd = false;
    bool m_generic = true;
};
