/* The dialogue's system calls made inline, as the yardstick of the whole-run
 * benchmark: one write per output character (standard output unbuffered),
 * reads of 8 KiB from standard input, a line at a time cut from the buffer,
 * strtod for the reply and %.17g for the result. Not a second implementation
 * of the program: it neither checks the reply's grammar nor shows shortest
 * digits. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char in[8192];
static size_t inL = 0, inR = 0;
static int atEnd = 0;

static void put(const char* s) {
  for (; *s; ++s) {
    if (*s == '\n' && write(1, "\r", 1) != 1) exit(0);
    if (write(1, s, 1) != 1) exit(0);
  }
}

/* One line into line[], without its line end; 0 at end of input. */
static int getLine(char* line, size_t cap) {
  size_t n = 0;
  int any = 0;
  for (;;) {
    if (inL == inR) {
      if (atEnd) return any;
      const ssize_t r = read(0, in, sizeof in);
      if (r <= 0) {
        atEnd = 1;
        return any;
      }
      inL = 0;
      inR = (size_t)r;
    }
    const char c = in[inL++];
    any = 1;
    if (c == '\n') break;
    if (n + 1 < cap) line[n++] = c;
  }
  if (n > 0 && line[n - 1] == '\r') --n;
  line[n] = 0;
  return 1;
}

int main(void) {
  char line[4096], out[64];
  for (;;) {
    put("Temp. in degrees F? ");
    if (!getLine(line, sizeof line)) break;
    char* end;
    const double f = strtod(line, &end);
    if (end == line) break;
    const double c = (f - 32.0) * (5.0 / 9.0);
    snprintf(out, sizeof out, "in degrees C is: %.17g\n", c);
    put(out);
  }
  put("bye!\n");
  return 0;
}
