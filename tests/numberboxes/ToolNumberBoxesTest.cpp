// Every number box of every window that the menus open, and of every window
// that a button of such a window opens in turn: a decimal comma, letters, a
// number out of any range and an empty text, each typed into the box and
// taken by each button of its window, bring at most one message per click,
// and that message names the box; or the box keeps what was typed. The
// windows and their boxes are found by walking the menus and each window's
// controls, so a window added later is walked too.
#include "common/Dialog.h"
#include "common/TextLimit.h"
#include "common/DialogTemplate.h"
#include "device/DeviceManager.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/ConfiguredChips.h"
#include "support/ChipStartFixture.h"
#include "numberboxes/BoxKeys.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kToolMistypes[] = {"1,5", "abc", "99999", ""};

class ToolNumberBoxesTest : public ChipStartTest, public ::testing::WithParamInterface<ConfiguredChip> {
protected:
    // Every question after the start gets its default answer.
    void StartWith(const ConfiguredChip& chip)
    {
        ChipStartTest::StartWith(chip);
        test.ui.AnswerTheRestByDefault();
    }

    // Every command of the menus that could open a window: not the end of
    // the program, not the window list (it activates what is open).
    std::vector<int> MenuCommands() const
    {
        std::vector<int> commands;
        std::vector<QMenu*> menus;
        for (int position = CMainFrame::kFile; position <= CMainFrame::kHelp; ++position)
            if (QMenu* menu = frame.MenuAt(position))
                menus.push_back(menu);
        while (!menus.empty()) {
            QMenu* menu = menus.back();
            menus.pop_back();
            for (QAction* item : menu->actions()) {
                if (item->menu()) {
                    menus.push_back(item->menu());
                    continue;
                }
                const int command = item->data().toInt();
                // The property sheets' pages are walked page by page elsewhere.
                if (std::find(std::begin(ID_PROPSHEET_DEV), std::end(ID_PROPSHEET_DEV), command) !=
                    std::end(ID_PROPSHEET_DEV))
                    continue;
                if (item->isSeparator() || command == 0 || command == ID_APP_EXIT ||
                    (command >= ID_WINDOW_FIRST && command < ID_WINDOW_FIRST + kWindowListCapacity))
                    continue;
                commands.push_back(command);
            }
        }
        return commands;
    }

    std::vector<QWidget*> OpenWindows()
    {
        std::vector<QWidget*> windows;
        for (int i = 0; i < frame.GetWindowList().GetCount(); ++i)
            windows.push_back(frame.GetWindowList().GetWindow(i));
        return windows;
    }

    // The dialogs of a window: itself and those built inside it (pages).
    static std::vector<CDialog*> DialogsOf(QWidget* window)
    {
        std::vector<CDialog*> dialogs;
        if (CDialog* own = CDialog::FromWindow(window))
            dialogs.push_back(own);
        for (QDialog* inner : window->findChildren<QDialog*>())
            if (CDialog* dialog = CDialog::FromWindow(inner))
                dialogs.push_back(dialog);
        return dialogs;
    }

