#pragma once
// Control builders of the decoder pages' templates: one control of a kind,
// with its id, caption, place (row, group) and flags.
#include "res/RegEditIds.h"
#include "res/Templates.h"

#include <string>
#include <utility>
#include <vector>

namespace vid_dec_controls {

using Items = std::vector<std::string>;

inline CControlDef Label(int id, std::string text, int row, int group = 0, unsigned flags = 0)
{
    return {.id = id, .kind = CtlKind::Static, .caption = std::move(text), .flags = flags, .row = row, .group = group};
}
inline CControlDef Box(int id, std::string text, int row, int group = 0, unsigned flags = 0)
{
    return {.id = id, .kind = CtlKind::GroupBox, .caption = std::move(text), .flags = flags, .row = row,
            .group = group};
}
inline CControlDef Edit(int id, int row, int group = 0, unsigned flags = 0)
{
    return {.id = id, .kind = CtlKind::Edit, .flags = flags, .row = row, .group = group};
}
// A box the page writes and the user only reads.
inline CControlDef Shown(int id, int row, int group = 0, unsigned flags = 0)
{
    return Edit(id, row, group, flags | kReadOnly);
}
inline CControlDef Button(int id, std::string text, int row, int group = 0, unsigned flags = 0)
{
    return {.id = id, .kind = CtlKind::PushButton, .caption = std::move(text), .flags = flags, .row = row,
            .group = group};
}
inline CControlDef Check(int id, std::string text, int row, int group = 0, unsigned flags = 0)
{
    return {.id = id, .kind = CtlKind::CheckBox, .caption = std::move(text), .flags = flags, .row = row,
            .group = group};
}
inline CControlDef Radio(int id, std::string text, int row, int group = 0, unsigned flags = 0)
{
    return {.id = id, .kind = CtlKind::Radio, .caption = std::move(text), .flags = flags, .row = row, .group = group};
}
inline CControlDef Combo(int id, int row, int group, Items items, unsigned flags = 0)
{
    return {.id = id, .kind = CtlKind::ComboBox, .flags = flags | kDropList | kVScroll, .row = row, .group = group,
            .items = std::move(items)};
}
inline CControlDef Slider(int id, int row, int group = 0, unsigned flags = 0)
{
    return {.id = id, .kind = CtlKind::Slider, .flags = flags, .row = row, .group = group};
}
// Up-down controls stand beside their edit boxes; the page, not the control,
// writes the edit's text.
inline CControlDef Spin(int id, int row, int group = 0, unsigned flags = 0)
{
    return {.id = id, .kind = CtlKind::UpDown, .flags = flags | kVertical, .row = row, .group = group};
}
inline CControlDef ReadAll(const char* caption = "&Read All")
{
    return Button(IDC_READ_ALL, caption, kButtonRow);
}

} // namespace vid_dec_controls
