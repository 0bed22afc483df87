#pragma once
// Lays out a dialog template with Qt layouts: rows of controls in template
// order, group boxes holding their own rows, the button row at the bottom.
// Hidden controls take no room.
#include "common/ControlRegistry.h"
#include "common/DialogTemplate.h"

#include <QButtonGroup>
#include <vector>

class QWidget;

struct CBuiltDialog {
    std::vector<QButtonGroup*> radioGroups;
};

// Builds every control of the template into `window` and registers each one
// with an id under it. Labels get their mnemonic '&' removed ("&&" shows '&').
CBuiltDialog BuildDialog(const CDialogTemplate& dialogTemplate, QWidget* window, CControlRegistry& registry);

QString LabelText(const std::string& caption);

// Set on labels built from statics with kNoPrefix.
constexpr const char* kNoPrefixProperty = "noPrefix";
