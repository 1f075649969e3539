// Module Main: the console dialogue. Asks for a temperature in degrees
// Fahrenheit, answers with degrees Celsius, and asks again until the input
// ends or a reply is not a number; then writes "bye!".
#pragma once

namespace Main {

// The dialogue. Returns normally only after "bye!" and its line end have been
// written. Every failure that is not an IOException, and every failure while
// "bye!" is written, leaves it unchanged.
void main();

}  // namespace Main
