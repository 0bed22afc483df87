/*
 * Builds the main menu as a tree of plain CMenuEntry values, with no window or menu objects
 * involved. Small helpers make the items, separators and popups, two more make the runs of device
 * and window items, and Build nests them in display order. MainMenuResource builds the tree once
 * and shares it read-only.
 */
#include "res/MainMenu.h"

#include "res/MenuIds.h"

#include <string>

namespace {

using Kind = CMenuEntry::Kind;

// Entries keep only the caption pointer, so a caption must outlive the menu. The string literals
// used here do.
CMenuEntry Item(const char* caption, int id)
{
    return {Kind::Item, caption, id, {}};
}

CMenuEntry Separator()
{
    return {Kind::Separator, "", 0, {}};
}

// Takes the children by value and moves them into the entry. A popup's command id is 0, as is a
// separator's, so kind must be checked before commandId is used.
CMenuEntry Popup(const char* caption, std::vector<CMenuEntry> children)
{
    return {Kind::Popup, caption, 0, std::move(children)};
}

// Dev0 .. Dev11 with the given commands; the captions are renamed after the
// devices at start-up.
std::vector<CMenuEntry> DeviceItems(const int (&ids)[kDeviceSlotCount])
{
    // The parameter is a reference to an array of exactly kDeviceSlotCount ids, so a table of
    // another length does not compile. The ids are read from the table because some have a gap: in
    // ID_REGMAP_DEV, Dev9 is 32791 but Dev10 is 32818.
    static const char* const kCaptions[kDeviceSlotCount] = {"Dev0", "Dev1", "Dev2", "Dev3", "Dev4",  "Dev5",
                                                            "Dev6", "Dev7", "Dev8", "Dev9", "Dev10", "Dev11"};
    std::vector<CMenuEntry> items;
    for (int i = 0; i < kDeviceSlotCount; ++i)
        items.push_back(Item(kCaptions[i], ids[i]));
    return items;
}

std::vector<CMenuEntry> WindowItems()
{
    static const char* const kCaptions[kWindowListCapacity] = {
        "Win0", "Win1", "Win2",  "Win3",  "Win4",  "Win5",  "Win6",  "Win7",
        "Win8", "Win9", "Win10", "Win11", "Win12", "Win13", "Win14", "Win15"};
    std::vector<CMenuEntry> items;
    // Unlike the device commands, these ids are computed, so the whole range from ID_WINDOW_FIRST
    // must stay free for them: Win0 is 32840 and Win15 is 32855.
    for (int i = 0; i < kWindowListCapacity; ++i)
        items.push_back(Item(kCaptions[i], ID_WINDOW_FIRST + i));
    return items;
}

std::vector<CMenuEntry> Build()
{
    return {
        Popup("&File", {Item("New Settings File", ID_FILE_NEW_SETTINGS),
                        Item("Open Settings File...", ID_FILE_OPEN_SETTINGS),
                        Item("Save Settings File As...", ID_FILE_SAVE_SETTINGS_AS),
                        Item("Append Current Settings...", ID_FILE_APPEND_SETTINGS), Separator(),
                        Item("Recent File", ID_FILE_MRU_FILE1), Separator(), Item("Exit", ID_APP_EXIT)}),
        Popup("&Edit", {Popup("Register Map...", DeviceItems(ID_REGMAP_DEV)),
                        Popup("Property Sheets...", DeviceItems(ID_PROPSHEET_DEV))}),
        Popup("&View", {Item("Toolbar", ID_VIEW_TOOLBAR), Item("Status Bar", ID_VIEW_STATUS_BAR)}),
        Popup("&Tools", {Item("System Initialization", ID_TOOLS_SYSTEM_INIT),
                         Item("Real-Time Polling", ID_TOOLS_REAL_TIME_POLLING),
                         Popup("TV Tuner Control", {Item("NTSC CATV", ID_TOOLS_TUNER_NTSC_CATV),
                                                    Item("PAL CATV", ID_TOOLS_TUNER_PAL_CATV)}),
                         Separator(),
                         Popup("Multi-byte I2C Transfers...", DeviceItems(ID_MULTIBYTE_DEV)),
                         Item("Set I2C Bit Rate", ID_TOOLS_SET_I2C_BIT_RATE),
                         Item("Run System I2C Test", ID_TOOLS_RUN_SYSTEM_I2C_TEST),
                         Popup("Run Continuous I2C Test", DeviceItems(ID_CONT_I2C_TEST_DEV)),
                         Separator(),
                         Item("Read VBI FIFO", ID_TOOLS_READ_VBI_FIFO),
                         Item("Capture Live VBI Data ", ID_TOOLS_CAPTURE_LIVE_VBI)}),
        Popup("&Window", WindowItems()),
        Popup("&Help", {Item("About Lumbra...", ID_APP_ABOUT)}),
    };
}

} // namespace

const std::vector<CMenuEntry>& MainMenuResource()
{
    // Built on the first call and kept until the program ends, so references into it stay valid.
    // As it is const, changed captions have to be kept elsewhere.
    static const std::vector<CMenuEntry> menu = Build();
    return menu;
}
