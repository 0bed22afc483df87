/*
 * Ties a simulated chip's registers to the edit boxes of a two-page sheet. BuildBytesDevice loads
 * the chip and gives the device the field map that BytesFieldMap builds. On a page, UpdateControls
 * copies bank fields into bytes and UpdateFields copies them back, while DoDataExchange links
 * bytes to the boxes. One index, the register number, serves chip, field, array and box alike.
 */
#pragma once
// A small property sheet of two pages, each with one box per register of a
// chip at 0x88 (registers 00..05), for the tests of a sheet's reads.
#include "common/DataExchange.h"
#include "device/DeviceFixture.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace bytes_sheet {

constexpr BYTE kChip = 0x88;
constexpr int kRegisters = 6;
constexpr int kFirstBox = 300;
// Indexed by register number, so register 1 holds 0x85. The values all differ, so a swapped
// register shows.
constexpr std::array<BYTE, kRegisters> kChipBytes = {0x40, 0x85, 0x10, 0x03, 0x02, 0x01};

// One box per register, showing its byte.
inline const CDialogTemplate kPageTemplate = {
    9101,
    "Bytes",
    {
        {.id = kFirstBox + 0, .kind = CtlKind::Edit, .row = 0},
        {.id = kFirstBox + 1, .kind = CtlKind::Edit, .row = 0},
        {.id = kFirstBox + 2, .kind = CtlKind::Edit, .row = 0},
        {.id = kFirstBox + 3, .kind = CtlKind::Edit, .row = 1},
        {.id = kFirstBox + 4, .kind = CtlKind::Edit, .row = 1},
        {.id = kFirstBox + 5, .kind = CtlKind::Edit, .row = 1},
        {.id = IDC_READ_ALL, .kind = CtlKind::PushButton, .caption = "Read All", .row = 2},
    },
};

class CBytesPage : public CMyPage {
public:
    CBytesPage(CDevice* device, DWORD index, CMySheet* sheet, const std::string& caption)
        : CMyPage(kPageTemplate, device, index, sheet, caption)
    {
        OnClicked(IDC_READ_ALL, [this] { RefreshFromDevice(); });
    }
    void UpdateFields() override
    {
        for (int reg = 0; reg < kRegisters; ++reg)
            m_bank0->SetField(static_cast<DWORD>(reg), static_cast<DWORD>(bytes[reg]));
    }
    void UpdateControls() override
    {
        for (int reg = 0; reg < kRegisters; ++reg)
            bytes[reg] = static_cast<int>(m_bank0->GetField(static_cast<DWORD>(reg)));
    }
    bool ExchangeData(bool save) override { return UpdateData(save); }

    // Stands between the boxes and the bank; all zero until a first copy fills it.
    std::array<int, kRegisters> bytes{};

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Box ids must stay consecutive from kFirstBox: register 3 pairs with box 303.
        for (int reg = 0; reg < kRegisters; ++reg)
            DDX_Text(pDX, kFirstBox + reg, bytes[reg]);
    }
};

class CBytesSheet : public CMySheet {
public:
    // The pages are members of the sheet, which hands out their addresses, so they live and die
    // with it.
    explicit CBytesSheet(CDevice* device)
        : CMySheet(device, 2, "Slow Sheet", 2, nullptr), page0(device, 0, this, "First"),
          page1(device, 1, this, "Second")
    {
        AddPage(&page0);
        AddPage(&page1);
    }
    CBytesPage page0;
    CBytesPage page1;
};

inline std::vector<DWORD> BytesFieldMap()
{
    std::vector<DWORD> words;
    for (DWORD reg = 0; reg < kRegisters; ++reg)
        words.insert(words.end(), {1, reg, 0, 8, reg, 0});
    // SetFieldMap gets a bare pointer with no length, so this row must stay last to mark the end.
    words.insert(words.end(), {0xFFFFFFFF, 0xFFFFFFFF, 0, 8, 0, 0});
    return words;
}

// The device of the sheet, on a chip that holds kChipBytes; every
// register a transfer of its own.
inline std::unique_ptr<CTestDevice> BuildBytesDevice(CSimRegisterChip& chip, const std::vector<DWORD>& fieldMap)
{
    for (int reg = 0; reg < kRegisters; ++reg)
        chip.SetRegister(static_cast<BYTE>(reg), kChipBytes[reg]);
    auto device = BuildDevice<CTestDevice>(kFamilyPrototype, kChip, [](CTestDevice& d) {
        // The bounds are first and last register, hence 6 - 1 = 5.
        d.Define(0x00, kRegisters - 1, kRegReadable | kRegWritable);
    });
    device->multiByte = false;
    device->GetDataXfer()->SetFieldMap(fieldMap.data());
    return device;
}

} // namespace bytes_sheet
