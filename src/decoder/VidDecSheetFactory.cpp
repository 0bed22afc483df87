/*
 * Picks the property sheet for a sheet type from one table: the matching row supplies both the
 * builder and the number of extra pages passed to it. A type without a row or a builder gives
 * null.
 */
#include "decoder/VidDecSheetFactory.h"

#include "decoder/QMD2290Sheet.h"
#include "decoder/QMD6634Sheet.h"
#include "decoder/QMD6637Sheet.h"
#include "decoder/QMD6650Sheet.h"
#include "decoder/VidDecSheet.h"
#include "regedit/MySheet.h"

namespace {

constexpr CVidDecSheetKind kSheetKinds[] = {
    {1, "CVidDecSheet", 0, BuildVidDecSheet},
    {2, "CQMD6634Sheet", 4, BuildQMD6634Sheet},
    {3, "CQMD6637Sheet", 3, BuildQMD6637Sheet},
    {4, "CQMD6650Sheet", 7, BuildQMD6650Sheet},
    {5, "CQMD2290Sheet", 2, BuildQMD2290Sheet},
};

} // namespace

const CVidDecSheetKind* FindVidDecSheetKind(DWORD sheetType)
{
    // The result points into the static table, so it stays valid and the caller must not delete
    // it.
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
