/*
 * Measures a window's widgets against the room they have and gathers each shortfall as a line of
 * text. WindowFitFaults checks the window's own size and caption, then walks its descendants and
 * sends those that are shown and stand for themselves through CheckInside and the check for their
 * kind. The checks share one list of faults and only append to it. ShrinkFault stands apart and
 * looks at the minimum size alone.
 */
#include "support/WindowFit.h"

#include "regedit/SheetTabs.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>

#include <functional>

namespace {

// A text as the widget shows it: '&' marks a mnemonic, "&&" shows '&'.
QString Shown(QString text)
{
    // The pair is parked as character 1 so that removing the single marks cannot take it too: "Cut
    // && &Paste" becomes "Cut & Paste".
    text.replace("&&", QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), '&');
    return text;
}

int Widest(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    // A tab stands as far as the next tab stop, as a label draws it.
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, line.contains('\t') ? metrics.size(Qt::TextExpandTabs, line).width()
                                                        : metrics.horizontalAdvance(line));
    return widest;
}

std::string Name(const QWidget* widget)
{
    std::string name = widget->metaObject()->className();
    const QVariant id = widget->property("controlId");
    if (id.isValid())
        name += " " + std::to_string(id.toInt());
    return name;
}

std::string Describe(const QWidget* widget, const QString& text, int needed, int room)
{
    return Name(widget) + " \"" + text.toStdString() + "\": needs " + std::to_string(needed) + " px, has " +
           std::to_string(room);
}

// The page a scroll area scrolls when `widget` is it; null otherwise.
const QScrollArea* ScrolledBy(const QWidget* widget)
{
    // A scroll area keeps its page as a child of its viewport, so the area is the page's
    // grandparent; the last comparison rules out other children of a viewport.
    const QWidget* viewport = widget->parentWidget();
    const auto* area = qobject_cast<const QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
    return area && area->widget() == widget ? area : nullptr;
}

// Parts of a compound widget (the tabs' scroll buttons, a combo's line
// edit, a list's viewport) are the compound widget's own business; the
// controls on a scroll area's page are not its parts.
bool IsPartOfCompound(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* up = widget; up && up != window; up = up->parentWidget()) {
        // This test comes first because a QScrollArea is itself a QAbstractScrollArea: climbing on
        // from the page would reach it and count the page's controls as parts.
        if (ScrolledBy(up))
            return false;
        if (up != widget && (qobject_cast<const QAbstractScrollArea*>(up) || qobject_cast<const QComboBox*>(up) ||
                             qobject_cast<const QTabBar*>(up) || qobject_cast<const QAbstractSpinBox*>(up)))
            return true;
    }
    return false;
}

// The widget stands inside every widget that holds it, up to the window or
// to the page of a scroll area, which scrolls it into view.
void CheckInside(const QWidget* widget, const QWidget* window, std::vector<std::string>& faults)
{
    // A page may be larger than its viewport, so its place is not checked, only that it is not
    // squeezed below its minimum size hint in either direction.
    if (ScrolledBy(widget)) {
        if (widget->width() < widget->minimumSizeHint().width() ||
            widget->height() < widget->minimumSizeHint().height())
            faults.push_back(Name(widget) + " is a scrolled page smaller than it needs");
        return;
    }
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        // Each holder is compared in its own coordinates: a widget 50 wide at x 160 covers 160 to
        // 209 and leaves a holder 200 wide. The first such holder ends the climb, so one widget
        // gives at most one fault here.
        const QRect area(widget->mapTo(up, QPoint(0, 0)), widget->size());
        if (!up->rect().contains(area)) {
            faults.push_back(Name(widget) + " lies outside " + Name(up));
            return;
        }
        if (up == window || ScrolledBy(up))
            return;
    }
}

