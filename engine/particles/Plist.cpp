/*
 * Parses XML property lists into PlistValue trees and turns such a tree into a string table.
 * parsePlist hands the text to XmlReader, which checks its characters and then builds a tree of
 * XmlNodes by recursive descent; PlistBuilder walks that tree and gives the elements their plist
 * types. Both layers report through XmlReader::fail, which stores a message with a line number and
 * throws, and parsePlist turns the throw into an empty result. The reader works on a view, so the
 * text must stay alive during the parse. loadStringTable differs from the other entry points in
 * that it logs a failure and returns an empty table.
 */
#include "engine/particles/Plist.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

// --- value tree --------------------------------------------------------------------------------

PlistValue PlistValue::string(std::string s) {
  // The factories start from a default value and set the type tag; the scalar ones also fill the
  // member that goes with it. The accessors go by the tag, so the two must agree.
  PlistValue v;
  v.type_ = Type::String;
  v.text_ = std::move(s);
  return v;
}
PlistValue PlistValue::integer(int64_t i) {
  PlistValue v;
  v.type_ = Type::Integer;
  v.int_ = i;
  return v;
}
PlistValue PlistValue::real(double r) {
  PlistValue v;
  v.type_ = Type::Real;
  v.real_ = r;
  return v;
}
PlistValue PlistValue::boolean(bool b) {
  PlistValue v;
  v.type_ = Type::Boolean;
  v.bool_ = b;
  return v;
}
PlistValue PlistValue::data(std::vector<uint8_t> bytes) {
  PlistValue v;
  v.type_ = Type::Data;
  v.bytes_ = std::move(bytes);
  return v;
}
PlistValue PlistValue::date(std::string iso) {
  PlistValue v;
  v.type_ = Type::Date;
  // Dates share text_ with strings; the tag alone tells them apart.
  v.text_ = std::move(iso);
  return v;
}
PlistValue PlistValue::array() {
  PlistValue v;
  v.type_ = Type::Array;
  return v;
}
PlistValue PlistValue::dict() {
  PlistValue v;
  v.type_ = Type::Dict;
  return v;
}

// Gives 0 for a type that isn't a number, so a caller that must tell this from a real 0 checks the
// type first.
double PlistValue::number() const {
  if (type_ == Type::Integer) return static_cast<double>(int_);
  if (type_ == Type::Real) return real_;
  return 0;
}

int64_t PlistValue::integerValue() const {
  if (type_ == Type::Integer) return int_;
  if (type_ == Type::Real) {
    // Clamp before converting: a real outside the int64 range (or NaN) would be undefined.
    if (!(real_ == real_)) return 0;
    // The largest int64 is about 9.223e18. The test uses a slightly smaller bound, so reals from
    // 9.2e18 upward all become the maximum, and the negative side works the same way.
    if (real_ >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (real_ <= -9.2e18) return std::numeric_limits<int64_t>::min();
    // Drops the fraction towards zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<int64_t>(real_);
  }
  return 0;
}

// Scans from the back, so the last of several equal keys wins. A value that isn't a dict gives
// null, the same answer as a missing key.
const PlistValue* PlistValue::find(std::string_view key) const {
  if (type_ != Type::Dict) return nullptr;
  for (size_t i = keys_.size(); i-- > 0;) {
    if (keys_[i] == key) return &items_[i];
  }
  return nullptr;
}

// keys_ and items_ run in parallel: the key at index i belongs to the item at index i, so both
// must grow together. Duplicates are kept, and the order is that of insertion.
void PlistValue::insert(std::string key, PlistValue v) {
  keys_.push_back(std::move(key));
  items_.push_back(std::move(v));
}

const char* PlistValue::typeName(Type t) {
  switch (t) {
    case Type::String: return "string";
    case Type::Integer: return "integer";
    case Type::Real: return "real";
    case Type::Boolean: return "boolean";
    case Type::Data: return "data";
    case Type::Date: return "date";
    case Type::Array: return "array";
    case Type::Dict: return "dict";
  }
  return "value";
}

std::string PlistValue::typeWithArticle(Type t) {
  const char* n = typeName(t);
  // Testing 'a' and 'i' is enough for the present names ("an array", "an integer"); a new type
  // name starting with another vowel would need adding here.
  bool vowel = n[0] == 'a' || n[0] == 'i';
  return std::string(vowel ? "an " : "a ") + n;
}

// --- base64 ------------------------------------------------------------------------------------

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
  // Gives the six-bit value of a character, or -1 outside the base64 alphabet: 'A' is 0, 'a' is
  // 26, '0' is 52.
  auto sextet = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3 + 3);
  // Bits of the current group, at most 24; cleared after four sextets.
  uint32_t acc = 0;
  int have = 0;     // sextets in the current group of four
  int padding = 0;  // '=' seen; only more padding and whitespace may follow
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') continue;
    if (c == '=') {
      // Padding completes a group of two or three sextets, and nothing but padding follows it.
      if (have + padding < 2 || have + padding >= 4) return std::nullopt;
      // "QQ==" passes with totals of 2 and 3 before its two signs. A third '=' would find 4 and be
      // refused, and so would a '=' straight after a full group, where the total is 0.
      ++padding;
      continue;
    }
    int s = sextet(c);
    // Data after padding is refused, so two padded base64 texts joined together don't decode.
    if (s < 0 || padding > 0) return std::nullopt;
    acc = (acc << 6) | static_cast<uint32_t>(s);
    // Four sextets make three bytes: "TWFu" is 19, 22, 5, 46, which join to 0x4D616E, the text
    // "Man".
    if (++have == 4) {
      out.push_back(static_cast<uint8_t>(acc >> 16));
      out.push_back(static_cast<uint8_t>(acc >> 8));
      out.push_back(static_cast<uint8_t>(acc));
      acc = 0;
      have = 0;
    }
  }
  // Padding may be left out entirely but not in part: "QQ" and "QQ==" both decode, "QQ=" doesn't.
  if (padding > 0 && have + padding != 4) return std::nullopt;
  if (have == 1) return std::nullopt;  // six bits make no byte
  if (have == 2) {
    // Twelve bits hold one byte; the low four are dropped. "QQ" joins to 1040, and 1040 >> 4 is
    // 65, 'A'.
    out.push_back(static_cast<uint8_t>(acc >> 4));
  } else if (have == 3) {
    // Eighteen bits hold two bytes; the low two are dropped.
    out.push_back(static_cast<uint8_t>(acc >> 10));
    out.push_back(static_cast<uint8_t>(acc >> 2));
  }
  return out;
}

