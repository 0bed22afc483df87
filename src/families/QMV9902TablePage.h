#pragma once
// The pattern the video DAC's Input Controls, CSM and Output Controls pages
// share: each control is bound to one catalogue field through a table, and
// each binding has one integer member. Fields to members and back are plain
// copies; an up-down applies the page at once, and so does a click on a
// "+"/"-" polarity toggle; "Read All" reads the chip again.
//
// Typed values are checked against their control's range when the page is
// saved. A refused value is named to the user and stops the apply: nothing
// is written, so an out-of-range value never reaches the chip cut to its
// field's width, and the text stays for the user to put right.
#include "regedit/MyPage.h"

#include <span>
#include <vector>

enum class CBindKind {
    Combo,    // selection index
    Radio,    // index of the checked button; id is the group's first
    Check,    // check box
    Toggle,   // push button showing "+" for 1, "-" for 0
    SpinEdit, // edit with an up-down beside it
    Edit,     // edit alone
    ReadOnly, // edit only ever filled from the chip
};

struct CFieldBinding {
    CBindKind kind;
    int id;
    int field;
    int spin = 0;        // SpinEdit: the up-down
    int min = 0;         // SpinEdit, Edit: the range
    int max = 0;
    int chars = 0;       // SpinEdit, Edit: the edit's character limit
    int minRevision = 0; // ReadOnly: the silicon revision that has the read-out
};

class CQMV9902TablePage : public CMyPage {
public:
    CQMV9902TablePage(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet,
                      std::span<const CFieldBinding> bindings);

    void UpdateFields() override;
    void UpdateControls() override;
    bool ExchangeData(bool save) override;

    // The fields the page's table binds.
    std::vector<DWORD> BoundFields() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // An up-down moved; the table's up-downs apply once the move has ended.
    virtual void OnSpinScroll(int spinId, int code, int position);
    // Whether the chip has the binding's read-out.
    bool HasReadOut(const CFieldBinding& binding) const;

    std::span<const CFieldBinding> m_bindings;
    std::vector<int> m_values;
};
