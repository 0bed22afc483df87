#pragma once
// The base of every family's property sheet: a modeless window of pages by
// page index with its own OK, Cancel and Apply buttons under them. It
// returns to the page that was active when the window lost activation and,
// with "Auto-Update from Device" on, reads the device again for it (not
// after a read that failed: the report's closing must not read again). OK and
// Apply write what the pages changed; OK and Cancel close the window; the
// sheet object and its pages live on with the device.
#include "common/ControlRegistry.h"
#include "platform/WinTypes.h"

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

class CDataXfer;
class CIdleUpdateTarget;
class CDevice;
class CMyPage;
class CPageReadProgress;
class CRegDB;
class QTabWidget;

class CMySheet {
public:
    CMySheet(CDevice* device, DWORD pageCount, const std::string& caption, DWORD constant, CRegDB* regDB);
    virtual ~CMySheet();
    CMySheet(const CMySheet&) = delete;
    CMySheet& operator=(const CMySheet&) = delete;

    // The family sheet's constructor enters its pages in index order.
    void AddPage(CMyPage* page);
    DWORD GetPageCount() const { return m_pageCount; }
    CMyPage* GetPageByIndex(DWORD index) const;
    void UpdatePageFields(DWORD index);
    void LoadPage(DWORD index);
    // The page's exchange with its controls; false when it refused a value.
    bool NotifyPage(DWORD index, bool save);

    // The pages' last read of the chip failed: pages shown or activations
    // do not read again until the user asks (Read All, or a moved control).
    void NoteRead(bool succeeded) { m_readHeld = !succeeded; }
    bool IsReadHeld() const { return m_readHeld; }
    // Whether a page may read the chip now: no page read runs (its progress
    // window's events start none inside it) and no close waits for one.
    bool MayRead() const;
    // A page read of this sheet starts (its progress) or ends (null; whether
    // its progress window was shown): a close asked meanwhile stopped it and
    // comes once it is over, and the activation its progress window's
    // closing brings reads nothing.
    void NoteReadRunning(CPageReadProgress* progress, bool progressShown = false);

    void SetAfeGainPageIndex(int index) { m_afeGainPageIndex = index; }
    int GetAfeGainPageIndex() const { return m_afeGainPageIndex; }
    void SetScartPageIndex(int index) { m_scartPageIndex = index; }
    int GetScartPageIndex() const { return m_scartPageIndex; }
    CRegDB* GetRegDB() const { return m_regDB; }
    CDevice* GetDevice() const { return m_device; }
    const std::string& GetCaption() const { return m_caption; }

    // ----- the window
    // Opens the window on page 0 and enters it in the window list; true at
    // once when it is open already.
    bool CreateModeless();
    bool IsOpen() const { return m_window != nullptr; }
    int GetWindowId() const { return m_windowId; }
    QWidget* Window() const { return m_window; }
    int GetActiveIndex() const;
    // Shows page `index` as a click on its tab does.
    void SetActivePage(int index);
    // Closes the window; the pages keep their values.
    void DestroyWindow();

    // A click on OK (2345), Cancel (2346) or Apply (2347), as the user makes it.
    void ClickButton(int id);
    QWidget* GetButton(int id) const { return m_buttons.Find(id); }

    // Window activation: WA_ACTIVE, WA_CLICKACTIVE or WA_INACTIVE.
    virtual void OnActivate(int state);
    void OnActivateApp(bool active, DWORD threadId);

protected:
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnApply();
    // Applies the active page; false when the page refused a value.
    bool ApplyActivePage();

private:
    class CWindow;
    void BuildPages();
    void BuildPage(int index, bool readChip);
    void ShowPage(int index);
    void DisarmStatusWatch();
    void CloseWindow();

    std::vector<CMyPage*> m_pages;
    // The pages as a status watch names its owner; compared, never used.
    std::vector<const CIdleUpdateTarget*> m_watchTargets;
    CDataXfer* m_bank0;
    CDevice* m_device;
    int m_afeGainPageIndex = -1;
    int m_scartPageIndex = -1;
    CRegDB* m_regDB;
    DWORD m_constant;
    DWORD m_rememberedPage = 0;
    bool m_readHeld = false;
    // The page read that runs, if any.
    CPageReadProgress* m_read = nullptr;
    bool m_closeAfterRead = false;
    bool m_progressClosing = false;
    // A tab turned during the read: shown once it is over.
    int m_showAfterRead = -1;
    DWORD m_pageCount;
    std::string m_caption;
    QPointer<QWidget> m_window;
    QTabWidget* m_tabs = nullptr;
    CControlRegistry m_buttons;
    int m_windowId = -1;
};
