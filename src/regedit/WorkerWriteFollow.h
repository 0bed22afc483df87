#pragma once
// The polling worker writes chips behind the property pages (an encoder's
// dataset for a new standard, its line count, a decoder's pulse). On the
// user-interface thread the shadows of the devices at that address learn
// what the chip took: a byte no other thread wrote since is the chip's, any
// other register of the write is not known any more. A sheet open on such a
// device shows the chip as it now stands, unless the user has moved a
// control and not applied it yet (the apply writes the move over the chip's
// bytes as the shadow holds them) or a page read runs (its end shows it).
//
// The writes wait at the bus (CI2CBus::TakeWorkerWrites) until the news of
// one comes, or until an apply, the worker held, takes them in first: the
// apply then builds its write over the chip's bytes, and the news finds
// nothing left.
#include "i2c/I2CBus.h"

class CDeviceManager;

// On the user-interface thread: every write the worker made that was not
// taken in yet, in the order it made them.
void FollowWorkerWrites(CDeviceManager& manager);
