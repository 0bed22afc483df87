#pragma once
// "Save Indirect Registers to CMD File": reads a range of a device's
// internal addresses word by word and writes a command file whose dataset
// puts every word back, through the host port's address registers
// (0xE8 to 0xEA) and burst data register (0xE1), or, on a device whose wide
// addresses have no such port, as WR_IND lines of its family. Modeless, in
// the window list, owned by the device's register-map window.
#include "common/Dialog.h"
#include "platform/WinTypes.h"

#include <map>
#include <string>

class CDevice;
class CDeviceManager;
class CFileBuf;
class CRegMapPropPage;

class CSaveIndirectDlg : public CDialog {
public:
    CSaveIndirectDlg(CDevice* device, CRegMapPropPage* owner, const char* title);

    bool CreateModeless();
    int GetWindowId() const { return m_windowId; }
    void UseDeviceManager(CDeviceManager* manager) { m_manager = manager; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override { OnClose(); }

private:
    CDeviceManager* Manager() const;
    bool HasHostPort() const;
    void SetStatus(const std::string& status);
    // Writes the dataset of the words from first to last; false when a
    // read failed (reported, the file not kept).
    bool WriteWords(CFileBuf& file, DWORD first, DWORD last, BYTE slave);
    void LoadControls();

    void OnBrowse();
    void OnSave();
    void OnClose();
    void OnCheckByte(int id);
    void OnCheckDword(int id);
    // Checks the text of box `id` as a hex byte or double word. A text the
    // box's own check refused as it was typed is refused again without a
    // second message: the user has read it once.
    bool CheckHex(int id, std::string& text, bool byte, DWORD& value);
    // An address the device's port cannot carry (above 24 bits on a host
    // port) is refused naming the box; never saved as its low bits.
    bool FitsPort(int id, DWORD address);
    // A save refused: the status says so.
    void Refuse();

    std::string m_path;
    std::string m_firstText;
    std::string m_lastText;
    std::string m_status = "Ready";
    std::string m_slaveText;
    int m_cmdForm = 1;
    CDevice* m_device;
    std::string m_windowTitle;
    int m_windowId = -1;
    DWORD m_deviceIndex;
    CRegMapPropPage* m_owner;
    std::string m_title;
    CDeviceManager* m_manager = nullptr;
    int m_loading = 0;
    // Box id -> the text its check refused as it was typed.
    std::map<int, std::string> m_refusedTexts;
};
