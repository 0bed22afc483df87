/*
 * Declares one function for each group's table and two that work across the groups. A new group
 * needs its declaration here and an entry in kGroups in Templates.cpp; without that entry neither
 * the lookup nor the listing sees its dialogs.
 */
#pragma once
// Every dialog template of the program, by template id.
#include "common/DialogTemplate.h"

#include <vector>

// Null if no group has the id. The template belongs to its group's table, so the caller must not
// delete it.
const CDialogTemplate* FindDialogTemplate(int id);
std::vector<const CDialogTemplate*> AllDialogTemplates();

// The templates of each group of dialogs.
const std::vector<CDialogTemplate>& CommonDialogTemplates();
const std::vector<CDialogTemplate>& ShellDialogTemplates();
const std::vector<CDialogTemplate>& CmdFileDialogTemplates();
const std::vector<CDialogTemplate>& I2CDialogTemplates();
const std::vector<CDialogTemplate>& RegEditDialogTemplates();
const std::vector<CDialogTemplate>& VbiDialogTemplates();
const std::vector<CDialogTemplate>& EncoderDialogTemplates();
const std::vector<CDialogTemplate>& DacDialogTemplates();
const std::vector<CDialogTemplate>& TunerDialogTemplates();
const std::vector<CDialogTemplate>& QMA7720DialogTemplates();
const std::vector<CDialogTemplate>& QMD8804DialogTemplates();
const std::vector<CDialogTemplate>& VidDecDialogTemplates();
const std::vector<CDialogTemplate>& VidDecExtraDialogTemplates();
const std::vector<CDialogTemplate>& EditorDialogTemplates();
const std::vector<CDialogTemplate>& PrototypeDialogTemplates();
const std::vector<CDialogTemplate>& ChipDialogTemplates();
