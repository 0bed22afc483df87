#include "decoder/VidDecSheetFactory.h"

#include "regedit/MySheet.h"

namespace {

// The decoder pages arrive with their own work; each sheet enters its
// builder here then.
constexpr CVidDecSheetKind kSheetKinds[] = {
    {1, "CVidDecSheet", 0, nullptr},
    {2, "CQMD6634Sheet", 4, nullptr},
    {3, "CQMD6637Sheet", 3, nullptr},
    {4, "CQMD6650Sheet", 7, nullptr},
    {5, "CQMD2290Sheet", 2, nullptr},
};

} // namespace

const CVidDecSheetKind* FindVidDecSheetKind(DWORD sheetType)
{
    for (const CVidDecSheetKind& kind : kSheetKinds)
        if (kind.sheetType == sheetType)
            return &kind;
    return nullptr;
}

std::unique_ptr<CMySheet> CreateVidDecSheet(DWORD sheetType, CFamVidDec* device, const std::string& caption,
                                            CRegDB* regDB)
{
    const CVidDecSheetKind* kind = FindVidDecSheetKind(sheetType);
    if (kind == nullptr || kind->build == nullptr)
        return nullptr;
    return kind->build(device, caption, regDB, kind->extraPages);
}
