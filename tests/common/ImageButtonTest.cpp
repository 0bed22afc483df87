// The image button on the offscreen platform: its settings and their error
// codes, which image it shows in which state and where, what it paints
// (checked on the pixels of a grab), hot tracking, and what a click does.
#include "common/ImageButton.h"
#include "res/Icons.h"
#include "res/ImageButtonResources.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Ids the tests register; far from the program's own.
enum : int {
    kTestIcon = 0x7E01,    // three pixels of known colours
    kTestBitmap = 0x7E02,  // 4x4: key colour around a 2x2 core
    kTestMenu = 0x7E03,
    kTestString = 0x7E04,
    // Not registered by any test, so looking it up must fail for each kind of resource.
    kUnknownId = 0x7E7F,
};
constexpr int kCommandFirst = 0x4101;
constexpr int kCommandSecond = 0x4102;

const QRgb kKey = qRgb(255, 0, 255);
const QRgb kCore = qRgb(10, 120, 200);

// Called by the fixture's suite setup and again by the menu test, which does not use the fixture.
// Registering the same ids twice must therefore be harmless.
void RegisterTestResources()
{
    // The format stores colour and alpha separately, so the half transparent pixel keeps its exact
    // 255s; a premultiplied format would round them.
    QImage icon(3, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(200, 100, 50, 255));
    icon.setPixel(1, 0, qRgba(255, 255, 255, 128));
    icon.setPixel(2, 0, qRgba(10, 120, 5, 255));
    RegisterIconImage(kTestIcon, icon);

    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(kKey);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x)
            bitmap.setPixel(x, y, kCore);
    RegisterBitmapImage(kTestBitmap, bitmap);

    // The entry with command 0 and no text becomes a separator, so the second command is action 2,
    // not 1.
    RegisterButtonMenu(kTestMenu, {{kCommandFirst, "&First", {}}, {0, "", {}}, {kCommandSecond, "&Second", {}}});
    RegisterButtonString(kTestString, "Switches the tuner on");
}

void SendEnter(QWidget* widget)
{
    // sendEvent delivers at once, so the hot state can be checked on the next line. No real
    // pointer moves, and the window need not be visible.
    const QPointF at(2, 2);
    QEnterEvent event(at, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

void SendLeave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Colours as 8-bit RGB: the palette keeps 16 bits a component.
QColor Rgb(const QColor& color)
{
    return QColor::fromRgb(color.rgb());
}

QColor PixelAt(const QImage& image, QPoint at)
{
    return Rgb(image.pixelColor(at));
}

// How many pixels of the row from x0 to x1 have the colour.
int CountOnRow(const QImage& image, int y, int x0, int x1, const QColor& color)
{
    int count = 0;
    // Both ends count, so x0 = 5 and x1 = 54 look at 50 pixels.
    for (int x = x0; x <= x1; ++x)
        count += PixelAt(image, {x, y}) == Rgb(color) ? 1 : 0;
    return count;
}

// A window with one button at a known place; the window is never shown
// unless a test needs focus.
class ImageButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTestResources(); }

    // The pixel checks below build on this size of 60x30: the middle is (30, 15) and the last
    // pixel is (59, 29). The window owns the button and deletes it.
    void SetUp() override
    {
        window.resize(200, 100);
        button = new CImageButton(&window);
        button->setGeometry(10, 10, 60, 30);
    }

    // grab() paints into a pixmap even when the window is hidden. The fixed format drops alpha, so
    // equal colours compare equal.
    QImage Grab() { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Shows the window and makes it the active one, for tests of focus.
    bool Activate()
    {
        window.show();
        window.activateWindow();
        // Activation arrives as an event, so the test has to wait for it. Until then setFocus
        // would not give the button real focus.
        return QTest::qWaitForWindowActive(&window);
    }

    // Read from the button and not from the application, so the expected colours stay right under
    // whatever palette the button has.
    QColor Palette(QPalette::ColorRole role) const { return Rgb(button->palette().color(role)); }

    QWidget window;
    CImageButton* button = nullptr;
};

// --- Resources ------------------------------------------------------------

TEST(ImageButtonResources, IndicatorIconsAreAnUnlitAndALitLamp)
{
    const QImage out = LoadIconImage(IDI_INDICATOR_OUT);
    const QImage in = LoadIconImage(IDI_INDICATOR_IN);
    ASSERT_FALSE(out.isNull());
    ASSERT_FALSE(in.isNull());
    EXPECT_EQ(out.size(), QSize(16, 16));
    EXPECT_EQ(in.size(), QSize(16, 16));
    // Round on a clear background, opaque in the middle.
    for (const QImage* icon : {&out, &in}) {
        EXPECT_EQ(qAlpha(icon->pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon->pixel(15, 15)), 0);
        EXPECT_EQ(qAlpha(icon->pixel(8, 8)), 255);
    }
    // Lit: bright green. Unlit: dark and without colour of its own.
    const QColor lit = in.pixelColor(8, 8);
    const QColor unlit = out.pixelColor(8, 8);
    // The colours are compared with wide margins and not as fixed values, so the drawing can
    // change as long as one lamp looks lit and green and the other dark and neutral.
    EXPECT_GT(lit.green(), 2 * lit.red());
    EXPECT_GT(lit.lightness(), unlit.lightness() + 60);
    EXPECT_LT(std::abs(unlit.green() - unlit.red()), 24);
}

// Each lookup has its own way to say that there is nothing: a null image, an empty optional or a
// null pointer. Callers have to test for it before use.
TEST(ImageButtonResources, UnknownIdsFindNothing)
{
    EXPECT_TRUE(LoadIconImage(kUnknownId).isNull());
    EXPECT_TRUE(LoadBitmapImage(kUnknownId).isNull());
    EXPECT_FALSE(LoadCursorResource(kUnknownId).has_value());
    EXPECT_FALSE(FindButtonString(kUnknownId).has_value());
    EXPECT_EQ(BuildButtonMenu(kUnknownId), nullptr);
}

TEST(ImageButtonResources, BitmapsStandOnTheKeyColour)
{
    for (int id : {IDB_PLAY, IDB_STOP}) {
        const QImage bitmap = LoadBitmapImage(id);
        ASSERT_FALSE(bitmap.isNull()) << id;
        // The corner must be the key colour, since those pixels are left out when the bitmap is
        // drawn. A pixel near the middle must differ, or nothing would show.
        EXPECT_EQ(bitmap.pixel(0, 0), kBitmapKeyColor) << id;
        EXPECT_NE(bitmap.pixel(7, 8), kBitmapKeyColor) << id;
    }
}

TEST(ImageButtonResources, CursorsAreShapesOrIcons)
{
    const std::optional<QCursor> hand = LoadCursorResource(CursorShapeId(Qt::PointingHandCursor));
    ASSERT_TRUE(hand.has_value());
    EXPECT_EQ(hand->shape(), Qt::PointingHandCursor);
    const std::optional<QCursor> lamp = LoadCursorResource(IDI_INDICATOR_IN);
    ASSERT_TRUE(lamp.has_value());
    EXPECT_EQ(lamp->shape(), Qt::BitmapCursor);
    // A cursor made from a 16x16 icon points with its centre.
    EXPECT_EQ(lamp->hotSpot(), QPoint(8, 8));
}

TEST(ImageButtonResources, MenuCarriesItsCommandsInTheActions)
{
    // This test stands outside the fixture and may run alone, so it cannot count on the suite
    // setup for the menu.
    RegisterTestResources();
    const std::unique_ptr<QMenu> menu = BuildButtonMenu(kTestMenu);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    // An ASSERT, because the lines below index into the list and would read past its end if an
    // entry were missing.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "&First");
    EXPECT_EQ(actions[0]->data().toInt(), kCommandFirst);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->data().toInt(), kCommandSecond);
}

