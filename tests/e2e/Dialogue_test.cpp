// The dialogue through pipes: stdout bytes, empty stderr and the exit status
// for replies and line ends of every kind, on pipes that their parent made
// non-blocking too, and the code page of the locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/support/Run.h"

namespace tc::e2e {
namespace {

const std::string P = "Temp. in degrees F? ";
const std::string L = "in degrees C is: ";
const std::string BYE = P + "bye!\r\n";

std::string answer(const std::string& celsius) { return P + L + celsius + "\r\n"; }

struct DialogueCase {
  const char* name;
  std::string input;
  std::string output;
};

TEST(Dialogue, RepliesAndLineEnds) {
  const DialogueCase cases[] = {
      {"two replies", "212\n98.6\n", answer("100.0") + answer("37.0") + BYE},
      {"one reply", "212\n", answer("100.0") + BYE},
      {"end of input at once", "", BYE},
      {"not a number ends it; the next line is never parsed", "abc\n212\n", BYE},
      {"empty line", "\n", BYE},
      {"blank line", "   \n", BYE},
      {"reply without line end", "451", answer("232.7777777777778") + BYE},
      {"CR LF line end", "212\r\n", answer("100.0") + BYE},
      {"lone CR stays in the line and is white space", "212\r98.6\n", BYE},
      {"lone CR before the line end", "212\r\r\n", answer("100.0") + BYE},
      {"blanks around the number", " 212 \n", answer("100.0") + BYE},
      {"absolute zero", "-459.67\n", answer("-273.15000000000003") + BYE},
      {"overflow, infinity, not-a-number", "1e309\nInfinity\nNaN\n",
       answer("Infinity") + answer("Infinity") + answer("NaN") + BYE},
      {"plus sign refused", "+212\n", BYE},
      {"nothing after bye is read", "212\nx\n98.6\n", answer("100.0") + BYE},
  };
  for (const DialogueCase& c : cases) {
    const RunResult r = runExe({.input = c.input});
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_TRUE(r.exited && r.status == 0) << c.name << ": " << describe(r);
  }
}

TEST(Dialogue, ByteCountsOfTheFirstRows) {
  // The first three rows by size, as a guard on line ends and blanks.
  EXPECT_EQ(runExe({.input = "212\n98.6\n"}).out.size(), 113u);
  EXPECT_EQ(runExe({.input = "212\n"}).out.size(), 70u);
  EXPECT_EQ(runExe({.input = ""}).out.size(), 26u);
}

TEST(Dialogue, DeeplyNestedParentheses) {
  const std::size_t depth = 1000000;
  const std::string input = std::string(depth, '(') + "212" + std::string(depth, ')') + "\n";
  const RunResult r = runExe({.input = input, .timeoutSeconds = 60});
  EXPECT_EQ(r.out, answer("100.0") + BYE);
  EXPECT_TRUE(r.exited && r.status == 0) << describe(r);
}

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Standard input and output on pipes that their parent made non-blocking:
// the dialogue is the one of blocking pipes, byte for byte, whether the
// reader of standard output is slower than the program or the writer of
// standard input has written nothing yet.
TEST(NonBlockingPipes, SameDialogueAsBlockingPipes) {
  if (underWine()) GTEST_SKIP() << "the descriptors of the Windows build never report EAGAIN";
  const struct {
    const char* name;
    RunOptions options;
    std::string out;
  } cases[] = {
      // 5,000 answers are about 220,000 bytes, far more than a pipe holds
      // while its reader waits.
      {"stdout: a reader slower than the program",
       {.input = repeat("212\n", 5000), .nonBlocking = true, .drainAfterMs = 300},
       repeat(P + L + "100.0\r\n", 5000) + BYE},
      {"stdin: the writer writes after a pause",
       {.input = "212\n", .nonBlocking = true, .feedAfterMs = 300},
       P + L + "100.0\r\n" + BYE},
  };
  for (const auto& c : cases) {
    const RunResult r = runExe(c.options);
    EXPECT_EQ(r.out.size(), c.out.size()) << c.name;
    EXPECT_TRUE(r.out == c.out) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_TRUE(r.exited && r.status == 0) << c.name << ": " << describe(r);
  }
}

// The code page comes from the locale's character set. U+00A0 is white
// space: as the UTF-8 pair C2 A0 and as the Latin-1 byte A0 it lets the
// reply through; a lone A0 is no UTF-8 and ends the dialogue.
TEST(CodePage, Utf8Locale) {
  if (underWine()) GTEST_SKIP() << "under wine the ANSI code page decides";
  const DialogueCase cases[] = {
      {"undecodable line after a good one", "212\n\xff\n", answer("100.0") + BYE},
      {"no-break space as UTF-8", "\xc2\xa0" "212\n", answer("100.0") + BYE},
      {"no-break space as a lone byte", "\xa0" "212\n", BYE},
  };
  for (const DialogueCase& c : cases) {
    const RunResult r = runExe({.input = c.input, .env = {"LC_ALL=C.UTF-8"}});
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_TRUE(r.exited && r.status == 0) << c.name << ": " << describe(r);
  }
}

TEST(CodePage, Latin1Locale) {
  if (underWine()) GTEST_SKIP() << "under wine the ANSI code page decides";
  // No Latin-1 locale may be installed: make one in a temporary directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tempconv-locale-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string make = "localedef -i en_US -f ISO-8859-1 '" + (dir / "en_US.ISO-8859-1").string() +
                           "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "no ISO-8859-1 locale can be made here";
  }
  const RunResult r = runExe({.input = "\xa0" "212\n\xff\n",
                              .env = {"LOCPATH=" + dir.string(), "LC_ALL=en_US.ISO-8859-1"}});
  std::filesystem::remove_all(dir);
  // A0 is the no-break space and FF is y with diaeresis: both decode.
  EXPECT_EQ(r.out, answer("100.0") + BYE);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.exited && r.status == 0) << describe(r);
}

