#pragma once
// The one exception that hardware failures raise. The I2C bus stores its
// negative result code before raising it and puts the same code in here;
// every caller that touches hardware catches it around the access.
#include <exception>

class CUserException : public std::exception {
public:
    explicit CUserException(int code = 0, int byteIndex = 0) noexcept : m_code(code), m_byteIndex(byteIndex) {}
    int GetCode() const noexcept { return m_code; }
    // Which byte of the caller's block the failure belongs to, that is how
    // many of its data bytes the chip took before it: in a block write the
    // index of the byte the chip refused, or the block's length when it took
    // them all and the message failed after (its STOP); in a byte-by-byte
    // run the byte whose own transaction failed. 0 for a failure before any
    // data byte, and for reads.
    int GetByteIndex() const noexcept { return m_byteIndex; }
    const char* what() const noexcept override { return "CUserException"; }

private:
    int m_code;
    int m_byteIndex;
};