// --- the XML layer -----------------------------------------------------------------------------
//
// A small strict reader for the XML that property lists use: elements, attributes, character
// data with the five predefined entities and character references, CDATA, comments, processing
// instructions and a DOCTYPE with an external identifier only. Anything an entity declaration or
// an internal subset could do is refused, so reading a file never reaches outside it.

namespace {

// Limits the recursion of XmlReader::element, and with it that of PlistBuilder::value, which
// follows the same tree. Without a limit, deeply nested input could use up the stack.
constexpr int kMaxDepth = 256;

// One element or one run of text. Since `name` holds either a tag name or the text itself, look at
// isText first. Attributes are checked while reading but not kept here.
struct XmlNode {
  bool isText = false;
  std::string name;  // element name, or the text of a text node
  size_t pos = 0;    // offset where it starts, for line numbers
  std::vector<XmlNode> children;
};

class Fail {};  // thrown inside the reader only; parsePlist catches it and nothing escapes

// A single-use parser: p_ starts at 0 and only moves forward, so document() can run once per
// object. Methods for a whole construct are entered with p_ on its first character and leave it
// just past the end. Two differ: reference() is entered after the '&', and attributes() stops at
// the '>' or '/' without taking it.
class XmlReader {
 public:
  explicit XmlReader(std::string_view s) : s_(s) {}

  XmlNode document();
  std::string error;

  // Public because PlistBuilder reports its errors here too, using the positions kept in the
  // nodes. The message must be stored before the throw, as Fail carries nothing.
  [[noreturn]] void fail(size_t pos, const std::string& msg) {
    error = "line " + std::to_string(lineAt(pos)) + ": " + msg;
    throw Fail();
  }
  int lineAt(size_t pos) const {
    pos = std::min(pos, s_.size());
    return 1 + static_cast<int>(std::count(s_.begin(), s_.begin() + static_cast<long>(pos), '\n'));
  }

 private:
  bool atEnd() const { return p_ >= s_.size(); }
  // p_ may equal the size, where the rest is empty and nothing matches, but it must not go past
  // it: substr would throw.
  bool startsWith(std::string_view w) const { return s_.substr(p_, w.size()) == w; }
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool isNameStart(unsigned char c) {
    // Bytes from 0x80 up are parts of multi-byte characters. They are accepted in names as they
    // come, without asking which characters they form.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
  }
  static bool isNameChar(unsigned char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }
  bool skipSpace() {
    size_t start = p_;
    while (!atEnd() && isSpace(s_[p_])) ++p_;
    // Tells whether anything was skipped, for the places where white space is required and not
    // merely allowed.
    return p_ > start;
  }
  // A file cut short is the commonest fault: say so rather than what was missing.
  [[noreturn]] void failExpected(const std::string& what) {
    if (atEnd()) fail(p_, "the file ends where " + what + " was expected (truncated?)");
    fail(p_, "expected " + what);
  }
  void expect(std::string_view w, const std::string& what) {
    if (!startsWith(w)) failExpected(what);
    p_ += w.size();
  }
  std::string name(const char* what) {
    size_t start = p_;
    if (atEnd() || !isNameStart(static_cast<unsigned char>(s_[p_]))) failExpected(what);
    while (!atEnd() && isNameChar(static_cast<unsigned char>(s_[p_]))) ++p_;
    return std::string(s_.substr(start, p_ - start));
  }