// Locales of other character sets, made with localedef in a temporary
// directory. Each row puts a white space that is no ASCII before the reply
// 5 (-15.0 degrees C): a code page that decodes the character set (IBM866 is
// 866, TIS-620 874, KOI8-U 21866) or, where none does, the C library under
// the set's own name (GB2312, BIG5-HKSCS, GEORGIAN-PS) decodes it as a
// no-break or ideographic space; read as UTF-8 it would end the dialogue.
TEST(CodePage, LocalesOfOtherCharacterSets) {
  if (underWine()) GTEST_SKIP() << "under wine the ANSI code page decides";
  struct LocaleCase {
    const char* name;
    const char* charset;
    std::string input;
    std::string output;
  };
  const std::string minus15 = answer("-15.0") + BYE;
  const LocaleCase cases[] = {
      {"IBM866: FF is the no-break space", "IBM866", "\xff" "5\n", minus15},
      {"IBM866: C2 A0 is no UTF-8 here", "IBM866", "\xc2\xa0" "5\n", BYE},
      {"IBM850: FF is the no-break space", "IBM850", "\xff" "5\n", minus15},
      {"TIS-620: A0 is the no-break space of 874", "TIS-620", "\xa0" "5\n", minus15},
      {"KOI8-U: 9A is the no-break space", "KOI8-U", "\x9a" "5\n", minus15},
      {"GB2312: A1 A1 is the ideographic space", "GB2312", "\xa1\xa1" "5\n", minus15},
      {"BIG5-HKSCS: A1 40 is the ideographic space", "BIG5-HKSCS", "\xa1\x40" "5\n", minus15},
      {"GEORGIAN-PS: A0 is the no-break space", "GEORGIAN-PS", "\xa0" "5\n", minus15},
  };
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tempconv-locales-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // All locales at once; localedef reports characters of en_US that a set
  // lacks, which -c lets pass.
  std::string make;
  for (const LocaleCase& c : cases) {
    make += "localedef -c -i en_US -f " + std::string(c.charset) + " '" +
            (dir / (std::string("en_US.") + c.charset)).string() + "' >/dev/null 2>&1 & ";
  }
  make += "wait";
  (void)std::system(make.c_str());
  for (const LocaleCase& c : cases) {
    const std::string locale = std::string("en_US.") + c.charset;
    if (!std::filesystem::exists(dir / locale / "LC_CTYPE")) {
      std::filesystem::remove_all(dir);
      GTEST_SKIP() << "no " << c.charset << " locale can be made here";
    }
  }
  for (const LocaleCase& c : cases) {
    const RunResult r = runExe({.input = c.input,
                                .env = {"LOCPATH=" + dir.string(),
                                        std::string("LC_ALL=en_US.") + c.charset}});
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_TRUE(r.exited && r.status == 0) << c.name << ": " << describe(r);
  }
  std::filesystem::remove_all(dir);
}

// The Windows build under wine: no console, so GetConsoleCP gives 0 and the
// ANSI code page that wine takes from the language of LC_ALL decides. Each row
// holds bytes that decode in one code page and not in another: 0x81 is no
// character in 1252 but leads the ideographic space 81 40 in 932, 0x98 is none
// in 1251, 0xAA none in 1253; 0xA0 is the no-break space in all three
// single-byte pages. White space lets the reply through.
TEST(CodePage, WindowsAnsiCodePages) {
  if (!underWine()) GTEST_SKIP() << "for the Windows build";
  struct WineCase {
    const char* name;
    const char* locale;
    std::string input;
    std::string output;
  };
  const WineCase cases[] = {
      {"1252: no-break space", "en_US.UTF-8", "\xa0" "212\n", answer("100.0") + BYE},
      {"1252: 0x81 has no character", "en_US.UTF-8", "212\n\x81\n", answer("100.0") + BYE},
      {"932: ideographic space", "ja_JP.UTF-8", "\x81\x40" "212\n", answer("100.0") + BYE},
      {"932: lead byte at the end of input", "ja_JP.UTF-8", "212\n\x81", answer("100.0") + BYE},
      {"932: invalid trail byte", "ja_JP.UTF-8", "\x81\x20" "212\n", BYE},
      {"1251: no-break space", "ru_RU.UTF-8", "\xa0" "212\n", answer("100.0") + BYE},
      {"1251: 0x98 has no character", "ru_RU.UTF-8", "\x98" "212\n", BYE},
      {"1253: no-break space", "el_GR.UTF-8", "\xa0" "212\n", answer("100.0") + BYE},
      {"1253: 0xAA has no character", "el_GR.UTF-8", "\xaa" "212\n", BYE},
  };
  for (const WineCase& c : cases) {
    const RunResult r = runExe({.input = c.input, .env = {std::string("LC_ALL=") + c.locale}});
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_TRUE(r.exited && r.status == 0) << c.name << ": " << describe(r);
  }
}

}  // namespace
}  // namespace tc::e2e
