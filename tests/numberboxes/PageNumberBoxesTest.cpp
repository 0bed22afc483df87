// Every number box of every property page of every chip: a decimal comma,
// letters, a number out of any range and an empty text, each typed into the
// box and applied, are refused with a message that names the box, or the
// chip takes what was typed and shows it when read again. Nothing typed is
// written as some other number in silence.
#include "common/DialogTemplate.h"
#include "common/TextLimit.h"
#include "common/NumberText.h"
#include "device/DeviceManager.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/MenuIds.h"
#include "res/RegEditIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/ConfiguredChips.h"
#include "support/ChipStartFixture.h"
#include "numberboxes/BoxKeys.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// The texts a user types by mistake.
constexpr const char* kBoxMistypes[] = {"1,5", "abc", "99999", ""};

std::string TrimmedBoxText(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The chip's reading shows what was typed: the same text, or the same number.
bool ShowsWhatWasTyped(const std::string& shown, const std::string& typed)
{
    if (TrimmedBoxText(shown) == TrimmedBoxText(typed))
        return true;
    double a = 0.0;
    double b = 0.0;
    return ParseWholeNumber(shown, &a) && ParseWholeNumber(typed, &b) && a == b;
}

class PageNumberBoxesTest : public ChipStartTest, public ::testing::WithParamInterface<ConfiguredChip> {
protected:
    // Every question after the start gets its default answer.
    void StartWith(const ConfiguredChip& chip)
    {
        ChipStartTest::StartWith(chip);
        test.ui.AnswerTheRestByDefault();
    }
};

TEST_P(PageNumberBoxesTest, EveryBoxRefusesByNameOrTakesWhatWasTyped)
{
    StartWith(GetParam());
    CMySheet* sheet = OpenChipSheet();
    ASSERT_NE(sheet, nullptr);
    for (DWORD index = 0; index < sheet->GetPageCount(); ++index) {
        sheet->SetActivePage(static_cast<int>(index));
        CMyPage* page = sheet->GetPageByIndex(index);
        ASSERT_NE(page, nullptr);
        SCOPED_TRACE(page->GetCaption());
        std::vector<int> ids;
        for (const CControlDef& control : page->Template().controls)
            if (auto* edit = control.kind == CtlKind::Edit ? qobject_cast<QLineEdit*>(page->GetDlgItem(control.id))
                                                           : nullptr;
                edit && edit->isVisibleTo(sheet->Window()) && edit->isEnabled() && !edit->isReadOnly())
                ids.push_back(control.id);
        page->RefreshFromDevice();
        box_keys::ExpectNamesTellBoxesApart(*page, ids);
        for (const int id : ids) {
            auto* edit = qobject_cast<QLineEdit*>(page->GetDlgItem(id));
            SCOPED_TRACE("box " + std::to_string(id) + " \"" + page->BoxName(id) + "\"");
            const size_t told = test.ui.ShownSoFar().size();
            box_keys::TypeAndTakeBackADigit(*edit);
            EXPECT_EQ(test.ui.ShownSoFar().size(), told) << test.ui.ShownSoFar().back().text;
            page->RefreshFromDevice();
        }
        for (const int id : ids) {
            auto* edit = qobject_cast<QLineEdit*>(page->GetDlgItem(id));
            const std::string name = page->BoxName(id);
            SCOPED_TRACE("box " + std::to_string(id) + " \"" + name + "\"");
            std::vector<std::string> mistypes(std::begin(kBoxMistypes), std::end(kBoxMistypes));
            if (const int width = TextLimit(*page, id); width > 0)
                mistypes.push_back(std::string(static_cast<size_t>(width) + 1, '9')); // one past its width
            for (const std::string& mistype : mistypes) {
                SCOPED_TRACE("typed \"" + mistype + "\"");
                const std::string before = edit->text().toStdString();
                const size_t told = test.ui.ShownSoFar().size();
                box_keys::TypeKeys(*edit, mistype);
                const std::string typed = edit->text().toStdString();
                EXPECT_EQ(typed, mistype) << "the box cut or changed what was typed";
                if (typed == before)
                    continue; // the box took none of it
                sheet->ClickButton(IDC_SHEET_APPLY);
                std::vector<std::string> messages;
                const auto shown = test.ui.ShownSoFar();
                for (size_t i = told; i < shown.size(); ++i)
                    messages.push_back(shown[i].text);
                if (!messages.empty()) {
                    ASSERT_EQ(messages.size(), 1u) << testing::PrintToString(messages);
                    EXPECT_EQ(shown.back().kind, CScriptedUiServices::Kind::Message);
                    EXPECT_FALSE(name.empty()) << messages[0];
                    EXPECT_NE(messages[0].find(name), std::string::npos) << messages[0];
                    page->RefreshFromDevice(); // the page as the chip holds it, for the next text
                    continue;
                }
                page->RefreshFromDevice();
                EXPECT_TRUE(ShowsWhatWasTyped(edit->text().toStdString(), typed))
                    << "shows \"" << edit->text().toStdString() << "\"";
            }
        }
    }
    sheet->ClickButton(IDC_SHEET_CANCEL);
}

INSTANTIATE_TEST_SUITE_P(EveryChip, PageNumberBoxesTest, ::testing::ValuesIn(kChipsWithSheets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
