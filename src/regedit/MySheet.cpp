#include "regedit/MySheet.h"

#include "common/Dialog.h"
#include "common/ScreenRoom.h"
#include "common/TextFit.h"
#include "device/Device.h"
#include "device/RegStatusBit.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "regedit/MyPage.h"
#include "regedit/SheetPageKeys.h"
#include "regedit/SheetTabs.h"
#include "res/RegEditIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

namespace {

struct CSheetButton {
    int id;
    const char* text;
    bool isDefault;
};
constexpr CSheetButton kButtons[] = {
    {IDC_SHEET_OK, "OK", true},
    {IDC_SHEET_CANCEL, "Cancel", false},
    {IDC_SHEET_APPLY, "Apply", false},
};

bool AutoUpdate()
{
    CLumbraView* view = CLumbraView::Get();
    return view && view->GetConfigDlg().IsAutoUpdateEnabled();
}

// A page of the sheet scrolls when the window is smaller than the page (on
// a small screen), while the tabs and the buttons stay in view. It asks for
// the room of its whole page, so that the sheet opens at its largest page
// where the screen has room for it.
class CPageScroller : public QScrollArea {
public:
    explicit CPageScroller(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // Tab goes from a page's last control to the buttons, with no stop
        // on the scroller itself; it still scrolls to the control in focus.
        setFocusPolicy(Qt::NoFocus);
        auto* holder = new QWidget;
        new QVBoxLayout(holder);
        setWidget(holder);
    }

    QSize sizeHint() const override
    {
        const QWidget* page = widget();
        const int frame = 2 * frameWidth();
        return page->sizeHint().expandedTo(page->minimumSizeHint()) + QSize(frame, frame);
    }
};

// A tab: the page's greyed line, where it is seen whatever the page is
// scrolled to, over the page's scroller.
class CPageTab : public QWidget {
public:
    explicit CPageTab(QWidget* parent) : QWidget(parent), m_scroller(new CPageScroller(this))
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_scroller, 1);
    }
    QScrollArea* Scroller() const { return m_scroller; }
    // The page's line goes over its scroller.
    void TakeNote(QWidget* note)
    {
        if (note != nullptr)
            static_cast<QVBoxLayout*>(layout())->insertWidget(0, note);
    }

private:
    CPageScroller* m_scroller;
};

CPageTab* PageTab(QTabWidget* tabs, int index)
{
    return static_cast<CPageTab*>(tabs->widget(index));
}

QWidget* PageHolder(QTabWidget* tabs, int index)
{
    CPageTab* tab = PageTab(tabs, index);
    return tab ? tab->Scroller()->widget() : nullptr;
}

} // namespace

// The sheet's window: a caption without a close box; activation goes to the
// sheet.
class CMySheet::CWindow : public QWidget {
public:
    explicit CWindow(CMySheet& owner)
        : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_owner(owner)
    {
    }

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        // An activation is a gesture of its own: one run of reports (or
        // part of the gesture whose dialog, closing, brought it).
        if (event->type() == QEvent::WindowActivate) {
            const CI2CReportRun reports{CI2CReportRun::Activation{}};
            m_owner.OnActivate(WA_ACTIVE);
        } else if (event->type() == QEvent::WindowDeactivate) {
            const CI2CReportRun reports{CI2CReportRun::Gesture{}};
            m_owner.OnActivate(WA_INACTIVE);
        }
        return handled;
    }

private:
    CMySheet& m_owner;
};

CMySheet::CMySheet(CDevice* device, DWORD pageCount, const std::string& caption, DWORD constant, CRegDB* regDB)
    : m_bank0(device->GetDataXfer()), m_device(device), m_regDB(regDB), m_constant(constant),
      m_pageCount(pageCount), m_caption(caption)
{
    m_pages.reserve(pageCount);
    m_buttons.SetOwnerName("property sheet");
}

CMySheet::~CMySheet()
{
    // The pages belong to the derived sheet and are gone by now; their
    // widgets went with them.
    CloseWindow();
}

