// The dialog layer under every window: data exchange in its order and with
// its messages, notifications for user changes only, the up-down control,
// the typing limit, unknown ids.
#include "common/DataExchange.h"
#include "common/Dialog.h"
#include "common/TextLimit.h"
#include "common/ScrollCodes.h"
#include "platform/UserException.h"
#include "support/DecimalCommaLocale.h"
#include "support/TestContext.h"
#include "support/UnknownIdWatch.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tests the dialog layer with a small made-up dialog. Create loads the members of CExchangeDlg
// into the controls, and OK runs the same DoDataExchange the other way; a refused value shows a
// message and leaves the dialog open. The dialog's handlers only count or record, which lets a
// test tell a change made by the program from one made by the user. An expected message has to be
// queued before the click that raises it. Further templates serve the naming of controls in
// messages and the labels that follow a hidden control.
enum : int {
    kTemplate = 9000,
    kCount = 3001,
    kRatio = 3002,
    kName = 3003,
    kEnable = 3004,
    kModeA = 3005,
    kModeB = 3006,
    kModeC = 3007,
    kChoice = 3008,
    kLevel = 3009,
    kSpinEdit = 3010,
    kSpin = 3011,
    kFrame = 3012,
    kOther = 3013,
};

// The radio buttons stand in the frame through .group, and their row counts inside it, which is
// why it is 0 again. kSpin is tied to kSpinEdit as its buddy, so its position appears in that box.
// kOther is there to show that a hidden control stays hidden.
const CDialogTemplate kTestTemplate = {
    kTemplate,
    "Data Exchange",
    {
        {.id = kCount, .kind = CtlKind::Edit, .row = 0},
        {.id = kRatio, .kind = CtlKind::Edit, .row = 0},
        {.id = kName, .kind = CtlKind::Edit, .row = 1},
        {.id = kEnable, .kind = CtlKind::CheckBox, .caption = "&Enable", .row = 1},
        {.id = kFrame, .kind = CtlKind::GroupBox, .caption = "Mode", .row = 2},
        {.id = kModeA, .kind = CtlKind::Radio, .caption = "A", .flags = kGroup, .row = 0, .group = kFrame},
        {.id = kModeB, .kind = CtlKind::Radio, .caption = "B", .row = 0, .group = kFrame},
        {.id = kModeC, .kind = CtlKind::Radio, .caption = "C", .row = 0, .group = kFrame},
        {.id = kChoice, .kind = CtlKind::ComboBox, .flags = kDropList | kGroup, .row = 3, .items = {"one", "two", "three"}},
        {.id = kLevel, .kind = CtlKind::Slider, .row = 4},
        {.id = kSpinEdit, .kind = CtlKind::Edit, .row = 5},
        {.id = kSpin, .kind = CtlKind::UpDown, .flags = kVertical, .row = 5, .buddy = kSpinEdit},
        {.id = kOther, .kind = CtlKind::Edit, .flags = kHidden, .row = 6},
        {.id = IDOK, .kind = CtlKind::PushButton, .caption = "OK", .flags = kDefault, .row = kButtonRow},
        {.id = IDCANCEL, .kind = CtlKind::PushButton, .caption = "Cancel", .row = kButtonRow},
    },
};

// The dialog under test: one member for each exchanged control, plus counters for the
// notifications.
class CExchangeDlg : public CDialog {
public:
    CExchangeDlg() : CDialog(kTestTemplate)
    {
        // The handlers are in place before Create, so a notification sent while loading would be
        // counted as well.
        OnSelChange(kChoice, [this] { ++selChanges; });
        OnEditChange(kName, [this] { ++nameChanges; });
        OnScroll(kLevel, [this](int code, int pos) { scrolls.emplace_back(code, pos); });
        OnScroll(kSpin, [this](int code, int pos) { scrolls.emplace_back(code, pos); });
    }
    using CDialog::UpdateData;