void CheckLabel(const QLabel* label, std::vector<std::string>& faults)
{
    if (label->text().isEmpty())
        return;
    const QString text = label->text();
    // The margin counts on both sides and the indent once; a negative indent, QLabel's sign for
    // automatic, counts as 0. Contents 100 wide with margin 2 and indent -1 leave 96.
    const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    if (label->wordWrap()) {
        // Wrapped text gives way in width, so the height it takes at the label's present width
        // decides instead.
        if (label->heightForWidth(label->width()) > label->height())
            faults.push_back(Describe(label, text, label->heightForWidth(label->width()), label->height()) +
                             " (height)");
        return;
    }
    const int needed = Widest(label->fontMetrics(), text);
    if (needed > room)
        faults.push_back(Describe(label, text, needed, room));
}

void CheckButton(const QAbstractButton* button, std::vector<std::string>& faults)
{
    const QString text = Shown(button->text());
    if (text.isEmpty())
        return;
    const int needed = Widest(button->fontMetrics(), text);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The sort of button decides which area the style is asked for: a check box or radio button
    // loses its indicator's width, and any other button is measured as a push button.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    int room = button->style()->subElementRect(contents, &option, button).width();
    // The contents of a push button hold icon and text together, so the icon's width and a gap of
    // 4 come off: 80 with an icon of 16 leaves 60.
    if (contents == QStyle::SE_PushButtonContents && !button->icon().isNull())
        room -= button->iconSize().width() + 4;
    if (needed > room)
        faults.push_back(Describe(button, text, needed, room));
}

void CheckGroupBox(const QGroupBox* box, const QWidget* window, std::vector<std::string>& faults)
{
    // Visibility is asked relative to the window, so children count even while the window itself
    // is not shown; a box whose children are all hidden is a fault like one with none.
    bool holdsAny = false;
    for (const QWidget* child : box->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly))
        holdsAny = holdsAny || child->isVisibleTo(window);
    if (!holdsAny)
        faults.push_back(Name(box) + " \"" + box->title().toStdString() + "\" stands empty");
    const QString text = Shown(box->title());
    if (text.isEmpty())
        return;
    QFont font = box->font();
    const int needed = Widest(QFontMetrics(font), text);
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The title may run from where the style starts its label to the box's right edge: a box 120
    // wide with the label at 9 has 111.
    const int room = box->width() - label.left();
    if (needed > room)
        faults.push_back(Describe(box, text, needed, room));
}

void CheckCombo(const QComboBox* combo, std::vector<std::string>& faults)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.rect = combo->rect();
    const int room =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const int needed = combo->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            faults.push_back(Describe(combo, text, needed, room));
    }
}

// Every tab of a tab bar, or of a property sheet's rows of tabs, shows
// whole within them without scrolling.
void CheckTabs(const QWidget* bar, int count, const std::function<QRect(int)>& tabRect,
               const std::function<QString(int)>& tabText, std::vector<std::string>& faults)
{
    for (int i = 0; i < count; ++i) {
        const QRect tab = tabRect(i);
        const QString text = Shown(tabText(i));
        if (!bar->rect().contains(tab))
            faults.push_back("tab \"" + text.toStdString() + "\" lies outside its bar");
        const int needed = bar->fontMetrics().horizontalAdvance(text);
        if (needed > tab.width())
            faults.push_back(Describe(bar, text, needed, tab.width()));
    }
}

