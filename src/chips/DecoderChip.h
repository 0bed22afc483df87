#pragma once
// What every video decoder chip class shares: the register-map title, the
// multi-byte transfer flag, the class-name text that code shared by a chip
// and the chips derived from it compares, the two page default values, the
// sync-page spin and edit conversions, and the helpers that write a chip's
// tables (register map, standard-dependent defaults, indirect records and
// bit-field rows and edits) from plain data.
#include "decoder/FamVidDec.h"
#include "decoder/VidDecFieldTable.h"

#include <span>
#include <string>
#include <vector>

class CRegDB;

// Access bytes of the register maps.
constexpr BYTE kAccessReadOnly = 0x02;
constexpr BYTE kAccessReadWrite = 0x03;
constexpr BYTE kAccessReadWriteFlagged = 0x83;

// One direct register.
struct CRegMapRow {
    BYTE sub;
    const char* name;
    BYTE access;
    BYTE mask;
    int group; // -1 none
    BYTE defaultValue;
};

// One indirect register: its position in the indirect table, name,
// internal address, access, mask and reset value.
struct CIndRegRow {
    DWORD position;
    const char* name;
    DWORD address;
    BYTE access;
    BYTE mask;
    BYTE defaultValue;
};

// The register's default for 525-line standards and others, with and
// without the mode flag.
struct CStdDefaultRow {
    BYTE reg, a, b, c, d;
};

// One edit of a family field database.
struct CFieldEdit {
    enum Kind : BYTE {
        Replace, // the row of (fadr, FPOS 0) becomes this row
        Next,    // the row at the cursor becomes this row (the upper piece after a Replace)
        Blank,   // the row of (fadr, fpos) is blanked; it keeps its place
        Append,  // a new row behind the last
    };
    Kind kind;
    DWORD rdwr;
    int fadr;
    DWORD fpos;
    DWORD width;
    DWORD radr;
    DWORD rpos;
};

class CDecoderChip : public CFamVidDec {
public:
    CDecoderChip(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                 const std::string& partName);

    std::string GetRegMapTitle() override { return m_title; }
    bool GetMultiByteXfer() override { return m_multiByte; }
    void ToggleMultiByteXfer() override { m_multiByte = !m_multiByte; }
    int GetPageDefault1() override { return m_pageDefault1; }
    int GetPageDefault2() override { return m_pageDefault2; }
    // "%d" of the value / the text as a decimal number, for the up-downs of
    // the Synchronization page; another id is shown as unknown, and the
    // conversion is still made.
    std::string SpinToEdit(DWORD controlId, int value) override;
    int EditToSpin(DWORD controlId, const std::string& text) override;

    void SetDeviceClassName(const std::string& name) { m_className = name; }
    std::string GetDeviceClassName() const { return m_className; }
    // Removes a direct register from the map: it is neither listed nor
    // transferred.
    void ClearRegEntry(DWORD reg);

    // Writes rows into a database from its start and closes it.
    static void LoadFieldRows(CRegDB& db, std::span<const CFieldRow> rows);
    // Applies edits in order, then closes the database.
    static void ApplyFieldEdits(CRegDB& db, std::span<const CFieldEdit> edits);

protected:
    void SetPageDefaults(int first, int second);
    void SetSyncSpinIds(std::span<const DWORD> ids) { m_syncSpinIds.assign(ids.begin(), ids.end()); }
    void LoadRegMap(std::span<const CRegMapRow> rows);
    // Names are padded with blanks to nameWidth characters (0: as they are).
    void LoadIndRegMap(std::span<const CIndRegRow> rows, std::size_t nameWidth);
    void LoadIndRegAddrs(std::span<const CIndRegRow> rows);
    void AddStdDefaultRows(std::span<const CStdDefaultRow> rows);
    void AddIndStdDefaultRows(std::span<const CStdDefaultRow> rows);

private:
    bool KnowsSpin(DWORD controlId) const;
    void ShowNoMatchingId(const char* operation) const;

    std::string m_className;
    std::string m_title;
    bool m_multiByte = false;
    int m_pageDefault1 = -1;
    int m_pageDefault2 = -1;
    std::vector<DWORD> m_syncSpinIds;
};
