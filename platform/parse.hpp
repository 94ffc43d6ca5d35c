// Numbers typed by a person or a script, on the command line or to the headless runner: one
// grammar and one set of messages for every option and command.
//   whole number: an optional '-' and decimal digits ("05" is 5; "+5", " 5", "5.0", "0x10" are not)
//   decimal:      the same with an optional fraction and exponent ("1.5", "-2e3"); never inf or nan
// A number of the right form outside the range is refused with the range it takes.
#pragma once
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qy {

class NumberError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace parse {

// The text in double quotes for a message, cut to a short prefix when long.
std::string Quote(std::string_view text, size_t keep = 40);

// `what` names the option or command the number was given to ("--seed", "step").
int64_t WholeIn(std::string_view text, std::string_view what, int64_t min, int64_t max);
uint64_t UnsignedIn(std::string_view text, std::string_view what, uint64_t min, uint64_t max);
double DecimalIn(std::string_view text, std::string_view what, double min, double max);

template <class T>
T Whole(std::string_view text, std::string_view what, T min = std::numeric_limits<T>::min(),
        T max = std::numeric_limits<T>::max()) {
  if constexpr (std::is_unsigned_v<T>) return static_cast<T>(UnsignedIn(text, what, min, max));
  else return static_cast<T>(WholeIn(text, what, min, max));
}

}  // namespace parse
}  // namespace qy
