#pragma once
// A loaded command file: its logical lines in the program-wide command-file
// line list (INCLUDE files followed), cut into up to 250 datasets in the
// line table, with every file the lines depend on and its modification time.
// It converts a dataset's lines into the dataset image and runs that image
// through the dataset processor.
#include "common/FileBuf.h"
#include "common/LineInfo.h"
#include "common/TextList.h"
#include "platform/WinTypes.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A file as the system tells files apart (device and inode).
struct CCmdFileId {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const CCmdFileId&) const = default;
};

class CDeviceManager;
class CLineContext;

class CCmdFile {
public:
    static constexpr int kMaxDatasets = CLineInfo::kMaxRecords;
    // The command part of a physical line (what stands before "//") holds
    // at most this many characters; a comment after it may run on.
    static constexpr DWORD kLineBufferSize = 256;
    static constexpr DWORD kReaderBufferSize = 32768;
    static constexpr DWORD kIncludeBufferSize = 4096;
    // INCLUDE files nest at most this deep below the command file.
    static constexpr int kMaxIncludeDepth = 16;

    // Prompt buttons.
    static constexpr int kButtonsAbortExit = 6;

    CCmdFile();
    virtual ~CCmdFile();
    CCmdFile(const CCmdFile&) = delete;
    CCmdFile& operator=(const CCmdFile&) = delete;

    // Loads the command file; returns the number of logical lines added, 0
    // when it cannot be opened. An Abort in one of its prompts raises
    // CUserException and leaves nothing loaded.
    int Open(const std::string& path);
    // Reads one open file to its end; returns the complete logical lines it
    // added, with those of the files it included.
    int Load(CFileBuf& file);
    // Cuts the loaded lines into datasets; returns 0.
    int Recount();
    // Fills the line table; the index of the last dataset, -1 for none.
    int CountDatasets();
    // 1 and the name of the first file the dataset uses whose modification
    // time differs from the one seen at loading; else 0.
    int IsDatasetFileChanged(int dataset, std::string& name) const;

    // Converts the dataset's lines into records in the dataset image. True
    // when the whole dataset was converted; on any failure the image is left
    // empty. An Abort raises CUserException.
    bool SendDatasetFromTextList(int dataset);
    // Runs the records of the last conversion; an Abort inside ends the run.
    // The records go to the devices of `manager`, null for the view's.
    void RunDataset(int dataset, CDeviceManager* manager = nullptr);

    // The writers of a saved dataset, each line ended with CR LF. The head
    // opens it (replace 1: in place of a dataset; otherwise appended after a
    // separator; the name loses its double quotes and is cut to the 128
    // characters a dataset name holds), the register lines write one line
    // per register whose mask entry is set (direct: 256 entries, indirect:
    // 1024), the tail closes it. Register names and indirect addresses come from `manager`,
    // null for the view's. File failures raise CFileException.
    static void WriteDatasetHead(CFileBuf& out, const std::string& name, int replace, bool allRegisters);
    static void WriteRegisterLines(DWORD slot, CFileBuf& out, const std::string& deviceWord, const BYTE* data,
                                   const BYTE* mask, bool indirect, CDeviceManager* manager = nullptr);
    static void WriteDatasetTail(CFileBuf& out);

    // Abort / Exit Program (mask 6) or any other mask of CPromptDlg's
    // buttons. Exit Program ends the program; otherwise the button's code.
    static int PromptUser(const std::string& message, int buttonMask);

