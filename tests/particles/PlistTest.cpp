// The XML property-list reader: what it accepts, what it refuses and how it says so, and the
// string table that the localisation file is read into.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/particles/Plist.h"

using engine::PlistValue;
using engine::parsePlist;

namespace {

// Runs small property lists through the parser and checks either the resulting values or a
// fragment of the error text, then covers base64 decoding and the conversion of a parsed dict into
// a string table. Bodies that need an ordinary document go through wrap, which adds kHeader and
// the plist element; cases about the prolog, the root element or line numbers are written out
// whole. Case tables are walked in a loop that prints a label or the input on failure, so a broken
// row can be found. The tests share only this constant header, so their order does not matter.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string wrap(const std::string& body) {
  return std::string(kHeader) + "<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

TEST(Plist, ReadsEveryValueType) {
  // The line endings near the end are ordinary literals between raw ones, because a raw literal
  // would keep \r as a backslash and a letter. The compiler joins the pieces, so the parser sees a
  // real CR LF and a lone CR inside one string.
  std::string text = wrap(R"(<dict>
  <key>name</key>      <string>Sparkle &amp; &lt;shine&gt; &#233;&#x1F600;</string>
  <key>count</key>     <integer> -42 </integer>
  <key>big</key>       <integer>9223372036854775807</integer>
  <key>scale</key>     <real>-1.5e2</real>
  <key>dot</key>       <real>.5</real>
  <key>whole</key>     <real>3</real>
  <key>inf</key>       <real>-infinity</real>
  <key>on</key>        <true/>
  <key>off</key>       <false></false>
  <key>bytes</key>     <data>
      SGVs
      bG8=
  </data>
  <key>when</key>      <date>2024-02-29T23:59:60Z</date>
  <key>list</key>      <array><integer>1</integer><array/><dict/></array>
  <key>cdata</key>     <string><![CDATA[a <b> & c]]></string>
  <key>empty</key>     <string/>
  <!-- comments may sit anywhere between values -->
  <key>crlf</key>      <string>a)" "\r\n" R"(b)" "\r" R"(c</string>
</dict>)");
  std::string error;
  auto v = parsePlist(text, &error);
  ASSERT_TRUE(v) << error;
  ASSERT_TRUE(v->isDict());
  // Decimal and hexadecimal references both become UTF-8: &#233; is U+00E9, bytes C3 A9, and
  // &#x1F600; is U+1F600, which takes the four bytes F0 9F 98 80.
  EXPECT_EQ(v->find("name")->text(), "Sparkle & <shine> \xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(v->find("count")->type(), PlistValue::Type::Integer);
  // The source text is " -42 ", so spaces around a number must be dropped before it is converted.
  EXPECT_EQ(v->find("count")->integerValue(), -42);
  // This is the largest value accepted; the refusal table holds the next one, 9223372036854775808,
  // which must fail and not wrap round.
  EXPECT_EQ(v->find("big")->integerValue(), INT64_MAX);
  EXPECT_EQ(v->find("scale")->number(), -150.0);
  EXPECT_EQ(v->find("dot")->number(), 0.5);
  // The element decides the type, not the digits: 3 inside <real> stays a Real although it has no
  // fraction.
  EXPECT_EQ(v->find("whole")->type(), PlistValue::Type::Real);
  EXPECT_TRUE(std::isinf(v->find("inf")->number()) && v->find("inf")->number() < 0);
  EXPECT_TRUE(v->find("on")->boolValue());
  // Written as an open and close pair with nothing between, which must read the same as the
  // self-closing form.
  EXPECT_EQ(v->find("off")->type(), PlistValue::Type::Boolean);
  EXPECT_FALSE(v->find("off")->boolValue());
  const auto& bytes = v->find("bytes")->bytes();
  // The base64 is split over two indented lines, so the whitespace has to be skipped before the
  // groups of four, SGVs and bG8=, can be decoded.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Hello");
  EXPECT_EQ(v->find("when")->type(), PlistValue::Type::Date);
  // Second 60 is a leap second and passes the date check. The value is compared as the text that
  // was written, without any conversion.
  EXPECT_EQ(v->find("when")->text(), "2024-02-29T23:59:60Z");
  const PlistValue* list = v->find("list");
  ASSERT_EQ(list->items().size(), 3u);
  EXPECT_TRUE(list->items()[1].isArray());
  EXPECT_TRUE(list->items()[2].isDict());
  EXPECT_EQ(v->find("cdata")->text(), "a <b> & c");
  EXPECT_EQ(v->find("empty")->text(), "");
  // XML line-end rules apply: CR LF counts as one newline and a lone CR as another, so no CR
  // reaches the value.
  EXPECT_EQ(v->find("crlf")->text(), "a\nb\nc");
  EXPECT_EQ(v->find("absent"), nullptr);
  // Keys stay in file order.
  EXPECT_EQ(v->keys().front(), "name");
  EXPECT_EQ(v->keys().back(), "crlf");
}

TEST(Plist, AcceptsTheFormsRealFilesTake) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The row with the missing DTD passes only if the parser never needs the file that the DOCTYPE
  // names.
  const Case cases[] = {
      {"no declaration, no DOCTYPE, no version", "<plist><string>x</string></plist>"},
      {"byte order mark", "\xEF\xBB\xBF<plist><string>x</string></plist>"},
      {"SYSTEM DOCTYPE naming a file that does not exist",
       "<!DOCTYPE plist SYSTEM \"file:///nonexistent/PropertyList.dtd\"><plist><string>x</string></plist>"},
      {"bare DOCTYPE", "<!DOCTYPE plist><plist><string>x</string></plist>"},
      {"processing instruction and comments outside",
       "<?xml version='1.0'?><!-- a --><?tool keep?><plist><string>x</string></plist><!-- b -->\n"},
      {"a root array", wrap("<array><string>x</string></array>")},
      {"a root string", wrap("<string>x</string>")},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(parsePlist(c.text, &error)) << c.what << ": " << error;
  }
}

// Each refusal names the fault; the line number points at it.
TEST(Plist, RefusesWithAClearMessage) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // a part of the error text
  };
  // The texts become std::string from char pointers and so end at the first NUL. The UTF-16 row
  // therefore reaches the parser as just FF FE and '<', which leaves the byte order mark to
  // recognise it by. Several rows sit one step past a limit: the integer is INT64_MAX plus one,
  // and 29 February is tried in 2023 where 2024 would be valid.
  const Case cases[] = {
      {"empty file", "", "no element"},
      {"binary plist", "bplist00\x01\x02", "binary property lists are not supported"},
      {"UTF-16", "\xFF\xFE<\0p\0", "UTF-16"},
      {"truncated in a tag", std::string(kHeader) + "<plist><dict><key>a</key><integer>1</int",
       "the file ends where '>' closing an end tag was expected"},
      {"truncated in text", std::string(kHeader) + "<plist><dict><key>a</key><integer>1",
       "the file ends inside <integer>"},
      {"mismatched tags", wrap("<dict></array>"), "</array> closes <dict>"},
      {"content after the root", wrap("<string/>") + "<plist/>", "after the root element"},
      {"internal DTD subset",
       "<!DOCTYPE plist [<!ENTITY boom \"x\">]><plist><string>&boom;</string></plist>",
       "internal DTD subset is not allowed"},
      {"entity declaration", "<!ENTITY boom \"x\"><plist/>", "entity declarations are not allowed"},
      {"undefined entity", wrap("<string>&nbsp;</string>"), "undefined entity &nbsp;"},
      {"bare ampersand", wrap("<string>fish & chips</string>"), "'&' that starts no reference"},
      {"bad character reference", wrap("<string>&#0;</string>"), "bad character reference"},
      {"second DOCTYPE", "<!DOCTYPE plist><!DOCTYPE plist><plist/>", "a second DOCTYPE"},
      {"late XML declaration", "<plist><?xml version='1.0'?><string/></plist>",
       "XML declaration may only open"},
      {"other encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist/>",
       "encoding \"ISO-8859-1\" is not supported"},
      {"invalid UTF-8", wrap("<string>\xC3\x28</string>"), "not valid UTF-8"},
      {"control character", wrap("<string>a\x01</string>"), "U+0001 is not allowed"},
      {"double hyphen in a comment", wrap("<!-- a -- b --><string/>"), "\"--\" inside a comment"},
      {"duplicate attribute", "<plist version=\"1\" version=\"2\"><string/></plist>",
       "given twice"},
      {"unknown element", wrap("<dict><key>a</key><float>1</float></dict>"),
       "unknown element <float>"},
      {"key without a value", wrap("<dict><key>a</key></dict>"), "key \"a\" has no value"},
      {"two keys in a row", wrap("<dict><key>a</key><key>b</key><string/></dict>"),
       "key \"a\" has no value"},
      {"two values in a row", wrap("<dict><key>a</key><string/><string/></dict>"),
       "<string> in a <dict> where a <key> was expected"},
      {"key outside a dict", wrap("<array><key>a</key></array>"), "<key> outside a <dict>"},
      {"text between elements", wrap("<dict><key>a</key> stray <string/></dict>"),
       "text \"stray\" between elements in <dict>"},
      {"text beside the root value", "<plist>hello<string/></plist>", "text \"hello\""},
      {"no value", "<plist>\n</plist>", "<plist> holds no value"},
      {"two root values", wrap("<string/><string/>"), "more than one value"},
      {"root is not plist", "<dict/>", "not <plist>"},
      {"element inside a string", wrap("<string>a<b/></string>"), "<string> holds an element <b>"},
      {"integer with a fraction", wrap("<integer>1.5</integer>"), "\"1.5\", which is not an integer"},
      {"empty integer", wrap("<integer></integer>"), "not an integer"},
      {"integer too large", wrap("<integer>9223372036854775808</integer>"), "not an integer"},
      {"real with letters", wrap("<real>1.0f</real>"), "\"1.0f\", which is not a number"},
      {"real with two points", wrap("<real>1.2.3</real>"), "not a number"},
      {"real with a bare exponent", wrap("<real>1e</real>"), "not a number"},
      {"real out of range", wrap("<real>1e999</real>"), "not a number"},
      {"base64 with a bad character", wrap("<data>SGVs*G8=</data>"), "malformed base64"},
      {"base64 with a dangling character", wrap("<data>SGVsb</data>"), "malformed base64"},
      {"date without a zone", wrap("<date>2024-01-01T00:00:00</date>"), "not an ISO 8601 date"},
      {"date on 30 February", wrap("<date>2024-02-30T00:00:00Z</date>"), "not an ISO 8601 date"},
      {"date on 29 February of a common year", wrap("<date>2023-02-29T00:00:00Z</date>"),
       "not an ISO 8601 date"},
      {"true with text", wrap("<true>yes</true>"), "<true/> holds text"},
      {"]]> in text", wrap("<string>a]]>b</string>"), "outside a CDATA section"},
      {"unterminated CDATA", wrap("<string><![CDATA[abc</string>"), "unterminated CDATA"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto v = parsePlist(c.text, &error);
    EXPECT_FALSE(v) << c.what;
    // Only a fragment is compared, so the line prefix and the surrounding wording may change
    // without touching the table.
    EXPECT_NE(error.find(c.message), std::string::npos)
        << c.what << ": got \"" << error << "\", wanted \"" << c.message << "\"";
  }
}

