#pragma once
// The common page of the video-encoder sheet: the page's controls are a
// table of bindings, each tying a control (and its up-down control) to one
// numbered field of the encoder's catalogue. The table gives the kind of
// control, the field, the range or character limit and the value the page
// starts with; the page exchanges one member per binding with its control
// and moves the members to and from the fields. "Read All" reads the chip;
// a click on any up-down control applies the page at once.
#include "platform/WinTypes.h"
#include "regedit/MyPage.h"

#include <span>
#include <string>
#include <vector>

enum class VidEncControl {
    Check,      // check box: 0 or 1
    Combo,      // drop list: the selected index is the field value
    Number,     // decimal edit box, with its up-down control when it has one
    Unsigned32, // decimal edit box of a 32-bit unsigned value
    Position,   // up-down position alone; the edit beside it is the page's business
    Text,       // text box tied to no field
    StatusText, // read-only text made from the field's value (see VidEncStatusText)
};

struct CVidEncBinding {
    int control;
    VidEncControl kind;
    int field = -1; // -1: tied to no field
    int spin = 0;   // its up-down control, 0 for none
    unsigned long min = 0;
    unsigned long max = 0;
    int chars = 0;   // character limit of an edit box, 0 for none
    int initial = 0; // the member's value after construction (combo boxes: -1)
};

class CVidEncPage : public CMyPage {
public:
    CVidEncPage(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet,
                std::span<const CVidEncBinding> bindings);

    void UpdateFields() override;
    void UpdateControls() override;
    bool ExchangeData(bool save) override { return UpdateData(save); }

    // The member of the binding of a control (0 and "" for an unknown id).
    unsigned long Value(int control) const;
    void SetValue(int control, unsigned long value);
    const std::string& Text(int control) const;
    std::span<const CVidEncBinding> Bindings() const { return m_bindings; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // An up-down control was clicked (code SB_THUMBPOSITION, then
    // SB_ENDSCROLL): the end of the click applies the page.
    virtual void OnSpin(int spinId, int code);
    int IndexOf(int control) const;

private:
    std::span<const CVidEncBinding> m_bindings;
    std::vector<unsigned long> m_values;
    std::vector<std::string> m_texts;
};

// The field numbers the bindings tie to.
std::vector<DWORD> BoundFields(std::span<const CVidEncBinding> bindings);
