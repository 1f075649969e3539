// The buffering request of a Handle.
#pragma once

#include "streams/handle/BufferMode.h"
#include "streams/handle/StdHandles.h"

namespace tc::streams {

// Sets the Handle's buffering mode; does nothing when it already has it.
// Raises an IOException on failure.
void hSetBuffering(const HandleRef& h, BufferMode mode);

}  // namespace tc::streams