    static QLineEdit* Box(CDialog& d, int id)
    {
        auto* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(id));
        return edit && edit->isVisibleTo(d.Window()) && edit->isEnabled() && !edit->isReadOnly() ? edit : nullptr;
    }

    static std::vector<int> BoxIds(CDialog& d)
    {
        std::vector<int> ids;
        for (const CControlDef& control : d.Template().controls)
            if (control.kind == CtlKind::Edit && Box(d, control.id))
                ids.push_back(control.id);
        return ids;
    }

    static std::vector<int> ButtonIds(CDialog& d)
    {
        std::vector<int> ids;
        for (const CControlDef& control : d.Template().controls)
            if (control.kind == CtlKind::PushButton && control.id != IDCANCEL && control.id != IDOK)
                if (QWidget* button = d.GetDlgItem(control.id);
                    button && button->isVisibleTo(d.Window()) && button->isEnabled())
                    ids.push_back(control.id);
        return ids;
    }

    std::vector<std::string> MessagesSince(size_t told) const
    {
        std::vector<std::string> messages;
        const auto shown = test.ui.ShownSoFar();
        for (size_t i = told; i < shown.size(); ++i)
            if (shown[i].kind == CScriptedUiServices::Kind::Message)
                messages.push_back(shown[i].text);
        return messages;
    }

    static void ExpectNamedOnce(const std::vector<std::string>& messages, const std::string& name)
    {
        EXPECT_LE(messages.size(), 1u) << testing::PrintToString(messages);
        for (const std::string& message : messages)
            EXPECT_TRUE(!name.empty() && message.find(name) != std::string::npos) << message;
    }

    // The box keeps the text typed; or, in the register editors, shows the
    // hex number typed as they take it: an empty box as 0, a base address
    // as the start of the row of 16 it lies in.
    static bool KeepsWhatWasTyped(const QString& shown, const QString& typed)
    {
        if (shown.trimmed().compare(typed.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
        bool shownHex = false;
        bool typedHex = typed.trimmed().isEmpty();
        const qulonglong shownValue = shown.trimmed().toULongLong(&shownHex, 16);
        const qulonglong typedValue = typedHex ? 0 : typed.trimmed().toULongLong(&typedHex, 16);
        return shownHex && typedHex && (shownValue == typedValue || shownValue == (typedValue & ~0xFull));
    }

    // Each mistake typed into each box of the dialog, then taken by each
    // of its buttons that opens no window; the box's text put back after.
    // A button that fills the box itself (a read, a page turned) may show
    // there what it shows after a click with the box as it was.
    void WalkBoxes(CDialog& d, const std::set<int>& opening)
    {
        SCOPED_TRACE(d.GetWindowText());
        box_keys::ExpectNamesTellBoxesApart(d, BoxIds(d));
        // A digit typed and taken back is told nothing.
        for (const int id : BoxIds(d)) {
            SCOPED_TRACE("box " + std::to_string(id) + " \"" + d.BoxName(id) + "\"");
            const QString original = Box(d, id)->text();
            const size_t told = test.ui.ShownSoFar().size();
            box_keys::TypeAndTakeBackADigit(*Box(d, id));
            EXPECT_EQ(MessagesSince(told), std::vector<std::string>{});
            if (d.IsCreated() && Box(d, id))
                d.SetDlgItemText(id, original.toStdString());
        }
        for (const int id : BoxIds(d)) {
            const std::string name = d.BoxName(id);
            SCOPED_TRACE("box " + std::to_string(id) + " \"" + name + "\"");
            const QString original = Box(d, id)->text();
            std::vector<std::string> mistypes(std::begin(kToolMistypes), std::end(kToolMistypes));
            if (const int width = TextLimit(d, id); width > 0)
                mistypes.push_back(std::string(static_cast<size_t>(width) + 1, '9')); // one past its width
            for (const std::string& mistype : mistypes) {
                SCOPED_TRACE("typed \"" + mistype + "\"");
                // The buttons the typed text enables (Write once there is
                // an address) as well.
                auto buttons = ButtonIds(d);
                d.TypeText(id, mistype);
                for (const int button : ButtonIds(d))
                    if (std::find(buttons.begin(), buttons.end(), button) == buttons.end())
                        buttons.push_back(button);
                d.SetDlgItemText(id, original.toStdString());
                for (const int button : buttons) {
                    if (opening.count(button) || !d.IsCreated() || !Box(d, id))
                        continue;
                    SCOPED_TRACE("clicked " + std::to_string(button));
                    // What the button tells with the box as it was is not
                    // about the box.
                    d.SetDlgItemText(id, original.toStdString());
                    size_t told = test.ui.ShownSoFar().size();
                    d.ClickItem(button);
                    const auto usual = MessagesSince(told);
                    if (!d.IsCreated() || !Box(d, id))
                        continue;
                    // A button that fills the box itself (a read, a page
                    // turned) replaces what is typed.
                    const QString filled = Box(d, id)->text();
                    // A cell of a grid is named by the row the click showed.
                    const std::string shownName = d.BoxName(id);
                    // Typing and clicking are two gestures: each tells at
                    // most once, naming the box.
                    told = test.ui.ShownSoFar().size();
                    box_keys::TypeKeys(*Box(d, id), mistype);
                    const auto whileTyping = MessagesSince(told);
                    ExpectNamedOnce(whileTyping, shownName);
                    if (!d.IsCreated() || !Box(d, id))
                        continue;
                    const QString typed = Box(d, id)->text();
                    if (whileTyping.empty()) {
                        EXPECT_EQ(typed.toStdString(), mistype) << "the box cut or changed what was typed";
                    }
                    told = test.ui.ShownSoFar().size();
                    d.ClickItem(button);
                    auto messages = MessagesSince(told);
                    if (messages == usual)
                        messages.clear();
                    ExpectNamedOnce(messages, shownName);
                    QLineEdit* box = messages.empty() && d.IsCreated() ? Box(d, id) : nullptr;
                    if (box) {
                        EXPECT_TRUE(filled != original || box->text() == filled ||
                                    KeepsWhatWasTyped(box->text(), typed))
                            << "shows \"" << box->text().toStdString() << "\"";
                    }
                }
                if (d.IsCreated() && Box(d, id))
                    d.SetDlgItemText(id, original.toStdString());
            }
        }
    }

};

TEST_P(ToolNumberBoxesTest, EveryBoxRefusesByNameOrKeepsWhatWasTyped)
{
    StartWith(GetParam());
    std::set<int> walkedTemplates;
    for (const int command : MenuCommands()) {
        SCOPED_TRACE("command " + std::to_string(command));
        const auto before = OpenWindows();
        const size_t told = test.ui.ShownSoFar().size();
        frame.OnCommand(command);
        // A modal dialog it opened: opened again and walked while it runs.
        std::set<int> modals;
        const auto shown = test.ui.ShownSoFar();
        for (size_t i = told; i < shown.size(); ++i)
            if (shown[i].kind == CScriptedUiServices::Kind::Modal && !walkedTemplates.count(shown[i].templateId))
                modals.insert(shown[i].templateId);
        for (const int modal : modals) {
            walkedTemplates.insert(modal);
            test.ui.AnswerModal(modal, IDCANCEL, [this](CDialog& d) { WalkBoxes(d, {}); });
            frame.OnCommand(command);
        }
        // The windows it opened, and those their buttons open.
        std::vector<QWidget*> pending;
        for (QWidget* window : OpenWindows())
            if (std::find(before.begin(), before.end(), window) == before.end())
                pending.push_back(window);
        while (!pending.empty()) {
            QWidget* window = pending.back();
            pending.pop_back();
            for (CDialog* d : DialogsOf(window)) {
                if (walkedTemplates.count(d->GetTemplateId()))
                    continue;
                walkedTemplates.insert(d->GetTemplateId());
                std::set<int> opening;
                for (const int button : ButtonIds(*d)) {
                    const auto open = OpenWindows();
                    d->ClickItem(button);
                    for (QWidget* next : OpenWindows())
                        if (std::find(open.begin(), open.end(), next) == open.end()) {
                            opening.insert(button);
                            pending.push_back(next);
                        }
                }
                WalkBoxes(*d, opening);
            }
        }
    }
}

const ConfiguredChip kToolWalkChips[] = {
    {"QMD6634", IDC_CONFIG_DECODER_LIST, 5},
    {"QMD2281", IDC_CONFIG_DECODER_LIST, 7},
};

INSTANTIATE_TEST_SUITE_P(ToolWindows, ToolNumberBoxesTest, ::testing::ValuesIn(kToolWalkChips),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
