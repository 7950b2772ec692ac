// The scene loader's JSON document: it must read every text as nlohmann::json would (values, member
// order, repeated keys, errors), and refuse deep nesting with the same message wherever the text breaks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/json_document.h"
#include "platform/scene/json_text.h"

namespace {

// Uses nlohmann::json as the reference for JsonDocument: both read the same text, and the tests
// compare the resulting values, their printed form and the error messages. This reference call
// ignores comments and throws on bad input, while JsonDocument reports failure through its result
// and an error string. The last test goes through parseJsonText, which fills the same kind of
// document but puts a nesting limit before any syntax error.
nlohmann::json parsedByNlohmann(const std::string& text) { return nlohmann::json::parse(text, nullptr, true, true); }

TEST(JsonDocument, ReadsEveryValueAsNlohmannJsonDoes) {
  // The number list includes the limits of the 64-bit kinds: 18446744073709551615 is the largest
  // unsigned value, -9223372036854775808 the smallest signed one, and 9223372036854775808 fits
  // only unsigned.
  const char* texts[] = {
      R"({"zeta": 1, "alpha": {"b": [1, 2, {"y": null, "x": true}], "a": false}, "mid": "text"})",
      R"({"b": 1, "a": 2, "b": {"again": [3]}})",  // a repeated key keeps its last value, in key order
      R"({"dup": 1, "dup": 2, "dup": 3})",
      R"({"é": 1, "Z": 2, "a": 3, "": 4, "aa": 5})",  // byte order, as std::string compares
      R"([0, -1, 18446744073709551615, -9223372036854775808, 9223372036854775808, 1.5, -0.0, 1e300, 0.1, 2E-3])",
      R"(["", "tab\tquote\"slash\\", "\u00e9\ud83d\ude00", "plain é"])",
      R"({"empty object": {}, "empty list": [], "nested": [[[]], {"k": {}}]})",
      "// a comment first\n{ /* and one inside */ \"k\": [1, /* here too */ 2] }",
      R"("a lone string")",
      "42",
      "null",
  };
  for (const char* text : texts) {
    hd::JsonDocument doc;
    std::string error;
    ASSERT_EQ(doc.parse(text, 64, error), hd::JsonDocument::ParseResult::Parsed) << text << ": " << error;
    nlohmann::json expected = parsedByNlohmann(text);
    nlohmann::json got = doc.root().toJson();
    EXPECT_EQ(got, expected) << text;
    // Equality alone is too weak, because nlohmann treats 1 and 1.0 as equal; printed, they differ
    // as "1" and "1.0". The same goes for 0.0 and -0.0.
    EXPECT_EQ(got.dump(), expected.dump()) << text << " (number kinds and member order)";
  }
}

// Five members are written but four remain: the second "id" replaces the first, and the walk gives
// id, list, name, tag whatever the order in the text.
TEST(JsonDocument, LooksUpAndWalksMembersInKeyOrder) {
  hd::JsonDocument doc;
  std::string error;
  ASSERT_EQ(doc.parse(R"({"name": "Crate", "id": "c1", "tag": 3, "id": "c2", "list": [10, "x"]})", 64, error),
            hd::JsonDocument::ParseResult::Parsed);
  hd::JsonValue root = doc.root();
  std::vector<std::string> keys;
  for (auto [key, value] : root.members()) keys.emplace_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "list", "name", "tag"}));
  EXPECT_EQ(root.size(), 4u);
  EXPECT_EQ(root.member("id").string(), "c2");
  EXPECT_FALSE(root.member("missing")) << "a missing member is absent";
  // Asking an absent value for its kind is allowed, so lookups can be chained without a check at
  // each step.
  EXPECT_FALSE(root.member("missing").isString()) << "and an absent value is of no kind";
  EXPECT_FALSE(root.member("name").member("x")) << "a string has no members";
  hd::JsonValue list = root.member("list");
  ASSERT_TRUE(list.isArray());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].integer(), 10);
  EXPECT_EQ(list[1].string(), "x");
  // members() on a list gives an empty range, so a loop over it simply does nothing.
  EXPECT_EQ(list.members().begin(), list.members().end()) << "a list has no members";
}

TEST(JsonDocument, ParseErrorsAreNlohmannsOwnMessages) {
  const char* texts[] = {
      "{ \"scene\": \"Bad\",\n  \"objects\": [ { \"name\": \"A\",, } ] }",
      "{ \"objects\": [ }",
      "",
      "{\"a\": 1} trailing",
      "[1e400]",
      "{\"a\": /* never closed",
      "\"bad escape \\q\"",
  };
  for (const char* text : texts) {
    std::string expected;
    try {
      // The parsed value is dropped; the call is made for its exception. The handler takes the
      // base class because "[1e400]" throws out_of_range rather than parse_error.
      parsedByNlohmann(text);
    } catch (const nlohmann::json::exception& e) {  // an overflowing number is out_of_range
      expected = e.what();
    }
    // Still empty if nlohmann accepted the text, which would leave nothing to compare with.
    ASSERT_FALSE(expected.empty()) << text;
    hd::JsonDocument doc;
    std::string error;
    EXPECT_EQ(doc.parse(text, 64, error), hd::JsonDocument::ParseResult::Malformed) << text;
    EXPECT_EQ(error, expected) << text;
    EXPECT_FALSE(doc.root()) << "a failed parse leaves no document";
  }
}

TEST(JsonText, NestingTooDeepIsReportedAtItsPlaceWhereverTheTextBreaks) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // empty: parses
  };
  const std::string tooDeep = "nesting deeper than 3 levels at ";
  // The last case expects nlohmann's text without the bracketed exception name that what() puts in
  // front, unlike JsonDocument::parse, which keeps the whole message.
  const Case cases[] = {
      {"at the cap", "[[[1]]]", ""},
      {"one past the cap", "[[[[1]]]]", tooDeep + "line 1, column 4"},
      {"past the cap on a later line", "{\"a\":\n  [[\n{}]]}", tooDeep + "line 3, column 1"},
      {"brackets in strings and comments don't count", "[\"[[[[\", // [[[[\n /* [[[[ */ [[1]]]", ""},
      {"an escaped quote doesn't end the string", R"(["\"[[[[", [[2]]])", ""},
      {"too deep after a syntax error", "[1,, [[[[]]]]]", tooDeep + "line 1, column 8"},
      {"too deep before a syntax error", "[[[[]]]],,", tooDeep + "line 1, column 4"},
      {"a syntax error alone", "[[1,,]]", "parse error at line 1, column 5: syntax error while parsing value - unexpected ','; "
                                          "expected '[', '{', or a literal"},
  };
  for (const Case& c : cases) {
    hd::JsonDocument doc;
    std::string error;
    bool ok = hd::parseJsonText(c.text, 3, doc, error);
    // Success and an empty error must go together, so an empty `error` in a case also stands for a
    // true result.
    EXPECT_EQ(ok, c.error.empty()) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

}  // namespace
