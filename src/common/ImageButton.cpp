/*
 * Draws a push button with an image and text, and changes its look with hover, press, focus and
 * check state. The setters validate their input, store it and, through Changed, schedule a
 * repaint; paintEvent then takes the rectangles from ComputeLayout and picks image and colours
 * from m_hot, IsPressed() and the focus. Icons and bitmaps exclude each other, since storing one
 * kind clears the other. A click toggles a check box, otherwise runs the menu, otherwise opens the
 * URL.
 */
#include "common/ImageButton.h"

#include "res/Icons.h"
#include "res/ImageButtonResources.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <qdrawutil.h>

namespace {

// Calls fn(pixel) for every pixel of a 32-bit image, in place.
template <typename Fn>
QImage MapPixels(const QImage& image, Fn fn)
{
    // When the format already fits, convertToFormat may share the caller's pixels; the non-const
    // scanLine below detaches the copy, so the source image stays unchanged. Both formats hold 32
    // bits per pixel, which the QRgb cast relies on.
    QImage copy = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            line[x] = fn(line[x]);
    }
    return copy;
}

// 1 where the bitmap is drawn, 0 where it has the key colour; null when no
// mask can be built.
QImage BuildMask(const QImage& bitmap, const QColor& key)
{
    // An invalid key colour gives a null mask, which the callers turn into kFailedMask; a bitmap
    // therefore cannot be set without a valid key.
    if (!key.isValid() || bitmap.isNull())
        return QImage();
    // In RGB32 the alpha is 255, as it is in key.rgb(), so the comparison depends on colour alone.
    // It is exact: a pixel one step away from the key stays visible.
    return bitmap.convertToFormat(QImage::Format_RGB32).createMaskFromColor(key.rgb(), Qt::MaskOutColor);
}

QImage ApplyMask(const QImage& bitmap, const QImage& mask)
{
    QImage masked = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            // The mask must cover the bitmap's full size. The callers ensure this by building it
            // from the same image, or from the one the gray or darker copy was made of.
            if (mask.pixelIndex(x, y) == 0)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return masked;
}

} // namespace

CImageButton::CImageButton(QWidget* parent) : QPushButton(parent)
{
    SetDefaultColors(false);
    // Qt runs slots in the order they were connected, so a menu or URL is handled before slots
    // that an owner connects to clicked later.
    connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
}

CImageButton::~CImageButton() = default;

void CImageButton::SetCheckBoxStyle(bool isCheckBox)
{
    m_isCheckBox = isCheckBox;
    // Changing the checkable state also clears the checked one, and SetCheck does nothing before
    // this style is on, so choose the style first.
    setCheckable(isCheckBox);
    update();
}

void CImageButton::SetDefaultButton(bool isDefault)
{
    setDefault(isDefault);
    update();
}

// --- Images ---------------------------------------------------------------

QImage CImageButton::GrayCopy(const QImage& image)
{
    return MapPixels(image, [](QRgb pixel) {
        // The weights add up to 1000, so white stays 255, while pure red gives 299 * 255 / 1000 =
        // 76. Alpha is kept, so transparent parts stay transparent.
        const int gray = (299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel)) / 1000;
        return qRgba(gray, gray, gray, qAlpha(pixel));
    });
}

QImage CImageButton::DarkerCopy(const QImage& image)
{
    // c - c / 4, truncated, is 3c / 4 in integers.
    return MapPixels(image, [](QRgb pixel) {
        return qRgba(3 * qRed(pixel) / 4, 3 * qGreen(pixel) / 4, 3 * qBlue(pixel) / 4, qAlpha(pixel));
    });
}

int CImageButton::SetIcon(int iconIn, int iconOut, bool repaint)
{
    // Clearing the icon goes through SetIconImages and so removes any bitmaps as well.
    if (iconIn == kNoImage)
        return SetIconImages(QImage(), QImage(), repaint);
    const QImage in = LoadIconImage(iconIn);
    if (in.isNull())
        return kInvalidResource;
    QImage out;
    // iconOut is either one of the special values, which derive the second image from the first,
    // or a resource id. Nothing is stored until both images exist, so a failed load leaves the
    // button as it was.
    switch (iconOut) {
    case kNoImage: break;
    case kGrayCopy: out = GrayCopy(in); break;
    case kDarkerCopy: out = DarkerCopy(in); break;
    default:
        out = LoadIconImage(iconOut);
        if (out.isNull())
            return kInvalidResource;
    }
    return SetIconImages(in, out, repaint);
}