// --- Settings and their results -------------------------------------------

TEST_F(ImageButtonTest, StartsFlatTrackingAndInButtonColours)
{
    EXPECT_TRUE(button->GetFlat());
    EXPECT_FALSE(button->IsHot());
    EXPECT_FALSE(button->IsTransparent());
    EXPECT_FALSE(button->IsCheckBoxStyle());
    EXPECT_FALSE(button->GetCheck());
    EXPECT_EQ(button->GetAlign(), CImageButton::kAlignHoriz);
    EXPECT_EQ(button->GetPressedOffset(), QPoint(1, 1));
    EXPECT_TRUE(button->GetURL().isEmpty());
    EXPECT_EQ(button->CurrentImageState(), CImageButton::ImageState::None);
    for (int index = 0; index < CImageButton::kColorCount; ++index) {
        QColor color;
        ASSERT_EQ(button->GetColor(index, &color), CImageButton::kOk);
        // The colour indexes come in pairs: an even one is a background and takes the button
        // colour, the odd one after it is the text on that background.
        EXPECT_EQ(color, Palette(index % 2 == 0 ? QPalette::Button : QPalette::ButtonText)) << index;
    }
}

TEST_F(ImageButtonTest, SettersReportTheirErrors)
{
    struct Case {
        const char* call;
        std::function<int(CImageButton&)> run;
        int result;
    };
    const QColor red(Qt::red);
    // Many results are given as plain numbers, which pins the values of the codes and not just
    // their names. The cases sit on the borders: colour index 5 and alignment 3 are accepted, 6
    // and 4 are not, and a shade of -255 passes where -256 fails. The value -1 is refused as a
    // second icon.
    const std::vector<Case> cases = {
        {"SetIcon unknown in", [](CImageButton& b) { return b.SetIcon(kUnknownId); }, CImageButton::kInvalidResource},
        {"SetIcon unknown out", [](CImageButton& b) { return b.SetIcon(IDI_INDICATOR_IN, kUnknownId); }, 1},
        {"SetIcon copy code -1", [](CImageButton& b) { return b.SetIcon(IDI_INDICATOR_IN, -1); }, 1},
        {"SetBitmaps unknown in", [](CImageButton& b) { return b.SetBitmaps(kUnknownId, Qt::black); }, 1},
        {"SetBitmaps unknown out", [](CImageButton& b) { return b.SetBitmaps(IDB_PLAY, Qt::black, kUnknownId); }, 1},
        {"SetBitmaps no key in", [](CImageButton& b) { return b.SetBitmaps(IDB_PLAY, QColor()); }, 2},
        {"SetBitmaps no key out",
         [](CImageButton& b) { return b.SetBitmaps(IDB_PLAY, Qt::black, IDB_STOP, QColor()); }, 2},
        {"SetColor 6", [&](CImageButton& b) { return b.SetColor(6, red); }, CImageButton::kInvalidIndex},
        {"SetColor -1", [&](CImageButton& b) { return b.SetColor(-1, red); }, 3},
        {"SetColor 5", [&](CImageButton& b) { return b.SetColor(5, red); }, 0},
        {"GetColor 6", [](CImageButton& b) { QColor c; return b.GetColor(6, &c); }, 3},
        {"OffsetColor 6", [](CImageButton& b) { return b.OffsetColor(6, 10); }, 3},
        {"OffsetColor +256", [](CImageButton& b) { return b.OffsetColor(0, 256); }, CImageButton::kBadParam},
        {"OffsetColor -256", [](CImageButton& b) { return b.OffsetColor(0, -256); }, 5},
        {"OffsetColor -255", [](CImageButton& b) { return b.OffsetColor(0, -255); }, 0},
        {"SetAlign 4", [](CImageButton& b) { return b.SetAlign(4); }, CImageButton::kInvalidAlign},
        {"SetAlign -1", [](CImageButton& b) { return b.SetAlign(-1); }, 4},
        {"SetAlign 3", [](CImageButton& b) { return b.SetAlign(3); }, 0},
        {"SetPressedStyle 2", [](CImageButton& b) { return b.SetPressedStyle(2); }, CImageButton::kInvalidPressedStyle},
        {"SetPressedStyle -1", [](CImageButton& b) { return b.SetPressedStyle(-1); }, 6},
        {"SetBtnCursor unknown", [](CImageButton& b) { return b.SetBtnCursor(kUnknownId); }, 1},
        {"SetMenu unknown", [](CImageButton& b) { return b.SetMenu(kUnknownId, nullptr); }, 1},
        {"SetTooltipText unknown", [](CImageButton& b) { return b.SetTooltipText(kUnknownId); }, 1},
        {"GetBackgroundCopy before any", [](CImageButton& b) { QImage c; return b.GetBackgroundCopy(&c); }, 5},
    };
    for (const Case& c : cases) {
        // A new button for each case, so no result depends on what an earlier setter left behind.
        CImageButton fresh;
        EXPECT_EQ(c.run(fresh), c.result) << c.call;
    }
}

