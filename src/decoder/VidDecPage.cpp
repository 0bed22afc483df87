/*
 * Keeps a page's values in maps keyed by control id and exchanges them with the controls as the
 * page's member table directs. The constructor seeds the maps from the table and installs the
 * toggle and "Read All" handlers; DoDataExchange later walks the same table in either direction.
 * Derived pages copy between these members and the fields in m_bank0 and adjust the exchange
 * through virtual hooks such as Exchanges, ShowsInverse and OnToggled. The table is held as a span
 * and not copied, so the array behind it must outlive the page.
 */
#include "decoder/VidDecPage.h"

#include "common/ControlRegistry.h"
#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "decoder/FamVidDec.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "i2c/I2CReportRun.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"

#include <QtGlobal>

CVidDecPage::CVidDecPage(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet,
                         std::span<const CMember> members)
    : CMyPage(templateId, device, pageIndex, sheet), m_table(members)
{
    // The kind decides which map holds the member, and so which of Value, Text and Real finds it.
    // A new kind lands in m_values unless it gets a case here.
    for (const CMember& member : m_table) {
        switch (member.kind) {
        case Ddx::Text: m_texts[member.id] = member.text; break;
        case Ddx::Real: m_reals[member.id] = member.real; break;
        default: m_values[member.id] = member.value; break;
        }
        if (member.kind == Ddx::Toggle) {
            const int id = member.id;
            OnClicked(id, [this, id, member] {
                // The reference stays valid through the calls below because std::map does not move
                // its elements.
                int& state = Value(id);
                state = state != 0 ? 0 : 1;
                SetToggleText(id, state != 0, member.text, member.offText);
                // The toggle's own access and the apply are one action.
                const CI2CReportRun reports;
                if (OnToggled(id)) {
                    ApplyToDevice();
                    return;
                }
                // Refused (told): the toggle is as it was, and the page
                // shows what the chip holds.
                state = state != 0 ? 0 : 1;
                ShowShadow();
            });
        }
    }
    OnClicked(IDC_READ_ALL, [this] { RefreshFromDevice(); });
}

CFamVidDec* CVidDecPage::GetDecoder() const
{
    return dynamic_cast<CFamVidDec*>(m_device);
}

int CVidDecPage::FirstDecoderInput()
{
    CLumbraView* view = CLumbraView::Get();
    CDeviceManager* manager = view != nullptr ? view->GetDeviceManager() : nullptr;
    DWORD slot = 0;
    // The first two conditions guard the pointer, and slot is used only after FindFamily has
    // succeeded.
    if (manager == nullptr || !manager->FindFamily(kFamilyVidDec, &slot))
        return -1;
    return manager->StdCodeToIndex(slot);
}

void CVidDecPage::ReportNoMember(int controlId) const
{
#ifndef NDEBUG
    qWarning("decoder page %d: no member for control %d", GetTemplateId(), controlId);
#endif
    // The listener is told in every build, the warning above is printed only when NDEBUG is not
    // defined.
    if (const auto listener = CControlRegistry::GetUnknownIdListener())
        listener("page member", controlId);
}

int& CVidDecPage::Value(int controlId)
{
    // A lookup with find adds no entry, so HasMember keeps answering by the table. An id of a Text
    // or Real member counts as unknown here.
    const auto it = m_values.find(controlId);
    if (it != m_values.end())
        return it->second;
    ReportNoMember(controlId);
    // All misses share this one variable and reset it, so a value written through an unknown id is
    // lost at the next miss.
    m_scratch = 0;
    return m_scratch;
}

std::string& CVidDecPage::Text(int controlId)
{
    const auto it = m_texts.find(controlId);
    if (it != m_texts.end())
        return it->second;
    ReportNoMember(controlId);
    m_scratchText.clear();
    return m_scratchText;
}

double& CVidDecPage::Real(int controlId)
{
    const auto it = m_reals.find(controlId);
    if (it != m_reals.end())
        return it->second;
    ReportNoMember(controlId);
    m_scratchReal = 0.0;
    return m_scratchReal;
}

bool CVidDecPage::HasMember(int controlId) const
{
    return m_values.contains(controlId) || m_texts.contains(controlId) || m_reals.contains(controlId);
}

