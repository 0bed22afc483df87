#pragma once
// What the report of a failed block write names: the register and data byte
// the failure belongs to, not the block's first. The byte is the one the
// exception points at (the one the chip refused, or, in a byte-by-byte run,
// the one whose own transaction failed); a failure after the chip took every
// byte (the message's STOP) names the last. The register is the block's
// sub-address moved on by that byte where the chip's sub-address steps with
// each byte, the block's own where every byte goes to one port, and "no
// sub-address" where none was sent.
#include "platform/UserException.h"
#include "platform/WinTypes.h"

struct CRefusedByte {
    DWORD sub = 0;
    BYTE data = 0;
};

CRefusedByte RefusedByteOf(const CUserException& e, DWORD first, const BYTE* data, int count, bool incrementSub);