int CImageButton::SetIconImages(const QImage& iconIn, const QImage& iconOut, bool repaint)
{
    m_icons = {};
    // An Out image without an In image is dropped: the drawing and state methods test slot kIn to
    // learn whether there is an icon at all.
    if (!iconIn.isNull()) {
        m_icons[kIn] = iconIn.convertToFormat(QImage::Format_ARGB32);
        if (!iconOut.isNull())
            m_icons[kOut] = iconOut.convertToFormat(QImage::Format_ARGB32);
    }
    m_bitmaps = {};
    m_masks = {};
    m_maskedBitmaps = {};
    // The size hint depends on the images, so a surrounding layout has to be told to ask again.
    updateGeometry();
    Changed(repaint);
    return kOk;
}

int CImageButton::SetBitmaps(int bitmapIn, const QColor& transparentIn, int bitmapOut,
                             const QColor& transparentOut, bool repaint)
{
    if (bitmapIn == kNoImage)
        return StoreBitmaps(QImage(), QImage(), QImage(), QImage(), repaint);
    const QImage in = LoadBitmapImage(bitmapIn);
    if (in.isNull())
        return kInvalidResource;
    // Both masks are built before anything is stored, so kFailedMask leaves the present images in
    // place.
    const QImage maskIn = BuildMask(in, transparentIn);
    if (maskIn.isNull())
        return kFailedMask;
    QImage out;
    QImage maskOut;
    switch (bitmapOut) {
    case kNoImage: break;
    case kGrayCopy:
        out = GrayCopy(in);
        // The gray copy has changed the key colour too (magenta 255, 0, 255 becomes gray 105), so
        // the key would no longer match; the mask of the original has the right shape. The same
        // holds for the darker copy.
        maskOut = maskIn;
        break;
    case kDarkerCopy:
        out = DarkerCopy(in);
        maskOut = maskIn;
        break;
    default:
        out = LoadBitmapImage(bitmapOut);
        if (out.isNull())
            return kInvalidResource;
        maskOut = BuildMask(out, transparentOut);
        if (maskOut.isNull())
            return kFailedMask;
    }
    return StoreBitmaps(in, maskIn, out, maskOut, repaint);
}

int CImageButton::SetBitmapImages(const QImage& bitmapIn, const QColor& transparentIn, const QImage& bitmapOut,
                                  const QColor& transparentOut, bool repaint)
{
    if (bitmapIn.isNull())
        return StoreBitmaps(QImage(), QImage(), QImage(), QImage(), repaint);
    const QImage maskIn = BuildMask(bitmapIn, transparentIn);
    if (maskIn.isNull())
        return kFailedMask;
    QImage maskOut;
    // A null Out bitmap is allowed: its slot stays empty and the In bitmap is shown in all states.
    if (!bitmapOut.isNull()) {
        maskOut = BuildMask(bitmapOut, transparentOut);
        if (maskOut.isNull())
            return kFailedMask;
    }
    return StoreBitmaps(bitmapIn, maskIn, bitmapOut, maskOut, repaint);
}

int CImageButton::StoreBitmaps(const QImage& bitmapIn, const QImage& maskIn, const QImage& bitmapOut,
                               const QImage& maskOut, bool repaint)
{
    m_icons = {};
    m_bitmaps = {};
    m_masks = {};
    m_maskedBitmaps = {};
    // The order here must match the values of kIn and kOut, which index these arrays as well as
    // the members.
    const std::array<const QImage*, 2> bitmaps{&bitmapIn, &bitmapOut};
    const std::array<const QImage*, 2> masks{&maskIn, &maskOut};
    for (int slot : {kIn, kOut}) {
        if (bitmaps[slot]->isNull())
            continue;
        m_bitmaps[slot] = bitmaps[slot]->convertToFormat(QImage::Format_RGB32);
        m_masks[slot] = *masks[slot];
        // Masking once here spares paintEvent the pixel loop; the masked copy is the one that gets
        // drawn, while m_bitmaps serves for the size and for testing whether a bitmap is set.
        m_maskedBitmaps[slot] = ApplyMask(m_bitmaps[slot], m_masks[slot]);
    }
    updateGeometry();
    Changed(repaint);
    return kOk;
}