TEST_F(ImageButtonTest, FailedSetterKeepsWhatWasThere)
{
    ASSERT_EQ(button->SetIcon(IDI_INDICATOR_IN, IDI_INDICATOR_OUT), 0);
    const QImage in = button->GetIcon(CImageButton::kIn);
    // One bad id rejects the whole call: the valid second icon is not taken either, and both old
    // icons stay.
    EXPECT_EQ(button->SetIcon(kUnknownId, IDI_INDICATOR_OUT), 1);
    // The missing key colour must be noticed before the icons are dropped, since a successful
    // SetBitmaps removes them.
    EXPECT_EQ(button->SetBitmaps(IDB_PLAY, QColor()), 2);
    EXPECT_EQ(button->GetIcon(CImageButton::kIn), in);
    EXPECT_FALSE(button->GetIcon(CImageButton::kOut).isNull());
    EXPECT_TRUE(button->GetBitmap(CImageButton::kIn).isNull());

    ASSERT_EQ(button->SetAlign(CImageButton::kAlignVert), 0);
    EXPECT_EQ(button->SetAlign(4), 4);
    EXPECT_EQ(button->GetAlign(), CImageButton::kAlignVert);

    ASSERT_EQ(button->SetPressedStyle(CImageButton::kPressedDown), 0);
    EXPECT_EQ(button->GetPressedOffset(), QPoint(0, 2));
    EXPECT_EQ(button->SetPressedStyle(2), 6);
    EXPECT_EQ(button->GetPressedOffset(), QPoint(0, 2));
}

TEST_F(ImageButtonTest, OffsetColorMovesAllComponentsAlikeWithinRange)
{
    struct Case {
        QColor start;
        int shade;
        QColor expected;
    };
    // The shade is shortened to the room that the tightest component has, and then all three move
    // by that amount. For 200, 100, 50 and +100 the 200 leaves room for 55, which gives 255, 155,
    // 105. Clamping each component alone would give 255, 200, 150 and change the hue.
    const std::vector<Case> cases = {
        {QColor(200, 100, 50), +100, QColor(255, 155, 105)}, // held back by the 200
        {QColor(200, 100, 50), -100, QColor(150, 50, 0)},  // held back by the 50
        {QColor(200, 100, 50), -30, QColor(170, 70, 20)},
        {QColor(10, 20, 30), +255, QColor(235, 245, 255)},
        {QColor(255, 0, 128), +40, QColor(255, 0, 128)},  // already at the top
        {QColor(255, 0, 128), -40, QColor(255, 0, 128)},  // already at the bottom
        {QColor(0, 0, 0), +255, QColor(255, 255, 255)},
        {QColor(90, 60, 30, 77), +5, QColor(95, 65, 35, 77)}, // alpha kept
    };
    for (const Case& c : cases) {
        // The start colour is set again for each case, because OffsetColor works on the current
        // colour and the steps would add up.
        ASSERT_EQ(button->SetColor(CImageButton::kColorBkFocus, c.start), 0);
        ASSERT_EQ(button->OffsetColor(CImageButton::kColorBkFocus, c.shade), 0);
        QColor moved;
        button->GetColor(CImageButton::kColorBkFocus, &moved);
        EXPECT_EQ(moved, c.expected) << c.start.name().toStdString() << " by " << c.shade;
    }
    // Only the colour asked for moves.
    QColor other;
    // Read after all the moves of the focus colour, so a write to the wrong index would show here.
    button->GetColor(CImageButton::kColorBkIn, &other);
    EXPECT_EQ(other, Palette(QPalette::Button));
}

TEST_F(ImageButtonTest, DefaultColorsUndoSetColor)
{
    button->SetColor(CImageButton::kColorFgOut, Qt::red);
    button->SetDefaultColors();
    QColor color;
    button->GetColor(CImageButton::kColorFgOut, &color);
    EXPECT_EQ(color, Palette(QPalette::ButtonText));
}

// --- Images ---------------------------------------------------------------