TEST(Plist, ErrorsNameTheLine) {
  std::string error;
  EXPECT_FALSE(parsePlist("<plist>\n<dict>\n<key>a</key>\n<integer>x</integer>\n</dict>\n</plist>",
                          &error));
  // Searching backwards from position 0 can match only at the very start, so this means "begins
  // with". The bad integer is on the fourth line of the text, counting from 1.
  EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
}

// The arrays are never closed, so the depth limit has to stop the parser before it meets the end
// of the text; otherwise the message would be about truncation. Without a limit, a parser that
// recurses per level could exhaust the stack here.
TEST(Plist, DeepNestingIsRefusedNotOverflowed) {
  std::string text = "<plist>";
  for (int i = 0; i < 100000; ++i) text += "<array>";
  std::string error;
  EXPECT_FALSE(parsePlist(text, &error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

// Looking up a repeated key is lenient, but toStringTable refuses one. The parsed value must
// therefore still show that the key occurred twice.
TEST(Plist, ARepeatedKeyReadsAsItsLastValue) {
  auto v = parsePlist(wrap("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->find("a")->integerValue(), 2);
}

TEST(Plist, AFileThatCannotBeReadIsAnError) {
  // The second path is a folder. On some systems a folder can be opened and fails only when read,
  // so checking the open alone would not be enough to give this message.
  for (const char* path : {"/nonexistent/none.plist", SORVELLA_TEST_DATA}) {
    std::string error;
    EXPECT_FALSE(engine::readPlistFile(path, &error)) << path;
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << path << ": " << error;
  }
}

TEST(Base64, DecodesAndRefuses) {
  struct Case {
    const char* text;
    bool ok;
    const char* bytes;
  };
  // Padding may be left out entirely but not in part: TQ and TQ== give M, TQ= is refused. Each
  // character carries 6 bits, so TWE holds 18, enough for the two bytes of Ma with 2 left over. A
  // single leftover character, as in T or TWFuT, has too few bits for a byte and is an error.
  const Case cases[] = {
      {"", true, ""},          {"TQ==", true, "M"},   {"TQ", true, "M"},     {"TWE=", true, "Ma"},
      {"TWE", true, "Ma"},     {"TWFu", true, "Man"}, {" T W\nF u\t", true, "Man"},
      {"T", false, ""},        {"TQ=", false, ""},    {"TQ===", false, ""},  {"=TQ=", false, ""},
      {"TQ==TQ==", false, ""}, {"TW-u", false, ""},   {"TWFuT", false, ""},
  };
  for (const Case& c : cases) {
    auto out = engine::decodeBase64(c.text);
    // Empty input succeeds with no bytes, which differs from a refusal, so presence is compared
    // first. It has to be an ASSERT because the result is dereferenced below.
    ASSERT_EQ(out.has_value(), c.ok) << "\"" << c.text << "\"";
    if (c.ok) {
      EXPECT_EQ(std::string(out->begin(), out->end()), c.bytes) << "\"" << c.text << "\"";
    }
  }
}

TEST(StringTable, ReadsTheLocalisationTable) {
  engine::StringTable t = engine::loadStringTable(SORVELLA_TEST_DATA "/strings.plist");
  ASSERT_EQ(t.size(), 3u);
  // Guards the fixed indexes 1 and 10 below, of which 10 is the last valid one.
  ASSERT_EQ(t["Play"].size(), 11u);
  EXPECT_EQ(t["Play"][1], "Jouer");
  EXPECT_EQ(t["Play"][10], "Play");
  // These three bytes are the UTF-8 form of one character, U+9C7C.
  EXPECT_EQ(t["Fish & chips"][0], "\xE9\xB1\xBC");
  EXPECT_EQ(t["Fish & chips"][1], "<poisson>");
  EXPECT_TRUE(t["Empty"].empty());
}

TEST(StringTable, RefusesAnythingButArraysOfStrings) {
  struct Case {
    const char* what;
    std::string body;
    const char* message;
  };
  // Item numbers in the messages count from 0: in the mixed array the empty string is item 0 and
  // is accepted, and the real is item 1.
  const Case cases[] = {
      {"root array", "<array/>", "the root is an array, not a dict"},
      {"a string value", "<dict><key>a</key><string>x</string></dict>", "\"a\" is a string"},
      {"a number in the array", "<dict><key>a</key><array><string/><real>1</real></array></dict>",
       "\"a\" item 1 is a real"},
      {"a key twice",
       "<dict><key>a</key><array/><key>b</key><array/><key>a</key><array/></dict>",
       "key \"a\" appears twice"},
  };
  for (const Case& c : cases) {
    auto v = parsePlist(wrap(c.body));
    // Every body is a valid property list, so parsing must succeed; the refusal has to come from
    // toStringTable.
    ASSERT_TRUE(v) << c.what;
    std::string error;
    EXPECT_FALSE(engine::toStringTable(*v, &error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

// The loader returns only a table, so a caller cannot tell a failed read from a file with no
// entries by the result alone.
TEST(StringTable, AFaultyFileGivesAnEmptyTable) {
  EXPECT_TRUE(engine::loadStringTable("/nonexistent/MultiLanguage.plist").empty());
}

}  // namespace