bool CVidDecPage::Exchanges(int) const
{
    return true;
}

bool CVidDecPage::ShowsInverse(int) const
{
    return false;
}

bool CVidDecPage::OnToggled(int) { return true; }

void CVidDecPage::SetValueRange(int controlId, int min, int max)
{
    // Replaces any earlier range as a pair, so a caller changing one end must pass the other
    // again. Only Int members are checked against it.
    m_ranges[controlId] = {min, max};
}

void CVidDecPage::RouteHScroll(int id)
{
    // The callback carries no control id, so the handler captures it; one OnHScroll can then tell
    // several trackbars apart.
    OnScroll(id, [this, id](int code, int position) { OnHScroll(code, position, id); });
}

void CVidDecPage::RouteVScroll(int id)
{
    OnScroll(id, [this, id](int code, int position) { OnVScroll(code, position, id); });
}

void CVidDecPage::OnHScroll(int, int, int) {}

DWORD CVidDecPage::Field(DWORD field) const
{
    return m_bank0->GetField(field);
}

void CVidDecPage::SetFieldValue(DWORD field, DWORD value)
{
    m_bank0->SetField(field, value);
}

void CVidDecPage::DoDataExchange(CDataExchange* pDX)
{
    // Exchanges is asked anew on each pass. A member it excludes keeps its value, and its control
    // is left alone.
    for (const CMember& member : m_table)
        if (Exchanges(member.id))
            ExchangeMember(pDX, member);
}

void CVidDecPage::ExchangeMember(CDataExchange* pDX, const CMember& member)
{
    const int id = member.id;
    switch (member.kind) {
    case Ddx::Combo: DDX_CBIndex(pDX, id, Value(id)); break;
    case Ddx::Radio: DDX_Radio(pDX, id, Value(id)); break;
    case Ddx::Check: {
        // The inversion works on a local copy, so showing the box does not alter the member. With
        // inverse set, a member of 0 shows a checked box, and saving that checked box stores 0
        // again.
        const bool inverse = ShowsInverse(id);
        int shown = inverse ? (Value(id) == 0 ? 1 : 0) : Value(id);
        DDX_Check(pDX, id, shown);
        if (pDX->m_bSaveAndValidate && !pDX->KeepsMember())
            Value(id) = inverse ? (shown == 0 ? 1 : 0) : shown;
        break;
    }
    case Ddx::Slider: DDX_SliderPos(this, pDX, id, &Value(id)); break;
    case Ddx::Spin: {
        // The position passes through a local DWORD, which leaves the member untouched when the
        // exchange is one that keeps members.
        DWORD position = static_cast<DWORD>(Value(id));
        DDX_SpinPos(this, pDX, id, &position);
        if (!pDX->KeepsMember())
            Value(id) = static_cast<int>(position);
        break;
    }
    case Ddx::Int: {
        int& value = Value(id);
        DDX_Text(pDX, id, value);
        if (const auto range = m_ranges.find(id); range != m_ranges.end())
            DDV_MinMaxInt(pDX, value, range->second.first, range->second.second);
        // Follows the range check and acts only when saving: it compares the typed number with
        // what the paired up-down or slider now shows.
        CheckPositionTakes(pDX, id, value, true);
        break;
    }
    case Ddx::Real:
        // Saving parses the box, while showing formats it with two decimals, so 1.5 appears as
        // "1.50".
        if (pDX->m_bSaveAndValidate) {
            DDX_Text(pDX, id, Real(id));
            CheckPositionTakes(pDX, id, Real(id), false);
        } else
            SetControlText(FormatNumber("%4.2lf", Real(id)), id);
        break;
    case Ddx::Text: DDX_Text(pDX, id, Text(id)); break;
    case Ddx::Toggle: {
        // The button's caption carries the state, so both captions from the table go into the
        // exchange, and they must differ for the state to be told from the text.
        bool state = Value(id) != 0;
        DDX_ToggleText(this, pDX, id, &state, member.text, member.offText);
        if (!pDX->KeepsMember())
            Value(id) = state ? 1 : 0;
        break;
    }
    }
}