TEST_F(ImageButtonTest, GrayAndDarkerCopiesFollowTheirFormulas)
{
    struct Case {
        int code;
        QRgb first;  // of 200,100,50 opaque
        QRgb second; // of 255,255,255 at alpha 128
        QRgb third;  // of 10,120,5 opaque
    };
    // Gray: 0.299*200 + 0.587*100 + 0.114*50 = 124.2; white stays 255 and
    // 10,120,5 gives exactly 74 (which sums of doubles make 73.999...).
    // Darker: 200 - 50, 100 - 25, 50 - 12.5, 255 - 63.75, 5 - 1.25, truncated.
    const std::vector<Case> cases = {
        {CImageButton::kGrayCopy, qRgba(124, 124, 124, 255), qRgba(255, 255, 255, 128), qRgba(74, 74, 74, 255)},
        {CImageButton::kDarkerCopy, qRgba(150, 75, 37, 255), qRgba(191, 191, 191, 128), qRgba(7, 90, 3, 255)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(button->SetIcon(kTestIcon, c.code), 0) << c.code;
        const QImage in = button->GetIcon(CImageButton::kIn);
        const QImage out = button->GetIcon(CImageButton::kOut);
        // The copy is made for the second image; the first must keep its own pixels.
        EXPECT_EQ(in.pixel(0, 0), qRgba(200, 100, 50, 255)) << c.code;
        EXPECT_EQ(out.pixel(0, 0), c.first) << c.code;
        EXPECT_EQ(out.pixel(1, 0), c.second) << c.code;
        // In whole numbers the gray is (2990 + 70440 + 570) / 1000 = 74 exactly. The darker copy
        // turns 10 into 7.5, which is cut to 7.
        EXPECT_EQ(out.pixel(2, 0), c.third) << c.code;
    }
}

TEST_F(ImageButtonTest, IconAndBitmapReplaceEachOther)
{
    ASSERT_EQ(button->SetIcon(IDI_INDICATOR_IN, IDI_INDICATOR_OUT), 0);
    // A button holds either icons or bitmaps. Setting one kind successfully clears both images of
    // the other, so painting never has to choose between them.
    ASSERT_EQ(button->SetBitmaps(IDB_PLAY, QColor(kBitmapKeyColor)), 0);
    EXPECT_TRUE(button->GetIcon(CImageButton::kIn).isNull());
    EXPECT_FALSE(button->GetBitmap(CImageButton::kIn).isNull());
    ASSERT_EQ(button->SetIcon(IDI_INDICATOR_IN), 0);
    EXPECT_TRUE(button->GetBitmap(CImageButton::kIn).isNull());
    // No second id was given, and the empty slot must stay empty and not show an image from
    // before.
    EXPECT_TRUE(button->GetIcon(CImageButton::kOut).isNull());
    ASSERT_EQ(button->SetIcon(CImageButton::kNoImage), 0);
    EXPECT_EQ(button->CurrentImageState(), CImageButton::ImageState::None);
}

TEST_F(ImageButtonTest, BitmapMaskLeavesTheKeyColourOut)
{
    ASSERT_EQ(button->SetBitmaps(kTestBitmap, QColor(kKey), CImageButton::kGrayCopy), 0);
    const QImage& mask = button->GetBitmapMask(CImageButton::kIn);
    // In the mask 0 stands for a key pixel that is not drawn and 1 for one that is. The core of
    // the test bitmap starts at (1, 1).
    EXPECT_EQ(mask.pixelIndex(0, 0), 0);
    EXPECT_EQ(mask.pixelIndex(1, 1), 1);
    // The gray copy's key pixels are gray now, yet it keeps the mask of the
    // first bitmap.
    EXPECT_EQ(button->GetBitmapMask(CImageButton::kOut), mask);
    // The key colour turns into gray 105 in the copy, so a mask computed from the copy would find
    // no key pixels and the whole square would be drawn.
    EXPECT_NE(button->GetBitmap(CImageButton::kOut).pixel(0, 0), kKey);

    // A background unlike any colour of the bitmap, so the corner pixel proves that the face shows
    // through.
    button->SetColor(CImageButton::kColorBkOut, QColor(0, 80, 0));
    const QImage shot = Grab();
    const QPoint origin = button->ImageRect().topLeft(); // the gray "out" bitmap
    EXPECT_EQ(PixelAt(shot, origin), QColor(0, 80, 0));
    // The same formula as the gray copy, worked out for the core: (2990 + 70440 + 22800) / 1000 =
    // 96.
    const int gray = (299 * qRed(kCore) + 587 * qGreen(kCore) + 114 * qBlue(kCore)) / 1000;
    EXPECT_EQ(PixelAt(shot, origin + QPoint(1, 1)), QColor(gray, gray, gray));
}

// --- Check button ---------------------------------------------------------

TEST_F(ImageButtonTest, SetCheckWorksOnlyOnCheckButtons)
{
    // On a plain button the call returns the success code and changes nothing, so callers cannot
    // tell from the result that it was ignored.
    EXPECT_EQ(button->SetCheck(true), 0);
    EXPECT_FALSE(button->GetCheck());
    EXPECT_FALSE(button->IsPressed());

    button->SetCheckBoxStyle(true);
    button->SetCheck(true);
    EXPECT_TRUE(button->GetCheck());
    EXPECT_TRUE(button->IsPressed());
    button->SetCheck(false);
    EXPECT_FALSE(button->GetCheck());

    button->SetCheck(true);
    // Leaving the check style clears the check; otherwise the button would go on looking pressed
    // with no way to release it.
    button->SetCheckBoxStyle(false);
    EXPECT_FALSE(button->GetCheck());
}

TEST_F(ImageButtonTest, ImageStateFollowsPressedHotAndCheck)
{
    using State = CImageButton::ImageState;
    struct Case {
        const char* name;
        bool checkBox;
        bool checked;
        bool hot;
        bool down;
        State expected;
    };
    // Hot brings up the "in" image on a plain button, while a check button ignores it, since there
    // the image shows the check. Holding the button down shows "in" for both kinds.
    const std::vector<Case> cases = {
        {"check, unchecked", true, false, false, false, State::Out},
        {"check, checked", true, true, false, false, State::In},
        {"check, unchecked, hot", true, false, true, false, State::Out},
        {"check, checked, hot", true, true, true, false, State::In},
        {"check, unchecked, down", true, false, false, true, State::In},
        {"plain", false, false, false, false, State::Out},
        {"plain, hot", false, false, true, false, State::In},
        {"plain, down", false, false, false, true, State::In},
    };
    for (const Case& c : cases) {
        CImageButton b(&window);
        b.SetCheckBoxStyle(c.checkBox);
        ASSERT_EQ(b.SetIcon(IDI_INDICATOR_IN, IDI_INDICATOR_OUT), 0);
        b.SetCheck(c.checked);
        if (c.hot)
            SendEnter(&b);
        // The check buttons really do become hot; without this check the hot cases could pass
        // because the event was lost.
        ASSERT_EQ(b.IsHot(), c.hot) << c.name;
        b.setDown(c.down);
        EXPECT_EQ(b.CurrentImageState(), c.expected) << c.name;
    }

    // Without an "out" image the "in" one shows in every state.
    ASSERT_EQ(button->SetIcon(IDI_INDICATOR_IN), 0);
    EXPECT_EQ(button->CurrentImageState(), State::In);
}

TEST_F(ImageButtonTest, CheckButtonPaintsTheImageOfItsState)
{
    button->SetCheckBoxStyle(true);
    ASSERT_EQ(button->SetIcon(IDI_INDICATOR_IN, IDI_INDICATOR_OUT), 0);
    // With no text the 16x16 icon stands in the middle of the button, so its centre is (22, 7)
    // plus (8, 8), the very point that is clicked below.
    const QPoint middle = button->ImageRect().topLeft() + QPoint(8, 8);
    const QColor lit = LoadIconImage(IDI_INDICATOR_IN).pixelColor(8, 8);
    const QColor unlit = LoadIconImage(IDI_INDICATOR_OUT).pixelColor(8, 8);

    EXPECT_EQ(PixelAt(Grab(), middle), unlit);
    // The pointer over the button alone must not light the lamp of an unchecked button.
    SendEnter(button);
    EXPECT_EQ(PixelAt(Grab(), middle), unlit);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_TRUE(button->GetCheck());
    // A check button does not move its image when pressed.
    EXPECT_EQ(button->ImageRect().topLeft() + QPoint(8, 8), middle);
    EXPECT_EQ(PixelAt(Grab(), middle), lit);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_FALSE(button->GetCheck());
    EXPECT_EQ(PixelAt(Grab(), middle), unlit);
}

TEST_F(ImageButtonTest, DoubleClickIsOneMorePress)
{
    button->SetCheckBoxStyle(true);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    const QPointF at(5, 5);
    const QPointF global = button->mapToGlobal(at);
    auto send = [&](QEvent::Type type) {
        // The constructor takes the button that changed and then those still held, so a release
        // names the left button but reports none held.
        QMouseEvent event(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    send(QEvent::MouseButtonDblClick);
    // Qt sends the second press of a fast pair as a double click. If the button did not treat it
    // as a press, every other quick click would be lost. Handled right, two clicks toggle twice
    // and end unchecked.
    EXPECT_TRUE(button->isDown());
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->GetCheck());
}

TEST_F(ImageButtonTest, DisabledButtonDrawsItsImageGray)
{
    ASSERT_EQ(button->SetIcon(IDI_INDICATOR_IN), 0);
    const QPoint middle = button->ImageRect().topLeft() + QPoint(8, 8);
    button->setEnabled(false);
    // The expected colour comes from the button's own gray copy of the icon, so this test follows
    // the formula that the pixel test above checks.
    const QColor expected = CImageButton::GrayCopy(LoadIconImage(IDI_INDICATOR_IN)).pixelColor(8, 8);
    EXPECT_EQ(PixelAt(Grab(), middle), expected);
    // The lit lamp is strongly green, so equal red and green show that the colour is really gone.
    EXPECT_EQ(expected.red(), expected.green());
}

// --- Placement ------------------------------------------------------------

TEST_F(ImageButtonTest, ImageAndTextFollowTheAlignment)
{
    // A 60x30 button with a 16x16 icon.
    ASSERT_EQ(button->SetIcon(IDI_INDICATOR_IN), 0);
    button->setText("Go");
    struct Case {
        int align;
        QPoint image;
        // A condition in place of an exact rectangle, because the size of the text depends on the
        // font in use.
        std::function<bool(const QRect& text, const QRect& image)> textPlaced;
    };
    // The margin is 3 pixels and the other direction is centred: (30 - 16) / 2 = 7 down for the
    // horizontal layouts and (60 - 16) / 2 = 22 across for the vertical one. On the right the
    // image starts at 60 - 16 - 3 = 41.
    const std::vector<Case> cases = {
        {CImageButton::kAlignHoriz, {3, 7}, [](const QRect& t, const QRect& i) { return t.left() > i.right(); }},
        {CImageButton::kAlignVert, {22, 3}, [](const QRect& t, const QRect& i) { return t.top() > i.bottom(); }},
        {CImageButton::kAlignHorizRight, {41, 7}, [](const QRect& t, const QRect& i) { return t.right() < i.left(); }},
        {CImageButton::kAlignOverlap, {3, 3}, [](const QRect& t, const QRect& i) { return t.intersects(i); }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(button->SetAlign(c.align), 0);
        const QRect image = button->ImageRect();
        EXPECT_EQ(image, QRect(c.image, QSize(16, 16))) << c.align;
        EXPECT_TRUE(c.textPlaced(button->TextRect(), image)) << c.align;
    }

    // Without a text the image stands in the middle, whatever the alignment.
    button->setText(QString());
    // Both directions are centred now, although the last alignment set was the overlapping one at
    // (3, 3).
    EXPECT_EQ(button->ImageRect().topLeft(), QPoint(22, 7));
}

TEST_F(ImageButtonTest, PressedPlainButtonShiftsByThePressedStyle)
{
    ASSERT_EQ(button->SetIcon(IDI_INDICATOR_IN), 0);
    button->setText("Go");
    // The positions at rest are taken first, as both rectangles depend on whether the button is
    // down.
    const QRect rest = button->ImageRect();
    const QRect restText = button->TextRect();
    button->setDown(true);
    EXPECT_EQ(button->ImageRect(), rest.translated(1, 1));
    EXPECT_EQ(button->TextRect(), restText.translated(1, 1));
    button->SetPressedStyle(CImageButton::kPressedDown);
    // The style changes while the button is held, and the new offset replaces the old one; it is
    // not added to it.
    EXPECT_EQ(button->ImageRect(), rest.translated(0, 2));

    // The painted image moves along.
    const QColor lamp = LoadIconImage(IDI_INDICATOR_IN).pixelColor(8, 8);
    // The centre of the icon at rest plus 2 pixels down, which is where the new style puts it.
    EXPECT_EQ(PixelAt(Grab(), rest.topLeft() + QPoint(8, 10)), lamp);
}

TEST_F(ImageButtonTest, SizeToContentFitsImageAndText)
{
    ASSERT_EQ(button->SetIcon(IDI_INDICATOR_IN), 0);
    EXPECT_EQ(button->SizeToContent(), 0);
    // The icon's 16 pixels plus the margin of 3 on both sides.
    EXPECT_EQ(button->size(), QSize(16 + 6, 16 + 6));

    button->setText("A longer caption");
    button->SetAlign(CImageButton::kAlignVert);
    button->SizeToContent();
    const QRect text = button->TextRect();
    // Measured with the same mnemonic flag that button texts use. The text rectangle may be larger
    // than this but not smaller, or the caption would be clipped.
    const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    EXPECT_GE(text.width(), needed.width());
    EXPECT_GE(text.height(), needed.height());
    EXPECT_TRUE(button->rect().contains(button->ImageRect()));
}

// --- Painting -------------------------------------------------------------

TEST_F(ImageButtonTest, BackgroundColourFollowsTheState)
{
    const QColor in(200, 0, 0), out(0, 0, 200);
    button->SetColor(CImageButton::kColorBkIn, in);
    button->SetColor(CImageButton::kColorBkOut, out);
    // The button has neither image nor text here, so its middle shows plain background.
    const QPoint inside(30, 15);
    EXPECT_EQ(PixelAt(Grab(), inside), out);
    SendEnter(button);
    EXPECT_EQ(PixelAt(Grab(), inside), in);
    SendLeave(button);
    EXPECT_EQ(PixelAt(Grab(), inside), out);
    // Being held down selects the "in" colour without the pointer over the button, so keyboard
    // presses look the same as mouse presses.
    button->setDown(true);
    EXPECT_EQ(PixelAt(Grab(), inside), in);
}

TEST_F(ImageButtonTest, FlatBorderShowsOnlyWhileHotOrPressed)
{
    const QColor face = Palette(QPalette::Button);
    const QPoint corner(0, 0);
    // The last pixel of the 60x30 button, where the lower and right edges meet. Light and dark
    // change places between the two corners when the button is pressed.
    const QPoint farCorner(59, 29);
    EXPECT_EQ(PixelAt(Grab(), corner), face);

    SendEnter(button); // thin raised edge
    QImage shot = Grab();
    EXPECT_EQ(PixelAt(shot, corner), Palette(QPalette::Light));
    EXPECT_EQ(PixelAt(shot, farCorner), Palette(QPalette::Dark));

    button->setDown(true); // thin sunken edge
    shot = Grab();
    EXPECT_EQ(PixelAt(shot, corner), Palette(QPalette::Dark));
    EXPECT_EQ(PixelAt(shot, farCorner), Palette(QPalette::Light));

    // Switched off while the button is both hot and down, the states that would show the border,
    // so the face colour at the corner can only come from the setting.
    button->DrawBorder(false);
    EXPECT_EQ(PixelAt(Grab(), corner), face);
}

TEST_F(ImageButtonTest, PlainButtonHasA3DFrameAndADefaultOutline)
{
    button->SetFlat(false);
    QImage shot = Grab();
    EXPECT_EQ(PixelAt(shot, {0, 0}), Palette(QPalette::Light));
    // The raised frame ends in the shadow colour and not in the dark one that the thin flat edge
    // uses; this tells the two frames apart.
    EXPECT_EQ(PixelAt(shot, {59, 29}), Palette(QPalette::Shadow));

    button->setDown(true); // one frame in the shadow colour
    shot = Grab();
    EXPECT_EQ(PixelAt(shot, {0, 0}), Palette(QPalette::Dark));
    EXPECT_EQ(PixelAt(shot, {59, 29}), Palette(QPalette::Dark));
    // The pressed frame is one pixel wide, so the face begins at (1, 1).
    EXPECT_EQ(PixelAt(shot, {1, 1}), Palette(QPalette::Button));
    button->setDown(false);

    button->SetDefaultButton(true); // black outline, the frame inside it
    EXPECT_TRUE(button->isDefault());
    shot = Grab();
    EXPECT_EQ(PixelAt(shot, {0, 0}), QColor(Qt::black));
    EXPECT_EQ(PixelAt(shot, {59, 29}), QColor(Qt::black));
    // The outline takes the outermost pixel and pushes the frame inwards by one; it is not painted
    // over it.
    EXPECT_EQ(PixelAt(shot, {1, 1}), Palette(QPalette::Light));

    // A flat default button has no outline.
    button->SetFlat(true);
    EXPECT_EQ(PixelAt(Grab(), {0, 0}), Palette(QPalette::Button));
}

TEST_F(ImageButtonTest, TextTakesTheColourOfTheState)
{
    QFont bold = button->font();
    // The strokes of a big bold "I" are several pixels wide, so some pixels carry the pure text
    // colour. Small text could consist of blended edge pixels alone and match neither ink.
    bold.setPixelSize(20);
    bold.setBold(true);
    button->setFont(bold);
    button->setText("IIII");
    const QColor hotInk(220, 0, 0), ink(0, 0, 220);
    button->SetColor(CImageButton::kColorFgIn, hotInk);
    button->SetColor(CImageButton::kColorFgOut, ink);
    // Looks for an exact match anywhere in the image, as the place of the strokes depends on the
    // font.
    auto contains = [](const QImage& image, const QColor& color) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == color)
                    return true;
        return false;
    };
    QImage shot = Grab();
    EXPECT_TRUE(contains(shot, ink));
    EXPECT_FALSE(contains(shot, hotInk));
    SendEnter(button);
    shot = Grab();
    EXPECT_TRUE(contains(shot, hotInk));
    EXPECT_FALSE(contains(shot, ink));
}

// A parent that paints its left half blue and its right half yellow.
class CTwoToneWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::blue);
        // The right half takes what the left one leaves, so an odd width has no unpainted column.
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::yellow);
    }
};

