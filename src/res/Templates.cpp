/*
 * Joins the dialog tables of the separate groups through one array of functions, kGroups, which
 * the lookup by id and the full listing both walk in order.
 */
#include "res/Templates.h"

namespace {
// Each group of dialogs adds its table here.
using Group = const std::vector<CDialogTemplate>& (*)();
// Holds functions, not tables, so a group's table is asked for only when a walk reaches it.
constexpr Group kGroups[] = {
    CommonDialogTemplates,
    ShellDialogTemplates,
    CmdFileDialogTemplates,
    I2CDialogTemplates,
    RegEditDialogTemplates,
    VbiDialogTemplates,
    EncoderDialogTemplates,
    DacDialogTemplates,
    TunerDialogTemplates,
    QMA7720DialogTemplates,
    QMD8804DialogTemplates,
    VidDecDialogTemplates,
    VidDecExtraDialogTemplates,
    EditorDialogTemplates,
    PrototypeDialogTemplates,
    ChipDialogTemplates,
};
} // namespace

std::vector<const CDialogTemplate*> AllDialogTemplates()
{
    std::vector<const CDialogTemplate*> all;
    // The pointers lead into the groups' own tables; nothing is copied.
    for (Group group : kGroups)
        for (const CDialogTemplate& dialogTemplate : group())
            all.push_back(&dialogTemplate);
    return all;
}

const CDialogTemplate* FindDialogTemplate(int id)
{
    // The first match wins: an id repeated in a later group would not be found.
    for (Group group : kGroups)
        for (const CDialogTemplate& dialogTemplate : group())
            if (dialogTemplate.id == id)
                return &dialogTemplate;
    // An unknown id gives null, which callers must check.
    return nullptr;
}
