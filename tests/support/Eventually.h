#pragma once
// Waits, without sleeping, until a condition that another thread brings
// about holds; gives up only after a bound far beyond any worker's pass.
#include <chrono>
#include <thread>

template <typename Condition>
bool Eventually(Condition condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::yield();
    }
    return true;
}
