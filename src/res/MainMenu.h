#pragma once
// The main menu (menu 128) as a table: popups, items and separators in
// their order, each item with its caption and command id.
#include <vector>

struct CMenuEntry {
    enum class Kind { Item, Separator, Popup };
    Kind kind = Kind::Item;
    const char* caption = "";
    int commandId = 0;
    std::vector<CMenuEntry> children; // a popup's entries
};

// The menu bar: File, Edit, View, Tools, Window, Help.
const std::vector<CMenuEntry>& MainMenuResource();
