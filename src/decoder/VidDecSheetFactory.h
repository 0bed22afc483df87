#pragma once
// Which property sheet a video decoder gets for its sheet type: the class,
// how many pages it adds to the nine every decoder sheet has, and the
// function that builds it. A sheet whose pages are not part of this build
// has no builder yet; a decoder of that type then has no sheet.
#include "platform/WinTypes.h"

#include <memory>
#include <string>

class CFamVidDec;
class CMySheet;
class CRegDB;

using VidDecSheetBuilder = std::unique_ptr<CMySheet> (*)(CFamVidDec* device, const std::string& caption,
                                                          CRegDB* regDB, DWORD extraPages);

struct CVidDecSheetKind {
    DWORD sheetType;
    const char* className;
    DWORD extraPages;
    VidDecSheetBuilder build; // null while the sheet's pages are not part of this build
};

// Pages of every decoder sheet: Mode Selection to Video Decoder Status.
constexpr DWORD kVidDecCommonPages = 9;

// The entry of a sheet type (1 to 5), or null.
const CVidDecSheetKind* FindVidDecSheetKind(DWORD sheetType);

// The sheet of that type, or null when the type has none in this build.
std::unique_ptr<CMySheet> CreateVidDecSheet(DWORD sheetType, CFamVidDec* device, const std::string& caption,
                                            CRegDB* regDB);