// --- Settings -------------------------------------------------------------

int CImageButton::SetCheck(bool check, bool repaint)
{
    // On a button without check box style the call is ignored, yet still reports kOk.
    if (!m_isCheckBox)
        return kOk;
    setChecked(check);
    Changed(repaint);
    return kOk;
}

int CImageButton::SetFlat(bool flat, bool repaint)
{
    m_flat = flat;
    // Hover is tracked for flat buttons only; a flag left set would keep the hover colours on a
    // button that is no longer flat.
    if (!flat)
        m_hot = false;
    Changed(repaint);
    return kOk;
}

int CImageButton::SetAlign(int align, bool repaint)
{
    // The range test needs the alignment constants to be consecutive, from kAlignHoriz up to
    // kAlignOverlap.
    if (align < kAlignHoriz || align > kAlignOverlap)
        return kInvalidAlign;
    m_align = align;
    updateGeometry();
    Changed(repaint);
    return kOk;
}

int CImageButton::SetPressedStyle(int style, bool repaint)
{
    switch (style) {
    // ComputeLayout moves image and text by this offset while the button is pressed; check boxes
    // do not move.
    case kPressedDiagonal: m_pressedOffset = QPoint(1, 1); break;
    case kPressedDown: m_pressedOffset = QPoint(0, 2); break;
    default: return kInvalidPressedStyle;
    }
    Changed(repaint);
    return kOk;
}

int CImageButton::DrawBorder(bool enable, bool repaint)
{
    m_drawBorder = enable;
    Changed(repaint);
    return kOk;
}

int CImageButton::DrawFlatFocus(bool enable, bool repaint)
{
    m_drawFlatFocus = enable;
    Changed(repaint);
    return kOk;
}

int CImageButton::SetAlwaysTrack(bool alwaysTrack)
{
    // Nothing to repaint: enterEvent reads the flag the next time the mouse comes in.
    m_alwaysTrack = alwaysTrack;
    return kOk;
}

int CImageButton::SetColor(int index, const QColor& color, bool repaint)
{
    if (index < 0 || index >= kColorCount)
        return kInvalidIndex;
    m_colors[index] = color;
    // From now on a palette change no longer overwrites the colours; SetDefaultColors lifts this
    // again.
    m_customColors = true;
    Changed(repaint);
    return kOk;
}

int CImageButton::GetColor(int index, QColor* color) const
{
    if (index < 0 || index >= kColorCount)
        return kInvalidIndex;
    if (color)
        *color = m_colors[index];
    return kOk;
}

int CImageButton::OffsetColor(int index, int shade, bool repaint)
{
    if (index < 0 || index >= kColorCount)
        return kInvalidIndex;
    if (shade < -255 || shade > 255)
        return kBadParam;
    const QColor color = m_colors[index];
    const int red = color.red();
    const int green = color.green();
    const int blue = color.blue();
    // All three channels move by the same amount, cut so that none leaves 0 to 255, which keeps
    // their differences. For (200, 100, 50), a shade of 80 is cut to 55 and gives (255, 155, 105);
    // a shade of -80 is cut to -50 and gives (150, 50, 0).
    const int shift = shade > 0 ? std::min(shade, 255 - std::max({red, green, blue}))
                                : std::max(shade, -std::min({red, green, blue}));
    m_colors[index] = QColor(red + shift, green + shift, blue + shift, color.alpha());
    m_customColors = true;
    Changed(repaint);
    return kOk;
}

int CImageButton::SetDefaultColors(bool repaint)
{
    const QColor face = palette().color(QPalette::Button);
    const QColor ink = palette().color(QPalette::ButtonText);
    // Background and text colours alternate here, so the kColor indexes must follow the same
    // order.
    m_colors = {face, ink, face, ink, face, ink};
    m_customColors = false;
    Changed(repaint);
    return kOk;
}

