#pragma once
// VBI FIFO records as a decoder's data processor writes them, built from the
// public line encodings: teletext packets (EN 300 706) with Hamming 8/4
// protected addresses and odd-parity text, independent data lines format A
// (EN 300 708) with their CRC, packet 8/30 formats 1 and 2 (network
// identification, and the PDC label of EN 300 231), the VPS line (EN 300
// 231), closed captions (EIA-608), wide-screen signalling (EN 300 294) and
// VITC.
//
// A record: 00 FF FF, a byte the host ignores, the chip's data type code,
// 0x40 + payload words (32-bit), a byte the host ignores, the status byte
// (bit 4: the slicer saw a data error), then the payload. A teletext
// line's payload is 44 bytes: with the framing code, 0x27 and the 42 packet
// bytes, else the 42 packet bytes and a blank; byte 51 of the record holds
// the sum of bytes 8 to 50.
#include "platform/WinTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSimVbiRecord {
public:
    using Packet = std::array<BYTE, 42>;
    static constexpr BYTE kSlicerError = 0x10;

    // The label of a PDC packet or a VPS line.
    struct CLabel {
        int lci = 0, luf = 0, prf = 0, pcs = 0, mi = 0;
        int day = 1, month = 1, hour = 0, minute = 0;
        WORD cni = 0;
        BYTE programmeType = 0;
    };

    // --------------------------------------------------------- line codes
    // The Hamming 8/4 byte of a 4-bit value.
    static BYTE Hamming84(int value);
    // A 7-bit character with its odd-parity bit.
    static BYTE OddParity(BYTE character);
    static BYTE Reverse8(BYTE byte);
    static BYTE Reverse4(BYTE nibble);

    // ------------------------------------------------------ teletext packets
    // A page row (1 to 24): magazine and row address, 40 characters.
    static Packet TeletextRow(int magazine, int row, const std::string& text);
    // Packet 31, format A: address length 2, continuity index, 32 data
    // bytes, and the CRC that brings the receiver's check over bytes 6 to
    // 41 back to zero.
    static Packet IdlA(int magazine, BYTE continuityIndex, const std::array<BYTE, 32>& data);
    // Packet 8/30 format 1 (designation 0 or 1): network identification.
    static Packet Format1(WORD ni, int designation = 0);
    // Packet 8/30 format 2 (designation 2 or 3): the PDC label.
    static Packet Format2(const CLabel& label, int designation = 2);

    // ----------------------------------------------------------- records
    static std::vector<BYTE> Teletext(BYTE typeCode, const Packet& packet, bool frameCode, bool slicerError = false);
    // The VPS line: 16 payload bytes, the label in bytes 16 to 20 and the
    // CNI's top nibble in byte 10.
    static std::vector<BYTE> Vps(BYTE typeCode, const CLabel& label);
    // Two caption characters (odd parity).
    static std::vector<BYTE> Cc(BYTE typeCode, BYTE first, BYTE second);
    // The 14 bits of wide-screen signalling: aspect ratio (with its parity
    // bit), enhanced services, subtitles, others.
    static std::vector<BYTE> Wss(BYTE typeCode, int aspect, int enhanced, int subtitles, int others);
    // A time code (hours, minutes, seconds, frames) in nine VITC bytes, the
    // last its check byte.
    static std::vector<BYTE> Vitc(BYTE typeCode, int hours, int minutes, int seconds, int frames);

    // The CRC the receiver keeps: 16 cells, bits in least significant
    // first, feedback from cells 6, 8, 11 and 15.
    static WORD IdlCrc(const BYTE* bytes, int count);

private:
    static std::vector<BYTE> Header(BYTE typeCode, int payloadBytes, bool slicerError);
};
