#pragma once
// The one exception that hardware failures raise. The I2C bus stores its
// negative result code before raising it and puts the same code in here;
// every caller that touches hardware catches it around the access.
#include <exception>

class CUserException : public std::exception {
public:
    explicit CUserException(int code = 0, int byteIndex = 0) noexcept : m_code(code), m_byteIndex(byteIndex) {}
    int GetCode() const noexcept { return m_code; }
    // Which byte of the caller's block the failure belongs to: the data byte
    // the chip refused in a block write, or the byte whose own transaction
    // failed in a byte-by-byte run; 0 for a failure of the block as a whole.
    int GetByteIndex() const noexcept { return m_byteIndex; }
    const char* what() const noexcept override { return "CUserException"; }

private:
    int m_code;
    int m_byteIndex;
};
