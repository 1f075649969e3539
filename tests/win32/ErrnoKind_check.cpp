// The failure kind of every Windows C runtime error number: each listed number
// maps to its kind by number, and every number outside the list (0, negative,
// 15, 26, 35, 37, 43 to 99, 140 and above) is OtherError.
#include <string>

#include "process/failure/IOException.h"
#include "support/Check.h"

namespace {

using tc::process::errnoKind;
using K = tc::process::IOErrorType;

// Checks errnoKind against a table of literal numbers and kinds over a fixed range. The table
// spells out numbers instead of errno macros, so what it expects does not depend on the values a
// platform's headers give them. expectedKind turns the table into an answer for any number, and
// the check at the end compares the two and reports each mismatch through describe.
struct Row {
  int e;
  K kind;
};

// Each number may stand here once, because the search stops at the first match and a second row
// would go unnoticed. The OtherError rows, such as 14, give the same result as having no row; they
// mark numbers that are listed with that kind.
constexpr Row listed[] = {
    {1, K::PermissionDenied},   {13, K::PermissionDenied},  {27, K::PermissionDenied},
    {30, K::PermissionDenied},
    {2, K::NoSuchThing},        {3, K::NoSuchThing},        {6, K::NoSuchThing},
    {10, K::NoSuchThing},       {107, K::NoSuchThing},      {110, K::NoSuchThing},
    {118, K::NoSuchThing},      {120, K::NoSuchThing},      {122, K::NoSuchThing},
    {4, K::Interrupted},
    {5, K::HardwareFault},
    {7, K::ResourceExhausted},  {11, K::ResourceExhausted}, {12, K::ResourceExhausted},
    {23, K::ResourceExhausted}, {24, K::ResourceExhausted}, {28, K::ResourceExhausted},
    {31, K::ResourceExhausted}, {39, K::ResourceExhausted}, {115, K::ResourceExhausted},
    {119, K::ResourceExhausted}, {124, K::ResourceExhausted},
    {8, K::InvalidArgument},    {9, K::InvalidArgument},    {22, K::InvalidArgument},
    {33, K::InvalidArgument},   {38, K::InvalidArgument},   {42, K::InvalidArgument},
    {109, K::InvalidArgument},  {114, K::InvalidArgument},  {125, K::InvalidArgument},
    {126, K::InvalidArgument},  {128, K::InvalidArgument},
    {14, K::OtherError},        {105, K::OtherError},       {106, K::OtherError},
    {127, K::OtherError},       {129, K::OtherError},       {131, K::OtherError},
    {132, K::OtherError},       {133, K::OtherError},
    {16, K::ResourceBusy},      {36, K::ResourceBusy},      {100, K::ResourceBusy},
    {139, K::ResourceBusy},
    {17, K::AlreadyExists},     {103, K::AlreadyExists},    {112, K::AlreadyExists},
    {113, K::AlreadyExists},
    {18, K::UnsupportedOperation}, {19, K::UnsupportedOperation}, {29, K::UnsupportedOperation},
    {34, K::UnsupportedOperation}, {40, K::UnsupportedOperation}, {101, K::UnsupportedOperation},
    {102, K::UnsupportedOperation}, {123, K::UnsupportedOperation}, {130, K::UnsupportedOperation},
    {20, K::InappropriateType}, {21, K::InappropriateType}, {104, K::InappropriateType},
    {25, K::IllegalOperation},
    {32, K::ResourceVanished},  {108, K::ResourceVanished}, {111, K::ResourceVanished},
    {116, K::ResourceVanished}, {117, K::ResourceVanished}, {121, K::ResourceVanished},
    {41, K::UnsatisfiedConstraints},
    {134, K::ProtocolError},    {135, K::ProtocolError},    {136, K::ProtocolError},
    {137, K::TimeExpired},      {138, K::TimeExpired},
};

// Finds the row by linear search: 41 gives UnsatisfiedConstraints, while 15 has no row and falls
// through to OtherError.
K expectedKind(int e) {
  for (const Row& r : listed) {
    if (r.e == e) return r.kind;
  }
  return K::OtherError;
}

// Kinds are printed as their enumerator values, so the message has to be read against the order in
// IOErrorType.
std::string describe(int e, K got, K want) {
  return "errno " + std::to_string(e) + ": kind " + std::to_string(static_cast<int>(got)) +
         ", expected " + std::to_string(static_cast<int>(want));
}

}  // namespace

// Every number from -1 to 200 against the list: the listed ones by their row,
// the rest (15, 26, 35, 37, 43..99, 140..200, 0, -1) as OtherError.
TC_CHECK(ErrnoKindByWindowsNumber) {
  for (int e = -1; e <= 200; ++e) {
    K want = expectedKind(e);
    K got = errnoKind(e);
    // A mismatch does not stop the loop, so one run lists every wrong number. The text is built
    // for matching numbers too, as arguments are evaluated before expect looks at the condition.
    tc::check::expect(got == want, describe(e, got, want));
  }
}
