// Emscripten 3.1.6's C++ library (libc++ 14) has std::from_chars for integers only; the engine
// reads floating-point numbers with it too. Included before every file of the browser build, this
// adds the float and double overloads with the standard's behaviour for the plain ("general")
// format: no leading space or '+', the C locale whatever the process's is, the longest number
// that parses, invalid_argument when none does and result_out_of_range when it doesn't fit.
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace std {

namespace sorvella_web {

template <class T>
inline from_chars_result floatFromChars(const char* first, const char* last, T& value) {
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+' ||
      *first == '\r' || *first == '\f' || *first == '\v') {
    return {first, errc::invalid_argument};
  }
  // A number longer than this is no number of ours; what parses in its first 127 characters
  // is what counts, as strtod would stop there anyway for any text we read.
  char buf[128];
  const size_t n = std::min<size_t>(static_cast<size_t>(last - first), sizeof buf - 1);
  std::memcpy(buf, first, n);
  buf[n] = '\0';
  // Hexadecimal floats are not part of the general format.
  const char* digits = buf[0] == '-' ? buf + 1 : buf;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = static_cast<T>(buf[0] == '-' ? -0.0 : 0.0);
    return {first + (digits - buf) + 1, errc()};
  }
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  char* end = nullptr;
  errno = 0;
  const double d = strtod_l(buf, &end, cLocale);
  if (end == buf) return {first, errc::invalid_argument};
  const char* stop = first + (end - buf);
  if (errno == ERANGE || (sizeof(T) < sizeof(double) && std::isfinite(d) &&
                          !std::isfinite(static_cast<T>(d)))) {
    return {stop, errc::result_out_of_range};
  }
  value = static_cast<T>(d);
  return {stop, errc()};
}

}  // namespace sorvella_web

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return sorvella_web::floatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return sorvella_web::floatFromChars(first, last, value);
}

}  // namespace std
#endif
