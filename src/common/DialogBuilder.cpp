/*
 * Turns a dialog template into live Qt widgets inside a given window. One pass over the template
 * makes a widget for each control, records its id in the registry, sorts radio buttons into groups
 * and files the widget by group box and row. Later passes, which need that finished record, join
 * up-down controls to their edit boxes, attach the event filters that keep captions and group
 * boxes in step with the controls they belong to, and lay the rows out recursively. The widgets,
 * radio groups and filters are all owned through Qt parents, so they go with the window.
 */
#include "common/DialogBuilder.h"

#include "common/ImageButton.h"
#include "common/TextFit.h"
#include "common/UpDownCtrl.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <map>
#include <utility>
#include <vector>

// A label without a buddy would show the ampersands that mark access keys, so they are taken out
// here: "Save && &Exit" becomes "Save & Exit". A lone ampersand at the very end is dropped too.
QString LabelText(const std::string& caption)
{
    QString text;
    const QString source = QString::fromStdString(caption);
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == '&') {
            // Stepping over the second ampersand keeps it from pairing with a third: "&&&A" gives
            // "&A".
            if (i + 1 < source.size() && source[i + 1] == '&')
                text += '&', ++i;
            continue;
        }
        text += source[i];
    }
    return text;
}

namespace {

// Keeps a hidden caption label beside the control it names: shown and hidden
// whenever the control is, so that a control the code shows never stands
// there without its caption.
class CCaptionFollower : public QObject {
public:
    // The control is the follower's parent and deletes it; the caption is only watched, through a
    // QPointer that turns null if the label goes first.
    CCaptionFollower(QWidget* control, QWidget* caption) : QObject(control), m_caption(caption)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // These two events report the control's own shown state, even while the window is not on
        // screen. Plain Show and Hide events would also come when an ancestor appears or
        // disappears.
        if (m_caption && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            m_caption->setVisible(event->type() == QEvent::ShowToParent);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_caption;
};

// A group box stands while any control it holds is shown: a box whose every
// control the code hides goes with them, and comes back with the first one
// the code shows again. A box the code hides itself stays hidden.
class CBoxFollower : public QObject {
public:
    CBoxFollower(QGroupBox* box, std::vector<QWidget*> members)
        : QObject(box), m_box(box), m_members(std::move(members)), m_hiddenByCode(box->isHidden())
    {
        for (QWidget* member : m_members)
            member->installEventFilter(this);
        box->installEventFilter(this);
        // Members may already be hidden by the template, and no event will come for that, so the
        // box is brought into step once here.
        Follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ShowToParent || type == QEvent::HideToParent) {
            // A member's change recomputes the box. A change of the box itself is remembered as
            // the code's wish, unless Follow caused it.
            if (watched != m_box)
                Follow();
            else if (!m_following)
                m_hiddenByCode = type == QEvent::HideToParent;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Follow()
    {
        bool anyShown = false;
        // isHidden, not isVisible: members inside a hidden box are never visible, so by that test
        // the box could not come back.
        for (QWidget* member : m_members)
            anyShown = anyShown || !member->isHidden();
        const bool show = anyShown && !m_hiddenByCode;
        if (show == !m_box->isHidden())
            return;
        // setVisible sends its event to eventFilter before it returns. Without this mark, a box
        // hidden because its members are hidden would count as hidden by the code and stay so when
        // a member is shown again.
        m_following = true;
        m_box->setVisible(show);
        m_following = false;
    }

    QGroupBox* m_box;
    std::vector<QWidget*> m_members;
    bool m_hiddenByCode;
    bool m_following = false;
};

// A hidden label without an id can never be shown by the code; when the
// next control stands on its row, the label is that control's caption.
bool IsCaptionOf(const CControlDef& label, const CControlDef& control)
{
    return label.kind == CtlKind::Static && label.id == IDC_STATIC && (label.flags & kHidden) &&
           control.kind != CtlKind::Static && control.id != IDC_STATIC && control.row == label.row &&
           control.group == label.group;
}

// Makes the bare widget for one control; BuildDialog then applies the id and the disabled and
// hidden flags. BuildDialog casts the results for Radio and GroupBox statically, so those cases
// must keep returning QRadioButton and QGroupBox.
QWidget* MakeWidget(const CControlDef& def, QWidget* parent)
{
    const QString caption = QString::fromStdString(def.caption);
    switch (def.kind) {
    case CtlKind::Static: {
        // Texts are shown as plain text, never as markup.
        const bool noPrefix = def.flags & kNoPrefix;
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setProperty(kNoPrefixProperty, noPrefix);
        label->setText(noPrefix ? caption : LabelText(def.caption));
        if (def.flags & kBorder)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    }
    case CtlKind::Edit: {
        if (def.flags & kMultiline) {
            auto* edit = new QPlainTextEdit(caption, parent);
            edit->setReadOnly(def.flags & kReadOnly);
            return edit;
        }
        auto* edit = new QLineEdit(caption, parent);
        edit->setReadOnly(def.flags & kReadOnly);
        if (def.flags & kReadOnly) {
            // A box the user cannot type in looks it: the window's colour
            // behind its text, not an input field's.
            QPalette palette = edit->palette();
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                palette.setBrush(group, QPalette::Base, palette.brush(group, QPalette::Window));
            edit->setPalette(palette);
        }
        return edit;
    }
    case CtlKind::PushButton: {
        auto* button = new QPushButton(caption, parent);
        // Inside a QDialog a push button is auto-default unless told otherwise, and would take
        // over Enter when focused. Only the button flagged kDefault should answer it.
        button->setAutoDefault(false);
        button->setDefault(def.flags & kDefault);
        button->setCheckable(def.flags & kCheckStyle);
        return button;
    }
    case CtlKind::CheckBox: return new QCheckBox(caption, parent);
    case CtlKind::Radio: return new QRadioButton(caption, parent);
    case CtlKind::GroupBox: return new QGroupBox(caption, parent);
    case CtlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(!(def.flags & kDropList));
        for (const std::string& item : def.items)
            combo->addItem(QString::fromStdString(item));
        // Adding the first entry to an empty combo selects it; this puts the box back to no
        // choice.
        combo->setCurrentIndex(-1);
        return combo;
    }
    case CtlKind::ListBox: {
        auto* list = new QListWidget(parent);
        for (const std::string& item : def.items)
            list->addItem(QString::fromStdString(item));
        return list;
    }
    case CtlKind::ListView: {
        auto* view = new QTreeWidget(parent);
        view->setRootIsDecorated(false);
        view->setUniformRowHeights(true);
        // A tree widget starts with one column; at zero, it has only those inserted later.
        view->setColumnCount(0);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->header()->setStretchLastSection(false); // every column keeps its width
        return view;
    }
    case CtlKind::Slider: {
        auto* slider = new QSlider((def.flags & kVertical) ? Qt::Vertical : Qt::Horizontal, parent);
        if (def.flags & kVertical) {
            // A trackbar standing upright has its lowest position at the top,
            // and Up, Page Up and the wheel turned up move towards it.
            slider->setInvertedAppearance(true);
            slider->setInvertedControls(true);
        }
        return slider;
    }
    case CtlKind::UpDown: return new CUpDownCtrl(def.flags & kVertical, parent);
    case CtlKind::Progress: return new QProgressBar(parent);
    case CtlKind::ImageButton: {
        auto* button = new CImageButton(parent);
        button->setText(caption);
        button->SetCheckBoxStyle(def.flags & kCheckStyle);
        button->SetDefaultButton(def.flags & kDefault);
        return button;
    }
    }
    return new QWidget(parent);
}

// Points into the template's control list, and is used only while the dialog is built.
struct Placed {
    const CControlDef* def;
    QWidget* widget;
};

// Rows of one container (the window or a group box), by row number.
using Rows = std::map<int, std::vector<Placed>>;

// Fills a column with its rows in ascending order, calling itself for the contents of each group
// box. Rows from kButtonRow up are gathered into one right-aligned line at the bottom. A group box
// must stand on a row below kButtonRow, as only there does it get a layout of its own.
void LayOut(QBoxLayout* column, const Rows& rows, const std::map<int, Rows>& groups,
            const std::map<int, QGroupBox*>& groupBoxes)
{
    QHBoxLayout* buttons = nullptr;
    for (const auto& [row, placed] : rows) {
        auto* line = new QHBoxLayout;
        if (row >= kButtonRow) {
            if (!buttons) {
                buttons = new QHBoxLayout;
                buttons->addStretch(1);
            }
            for (const Placed& p : placed)
                buttons->addWidget(p.widget);
            delete line;
            continue;
        }
        for (const Placed& p : placed) {
            line->addWidget(p.widget);
            if (p.def->kind == CtlKind::GroupBox) {
                auto* inner = new QVBoxLayout(groupBoxes.at(p.def->id));
                const auto it = groups.find(p.def->id);
                if (it != groups.end())
                    LayOut(inner, it->second, groups, groupBoxes);
            }
        }
        // Joining the column reparents the line's widgets to the widget the column lays out. So
        // controls created on the window become children of their group box.
        column->addLayout(line);
    }
    if (buttons)
        column->addLayout(buttons);
}

} // namespace

CBuiltDialog BuildDialog(const CDialogTemplate& dialogTemplate, QWidget* window, CControlRegistry& registry)
{
    CBuiltDialog built;
    std::map<int, QGroupBox*> groupBoxes;
    // A std::map keeps rows sorted, so the template may list them in any order; controls sharing a
    // row stand in template order.
    std::map<int, Rows> groups; // by group box id; 0 is the window
    QButtonGroup* radios = nullptr;
    const CControlDef* previousDef = nullptr;
    QWidget* previousWidget = nullptr;

    for (const CControlDef& def : dialogTemplate.controls) {
        QWidget* widget = MakeWidget(def, window);
        widget->setProperty("controlId", def.id);
        // IDC_STATIC is shared by labels the code never addresses, so it cannot serve as a key.
        if (def.id != IDC_STATIC)
            registry.Add(def.id, widget);
        // A group box needs a non-zero id of its own: controls name their box by it, and 0 stands
        // for the window.
        if (def.kind == CtlKind::GroupBox)
            groupBoxes[def.id] = static_cast<QGroupBox*>(widget);
        // kGroup on any kind of control ends the current run of radio buttons. Radios 10, 11 and
        // 12 with the flag on 12 form two groups, 10 with 11 and 12 alone; each group allows one
        // checked button.
        if (def.flags & kGroup)
            radios = nullptr;
        if (def.kind == CtlKind::Radio) {
            if (!radios) {
                radios = new QButtonGroup(window);
                built.radioGroups.push_back(radios);
            }
            radios->addButton(static_cast<QRadioButton*>(widget), def.id);
        }
        widget->setEnabled(!(def.flags & kDisabled));
        // Must come before the followers are made, since CBoxFollower reads the hidden state in
        // its constructor.
        if (def.flags & kHidden)
            widget->hide();
        groups[def.group][def.row].push_back({&def, widget});
        if (previousDef && IsCaptionOf(*previousDef, def))
            new CCaptionFollower(widget, previousWidget);
        previousDef = &def;
        previousWidget = widget;
    }

    // Up-down controls show their position in their buddy edit box.
    for (const CControlDef& def : dialogTemplate.controls) {
        if (def.kind == CtlKind::UpDown && def.buddy)
            if (auto* upDown = registry.As<CUpDownCtrl>(def.id))
                upDown->SetBuddy(registry.As<QLineEdit>(def.buddy));
    }

    for (const auto& [boxId, box] : groupBoxes) {
        std::vector<QWidget*> members;
        const auto held = groups.find(boxId);
        if (held != groups.end())
            for (const auto& [row, placed] : held->second)
                for (const Placed& p : placed)
                    members.push_back(p.widget);
        // An empty box gets no follower, which would find no shown member and hide it. With nested
        // boxes the order does not matter: an inner box hidden later sends its event to the outer
        // box's follower.
        if (!members.empty())
            new CBoxFollower(box, std::move(members));
    }

    auto* column = new QVBoxLayout(window);
    // Keeps the window at the size its layout asks for, so it shrinks and grows as controls are
    // hidden and shown, and the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    LayOut(column, groups[0], groups, groupBoxes);
    KeepCaptionWhole(window, column);
    window->setWindowTitle(QString::fromStdString(dialogTemplate.caption));
    return built;
}