    // The starting values pass their own checks and are told apart easily from an empty control: 5
    // lies in 1 to 10, 0.5 in 0 to 1, and "abc" has 3 of the 4 characters allowed.
    int count = 5;
    double ratio = 0.5;
    std::string name = "abc";
    int enable = 1;
    int mode = 1;
    int choice = 2;
    int level = 30;
    int selChanges = 0;
    int nameChanges = 0;
    // Code and position of each scroll notification in order of arrival. The slider and the
    // up-down share the list, so a test should move only one of them before comparing it.
    std::vector<std::pair<int, int>> scrolls;

protected:
    bool OnInitDialog() override
    {
        // The ranges are set before the base class goes on, so the slider can take the 30 when the
        // members are loaded.
        SetRange(kLevel, 0, 100);
        SetRange(kSpin, 0, 10);
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // One function serves both directions. Each check stands right after the transfer of its
        // value, and the first failure ends the exchange, so this order decides which message the
        // user sees when several values are bad.
        DDX_Text(pDX, kCount, count);
        DDV_MinMaxInt(pDX, count, 1, 10);
        DDX_Text(pDX, kRatio, ratio);
        DDV_MinMaxDouble(pDX, ratio, 0.0, 1.0);
        DDX_Text(pDX, kName, name);
        // The same limit of 4 is what TextLimit reports for this box.
        DDV_MaxChars(pDX, name, 4);
        DDX_Check(pDX, kEnable, enable);
        // Only the first radio button is named; mode is the zero-based place of the checked one,
        // so 1 stands for kModeB.
        DDX_Radio(pDX, kModeA, mode);
        DDX_CBIndex(pDX, kChoice, choice);
        DDX_Slider(pDX, kLevel, level);
    }
};

class DialogFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { dlg.Create(); }
    void TearDown() override { test.ExpectScriptDone(); }
    // Declared before the dialog, so the context exists when the dialog is built and outlives it.
    CTestContext test;
    CExchangeDlg dlg;
};

} // namespace

TEST_F(DialogFrameworkTest, LoadingPutsMembersIntoControls)
{
    EXPECT_EQ(dlg.GetWindowText(), "Data Exchange");
    EXPECT_EQ(dlg.GetDlgItemText(kCount), "5");
    EXPECT_EQ(dlg.GetDlgItemText(kRatio), "0.5");
    EXPECT_EQ(dlg.GetDlgItemText(kName), "abc");
    EXPECT_EQ(dlg.IsDlgButtonChecked(kEnable), 1);
    EXPECT_EQ(dlg.GetCheckedRadioButton(kModeA, kModeC), kModeB);
    EXPECT_EQ(dlg.GetCurSel(kChoice), 2);
    EXPECT_EQ(dlg.GetPos(kLevel), 30);
    EXPECT_FALSE(dlg.IsDlgItemVisible(kOther));
    // Loading sends no user notifications for lists and sliders.
    EXPECT_EQ(dlg.selChanges, 0);
    EXPECT_TRUE(dlg.scrolls.empty());
}

TEST_F(DialogFrameworkTest, OkSavesEveryControlInOrder)
{
    dlg.TypeText(kCount, "7");
    dlg.TypeText(kRatio, "0.25");
    dlg.TypeText(kName, "wxyz");
    // The box starts ticked, so one click clears it and enable is saved as 0.
    dlg.ClickItem(kEnable);
    dlg.ClickItem(kModeC);
    dlg.ChooseItem(kChoice, 0);
    dlg.DragSlider(kLevel, 80);
    dlg.ClickItem(IDOK);
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.GetModalResult(), IDOK);
    EXPECT_EQ(dlg.count, 7);
    EXPECT_DOUBLE_EQ(dlg.ratio, 0.25);
    EXPECT_EQ(dlg.name, "wxyz");
    EXPECT_EQ(dlg.enable, 0);
    EXPECT_EQ(dlg.mode, 2);
    EXPECT_EQ(dlg.choice, 0);
    EXPECT_EQ(dlg.level, 80);
}

