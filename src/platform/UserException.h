#pragma once
// The one exception that hardware failures raise. The I2C bus stores its
// negative result code before raising it and puts the same code in here;
// every caller that touches hardware catches it around the access.
#include <exception>

class CUserException : public std::exception {
public:
    explicit CUserException(int code = 0) noexcept : m_code(code) {}
    int GetCode() const noexcept { return m_code; }
    const char* what() const noexcept override { return "CUserException"; }

private:
    int m_code;
};
