// Display words of the failure kinds.
#include "process/failure/IOErrorType.h"

namespace tc::process {

// Maps a failure kind to the fixed words that showIOException puts in a failure's text. The views
// point at string literals, so they stay valid for the life of the program and the call allocates
// nothing. EOF_ reads "end of file" and TimeExpired reads "timeout", so the words can't be derived
// from the enumerator names.
std::u32string_view showIOErrorType(IOErrorType type) noexcept {
  switch (type) {
    case IOErrorType::AlreadyExists: return U"already exists";
    case IOErrorType::NoSuchThing: return U"does not exist";
    case IOErrorType::ResourceBusy: return U"resource busy";
    case IOErrorType::ResourceExhausted: return U"resource exhausted";
    case IOErrorType::EOF_: return U"end of file";
    case IOErrorType::IllegalOperation: return U"illegal operation";
    case IOErrorType::PermissionDenied: return U"permission denied";
    case IOErrorType::UserError: return U"user error";
    case IOErrorType::UnsatisfiedConstraints: return U"unsatisfied constraints";
    case IOErrorType::SystemError: return U"system error";
    case IOErrorType::ProtocolError: return U"protocol error";
    case IOErrorType::OtherError: return U"failed";
    case IOErrorType::InvalidArgument: return U"invalid argument";
    case IOErrorType::InappropriateType: return U"inappropriate type";
    case IOErrorType::HardwareFault: return U"hardware fault";
    case IOErrorType::UnsupportedOperation: return U"unsupported operation";
    case IOErrorType::TimeExpired: return U"timeout";
    case IOErrorType::ResourceVanished: return U"resource vanished";
    case IOErrorType::Interrupted: return U"interrupted";
  }
  // Reached only by a value outside the enumerators, which then reads like OtherError.
  return U"failed";
}

}  // namespace tc::process
