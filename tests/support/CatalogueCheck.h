#pragma once
// The check every family's bit-field catalogue passes against its chip's
// register map. It does not restate the catalogue: it looks for what is
// wrong with any catalogue. A field is pieces (rows of the same field
// number) that together must cover its bits 0 to width-1 exactly once; a
// register bit is written by one field at most; every register a row names
// exists in the map, and a row written to the chip names a register that
// can be written; every field a page binds is in the catalogue.
//
// It also lists the bits written to a writable register that lie outside
// its mask: the changed-register scan would leave those out of a saved
// dataset, so every chip's list must be empty.
#include "device/RegRecord.h"
#include "platform/WinTypes.h"

#include <iosfwd>
#include <string>
#include <vector>

class CDevice;
class CRegDB;

// Writable bits of one piece that the register's mask leaves out.
struct CMaskedOutBits {
    DWORD field;
    DWORD reg;
    BYTE bits;
    bool operator==(const CMaskedOutBits&) const = default;
};

struct CCatalogueReport {
    DWORD rows = 0;   // rows that carry a field (blank rows not counted)
    DWORD fields = 0; // distinct field numbers
    // One text per broken rule, e.g. "field 6: bit 8 covered 0 times".
    std::vector<std::string> faults;
    std::vector<CMaskedOutBits> maskedOut;
};

// `pageFields`: every field number that some page's control table binds.
CCatalogueReport CheckCatalogue(const CRegDB& db, const CDevice& device, const std::vector<DWORD>& pageFields,
                                DWORD bank = kBankDirect);

// The faults CheckCatalogue finds in db (of device) that it does not find in
// base (of baseDevice), in db's order: what a chip's changes of the
// catalogue it derives from bring.
std::vector<std::string> FaultsNotInBase(const CRegDB& db, const CDevice& device, const CRegDB& base,
                                         const CDevice& baseDevice, DWORD bank);

// Every row of a database, each as its kRowStride columns.
std::vector<std::vector<DWORD>> CatalogueRows(const CRegDB& db);

// For failure messages: "field 40: 0x6B bits 0x1F".
std::string ToString(const CMaskedOutBits& bits);
void PrintTo(const CMaskedOutBits& bits, std::ostream* out);