TEST(ImageButtonTransparent, DrawsTheParentUnderItself)
{
    CTwoToneWidget parent;
    parent.resize(100, 40);
    // Declared after its parent and so destroyed before it. The button then takes itself off the
    // parent, which would otherwise delete an object on the stack.
    CImageButton button(&parent);
    // The button covers the parent's columns 40 to 59 and the colours change at 50. Its own column
    // 5 is the parent's 45 and blue, its column 15 is 55 and yellow.
    button.setGeometry(40, 5, 20, 30); // across the middle
    EXPECT_EQ(button.DrawTransparent(), 0);
    QImage copy;
    // Switching transparency on takes no copy yet; the first paint does. Until then there is
    // nothing to return.
    EXPECT_EQ(button.GetBackgroundCopy(&copy), CImageButton::kBadParam);

    const QImage shot = button.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 15), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::yellow));
    ASSERT_EQ(button.GetBackgroundCopy(&copy), 0);
    EXPECT_EQ(copy.size(), QSize(20, 30));

    // Moved, it takes a new copy.
    button.move(0, 5);
    // At its new place column 15 of the button is column 15 of the parent, in the blue half. A
    // copy kept from the old place would still give yellow.
    EXPECT_EQ(button.grab().toImage().pixelColor(15, 15), QColor(Qt::blue));
    button.RefreshBackground();
    // Refreshing throws the copy away and leaves it to the next paint to take another one.
    EXPECT_EQ(button.GetBackgroundCopy(&copy), CImageButton::kBadParam);
}

