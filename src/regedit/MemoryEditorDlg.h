#pragma once
// "Memory Editor": a page of a device's internal address space as a grid of
// 128 hexadecimal byte cells in eight rows, read from the device with Read
// All, changed by hand and written back with Apply or OK. Pages come from
// the range selector, Page Up and Page Down, or, with wide addresses, a
// typed base address. On chips with 16-bit internal words (address mode 2)
// two cells show one word, low byte first. Modeless, in the window list,
// owned by the device's register-map window.
//
// A cell holds a byte only when the chip sent it (a Read All that
// succeeded) or the user typed it; an empty cell holds none, and Apply
// writes nothing of it (a word with one empty cell is not written, and the
// window says which). OK writes only when the user typed since the page was
// read or shown; otherwise it only closes.
#include "common/Dialog.h"
#include "platform/WinTypes.h"
#include "regedit/MemoryGrid.h"

#include <array>
#include <string>

class CDevice;
class CDeviceManager;
class CLumbraView;
class CRegMapPropPage;

class CMemoryEditorDlg : public CDialog {
public:
    static constexpr int kCells = 128;
    static constexpr int kRows = 8;
    static constexpr int kColumns = kCells / kRows;

    CMemoryEditorDlg(DWORD addrMode, CDevice* device, CLumbraView* view, CRegMapPropPage* owner,
                     const std::string& title);

    bool CreateModeless();
    int GetWindowId() const { return m_windowId; }
    // A cell is named as the window labels it (DescribeCell).
    std::string BoxName(int id) const override;
    void UseDeviceManager(CDeviceManager* manager) { m_manager = manager; }
    DWORD GetBaseAddress() const { return m_baseAddress; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    CDeviceManager* Manager() const;
    bool WordPages() const { return m_addrMode == 2 && m_selection != 0; }
    void ShowBase();
    void SetRowLabels();
    // Moves to the page at base and reads it.
    void ShowPage(DWORD base);
    void ClearCells();
    void ShowCells();
    // The cells' texts into the buffer, and which cells hold a byte (not
    // empty); false (with the message, nothing taken) at the first cell
    // that is not a hexadecimal byte.
    bool TakeCells(std::array<bool, kCells>& held);
    bool Apply();
    // The page's writes of the cells that hold a byte; false when one was
    // refused (reported by the device, the rest not sent).
    bool WriteCells(CDeviceManager& manager, const std::array<bool, kCells>& held);
    void OnCellEdited();
    // A cell as the user finds it in the window, for messages.
    std::string DescribeCell(int cell) const;
    void Close();

    void OnSelectorChange();
    void OnReadAll();
    // False, and told naming the box, when a base typed over the one shown is
    // no hex number.
    bool BaseTextIsHex();
    void OnPageUp();
    void OnPageDown();
    void OnEnter();

    std::array<DWORD, kRows> m_rowAddresses{};
    std::array<BYTE, kCells> m_buffer{};
    int m_selection = 0;
    std::string m_baseText;
    int m_rowsInUse = kRows;
    int m_pageBytes = kCells;
    DWORD m_rowStep = 16;
    DWORD m_lastPageBase = 0;
    DWORD m_firstPageBase = 0;
    DWORD m_addrMode;
    DWORD m_chipNumber;
    DWORD m_familyCode;
    BYTE m_i2cAddress;
    DWORD m_deviceIndex;
    std::string m_title;
    int m_windowId = -1;
    CDevice* m_device;
    CLumbraView* m_view;
    CRegMapPropPage* m_owner;
    CDeviceManager* m_manager = nullptr;
    DWORD m_baseAddress = 0;
    CMemoryGrid m_grid;
    // Set while the window fills its cells itself.
    int m_loading = 0;
    // The user typed into a cell since the cells were last read or cleared.
    bool m_typed = false;
};
