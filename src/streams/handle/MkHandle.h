// Making a FileHandle from a device, and the finalizer of the standard
// Handles.
#pragma once

#include <string>

#include "streams/handle/Handle.h"

namespace tc::streams {

// 1. a decoder when the type reads, then an encoder when it writes (when a
// codec is given); 2. a new byte buffer; 3. a character
// buffer of 2048 in the same state; 4. the mode: asked of the device when
// buffered (LineBuffering for a console, else BlockBuffering without size),
// else NoBuffering without asking; 5. an empty spare list; 6. the state in a
// new lock cell; 7. the finalizer attached; 8. the Handle.
// Whether the Handle is made buffered (its mode then depends on the device).
enum class Buffered : bool { No, Yes };

HandleRef mkHandle(const FD& dev, std::u32string name, HandleType type, Buffered buffered,
                   TextEncodingRef codec, NewlineMode nl, HandleLock::Finalizer finalizer);

// Writes out pending output bytes (a failure is ignored), closes the decoder
// and the encoder unless the Handle is closed, and leaves the finalized
// marker in the cell, so that every later operation raises "handle is
// finalized".
void stdHandleFinalizer(const std::u32string& name, HandleLock& cell);

// A standard Handle for descriptor 0, 1 or 2, made as on first use:
// binary mode, the locale codec, mkHandle with the standard values.
HandleRef mkStdHandle(int fd);

}  // namespace tc::streams