// --- Hot tracking and focus -----------------------------------------------

TEST_F(ImageButtonTest, HotTrackingIsForFlatButtons)
{
    SendEnter(button);
    EXPECT_TRUE(button->IsHot());
    SendLeave(button);
    EXPECT_FALSE(button->IsHot());

    button->SetFlat(false);
    SendEnter(button);
    EXPECT_FALSE(button->IsHot());

    // Losing the flat look ends a hot state, and so does disabling.
    button->SetFlat(true);
    SendEnter(button);
    // No leave event follows here. The setter itself has to end the hot state, or the button would
    // stay hot with tracking switched off.
    button->SetFlat(false);
    EXPECT_FALSE(button->IsHot());
    button->SetFlat(true);
    SendEnter(button);
    ASSERT_TRUE(button->IsHot());
    // A disabled button must not count on a later leave event either, so the change of state
    // clears the flag at once.
    button->setEnabled(false);
    EXPECT_FALSE(button->IsHot());
}

TEST_F(ImageButtonTest, InactiveWindowTracksOnlyWithAlwaysTrack)
{
    // The fixture never shows its window, so it cannot be active. The check guards the test
    // against that changing.
    ASSERT_FALSE(button->isActiveWindow());
    button->SetAlwaysTrack(false);
    SendEnter(button);
    EXPECT_FALSE(button->IsHot());
    button->SetAlwaysTrack(true);
    // The first enter event was refused and is gone, so a new one is sent under the new setting.
    SendEnter(button);
    EXPECT_TRUE(button->IsHot());
}