    // The patch payload: a copy of the bytes of the last WR_MEM record with
    // a payload file that ran, and that file's name. The verification
    // compares the decoder's patch memory with it; it is empty until such a
    // record runs and forgotten when the command file is loaded again.
    void SetPatchImage(const BYTE* image, DWORD length, const std::string& fileName);
    const BYTE* GetPatchImage() const { return m_patchImage.empty() ? nullptr : m_patchImage.data(); }
    DWORD GetPatchLength() const { return static_cast<DWORD>(m_patchImage.size()); }
    const std::string& GetPatchFileName() const { return m_patchFileName; }
    const BYTE* GetImageAddress() const { return GetPatchImage(); }
    DWORD GetImageLength() const { return GetPatchLength(); }
    std::string GetImageFileName() const { return m_patchFileName; }
    // The trailer of the payload: the u16 signature in its last two bytes
    // and twice the u16 word count before it; -1 for a payload under four
    // bytes, which has no trailer.
    int GetEmbeddedSignature() const;
    int GetStatedByteLength() const;
    // The 16-bit signature of a patch image: every whole little-endian word
    // shifted through a register seeded 0x4225 with feedback from bits 6,
    // 8, 11 and 15; a last odd byte is not used.
    static WORD PatchCodeSignature(const BYTE* data, DWORD length);

    // The conversion notes each WR_MEM payload it took from a file, by where
    // the payload stands in the dataset image; the run hands the payload of
    // a record that ran to TakePatchPayload, which copies it when it is one
    // of those of the current conversion.
    void NotePayloadFile(const BYTE* payload, const std::string& fileName);
    void TakePatchPayload(const BYTE* payload, DWORD length);
    // A download failed: the device's memory holds no payload to verify.
    void ForgetPatchPayload() { SetPatchImage(nullptr, 0, {}); }
    // The file a payload of the current conversion came from; empty for
    // one that came from its line.
    std::string PayloadFileOf(const BYTE* payload) const;

    // Whether the last Open loaded its file.
    bool IsLoaded() const { return m_loaded; }
    const std::string& GetPath() const { return m_path; }
    std::string GetDatasetName(int dataset) const { return m_lineInfo.GetName(dataset); }
    BYTE GetDatasetCount() const { return static_cast<BYTE>(m_datasetCount); }
    void SetDatasetCount(int count) { m_datasetCount = count; }
    const std::string& GetVersion() const { return m_version; }
    int GetLineCount() const { return m_lineCount; }
    const CLineInfo& GetLineInfo() const { return m_lineInfo; }
    DWORD GetImageOffset() const { return m_imageOffset; }

    void SetFileInfo(const std::string& name, const std::string& time, int selection);
    int GetFileInfo(std::string& name, std::string& time) const;

    // Where a line of the command-file line list came from, as the user
    // reads it: "<file>, line <n>".
    std::string DescribeLine(int listLine) const;
    // Where a list line was read: true, with the offset at which the read
    // of its first physical line began, when it comes from the command file
    // itself rather than from an included file.
    bool IsLineInCommandFile(int listLine, DWORD& offset) const;
    // The same for the line whose read began at `offset` in the file.
    static std::string DescribeOffset(const std::string& path, DWORD offset);
    // Where the command file's own bytes of a list line end: after the
    // physical line that completed it, or, for a line of an included file,
    // after the INCLUDE line of the command file that brought it in. 0 for
    // a line the list does not hold.
    DWORD EndInCommandFile(int listLine) const;
    // The place ("<file>, line <n>") of the first line the load read after
    // list line `listLine` that came in by the same line of the command
    // file (a list line or a VERSION line of the same included file);
    // empty when there is none.
    std::string DescribeLaterLineOfSameEnd(int listLine) const;
    // The place of the line that ends in "," with which the text of the
    // last load ended, open; empty when the last line was finished.
    const std::string& GetOpenLastLine() const { return m_openLastLine; }

private:
    struct LineOrigin {
        int file = -1;
        DWORD offset = 0;  // where the physical line's read began
        DWORD topEnd = 0;  // see EndInCommandFile
    };
    // A VERSION line, which the list does not hold: where it was read, and
    // the list line that was open then.
    struct VersionOrigin {
        LineOrigin origin;
        int listLine = 0;
    };
    // The file a nested load reads and the physical line it is at.
    struct OpenSource {
        std::string path;
        int file = 0;
        DWORD offset = 0; // where the current physical line's read began
        DWORD end = 0;    // where its read ended
        CCmdFileId id;
    };

