/*
 * Follows a link from the game to the program that opens it. Application::openUrl judges the URL
 * against an AppConfig, passes the accepted form to its opener and logs the outcome; the fixture
 * puts in a recording opener, so nothing is launched and the tests can read what would have been
 * opened. SpawnUrlOpener is tested apart from that, with a small script as the program. The last
 * tests load and parse the configuration, whose host list and market base decide which links pass.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/services/app_config.h"
#include "platform/services/application.h"
#include "platform/text/log.h"
#include "platform/services/url_policy.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using hd::LogLevel;

// Fields are filled by position, so reordering the string members of AppConfig would still compile
// but change what each value means. Both hosts have to be listed because hosts are matched whole:
// allowing homeday.example does not allow its subdomains.
hd::AppConfig testConfig() {
  return {"com.homeday.game", {"homeday.example", "store.homeday.example"}, "https://store.homeday.example/apps/", "", "", ""};
}

// Gives each test one log with a memory sink, shared by all the applications it makes. Tests that
// build several in a loop and count lines must clear the sink themselves.
class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() { log.addSink(sink); }

  // Builds an application with a recording opener and points recorder at it. The raw pointer has
  // to be taken before the move, which leaves the unique_ptr empty.
  hd::Application makeApp(hd::AppConfig config = testConfig()) {
    auto opener = std::make_unique<hd::RecordingUrlOpener>();
    recorder = opener.get();
    return hd::Application(std::move(config), std::move(opener), log);
  }

  hd::Log log;
  std::shared_ptr<hd::MemoryLogSink> sink = std::make_shared<hd::MemoryLogSink>();
  // Not owned: the opener belongs to the application made last. It must be read while that
  // application is still in scope, and the next makeApp call replaces it.
  hd::RecordingUrlOpener* recorder = nullptr;
};

TEST_F(ApplicationTest, AllowedLinksOpenAsTheirCanonicalDesktopForm) {
  const struct {
    const char* url;
    const char* opened;
  } cases[] = {
      {"https://homeday.example", "https://homeday.example"},
      {"https://homeday.example/", "https://homeday.example/"},
      {"https://store.homeday.example/privacy?lang=en&v=2#top", "https://store.homeday.example/privacy?lang=en&v=2#top"},
      {"https://homeday.example/a%20b/(c)!*'~", "https://homeday.example/a%20b/(c)!*'~"},
      // Scheme and host are case-insensitive; the path is not.
      {"HTTPS://HomeDay.Example/Path", "https://homeday.example/Path"},
      {"market://details?id=com.homeday.game", "https://store.homeday.example/apps/details?id=com.homeday.game"},
      {"Market://details?id=com.homeday.game", "https://store.homeday.example/apps/details?id=com.homeday.game"},
      {"market://search?q=pub:Homeday%20Studio", "https://store.homeday.example/apps/search?q=pub:Homeday%20Studio"},
      {"market://details", "https://store.homeday.example/apps/details"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // A new application per case starts with an empty recorder, so the comparison with a single
    // link also shows that it was opened exactly once.
    auto app = makeApp();
    EXPECT_TRUE(app.openUrl(c.url));
    EXPECT_EQ(recorder->opened(), std::vector<std::string>{c.opened});
  }
}

TEST_F(ApplicationTest, EverythingElseIsRefusedWithTheReason) {
  const struct {
    const char* url;
    // A fragment looked for in the logged line, which also shows the URL. It should therefore be
    // text the URL does not contain: "host evil.example" tests the reason, while the bare host
    // name would match anyway.
    const char* reason;
  } cases[] = {
      {"", "empty"},
      {"http://homeday.example/", "scheme http:"},
      {"javascript:alert(1)", "scheme javascript:"},
      {"JavaScript://homeday.example/%0Aalert(1)", "scheme javascript:"},
      {"file:///etc/passwd", "scheme file:"},
      {"intent://details#Intent;end", "scheme intent:"},
      {"homeday.example/page", "no scheme"},
      {"//homeday.example/", "no scheme"},
      {"https://evil.example/", "host evil.example"},
      {"https://homeday.example.evil.example/", "host homeday.example.evil.example"},
      {"https://evil.example/homeday.example", "host evil.example"},
      {"https://evil.example#@homeday.example", "host evil.example"},
      {"https://evil.example?@homeday.example", "host evil.example"},
      {"https://homeday.example./", "host homeday.example."},
      {"https://sub.homeday.example/", "host sub.homeday.example"},
      {"https://homeday.example@evil.example/", "user info"},
      {"https://user:pw@homeday.example/", "user info"},
      {"https://evil.example\\@homeday.example/", "user info"},
      {"https://evil.example\\.homeday.example/", "in a host"},
      {"https://homeday.example%2F@evil.example/", "user info"},
      {"https://homeday.example:8443/", "port"},
      {"https://[::1]/", "in a host"},
      {"https:homeday.example", "followed by //"},
      {"https:/homeday.example", "followed by //"},
      {"https:///homeday.example", "no host"},
      {"https://homeday.example/a b", "spaces"},
      {" https://homeday.example/", "spaces"},
      {"https://homeday.example/\n", "control"},
      {"https://homeday.example/\t", "control"},
      {"https://homeday.example/\x7F", "control"},
      {"https://homeday.example/caf\xC3\xA9", "non-ASCII"},
      {"https://homeday.example/%zz", "'%'"},
      {"https://homeday.example/%4", "'%'"},
      {"https://homeday.example/\"onclick", "'\"'"},
      {"https://homeday.example/a\\b", "'\\'"},
      {"https://homeday.example/{x}", "'{'"},
      {"https://homeday.example/a#b#c", "'#'"},
      {"market:details?id=x", "followed by //"},
      {"market://", "needs an action"},
      {"market://Details?id=x", "needs an action"},
      {"market://details/../x", "followed by nothing or by a ?query"},
      {"market://details?id=x#frag", "'#'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto app = makeApp();
    // The sink belongs to the fixture and outlives each application, so without this the second
    // case would already find two lines.
    sink->clear();
    EXPECT_FALSE(app.openUrl(c.url));
    EXPECT_TRUE(recorder->opened().empty());
    auto lines = sink->lines();
    // An ASSERT, since the checks below read lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << lines[0].text;
  }
}

// A link is decided on up to the size cap; one byte more is refused unread, and its line shows only
// the link's start.
TEST_F(ApplicationTest, ALinkOverTheSizeCapIsRefusedInOneShortLine) {
  const std::string start = "https://homeday.example/?q=";
  // The prefix is 27 bytes, so with the limit of 8192 this adds 8165 letters and lands exactly on
  // the cap. The extra "a" further down makes 8193.
  const std::string atCap = start + std::string(hd::kMaxUrlBytes - start.size(), 'a');
  auto app = makeApp();
  EXPECT_TRUE(app.openUrl(atCap));
  sink->clear();
  EXPECT_FALSE(app.openUrl(atCap + "a"));
  // Both calls went to the same application, so the list shows that the longer link never reached
  // the opener.
  EXPECT_EQ(recorder->opened(), std::vector<std::string>{atCap});
  auto lines = sink->lines();
  ASSERT_EQ(lines.size(), 1u);
  // The excerpt is the first 64 bytes of the link followed by dots. The numbers are written out in
  // the expected text, so changing kMaxUrlBytes means changing them here too.
  EXPECT_EQ(lines[0].text, "Application.openUrl: refused " + atCap.substr(0, 64) +
                               "...: the URL is 8193 bytes, over the limit of 8192 bytes");
}

// Covers the three shapes a line can take: a link opened as given, a link opened under another
// address, which shows both forms, and a refusal with its reason. Openings are logged as Info and
// refusals as Warning.
TEST_F(ApplicationTest, EachRequestWritesOneLine) {
  auto app = makeApp();
  app.openUrl("https://homeday.example/help");
  app.openUrl("market://details?id=com.homeday.game");
  app.openUrl("https://evil.example/\nF99 I forged line");
  auto lines = sink->lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "Application.openUrl: opened https://homeday.example/help");
  EXPECT_EQ(lines[1].level, LogLevel::Info);
  EXPECT_EQ(lines[1].text,
            "Application.openUrl: opened market://details?id=com.homeday.game as "
            "https://store.homeday.example/apps/details?id=com.homeday.game");
  EXPECT_EQ(lines[2].level, LogLevel::Warning);
  // The refused URL is shown escaped, so it cannot forge a line of its own.
  EXPECT_EQ(lines[2].text,
            "Application.openUrl: refused https://evil.example/\\x0AF99 I forged line: spaces, control and non-ASCII "
            "characters are not allowed");
}

// A repeated link is recorded again and not merged with the first, and the refused one in the
// middle leaves no entry.
TEST_F(ApplicationTest, TheRecordingOpenerKeepsEveryOpenedLinkInOrder) {
  auto app = makeApp();
  app.openUrl("https://homeday.example/1");
  app.openUrl("http://homeday.example/refused");
  app.openUrl("market://details?id=a");
  app.openUrl("https://homeday.example/1");
  EXPECT_EQ(recorder->opened(), (std::vector<std::string>{"https://homeday.example/1", "https://store.homeday.example/apps/details?id=a",
                                                          "https://homeday.example/1"}));
}

TEST_F(ApplicationTest, MarketLinksGoWhereTheConfigSaysAndNowhereElse) {
  {
    hd::AppConfig config = testConfig();
    // A different host and a deeper path from the default, to show that the target comes from the
    // configuration and is not built in.
    config.marketWebBase = "https://homeday.example/store/apps/";
    auto app = makeApp(config);
    EXPECT_TRUE(app.openUrl("market://details?id=x"));
    EXPECT_EQ(recorder->opened(), std::vector<std::string>{"https://homeday.example/store/apps/details?id=x"});
  }
  // A base made in code that the loader would have refused is still refused at the call.
  for (const char* base : {"https://evil.example/", "https://homeday.example/apps", "market://", ""}) {
    SCOPED_TRACE(base);
    // The bases fail in different ways. The second one has an allowed host but no trailing slash,
    // so appending the action would run the two together as "appsdetails?id=x".
    hd::AppConfig config = testConfig();
    config.marketWebBase = base;
    auto app = makeApp(config);
    EXPECT_FALSE(app.openUrl("market://details?id=x"));
    EXPECT_TRUE(recorder->opened().empty());
  }
}

// Checks the values an application starts with before changing them. quit only raises a flag that
// the caller has to look at; the test carries on using the application after it.
TEST_F(ApplicationTest, QuitFrameRateAndSleepTimeoutAreKeptAsSet) {
  auto app = makeApp();
  EXPECT_EQ(app.identifier(), "com.homeday.game");
  EXPECT_FALSE(app.quitRequested());
  app.quit();
  EXPECT_TRUE(app.quitRequested());
  EXPECT_EQ(app.targetFrameRate(), hd::Application::kNoFrameRateCap);
  app.setTargetFrameRate(30);
  EXPECT_EQ(app.targetFrameRate(), 30);
  EXPECT_EQ(app.sleepTimeout(), hd::Application::kSystemSleepSetting);
  app.setSleepTimeout(hd::Application::kNeverSleep);
  // Compares with the number and not the constant, so the value of kNeverSleep itself is pinned.
  EXPECT_EQ(app.sleepTimeout(), -1);
}

// Uses a script in place of the system's opener; it writes down how many arguments it got and what
// they were. The URL contains characters a shell would split on or execute, so it can arrive
// whole, as a single argument, only if no shell has read it.
TEST(SpawnUrlOpener, PassesTheUrlAsOneArgumentWithoutAShell) {
  hd::test::TempDir dir;
  const fs::path script = dir / "fake-open";
  const fs::path out = dir / "args";
  {
    // The enclosing block closes the stream before the script is run. Until then its text may
    // still be buffered, and Linux refuses to execute a file that is open for writing.
    std::ofstream s(script);
    // Writes its argument count and arguments, then renames, so the test never reads a partial file.
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << out.string() << ".tmp\" && mv \"" << out.string() << ".tmp\" \""
      << out.string() << "\"\n";
  }
  // A file created through ofstream has no execute permission, and the script could not be started
  // without it.
  fs::permissions(script, fs::perms::owner_all);
  // Anything a shell would act on: spaces, quotes, substitutions, separators.
  const std::string url = "https://homeday.example/a b';$(touch pwned);`touch pwned2`|x&y";
  hd::SpawnUrlOpener opener(script.string());
  std::string error;
  ASSERT_TRUE(opener.open(url, error)) << error;

  // A successful open does not mean that the program has finished, so the test polls for its
  // output every 5 ms for up to ten seconds. If the file never appears, the text read below is
  // empty and the comparison fails instead of the test hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The leading 1 is the argument count. Had the URL been split at its space, the count would be
  // higher and the pieces would stand on separate lines.
  EXPECT_EQ(text, "1\n" + url + "\n");
  // A relative path, so this looks in the test's working directory; the next check looks in the
  // temporary one.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

// The failure has to come back from open itself, as false with the program's name in the error,
// and not merely happen later in a child process.
TEST(SpawnUrlOpener, AMissingProgramIsReportedAsAnError) {
  hd::SpawnUrlOpener opener("homeday-no-such-opener");
  std::string error;
  EXPECT_FALSE(opener.open("https://homeday.example/", error));
  EXPECT_NE(error.find("homeday-no-such-opener"), std::string::npos) << error;
}

TEST(AppConfig, TheShippedConfigLoadsAndItsStorePageIsAllowed) {
  hd::AppConfig config;
  std::string error;
  ASSERT_TRUE(hd::loadAppConfig(fs::path(HOMEDAY_SOURCE_DIR) / "content/config/app.json", config, error)) << error;
  EXPECT_EQ(config.identifier, "com.homeday.game");
  // Builds the store link from the identifier just loaded and asks checkUrl directly, so the
  // shipped identifier, hosts and market base are tested together without an opener.
  EXPECT_TRUE(hd::checkUrl("market://details?id=" + config.identifier, config).allowed);
}

// Each case breaks one thing in an otherwise valid configuration and expects an error naming the
// file and, where one is at fault, the key or array index. Unknown keys are errors too, so a
// misspelt "allowedHost" is reported and not ignored.
TEST(AppConfig, ABadFileIsReportedWithTheFileAndTheKey) {
  const std::string good_hosts = R"("allowedHosts": ["store.homeday.example"])";
  const std::string good_base = R"("marketWebBase": "https://store.homeday.example/apps/")";
  const std::string good_id = R"("identifier": "com.homeday.game")";
  // Joins members into a JSON object; leaving one out of the list is how the "missing" cases are
  // made. The text starts as "{", so a size above 1 means a member has already been written and a
  // comma is needed.
  auto obj = [](std::initializer_list<std::string> members) {
    std::string s = "{";
    for (auto& m : members) s += (s.size() > 1 ? ", " : "") + m;
    return s + "}";
  };
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"{ not json", "app.json: not valid JSON"},
      {"[]", "app.json: expected an object"},
      {obj({good_hosts, good_base}), "app.json: identifier: missing"},
      {obj({R"("identifier": 5)", good_hosts, good_base}), "app.json: identifier: expected a string, got number"},
      {obj({R"("identifier": "homeday")", good_hosts, good_base}), "app.json: identifier: \"homeday\" is not a reverse-domain"},
      {obj({R"("identifier": "com..game")", good_hosts, good_base}), "app.json: identifier:"},
      {obj({good_id, good_base}), "app.json: allowedHosts: missing"},
      {obj({good_id, R"("allowedHosts": "store.homeday.example")", good_base}), "app.json: allowedHosts: expected an array"},
      {obj({good_id, R"("allowedHosts": ["store.homeday.example", 3])", good_base}), "app.json: allowedHosts[1]: expected a string"},
      {obj({good_id, R"("allowedHosts": ["Store.Homeday.Example"])", good_base}), "app.json: allowedHosts[0]: \"Store.Homeday.Example\""},
      {obj({good_id, R"("allowedHosts": ["a b"])", good_base}), "app.json: allowedHosts[0]:"},
      {obj({good_id, good_hosts}), "app.json: marketWebBase: missing"},
      {obj({good_id, good_hosts, R"("marketWebBase": "http://store.homeday.example/apps/")"}), "app.json: marketWebBase: must start with https://"},
      {obj({good_id, good_hosts, R"("marketWebBase": "https://other.example/apps/")"}), "app.json: marketWebBase: \"https://other.example/apps/\" is not a URL the game may open: host other.example"},
      {obj({good_id, good_hosts, R"("marketWebBase": "https://STORE.homeday.example/apps/")"}), "app.json: marketWebBase: write the scheme and host in lower case"},
      {obj({good_id, good_hosts, R"("marketWebBase": "https://store.homeday.example/apps")"}), "app.json: marketWebBase: must end in '/'"},
      {obj({good_id, good_hosts, R"("marketWebBase": "https://store.homeday.example/?a=/")"}), "app.json: marketWebBase: must end in '/'"},
      {obj({good_id, good_hosts, good_base, R"("allowedHost": [])"}), "app.json: allowedHost: not a known key"},
      {obj({good_id, good_hosts, good_base, R"("firstScene": "")"}), "app.json: firstScene: expected the name of a scene"},
      {obj({good_id, good_hosts, good_base, R"("firstScene": 1)"}), "app.json: firstScene: expected the name of a scene"},
      {obj({good_id, good_hosts, good_base, R"("storeAccount": 7)"}), "app.json: storeAccount: expected a string, got number"},
      {obj({good_id, good_hosts, good_base, R"("storeAccount": "")"}), "app.json: storeAccount: \"\" is not an account name"},
      {obj({good_id, good_hosts, good_base, R"("storeAccount": "a&b=c")"}), "app.json: storeAccount: \"a&b=c\" is not an account name"},
      {obj({good_id, good_hosts, good_base, R"("storeAccount": " Studio")"}), "app.json: storeAccount:"},
      {obj({good_id, good_hosts, good_base, R"("webHost": "evil.example")"}), "app.json: webHost: \"evil.example\" is not one of allowedHosts"},
      {obj({good_id, good_hosts, good_base, R"("webHost": ["store.homeday.example"])"}), "app.json: webHost: expected a string, got array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    hd::AppConfig config;
    // A marker to detect writes. Many cases have a valid identifier and fail on a later key, so
    // finding the marker intact shows that the output is not filled in piece by piece as keys are
    // read.
    config.identifier = "untouched";
    std::string error;
    EXPECT_FALSE(hd::parseAppConfig(c.text, "content/config/app.json", config, error));
    EXPECT_TRUE(error.starts_with("content/config/app.json: ")) << error;
    // The expected text begins with "app.json:" while the path passed in is longer; it matches
    // because the path ends in that file name.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(config.identifier, "untouched");
  }
  hd::AppConfig config;
  std::string error;
  // storeAccount and webHost are optional: the three required members are enough for the parse to
  // succeed.
  EXPECT_TRUE(hd::parseAppConfig(obj({good_id, good_hosts, good_base}), "app.json", config, error)) << error;
  EXPECT_EQ(config.storeAccount, "");
  EXPECT_EQ(config.webHost, "");
  // Parses into the same config again, this time with both optional keys. The web host passes
  // because it is also in allowedHosts.
  EXPECT_TRUE(hd::parseAppConfig(obj({good_id, good_hosts, good_base, R"("storeAccount": "Homeday Studio")",
                                      R"("webHost": "store.homeday.example")"}),
                                 "app.json", config, error))
      << error;
  EXPECT_EQ(config.storeAccount, "Homeday Studio");
  EXPECT_EQ(config.webHost, "store.homeday.example");
}

// The whole message is compared, so it must hold the path exactly as given and a fixed wording,
// with no system error text added.
TEST(AppConfig, AMissingFileIsReportedByName) {
  hd::AppConfig config;
  std::string error;
  EXPECT_FALSE(hd::loadAppConfig("/nonexistent/homeday/app.json", config, error));
  EXPECT_EQ(error, "/nonexistent/homeday/app.json: cannot be read");
}

}  // namespace