TEST_F(ImageButtonTest, DisablingPassesFocusOn)
{
    auto* next = new CImageButton(&window);
    next->setGeometry(80, 10, 60, 30);
    // Focus can be checked only in an active window, which is why these tests show it.
    ASSERT_TRUE(Activate());
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    button->setEnabled(false);
    // The second button is the only other widget in the window that can take focus. Without the
    // hand-over the keyboard would stay with a button that no longer reacts.
    EXPECT_TRUE(next->hasFocus());
}

TEST_F(ImageButtonTest, FocusLossMakesItCold)
{
    auto* next = new CImageButton(&window);
    next->setGeometry(80, 10, 60, 30);
    ASSERT_TRUE(Activate());
    button->setFocus();
    SendEnter(button);
    ASSERT_TRUE(button->IsHot());
    // The pointer has not left the button as far as it knows; losing the focus is enough to end
    // the hot state.
    next->setFocus();
    EXPECT_FALSE(button->IsHot());
}

TEST_F(ImageButtonTest, FocusedButtonGetsItsColourAndFocusRectangle)
{
    ASSERT_TRUE(Activate());
    const QColor focusBk(0, 150, 0), focusInk(150, 0, 150);
    button->SetColor(CImageButton::kColorBkFocus, focusBk);
    button->SetColor(CImageButton::kColorFgFocus, focusInk);
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    const QPoint inside(30, 15);
    // The dotted rectangle 3 pixels inside: its top edge on row 3 (counted
    // between its left and right edges).
    auto dotsOnRow = [](const QImage& shot, int y, const QColor& ink) { return CountOnRow(shot, y, 5, 54, ink); };

    // Flat: the focus colour, no rectangle unless asked for.
    QImage shot = Grab();
    EXPECT_EQ(PixelAt(shot, inside), focusBk);
    EXPECT_EQ(dotsOnRow(shot, 3, focusInk), 0);
    button->DrawFlatFocus(true);
    shot = Grab();
    EXPECT_GT(dotsOnRow(shot, 3, focusInk), 10);
    // Rows 2 and 4 must be free of ink, which shows that the edge is one pixel thick and lies
    // exactly on row 3.
    EXPECT_EQ(dotsOnRow(shot, 2, focusInk), 0);
    EXPECT_EQ(dotsOnRow(shot, 4, focusInk), 0);

    // Plain: outline and rectangle; pressed wins over focus.
    button->DrawFlatFocus(false);
    button->SetFlat(false);
    shot = Grab();
    // The button is not the default one here; on a plain button focus alone brings the black
    // outline.
    EXPECT_EQ(PixelAt(shot, {0, 0}), QColor(Qt::black));
    EXPECT_GT(dotsOnRow(shot, 3, focusInk), 10);
    button->setDown(true);
    // Held down, the button takes the "in" background, which still has its default colour,
    // although it keeps the focus.
    EXPECT_EQ(PixelAt(Grab(), inside), Palette(QPalette::Button));
}

// --- Clicks: link, menu ---------------------------------------------------

