// XML property lists: a strict reader that turns the text into a small value tree (particle
// descriptions, the localisation table). Pure functions of their input; callable from any thread.
// Sections: value tree · reading · the string table.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// --- value tree --------------------------------------------------------------------------------

/// One property-list value. A dict keeps its entries in file order (keys() and items() run in
/// parallel); an array keeps its items.
class PlistValue {
 public:
  enum class Type : uint8_t { String, Integer, Real, Boolean, Data, Date, Array, Dict };

  static PlistValue string(std::string s);
  static PlistValue integer(int64_t v);
  static PlistValue real(double v);
  static PlistValue boolean(bool v);
  static PlistValue data(std::vector<uint8_t> bytes);
  /// `iso` is the validated ISO 8601 text ("2024-05-01T10:00:00Z").
  static PlistValue date(std::string iso);
  static PlistValue array();
  static PlistValue dict();

  Type type() const { return type_; }
  bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
  bool isString() const { return type_ == Type::String; }
  bool isArray() const { return type_ == Type::Array; }
  bool isDict() const { return type_ == Type::Dict; }

  /// The text of a string or a date ("" for other types).
  const std::string& text() const { return text_; }
  /// An integer or a real as a double (0 for other types).
  double number() const;
  /// An integer (a real is truncated toward zero; 0 for other types).
  int64_t integerValue() const;
  bool boolValue() const { return bool_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  /// Array items, or dict values (in the order of keys()).
  const std::vector<PlistValue>& items() const { return items_; }
  /// Dict keys in file order (empty for other types).
  const std::vector<std::string>& keys() const { return keys_; }
  /// The value for a dict key (the last one when a key repeats); null when absent or not a dict.
  const PlistValue* find(std::string_view key) const;

  void append(PlistValue v) { items_.push_back(std::move(v)); }
  void insert(std::string key, PlistValue v);

  /// A short name of a type for messages ("string", "real"...).
  static const char* typeName(Type t);
  /// The same with its article ("a string", "an array").
  static std::string typeWithArticle(Type t);

 private:
  Type type_ = Type::String;
  bool bool_ = false;
  int64_t int_ = 0;
  double real_ = 0;
  std::string text_;
  std::vector<uint8_t> bytes_;
  std::vector<std::string> keys_;
  std::vector<PlistValue> items_;
};

// --- reading -----------------------------------------------------------------------------------

/// Parses an XML property list. On failure returns nothing and sets `error` (when given) to one
/// line such as "line 12: <integer> holds \"1.5\", which is not an integer". The DOCTYPE is read
/// as text only: nothing is ever fetched, and internal DTD subsets and entity declarations are
/// rejected. Binary property lists are rejected.
std::optional<PlistValue> parsePlist(std::string_view text, std::string* error = nullptr);

/// Reads and parses a property-list file (a full path). Errors as parsePlist, or "cannot be read".
std::optional<PlistValue> readPlistFile(const std::string& path, std::string* error = nullptr);

/// Decodes base64; ASCII whitespace is skipped and the '=' padding may be left out. Returns
/// nothing for any other character, a misplaced '=' or a dangling last character.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

// --- the string table --------------------------------------------------------------------------

/// A table of texts: each key names one text, its value lists the text in each language.
using StringTable = std::unordered_map<std::string, std::vector<std::string>>;

/// Checks that a parsed plist is a string table: a root dict whose every value is an array of
/// strings, with no key twice. Returns nothing and sets `error` otherwise.
std::optional<StringTable> toStringTable(const PlistValue& root, std::string* error = nullptr);

/// Reads a string table file, such as the localisation table "MultiLanguage.plist" (an asset name,
/// or a full path). On any fault logs one line naming the file and returns an empty table.
StringTable loadStringTable(const std::string& file);

}  // namespace engine
