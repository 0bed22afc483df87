#pragma once
// "System Initialization": the modeless window from which the user loads a
// command file, picks one of its datasets and programs the devices with it,
// saves the devices' current registers into the file as a dataset (APPEND,
// or REPLACE of the selected one) and opens the file's folder notes. The
// view owns it; the last command file and selection are kept in the
// settings between runs.
#include "cmdfile/CmdFile.h"
#include "common/Dialog.h"

#include <memory>
#include <string>
#include <vector>

class CDeviceManager;
class CPatchCodeCRC;
class CSaveDatasetDlg;

class CSaveSettings : public CDialog {
public:
    static constexpr const char* kCaption = "System Initialization";
    static constexpr int kListRows = 250;

    explicit CSaveSettings(QWidget* parent = nullptr);
    ~CSaveSettings() override;

    // Builds and shows the window and enters it in the window list; true
    // when it exists (at once when it already did).
    bool Create();
    // The last command file, its time stamp and selection from the settings.
    void RestoreLastCommandFile();
    void StoreLastCommandFile();
    int GetWindowId() const { return m_windowId; }
    CCmdFile& GetCmdFile() { return m_cmdFile; }
    int GetSelection() const { return m_selection; }
    bool IsConverted() const { return m_converted; }
    // The devices whose registers APPEND and REPLACE save; null (the
    // default) for the view's.
    void UseDeviceManager(CDeviceManager* manager);
    CPatchCodeCRC* GetPatchCodeCRCDlg() const { return m_patchCodeCRC.get(); }

protected:
    bool OnInitDialog() override;
    // Escape closes the window as Close does.
    void OnCancel() override { OnClose(); }

private:
    void LoadCommandFile();
    void FillList(bool withNames);
    int Clamp(int selection) const;
    void SetStatus(const std::string& status);
    void ShowNotes();

    void OnBrowse();
    void OnReload();
    void OnAppend();
    void OnReplace();
    void OnButtonSendCmd();
    // PROGRAM's run of the converted dataset, which the user can stop.
    void SendDataset();
    void OnClose();
    void OnSelChangeList();
    // Verify: opens or activates the patch-code verification on the
    // command file.
    void StartPatchCodeCRC();
    // Writes the dataset of every device's registers (mode 1 replaced,
    // 2 appended) with the choices of the save-dataset dialog. A bank whose
    // read failed is left out; each one left out is added to `omitted` as
    // a line that names the device and the bank.
    void WriteDataset(CFileBuf& out, const CSaveDatasetDlg& choices, int mode, std::string& omitted);
    // The lines that download the patch payload again, written at the head
    // of a saved dataset: none until a WR_MEM record with a payload file
    // has run; the QMD2281 line's unlock bracket around them. A payload
    // name too long for its line stands on a line of its own.
    std::vector<std::string> PatchDownloadLines() const;
    // The typed block size of a patch download, 0 to 65535 (the download's
    // 16-bit length); false, with the box named, for anything else.
    bool TakeBytesPerBlock();
    static constexpr int kMaxBytesPerBlock = 0xFFFF;
    // A payload file name as the WR_MEM line's file field: quoted when the
    // loader would change it otherwise.
    static std::string PayloadNameField(const std::string& name);
    // APPEND and REPLACE: the rewrite of the file, then the banks left out.
    void SaveDataset(const CSaveDatasetDlg& choices, int mode);

    std::string m_status = "Ready";
    std::string m_path;
    CCmdFile m_cmdFile;
    std::string m_timeStamp;
    int m_selection = -1;
    bool m_converted = false;
    int m_windowId = -1;
    CDeviceManager* m_deviceManager = nullptr;
    std::unique_ptr<CPatchCodeCRC> m_patchCodeCRC;
};