void CMySheet::AddPage(CMyPage* page)
{
    if (m_pages.size() < m_pageCount) {
        m_pages.push_back(page);
        m_watchTargets.push_back(page);
    }
}

CMyPage* CMySheet::GetPageByIndex(DWORD index) const
{
    return index < m_pages.size() ? m_pages[index] : nullptr;
}

void CMySheet::UpdatePageFields(DWORD index)
{
    if (CMyPage* page = GetPageByIndex(index))
        page->UpdateFields();
}

void CMySheet::LoadPage(DWORD index)
{
    if (CMyPage* page = GetPageByIndex(index))
        page->UpdateControls();
}

bool CMySheet::NotifyPage(DWORD index, bool save)
{
    CMyPage* page = GetPageByIndex(index);
    return page == nullptr || page->ExchangeData(save);
}

// ---------------------------------------------------------------- the window

bool CMySheet::CreateModeless()
{
    if (m_window)
        return true;
    auto* window = new CWindow(*this);
    window->setWindowTitle(QString::fromStdString(m_caption));
    auto* column = new QVBoxLayout(window);
    m_tabs = new QTabWidget(window);
    auto* tabbed = new QVBoxLayout;
    tabbed->setSpacing(0);
    tabbed->addWidget(new CSheetTabs(m_tabs, window));
    tabbed->addWidget(m_tabs);
    column->addLayout(tabbed);
    for (CMyPage* page : m_pages)
        m_tabs->addTab(new CPageTab(m_tabs), QString::fromStdString(page->GetCaption()));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_buttons.Clear();
    for (const CSheetButton& def : kButtons) {
        auto* button = new QPushButton(def.text, window);
        button->setAutoDefault(false);
        button->setDefault(def.isDefault);
        buttons->addWidget(button);
        m_buttons.Add(def.id, button);
        const int id = def.id;
        QObject::connect(button, &QPushButton::clicked, window, [this, id] {
            const CI2CReportRun reports{CI2CReportRun::Gesture{}};
            ClickButton(id);
        });
    }
    column->addLayout(buttons);
    KeepCaptionWhole(window, column);
    m_window = window;
    BuildPages();
    // Tab goes from the tab strip through the page to the buttons, which the
    // pages, built after them, would otherwise follow.
    QWidget* previous = window->previousInFocusChain();
    while (previous != window && previous->focusPolicy() == Qt::NoFocus)
        previous = previous->previousInFocusChain();
    for (const CSheetButton& def : kButtons) {
        QWidget::setTabOrder(previous, m_buttons.Find(def.id));
        previous = m_buttons.Find(def.id);
    }
    QObject::connect(m_tabs, &QTabWidget::currentChanged, window, [this](int index) {
        // The user's choice of a tab is a gesture of its own; a page the
        // sheet turns to as it is activated again is part of that activation.
        const CI2CReportRun reports{CI2CReportRun::Activation{}};
        ShowPage(index);
    });
    new CSheetPageKeys(window, m_tabs, [this] { ClickButton(IDC_SHEET_CANCEL); });
    if (!m_pages.empty())
        ShowPage(0);
    window->resize(WindowOpeningSize(window, ScreenRoom(window)));
    window->show();
    if (CMainFrame* frame = CMainFrame::Get())
        frame->AddWindow(QString::fromStdString(m_caption), window, m_windowId);
    return true;
}

// Every page is built as the window opens, so that the window opens at the
// size of its largest page (or of the screen, the pages scrolling) and keeps
// it while the pages are shown. Page 0,
// shown first, reads the chip and shows it once every other page has set
// itself up from that read; every other page reads the chip again when it
// is first shown, as a page that opens does.
void CMySheet::BuildPages()
{
    for (int index = 0; index < m_tabs->count(); ++index)
        BuildPage(index, index == 0);
    if (CMyPage* page = GetPageByIndex(0))
        page->ShowShadow();
}

