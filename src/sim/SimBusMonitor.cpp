#include "sim/SimBusMonitor.h"

#include <cstdio>

void CSimBusMonitor::EndPartialByte()
{
    // The master's set-up of a repeated START or a STOP clocks SCL once before
    // the condition; one lone bit there is that clock, more is a cut byte.
    if (m_bits > 1)
        m_tokens.emplace_back("?");
    m_bits = 0;
    m_shift = 0;
}

void CSimBusMonitor::OnStart()
{
    EndPartialByte();
    m_tokens.emplace_back(m_inMessage ? "Sr" : "S");
    m_inMessage = true;
}

void CSimBusMonitor::OnStop()
{
    EndPartialByte();
    m_tokens.emplace_back("P");
    m_inMessage = false;
}

void CSimBusMonitor::OnSclRise(bool sda)
{
    if (!m_inMessage)
        return;
    if (m_bits < 8) {
        m_shift = (m_shift << 1) | (sda ? 1u : 0u);
        ++m_bits;
        return;
    }
    char token[8];
    std::snprintf(token, sizeof token, "%02X%c", m_shift & 0xFFu, sda ? 'n' : 'a');
    m_tokens.emplace_back(token);
    m_bits = 0;
    m_shift = 0;
}

std::string CSimBusMonitor::Text() const
{
    std::string text;
    for (const std::string& token : m_tokens) {
        if (!text.empty())
            text += ' ';
        text += token;
    }
    return text;
}

std::string CSimBusMonitor::Take()
{
    std::string text = Text();
    m_tokens.clear();
    return text;
}
