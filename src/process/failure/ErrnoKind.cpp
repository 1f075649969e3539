// Error number to failure kind, by the error's name, so that every named
// error keeps its kind whatever number the C library gives it. Names the
// library lacks are left out; where two names share one number here (ENOTSUP
// and EOPNOTSUPP, EWOULDBLOCK and EAGAIN) the first row that names the number
// decides.
#include <cerrno>
#include <utility>

#include "process/failure/IOException.h"

namespace tc::process {
namespace {

using K = IOErrorType;

struct Row {
  int e;
  K kind;
};

constexpr Row table[] = {
    {EPERM, K::PermissionDenied}, {EACCES, K::PermissionDenied}, {EFBIG, K::PermissionDenied},
    {EROFS, K::PermissionDenied},

    {ENOENT, K::NoSuchThing}, {ESRCH, K::NoSuchThing}, {ENXIO, K::NoSuchThing},
    {ECHILD, K::NoSuchThing}, {ECONNREFUSED, K::NoSuchThing}, {EHOSTUNREACH, K::NoSuchThing},
    {ENETUNREACH, K::NoSuchThing},
#ifdef ENODATA
    {ENODATA, K::NoSuchThing},
#endif
    {ENOMSG, K::NoSuchThing},

    {EINTR, K::Interrupted},
    {EIO, K::HardwareFault},

    {E2BIG, K::ResourceExhausted}, {EAGAIN, K::ResourceExhausted}, {ENOMEM, K::ResourceExhausted},
    {ENFILE, K::ResourceExhausted}, {EMFILE, K::ResourceExhausted}, {ENOSPC, K::ResourceExhausted},
    {EMLINK, K::ResourceExhausted}, {ENOLCK, K::ResourceExhausted}, {EMSGSIZE, K::ResourceExhausted},
    {ENOBUFS, K::ResourceExhausted},
#ifdef ENOSR
    {ENOSR, K::ResourceExhausted},
#endif

    {ENOEXEC, K::InvalidArgument}, {EBADF, K::InvalidArgument}, {EINVAL, K::InvalidArgument},
    {EDOM, K::InvalidArgument}, {ENAMETOOLONG, K::InvalidArgument}, {EILSEQ, K::InvalidArgument},
    {EDESTADDRREQ, K::InvalidArgument}, {ELOOP, K::InvalidArgument},
#ifdef ENOSTR
    {ENOSTR, K::InvalidArgument},
#endif
    {ENOTCONN, K::InvalidArgument}, {ENOTSOCK, K::InvalidArgument},

    // EOPNOTSUPP before ENOTSUP: where they are one number, an unsupported
    // operation is what a device reports.
    {EOPNOTSUPP, K::UnsupportedOperation},

    {EFAULT, K::OtherError}, {ECANCELED, K::OtherError}, {ECONNABORTED, K::OtherError},
    {ENOTRECOVERABLE, K::OtherError}, {ENOTSUP, K::OtherError},
#ifdef EOTHER
    {EOTHER, K::OtherError},
#endif
    {EOVERFLOW, K::OtherError}, {EOWNERDEAD, K::OtherError},

    {EBUSY, K::ResourceBusy}, {EDEADLK, K::ResourceBusy}, {EADDRINUSE, K::ResourceBusy},
    {ETXTBSY, K::ResourceBusy},

    {EEXIST, K::AlreadyExists}, {EALREADY, K::AlreadyExists}, {EINPROGRESS, K::AlreadyExists},
    {EISCONN, K::AlreadyExists},

    {EXDEV, K::UnsupportedOperation}, {ENODEV, K::UnsupportedOperation},
    {ESPIPE, K::UnsupportedOperation}, {ERANGE, K::UnsupportedOperation},
    {ENOSYS, K::UnsupportedOperation}, {EADDRNOTAVAIL, K::UnsupportedOperation},
    {EAFNOSUPPORT, K::UnsupportedOperation}, {ENOPROTOOPT, K::UnsupportedOperation},

    {ENOTDIR, K::InappropriateType}, {EISDIR, K::InappropriateType},
    {EBADMSG, K::InappropriateType},

    {ENOTTY, K::IllegalOperation},

    {EPIPE, K::ResourceVanished}, {ECONNRESET, K::ResourceVanished}, {EIDRM, K::ResourceVanished},
    {ENETDOWN, K::ResourceVanished}, {ENETRESET, K::ResourceVanished},
#ifdef ENOLINK
    {ENOLINK, K::ResourceVanished},
#endif

    {ENOTEMPTY, K::UnsatisfiedConstraints},

    {EPROTO, K::ProtocolError}, {EPROTONOSUPPORT, K::ProtocolError},
    {EPROTOTYPE, K::ProtocolError},

#ifdef ETIME
    {ETIME, K::TimeExpired},
#endif
    {ETIMEDOUT, K::TimeExpired},
};

}  // namespace

IOErrorType errnoKind(int e) noexcept {
  if (e <= 0) return K::OtherError;
  for (const Row& row : table) {
    if (row.e == e) return row.kind;
  }
  return K::OtherError;
}

}  // namespace tc::process
