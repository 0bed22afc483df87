#include "cmdfile/DataHdr.h"

#include "common/ByteOrder.h"

#include <algorithm>
#include <cstring>

int CDataHdr::ParseHeader(const BYTE* header)
{
    m_datasetSize = GetLe32(header);
    m_nameLength = header[5];
    // The name never reaches past its 128 bytes, whatever its length byte
    // says, nor past a terminator inside it.
    const auto* name = reinterpret_cast<const char*>(header + 6);
    const std::size_t limit = std::min<std::size_t>(m_nameLength, kMaxNameLength);
    m_name.assign(name, strnlen(name, limit));
    m_keptByte = header[134];
    for (int k = 0; k < 4; ++k) {
        m_keptValues[2 * k] = header[135 + 2 * k];
        m_keptValues[2 * k + 1] = header[136 + 2 * k];
    }
    m_recordCount = GetLe16(header + 151);
    return 0;
}

char CDataHdr::GetNameChar(int i) const
{
    return i >= 0 && static_cast<std::size_t>(i) < m_name.size() ? m_name[static_cast<std::size_t>(i)] : '\0';
}
