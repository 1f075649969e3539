// readIO: the whole-line rule of the reply grammar, then the token's value.
// A refused line raises the user-error record before any value is computed.
#include "numbers/ReadIO.h"

#include "numbers/ReplyGrammar.h"
#include "numbers/ReplyValue.h"
#include "process/failure/IOException.h"

namespace tc::numbers {

double readIO(std::u32string_view line) {
  if (std::optional<AcceptedToken> token = acceptReply(line)) {
    if (std::optional<double> value = readNumber(*token)) return *value;
  }
  process::ioError(process::userError(U"readIO: no parse"));
}

}  // namespace tc::numbers
