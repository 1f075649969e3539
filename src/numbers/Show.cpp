// The result text: the sign step at precedence 0 over the generic-notation
// formatter of the magnitude.
#include "numbers/Show.h"

#include "numbers/FormatRealFloat.h"
#include "numbers/ShowSignedFloat.h"

namespace tc::numbers {

std::u32string show(double x) { return showSignedFloat(showFloat, 0, x); }

}  // namespace tc::numbers