TEST_F(ImageButtonTest, ClickOpensTheLink)
{
    std::vector<QUrl> opened;
    // Stands in for the step that would open a browser and records what it is given. The lambda
    // holds a reference to the list, which outlives the clicks.
    button->SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_TRUE(opened.empty()); // no link yet

    button->SetURL("https://example.org/manual");
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://example.org/manual"));

    // A check button only toggles.
    button->SetCheckBoxStyle(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    // The count is still 1, although the link is set: toggling takes the place of opening it.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(button->GetCheck());
}

TEST_F(ImageButtonTest, LinkIsCutAt260Characters)
{
    const QString longUrl = "https://example.org/" + QString(300, 'a');
    button->SetURL(longUrl);
    // The address has 20 + 300 characters, so the first 260 stay: the 20 at the front and 240 of
    // the letters. The rest is dropped without an error.
    EXPECT_EQ(button->GetURL(), longUrl.left(260));
}

TEST_F(ImageButtonTest, MenuPopsUpPressedAtTheLowerLeftAndSendsTheCommand)
{
    ASSERT_EQ(button->SetMenu(kTestMenu, &window), 0);
    button->SetIcon(IDI_INDICATOR_IN, IDI_INDICATOR_OUT);
    // With a menu and a link both set, the menu must win; the opener below only notes whether it
    // was called.
    button->SetURL("https://example.org/not-this");
    bool linkOpened = false;
    button->SetUrlOpener([&](const QUrl&) { return linkOpened = true; });

    std::vector<std::string> events;
    QWidget* callbackWindow = nullptr;
    int callbackMessage = 0;
    qintptr callbackParameter = 0;
    // The callback runs before the menu is shown and gets the window, number and parameter
    // registered with it. It also gets the menu itself, so an owner can adjust the entries before
    // they appear.
    button->SetMenuCallback(&window, 0x8001, 42, [&](QWidget* w, int message, QMenu* menu, qintptr parameter) {
        events.push_back("callback");
        callbackWindow = w;
        callbackMessage = message;
        callbackParameter = parameter;
        EXPECT_EQ(menu, button->GetMenu());
        EXPECT_TRUE(button->IsPressed());
    });
    QPoint shownAt;
    // Takes the place of the real popup, which would wait for a user. The action it returns counts
    // as chosen, here the one after the separator, and a null pointer means cancelled.
    button->SetMenuRunner([&](QMenu* menu, const QPoint& at) -> QAction* {
        events.push_back("menu");
        shownAt = at;
        EXPECT_TRUE(button->IsPressed());
        // The pressed look has to hold for as long as the menu is open, and so the "in" image
        // shows.
        EXPECT_EQ(button->CurrentImageState(), CImageButton::ImageState::In);
        return menu->actions().at(2);
    });
    QWidget* commandOwner = nullptr;
    int command = 0;
    button->SetCommandHandler([&](QWidget* owner, int chosen) {
        events.push_back("command");
        commandOwner = owner;
        command = chosen;
    });

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "menu", "command"}));
    EXPECT_EQ(callbackWindow, &window);
    EXPECT_EQ(callbackMessage, 0x8001);
    EXPECT_EQ(callbackParameter, 42);
    // The point just below the lower left corner of the 30 pixel high button, in screen
    // coordinates, so the menu hangs from its edge.
    EXPECT_EQ(shownAt, button->mapToGlobal(QPoint(0, 30)));
    EXPECT_EQ(commandOwner, &window);
    EXPECT_EQ(command, kCommandSecond);
    // The pressed look ends together with the menu, not with a later mouse event, which the menu
    // may have swallowed.
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(linkOpened);

    // Cancelled: nothing is sent.
    events.clear();
    button->SetMenuRunner([&](QMenu*, const QPoint&) -> QAction* { return nullptr; });
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    // The callback still runs, since it comes before the choice is known, but no command follows.
    EXPECT_EQ(events, (std::vector<std::string>{"callback"}));
}

TEST_F(ImageButtonTest, RealMenuTriggersTheChosenAction)
{
    QMenu menu;
    QAction* first = menu.addAction("First");
    first->setData(kCommandFirst);
    int triggered = 0;
    QObject::connect(first, &QAction::triggered, [&] { ++triggered; });
    ASSERT_EQ(button->SetMenu(&menu, &window), 0);
    int command = 0;
    button->SetCommandHandler([&](QWidget*, int chosen) { command = chosen; });
    // Once the menu shows, choose its first item with the keyboard.
    QObject::connect(&menu, &QMenu::aboutToShow, [&] {
        // aboutToShow comes before the menu is visible, so keys sent directly from it would be too
        // early. The queued call waits until the menu's own event loop runs.
        QMetaObject::invokeMethod(
            &menu,
            [&] {
                QTest::keyClick(&menu, Qt::Key_Down);
                QTest::keyClick(&menu, Qt::Key_Return);
            },
            Qt::QueuedConnection);
    });
    // Returns only when the menu has closed, so the results can be checked right after it.
    button->click();
    // Exactly one: the menu triggers the chosen action itself, and the button must send its
    // command without triggering it again.
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(command, kCommandFirst);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ImageButtonTest, MenuOfTheCallerStaysTheCallers)
{
    auto* menu = new QMenu;
    button->SetMenu(menu, nullptr);
    EXPECT_EQ(button->GetMenu(), menu);
    // Gives up the menu without deleting it, since the caller made it. The delete below would
    // otherwise free it twice.
    button->SetMenu(nullptr, nullptr);
    EXPECT_EQ(button->GetMenu(), nullptr);
    delete menu; // still alive: the button did not delete it

    button->SetMenu(kTestMenu, nullptr);
    // A QPointer turns null when its object is deleted, which makes the end of the menu visible
    // without touching freed memory.
    QPointer<QMenu> own = button->GetMenu();
    ASSERT_FALSE(own.isNull());
    button->SetMenu(0, nullptr);
    EXPECT_TRUE(own.isNull()); // a built menu goes with the button's hold on it
}

// --- Tool tip and cursor --------------------------------------------------

TEST_F(ImageButtonTest, TooltipFromTextOrStringResource)
{
    EXPECT_EQ(button->SetTooltipText("Mute the sound"), 0);
    EXPECT_EQ(button->toolTip(), "Mute the sound");
    button->ActivateTooltip(false);
    EXPECT_TRUE(button->toolTip().isEmpty());
    // Switching the tool tip off hides the text but does not forget it, so it comes back without
    // being set again.
    button->ActivateTooltip(true);
    EXPECT_EQ(button->toolTip(), "Mute the sound");

    EXPECT_EQ(button->SetTooltipText(kTestString), 0);
    EXPECT_EQ(button->toolTip(), "Switches the tuner on");
    EXPECT_EQ(button->SetTooltipText(kUnknownId), 1);
    // The unknown id is noticed before anything changes, so the last good text stays.
    EXPECT_EQ(button->toolTip(), "Switches the tuner on");
}

TEST_F(ImageButtonTest, CursorFromShapeOrIconIdAndBack)
{
    EXPECT_EQ(button->SetBtnCursor(CursorShapeId(Qt::PointingHandCursor)), 0);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button->SetBtnCursor(IDI_INDICATOR_IN), 0);
    EXPECT_EQ(button->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(button->SetBtnCursor(kUnknownId), 1);
    EXPECT_EQ(button->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(button->SetBtnCursor(0), 0);
    // Id 0 removes the button's own cursor. With the attribute cleared, Qt uses the cursor of the
    // parent again, which setting an arrow would not do.
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetCursor));
}

} // namespace
