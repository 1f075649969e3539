// The Windows platform layer on real descriptors: pipes for broken-pipe writes
// and end of input, a file for the console test, descriptor modes, and the
// system's and the C runtime's message texts.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/Platform.h"
#include "platform/win32/SystemError.h"
#include "support/Check.h"

namespace {

using tc::check::expect;
namespace platform = tc::platform;

std::string ascii(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { (void)::_pipe(fds, 4096, _O_BINARY); }
  ~Pipe() {
    for (int fd : fds)
      if (fd != -1) ::_close(fd);
  }
  void close(int side) {
    ::_close(fds[side]);
    fds[side] = -1;
  }
};

}  // namespace

// A write to a pipe whose reader has closed it is (-1, EPIPE), whichever way
// the runtime reports it.
TC_CHECK(WriteToClosedPipeIsBrokenPipe) {
  Pipe p;
  p.close(0);
  platform::IoResult r = platform::deviceWrite(p.fds[1], "x", 1);
  expect(r.count == -1 && r.error == EPIPE,
         "write gave (" + std::to_string(r.count) + ", " + std::to_string(r.error) + ")");
}

// A read of 0 bytes from a descriptor that is not standard input is end of
// input, whatever the last system error was before the read.
TC_CHECK(EmptyReadOfPipeIsEndOfInput) {
  Pipe p;
  p.close(1);
  ::SetLastError(ERROR_OPERATION_ABORTED);
  char buf[8];
  platform::IoResult r = platform::deviceRead(p.fds[0], buf, sizeof buf);
  expect(r.count == 0 && r.error == 0,
         "read gave (" + std::to_string(r.count) + ", " + std::to_string(r.error) + ")");
  ::SetLastError(ERROR_OPERATION_ABORTED);
  expect(!platform::readAbortedByConsoleEvent(p.fds[0], sizeof buf), "taken for an aborted read");
}

TC_CHECK(ReadAndWriteCarryBytesUnchanged) {
  Pipe p;
  const char out[] = "a\r\nb\n\x1a\xff";
  platform::IoResult w = platform::deviceWrite(p.fds[1], out, sizeof out - 1);
  expect(w.count == static_cast<long>(sizeof out - 1) && w.error == 0, "short write");
  char in[16] = {};
  platform::IoResult r = platform::deviceRead(p.fds[0], in, sizeof in);
  expect(r.count == w.count && std::string(in, r.count > 0 ? r.count : 0) == out,
         "bytes changed on their way");
}

// Neither a pipe nor a file is a console, and line input cannot be switched on
// for them.
TC_CHECK(PipesAndFilesAreNoConsoles) {
  Pipe p;
  expect(!platform::isConsole(p.fds[0]), "pipe taken for a console");
  expect(!platform::setConsoleLineInput(p.fds[0]), "line input on a pipe");
  std::FILE* f = std::tmpfile();
  expect(f != nullptr, "no temporary file");
  if (f) {
    expect(!platform::isConsole(::_fileno(f)), "file taken for a console");
    std::fclose(f);
  }
  expect(!platform::isConsole(-1), "descriptor -1 taken for a console");
}

// Text mode for a report, then the binary mode the stream layer had set.
TC_CHECK(TextModeForAReportRestoresBinary) {
  Pipe p;
  int fd = p.fds[1];
  platform::setBinaryMode(fd);
  int previous = platform::setTextMode(fd);
  expect(previous == _O_BINARY, "previous mode " + std::to_string(previous));
  platform::restoreMode(fd, previous);
  expect(::_setmode(fd, _O_BINARY) == _O_BINARY, "binary mode not restored");
  platform::restoreMode(fd, -1);  // a failed setTextMode leaves nothing to restore
}

TC_CHECK(CodePageIsConsoleOrAnsi) {
  UINT console = ::GetConsoleCP();
  std::uint32_t want = console != 0 ? console : ::GetACP();
  expect(platform::consoleCodePage() == want, "code page " + std::to_string(platform::consoleCodePage()));
}

TC_CHECK(MessageTexts) {
  std::string pipe = platform::errnoMessage(EPIPE);
  expect(!pipe.empty(), "no text for EPIPE");

  std::string notFound = ascii(tc::platform::win32::systemMessage(ERROR_FILE_NOT_FOUND));
  expect(!notFound.empty() && notFound.back() != '\n' && notFound.back() != ' ' &&
             notFound.back() != '\r',
         "text for code 2: [" + notFound + "]");

  std::string none = ascii(tc::platform::win32::systemMessage(0x2000FFFF));
  expect(none == "Error 0x2000ffff", "text for an unassigned code: [" + none + "]");

  expect(tc::platform::win32::errnoFromSystemError(ERROR_BROKEN_PIPE) == EPIPE, "109");
  expect(tc::platform::win32::errnoFromSystemError(ERROR_INVALID_PARAMETER) == EINVAL, "87");
}
