#pragma once
// Writes the line levels of the simulated module as a Value Change Dump, so
// a waveform viewer can show SCL, SDA and the three extra control lines.
#include <cstdint>
#include <cstdio>
#include <string>

class CSimVcdWriter {
public:
    // Throws std::runtime_error naming the file and the reason when it
    // cannot be created.
    explicit CSimVcdWriter(const std::string& path);
    ~CSimVcdWriter();
    CSimVcdWriter(const CSimVcdWriter&) = delete;
    CSimVcdWriter& operator=(const CSimVcdWriter&) = delete;

    // Levels at a time in nanoseconds since the module started.
    void Record(std::int64_t ns, bool scl, bool sda, unsigned controlLines);

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_any = false;
    bool m_scl = true;
    bool m_sda = true;
    unsigned m_control = 0;
    std::int64_t m_lastNs = -1;
};
