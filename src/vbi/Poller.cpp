#include "vbi/Poller.h"

#include "i2c/I2CBus.h"
#include "platform/AppContext.h"

CPoller::CPoller() : m_worker(std::make_unique<CMyWinThread>()) {}

CPoller::~CPoller() = default;

CDatasetPoller::CDatasetPoller()
{
    if (CI2CBus* bus = Ctx().Bus())
        bus->AttachPoller(this);
}

CDatasetPoller::~CDatasetPoller()
{
    if (CI2CBus* bus = Ctx().Bus(); bus && bus->GetPoller() == this)
        bus->AttachPoller(nullptr);
    StopWorker();
}
