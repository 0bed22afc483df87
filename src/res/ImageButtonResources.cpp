/*
 * Keeps button texts and menu descriptions in two maps behind one mutex, and turns a description
 * into a new QMenu on request. Registration stores plain data only; the Qt menu objects are made
 * in BuildButtonMenu, afresh for each call.
 */
#include "res/ImageButtonResources.h"

#include <QMenu>
#include <map>
#include <mutex>

namespace {

struct StringMenuTables {
    std::mutex mutex;
    std::map<int, QString> strings;
    std::map<int, std::vector<CMenuItemDef>> menus;
};

StringMenuTables& TheStringMenuTables()
{
    static StringMenuTables tables;
    return tables;
}

void AddItems(QMenu& menu, const std::vector<CMenuItemDef>& items)
{
    for (const CMenuItemDef& item : items) {
        const QString caption = QString::fromStdString(item.caption);
        // Children are tested before the caption, so an entry with children becomes a sub-menu
        // even without a caption, and its own command is not used. The parent QMenu owns the
        // sub-menu.
        if (!item.items.empty()) {
            AddItems(*menu.addMenu(caption), item.items);
        } else if (caption.isEmpty()) {
            menu.addSeparator();
        } else {
            QAction* action = menu.addAction(caption);
            action->setData(item.command);
        }
    }
}

} // namespace

void RegisterButtonString(int id, const QString& text)
{
    StringMenuTables& tables = TheStringMenuTables();
    std::lock_guard lock(tables.mutex);
    tables.strings[id] = text;
}

std::optional<QString> FindButtonString(int id)
{
    StringMenuTables& tables = TheStringMenuTables();
    std::lock_guard lock(tables.mutex);
    auto it = tables.strings.find(id);
    if (it == tables.strings.end())
        return std::nullopt;
    return it->second;
}

void RegisterButtonMenu(int id, std::vector<CMenuItemDef> items)
{
    StringMenuTables& tables = TheStringMenuTables();
    std::lock_guard lock(tables.mutex);
    tables.menus[id] = std::move(items);
}

std::unique_ptr<QMenu> BuildButtonMenu(int id)
{
    // The items are copied under the lock and the menu is built after it is released, so a
    // registration meanwhile cannot change the list being walked.
    std::vector<CMenuItemDef> items;
    {
        StringMenuTables& tables = TheStringMenuTables();
        std::lock_guard lock(tables.mutex);
        auto it = tables.menus.find(id);
        if (it == tables.menus.end())
            return nullptr;
        items = it->second;
    }
    auto menu = std::make_unique<QMenu>();
    AddItems(*menu, items);
    return menu;
}
