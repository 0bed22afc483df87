#include "platform/Clock.h"

IClock::time_point CManualClock::Now()
{
    m_readings.fetch_add(1);
    const std::int64_t ns = m_ns.fetch_add(m_autoStep.load());
    return time_point(std::chrono::duration_cast<time_point::duration>(std::chrono::nanoseconds(ns)));
}
