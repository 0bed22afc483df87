/*
 * Drives a property page from a table of bindings, with one number and one text kept per binding
 * at the same index. UpdateControls moves field values from m_bank0 into these members and
 * DoDataExchange moves them to the widgets; on the way back DoDataExchange checks the input before
 * UpdateFields writes the fields. The end of an up-down click starts the way back by applying the
 * page.
 */
#include "families/VidEncPage.h"

#include "common/DataExchange.h"
#include "common/ScrollCodes.h"
#include "device/DataXfer.h"
#include "families/VidEncStatusTexts.h"
#include "res/RegEditIds.h"

// The span does not own the bindings, so the table must outlive the page. m_texts is sized here
// and m_values grows in table order below, which keeps both parallel to the table.
CVidEncPage::CVidEncPage(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet,
                         std::span<const CVidEncBinding> bindings)
    : CMyPage(templateId, device, pageIndex, sheet), m_bindings(bindings), m_texts(bindings.size())
{
    for (const CVidEncBinding& b : m_bindings) {
        // Going through long keeps the sign: an initial -1 comes back as -1 when DoDataExchange
        // casts the member to int.
        m_values.push_back(static_cast<unsigned long>(static_cast<long>(b.initial)));
        // The handler runs after construction, so the virtual OnSpin reaches a derived page's
        // override.
        if (b.spin != 0)
            OnScroll(b.spin, [this, spin = b.spin](int code, int) { OnSpin(spin, code); });
    }
    OnClicked(IDC_READ_ALL, [this] { RefreshFromDevice(); });
}

int CVidEncPage::IndexOf(int control) const
{
    // If a control stands in two bindings, the first one is found.
    for (std::size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].control == control)
            return static_cast<int>(i);
    return -1;
}

unsigned long CVidEncPage::Value(int control) const
{
    const int i = IndexOf(control);
    return i < 0 ? 0 : m_values[i];
}

void CVidEncPage::SetValue(int control, unsigned long value)
{
    if (const int i = IndexOf(control); i >= 0)
        m_values[i] = value;
}

const std::string& CVidEncPage::Text(int control) const
{
    // Static, so the returned reference stays valid when the control is unknown.
    static const std::string none;
    const int i = IndexOf(control);
    return i < 0 ? none : m_texts[i];
}

void CVidEncPage::UpdateFields()
{
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        const CVidEncBinding& b = m_bindings[i];
        // Text kinds are left out because their content lives in m_texts; m_values holds no input
        // for them.
        if (b.field >= 0 && b.kind != VidEncControl::Text && b.kind != VidEncControl::StatusText)
            m_bank0->SetField(static_cast<DWORD>(b.field), static_cast<DWORD>(m_values[i]));
    }
}

void CVidEncPage::UpdateControls()
{
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        const CVidEncBinding& b = m_bindings[i];
        if (b.field < 0)
            continue;
        const DWORD value = m_bank0->GetField(static_cast<DWORD>(b.field));
        // A status field is turned into its text at once and its number is not kept, so Value()
        // does not follow it.
        if (b.kind == VidEncControl::StatusText)
            m_texts[i] = VidEncStatusText(b.control, value);
        else if (b.kind != VidEncControl::Text)
            m_values[i] = value;
    }
}

bool CVidEncPage::OnInitDialog()
{
    for (const CVidEncBinding& b : m_bindings) {
        // With an up-down control the character limit goes along with the range; a box without one
        // gets its limit separately.
        if (b.spin != 0)
            SetSpinRange(b.spin, static_cast<int>(b.min), static_cast<int>(b.max), b.control, b.chars);
        else if (b.chars != 0)
            LimitText(b.control, b.chars);
    }
    return CMyPage::OnInitDialog();
}

void CVidEncPage::DoDataExchange(CDataExchange* pDX)
{
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        const CVidEncBinding& b = m_bindings[i];
        unsigned long& value = m_values[i];
        switch (b.kind) {
        case VidEncControl::Check:
        case VidEncControl::Combo: {
            // The exchange works on an int, where -1 stands for no selection in a combo box.
            int member = static_cast<int>(value);
            if (b.kind == VidEncControl::Check)
                DDX_Check(pDX, b.control, member);
            else
                DDX_CBIndex(pDX, b.control, member);
            value = static_cast<unsigned long>(static_cast<long>(member));
            break;
        }
        case VidEncControl::Number: {
            // The up-down position first: a number typed into the box since
            // then is what counts.
            // A refused number (the range check throws) leaves the member
            // as it was.
            int member = static_cast<int>(value);
            if (b.spin != 0) {
                DWORD position = static_cast<DWORD>(member);
                DDX_SpinPos(this, pDX, b.spin, &position);
                member = static_cast<int>(position);
            }
            DDX_Text(pDX, b.control, member);
            DDV_MinMaxInt(pDX, member, static_cast<int>(b.min), static_cast<int>(b.max));
            value = static_cast<unsigned long>(member);
            break;
        }
        case VidEncControl::Unsigned32: {
            unsigned long member = value;
            DDX_Text(pDX, b.control, member);
            // A value out of range throws here, before the member is assigned.
            DDV_MinMaxDWord(pDX, member, b.min, b.max);
            value = member;
            break;
        }
        case VidEncControl::Position: {
            DWORD position = static_cast<DWORD>(value);
            DDX_SpinPos(this, pDX, b.spin, &position);
            value = position;
            break;
        }
        case VidEncControl::Text:
        case VidEncControl::StatusText:
            DDX_Text(pDX, b.control, m_texts[i]);
            if (b.chars != 0)
                DDV_MaxChars(pDX, m_texts[i], b.chars);
            break;
        }
    }
}

void CVidEncPage::OnSpin(int spinId, int code)
{
    // The position message that comes first is ignored, so one click applies the page once.
    if (code != SB_ENDSCROLL)
        return;
    OnVScroll(code, GetPos(spinId), spinId);
    ApplyToDevice();
}

std::vector<DWORD> BoundFields(std::span<const CVidEncBinding> bindings)
{
    std::vector<DWORD> fields;
    // Fields keep table order and duplicates are not removed. The Digital Input table yields 1, 3,
    // 4, 9 and so on: its text box between 4 and 9 adds nothing.
    for (const CVidEncBinding& b : bindings)
        if (b.field >= 0)
            fields.push_back(static_cast<DWORD>(b.field));
    return fields;
}
