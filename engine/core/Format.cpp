/*
 * Turns a pattern with numbered items and a list of arguments into text. FormatList walks the
 * pattern, splits each item into index, width and format, has ParseSpec read the format and
 * FormatValue apply it, then pads the result. Formatted numbers pass through Digits, decimal
 * strings that FixedDigits or IntegerDigits fill; unformatted floats go through Shortest instead.
 * Faults in a pattern are logged and the output is still produced, and no state is kept between
 * calls.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxWidth = 1000;      // alignment and precision beyond this are pattern faults
constexpr int kMaxPrecision = 100;

// A parsed format. `custom` is a view into the caller's pattern, so a Spec must not outlive that
// text.
struct Spec {
  char kind = 0;       // 0 none, 'D', 'F', 'N', 'C' custom
  int precision = -1;  // -1: the kind's default
  std::string_view custom;
};

// A number as its digits: sign, integer digits and fraction digits.
struct Digits {
  bool negative = false;
  std::string integer;
  // Empty when there is no fraction, in which case Join writes no point either.
  std::string fraction;
};

// Looks at the digits left after rounding, so that Join can drop the sign of a value that has
// become zero: -0.001 at two places gives "0.00".
bool AllZero(const Digits& d) {
  for (char c : d.integer)
    if (c != '0') return false;
  for (char c : d.fraction)
    if (c != '0') return false;
  return true;
}

// Exact decimal expansion of |value| rounded half away from zero to `decimals` places,
// the way the game's texts were designed to read (2.5 -> "3", 0.125 -> "0.13").
Digits FixedDigits(double value, int decimals) {
  Digits d;
  d.negative = std::signbit(value);
  double a = std::fabs(value);
  int exp = 0;
  std::frexp(a, &exp);
  // A double's exact fraction has at most 53 - exp digits after the point.
  int exact = std::clamp(53 - exp, 0, 1074);
  // The largest double has 309 integer digits, so 330 leaves room for them and the point beside
  // the fraction.
  std::string buf(static_cast<size_t>(exact) + 330, '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, exact);
  std::string_view s(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
  size_t dot = s.find('.');
  d.integer = std::string(s.substr(0, dot));
  // With `exact` 0, as for values of 2^52 and up, to_chars writes no point and the fraction is
  // empty.
  std::string frac = dot == std::string_view::npos ? std::string() : std::string(s.substr(dot + 1));
  // The first dropped digit alone decides, because the expansion is exact and not itself rounded.
  // A fraction no longer than `decimals` loses nothing and is only padded with zeros.
  bool up = static_cast<int>(frac.size()) > decimals && frac[static_cast<size_t>(decimals)] >= '5';
  frac.resize(static_cast<size_t>(decimals), '0');
  d.fraction = frac;
  if (up) {
    // Carries through both parts as one string: 9.96 at one place is cut to "99", turns to "00",
    // gains a leading 1 and is split again as "10" and "0".
    std::string all = d.integer + d.fraction;
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[static_cast<size_t>(i)] == '9') all[static_cast<size_t>(i--)] = '0';
    if (i < 0)
      all.insert(all.begin(), '1');
    else
      all[static_cast<size_t>(i)]++;
    d.integer = all.substr(0, all.size() - static_cast<size_t>(decimals));
    d.fraction = all.substr(all.size() - static_cast<size_t>(decimals));
  }
  return d;
}

// Reads `v` when isSigned is set and `u` otherwise; the fraction stays empty for the caller to
// fill.
Digits IntegerDigits(long long v, unsigned long long u, bool isSigned) {
  Digits d;
  if (isSigned && v < 0) {
    d.negative = true;
    // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude does
    // not fit the signed type.
    u = 0ull - static_cast<unsigned long long>(v);
  } else if (isSigned) {
    u = static_cast<unsigned long long>(v);
  }
  d.integer = std::to_string(u);
  return d;
}

std::string Grouped(const std::string& integer) {
  std::string out;
  int n = static_cast<int>(integer.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in wherever a multiple of three digits remains: "1234567" gets one at i 1 and
    // 4, giving "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += integer[static_cast<size_t>(i)];
  }
  return out;
}

// Padding to `minInteger` comes before grouping, so added zeros are grouped too: 12 with four
// digits and groups is "0,012".
std::string Join(const Digits& d, bool group, size_t minInteger = 1) {
  std::string integer = d.integer;
  while (integer.size() > 1 && integer.front() == '0') integer.erase(integer.begin());
  // A pattern without '0' before the point hides a zero integer part: 0.5 under "#.##" is ".5".
  if (integer == "0" && minInteger == 0) integer.clear();
  while (integer.size() < minInteger) integer.insert(integer.begin(), '0');
  std::string out = (d.negative && !AllZero(d)) ? "-" : "";
  out += group ? Grouped(integer) : integer;
  if (!d.fraction.empty()) out += "." + d.fraction;
  return out;
}

// Shortest round-trip text, switching to "1E+15" style where .NET does.
template <class F>
std::string Shortest(F value, int significant) {
  // NaN and infinities must leave first, as their text has no exponent for the parsing below.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  size_t e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  // from_chars accepts '-' but not '+', so a plus sign is stepped over.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  int n = static_cast<int>(digits.size());
  // The value is 0.<digits> times 10^scale: 123.45 has digits "12345", exponent 2 and scale 3, the
  // number of digits before the point.
  int scale = exponent + 1;
  // The sign is already in `out`, so negative zero prints as "-0" here, whereas Join drops it.
  if (digits == "0") return out + "0";
  // With `significant` 15, 1e15 has scale 16 and becomes "1E+15", while 1e14 is written out. At
  // the small end 0.0001 (scale -3) stays plain and 0.00001 becomes "1E-05".
  if (scale > std::max(n, significant) || scale < -3) {
    out += digits.substr(0, 1);
    if (n > 1) out += "." + digits.substr(1);
    std::string ex = std::to_string(std::abs(exponent));
    if (ex.size() < 2) ex.insert(ex.begin(), '0');
    return out + "E" + (exponent < 0 ? "-" : "+") + ex;
  }
  if (scale <= 0) return out + "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
  if (scale >= n) return out + digits + std::string(static_cast<size_t>(scale - n), '0');
  return out + digits.substr(0, static_cast<size_t>(scale)) + "." + digits.substr(static_cast<size_t>(scale));
}

// Custom numeric pattern: literal prefix, a run of 0 # , . placeholders, literal suffix.
std::string Custom(std::optional<Digits> integer, double value, std::string_view pattern) {
  // ParseSpec lets a pattern through only with a '0' or '#', so both searches succeed. In
  // "#,##0.0#" one integer digit and one decimal are required and a second decimal is optional:
  // 1234.5 gives "1,234.5".
  size_t first = pattern.find_first_of("0#.");
  size_t last = pattern.find_last_of("0#.");
  std::string_view prefix = pattern.substr(0, first);
  std::string_view run = pattern.substr(first, last - first + 1);
  std::string_view suffix = pattern.substr(last + 1);
  size_t dot = run.find('.');
  std::string_view intPart = run.substr(0, dot);
  std::string_view fracPart = dot == std::string_view::npos ? std::string_view() : run.substr(dot + 1);
  size_t minInteger = 0;
  for (char c : intPart) minInteger += c == '0';
  int required = 0, optional = 0;
  for (char c : fracPart) {
    if (c == '0') ++required;
    if (c == '#') ++optional;
  }
  // Rounds at the last place the pattern can show; the loop below then trims zeros down to the
  // required places.
  Digits d = integer ? *integer : FixedDigits(value, required + optional);
  if (integer) d.fraction.assign(static_cast<size_t>(required), '0');
  while (static_cast<int>(d.fraction.size()) > required && d.fraction.back() == '0') d.fraction.pop_back();
  bool group = intPart.find(',') != std::string_view::npos;
  return std::string(prefix) + Join(d, group, minInteger) + std::string(suffix);
}

// nullopt marks a format that cannot be read, which the caller logs; an empty text is valid and
// means kind 0.
std::optional<Spec> ParseSpec(std::string_view text) {
  Spec spec;
  if (text.empty()) return spec;
  char k = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  std::string_view rest = text.substr(1);
  bool digitsOnly = std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Tested before custom patterns, because "F0" and "N0" contain a '0' and would otherwise be
  // taken for one with a literal prefix.
  if ((k == 'D' || k == 'F' || k == 'N') && digitsOnly) {
    spec.kind = k;
    if (!rest.empty()) {
      int p = 0;
      auto r = std::from_chars(rest.data(), rest.data() + rest.size(), p);
      // A count too large for int sets r.ec and is refused like one above the limit.
      if (r.ec != std::errc() || p > kMaxPrecision) return std::nullopt;
      spec.precision = p;
    }
    return spec;
  }
  if (text.find_first_of("0#") == std::string_view::npos) return std::nullopt;
  spec.kind = 'C';
  spec.custom = text;
  return spec;
}

// nullopt means the format does not suit the argument, here only 'D' on a non-integer. Kind 0
// gives a text for every argument, which FormatList relies on for its fallback.
std::optional<std::string> FormatValue(const FormatArg& arg, const Spec& spec) {
  const auto& v = arg.value();
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* b = std::get_if<bool>(&v)) return std::string(*b ? "True" : "False");

  bool isInteger = std::holds_alternative<long long>(v) || std::holds_alternative<unsigned long long>(v);
  double asDouble = 0;
  Digits integer;
  if (const auto* i = std::get_if<long long>(&v)) {
    integer = IntegerDigits(*i, 0, true);
    asDouble = static_cast<double>(*i);
  } else if (const auto* u = std::get_if<unsigned long long>(&v)) {
    integer = IntegerDigits(0, *u, false);
    asDouble = static_cast<double>(*u);
  } else if (const auto* f = std::get_if<float>(&v)) {
    asDouble = *f;
  } else {
    asDouble = std::get<double>(v);
  }
  bool finite = std::isfinite(asDouble);

  switch (spec.kind) {
    case 0:
      if (isInteger) return Join(integer, false);
      // Passed as a float on purpose: 0.1f is "0.1", but widened to double it would need
      // "0.10000000149011612".
      if (const auto* f = std::get_if<float>(&v)) return Shortest(*f, 7);
      return Shortest(asDouble, 15);
    case 'D':
      if (!isInteger) return std::nullopt;
      while (static_cast<int>(integer.integer.size()) < spec.precision) integer.integer.insert(0, "0");
      // The precision counts digits without the sign: -42 under D4 is "-0042".
      return (integer.negative ? "-" : "") + integer.integer;
    case 'F':
    case 'N': {
      if (!finite) return Shortest(asDouble, 15);
      int decimals = spec.precision < 0 ? 2 : spec.precision;
      if (isInteger) {
        integer.fraction.assign(static_cast<size_t>(decimals), '0');
        return Join(integer, spec.kind == 'N');
      }
      return Join(FixedDigits(asDouble, decimals), spec.kind == 'N');
    }
    default:
      if (!finite) return Shortest(asDouble, 15);
      // Whole numbers keep their own digits, also beyond a double's exact range.
      return Custom(isInteger ? std::optional<Digits>(integer) : std::nullopt, asDouble, spec.custom);
  }
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter takes
// one column of the alignment.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

void LogFault(std::string_view what, std::string_view item, std::string_view pattern) {
  Log::Error("Format: " + std::string(what) + " '" + std::string(item) + "' in pattern '" +
             std::string(pattern) + "'");
}

}  // namespace

std::string FormatList(std::string_view pattern, const FormatArg* args, std::size_t count) {
  std::string out;
  out.reserve(pattern.size() + 16);
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      LogFault("unmatched", "}", pattern);
      out += '}';
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    // Tested before an item is looked for, so "{{0}}" comes out as "{0}".
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // The first '}' ends the item, so a format cannot contain one.
    size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) {
      LogFault("unclosed item", pattern.substr(i), pattern);
      out += pattern.substr(i);
      break;
    }
    std::string_view item = pattern.substr(i, close - i + 1);
    std::string_view body = item.substr(1, item.size() - 2);
    // Moved on before the checks, so that each `continue` below resumes after the item.
    i = close + 1;

    // The colon is split off first: the comma in "{0:#,##0}" belongs to the format and is no
    // alignment.
    size_t colon = body.find(':');
    std::string_view head = body.substr(0, colon);
    std::string_view specText = colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
    size_t comma = head.find(',');
    auto trim = [](std::string_view s) {
      while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
      while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
      return s;
    };
    std::string_view indexText = trim(head.substr(0, comma));
    std::string_view widthText = comma == std::string_view::npos ? std::string_view() : trim(head.substr(comma + 1));

    size_t index = 0;
    // An unsigned target refuses a minus sign; comparing ri.ptr with the end below refuses
    // trailing characters, as in "0x".
    auto ri = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    int width = 0;
    bool widthOk = true;
    if (comma != std::string_view::npos) {
      auto rw = std::from_chars(widthText.data(), widthText.data() + widthText.size(), width);
      widthOk = !widthText.empty() && rw.ec == std::errc() && rw.ptr == widthText.data() + widthText.size() &&
                std::abs(width) <= kMaxWidth;
    }
    if (indexText.empty() || ri.ec != std::errc() || ri.ptr != indexText.data() + indexText.size() ||
        !widthOk) {
      LogFault("malformed item", item, pattern);
      out += item;
      continue;
    }
    if (index >= count) {
      LogFault("no argument for item", item, pattern);
      out += item;
      continue;
    }
    // Texts ignore their format, as .NET does; numbers need one they understand.
    const auto& value = args[index].value();
    bool textual = std::holds_alternative<std::string>(value) || std::holds_alternative<bool>(value);
    std::optional<Spec> spec = textual ? Spec{} : ParseSpec(specText);
    if (!spec) {
      LogFault("malformed item", item, pattern);
      out += item;
      continue;
    }
    std::optional<std::string> text = FormatValue(args[index], *spec);
    if (!text) {
      LogFault("format does not suit its argument in item", item, pattern);
      // Falls back to the default form, so the argument is still shown and padded.
      text = FormatValue(args[index], Spec{});
    }
    size_t len = CodePoints(*text);
    size_t w = static_cast<size_t>(std::abs(width));
    // "42" in "{0,6}" gets four spaces in front, and with -6 four behind; longer text is left
    // whole.
    if (len < w && width > 0) out.append(w - len, ' ');
    out += *text;
    if (len < w && width < 0) out.append(w - len, ' ');
  }
  return out;
}

}  // namespace engine