  void checkCharacters();
  void xmlDeclaration();
  void doctype();
  void comment();
  void processingInstruction();
  bool misc();
  void element(XmlNode& out, int depth);
  void attributes(const std::string& elementName);
  std::string quoted(bool isAttribute);
  void reference(std::string& out);
  static void appendUtf8(std::string& out, uint32_t cp);

  std::string_view s_;
  size_t p_ = 0;
  bool sawDoctype_ = false;
};

// Every byte must be part of valid UTF-8 that encodes a character XML allows.
void XmlReader::checkCharacters() {
  // Read as unsigned, because a plain char may be negative and would upset the comparisons and
  // shifts.
  const auto* b = reinterpret_cast<const unsigned char*>(s_.data());
  size_t n = s_.size();
  for (size_t i = 0; i < n;) {
    unsigned char c = b[i];
    uint32_t cp;
    int len;
    // The top bits of the first byte give the length, the rest the first payload bits. For 0xC3
    // 0xA9, cp starts as 3 and becomes (3 << 6) | 0x29, which is 0xE9. A stray continuation byte
    // such as 0x80 fits no branch and fails.
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      fail(i, "the text is not valid UTF-8");
    }
    // Comes before the loop so that a character cut off at the end isn't read past the text.
    if (i + static_cast<size_t>(len) > n) fail(i, "the text is not valid UTF-8");
    for (int k = 1; k < len; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) fail(i, "the text is not valid UTF-8");
      cp = (cp << 6) | (b[i + k] & 0x3F);
    }
    // The smallest code point that needs each length. It refuses overlong forms: 0xC0 0xAF would
    // decode to 0x2F, which fits in one byte. The surrogate range is refused along with them.
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      fail(i, "the text is not valid UTF-8");
    }
    bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF);
    if (!allowed) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "character U+%04X is not allowed in XML", cp);
      fail(i, buf);
    }
    i += static_cast<size_t>(len);
  }
}

// Expects a code point that was already checked, as reference() does. U+20AC becomes the three
// bytes E2 82 AC.
void XmlReader::appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// After '&': a predefined entity or a character reference. Without a DTD no other entity exists.
void XmlReader::reference(std::string& out) {
  // p_ is already past the '&'; errors should point at the '&' itself.
  size_t start = p_ - 1;
  size_t semi = s_.find(';', p_);
  // The cap of 32 characters keeps a stray '&' from pairing with a ';' far away and putting all
  // the text between them into the message.
  if (semi == std::string_view::npos || semi - p_ > 32) fail(start, "'&' that starts no reference");
  std::string_view ref = s_.substr(p_, semi - p_);
  p_ = semi + 1;
  if (ref == "lt") {
    out += '<';
  } else if (ref == "gt") {
    out += '>';
  } else if (ref == "amp") {
    out += '&';
  } else if (ref == "apos") {
    out += '\'';
  } else if (ref == "quot") {
    out += '"';
  } else if (!ref.empty() && ref[0] == '#') {
    bool hex = ref.size() > 1 && ref[1] == 'x';
    std::string_view digits = ref.substr(hex ? 2 : 1);
    uint32_t cp = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
    // from_chars stops at the first character it can't use, so comparing `end` refuses "&#12a;". A
    // number too large for 32 bits shows up in `ec`.
    bool ok = !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
    // Allows the same characters as checkCharacters. That check saw just the digits of the
    // reference, so "&#0;" has to be caught here.
    ok = ok && (cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF));
    if (!ok) fail(start, "bad character reference &" + std::string(ref) + ";");
    appendUtf8(out, cp);
  } else {
    fail(start, "undefined entity &" + std::string(ref) + "; (only the five XML entities exist)");
  }
}

// Accepts either kind of quote and returns what stands between two of the same kind, so the other
// kind may appear inside. With isAttribute set, references are expanded and '<' is refused;
// without it the text is taken as written.
std::string XmlReader::quoted(bool isAttribute) {
  if (atEnd() || (s_[p_] != '"' && s_[p_] != '\'')) fail(p_, "expected a quoted value");
  char q = s_[p_++];
  std::string out;
  while (true) {
    if (atEnd()) fail(p_, "the file ends inside a quoted value (truncated?)");
    char c = s_[p_++];
    if (c == q) break;
    if (isAttribute && c == '<') fail(p_ - 1, "'<' inside an attribute value");
    if (isAttribute && c == '&') {
      reference(out);
      continue;
    }
    out += c;
  }
  return out;
}

