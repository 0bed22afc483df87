// The edit box beside an up-down or slider of a decoder page: what is typed
// there reaches the chip only through the control's position.
#include "decoder/VidDecPage.h"

#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "common/UpDownCtrl.h"

#include <QSlider>
#include <algorithm>
#include <cmath>

std::optional<std::string> CVidDecPage::PositionText(int, int)
{
    return std::nullopt;
}

void CVidDecPage::CheckPositionTakes(CDataExchange* pDX, int editId, double typed, bool integer)
{
    if (!pDX->m_bSaveAndValidate || pDX->KeepsMember())
        return;
    const int controlId = PositionControlOf(editId);
    if (controlId == 0 || !IsDlgItemVisible(controlId))
        return;
    int lower = 0;
    int upper = 0;
    QWidget* control = GetDlgItem(controlId);
    if (const auto* slider = qobject_cast<QSlider*>(control)) {
        lower = slider->minimum();
        upper = slider->maximum();
    } else if (const auto* upDown = dynamic_cast<CUpDownCtrl*>(control)) {
        lower = upDown->GetLower();
        upper = upDown->GetUpper();
    } else {
        return;
    }
    const std::optional<std::string> shown = PositionText(controlId, GetPos(controlId));
    std::optional<std::string> low = PositionText(controlId, lower);
    std::optional<std::string> high = PositionText(controlId, upper);
    double shownValue = 0.0;
    double lowValue = 0.0;
    double highValue = 0.0;
    if (!shown || !low || !high || !ParseWholeNumber(*shown, &shownValue) || !ParseWholeNumber(*low, &lowValue) ||
        !ParseWholeNumber(*high, &highValue))
        return;
    // A control whose position counts down shows its ends the other way round.
    if (lowValue > highValue)
        std::swap(low, high);
    const auto trimmed = [](const std::string& text) {
        const auto first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    DDV_Between(pDX, std::fabs(shownValue - typed) < 1e-9, integer, trimmed(*low), trimmed(*high));
}
