// The platform layer: every operating-system call of the program, declared in
// the program's own terms. One implementation per platform lives in a folder
// of its own (posix/ here); no other source file calls the operating system
// or tests which platform it is built for.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tc::platform {

// ---------------------------------------------------------------------------
// Device results: a count and an error number, so that a partial count
// survives together with the failure that ended it.
struct IoResult {
  long count;  // bytes read or written, or -1
  int error;   // C library error number when count is -1, else 0
};

// ---------------------------------------------------------------------------
// Descriptors and the console.

// Switches descriptor fd to binary mode, so that the C runtime passes bytes
// unchanged. The result is ignored by every caller.
void setBinaryMode(int fd) noexcept;

// Text mode on fd for the duration of a report; returns the previous mode for
// restoreMode.
int setTextMode(int fd) noexcept;
void restoreMode(int fd, int previous) noexcept;

// True when fd is a console (a terminal whose line-discipline state can be
// read). False whenever any of the underlying calls fails.
bool isConsole(int fd) noexcept;

// Switches the console's line input on, other flags unchanged. False when the
// descriptor is no console or a call fails.
bool setConsoleLineInput(int fd) noexcept;

// One device read or write, as the I/O workers make it. A write to a pipe
// whose reader has gone reports EPIPE. Either call waits while the
// descriptor is not ready, also when it is non-blocking: EAGAIN and
// EWOULDBLOCK are reported only when that wait itself fails.
IoResult deviceRead(int fd, void* buf, std::size_t len) noexcept;
IoResult deviceWrite(int fd, const void* buf, std::size_t len) noexcept;

// True when a read of fd that returned 0 bytes was in fact a console read
// aborted by a console control event (and fd is the process's standard
// input), so that the reader should wait for the event's completion and read
// again. Never true on POSIX, where an interrupted read is not reported as 0.
bool readAbortedByConsoleEvent(int fd, std::size_t len) noexcept;

// Makes a write to a pipe whose reader has gone fail with EPIPE instead of
// ending the process. Idempotent; thread-safe.
void ignoreBrokenPipeSignal() noexcept;

// ---------------------------------------------------------------------------
// Processors and spinning.

// True when the process may run on more than one processor at once (its
// processor affinity allows several); false when that cannot be read.
bool severalProcessorsAvailable() noexcept;

// Tells the processor that the caller is in a spin-wait loop.
void spinPause() noexcept;

// ---------------------------------------------------------------------------
// Waiting on a word.

// Blocks while word holds old; may also return early without a change, so
// callers test again. A wake call wakes one or all threads blocked on word.
void waitWord(const std::atomic<std::uint32_t>& word, std::uint32_t old) noexcept;
void waitWord(const std::atomic<std::int32_t>& word, std::int32_t old) noexcept;
void wakeOneWord(std::atomic<std::uint32_t>& word) noexcept;
void wakeOneWord(std::atomic<std::int32_t>& word) noexcept;
void wakeAllWord(std::atomic<std::uint32_t>& word) noexcept;
void wakeAllWord(std::atomic<std::int32_t>& word) noexcept;

// ---------------------------------------------------------------------------
// Error numbers and texts.

// The C library's message text for error number e, as bytes of the run's
// code page. Thread-safe.
std::string errnoMessage(int e);

// ---------------------------------------------------------------------------
// Code pages.

// The code page of the run: the console's input code page, else the system's
// ANSI code page. On POSIX: the character set of the user's locale mapped to
// the code page that decodes it as the C library does; a character set that
// no code page covers to a number above every code page that stands for the
// set itself, which openCodePage converts under the set's own name; 65001
// when the C library cannot convert the set either.
std::uint32_t consoleCodePage();

// The platform's conversion between the bytes of a code page and UTF-16
// (host byte order), for the code pages without a codec of the program's own.
// A call converts all the input given to it or nothing.
enum class ConversionOutcome {
  Converted,       // all input converted; `produced` output elements written
  OutputTooSmall,  // the output room cannot hold the whole result
  Invalid,         // the input holds an invalid or incomplete sequence, or a
                   // character that has no form in the target
  Failed,          // any other failure; `error` holds the C library error number
};