void XmlReader::xmlDeclaration() {
  size_t start = p_;
  p_ += 5;  // "<?xml"
  if (atEnd() || !isSpace(s_[p_])) fail(start, "malformed XML declaration");
  bool first = true;
  while (true) {
    // White space is required before a name but optional before the closing "?>", so the result is
    // kept and tested after the end check.
    bool space = skipSpace();
    if (startsWith("?>")) {
      p_ += 2;
      break;
    }
    if (!space) fail(p_, "malformed XML declaration");
    std::string key = name("a name in the XML declaration");
    skipSpace();
    expect("=", "'=' in the XML declaration");
    skipSpace();
    std::string value = quoted(false);
    if (first && key != "version") fail(start, "the XML declaration must start with version");
    first = false;
    if (key == "version") {
      // Takes "1." with at least one character after it: "1.0" and "1.1" pass, "2.0" doesn't.
      if (value.size() < 3 || value.compare(0, 2, "1.") != 0) {
        fail(start, "XML version \"" + value + "\" is not supported");
      }
    } else if (key == "encoding") {
      std::string lower = value;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // ASCII is a subset of UTF-8, so files that declare it need no conversion.
      if (lower != "utf-8" && lower != "utf8" && lower != "us-ascii" && lower != "ascii") {
        fail(start, "encoding \"" + value + "\" is not supported (only UTF-8)");
      }
    } else if (key != "standalone") {
      fail(start, "unknown \"" + key + "\" in the XML declaration");
    }
  }
}

// <!DOCTYPE name [SYSTEM "uri" | PUBLIC "id" "uri"]> — the identifiers are read and ignored.
void XmlReader::doctype() {
  size_t start = p_;
  if (sawDoctype_) fail(start, "a second DOCTYPE");
  sawDoctype_ = true;
  p_ += 9;  // "<!DOCTYPE"
  if (!skipSpace()) fail(p_, "malformed DOCTYPE");
  name("the DOCTYPE's name");
  bool space = skipSpace();
  // The keyword must be set apart from the name by white space, hence the test of `space`.
  if (space && (startsWith("SYSTEM") || startsWith("PUBLIC"))) {
    bool isPublic = startsWith("PUBLIC");
    // SYSTEM and PUBLIC are both six letters long.
    p_ += 6;
    if (!skipSpace()) fail(p_, "malformed DOCTYPE");
    quoted(false);
    if (isPublic) {
      if (!skipSpace()) fail(p_, "malformed DOCTYPE");
      quoted(false);
    }
    skipSpace();
  }
  if (startsWith("[")) fail(p_, "an internal DTD subset is not allowed");
  expect(">", "'>' closing the DOCTYPE");
}

void XmlReader::comment() {
  size_t start = p_;
  p_ += 4;  // "<!--"
  size_t end = s_.find("--", p_);
  if (end == std::string_view::npos) fail(start, "unterminated comment");
  // XML forbids "--" inside a comment, so the first one found must belong to the closing "-->".
  // The size test covers text that ends right after the two dashes.
  if (end + 2 >= s_.size() || s_[end + 2] != '>') fail(end, "\"--\" inside a comment");
  p_ = end + 3;
}

void XmlReader::processingInstruction() {
  size_t start = p_;
  p_ += 2;  // "<?"
  std::string target = name("a processing instruction's target");
  std::string lower = target;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // document() takes a proper declaration before any instruction is read, so one that comes later,
  // or after leading white space, ends up here.
  if (lower == "xml") fail(start, "the XML declaration may only open the file");
  size_t end = s_.find("?>", p_);
  if (end == std::string_view::npos) fail(start, "unterminated processing instruction");
  // Content must be separated from the target by white space; an instruction with a target alone,
  // such as "<?a?>", is fine.
  if (end != p_ && !isSpace(s_[p_])) fail(start, "malformed processing instruction");
  p_ = end + 2;
}

// Comments, processing instructions and white space outside the root element.
bool XmlReader::misc() {
  if (skipSpace()) return true;
  if (startsWith("<!--")) {
    comment();
    return true;
  }
  if (startsWith("<?")) {
    processingInstruction();
    return true;
  }
  return false;
}

// Checks the syntax of the attributes and that no name repeats, then drops them, so a version
// given on <plist> has no effect on the result.
void XmlReader::attributes(const std::string& elementName) {
  std::unordered_set<std::string> seen;
  while (true) {
    bool space = skipSpace();
    // Also returns at the end of the text; element() then fails where it expects the '>' and
    // reports the cut.
    if (atEnd() || s_[p_] == '>' || s_[p_] == '/') return;
    // Attributes need white space between them: a="1"b="2" is refused.
    if (!space) fail(p_, "malformed tag <" + elementName + ">");
    std::string key = name("an attribute name");
    skipSpace();
    expect("=", "'=' after an attribute name");
    skipSpace();
    quoted(true);
    if (!seen.insert(key).second) fail(p_, "attribute \"" + key + "\" given twice");
  }
}