// Numbers are written and read with a point whatever the locale says. A comma is refused with a
// hint and not read as a decimal mark.
TEST_F(DialogFrameworkTest, ANumberKeepsItsDecimalPointUnderADecimalCommaLocale)
{
    const CDecimalCommaLocale german;
    // Without the locale actually in force the rest of the test would pass without proving
    // anything.
    ASSERT_TRUE(german.IsSet());
    // SetUp loaded the controls before the locale was changed, so they are loaded again to see how
    // a number is written under it.
    dlg.UpdateData(false);
    EXPECT_EQ(dlg.GetDlgItemText(kRatio), "0.5");
    // The desktop's comma is told to be a point.
    dlg.TypeText(kRatio, "0,25");
    test.ui.AnswerMessage();
    dlg.ClickItem(IDOK);
    EXPECT_FALSE(dlg.HasEnded());
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Please enter a number. The decimal mark is a point: 0.25, not 0,25.");
    // The refused dialog is still open, so the value can be corrected there and OK pressed again.
    dlg.TypeText(kRatio, "0.25");
    dlg.ClickItem(IDOK);
    EXPECT_EQ(dlg.GetModalResult(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.ratio, 0.25);
}

// A message names the box it is about: the label before it in its row, or
// else the frame that holds it.
TEST_F(DialogFrameworkTest, AMessageNamesTheBoxByItsLabelOrItsFrame)
{
    // Each row sets up one case: a label before an edit box, a box in a frame without a label of
    // its own, and two boxes after one label.
    const CDialogTemplate labelled = {
        kTemplate + 1,
        "Labelled",
        {
            {.kind = CtlKind::Static, .caption = "&Loop\nCount:", .row = 0},
            {.id = kCount, .kind = CtlKind::Edit, .row = 0},
            {.id = kSpin, .kind = CtlKind::UpDown, .row = 0, .buddy = kCount},
            {.kind = CtlKind::Static, .caption = "(1 - 10)", .row = 0},
            {.id = kFrame, .kind = CtlKind::GroupBox, .caption = "Gain", .row = 1},
            {.id = kRatio, .kind = CtlKind::Edit, .row = 0, .group = kFrame},
            {.id = kLevel, .kind = CtlKind::Static, .caption = "placeholder", .row = 2},
            {.id = kName, .kind = CtlKind::Edit, .row = 2},
            {.id = kSpinEdit, .kind = CtlKind::Edit, .row = 2},
            {.id = IDOK, .kind = CtlKind::PushButton, .caption = "OK", .row = kButtonRow},
        },
    };
    CDialog labelledDlg(labelled);
    labelledDlg.Create();
    // Changed after Create, so the name must come from the label as it stands and not from the
    // template's caption.
    labelledDlg.SetDlgItemText(kLevel, "Named at run time");
    // "&Loop\nCount:" loses its shortcut mark and its colon, and the line break becomes a space.
    EXPECT_EQ(ControlName(labelledDlg, kCount), "Loop Count");
    EXPECT_EQ(ControlName(labelledDlg, kRatio), "Gain");
    EXPECT_EQ(ControlName(labelledDlg, kName), "Named at run time");
    EXPECT_EQ(ControlName(labelledDlg, kSpinEdit), "") << "the label before it is the other box's";
    EXPECT_EQ(ControlName(labelledDlg, IDOK), "");
}

// Covers the kinds of refusal for whole numbers and fractions. "0,5" would be a number with a
// point in place of the comma, so it gets the hint with both spellings; "0,5,1" would not, so it
// gets the plain message.
TEST_F(DialogFrameworkTest, TheFirstBadValueStopsTheExchangeWithItsMessage)
{
    const struct {
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {kCount, "x7", "Please enter an integer."},
        {kCount, "", "Please enter an integer."},
        {kCount, "11", "Please enter an integer between 1 and 10."},
        {kRatio, "half", "Please enter a number."},
        {kRatio, "1.5", "Please enter a number between 0 and 1."},
        {kRatio, "0,5", "Please enter a number. The decimal mark is a point: 0.5, not 0,5."},
        {kRatio, "0,5,1", "Please enter a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A refused dialog keeps its bad text, so each case starts with a new one.
        CExchangeDlg fresh;
        fresh.Create();
        fresh.SetDlgItemText(c.id, c.text);
        fresh.SetDlgItemText(kName, "toolong"); // also bad, but later in the order
        // Just one answer is queued, as only the first bad value may raise a message.
        test.ui.AnswerMessage();
        fresh.ClickItem(IDOK);
        EXPECT_FALSE(fresh.HasEnded());
        EXPECT_EQ(test.ui.ShownSoFar().back().text, c.message);
        EXPECT_EQ(test.ui.ShownSoFar().back().icon, MsgIcon::Exclamation);
        EXPECT_EQ(fresh.name, "abc"); // the exchange stopped before the name
    }
}

// A box's width cuts nothing: keys typed past it, or a longer text pasted,
// stand as typed, and the exchange that takes the value refuses it.
TEST_F(DialogFrameworkTest, TextPastABoxsWidthStandsAsTypedAndIsRefusedWhenTaken)
{
    auto* edit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(kName));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TextLimit(dlg, kName), 4);
    // With the loaded "abc" selected, the first key replaces it; otherwise the typed letters would
    // be added to it.
    edit->selectAll();
    QTest::keyClicks(edit, "abcdefg");
    EXPECT_EQ(dlg.GetDlgItemText(kName), "abcdefg");
    dlg.TypeText(kName, "pasted");
    EXPECT_EQ(dlg.GetDlgItemText(kName), "pasted");
    test.ui.AnswerMessage();
    dlg.ClickItem(IDOK);
    EXPECT_EQ(test.ui.ShownSoFar().back().text, "Please enter no more than 4 characters.");
    EXPECT_FALSE(dlg.HasEnded());
    // Exactly 4 characters is still allowed.
    dlg.TypeText(kName, "wxyz");
    dlg.ClickItem(IDOK);
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.name, "wxyz");
}

