#pragma once
// Every dialog template of the program, by template id.
#include "common/DialogTemplate.h"

#include <vector>

const CDialogTemplate* FindDialogTemplate(int id);
std::vector<const CDialogTemplate*> AllDialogTemplates();

// The templates of each group of dialogs.
const std::vector<CDialogTemplate>& CommonDialogTemplates();
const std::vector<CDialogTemplate>& ShellDialogTemplates();
const std::vector<CDialogTemplate>& CmdFileDialogTemplates();
const std::vector<CDialogTemplate>& I2CDialogTemplates();
const std::vector<CDialogTemplate>& RegEditDialogTemplates();
const std::vector<CDialogTemplate>& VbiDialogTemplates();
const std::vector<CDialogTemplate>& EditorDialogTemplates();
const std::vector<CDialogTemplate>& PrototypeDialogTemplates();
