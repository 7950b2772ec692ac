// The score file: how phrases, parts, chord patterns, repeats and melodies expand into notes (in the
// order written, in seconds at the tempo), and one problem naming the place for each bad score.
#include "render/sound/score_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_fixture.h"

namespace {

using hd::Voice;

// One row of the expansion a score should give. Start and length are in seconds, so a row already
// has the tempo and the hold worked in. Rows are matched to notes by index, so their order is part
// of what is tested.
struct Expected {
  double start, length;
  int pitch;
  Voice voice;
  float gain, pan;
};

// One score combines the features so that their interplay shows: defaults reaching into parts,
// chords inside phrases, a list of values inside a repeat. A second score, loaded into the same
// book, then leaves out the optional fields to show their defaults.
TEST(ScoreBook, PhrasesPartsChordsRepeatsAndMelodiesExpandInTheOrderWritten) {
  hd::ScoreBook book;
  // 120 beats a minute: a beat is 0.5 s. Score-wide defaults: voice Bell, half of each note held.
  const auto problems = book.loadText(R"({"scores": [{
      "clip": "tune", "comment": "a test", "beatsPerMinute": 120, "loop": true, "peak": 0.4, "echoBeats": 1,
      "voice": "Bell", "hold": 0.5, "phraseBeats": 8,
      "parts": {
        "band": {"chords": [[48, 52, 55], {"beat": 6, "beats": 2, "pitches": [43, 47, 50]}], "barBeats": 4,
                 "notes": [{"chordTone": 0, "voice": "Bass"},
                           {"repeat": 2, "every": 1, "beats": 1, "pan": [-0.5, 0.5],
                            "notes": [{"chordTone": [1, 2], "plus": 12}]}]},
        "tune": {"melody": [[72, 1], [74, 0.5]], "gain": 0.5}},
      "phrases": [["band"], ["tune", "band"]],
      "notes": [{"beat": 1, "beats": 2, "pitch": 60, "voice": "Chime", "hold": 1}]}]})",
                                      "scores.json");
  // The message after << is evaluated only when the assertion fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(problems.empty()) << problems.front().text("scores.json");
  const hd::Score* score = book.find("tune");
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE(score->loop);
  EXPECT_FLOAT_EQ(score->peak, 0.4f);
  // One echo beat at 0.5 s a beat.
  EXPECT_DOUBLE_EQ(score->echoSeconds, 0.5);
  // Length is beats x hold x 0.5 s. The first bass note gives no beats and takes its chord's: a
  // 4-beat bar x 0.5 x 0.5 s = 1.0. Over the second chord, 2 beats give 0.5, and its start at beat
  // 6 is 3.0 s. Chord tones count from 0: tone 1 of 48, 52, 55 is 52, and "plus" 12 makes it 64.
  // The melody's second note starts a full beat after the first, at 4.5, because hold shortens the
  // sound and not the step. The last row sets hold 1, so 2 beats sound for 1.0 s.
  const std::vector<Expected> expected = {
      // Phrase 0, the band: over the first chord (beat 0, a 4-beat bar), its bass, then two steps of the
      // repeat, each its own chord tone an octave up and its own pan.
      {0.0, 1.0, 48, Voice::Bass, 1, 0},
      {0.0, 0.25, 64, Voice::Bell, 1, -0.5},
      {0.5, 0.25, 67, Voice::Bell, 1, 0.5},
      // Over the second chord, written with its own beat and length.
      {3.0, 0.5, 43, Voice::Bass, 1, 0},
      {3.0, 0.25, 59, Voice::Bell, 1, -0.5},
      {3.5, 0.25, 62, Voice::Bell, 1, 0.5},
      // Phrase 1 (beat 8): the melody, each note after the one before, then the band again.
      {4.0, 0.25, 72, Voice::Bell, 0.5, 0},
      {4.5, 0.125, 74, Voice::Bell, 0.5, 0},
      {4.0, 1.0, 48, Voice::Bass, 1, 0},
      {4.0, 0.25, 64, Voice::Bell, 1, -0.5},
      {4.5, 0.25, 67, Voice::Bell, 1, 0.5},
      {7.0, 0.5, 43, Voice::Bass, 1, 0},
      {7.0, 0.25, 59, Voice::Bell, 1, -0.5},
      {7.5, 0.25, 62, Voice::Bell, 1, 0.5},
      // The score's own notes come after its phrases.
      {0.5, 1.0, 60, Voice::Chime, 1, 0},
  };
  // Fatal on a mismatch, because the loop below indexes the score's notes by the length of the
  // expected list.
  ASSERT_EQ(score->notes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // Adds the row number to a failure, since the same checks run for each row.
    SCOPED_TRACE(i);
    const hd::Note& n = score->notes[i];
    EXPECT_DOUBLE_EQ(n.start, expected[i].start);
    EXPECT_DOUBLE_EQ(n.length, expected[i].length);
    EXPECT_EQ(n.pitch, expected[i].pitch);
    EXPECT_EQ(n.voice, expected[i].voice);
    EXPECT_FLOAT_EQ(n.gain, expected[i].gain);
    EXPECT_FLOAT_EQ(n.pan, expected[i].pan);
  }
  // Without a tempo a beat is a second; the defaults: no loop, peak 0.3, no echo, all of a note held.
  ASSERT_TRUE(book.loadText(R"({"scores": [{"clip": "tick", "notes": [{"beat": 0.25, "beats": 0.05, "pitch": 90,
                                                                          "voice": "Click"}]}]})",
                            "more.json")
                  .empty());
  // The second load adds to the book and does not replace it, as the list of clips at the end of
  // the test confirms.
  const hd::Score* tick = book.find("tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_FALSE(tick->loop);
  EXPECT_FLOAT_EQ(tick->peak, 0.3f);
  EXPECT_EQ(tick->echoSeconds, 0);
  // Exact comparison is meant here: at one second a beat and a full hold, the numbers written must
  // come through unchanged.
  EXPECT_EQ(tick->notes[0].start, 0.25);
  EXPECT_EQ(tick->notes[0].length, 0.05);
  EXPECT_EQ(book.clips(), (std::vector<std::string_view>{"tune", "tick"})) << "in the order read";
}