// Setters called by the program stay silent, while the calls that act for the user notify.
TEST_F(DialogFrameworkTest, NotificationsComeFromUserChangesOnly)
{
    dlg.SetCurSel(kChoice, 1);
    dlg.SetPos(kLevel, 50);
    EXPECT_EQ(dlg.selChanges, 0);
    EXPECT_TRUE(dlg.scrolls.empty());
    // Entry 1 is already selected by SetCurSel above, yet the user's choice of it still counts as
    // one notification.
    dlg.ChooseItem(kChoice, 1);
    EXPECT_EQ(dlg.selChanges, 1);

    // Counted from here, because loading the dialog may already have changed the name box.
    const int before = dlg.nameChanges;
    dlg.SetDlgItemText(kName, "abc"); // the same text: nothing changed
    EXPECT_EQ(dlg.nameChanges, before);
    dlg.TypeText(kName, "ab");
    // Two characters are typed but only one change is reported, as TypeText replaces the text in
    // one go.
    EXPECT_EQ(dlg.nameChanges, before + 1);

    dlg.DragSlider(kLevel, 70);
    // A drag reports tracking, then the final position, then the end, each with the position
    // reached.
    EXPECT_EQ(dlg.scrolls, (std::vector<std::pair<int, int>>{
                               {SB_THUMBTRACK, 70}, {SB_THUMBPOSITION, 70}, {SB_ENDSCROLL, 70}}));
}

// The range is 0 to 10, so a step from 9 reaches the top and a further one neither moves nor wraps
// round. The buddy box follows both SetPos and the steps.
TEST_F(DialogFrameworkTest, UpDownStepsItsBuddyAndNotifies)
{
    dlg.SetPos(kSpin, 9);
    EXPECT_EQ(dlg.GetDlgItemText(kSpinEdit), "9");
    dlg.StepUpDown(kSpin, +1);
    EXPECT_EQ(dlg.GetPos(kSpin), 10);
    EXPECT_EQ(dlg.GetDlgItemText(kSpinEdit), "10");
    // Only the step is in the list, so SetPos sent nothing. Unlike a slider drag, a step has no
    // tracking code.
    EXPECT_EQ(dlg.scrolls, (std::vector<std::pair<int, int>>{{SB_THUMBPOSITION, 10}, {SB_ENDSCROLL, 10}}));
    dlg.StepUpDown(kSpin, +1); // at the top: no move, no notification
    EXPECT_EQ(dlg.scrolls.size(), 2u);
    dlg.StepUpDown(kSpin, -1);
    EXPECT_EQ(dlg.GetPos(kSpin), 9);
}

TEST_F(DialogFrameworkTest, RadioButtonsAndChecksByProgram)
{
    dlg.CheckRadioButton(kModeA, kModeC, kModeA);
    EXPECT_EQ(dlg.GetCheckedRadioButton(kModeA, kModeC), kModeA);
    dlg.CheckDlgButton(kModeA, 0);
    // 0 means that no button of the range is checked, a state the program can set but a user's
    // click can't.
    EXPECT_EQ(dlg.GetCheckedRadioButton(kModeA, kModeC), 0);
}

