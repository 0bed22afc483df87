#pragma once
// "Edit Indirect Registers": reads and writes one internal register of a
// device by hand: a base address from the chip's list of functional blocks
// (or typed, on chips with wide addresses), an 8-bit offset and two or four
// data bytes (the device's address mode). A loop count repeats the read or
// write up to 999 times; repeated reads may be summed up in a histogram of
// masked values written to "DATA.TXT". Modeless, in the window list, owned
// by the device's register-map window.
#include "common/Dialog.h"
#include "platform/WinTypes.h"

#include <array>
#include <string>

class CDevice;
class CDeviceManager;
class CLumbraView;
class CRegMapPropPage;

class CEditIndirectDlg : public CDialog {
public:
    static constexpr const char* kHistogramFile = "DATA.TXT";
    static constexpr int kMaxLoopCount = 999;

    CEditIndirectDlg(DWORD addrMode, CDevice* device, CLumbraView* view, CRegMapPropPage* owner,
                     const std::string& title);

    // Builds and shows the window and enters it in the window list.
    bool CreateModeless();
    int GetWindowId() const { return m_windowId; }
    // The devices it works on; null (the default) for the view's.
    void UseDeviceManager(CDeviceManager* manager) { m_manager = manager; }
    DWORD GetBaseAddress() const { return m_baseAddress; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override { OnClose(); }

private:
    CDeviceManager* Manager() const;
    int DataBytes() const { return m_addrMode == 4 ? 4 : 2; }
    // The base address of a Read or Write; false (with its message) when
    // the typed one is not a hexadecimal number.
    bool TakeBase(DWORD& base);
    bool TakeOffset();
    bool TakeData();
    void EnableLoopControls(bool enable);
    void ShowData();
    // Sets an edit's text without its change handler reading it back.
    void SetEditText(int id, const std::string& text);

    void OnSelectorChange();
    void OnSpin(int id, int code, int pos);
    void OnByteEditChanged(int edit, int spin);
    void OnBaseEditChanged();
    void OnWrite();
    void OnRead();
    void OnClose();

    int m_selection = 2;
    std::string m_offsetText = "00";
    std::array<std::string, 4> m_dataText;
    std::string m_baseText;
    int m_loopCount = 1;
    int m_histogramEnabled = 0;
    std::string m_maskText = "FFFFFFFF";
    DWORD m_chipNumber;
    std::string m_title;
    int m_windowId = -1;
    CRegMapPropPage* m_owner;
    DWORD m_baseAddress = 0;
    int m_offset = 0;
    std::array<int, 4> m_data{};
    DWORD m_familyCode;
    CDevice* m_device;
    CLumbraView* m_view;
    CDeviceManager* m_manager = nullptr;
    BYTE m_i2cAddress;
    DWORD m_deviceIndex;
    DWORD m_addrMode;
    std::string m_histogramFile = kHistogramFile;
    int m_loading = 0;
};
