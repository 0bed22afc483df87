/*
 * Dumps the bus levels as a text waveform: the constructor writes the header that declares five
 * wires, Record appends the wires that changed, and the destructor adds a closing stamp if needed
 * and closes the file. The one-character codes in the header must match those Record prints. There
 * is no lock here, so calls must not overlap.
 */
#include "sim/SimVcdWriter.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

CSimVcdWriter::CSimVcdWriter(const std::string& path) : m_path(path)
{
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file)
        throw std::runtime_error("Cannot create the waveform file " + path + ": " + std::strerror(errno) + ".");
    std::fputs("$date simulated evaluation module $end\n"
               "$timescale 1ns $end\n"
               "$scope module evm $end\n"
               "$var wire 1 ! SCL $end\n"
               "$var wire 1 \" SDA $end\n"
               "$var wire 1 # CTRL0 $end\n"
               "$var wire 1 $ CTRL1 $end\n"
               "$var wire 1 % CTRL2 $end\n"
               "$upscope $end\n"
               "$enddefinitions $end\n",
               m_file);
}

CSimVcdWriter::~CSimVcdWriter()
{
    if (!m_file)
        return;
    // The levels of the last change hold until the last access.
    if (m_any && m_endNs > m_lastNs)
        std::fprintf(m_file, "#%lld\n", static_cast<long long>(m_endNs));
    // Read before fclose, which ends the stream; fclose flushes what is buffered and can fail by
    // itself.
    const bool failed = std::ferror(m_file) != 0;
    if (std::fclose(m_file) != 0 || failed)
        std::fprintf(stderr, "lumbra: writing the waveform file %s failed: %s\n", m_path.c_str(), std::strerror(errno));
}

void CSimVcdWriter::Record(std::int64_t ns, bool scl, bool sda, unsigned controlLines)
{
    static constexpr char kControlIds[] = {'#', '$', '%'};
    controlLines &= 7u;
    // Noted even when no level changed, because the destructor takes its closing stamp from it.
    if (ns > m_endNs)
        m_endNs = ns;
    if (m_any && scl == m_scl && sda == m_sda && controlLines == m_control)
        return;
    // A change at 100 writes stamps 100 and 101; another at 101 is moved to 102 and closed with
    // 103.
    if (ns <= m_lastNs)
        ns = m_lastNs + 1; // keep time strictly increasing for viewers
    std::fprintf(m_file, "#%lld\n", static_cast<long long>(ns));
    if (!m_any || scl != m_scl)
        std::fprintf(m_file, "%d!\n", scl ? 1 : 0);
    if (!m_any || sda != m_sda)
        std::fprintf(m_file, "%d\"\n", sda ? 1 : 0);
    for (unsigned line = 0; line < 3; ++line) {
        const unsigned bit = 1u << line;
        if (!m_any || (controlLines & bit) != (m_control & bit))
            std::fprintf(m_file, "%d%c\n", (controlLines & bit) ? 1 : 0, kControlIds[line]);
    }
    std::fprintf(m_file, "#%lld\n", static_cast<long long>(ns + 1));
    m_any = true;
    m_scl = scl;
    m_sda = sda;
    m_control = controlLines;
    m_lastNs = ns + 1;
    if (m_lastNs > m_endNs)
        m_endNs = m_lastNs;
}
