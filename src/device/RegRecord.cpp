/*
 * Fills a register record; Init also resets the test mask to the mask and clears strobe and
 * unsaved, so SetTestRow must come after it.
 */
#include "device/RegRecord.h"

#include <cstring>

namespace {
std::string CutTo(const char* text, std::size_t size)
{
    if (!text)
        return {};
    // The size includes a terminator: 64 keeps at most 63 characters, and no more are read.
    return std::string(text, strnlen(text, size - 1));
}
} // namespace

CRegRecord::CRegRecord()
{
    Init(0, "", "", 0, 0, -1, 0, 0xFFFFFFFF);
}

void CRegRecord::Init(DWORD number, const char* name, const char* fieldTableName, BYTE access, BYTE mask, int group,
                      BYTE defaultValue, DWORD extra)
{
    m_number = number;
    m_name = CutTo(name, kNameSize);
    m_fieldTableName = CutTo(fieldTableName, kFieldNameSize);
    m_access = access;
    m_mask = mask;
    m_testMask = mask;
    m_strobe = false;
    m_unsaved = false;
    m_group = group;
    m_default = defaultValue;
    m_testFlag = (access & kRegTested) != 0;
    SetExtra(extra);
}
