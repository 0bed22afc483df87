#pragma once
// What the decoder pages share. A page's members are named by the control
// each is exchanged with, and stand in a table in exchange order: combo
// indexes, radio indexes, check boxes, slider and up-down positions,
// integer and real edits, texts and toggle buttons (whose caption shows the
// state). The chip classes reach the members by those control ids. Every
// page's "Read All" (1028) reads the chip again, and a click on a toggle
// flips it, shows its caption and applies the page.
#include "device/Device.h"
#include "regedit/MyPage.h"

#include <map>
#include <optional>
#include <span>
#include <string>

class CFamVidDec;

// A bit field a decoder page moves as it is, and the control that shows it.
struct CFieldControl {
    DWORD field;
    int id;
};

class CVidDecPage : public CMyPage {
public:
    // How a member meets its control.
    enum class Ddx : BYTE {
        Combo,  // list index, -1 for none
        Radio,  // index in the radio group that starts with the id, -1 for none
        Check,  // 0 or 1
        Slider, // trackbar position
        Spin,   // up-down position (low 16 bits)
        Int,    // integer in an edit box, range-checked when the page gives a range
        Real,   // number in an edit box, shown "%4.2lf"
        Text,   // text of an edit box or a label
        Toggle, // 0 or 1 in a button's caption
    };
    struct CMember {
        int id;
        Ddx kind;
        int value = 0;            // start value
        const char* text = "";    // Text: start text; Toggle: caption when set
        const char* offText = ""; // Toggle: caption when clear
        double real = 0.0;        // Real: start value
    };

    CVidDecPage(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet, std::span<const CMember> members);

    // The member exchanged with a control. An id the page has no member for
    // is reported once and gives a scratch value.
    int& Value(int controlId);
    std::string& Text(int controlId);
    double& Real(int controlId);
    bool HasMember(int controlId) const;

    bool ExchangeData(bool save) override { return UpdateData(save); }

    CFamVidDec* GetDecoder() const;
    // The input index of the first video-decoder device of the view's device
    // manager; -1 without a device manager or decoder.
    static int FirstDecoderInput();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Whether the member takes part in the data exchange now (default: yes).
    virtual bool Exchanges(int controlId) const;
    // Whether a check box shows the inverse of its member (default: no).
    virtual bool ShowsInverse(int controlId) const;
    // After a toggle flipped and showed its caption, before the apply;
    // false (told) when the toggle's own access failed: no apply follows.
    virtual bool OnToggled(int controlId);
    // The range an integer member is held to in the exchange.
    void SetValueRange(int controlId, int min, int max);
    // The text an edit box shows for `position` of the up-down or slider
    // `controlId` it is paired with, as the page's own scroll handling writes
    // it; nothing (the default) where the page does not tie the box's number
    // to that position.
    virtual std::optional<std::string> PositionText(int controlId, int position);

    // Sends every notification of a trackbar to OnHScroll, of an up-down
    // control to OnVScroll, as the page's scroll messages.
    void RouteHScroll(int id);
    void RouteVScroll(int id);
    virtual void OnHScroll(int code, int position, int controlId);

    DWORD Field(DWORD field) const;
    void SetFieldValue(DWORD field, DWORD value);

private:
    void ExchangeMember(CDataExchange* pDX, const CMember& member);
    // A number typed into the box of an up-down or slider is what the
    // control's position shows once the page has moved it, or it is refused
    // naming the box with the range the control's ends show: a control holds
    // no number past its range or between its steps, and the page writes its
    // position, never the box.
    void CheckPositionTakes(CDataExchange* pDX, int editId, double typed, bool integer);
    void ReportNoMember(int controlId) const;

    std::span<const CMember> m_table;
    std::map<int, int> m_values;
    std::map<int, std::string> m_texts;
    std::map<int, double> m_reals;
    std::map<int, std::pair<int, int>> m_ranges;
    int m_scratch = 0;
    std::string m_scratchText;
    double m_scratchReal = 0.0;
};
