// The type checks of the writing and reading frames.
#include "streams/handle/HandleFrame.h"

namespace tc::streams::frame {

// Raises through ioError when the Handle's type does not suit the wanted direction, and otherwise
// returns. Want::Any passes even a closed Handle, so the action must test for that itself, as
// hSetBuffering does. The closed and semi-closed cases have no break because ioError does not
// return.
void checkHandleType(const HandleState& st, Want want) {
  if (want == Want::Any) return;
  using process::ioError;
  switch (st.haType) {
    case HandleType::ClosedHandle:
      ioError(process::ioe_closedHandle());
    case HandleType::SemiClosedHandle:
      ioError(process::ioe_semiclosedHandle());
    case HandleType::ReadHandle:
      if (want == Want::Writable) ioError(process::ioe_notWritable());
      return;
    case HandleType::WriteHandle:
    case HandleType::AppendHandle:
      if (want == Want::Readable) ioError(process::ioe_notReadable());
      return;
    case HandleType::ReadWriteHandle: {
      const BufferState facing =
          want == Want::Writable ? BufferState::WriteBuffer : BufferState::ReadBuffer;
      if (st.haByteBuffer->bufState != facing) ioError(process::unsupportedOperation());
      return;
    }
  }
}

}  // namespace tc::streams::frame
