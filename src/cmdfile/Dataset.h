#pragma once
// A stored dataset (its header) and the conversions every record parser
// shares: key-word lookup, numeric arguments, byte swapping.
#include "cmdfile/DataHdr.h"
#include "platform/WinTypes.h"

#include <string>
#include <string_view>

class CDataset {
public:
    virtual ~CDataset() = default;

    CDataHdr& Header() { return m_header; }
    DWORD GetDatasetSize() const { return m_header.GetDatasetSize(); }
    WORD GetRecordCount() const { return m_header.GetRecordCount(); }
    std::string GetName() const { return m_header.GetName(); }

    // The record type code of an upper-cased key word, or -1.
    static signed char FindKeyWord(std::string_view word);

    // "0X..." (longer than one character) is hexadecimal, anything else
    // decimal; the whole text must be the number, and the number must fit
    // the form's width (never negative). A text that does not convert is
    // reported, or noted as the failure of the line being read
    // (CLineContext); the 8-bit form then stores 0, the wider forms keep
    // what `value` held.
    static void ConvertParameter(const std::string& text, BYTE& value);
    static void ConvertParameter(const std::string& text, WORD& value);
    static void ConvertParameter(const std::string& text, DWORD& value);

    static WORD SwapBytes16(WORD value) { return static_cast<WORD>((value << 8) | (value >> 8)); }
    static DWORD SwapBytes32(DWORD value)
    {
        return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
    }

private:
    CDataHdr m_header;
};
