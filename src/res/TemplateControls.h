#pragma once
// Control builders of the digitiser's, the QMD8804's, the video encoder's
// and the video DAC's templates: one control of a kind, with its id,
// caption, place (row, group) and flags.
#include "res/RegEditIds.h"
#include "res/Templates.h"

#include <string>
#include <utility>
#include <vector>

namespace template_controls {

inline CControlDef Label(const char* text, int row, int group = 0)
{
    return {.kind = CtlKind::Static, .caption = text, .row = row, .group = group};
}
inline CControlDef Box(int id, const char* text, int row)
{
    return {.id = id, .kind = CtlKind::GroupBox, .caption = text, .row = row};
}
inline CControlDef Edit(int id, int row, int group = 0)
{
    return {.id = id, .kind = CtlKind::Edit, .row = row, .group = group};
}
// A text the page sets.
inline CControlDef Shown(int id, int row, int group = 0)
{
    return {.id = id, .kind = CtlKind::Edit, .flags = kReadOnly, .row = row, .group = group};
}
// buddy 0: the page shows the position in the box itself.
inline CControlDef Spin(int id, int buddy, int row, int group = 0)
{
    return {.id = id, .kind = CtlKind::UpDown, .flags = kVertical, .row = row, .group = group, .buddy = buddy};
}
inline CControlDef Radio(int id, const char* text, bool first, int row, int group)
{
    return {.id = id, .kind = CtlKind::Radio, .caption = text, .flags = first ? unsigned{kGroup} : 0u, .row = row,
            .group = group};
}
inline CControlDef Check(int id, const char* text, int row, int group = 0, unsigned flags = 0)
{
    return {.id = id, .kind = CtlKind::CheckBox, .caption = text, .flags = flags, .row = row, .group = group};
}
inline CControlDef Button(int id, const char* text, int row, int group = 0)
{
    return {.id = id, .kind = CtlKind::PushButton, .caption = text, .row = row, .group = group};
}
inline CControlDef List(int id, int row, int group, std::vector<std::string> items = {})
{
    return {.id = id, .kind = CtlKind::ComboBox, .flags = kDropList, .row = row, .group = group,
            .items = std::move(items)};
}
inline CControlDef Slider(int id, int row, int group)
{
    return {.id = id, .kind = CtlKind::Slider, .row = row, .group = group};
}
inline CControlDef ReadAll(int row)
{
    return {.id = IDC_READ_ALL, .kind = CtlKind::PushButton, .caption = "Read All", .row = row};
}

} // namespace template_controls