// Each bad score is one problem at the place written, and is left out; the score after it still loads.
TEST(ScoreBook, EachBadScoreIsOneProblemNamingThePlaceAndTheOthersLoad) {
  // Shared by the messages that list the voices. Whole lines are compared, so a voice added,
  // renamed or reordered must be changed here too.
  const std::string voices = R"("Bell", "Pluck", "Bass", "Pad", "Chime", "Click", "Shaker")";
  struct Case {
    // Pasted as one element of the "scores" list. It need not be an object: the first case is a
    // bare string.
    std::string score;
    std::string problem;  // the whole line, or its beginning when it ends in "..."
  };
  // The first problem found ends a score. The "tempo" case also has no notes, yet only the unknown
  // field is reported. Some limits depend on the surroundings: a chord of three pitches allows
  // chordTone 0 to 2, and pitch 120 plus 12 is refused as 132 although each number alone is
  // acceptable. The last case would expand to 200000 x 200000 notes, so it passes only if counting
  // stops during the expansion.
  const std::vector<Case> cases = {
      {R"("not a score")", R"(scores[0]: expected an object with "clip" and the score's "phrases" or "notes")"},
      {R"({"clip": ""})", "scores[0].clip: expected the name of the clip (a non-empty string)"},
      {R"({"clip": "x"})", R"(scores[0]: the score has no notes (give "phrases" of its "parts", or "notes"))"},
      {R"({"clip": "x", "tempo": 90})", R"(scores[0].tempo: unknown field; a score takes "clip", "comment", ...)"},
      {R"({"clip": "x", "peak": 0.8, "notes": []})", "scores[0].peak: expected a number above 0 and at most 0.5, got 0.8"},
      {R"({"clip": "x", "beatsPerMinute": 0})", "scores[0].beatsPerMinute: expected a number above 0, got 0"},
      {R"({"clip": "x", "notes": [{"beats": 1, "pitch": 60, "voice": "Flute"}]})",
       "scores[0].notes[0].voice: expected one of " + voices + R"(, got "Flute")"},
      // A default is named where it is written.
      {R"({"clip": "x", "voice": "Flute", "notes": [{"beats": 1, "pitch": 60}]})",
       "scores[0].voice: expected one of " + voices + R"(, got "Flute")"},
      {R"({"clip": "x", "notes": [{"beats": 1, "pitch": 60}]})",
       R"(scores[0].notes[0]: the note has no "voice" (one of )" + voices + ")"},
      {R"({"clip": "x", "notes": [{"pitch": 60, "voice": "Bell"}]})", R"(scores[0].notes[0]: the note has no length ("beats"))"},
      {R"({"clip": "x", "notes": [{"beats": 1, "pitch": 60, "chordTone": 1, "voice": "Bell"}]})",
       R"(scores[0].notes[0]: a note takes "pitch" or "chordTone", not both)"},
      {R"({"clip": "x", "notes": [{"beats": 1, "pitch": 60.5, "voice": "Bell"}]})",
       "scores[0].notes[0].pitch: expected a whole number from 0 to 127, got 60.5"},
      {R"({"clip": "x", "notes": [{"beats": 1, "pitch": 120, "plus": 12, "voice": "Bell"}]})",
       "scores[0].notes[0].plus: the note's pitch 132 is outside 0-127"},
      {R"({"clip": "x", "notes": [{"beats": 1, "pitch": 60, "voice": "Bell", "pan": 2}]})",
       "scores[0].notes[0].pan: expected a number from -1 to 1, got 2"},
      {R"({"clip": "x", "notes": [{"beats": 1, "chordTone": 0, "voice": "Bell"}]})",
       R"(scores[0].notes[0].chordTone: "chordTone" names a note of the chord, and no "chords" are around it)"},
      {R"({"clip": "x", "notes": [{"chords": [[48, 52, 55]], "barBeats": 4, "notes": [{"chordTone": 3, "voice": "Bass"}]}]})",
       "scores[0].notes[0].notes[0].chordTone: expected a whole number from 0 to 2, got 3"},
      {R"({"clip": "x", "notes": [{"chords": [[48, 52, 55]], "notes": []}]})",
       R"(scores[0].notes[0].chords[0]: a chord written as a list of pitches lasts a bar: the pattern needs "barBeats")"},
      {R"({"clip": "x", "notes": [{"beats": 1, "pitch": 60, "voice": "Bell", "gain": [0.5, 0.6]}]})",
       R"(scores[0].notes[0].gain: a list of values needs a "repeat" around it (one value a step))"},
      {R"({"clip": "x", "notes": [{"repeat": 2, "notes": []}]})",
       R"(scores[0].notes[0]: a group that repeats needs "every" (the beats from one repeat to the next))"},
      {R"({"clip": "x", "notes": [{"voice": "Bell", "melody": [[72, 1], [74]]}]})",
       "scores[0].notes[0].melody[1]: expected [pitch, beats], got [74]"},
      {R"({"clip": "x", "notes": [{"voice": "Bell"}]})",
       R"(scores[0].notes[0]: expected a note (with "pitch" or "chordTone"), a group ("notes"), a "melody" or "chords")"},
      {R"({"clip": "x", "parts": {"band": {"beats": 1, "pitch": 60, "voice": "Bell"}}, "phrases": [["band", "tune"]]})",
       R"(scores[0].phrases[0][1]: no part "tune" in the score's "parts" ('band'))"},
      {R"({"clip": "x", "parts": {"band": {"beats": 1, "pitch": 60, "voice": "Bell"}}, "phrases": [["band"], ["band"]]})",
       R"(scores[0]: a score of more than one phrase needs "phraseBeats" (the length of a phrase))"},
      // A runaway repeat ends at a bound instead of filling the memory.
      {R"({"clip": "x", "notes": [{"repeat": 200000, "every": 1, "notes": [{"repeat": 200000, "every": 1,
                                   "notes": [{"beats": 1, "pitch": 60, "voice": "Bell"}]}]}]})",
       "scores[0]: expands to more than 200000 notes, repeats and parts (at scores[0].notes[0].notes[0].notes[0])"},
  };
  // Placed after the bad score in each text, so it loads only if reading goes on past the problem.
  const std::string good = R"({"clip": "good", "notes": [{"beats": 1, "pitch": 60, "voice": "Bell"}]})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    // A fresh book for each case, so that a "good" left from an earlier case cannot satisfy the
    // check on clips or count as a duplicate.
    hd::ScoreBook book;
    // The bad score comes first, which is why the expected places begin with scores[0].
    const auto problems = book.loadText(R"({"scores": [)" + c.score + ", " + good + "]}", "scores.json");
    ASSERT_EQ(problems.size(), 1u);
    // The file name in the line is the one given to text(), not the one given to loadText(): the
    // two differ here on purpose.
    const std::string text = problems[0].text("audio/scores.json");
    // Cutting the three dots leaves the start of the message, so the rest of the list of fields
    // can change without breaking this test.
    if (c.problem.ends_with("..."))
      EXPECT_TRUE(text.starts_with("audio/scores.json: " + c.problem.substr(0, c.problem.size() - 3))) << text;
    else
      EXPECT_EQ(text, "audio/scores.json: " + c.problem);
    EXPECT_EQ(book.clips(), (std::vector<std::string_view>{"good"}));
  }
  // The same clip twice in one text: the problem is placed at the second, scores[1].
  hd::ScoreBook twice;
  const auto problems = twice.loadText(R"({"scores": [)" + good + ", " + good + "]}", "scores.json");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].text("s"), "s: scores[1].clip: a score for 'good' is already loaded");
}

