#pragma once
// An owner-drawn push button. It shows an icon pair (one for the normal
// state, one for pressed or hot), a bitmap pair or a text, drawn flat by
// default so that its edge shows only while the mouse is over it, and it can
// be a two-state check button. A click may also pop up a menu or open a link;
// the button can carry a tool tip and a cursor of its own.
//
// Setters return kOk or one of the error codes of Result; those with a
// repaint flag repaint the button when it is set.
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>

class QMenu;

class CImageButton : public QPushButton {
    Q_OBJECT

public:
    enum Result {
        kOk = 0,
        kInvalidResource = 1,     // a resource fails to load or be read
        kFailedMask = 2,          // a mask cannot be built for the colour
        kInvalidIndex = 3,        // colour index above 5
        kInvalidAlign = 4,        // align value above 3
        kBadParam = 5,            // offset out of range, no background copy yet
        kInvalidPressedStyle = 6, // pressed style other than 0 or 1
    };

    // The six colours.
    enum ColorIndex {
        kColorBkIn = 0,    // background while hot or pressed
        kColorFgIn = 1,    // text while hot or pressed
        kColorBkOut = 2,   // background otherwise
        kColorFgOut = 3,   // text otherwise
        kColorBkFocus = 4, // background while focused (not hot, not pressed)
        kColorFgFocus = 5, // text while focused (not hot, not pressed)
        kColorCount = 6,
    };

    // Where the image stands; the text takes the rest.
    enum Align {
        kAlignHoriz = 0,      // image left, text right of it
        kAlignVert = 1,       // image on top in the middle, text below
        kAlignHorizRight = 2, // image right, text left of it
        kAlignOverlap = 3,    // image top left, text over the whole button
    };

    enum PressedStyle {
        kPressedDiagonal = 0, // the image moves 1 right and 1 down
        kPressedDown = 1,     // the image moves 2 down
    };

    // The two images of an icon or bitmap pair.
    enum ImageSlot { kIn = 0, kOut = 1 };
    // Second image ids that are made from the first one.
    static constexpr int kNoImage = 0;
    static constexpr int kGrayCopy = -2;
    static constexpr int kDarkerCopy = -3;

    // Which image of the pair the button draws now.
    enum class ImageState { None, In, Out };

    static constexpr int kMargin = 3;          // between the edge, image and text
    static constexpr int kMaxUrlLength = 260;  // longer links are cut

    // Told just before the menu pops up, with the window, message and
    // parameter it was set with and the menu about to show.
    using MenuCallback = std::function<void(QWidget* window, int message, QMenu* menu, qintptr parameter)>;
    // Receives the command of the chosen menu item (its action's data()).
    using CommandHandler = std::function<void(QWidget* owner, int command)>;
    // Opens a link; returns whether it could.
    using UrlOpener = std::function<bool(const QUrl& url)>;
    // Shows the menu at a global position until the user chooses or cancels.
    using MenuRunner = std::function<QAction*(QMenu* menu, const QPoint& globalPos)>;

    explicit CImageButton(QWidget* parent = nullptr);
    ~CImageButton() override;

    // Check-box type: a two-state check button.
    void SetCheckBoxStyle(bool isCheckBox);
    bool IsCheckBoxStyle() const { return m_isCheckBox; }
    // The dialog's default push button.
    void SetDefaultButton(bool isDefault);

    // Icons from the icon resources; iconOut is an id, kNoImage, kGrayCopy or
    // kDarkerCopy. Replaces any bitmaps. iconIn kNoImage removes the icons.
    int SetIcon(int iconIn, int iconOut = kNoImage, bool repaint = true);
    int SetIconImages(const QImage& iconIn, const QImage& iconOut = QImage(), bool repaint = true);
    // Bitmaps from the bitmap resources, each drawn without the pixels of its
    // transparent colour; bitmapOut as iconOut above (a copy keeps the mask of
    // bitmapIn). Replaces any icons.
    int SetBitmaps(int bitmapIn, const QColor& transparentIn, int bitmapOut = kNoImage,
                   const QColor& transparentOut = QColor(Qt::black), bool repaint = true);
    int SetBitmapImages(const QImage& bitmapIn, const QColor& transparentIn, const QImage& bitmapOut = QImage(),
                        const QColor& transparentOut = QColor(Qt::black), bool repaint = true);
    const QImage& GetIcon(ImageSlot slot) const { return m_icons[slot]; }
    const QImage& GetBitmap(ImageSlot slot) const { return m_bitmaps[slot]; }
    // 1 where the bitmap is drawn, 0 where its transparent colour is.
    const QImage& GetBitmapMask(ImageSlot slot) const { return m_masks[slot]; }

    // Check buttons only; other buttons ignore it.
    int SetCheck(bool check, bool repaint = true);
    bool GetCheck() const { return isChecked(); }

    int SetFlat(bool flat, bool repaint = true);
    bool GetFlat() const { return m_flat; }
    int SetAlign(int align, bool repaint = true);
    int GetAlign() const { return m_align; }
    int SetPressedStyle(int style, bool repaint = true);
    QPoint GetPressedOffset() const { return m_pressedOffset; }
    // The edge of a flat button while hot or pressed.
    int DrawBorder(bool enable, bool repaint = true);
    // The focus rectangle on a flat button.
    int DrawFlatFocus(bool enable, bool repaint = true);
    // Hot tracking while the window is not the active one.
    int SetAlwaysTrack(bool alwaysTrack);