// No tab of a sheet's rows draws over the text of another: each tab's text
// as the rows show it, the selected one among them, looks as it does with
// the tab drawn alone.
void CheckTabsUncovered(const CSheetTabs* rows, std::vector<std::string>& faults)
{
    // Grabbing paints the widget and changes nothing of it.
    const QImage shown =
        const_cast<CSheetTabs*>(rows)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = shown.devicePixelRatio();
    for (int i = 0; i < rows->Count(); ++i) {
        // The image takes the size and pixel ratio of the grab and starts from the rows'
        // background colour, so that a tab painted alone lands on the same pixels and can be
        // compared one by one.
        QImage alone(shown.size(), QImage::Format_ARGB32);
        alone.setDevicePixelRatio(ratio);
        alone.fill(rows->palette().color(rows->backgroundRole()));
        {
            QPainter painter(&alone);
            rows->PaintTab(painter, i);
        }
        const QRect text = rows->TabTextRect(i);
        // The text's rectangle is scaled because pixel() counts device pixels: at ratio 1.5 a text
        // at left 10 and 40 wide becomes 60 pixels starting at 15.
        const QRect pixels(QPoint(qRound(text.left() * ratio), qRound(text.top() * ratio)),
                           QSize(qRound(text.width() * ratio), qRound(text.height() * ratio)));
        int covered = 0;
        for (int y = pixels.top(); y <= pixels.bottom() && y < shown.height(); ++y)
            for (int x = pixels.left(); x <= pixels.right() && x < shown.width(); ++x)
                covered += shown.pixel(x, y) != alone.pixel(x, y);
        if (covered > 0)
            faults.push_back("tab \"" + Shown(rows->TabText(i)).toStdString() + "\" is covered: " +
                             std::to_string(covered) + " pixels of its text show another tab");
    }
}

} // namespace

std::vector<std::string> WindowFitFaults(const QWidget* window)
{
    std::vector<std::string> faults;
    if (!window)
        return {"no window"};
    QSize size = window->frameGeometry().size();
    // Equal sizes mean that no frame was reported, so the assumed one is added: 1358 x 708 grows
    // to 1366 x 738 and just fits, while one pixel more either way is a fault.
    if (size == window->size())
        size += kFrameAndTitleBar;
    if (size.width() > kSmallestScreen.width() || size.height() > kSmallestScreen.height())
        faults.push_back("window " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                         " with its frame is larger than the screen");
    // Without a window manager there is no title bar to look at: the caption
    // in the title-bar font, with room for the bar's icon and three buttons.
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // The icon and the three buttons are each taken as wide as the font is high: a caption of 200
    // with a height of 16 needs 264.
    const int caption = title.horizontalAdvance(window->windowTitle()) + 4 * title.height();
    if (caption > window->width())
        faults.push_back(Describe(window, window->windowTitle(), caption, window->width()) + " (caption)");

    for (const QWidget* widget : window->findChildren<const QWidget*>()) {
        // findChildren goes to every depth, so dialogs owned by the window and the inner parts of
        // combos and lists turn up too and are passed over here.
        if (!widget->isVisibleTo(window) || widget->isWindow() || IsPartOfCompound(widget, window))
            continue;
        CheckInside(widget, window, faults);
        if (auto* label = qobject_cast<const QLabel*>(widget))
            CheckLabel(label, faults);
        else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            CheckButton(button, faults);
        else if (auto* box = qobject_cast<const QGroupBox*>(widget))
            CheckGroupBox(box, window, faults);
        else if (auto* combo = qobject_cast<const QComboBox*>(widget))
            CheckCombo(combo, faults);
        else if (auto* tabs = qobject_cast<const QTabBar*>(widget))
            CheckTabs(
                tabs, tabs->count(), [tabs](int i) { return tabs->tabRect(i); },
                [tabs](int i) { return tabs->tabText(i); }, faults);
        else if (auto* rows = dynamic_cast<const CSheetTabs*>(widget)) {
            CheckTabs(
                rows, rows->Count(), [rows](int i) { return rows->TabRect(i); },
                [rows](int i) { return rows->TabText(i); }, faults);
            CheckTabsUncovered(rows, faults);
        }
    }
    return faults;
}

std::string ShrinkFault(const QWidget* window)
{
    // The larger of the set minimum and the hint counts in each direction, against a room of 1366
    // - 8 by 738 - 30, that is 1358 x 708. The window must not be null.
    const QSize smallest = window->minimumSize().expandedTo(window->minimumSizeHint());
    if (smallest.width() <= kSmallestScreenRoom.width() && smallest.height() <= kSmallestScreenRoom.height())
        return {};
    return "window can shrink to " + std::to_string(smallest.width()) + " x " + std::to_string(smallest.height()) +
           " only";
}