    void ShowLoadStart(CFileBuf& file);
    void ShowLoadProgress(DWORD lineLength);
    void ShowLoadEnd();
    void Include(const std::string& field, const OpenSource& source, int& lineCount);
    // Takes one physical line, its command part cleaned and stored, joined
    // to the lines before it that end in ","; the logical lines it
    // completed (those of an included file too).
    int TakeLine(std::string_view text, std::size_t sourceIndex);
    // The payload file a WR_MEM line names, measured as the line is read.
    std::string PayloadFileOf(const std::string& text, const OpenSource& source) const;
    // Takes the logical line read so far (m_logical): VERSION keeps its
    // text, INCLUDE reads its file, any other line goes to the list, a
    // WR_MEM line with its payload file remembered. `close` ends the list
    // line; the logical lines it completed.
    int FinishLogicalLine(bool close);
    // A line as the list stores it: upper-cased outside double quotes, the
    // payload file name of a WR_MEM line as it was written.
    static std::string StoredText(const std::string& line, bool payloadLine);
    // After a Ctrl-Z ended the text of a file: tells of anything but blanks
    // left unread after it. The rest is not text the load reads, so no
    // byte there refuses the file.
    void CheckRestAfterCtrlZ(CFileBuf& file, const OpenSource& source);
    // Remembers a file the loaded lines depend on and marks the current
    // list line with it.
    void RememberFile(const std::string& name);
    // Appends a line's text to the current list line, noting where it
    // came from when it starts that line; the text may be taken.
    void StoreLine(std::string& text, const OpenSource& source);
    void ClearLoad();
    [[noreturn]] void AbortLoad();
    // Prompts with Abort and Exit Program; Abort raises CUserException.
    static void PromptAbort(const std::string& message);
    // Converts one record line into the image; an unusable line or one
    // that does not fit is a prompt naming its file and line.
    template <typename Record>
    void ConvertRecord(const std::string& text, WORD index, int listLine, const CLineContext& line);
    // Writes a made record into the image; the same reports.
    template <typename Record, typename Write>
    void PlaceRecord(Record& record, int listLine, const CLineContext& line, Write&& write);
    // Shows the messages of the line not shown yet, each with the line's
    // place, and refuses the line for a failed number or a problem.
    void CheckLine(const std::string& problem, int listLine, const CLineContext& line, std::size_t& shown) const;
    // Prompts with the problem and the line's place; the conversion ends
    // whatever the answer.
    [[noreturn]] void RefuseLine(const std::string& problem, int listLine) const;

    int m_datasetCount = 0;
    bool m_loaded = false;
    std::vector<BYTE> m_patchImage;
    std::string m_patchFileName;
    struct PayloadNote {
        const BYTE* payload;
        std::string fileName;
    };
    std::vector<PayloadNote> m_payloadNotes;
    std::array<int, kMaxDatasets> m_firstFile{};
    DWORD m_imageOffset = 0;
    CLineInfo m_lineInfo;
    std::string m_version;
    CFileBuf m_reader{kReaderBufferSize};
    std::string m_path;
    int m_lineCount = 0;
    TEXTLISTHEAD m_fileNames;
    TEXTLISTHEAD m_fileTimes;

    std::unique_ptr<TEXTLISTHEAD> m_lines;
    int m_includeDepth = 0;
    std::vector<OpenSource> m_openSources;
    std::vector<std::string> m_sourceNames;
    std::vector<LineOrigin> m_origins;
    std::vector<VersionOrigin> m_versionOrigins;
    std::string m_openLastLine;
    // A line that ends in "," and the lines that continue it, until the
    // last is read; and where its first line was read.
    std::string m_logical;
    OpenSource m_logicalSource;
    // The stored form of the physical line being read.
    std::string m_text;
    DWORD m_bytesRead = 0;
    DWORD m_lastShownKb = 0;
};