// A missing file is normal and gives no problem, while a path that exists but cannot be read,
// broken JSON and JSON of the wrong shape give one each. One book serves all the steps.
TEST(ScoreBook, AFileThatIsMissingUnreadableOrNoScoreFile) {
  scenetest::TempContent content;
  hd::ScoreBook book;
  // Must run before the write below, which makes this path exist.
  EXPECT_TRUE(book.loadFile((content.root() / "audio" / "scores.json").string()).empty())
      << "a content folder without music has no scores, and nothing is wrong";
  EXPECT_TRUE(book.clips().empty());
  // Writing a file beneath scores.json turns that name into a folder, so the path exists but
  // cannot be read as a file.
  content.write("audio/scores.json/inside", "a folder where the file should be");
  const std::string folder = (content.root() / "audio" / "scores.json").string();
  auto problems = book.loadFile(folder);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].text(folder), folder + ": cannot be read");

  problems = book.loadText(R"({"scores": [)", "scores.json");
  ASSERT_EQ(problems.size(), 1u);
  // Broken JSON has no place in a score to name, so the field stays empty and the line holds just
  // the file name and the message.
  EXPECT_EQ(problems[0].field, "");
  // The text is 12 characters long, so the parser meets its end at column 13. Only the beginning
  // is compared, leaving the parser's further wording open.
  EXPECT_TRUE(problems[0].text("scores.json").starts_with("scores.json: not valid JSON: parse error at line 1, column 13"))
      << problems[0].text("scores.json");
  // Valid JSON, but the list stands at the top instead of under "scores".
  problems = book.loadText(R"([{"clip": "x"}])", "scores.json");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].text("scores.json"), R"(scores.json: expected an object with a "scores" list)");
  // None of the failed loads left a score behind.
  EXPECT_TRUE(book.clips().empty());
}

}  // namespace
