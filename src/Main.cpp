// One handler for input/output failures encloses the endless repetition of
// the eight steps of an iteration, each numbered at the end of its line:
// 1, 2 both standard Handles unbuffered; 3 the prompt; 4 one reply line;
// 5 its value; 6 the conversion; 7 the result text; 8 the result line.
// The first such failure anywhere ends the dialogue for good. The reply is
// accepted (5) before anything of the result line goes out (8).
#include "Main.h"

#include <string>

#include "TemperatureConversion.h"
#include "numbers/ReadIO.h"
#include "numbers/Show.h"
#include "process/failure/IOException.h"
#include "process/failure/Interrupt.h"
#include "streams/handle/Buffering.h"
#include "streams/text/LineInput.h"
#include "streams/handle/StdHandles.h"
#include "streams/text/TextOutput.h"

namespace Main {

using tc::streams::BufferMode;

void main() {
  try {
    for (;;) {
      tc::streams::hSetBuffering(tc::streams::stdinHandle(), BufferMode::noBuffering());  // 1
      tc::streams::hSetBuffering(tc::streams::stdoutHandle(), BufferMode::noBuffering());  // 2
      tc::streams::putStr(U"Temp. in degrees F? ");                                         // 3
      const std::u32string line = tc::streams::getLine();                                   // 4
      const double fahrenheit = tc::numbers::readIO(line);                                  // 5
      const double celsius = TemperatureConversion::convert(fahrenheit);                    // 6
      const std::u32string result = tc::numbers::show(celsius);                             // 7
      tc::streams::putStrLn(U"in degrees C is: " + result);                                 // 8
    }
  } catch (const tc::process::IOException&) {
    // The failure's text is never shown. An interrupt arriving meanwhile is
    // taken while "bye!" waits for the device, or else on the way out.
    {
      tc::process::MaskInterrupts held;
      tc::streams::putStrLn(U"bye!");
    }
    tc::process::checkInterrupt();
  }
}

}  // namespace Main