int CImageButton::SetBtnCursor(int cursorId, bool repaint)
{
    if (cursorId == 0) {
        unsetCursor();
    } else {
        const std::optional<QCursor> cursor = LoadCursorResource(cursorId);
        if (!cursor)
            return kInvalidResource;
        setCursor(*cursor);
    }
    Changed(repaint);
    return kOk;
}

int CImageButton::SetMenu(QMenu* menu, QWidget* owner, bool repaint)
{
    // Passing back the menu the button already owns must not delete it; for a different menu, or
    // null, the owned one is released. A menu given by pointer is not taken into ownership.
    if (menu != m_ownMenu.get())
        m_ownMenu.reset();
    m_menu = menu;
    m_menuOwner = owner;
    Changed(repaint);
    return kOk;
}

int CImageButton::SetMenu(int menuId, QWidget* owner, bool repaint)
{
    if (menuId == 0)
        return SetMenu(nullptr, owner, repaint);
    // Built before the old menu is given up, so an unknown id leaves the present menu working.
    std::unique_ptr<QMenu> menu = BuildButtonMenu(menuId);
    if (!menu)
        return kInvalidResource;
    m_ownMenu = std::move(menu);
    m_menu = m_ownMenu.get();
    m_menuOwner = owner;
    Changed(repaint);
    return kOk;
}

QMenu* CImageButton::GetMenu() const
{
    return m_menu.data();
}

int CImageButton::SetMenuCallback(QWidget* window, int message, qintptr parameter, MenuCallback callback)
{
    // RunMenu passes these values to the callback just before the menu opens, so changes the
    // callback makes to the menu show at once.
    m_callbackWindow = window;
    m_callbackMessage = message;
    m_callbackParameter = parameter;
    m_menuCallback = std::move(callback);
    return kOk;
}

int CImageButton::SetURL(const QString& url)
{
    m_url = url.left(kMaxUrlLength);
    return kOk;
}

int CImageButton::SetTooltipText(const QString& text, bool activate)
{
    m_tooltipText = text;
    ActivateTooltip(activate);
    return kOk;
}

int CImageButton::SetTooltipText(int stringId, bool activate)
{
    const std::optional<QString> text = FindButtonString(stringId);
    if (!text)
        return kInvalidResource;
    return SetTooltipText(*text, activate);
}

void CImageButton::ActivateTooltip(bool activate)
{
    // The text is kept while the tooltip is off, so switching it on again needs no new text.
    m_tooltipActive = activate;
    setToolTip(activate ? m_tooltipText : QString());
}

int CImageButton::DrawTransparent(bool repaint)
{
    m_transparent = true;
    // An empty copy makes the next paintEvent take a new one from the parent.
    m_background = QImage();
    Changed(repaint);
    return kOk;
}

int CImageButton::GetBackgroundCopy(QImage* copy) const
{
    // There is no copy until a transparent button has been painted, nor between RefreshBackground
    // and the next paint.
    if (m_background.isNull())
        return kBadParam;
    if (copy)
        *copy = m_background;
    return kOk;
}

void CImageButton::RefreshBackground(bool repaint)
{
    // Needed when the parent's look changes while the button stays put: paintEvent by itself
    // notices only a missing copy or a changed geometry.
    m_background = QImage();
    Changed(repaint);
}

int CImageButton::SizeToContent()
{
    resize(sizeHint());
    return kOk;
}

void CImageButton::SetUrlOpener(UrlOpener opener)
{
    m_urlOpener = std::move(opener);
}

void CImageButton::SetMenuRunner(MenuRunner runner)
{
    m_menuRunner = std::move(runner);
}

void CImageButton::Changed(bool repaint)
{
    if (repaint)
        update();
}

// --- State and layout -----------------------------------------------------

bool CImageButton::IsPressed() const
{
    // A check box looks pressed for as long as it is checked. Other buttons keep the pressed look
    // while their menu is open, although the mouse button is already up.
    if (m_isCheckBox)
        return isDown() || isChecked();
    return isDown() || m_menuOpen;
}

