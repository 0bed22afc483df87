/*
 * Looks up the names of a register row for the service decoders; a row outside the tables gets
 * fixed texts.
 */
#include "vbi/VbiDecoder.h"

#include "res/CniTables.h"

CVbiDecoder::~CVbiDecoder() = default;

void CVbiDecoder::RegisterNames(int row, std::string& country, std::string& network)
{
    if (row < 0 || static_cast<DWORD>(row) >= kCniRegisterRows) {
        country = "UNKNOWN";
        network = "Unknown";
        return;
    }
    country = g_cniCountryNames[row];
    network = g_cniNetworkNames[row];
}
