// The four-channel decoder's selection window, clicked as a user would: its
// toggles and radios choose which decoders of the simulated four-channel
// chip take a write and which one answers a read, at once; Escape and the
// close box put it away and the Window menu brings it back.
#include "chips/SelectDecoderDlg.h"
#include "res/ChipIds.h"
#include "res/MenuIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimQuadDecoder.h"
#include "support/BusFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The write address of the chip; its read address, 0xB9, appears after the repeated start in the
// traces.
constexpr BYTE kQuad = 0xB8;

// Wires a simulated four-channel chip to the bus and leaves the dialog uncreated, so that each
// test opens it itself. Clicks go through real Qt mouse events, and results are checked in the
// dialog, the bus's channel masks and the chip's channels.
class SelectDecoderDlgTest : public BusTest {
protected:
    SelectDecoderDlgTest()
    {
        board.Attach(kQuad, decoder);
        ConfigureQuadDecoder(kQuad);
        frame.ClearWindowMenu(); // as start-up leaves it
    }

    // Null when the id names no button, since qobject_cast passes a null or a wrong type on as
    // null.
    QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id)); }
    // Returns void because ASSERT_NE needs it to. A missing button ends only this helper, and the
    // calling test goes on with its failure recorded.
    void Click(int id) const
    {
        QAbstractButton* button = Button(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Joins the four toggle captions, decoder 1 first, so that one comparison covers the whole
    // row.
    std::string Toggles() const
    {
        std::string texts;
        for (int n = 0; n < kSelectDecoderCount; ++n) {
            if (n != 0)
                texts += ' ';
            texts += dialog.GetDlgItemText(IDC_SELECT_WRITE_ENABLE[n]);
        }
        return texts;
    }

    std::shared_ptr<CSimQuadDecoder> decoder = std::make_shared<CSimQuadDecoder>();
    CMainFrame frame;
    CSelectDecoderDlg dialog;
};

TEST_F(SelectDecoderDlgTest, OpensOnDecoderOneAndEntersTheWindowList)
{
    // Masks unlike the dialog's initial state are set first, so the test fails if opening merely
    // leaves the bus as it was instead of selecting decoder 1 for both.
    bus.SetWriteChannelMask(0x0F);
    bus.SetReadChannelMask(0x08);
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_EQ(dialog.GetWindowText(), "QMD2290: Select Video Decoder");
    EXPECT_EQ(Toggles(), "Enabled Disabled Disabled Disabled");
    EXPECT_TRUE(Button(IDC_SELECT_READ_DECODER[0])->isChecked());
    EXPECT_EQ(bus.GetWriteChannelMask(), 0x01u);
    EXPECT_EQ(bus.GetReadChannelMask(), 0x01u);
    ASSERT_EQ(frame.GetWindowList().GetCount(), 1);
    EXPECT_EQ(frame.GetWindowList().GetTitle(0), "QMD2290: Select Video Decoder");
    EXPECT_EQ(frame.GetWindowList().GetWindow(0), dialog.GetHwnd());
}

TEST_F(SelectDecoderDlgTest, TogglesAndRadiosChooseTheDecodersOfTheNextTransfers)
{
    ASSERT_TRUE(dialog.CreateModeless());
    Click(IDC_SELECT_WRITE_ENABLE[2]); // decoders 1 and 3 take writes
    Click(IDC_SELECT_READ_DECODER[2]); // decoder 3 answers
    EXPECT_EQ(Toggles(), "Enabled Disabled Enabled Disabled");
    // One bit for each decoder, decoder 1 in bit 0: decoders 1 and 3 make 0x05. The read mask
    // holds a single bit, here 0x04.
    EXPECT_EQ(bus.GetWriteChannelMask(), 0x05u);
    EXPECT_EQ(bus.GetReadChannelMask(), 0x04u);
    EXPECT_EQ(Events(), "") << "a click alone sends nothing";

    bus.WriteReg(kQuad, 0x0A, 0x12, true);
    // The selection goes out to 0xFE just ahead of the data, not at the click.
    EXPECT_EQ(Events(), "S B8a FEa 05a P S B8a 0Aa 12a P");
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(decoder->Channel(channel).GetRegister(0x0A), channel == 0 || channel == 2 ? 0x12 : 0x00)
            << "decoder " << channel + 1;

    // Stored past the bus, with a value that no other channel holds, so the byte read back proves
    // which decoder answered.
    decoder->Channel(1).SetRegister(0x0A, 0x22);
    Click(IDC_SELECT_READ_DECODER[1]);
    BYTE value = 0;
    bus.ReadReg(kQuad, 0x0A, &value, true, true);
    EXPECT_EQ(Events(), "S B8a FFa 02a P S B8a 0Aa Sr B9a 22n P");
    EXPECT_EQ(value, 0x22);

    // Each toggle changes its own bit only.
    Click(IDC_SELECT_WRITE_ENABLE[0]);
    // Traced from 0x05: switching decoder 1 off leaves 0x04, decoder 4 on gives 0x0C, and its
    // second click returns to 0x04.
    Click(IDC_SELECT_WRITE_ENABLE[3]);
    EXPECT_EQ(bus.GetWriteChannelMask(), 0x0Cu);
    Click(IDC_SELECT_WRITE_ENABLE[3]);
    EXPECT_EQ(Toggles(), "Disabled Disabled Enabled Disabled");
    EXPECT_EQ(bus.GetWriteChannelMask(), 0x04u);
    // Counted from zero, so 1 is decoder 2.
    EXPECT_EQ(dialog.GetReadDecoder(), 1);
}

TEST_F(SelectDecoderDlgTest, AWriteToTheSelectRegisterItselfIsSentOnce)
{
    ASSERT_TRUE(dialog.CreateModeless());
    // The dialog's mask is now 0x03. If the select register were treated like any other, a write
    // of 03 to 0xFE would precede the 08 in the trace.
    Click(IDC_SELECT_WRITE_ENABLE[1]);
    bus.WriteReg(kQuad, CSimQuadDecoder::kWriteSelect, 0x08, true);
    EXPECT_EQ(Events(), "S B8a FEa 08a P");
    EXPECT_EQ(decoder->WriteMask(), 0x08);
}

TEST_F(SelectDecoderDlgTest, WithEveryDecoderDisabledTheDataStillFollowsTheEmptyMask)
{
    ASSERT_TRUE(dialog.CreateModeless());
    Click(IDC_SELECT_WRITE_ENABLE[0]);
    EXPECT_EQ(Toggles(), "Disabled Disabled Disabled Disabled");
    EXPECT_EQ(bus.GetWriteChannelMask(), 0x00u);
    bus.WriteReg(kQuad, 0x0A, 0x12, true);
    // An empty mask is sent like any other. The chip still acknowledges the data, but no channel
    // stores it.
    EXPECT_EQ(Events(), "S B8a FEa 00a P S B8a 0Aa 12a P");
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(decoder->Channel(channel).GetRegister(0x0A), 0x00) << "decoder " << channel + 1;
}

TEST_F(SelectDecoderDlgTest, EscapeAndTheCloseBoxOnlyHideItAndTheWindowMenuShowsItAgain)
{
    ASSERT_TRUE(dialog.CreateModeless());
    // Kept to show later that the same window object is shown again, not a new one.
    QDialog* window = dialog.GetHwnd();
    Click(IDC_SELECT_WRITE_ENABLE[3]);
    Click(IDC_SELECT_READ_DECODER[3]);

    QAction* item = frame.FindCommand(ID_WINDOW_FIRST);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "QMD2290: Select Video Decoder");

    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(dialog.GetHwnd(), window) << "hidden, not destroyed";
    item->trigger();
    EXPECT_TRUE(window->isVisible());

    window->close(); // the close box
    QApplication::processEvents();
    EXPECT_TRUE(window->isHidden());
    ASSERT_EQ(frame.GetWindowList().GetCount(), 1) << "still listed";
    // Looked up again instead of using the earlier action, so the entry has to be in the menu
    // still.
    frame.FindCommand(ID_WINDOW_FIRST)->trigger();
    EXPECT_TRUE(window->isVisible());

    // The choices survive, on the screen and on the bus.
    EXPECT_EQ(Toggles(), "Enabled Disabled Disabled Enabled");
    EXPECT_TRUE(Button(IDC_SELECT_READ_DECODER[3])->isChecked());
    // Decoders 1 and 4 take writes, 0x01 + 0x08 = 0x09, and decoder 4 answers reads, 0x08.
    EXPECT_EQ(bus.GetWriteChannelMask(), 0x09u);
    EXPECT_EQ(bus.GetReadChannelMask(), 0x08u);
}