// Parses one element and, by calling itself, everything inside it. The result goes straight into
// `out`, and an end tag with another name is an error.
void XmlReader::element(XmlNode& out, int depth) {
  if (depth > kMaxDepth) fail(p_, "elements nested deeper than " + std::to_string(kMaxDepth));
  out.pos = p_;
  ++p_;  // '<'
  out.name = name("an element name");
  attributes(out.name);
  if (startsWith("/>")) {
    p_ += 2;
    return;
  }
  expect(">", "'>' closing <" + out.name + ">");

  // Content: text (merged across references and CDATA), child elements, comments, PIs.
  std::string text;
  size_t textPos = p_;
  // Turns the collected text into a child node. It runs before a child element and before the end
  // tag but not at a comment, so ab<!-- x -->cd gives one node, "abcd". The clear is needed
  // because a moved-from string has no promised content.
  auto flushText = [&] {
    if (text.empty()) return;
    XmlNode t;
    t.isText = true;
    t.name = std::move(text);
    t.pos = textPos;
    out.children.push_back(std::move(t));
    text.clear();
  };
  while (true) {
    if (atEnd()) fail(p_, "the file ends inside <" + out.name + "> (truncated?)");
    char c = s_[p_];
    if (c == '<') {
      if (startsWith("</")) {
        flushText();
        size_t closePos = p_;
        p_ += 2;
        std::string closing = name("an element name after '</'");
        skipSpace();
        expect(">", "'>' closing an end tag");
        if (closing != out.name) {
          fail(closePos, "</" + closing + "> closes <" + out.name + ">");
        }
        return;
      }
      if (startsWith("<!--")) {
        comment();
      } else if (startsWith("<![CDATA[")) {
        // The position is set when a run of text begins, so a run made of several pieces reports
        // the line of its first one.
        if (text.empty()) textPos = p_;
        // The marker "<![CDATA[" is nine characters long. What follows it is copied raw, so '&'
        // and '<' have no special meaning there.
        size_t end = s_.find("]]>", p_ + 9);
        if (end == std::string_view::npos) fail(p_, "unterminated CDATA section");
        text.append(s_.substr(p_ + 9, end - p_ - 9));
        p_ = end + 3;
      } else if (startsWith("<?")) {
        processingInstruction();
      } else if (startsWith("<!ENTITY")) {
        fail(p_, "entity declarations are not allowed");
      } else if (startsWith("<!")) {
        fail(p_, "unexpected markup \"<!\"");
      } else {
        flushText();
        out.children.emplace_back();
        // The reference from back() stays valid during the call, since the recursion adds to the
        // new child's own list and not to this one.
        element(out.children.back(), depth + 1);
        textPos = p_;
      }
      continue;
    }
    if (text.empty()) textPos = p_;
    if (c == '&') {
      ++p_;
      reference(text);
      continue;
    }
    if (c == ']' && startsWith("]]>")) fail(p_, "\"]]>\" outside a CDATA section");
    if (c == '\r') {
      // Line ends read as one '\n', whichever convention wrote them.
      text += '\n';
      ++p_;
      if (!atEnd() && s_[p_] == '\n') ++p_;
      continue;
    }
    text += c;
    ++p_;
  }
}

XmlNode XmlReader::document() {
  // Must come first: the code after it looks at single bytes and relies on the text being valid
  // UTF-8.
  checkCharacters();
  // A UTF-8 byte order mark isn't white space to this reader, so it would be taken for wrong
  // content before the root.
  if (startsWith("\xEF\xBB\xBF")) p_ += 3;
  // The test for white space leaves instructions whose target merely begins with "xml", such as
  // "<?xml-stylesheet", to misc().
  if (startsWith("<?xml") && p_ + 5 < s_.size() && isSpace(s_[p_ + 5])) xmlDeclaration();
  while (true) {
    if (misc()) continue;
    if (startsWith("<!DOCTYPE")) {
      doctype();
      continue;
    }
    break;
  }
  if (startsWith("<!ENTITY")) fail(p_, "entity declarations are not allowed");
  if (atEnd()) fail(p_, "the file holds no element");
  if (s_[p_] != '<' || startsWith("<!")) fail(p_, "expected the root element");
  XmlNode root;
  element(root, 0);
  // Comments, instructions and white space may follow the root; a second element or a DOCTYPE may
  // not.
  while (misc()) {
  }
  if (!atEnd()) fail(p_, "content after the root element");
  return root;
}

