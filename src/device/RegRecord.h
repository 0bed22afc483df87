#pragma once
// One register of a device. Every device describes its registers in two
// banks of records: 256 direct registers at 8-bit sub-addresses and 1024
// indirect registers reached through the chip's indirect access.
#include "device/RegDescriptor.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <string>

// Access flags of a register.
constexpr BYTE kRegWritable = 0x01;
constexpr BYTE kRegReadable = 0x02;
constexpr BYTE kRegAlwaysChanged = 0x04; // always counted by the changed-register scan
constexpr BYTE kRegTested = 0x80;        // takes part in the register tests

constexpr DWORD kDirectRegCount = 256;
constexpr DWORD kIndirectRegCount = 1024;
constexpr DWORD kBankDirect = 0;
constexpr DWORD kBankIndirect = 1;

// A register whose part in the register tests or in saved datasets is not
// what its mask says. The mask holds every bit the chip's fields write, so
// that a saved dataset keeps them; the tests write and compare only the bits
// they were made for. A strobe acts when written (an interrupt clear, say):
// no saved dataset writes it. Nor does one write an unsaved register: one
// that no page writes and whose replay would disturb the chip (a RAM test).
struct CRegTestRow {
    BYTE sub;
    BYTE testMask;
    bool strobe = false;
    bool unsaved = false;
};

class CRegRecord {
public:
    static constexpr std::size_t kNameSize = 64;      // name, with its terminator
    static constexpr std::size_t kFieldNameSize = 32; // field-table name, with its terminator

    CRegRecord();
    // Names longer than the record holds are cut to 63 and 31 characters.
    void Init(DWORD number, const char* name, const char* fieldTableName, BYTE access, BYTE mask, int group,
              BYTE defaultValue, DWORD extra);

    DWORD GetNumber() const { return m_number; }
    std::string GetName() const { return m_name; }
    std::string GetFieldTableName() const { return m_fieldTableName; }
    void SetAccess(BYTE access) { m_access = access; }
    BYTE GetAccess() const { return m_access; }
    BYTE GetMask() const { return m_mask; }
    BYTE GetDefault() const { return m_default; }
    bool GetTestFlag() const { return m_testFlag; }
    // The bits the register tests write and compare; the mask unless set.
    BYTE GetTestMask() const { return m_testMask; }
    bool IsStrobe() const { return m_strobe; }
    // Whether a saved dataset may write the register (its mask aside).
    bool IsSaved() const { return !m_strobe && !m_unsaved; }
    void SetTestRow(const CRegTestRow& row)
    {
        m_testMask = row.testMask;
        m_strobe = row.strobe;
        m_unsaved = row.unsaved;
    }
    void SetGroup(int group) { m_group = group; }
    int GetGroup() const { return m_group; }
    void SetExtra(DWORD extra) { m_extra = extra; }
    DWORD GetExtra() const { return m_extra; }
    // Readable or writable.
    bool IsDefined() const { return (m_access & (kRegWritable | kRegReadable)) != 0; }

private:
    DWORD m_number = 0;
    std::string m_name;
    std::string m_fieldTableName;
    BYTE m_access = 0;
    BYTE m_mask = 0;
    BYTE m_default = 0;
    bool m_testFlag = false;
    BYTE m_testMask = 0;
    bool m_strobe = false;
    bool m_unsaved = false;
    int m_group = -1;
    DWORD m_extra = 0xFFFFFFFF;
};
