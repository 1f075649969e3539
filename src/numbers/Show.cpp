// The result text: the sign step over the generic-notation formatter of the
// magnitude.
#include "numbers/Show.h"

#include "numbers/FormatRealFloat.h"
#include "numbers/ShowSignedFloat.h"

namespace tc::numbers {

std::u32string show(double x) { return showSignedFloat(showFloat, x); }

}  // namespace tc::numbers
