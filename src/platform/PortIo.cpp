/*
 * Both functions look up the back-end anew on each call.
 */
#include "platform/PortIo.h"

#include "platform/AppContext.h"

BYTE DlPortReadPortUchar(WORD port)
{
    return Ctx().Port().Read(port);
}

void DlPortWritePortUchar(WORD port, BYTE value)
{
    Ctx().Port().Write(port, value);
}
