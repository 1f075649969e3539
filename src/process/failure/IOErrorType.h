// The 19 kinds of input/output failure, in their fixed order, with the words
// by which a failure's text shows its kind.
#pragma once

#include <string_view>

namespace tc::process {

enum class IOErrorType {
  AlreadyExists,
  NoSuchThing,
  ResourceBusy,
  ResourceExhausted,
  EOF_,  // end of file; EOF itself is a macro of <cstdio>
  IllegalOperation,
  PermissionDenied,
  UserError,
  UnsatisfiedConstraints,
  SystemError,
  ProtocolError,
  OtherError,
  InvalidArgument,
  InappropriateType,
  HardwareFault,
  UnsupportedOperation,
  TimeExpired,
  ResourceVanished,
  Interrupted,
};

std::u32string_view showIOErrorType(IOErrorType type) noexcept;

}  // namespace tc::process