CImageButton::ImageState CImageButton::CurrentImageState() const
{
    const bool icons = !m_icons[kIn].isNull();
    if (!icons && m_bitmaps[kIn].isNull())
        return ImageState::None;
    const bool hasOut = icons ? !m_icons[kOut].isNull() : !m_bitmaps[kOut].isNull();
    // The Out image is the idle look. A check box ignores hover, so Out means unchecked there;
    // other buttons switch to In when hot or pressed. Without an Out image, In serves for
    // everything.
    if (hasOut && !IsPressed() && (m_isCheckBox || !m_hot))
        return ImageState::Out;
    return ImageState::In;
}

QImage CImageButton::CurrentImage() const
{
    const ImageState state = CurrentImageState();
    if (state == ImageState::None)
        return QImage();
    const ImageSlot slot = state == ImageState::Out ? kOut : kIn;
    return !m_icons[kIn].isNull() ? m_icons[slot] : m_maskedBitmaps[slot];
}

CImageButton::Layout CImageButton::ComputeLayout() const
{
    Layout layout;
    const QRect full = rect();
    layout.text = full.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QImage image = CurrentImage();
    if (!image.isNull()) {
        const QSize size = image.size();
        // Centred on both axes to begin with: a 16x16 image in a 100x30 button goes to (42, 7).
        // With text present, the alignment then replaces one coordinate or both.
        QPoint pos((full.width() - size.width()) / 2, (full.height() - size.height()) / 2);
        if (!text().isEmpty()) {
            switch (m_align) {
            case kAlignHoriz:
                pos.setX(kMargin);
                layout.text.setLeft(pos.x() + size.width() + kMargin);
                break;
            case kAlignVert:
                pos.setY(kMargin);
                layout.text.setTop(pos.y() + size.height() + kMargin);
                break;
            case kAlignHorizRight:
                pos.setX(full.width() - kMargin - size.width());
                // QRect's right edge is the last column inside, hence the extra 1: it leaves
                // exactly kMargin free columns between text and image.
                layout.text.setRight(pos.x() - kMargin - 1);
                break;
            default: // kAlignOverlap
                // The text keeps the whole inner area and is painted after the image, so it lies
                // on top.
                pos = QPoint(kMargin, kMargin);
                break;
            }
        }
        layout.image = QRect(pos, size);
    }
    // A check box stays put because its pressed look lasts as long as the check, and the content
    // would remain shifted all that time.
    if (IsPressed() && !m_isCheckBox) {
        layout.image.translate(m_pressedOffset);
        layout.text.translate(m_pressedOffset);
    }
    return layout;
}

QRect CImageButton::ImageRect() const
{
    return ComputeLayout().image;
}

QRect CImageButton::TextRect() const
{
    return ComputeLayout().text;
}

QSize CImageButton::ContentSize() const
{
    QSize image;
    // Takes the largest of the In and Out images, so the wanted size does not jump when hover or a
    // press swaps them.
    for (const auto* pair : {&m_icons, &m_bitmaps}) {
        for (const QImage& picture : *pair)
            image = image.expandedTo(picture.size());
    }
    QSize label;
    if (!text().isEmpty())
        label = fontMetrics().size(Qt::TextShowMnemonic, text()) + QSize(4 * kMargin, 0);
    QSize content;
    if (label.isEmpty()) {
        content = image;
    } else if (image.isEmpty()) {
        content = label;
    } else if (m_align == kAlignHoriz || m_align == kAlignHorizRight) {
        // A 16x16 image and a 40x14 label give 56 + kMargin by 16; the border added at the end
        // makes it 56 + 3 * kMargin wide, which leaves ComputeLayout exactly 40 columns for the
        // text.
        content = QSize(image.width() + kMargin + label.width(), std::max(image.height(), label.height()));
    } else if (m_align == kAlignVert) {
        content = QSize(std::max(image.width(), label.width()), image.height() + kMargin + label.height());
    } else {
        content = image.expandedTo(label);
    }
    return content.expandedTo(QSize(0, 0)) + QSize(2 * kMargin, 2 * kMargin);
}

QSize CImageButton::sizeHint() const
{
    return ContentSize();
}

QSize CImageButton::minimumSizeHint() const
{
    return ContentSize();
}