struct ConversionResult {
  ConversionOutcome outcome;
  std::size_t produced;     // output elements, when Converted (else 0)
  std::size_t convertible;  // on failure: the length of an input prefix that
                            // converts whole, shorter than the input (0: none known)
  int error;                // when Failed
};

// One code page's conversion functions, opened for both directions. Calls on
// one converter are serialised; each call starts from the initial state.
class CodePageConverter {
 public:
  virtual ~CodePageConverter() = default;
  // The longest byte sequence of one character (the code page information).
  virtual std::uint32_t maxCharSize() const noexcept = 0;
  // Bytes to UTF-16 units; an invalid sequence is never replaced.
  virtual ConversionResult bytesToUtf16(const std::uint8_t* bytes, std::size_t count,
                                        char16_t* units, std::size_t room) = 0;
  // UTF-16 units to bytes; a character with no form in the code page is
  // Invalid, never replaced by a default character.
  virtual ConversionResult utf16ToBytes(const char16_t* units, std::size_t count,
                                        std::uint8_t* bytes, std::size_t room) = 0;
  // True when byte b alone is the incomplete beginning of a character.
  virtual bool isLeadByte(std::uint8_t b) = 0;
};

// The converter of codePage, or the C library error number (through error)
// when the platform cannot convert it; on POSIX the error of iconv_open. On
// POSIX a number that consoleCodePage gave for a character set without a code
// page opens that character set.
std::unique_ptr<CodePageConverter> openCodePage(std::uint32_t codePage, int& error);

// ---------------------------------------------------------------------------
// Process.

// The first argument of the process's command line, as UTF-8 bytes: on
// Windows as the system splits its own command line (argv0 is not used), on
// POSIX argv0 as given (empty when null).
std::string firstCommandLineArgument(const char* argv0);

// Console control events arrive as signals: SIGINT (Ctrl+C) is the event
// ControlC and SIGQUIT (Ctrl+\, the terminal's break key) the event Break.
// Blocks both in the calling thread, so that every thread it starts later
// inherits the block and only takeConsoleEvent takes them, and ignores
// SIGPIPE, so that a write to a pipe whose reader has gone fails with EPIPE.
// Precondition: called first thing in the process, before any thread exists.
void prepareProcessSignals() noexcept;

// Waits until a console control event has arrived that takeConsoleEvent has
// not taken yet; it may also return without one. For the one thread that
// plays the platform's console handler thread.
void awaitConsoleEventArrival() noexcept;

// Takes the oldest console control event that has arrived and returns its
// code, 0 for Ctrl+C and 1 for Ctrl+Break; -1 at once when none has. An event
// leaves the platform only here, so a caller that takes and hands on events
// under a lock of its own can tell, under that lock, of every event sent so
// far whether it is handed on or still to be taken.
std::int32_t takeConsoleEvent() noexcept;

// Writes len bytes to fd as a descriptor in text mode takes them: every LF
// goes out as CR LF. Retries short and interrupted writes and stops silently
// at any other failure. Allocates nothing; safe in a signal handler.
void writeText(int fd, const char* bytes, std::size_t len) noexcept;

// The main flow's stack limit in bytes: the soft stack size limit of the
// process, or 8 MiB when it is unlimited or cannot be read.
std::size_t mainStackLimit() noexcept;

// One line (ASCII) advising how the main flow's stack limit can be raised
// outside the program, which offers no option for it.
const char* stackLimitAdvice() noexcept;

// From now on a fault of the calling thread (the main flow) in the guard
// region below its stack writes report[0, len) to descriptor 2 and ends the
// process at once with status 2; any other fault keeps its default action.
// report must stay valid until the process ends. False when the handler
// cannot be installed.
bool catchStackOverflow(const char* report, std::size_t len) noexcept;

// Ends the process at once with status: no exit-time code runs, nothing is
// flushed, other threads stop where they are. Safe in a signal handler.
[[noreturn]] void exitImmediately(int status) noexcept;

// The orderly end of the process with status, once the program's own streams
// are flushed: the C runtime's streams are flushed too. On POSIX the C
// runtime's exit. On Windows the process then ends at once: exit-time code of
// the thread library can deadlock against worker threads that are ending at
// the same moment.
[[noreturn]] void exitProcess(int status) noexcept;

}  // namespace tc::platform
