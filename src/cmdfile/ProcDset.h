#pragma once
// The dataset processor: builds each record of a dataset image back from its
// bytes and executes it against the devices, in image order. The
// four-channel decoder's channel-select words are the same after a run as
// before it, however the run ends.
#include "common/FileBuf.h"
#include "platform/WinTypes.h"

#include <string>

class CCmdFile;
class CDataHdr;
class CDeviceManager;

class CProcDset {
public:
    static constexpr DWORD kReportBufferSize = 4096;

    // The report file is named after the command file. A null device
    // manager stands for the view's.
    explicit CProcDset(const std::string& cmdFilePath, CDeviceManager* manager = nullptr);
    virtual ~CProcDset() = default;
    CProcDset(const CProcDset&) = delete;
    CProcDset& operator=(const CProcDset&) = delete;

    // The command file whose conversion made the records: it keeps a copy
    // of the patch payload a WR_MEM record sends.
    void SetCmdFile(CCmdFile* cmdFile) { m_cmdFile = cmdFile; }

    // Runs the `recordCount` records that stand in the `size` bytes from
    // `first`, writing the I2C default-test report, which opens in the text
    // editor when a TEST record ran; TEST records write their status into
    // their bytes. 0 when the records ran, -1 when a record cannot run. A
    // report file that cannot be written is told once: a dataset with TEST
    // records is then not run at all (1), one without runs as usual. An
    // Abort raises CUserException after the run is undone as above.
    int ProcessReport(BYTE* first, DWORD size, DWORD recordCount, bool pausePoller);
    // Runs a stored dataset: the header's record count, within the header's
    // dataset size (which counts the header). 0 or -1. There is no report:
    // a TEST record runs without rows.
    int Process(const CDataHdr& header, const BYTE* first, bool pausePoller);

    // Whether a record of the last run wrote to a decoder or switched its
    // polling.
    bool GetPollingSwitched() const { return m_pollingSwitched != 0; }

    // The report writer the records of a run append their lines to.
    static CFileBuf& ReportFile();

private:
    enum class Mode { Report, Stored };
    // `writable`: the same bytes as `first` where the records may be
    // written to, null for a stored dataset.
    int Run(const BYTE* first, BYTE* writable, DWORD size, DWORD recordCount, bool pausePoller, Mode mode);
    // One record; 0 to go on, -1 to stop the run.
    int RunRecord(const BYTE* record, BYTE* writable, DWORD available, WORD index, bool pausePoller, Mode mode);
    // A run that wrote to a decoder re-arms its polling through the view;
    // holdPolling: the run failed where polling would fail again.
    void AfterRun(bool holdPolling);
    static void CloseReport();
    // Creates the report and writes its heading; why it could not be
    // written, empty when it was.
    static std::string OpenReport(const std::string& name);
    static bool HasTestRecord(const BYTE* first, DWORD size, DWORD recordCount);

    std::string m_path;
    CDeviceManager* m_manager;
    CCmdFile* m_cmdFile = nullptr;
    int m_pollingSwitched = 0;
    int m_testRan = 0;
    int m_selectRan = 0;
    // The run writes its report: TEST records get their rows there.
    bool m_reportOpen = false;
};