// Unlike hiding, Destroy also takes the entry out of the window list and the menu. Its result
// tells whether there was a window, so a second call returns false and does no harm.
TEST_F(SelectDecoderDlgTest, DestroyRemovesTheWindowAndItsEntry)
{
    ASSERT_TRUE(dialog.CreateModeless());
    ASSERT_EQ(frame.GetWindowList().GetCount(), 1);
    EXPECT_TRUE(dialog.Destroy());
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
    EXPECT_EQ(frame.FindCommand(ID_WINDOW_FIRST), nullptr);
    EXPECT_FALSE(dialog.Destroy()) << "nothing left to destroy";
}

TEST_F(SelectDecoderDlgTest, TheViewOpensItAtItsPlaceOnceAndBringsItBack)
{
    CLumbraView view{frame};
    view.StartSelectDecoderDlg();
    CSelectDecoderDlg* select = view.GetSelectDecoderDlg();
    ASSERT_TRUE(select != nullptr && select->IsCreated());
    QDialog* window = select->GetHwnd();
    EXPECT_EQ(window->pos(), QPoint(50, 600));
    EXPECT_EQ(window->width(), 525);
    // 120 is the least height; where the style's fonts and margins need more, the layout's minimum
    // size decides.
    EXPECT_EQ(window->height(), std::max(120, window->minimumSizeHint().height()));
    QTest::keyClick(window, Qt::Key_Escape);
    view.StartSelectDecoderDlg();
    EXPECT_EQ(select->GetHwnd(), window) << "the open window is brought back, not rebuilt";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
}

} // namespace