void CMySheet::BuildPage(int index, bool readChip)
{
    CMyPage* page = GetPageByIndex(static_cast<DWORD>(index));
    if (!page || page->IsCreated())
        return;
    QWidget* holder = PageHolder(m_tabs, index);
    page->CreateIn(holder, readChip);
    holder->layout()->addWidget(page->Window());
    PageTab(m_tabs, index)->TakeNote(page->GreyedNote());
    // Controls the chip showed while the page was out of sight have not
    // made their boxes grow yet: the page is measured afresh.
    for (QLayout* layout : page->Window()->findChildren<QLayout*>())
        layout->invalidate();
    page->Window()->show();
    m_tabs->widget(index)->updateGeometry();
}

// Lets the page know it is shown; a page the window lacks is built first.
void CMySheet::ShowPage(int index)
{
    CMyPage* page = index >= 0 ? GetPageByIndex(static_cast<DWORD>(index)) : nullptr;
    if (!page || !m_tabs)
        return;
    BuildPage(index, true);
    page->OnSetActive();
    page->RecordUnchangedStore();
}

int CMySheet::GetActiveIndex() const
{
    return m_tabs && m_window ? m_tabs->currentIndex() : static_cast<int>(m_rememberedPage);
}

void CMySheet::SetActivePage(int index)
{
    if (!m_tabs || !m_window || index < 0 || index >= m_tabs->count())
        return;
    m_tabs->setCurrentIndex(index);
}

void CMySheet::DestroyWindow()
{
    if (!m_window)
        return;
    for (CMyPage* page : m_pages)
        page->DestroyPageWindow();
    CloseWindow();
}

void CMySheet::CloseWindow()
{
    if (!m_window)
        return;
    DisarmStatusWatch();
    QWidget* window = m_window;
    m_window = nullptr;
    m_tabs = nullptr;
    m_buttons.Clear();
    delete window;
    if (CMainFrame* frame = CMainFrame::Get())
        frame->RemoveWindow(m_windowId);
}

// A status watch a page of this sheet armed ends with the sheet: nobody is
// left to hear of it.
void CMySheet::DisarmStatusWatch()
{
    CLumbraView* view = CLumbraView::Get();
    CRegStatusBit* watch = view ? view->GetIdleClient() : nullptr;
    if (!watch)
        return;
    for (const CIdleUpdateTarget* target : m_watchTargets) {
        if (watch->GetOwner() == target) {
            watch->SetActive(false);
            view->SetIdleClient(nullptr);
            return;
        }
    }
}

// ---------------------------------------------------------------- buttons and activation

void CMySheet::ClickButton(int id)
{
    auto* button = qobject_cast<QPushButton*>(m_buttons.Find(id));
    if (!button || !button->isEnabled())
        return;
    switch (id) {
    case IDC_SHEET_OK: OnOK(); break;
    case IDC_SHEET_CANCEL: OnCancel(); break;
    case IDC_SHEET_APPLY: OnApply(); break;
    default: break;
    }
}

// A value the page refuses keeps the sheet open, so that the user can put
// it right.
void CMySheet::OnOK()
{
    if (!ApplyActivePage())
        return;
    DestroyWindow();
}

void CMySheet::OnCancel()
{
    DestroyWindow();
}

void CMySheet::OnApply()
{
    ApplyActivePage();
}

bool CMySheet::ApplyActivePage()
{
    CMyPage* page = GetPageByIndex(static_cast<DWORD>(GetActiveIndex()));
    if (page != nullptr)
        page->ForgetRefusedApply();
    return page == nullptr || page->ApplyToDevice() != 0;
}

void CMySheet::OnActivate(int state)
{
    if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
        SetActivePage(static_cast<int>(m_rememberedPage));
        if (AutoUpdate() && !m_readHeld)
            if (CMyPage* page = GetPageByIndex(m_rememberedPage))
                page->RefreshFromDevice();
    } else if (state == WA_INACTIVE) {
        if (m_tabs && m_window)
            m_rememberedPage = static_cast<DWORD>(m_tabs->currentIndex());
    }
}

void CMySheet::OnActivateApp(bool, DWORD) {}