QColor CImageButton::TextColor() const
{
    // The first match wins: disabled, then hot or pressed, then focused, then idle.
    // OnDrawBackground ranks the last three the same way; keep both in step, or text and
    // background will come from different states.
    if (!isEnabled())
        return palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (m_hot || IsPressed())
        return m_colors[kColorFgIn];
    if (hasFocus())
        return m_colors[kColorFgFocus];
    return m_colors[kColorFgOut];
}

// --- Drawing --------------------------------------------------------------

void CImageButton::TakeBackgroundCopy()
{
    QWidget* parent = parentWidget();
    // Without a parent the copy stays null, and drawing a null image paints nothing.
    if (!parent || size().isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels to stay sharp on scaled screens: a 100x30 button at ratio 2 needs
    // 200x60. With the ratio set on the image, drawing still counts in logical units.
    QImage copy(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    copy.setDevicePixelRatio(ratio);
    copy.fill(Qt::transparent);
    // The parent alone, without its children: this button is one of them.
    parent->render(&copy, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    m_background = copy;
    // Kept for paintEvent, which compares it with the current geometry and takes a new copy once
    // the button has moved or changed size.
    m_backgroundRect = geometry();
}

void CImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect full = rect();
    const bool outline = !m_flat && (hasFocus() || isDefault());
    // The outline takes the outermost pixel on each side, so background and border shrink by one
    // to stay inside it.
    const QRect inner = outline ? full.adjusted(1, 1, -1, -1) : full;

    if (m_transparent) {
        if (m_background.isNull() || m_backgroundRect != geometry())
            TakeBackgroundCopy();
        painter.drawImage(QPoint(0, 0), m_background);
    } else {
        painter.save();
        OnDrawBackground(painter, inner);
        painter.restore();
    }
    if (outline) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom lines just beyond the rectangle's size;
        // without the -1 they would be clipped.
        painter.drawRect(full.adjusted(0, 0, -1, -1));
    }
    painter.save();
    OnDrawBorder(painter, inner);
    painter.restore();

    const Layout layout = ComputeLayout();
    if (!m_icons[kIn].isNull()) {
        // Saving and restoring around each part keeps its pen, brush and font out of the next one.
        painter.save();
        DrawTheIcon(painter, layout.image);
        painter.restore();
    }
    if (!m_bitmaps[kIn].isNull()) {
        painter.save();
        DrawTheBitmap(painter, layout.image);
        painter.restore();
    }
    if (!text().isEmpty()) {
        painter.save();
        DrawTheText(painter, layout.text);
        painter.restore();
    }

    // A flat button shows its focus rectangle only if DrawFlatFocus has allowed it.
    if (hasFocus() && (!m_flat || m_drawFlatFocus)) {
        painter.setPen(QPen(TextColor(), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(full.adjusted(kMargin, kMargin, -kMargin - 1, -kMargin - 1));
    }
}

void CImageButton::OnDrawBackground(QPainter& painter, const QRect& rect)
{
    QColor color = m_colors[kColorBkOut];
    if (m_hot || IsPressed())
        color = m_colors[kColorBkIn];
    else if (hasFocus())
        color = m_colors[kColorBkFocus];
    painter.fillRect(rect, color);
}

void CImageButton::OnDrawBorder(QPainter& painter, const QRect& rect)
{
    const bool pressed = IsPressed();
    // A raised button has a frame in all states. A flat one gets one only when borders are
    // enabled, sunken while pressed and raised while hot, and is bare when idle.
    if (!m_flat) {
        if (pressed) {
            painter.setPen(palette().color(QPalette::Dark));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        } else {
            qDrawWinButton(&painter, rect, palette(), false);
        }
        return;
    }
    if (!m_drawBorder)
        return;
    if (pressed)
        qDrawShadePanel(&painter, rect, palette(), true, 1);
    else if (m_hot)
        qDrawShadePanel(&painter, rect, palette(), false, 1);
}

void CImageButton::DrawTheIcon(QPainter& painter, const QRect& imageRect)
{
    const QImage& icon = m_icons[CurrentImageState() == ImageState::Out ? kOut : kIn];
    // The disabled look is derived at each paint, so no third image has to be kept up to date.
    painter.drawImage(imageRect.topLeft(), isEnabled() ? icon : GrayCopy(icon));
}

void CImageButton::DrawTheBitmap(QPainter& painter, const QRect& imageRect)
{
    const QImage& bitmap = m_maskedBitmaps[CurrentImageState() == ImageState::Out ? kOut : kIn];
    painter.drawImage(imageRect.topLeft(), isEnabled() ? bitmap : GrayCopy(bitmap));
}

void CImageButton::DrawTheText(QPainter& painter, const QRect& textRect)
{
    painter.setPen(TextColor());
    painter.setFont(font());
    // TextShowMnemonic turns "&Open" into Open with an underlined O; ContentSize measures with the
    // same flag, so the ampersand takes no room.
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextWordWrap, text());
}

// --- Events ---------------------------------------------------------------

void CImageButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    // This is the one place that sets m_hot. In an inactive window the button stays cold unless
    // SetAlwaysTrack is on.
    if (m_flat && isEnabled() && !m_hot && (m_alwaysTrack || isActiveWindow())) {
        m_hot = true;
        update();
    }
}

void CImageButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    MakeCold();
}

void CImageButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    update();
}

void CImageButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    // Losing the focus ends the hover look even with the mouse still over the button; it returns
    // with the next enterEvent.
    MakeCold();
    update();
}

void CImageButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        if (!isEnabled()) {
            // A disabled button must not keep its hover look, and the focus moves on so that the
            // keyboard is not left on a button that takes no input.
            MakeCold();
            if (hasFocus())
                focusNextChild();
        }
        update();
        break;
    case QEvent::PaletteChange:
        // Colours follow a new palette only as long as none was set by hand.
        if (!m_customColors)
            SetDefaultColors(true);
        break;
    default: break;
    }
}

void CImageButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click in quick succession is one more press, not a new kind.
    mousePressEvent(event);
}

bool CImageButton::hitButton(const QPoint& pos) const
{
    // The whole rectangle takes clicks, whatever shape the style gives a button.
    return rect().contains(pos);
}

void CImageButton::MakeCold()
{
    // Leaving this early avoids a repaint each time the mouse crosses a button that was not hot.
    if (!m_hot)
        return;
    m_hot = false;
    update();
}

void CImageButton::OnClicked()
{
    if (m_isCheckBox) {
        update(); // the click has toggled it
        return;
    }
    // A menu takes precedence over a URL, which is not opened while a menu is set.
    if (m_menu) {
        RunMenu();
        return;
    }
    if (!m_url.isEmpty()) {
        // fromUserInput accepts what a user would type and fills in a missing scheme.
        const QUrl url = QUrl::fromUserInput(m_url);
        if (m_urlOpener)
            m_urlOpener(url);
        else
            QDesktopServices::openUrl(url);
    }
}

void CImageButton::RunMenu()
{
    // The callback and the menu's own event loop run foreign code that may delete the menu or this
    // button; the guarded pointers then turn null.
    QPointer<QMenu> menu = m_menu.data();
    QPointer<CImageButton> self(this);
    m_menuOpen = true;
    update();
    if (m_menuCallback)
        m_menuCallback(m_callbackWindow, m_callbackMessage, menu, m_callbackParameter);
    QAction* chosen = nullptr;
    if (self && menu) {
        // The point just below the button's lower left corner, in screen coordinates.
        const QPoint at = mapToGlobal(QPoint(0, height()));
        chosen = m_menuRunner ? m_menuRunner(menu, at) : menu->exec(at);
    }
    // If the button is gone, touching a member would access freed memory, so this test must come
    // before the lines below.
    if (!self)
        return;
    m_menuOpen = false;
    // The leave event may not have arrived while the menu held the mouse, so the hover state is
    // checked against the real pointer position.
    if (m_hot && !underMouse())
        m_hot = false;
    update();
    // Comes after the state is reset, so the handler finds the button released. The command number
    // is the action's data, 0 if it has none; a dismissed menu yields no action and sends nothing.
    if (chosen && m_commandHandler)
        m_commandHandler(m_menuOwner, chosen->data().toInt());
}