// --- the plist layer ---------------------------------------------------------------------------

class PlistBuilder {
 public:
  // Works on the finished node tree. The reader is kept for its fail(), which needs the text to
  // turn a position into a line, so it must outlive the builder.
  explicit PlistBuilder(XmlReader& xml) : xml_(xml) {}
  PlistValue value(const XmlNode& e);
  PlistValue root(const XmlNode& e);

 private:
  [[noreturn]] void fail(const XmlNode& n, const std::string& msg) { xml_.fail(n.pos, msg); }
  static bool isBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
  }
  static std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\n\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\n\r");
    return s.substr(b, e - b + 1);
  }
  static std::string shortened(const std::string& s) {
    std::string t = trimmed(s);
    return t.size() > 40 ? t.substr(0, 40) + "..." : t;
  }
  // The elements among a container's children; non-blank text between them is an error.
  std::vector<const XmlNode*> elementsOf(const XmlNode& e);
  // The text content of a leaf element; a child element is an error.
  std::string textOf(const XmlNode& e);
  PlistValue integer(const XmlNode& e);
  PlistValue real(const XmlNode& e);
  PlistValue date(const XmlNode& e);

  XmlReader& xml_;
};

// The pointers lead into the children of `e`, so they are good only while the node tree is alive
// and unchanged.
std::vector<const XmlNode*> PlistBuilder::elementsOf(const XmlNode& e) {
  std::vector<const XmlNode*> out;
  for (const XmlNode& c : e.children) {
    if (c.isText) {
      if (!isBlank(c.name)) {
        fail(c, "text \"" + shortened(c.name) + "\" between elements in <" + e.name + ">");
      }
      continue;
    }
    out.push_back(&c);
  }
  return out;
}

// An element without content gives an empty string, which is a valid <string> but is refused as a
// number or a date.
std::string PlistBuilder::textOf(const XmlNode& e) {
  std::string out;
  for (const XmlNode& c : e.children) {
    if (!c.isText) fail(c, "<" + e.name + "> holds an element <" + c.name + ">");
    out += c.name;
  }
  return out;
}

// Parses the sign and the magnitude apart, because the magnitude of the smallest int64 doesn't fit
// into an int64. from_chars accepts no sign for an unsigned type, so "+-5" fails.
PlistValue PlistBuilder::integer(const XmlNode& e) {
  std::string t = trimmed(textOf(e));
  std::string_view d = t;
  bool negative = false;
  if (!d.empty() && (d[0] == '+' || d[0] == '-')) {
    negative = d[0] == '-';
    d.remove_prefix(1);
  }
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), magnitude);
  bool ok = !d.empty() && ec == std::errc() && end == d.data() + d.size();
  constexpr uint64_t kMaxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // The negative side reaches one further: -9223372036854775808 passes, and the same digits
  // without the minus are refused.
  if (ok && magnitude > kMaxPositive + (negative ? 1 : 0)) ok = false;
  if (!ok) fail(e, "<integer> holds \"" + shortened(t) + "\", which is not an integer");
  // The subtraction is unsigned and wraps, so even the smallest value is negated without signed
  // overflow: 5 becomes 2^64 - 5, which converts to -5.
  int64_t v = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return PlistValue::integer(v);
}

