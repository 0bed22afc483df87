/*
 * Reads the header block from a file and decodes it; HeaderSize() sizes both the read and the
 * parse, so the format in use must be set beforehand.
 */
#include "common/Hdr.h"

#include "common/ByteOrder.h"
#include "common/FileBuf.h"
#include "common/MessageDlg.h"
#include "platform/AppContext.h"
#include "shell/BinFormat.h"

#include <vector>

DWORD CHdr::HeaderSize()
{
    const CBinFormat* format = Ctx().BinFormat();
    // Without a format object the new layout is assumed.
    return format == nullptr || format->IsNewFormat() ? kNewHeaderSize : kOldHeaderSize;
}

void CHdr::ParseHeader(const BYTE* header)
{
    const DWORD slotCount = HeaderSize() == kNewHeaderSize ? kNewSlots : kOldSlots;
    m_totalSize = GetLe32(header);
    m_datasetCount = header[4];
    m_offsets.fill(0);
    // Slot i starts at byte 5 + 4 * i: slot 63 takes bytes 257 to 260, the end of the 261-byte
    // header.
    for (DWORD i = 0; i < slotCount; ++i)
        m_offsets[i] = GetLe32(header + 5 + 4 * i);
}

DWORD CHdr::GetRecordOffset(int i) const
{
    return i >= 0 && static_cast<DWORD>(i) < kMaxSlots ? m_offsets[static_cast<DWORD>(i)] : 0;
}

int CHdr::InputFromBinaryFile(CFileBuf* file)
{
    const DWORD size = HeaderSize();
    try {
        file->Seek(0, CFileBuf::begin);
    } catch (const CFileException&) {
        ReportMessage("CHdr::InputFromBinaryFile()->Failed seek to start of file.");
        return -1;
    }
    std::vector<BYTE> header(size);
    DWORD got = 0;
    try {
        got = file->Read(header.data(), size);
    } catch (const CFileException&) {
        // A failed read counts as a short one; the fields keep their old values.
        got = 0;
    }
    if (got < size) {
        ReportMessage("CHdr::InputFromBinaryFile()->Database header read failed.");
        return -1;
    }
    ParseHeader(header.data());
    return 0;
}
