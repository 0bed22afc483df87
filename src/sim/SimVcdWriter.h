#pragma once
// Writes the line levels of the simulated module as a Value Change Dump, so
// a waveform viewer or a logic-analyser tool can show and decode SCL, SDA
// and the three extra control lines. Every line is a 1-bit wire of its own
// (tools that decode a bus take single-bit channels). The file always ends
// with a time stamp after the last change, so the last levels (the closing
// STOP) are seen: each change is followed by a stamp 1 ns later, because the
// program's exit path ends the process without running destructors; a
// writer that is destroyed adds the time of the last access.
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

    // Levels at a time in nanoseconds since the module started; called on
    // every port access, so the file's end stamp is the last access's time.
    void Record(std::int64_t ns, bool scl, bool sda, unsigned controlLines);

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_any = false;
    bool m_scl = true;
    bool m_sda = true;
    unsigned m_control = 0;
    std::int64_t m_lastNs = -1; // of the last stamp written
    std::int64_t m_endNs = -1;  // latest time recorded
};
