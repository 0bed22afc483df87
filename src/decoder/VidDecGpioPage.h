#pragma once
// The "GPIO" page: what each of sixteen multi-purpose terminals does
// (logic 0, logic 1, its own output, or input) and, beside each terminal
// that is an input, the level read from it ("1" or "0"). A terminal list
// with four entries shows the function code itself; one with three holds
// logic 0, logic 1 and input (codes 0, 1 and 3), whatever list the chip
// gave it. HS/CS and VS/VBLK add a second output each through an enable
// bit.
#include "decoder/VidDecPage.h"

#include <array>

class CVidDecGpioPage : public CVidDecPage {
public:
    struct CTerminal {
        int list;
        int readBack;
        DWORD function;
        DWORD level;
    };
    // The fourteen terminals of one pattern, C_0 to GLCO.
    static constexpr CTerminal kTerminals[] = {
        {1852, 1883, 391, 409}, {1851, 1882, 390, 408}, {1850, 1881, 395, 407}, {1849, 1880, 394, 406},
        {1848, 1879, 393, 405}, {1847, 1878, 392, 404}, {1846, 1877, 399, 403}, {1845, 1876, 398, 402},
        {1844, 1875, 397, 417}, {1843, 1874, 396, 416}, {1838, 1868, 385, 411}, {1840, 1870, 387, 415},
        {1822, 1825, 384, 410}, {1839, 1869, 386, 412},
    };
    // HS/CS and VS/VBLK: function, enable, level.
    struct CSyncTerminal {
        int list;
        int readBack;
        DWORD function;
        DWORD enable;
        DWORD level;
    };
    static constexpr CSyncTerminal kSyncTerminals[] = {{1841, 1871, 389, 383, 414}, {1842, 1872, 388, 382, 413}};

    CVidDecGpioPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;

    // List index <-> field code of a terminal list holding `entries` entries.
    static int CodeToIndex(DWORD code, int entries);
    static int IndexToCode(int index, int entries, DWORD present);
    // List index <-> function + 4 x enable of HS/CS and VS/VBLK.
    static int SyncToIndex(DWORD function, DWORD enable);
    static bool IndexToSync(int index, DWORD* function, DWORD* enable);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int Entries(int list) const;
    void ShowReadBack();

    static constexpr std::size_t kCount = std::size(kTerminals);
    std::array<DWORD, kCount> m_function{};
    std::array<DWORD, 2> m_syncFunction{};
    std::array<DWORD, 2> m_syncEnable{};
};
