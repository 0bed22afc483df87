/*
 * Keeps the one window factory in a function-local static, built empty on first use by either
 * function.
 */
#include "device/RegMapWindow.h"

namespace {
RegMapWindowFactory& Factory()
{
    static RegMapWindowFactory factory;
    return factory;
}
} // namespace

void SetRegMapWindowFactory(RegMapWindowFactory factory)
{
    Factory() = std::move(factory);
}

const RegMapWindowFactory& GetRegMapWindowFactory()
{
    return Factory();
}