    int SetColor(int index, const QColor& color, bool repaint = true);
    int GetColor(int index, QColor* color) const;
    // Moves every component of the colour by the same amount (-255 to 255),
    // no further than keeps all of them inside 0 to 255.
    int OffsetColor(int index, int shade, bool repaint = true);
    // Button face and button text of the palette.
    int SetDefaultColors(bool repaint = true);

    // A standard shape or an icon from the resources (see res/Icons.h);
    // 0 takes the cursor back.
    int SetBtnCursor(int cursorId, bool repaint = false);

    // The menu is the caller's; one built from a menu resource is the
    // button's. The owner receives the chosen command; a null menu or id 0
    // removes the menu.
    int SetMenu(QMenu* menu, QWidget* owner, bool repaint = true);
    int SetMenu(int menuId, QWidget* owner, bool repaint = true);
    QMenu* GetMenu() const;
    QWidget* GetMenuOwner() const { return m_menuOwner; }
    void SetCommandHandler(CommandHandler handler) { m_commandHandler = std::move(handler); }
    int SetMenuCallback(QWidget* window, int message, qintptr parameter, MenuCallback callback);

    // The link opened with the desktop on a click; empty for none.
    int SetURL(const QString& url);
    QString GetURL() const { return m_url; }

    int SetTooltipText(const QString& text, bool activate = true);
    int SetTooltipText(int stringId, bool activate = true);
    void ActivateTooltip(bool activate = true);
    QString GetTooltipText() const { return m_tooltipText; }

    // Draws a copy of the parent's background under the button, taken when
    // it next paints and again whenever it has moved or changed size.
    int DrawTransparent(bool repaint = false);
    bool IsTransparent() const { return m_transparent; }
    // The background copy; kBadParam when there is none yet.
    int GetBackgroundCopy(QImage* copy) const;
    // Takes a new copy at the next paint, after the parent has changed.
    void RefreshBackground(bool repaint = true);

    // Resizes the button to fit its image and text.
    int SizeToContent();

    // The present state, as the drawing sees it.
    bool IsHot() const { return m_hot; }
    bool IsPressed() const;
    ImageState CurrentImageState() const;
    QRect ImageRect() const;
    QRect TextRect() const;

    // Replaceable ways out, so that tests see them without side effects.
    void SetUrlOpener(UrlOpener opener);
    void SetMenuRunner(MenuRunner runner);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The image copies of kGrayCopy and kDarkerCopy: each pixel replaced by
    // its luminance (0.299 R + 0.587 G + 0.114 B), or each component less a
    // quarter; both truncated, alpha kept.
    static QImage GrayCopy(const QImage& image);
    static QImage DarkerCopy(const QImage& image);

protected:
    // The drawing steps, in the order they run.
    virtual void OnDrawBackground(QPainter& painter, const QRect& rect);
    virtual void OnDrawBorder(QPainter& painter, const QRect& rect);
    virtual void DrawTheIcon(QPainter& painter, const QRect& imageRect);
    virtual void DrawTheBitmap(QPainter& painter, const QRect& imageRect);
    virtual void DrawTheText(QPainter& painter, const QRect& textRect);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    struct Layout {
        QRect image;
        QRect text;
    };

    void OnClicked();
    void RunMenu();
    int StoreBitmaps(const QImage& bitmapIn, const QImage& maskIn, const QImage& bitmapOut,
                     const QImage& maskOut, bool repaint);
    void MakeCold();
    void Changed(bool repaint);
    // The image of the present state, icon before bitmap.
    QImage CurrentImage() const;
    QSize ContentSize() const;
    Layout ComputeLayout() const;
    QColor TextColor() const;
    void TakeBackgroundCopy();

    bool m_flat = true;
    bool m_hot = false;
    bool m_transparent = false;
    bool m_alwaysTrack = true;
    bool m_drawBorder = true;
    bool m_drawFlatFocus = false;
    bool m_isCheckBox = false;
    bool m_menuOpen = false;
    bool m_customColors = false;
    int m_align = kAlignHoriz;
    QPoint m_pressedOffset{1, 1};
    std::array<QColor, kColorCount> m_colors;

    std::array<QImage, 2> m_icons;
    std::array<QImage, 2> m_bitmaps;
    std::array<QImage, 2> m_masks;
    std::array<QImage, 2> m_maskedBitmaps; // the bitmaps as drawn, masked pixels clear
    QImage m_background;
    QRect m_backgroundRect; // where in the parent the copy was taken

    QPointer<QMenu> m_menu;
    std::unique_ptr<QMenu> m_ownMenu;
    QPointer<QWidget> m_menuOwner;
    CommandHandler m_commandHandler;
    QPointer<QWidget> m_callbackWindow;
    int m_callbackMessage = 0;
    qintptr m_callbackParameter = 0;
    MenuCallback m_menuCallback;
    MenuRunner m_menuRunner;

    QString m_url;
    UrlOpener m_urlOpener;
    QString m_tooltipText;
    bool m_tooltipActive = false;
};
