#pragma once
// The modeless "Read VBI FIFO" window. Start lets the decoder's VBI data
// processor fill its FIFO; the application's idle steps wait for the FIFO to
// be full and upload it whole. The bytes are listed, written as hex lines
// of the chosen service's length to its ".HEX" file and compared with its
// ".REF" file (PASS or FAIL). Two buttons load and dump the data
// processor's configuration RAM from "CRAM_IN.BIN" and to "CRAM_OUT.BIN".
//
// States: Ready -> (Start) waiting for a full FIFO -> (idle step) uploading
// -> Ready with results; Stop and Close return to Ready.
#include "common/Dialog.h"
#include "common/FileBuf.h"
#include "vbi/ReadVbiFifoObserver.h"

#include <functional>
#include <string>
#include <vector>

class CDeviceManager;

class CReadVbiFifoDlg : public CDialog, public IReadVbiFifoObserver {
public:
    static constexpr int kServiceCount = 7;
    static constexpr int kOtherService = 6;
    static constexpr DWORD kRed = 255;
    static constexpr DWORD kBlack = 0;
    static constexpr DWORD kExpectedLineChars = 256;

    explicit CReadVbiFifoDlg(CDeviceManager* manager);
    ~CReadVbiFifoDlg() override;

    // The view's one window object (null while no view exists). It exists
    // before the devices are built, so that each family can reach it.
    static CReadVbiFifoDlg* OfView();
    void SetDeviceManager(CDeviceManager* manager) { m_manager = manager; }

    bool CreateModeless();
    int GetWindowId() const { return m_windowId; }
    void SetIdleWake(std::function<void()> wake) { m_wakeIdle = std::move(wake); }

    // One idle step: wait for a full FIFO, then upload, list, write and
    // compare it.
    void UploadStep();

    // IReadVbiFifoObserver.
    bool IsWaitingForFifo() const override { return m_waitingForFifo; }
    void SetWaitingForFifo(bool waiting) override { m_waitingForFifo = waiting; }
    bool IsStopRequested() const override { return m_stopRequested; }
    void ShowFifoCount(DWORD count) override;
    DWORD SetByteCount(DWORD count) override;
    BYTE* GetUploadBuffer() override { return m_upload.data(); }
    DWORD GetUploadBufferSize() const override { return static_cast<DWORD>(m_upload.size()); }
    void SetStatusText(const std::string& text) override;
    void EnableItem(int id, bool enable) override;
    void OutputFifoData() override;
    int CompareWithExpected() override;

    DWORD GetBytesPerLine() const { return m_bytesPerLine; }
    DWORD GetByteCount() const { return m_byteCount; }
    const std::vector<BYTE>& ExpectedBuffer() const { return m_expected; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override { OnClose(); }

private:
    void OnServiceChoice();
    void ApplyService();
    bool OpenFiles();
    void LoadExpectedFile();
    // The OTHER count typed (a change of its box, tell = false) or chosen
    // (its button, tell = true: a count out of range is told).
    void OnOther(bool tell);
    // The count in the OTHER box, when it is a number from 1 to 255.
    bool ScanOtherCount(DWORD* bytes) const;
    void TellOtherCount();
    void OnStart();
    void OnStop();
    void EndUnstarted();
    void OnClose();
    void OnLoadCRam();
    void OnDumpCRam();
    void EnsureRows(DWORD rows);
    void ClearColumn(int column);
    void WriteOutputLine(const std::string& line);
    void DropUnwrittenOutput();
    bool FindVbiSlot(DWORD* slot) const;
    bool FindDecoder(DWORD* slot) const;

    CDeviceManager* m_manager;
    DWORD m_fifoCountShown = 0;
    DWORD m_byteCount = 0;
    std::string m_compareResult;
    std::string m_status = "Ready";
    std::string m_otherText;
    int m_service = 0;
    std::string m_outputName;
    std::string m_expectedName;
    std::string m_directory = "Current Directory";
    int m_saveOutput = 0;
    int m_compare = 1; // 0 YES, 1 NO
    DWORD m_listTextColour = kBlack;
    bool m_waitingForFifo = false;
    bool m_stopRequested = false;
    bool m_opening = false;
    int m_windowId = -1;
    CFileBuf m_expectedFile{512};
    CFileBuf m_outputFile{512};
    std::vector<BYTE> m_upload;
    std::vector<BYTE> m_expected;
    DWORD m_bytesPerLine = 12;
    DWORD m_otherBytes = 32;
    std::function<void()> m_wakeIdle;
};
