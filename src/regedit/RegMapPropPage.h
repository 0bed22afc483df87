#pragma once
// The register-map window of one device: every defined direct register in a
// list with its last known value, writes and reads of one register by its
// sub-address (listed or not), Read All, repeated reads and writes, and a
// histogram of masked values read. Modeless, in the main frame's window
// list; the object lives as long as its device, the window only while open.
#include "common/Dialog.h"
#include "device/DataXfer.h"
#include "device/RegMapWindow.h"
#include "platform/WinTypes.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CDevice;
class CDeviceManager;
class CEditIndirectDlg;
class CFileBuf;
class CMemoryEditorDlg;
class CSaveIndirectDlg;
class CLoopProgressDlg;
class CLumbraView;
class CRegHistogram;
class QTreeWidget;

class CRegMapPropPage : public CDialog, public IRegMapWindow {
public:
    static constexpr const char* kHistogramFile = "DATA.TXT";

    CRegMapPropPage(CDevice* device, CLumbraView* view);
    ~CRegMapPropPage() override;

    // ----- what the device supplies
    void SetRegisterRecords(const CRegRecord* records) override { m_records = records; }
    void SetRegisterCount(DWORD count) override { m_regCount = static_cast<int>(count); }
    void SetRegisterLists(const DWORD* definedList, const int* reverseMap) override;
    void SetDataXfer(CDataXfer* transfer) override { m_bank0 = transfer; }
    void SetTitle(const std::string& title) override { m_title = title; }
    void RefillRegisterList() override;

    // Opens the window (at once true when it is open already) and enters
    // it in the window list.
    bool CreateModeless();
    // Runs the window as a modal dialog, outside the window list; its Close
    // ends the run. Only while it is not open modeless.
    int RunModal();
    bool IsOpen() const { return m_open; }
    bool IsRunningModal() const { return m_modal; }
    int GetWindowId() const { return m_windowId; }
    bool UsesMemoryEditor() const { return m_useMemoryEditor; }
    void EnableMemoryButton();
    void EnableIndirectButton();
    void EnableSaveIndirectButton();
    // The device's editors of its internal registers and memory.
    CMemoryEditorDlg* GetMemoryEditor() const { return m_memoryEditor.get(); }
    CEditIndirectDlg* GetIndirectEditor() const { return m_indirectEditor.get(); }
    CSaveIndirectDlg* GetSaveIndirectDlg() const { return m_saveIndirect.get(); }
    // The devices the editors work on; null (the default) for the view's.
    void UseDeviceManager(CDeviceManager* manager);

    // The window's copy of a register's value.
    BYTE GetDataByte(DWORD subAddress) const { return m_data[subAddress & 0xFF]; }
    bool IsRegisterDefined(DWORD subAddress) const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void OnActivate(int state) override;

private:
    // ----- the list
    QTreeWidget* List() const;
    void FillRegisterList();
    void RefreshListData(bool onlyKnown);
    // The rows of the registers a Read All brought from the chip show their
    // bytes; every other row keeps what it shows.
    void ShowReadRows(const CDataXfer::ReadMarks& read);
    void SetRowData(int row, BYTE value);
    void ScrollListToRow(int row);
    int TopRow() const;
    static std::string AccessText(BYTE access);

    // ----- numbers as the radix shows them
    std::string Print(int value) const;
    // Reads text in a radix; false for an empty text or a bad character.
    static bool Scan(const std::string& text, bool hex, int* value);
    bool HasOnlyRadixDigits(const std::string& text) const;

    // ----- entry checks
    bool ValidateAddress(const std::string& text, bool forWrite, bool report);
    bool ValidateData(const std::string& text);
    bool ValidateSlaveAddress(const std::string& text);
    bool ValidateAll(bool forWrite);
    // The loop count within its range (1 to 999); else told and false.
    bool CheckLoopCount();
    bool Reject(const char* message, int id);

    // ----- handlers
    void OnRadix(int radix);
    void OnAddressChanged();
    void OnDataChanged();
    void OnSlaveChanged();
    void OnSpin(int id, int code, int pos);
    void OnListClicked();
    void OnWrite();
    void OnRead();
    void OnReadAll();
    // Read All with the loop count, or, for the activation's refresh of the
    // list, one pass without a histogram that leaves every box as the user
    // left it.
    void ReadAll(bool refreshOnly);
    // After a loop: its progress window, when it opened, brings this
    // window's activation as it closes, which is no sign of the user's.
    void NoteProgressClosing(const CLoopProgressDlg& progress);
    void OnClose();
    // The three child windows: open, or bring to the front when open.
    void StartEditMemory();
    void StartEditIndirect();
    void StartSaveIndirect();
    // One pass: the readable registers into the data bytes; read marks those
    // the chip sent.
    void ReadAllRegisters(bool repeatedStart, CRegHistogram* histogram, BYTE mask, CDataXfer::ReadMarks& read);
    // Writes the registers first..last of the group that holds reg, with
    // value for reg and the others as the chip holds them.
    void WriteGroup(int reg, DWORD first, DWORD last);
    void WriteLooped(int reg);
    void SyncAddressSpin(int subAddress, bool upward);
    int FindNearestDefined(int subAddress, bool upward) const;
    void EnableLoopControls(bool enable);
    BYTE WorkOutMask();
    // Opens the histogram file for writing; tells the user when it cannot.
    bool OpenHistogramFile(CFileBuf& file);
    bool IsGeneric() const;
    int I2CAddressForWrite() const;
    // Loads the members into the controls without the edits' change
    // handlers reading them back half-loaded.
    void LoadControls();

    std::array<BYTE, 256> m_data{};
    std::string m_addressText;
    std::string m_dataText;
    int m_radix = 1; // 0 decimal, 1 hexadecimal
    std::string m_slaveText;
    int m_loopCount = 1;
    int m_useRepeatedStart = 0;
    int m_histogramEnabled = 0;
    std::string m_maskText = "FF";
    bool m_useMemoryEditor = true;
    std::vector<int> m_rowTable;
    std::vector<int> m_reverseTable;
    int m_windowId = -1;
    bool m_open = false;
    bool m_modal = false;
    int m_slaveAddress = 0;
    int m_regAddress = 0;
    int m_dataValue = 0;
    CDevice* m_device;
    CLumbraView* m_view;
    CDataXfer* m_bank0 = nullptr;
    int m_regCount = 0;
    std::string m_title;
    const CRegRecord* m_records = nullptr;
    int m_loading = 0;
    bool m_looping = false; // a repeated command is running
    // The window's last command (its activation's read too) met an I2C
    // failure: activation reads nothing until a command runs without one,
    // so the activation that closing the report brings does not read and
    // report again.
    bool m_lastCommandFailed = false;
    // The next activation is the one a closing progress window brings.
    bool m_progressClosing = false;
    // The device's failures (CI2CBus::GetReportedFailures) when the window
    // opened or its last command went through.
    unsigned m_deviceFailuresSeen = 0;
    std::unique_ptr<CMemoryEditorDlg> m_memoryEditor;
    std::unique_ptr<CEditIndirectDlg> m_indirectEditor;
    std::unique_ptr<CSaveIndirectDlg> m_saveIndirect;
};

// Gives every device built from now on a register-map window.
void InstallRegMapWindows(CLumbraView* view);