PlistValue PlistBuilder::real(const XmlNode& e) {
  std::string t = trimmed(textOf(e));
  std::string lower = t;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The named values are matched before the digit scan, which would refuse them. They are legal
  // here; a consumer that needs finite numbers must check for itself, as readParticleDescription
  // does.
  if (lower == "nan") return PlistValue::real(std::numeric_limits<double>::quiet_NaN());
  for (const char* inf : {"inf", "+inf", "infinity", "+infinity"}) {
    if (lower == inf) return PlistValue::real(std::numeric_limits<double>::infinity());
  }
  for (const char* inf : {"-inf", "-infinity"}) {
    if (lower == inf) return PlistValue::real(-std::numeric_limits<double>::infinity());
  }
  // Decimal form only: [sign] digits [. digits] [e [sign] digits], at least one mantissa digit.
  std::string_view d = t;
  size_t i = 0;
  if (i < d.size() && (d[i] == '+' || d[i] == '-')) ++i;
  size_t mantissaStart = i;
  // Counts the digits on both sides of the point together, so "5." and ".5" pass and "." doesn't.
  size_t digits = 0;
  while (i < d.size() && std::isdigit(static_cast<unsigned char>(d[i]))) ++i, ++digits;
  if (i < d.size() && d[i] == '.') {
    ++i;
    while (i < d.size() && std::isdigit(static_cast<unsigned char>(d[i]))) ++i, ++digits;
  }
  bool ok = digits > 0;
  if (ok && i < d.size() && (d[i] == 'e' || d[i] == 'E')) {
    ++i;
    if (i < d.size() && (d[i] == '+' || d[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < d.size() && std::isdigit(static_cast<unsigned char>(d[i]))) ++i, ++expDigits;
    ok = expDigits > 0;
  }
  // Nothing may be left over: "1.5px" stops at the 'p' and is refused.
  ok = ok && i == d.size();
  double v = 0;
  if (ok) {
    // from_chars takes no '+' and is independent of the C locale (unlike strtod).
    const char* first = d.data() + mantissaStart;
    auto [end, ec] = std::from_chars(first, d.data() + d.size(), v);
    // The form was checked above, but the value can still be out of range: "1e999" sets `ec` and
    // is reported as not a number.
    ok = ec == std::errc() && end == d.data() + d.size();
    // from_chars started behind the sign, so a minus is applied here.
    if (d[0] == '-') v = -v;
  }
  if (!ok) fail(e, "<real> holds \"" + shortened(t) + "\", which is not a number");
  return PlistValue::real(v);
}

// ISO 8601 as property lists write it: YYYY-MM-DDTHH:MM:SS[.fraction]Z.
PlistValue PlistBuilder::date(const XmlNode& e) {
  std::string t = trimmed(textOf(e));
  // Reads `len` digits at a fixed place into `out`, and returns false on anything else or when the
  // text is too short.
  auto num = [&](size_t at, size_t len, int& out) {
    if (at + len > t.size()) return false;
    out = 0;
    for (size_t k = at; k < at + len; ++k) {
      if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
      out = out * 10 + (t[k] - '0');
    }
    return true;
  };
  int y, mo, d, h, mi, s;
  // The length test stands first so that the fixed positions below exist. Twenty characters is the
  // shortest form, with the Z in the last place.
  bool ok = t.size() >= 20 && num(0, 4, y) && t[4] == '-' && num(5, 2, mo) && t[7] == '-' &&
            num(8, 2, d) && t[10] == 'T' && num(11, 2, h) && t[13] == ':' && num(14, 2, mi) &&
            t[16] == ':' && num(17, 2, s);
  if (ok) {
    size_t i = 19;
    if (i < t.size() && t[i] == '.') {
      ++i;
      size_t start = i;
      while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
      ok = i > start;
    }
    // The Z must be the final character, so offsets such as +02:00 are refused.
    ok = ok && i + 1 == t.size() && t[i] == 'Z';
  }
  if (ok) {
    // February has 29 here, and the leap test takes the day away in other years: 2000 is a leap
    // year, 1900 isn't. Second 60 is allowed for leap seconds.
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    ok = mo >= 1 && mo <= 12 && d >= 1 && d <= kDays[mo - 1] && !(mo == 2 && d == 29 && !leap) &&
         h <= 23 && mi <= 59 && s <= 60;
  }
  if (!ok) fail(e, "<date> holds \"" + shortened(t) + "\", which is not an ISO 8601 date");
  // The date stays text in the form just checked; nothing is converted to a time value.
  return PlistValue::date(t);
}

// Chooses by element name, which must match in case, and calls itself for the contents of arrays
// and dicts. It needs no return at the end because fail() always throws.
PlistValue PlistBuilder::value(const XmlNode& e) {
  const std::string& n = e.name;
  // Strings keep their white space, unlike numbers and dates, which are trimmed first.
  if (n == "string") return PlistValue::string(textOf(e));
  if (n == "integer") return integer(e);
  if (n == "real") return real(e);
  if (n == "true" || n == "false") {
    if (!isBlank(textOf(e))) fail(e, "<" + n + "/> holds text");
    return PlistValue::boolean(n == "true");
  }
  if (n == "data") {
    auto bytes = decodeBase64(textOf(e));
    if (!bytes) fail(e, "<data> holds malformed base64");
    return PlistValue::data(std::move(*bytes));
  }
  if (n == "date") return date(e);
  if (n == "array") {
    PlistValue a = PlistValue::array();
    for (const XmlNode* c : elementsOf(e)) a.append(value(*c));
    return a;
  }
  if (n == "dict") {
    PlistValue d = PlistValue::dict();
    std::vector<const XmlNode*> kids = elementsOf(e);
    // The children come in pairs, a <key> and then its value, so the loop moves on by two.
    for (size_t i = 0; i < kids.size(); i += 2) {
      const XmlNode& k = *kids[i];
      if (k.name != "key") fail(k, "<" + k.name + "> in a <dict> where a <key> was expected");
      std::string key = textOf(k);
      // <key> is never a value, so a second one in a row means that the first has none. The test
      // on the count covers a key at the end of the dict.
      if (i + 1 >= kids.size() || kids[i + 1]->name == "key") {
        fail(k, "key \"" + shortened(key) + "\" has no value");
      }
      // A repeated key is not an error here: both entries are stored and find() returns the later
      // one.
      d.insert(std::move(key), value(*kids[i + 1]));
    }
    return d;
  }
  if (n == "key") fail(e, "<key> outside a <dict>");
  fail(e, "unknown element <" + n + ">");
}

PlistValue PlistBuilder::root(const XmlNode& e) {
  if (e.name != "plist") fail(e, "the root element is <" + e.name + ">, not <plist>");
  std::vector<const XmlNode*> kids = elementsOf(e);
  if (kids.empty()) fail(e, "<plist> holds no value");
  if (kids.size() > 1) fail(*kids[1], "<plist> holds more than one value");
  return value(*kids[0]);
}

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view text, std::string* error) {
  auto setError = [&](const std::string& m) {
    if (error) *error = m;
  };
  // Binary and UTF-16 files are recognised before XML parsing, which would reject them too but
  // without telling the user how to save the file.
  if (text.substr(0, 6) == "bplist") {
    setError("binary property lists are not supported (save it as XML)");
    return std::nullopt;
  }
  if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') ||
                           (text[0] == '\xFE' && text[1] == '\xFF'))) {
    setError("UTF-16 text is not supported (save it as UTF-8)");
    return std::nullopt;
  }
  XmlReader xml(text);
  try {
    XmlNode root = xml.document();
    PlistBuilder builder(xml);
    return builder.root(root);
  } catch (const Fail&) {
    setError(xml.error);
  } catch (const std::exception& ex) {  // out of memory on absurd input
    setError(std::string("cannot be read: ") + ex.what());
  }
  return std::nullopt;
}