// A wrong id does no harm to the caller: setters do nothing, and getters give an empty text, null
// or -1. It is noted for the watch once, although six calls used it.
TEST_F(DialogFrameworkTest, UnknownIdsAreIgnored)
{
    CUnknownIdWatch watch;
    dlg.SetDlgItemText(4242, "x");
    dlg.EnableDlgItem(4242, false);
    dlg.ClickItem(4242);
    EXPECT_EQ(dlg.GetDlgItemText(4242), "");
    EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
    EXPECT_EQ(dlg.GetCurSel(4242), -1);
    EXPECT_EQ(watch.Seen(), std::vector<std::string>{"dialog: 4242"}); // told once
}

TEST_F(DialogFrameworkTest, EscapeAndCloseBoxCancel)
{
    dlg.PressEscape();
    EXPECT_EQ(dlg.GetModalResult(), IDCANCEL);

    // The first dialog has already ended, so the close box needs a dialog of its own.
    CExchangeDlg closed;
    closed.Create();
    closed.Window()->close();
    EXPECT_TRUE(closed.HasEnded());
    EXPECT_EQ(closed.GetModalResult(), IDCANCEL);
}

// Without a queued answer DoModal throws CUnscriptedModal, so a forgotten answer fails the test at
// once where waiting for a user would block the run. The same dialog can be run again afterwards.
TEST_F(DialogFrameworkTest, AModalNobodyAnsweredFailsInsteadOfHanging)
{
    CExchangeDlg unanswered;
    EXPECT_THROW(unanswered.DoModal(), CUnscriptedModal);
    ASSERT_EQ(test.ui.TakeUnscripted().size(), 1u);
    test.ui.AnswerModal(kTemplate, IDCANCEL);
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    EXPECT_FALSE(unanswered.IsCreated()); // no window without an action
}

namespace {

// A hidden label without an id names the control that follows it on its
// row; the code can only show the control, so the label goes with it.
enum : int { kCaptioned = 3101, kLoose = 3102, kNamed = 3103, kNamedLabel = 3104 };

// Row 0 pairs a label without an id with a button. The other rows are the exceptions: a label
// alone on its row, an edit box alone on the next, and a label that has its own id.
const CDialogTemplate kCaptionTemplate = {
    kTemplate + 1,
    "Captions",
    {
        {.kind = CtlKind::Static, .caption = "Skip Head Switch", .flags = kHidden, .row = 0},
        {.id = kCaptioned, .kind = CtlKind::PushButton, .caption = "Disabled", .flags = kHidden, .row = 0},
        {.kind = CtlKind::Static, .caption = "Stands alone", .flags = kHidden, .row = 1},
        {.id = kLoose, .kind = CtlKind::Edit, .flags = kHidden, .row = 2},
        {.id = kNamedLabel, .kind = CtlKind::Static, .caption = "Own id", .flags = kHidden, .row = 3},
        {.id = kNamed, .kind = CtlKind::Edit, .flags = kHidden, .row = 3},
    },
};

// Finds a label by its exact text, since one without an id can't be fetched with GetDlgItem.
// Returns the first match, or null if there is none.
QWidget* LabelWithText(CDialog& dlg, const char* text)
{
    for (auto* label : dlg.Window()->findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

} // namespace

TEST(DialogCaptionTest, AHiddenLabelWithoutIdShowsAndHidesWithTheControlBesideIt)
{
    CTestContext test;
    CDialog dlg(kCaptionTemplate);
    dlg.Create();
    QWidget* caption = LabelWithText(dlg, "Skip Head Switch");
    QWidget* alone = LabelWithText(dlg, "Stands alone");
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(alone, nullptr);
    // isHidden tells the label's own state, whether or not the window around it is on the screen.
    EXPECT_TRUE(caption->isHidden());

    dlg.ShowDlgItem(kCaptioned, true);
    EXPECT_FALSE(caption->isHidden());
    dlg.ShowDlgItem(kCaptioned, false);
    EXPECT_TRUE(caption->isHidden());

    // A label on a row of its own, and a label the code addresses by its
    // own id, are left to the code.
    dlg.ShowDlgItem(kLoose, true);
    // This label stands on the same row as its control, so only its own id keeps it from
    // following.
    dlg.ShowDlgItem(kNamed, true);
    EXPECT_TRUE(alone->isHidden());
    EXPECT_FALSE(dlg.IsDlgItemVisible(kNamedLabel));
}
