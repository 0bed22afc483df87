#pragma once
// The texts of the encoder's status fields, picked by the control that
// shows them: connection and closed-caption words for a non-zero and a zero
// value, the ids as decimal numbers, and the data latching mode of the
// Digital Video Input page. An id it does not know gets an empty text.
#include "platform/WinTypes.h"

#include <string>

std::string VidEncStatusText(int controlId, DWORD value);