std::optional<PlistValue> readPlistFile(const std::string& path, std::string* error) {
  // Binary mode keeps the bytes as they are, so the count read can be compared with the size
  // measured below.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot be read (missing or unreadable)";
    return std::nullopt;
  }
  // Property lists we read are small (tens of kilobytes); refusing huge files keeps a bad asset
  // from eating memory, since every element becomes a value.
  constexpr std::streamoff kMaxBytes = 8 << 20;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // tellg gives -1 when it fails, which must be caught before the size is converted to an unsigned
  // type.
  if (size < 0 || size > kMaxBytes) {
    if (error) *error = "cannot be read (larger than 8 MiB or not a regular file)";
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), size);
  // Fewer bytes than measured, for instance because the file shrank in between, is an error;
  // otherwise the rest of the buffer would be zero bytes.
  if (in.gcount() != size) {
    if (error) *error = "cannot be read (short read)";
    return std::nullopt;
  }
  return parsePlist(text, error);
}

// --- the string table --------------------------------------------------------------------------

std::optional<StringTable> toStringTable(const PlistValue& root, std::string* error) {
  // The first bad entry refuses the whole table, so a caller never gets part of one.
  auto failWith = [&](const std::string& m) -> std::optional<StringTable> {
    if (error) *error = m;
    return std::nullopt;
  };
  if (!root.isDict()) {
    return failWith("the root is " + PlistValue::typeWithArticle(root.type()) + ", not a dict");
  }
  StringTable table;
  const auto& keys = root.keys();
  for (size_t i = 0; i < keys.size(); ++i) {
    const PlistValue& v = root.items()[i];
    if (!v.isArray()) {
      return failWith("\"" + keys[i] + "\" is " + PlistValue::typeWithArticle(v.type()) +
                      ", not an array of strings");
    }
    std::vector<std::string> texts;
    texts.reserve(v.items().size());
    for (size_t k = 0; k < v.items().size(); ++k) {
      const PlistValue& s = v.items()[k];
      if (!s.isString()) {
        return failWith("\"" + keys[i] + "\" item " + std::to_string(k) + " is " +
                        PlistValue::typeWithArticle(s.type()) + ", not a string");
      }
      texts.push_back(s.text());
    }
    // emplace reports a key that is already there. Duplicates are refused here, while
    // PlistValue::find would quietly take the last.
    if (!table.emplace(keys[i], std::move(texts)).second) {
      return failWith("key \"" + keys[i] + "\" appears twice");
    }
  }
  return table;
}

// Since a failure gives an empty table, the caller can't tell it from a file with an empty dict;
// the log line makes the difference. Either step, reading or converting, may have set the error.
StringTable loadStringTable(const std::string& file) {
  std::string error;
  std::optional<PlistValue> root = readPlistFile(assetPath(file), &error);
  std::optional<StringTable> table;
  if (root) table = toStringTable(*root, &error);
  if (!table) {
    log("string table \"%s\": %s", file.c_str(), error.c_str());
    return {};
  }
  return std::move(*table);
}

}  // namespace engine
