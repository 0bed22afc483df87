#pragma once
// Texts and pop-up menus that image buttons load by id: tool tip texts and
// the menus a button pops up. Each window registers its own when it is set
// up; a later registration under the same id replaces the earlier one.
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;

struct CMenuItemDef {
    int command = 0;                  // the command sent when the item is chosen
    std::string caption;              // with & mnemonics; empty: a separator
    std::vector<CMenuItemDef> items;  // not empty: a sub-menu under the caption
};

void RegisterButtonString(int id, const QString& text);
std::optional<QString> FindButtonString(int id);

void RegisterButtonMenu(int id, std::vector<CMenuItemDef> items);
// A new menu for the id, each item's command in its action's data(); null
// for an unknown id.
std::unique_ptr<QMenu> BuildButtonMenu(int id);
