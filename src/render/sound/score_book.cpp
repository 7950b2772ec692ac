/*
 * Turns a JSON document of scores into the timed notes that synthesiseClip plays, and keeps them
 * by clip name. loadText hands each entry to readScore, which checks the score's own fields and
 * drives a ScoreReader. The reader recurses through item(): groups, melodies and chord patterns
 * narrow a Context until note() appends a Note, where beats become seconds. Context and Placed
 * point into the parsed document and the callers' place strings, so both must outlive the
 * expansion. A mistake is thrown as a Problem and caught per entry, so one bad score is reported
 * while the others still load.
 */
#include "render/sound/score_book.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/scene/settings_json.h"
#include "render/sound/clip_synthesiser.h"

namespace hd {
namespace {

using Json = nlohmann::json;

// Names match exactly, capitals included. A Voice missing from this table cannot be chosen in a
// score file, and error messages list the names in this order.
constexpr std::array<std::pair<const char*, Voice>, 7> kVoices{{{"Bell", Voice::Bell},
                                                                {"Pluck", Voice::Pluck},
                                                                {"Bass", Voice::Bass},
                                                                {"Pad", Voice::Pad},
                                                                {"Chime", Voice::Chime},
                                                                {"Click", Voice::Click},
                                                                {"Shaker", Voice::Shaker}}};

// What a score, a part or a group passes down to the notes inside it, unless they say otherwise.
constexpr std::array<const char*, 6> kNoteDefaults{"voice", "gain", "pan", "hold", "beats", "plus"};

// The separator goes in front of each name but the first, told by `out` still being empty: "Bell",
// "Pluck", and so on.
std::string voiceNames() {
  std::string out;
  for (auto& [name, voice] : kVoices) out += fmt::format("{}\"{}\"", out.empty() ? "" : ", ", name);
  return out;
}

// "\"a\", \"b\"", and the note defaults after them when `withDefaults`.
std::string keyList(std::initializer_list<const char*> keys, bool withDefaults) {
  std::string out;
  for (const char* key : keys) out += fmt::format("{}\"{}\"", out.empty() ? "" : ", ", key);
  if (withDefaults)
    for (const char* key : kNoteDefaults) out += fmt::format(", \"{}\"", key);
  return out;
}

// The first problem in a score ends its reading.
struct Problem {
  // The dotted path from the root of the file, built up by member() and element(), such as
  // scores[2].notes[0].gain.
  std::string field;
  std::string message;
};

// Marked as not returning so that callers can go on to use what they have just checked. loadText
// catches what is thrown here.
[[noreturn]] void fail(std::string field, std::string message) { throw Problem{std::move(field), std::move(message)}; }

std::string member(const std::string& place, std::string_view key) { return fmt::format("{}.{}", place, key); }
std::string element(const std::string& place, size_t i) { return fmt::format("{}[{}]", place, i); }

// Refuses any key of `j` not in `allowed` (nor a note default when `defaults` is set).
void onlyKeys(const Json& j, const std::string& place, std::initializer_list<const char*> allowed, bool defaults,
              std::string_view what) {
  for (auto& [key, value] : j.items()) {
    // The key is captured under a new name because some compilers refuse to capture a structured
    // binding directly.
    const auto is = [&name = key](const char* k) { return name == k; };
    if (std::any_of(allowed.begin(), allowed.end(), is)) continue;
    if (defaults && std::any_of(kNoteDefaults.begin(), kNoteDefaults.end(), is)) continue;
    fail(member(place, key), fmt::format("unknown field; {} takes {}", what, keyList(allowed, defaults)));
  }
}

// A place in the file, made into text only for a problem: `base`, or its member `key`.
struct Where {
  // Not owned: the string must outlive this Where. A temporary will do only when the Where is used
  // up within the same full expression, as in at(element(...)) passed straight to whole().
  const std::string* base = nullptr;
  const char* key = nullptr;
  std::string text() const { return key ? member(*base, key) : *base; }
};
Where at(const std::string& base, const char* key = nullptr) { return {&base, key}; }

[[noreturn]] void fail(const Where& where, std::string message) { fail(where.text(), std::move(message)); }

double number(const Json& j, const Where& where) {
  if (!j.is_number()) fail(where, fmt::format("expected a number, got {}", j.dump()));
  return j.get<double>();
}
double positive(const Json& j, const Where& where) {
  const double v = number(j, where);
  // Written as a negated comparison so that a NaN is refused too; infinity is caught by isfinite.
  if (!(v > 0) || !std::isfinite(v)) fail(where, fmt::format("expected a number above 0, got {}", j.dump()));
  return v;
}
double notNegative(const Json& j, const Where& where) {
  const double v = number(j, where);
  if (!(v >= 0) || !std::isfinite(v)) fail(where, fmt::format("expected a number of 0 or more, got {}", j.dump()));
  return v;
}
int whole(const Json& j, const Where& where, int lowest, int highest) {
  // The JSON type decides, not the value: 4 is accepted and 4.0 is refused. The limits are
  // compared as int64_t, before the cast to int could cut the number short.
  if (!j.is_number_integer() || j.get<int64_t>() < lowest || j.get<int64_t>() > highest)
    fail(where, fmt::format("expected a whole number from {} to {}, got {}", lowest, highest, j.dump()));
  return static_cast<int>(j.get<int64_t>());
}

// A value of the file and where it is written, for problems found where it is used.
struct Placed {
  const Json* value = nullptr;
  Where where;
  // Lets a lookup be tested where it is made, as in `if (Placed p = field(...))`. False means the
  // field was given neither by the item nor by anything around it.
  explicit operator bool() const { return value != nullptr; }
};

// The key's slot in kNoteDefaults and in Context::defaults, or kNoteDefaults.size() for a key that
// is not passed down, which field() relies on to tell the two kinds apart.
size_t defaultIndex(std::string_view key) {
  return static_cast<size_t>(std::find(kNoteDefaults.begin(), kNoteDefaults.end(), key) - kNoteDefaults.begin());
}

// What an item is expanded in. Its places point into the callers' frames, which outlive it.
struct Context {
  // Slots follow the order of kNoteDefaults. An empty Placed means that nothing around the item
  // gives that default.
  std::array<Placed, kNoteDefaults.size()> defaults;  // the note defaults passed down, each one value
  double beat = 0;                                    // where the item's beat 0 is, in beats from the clip's start
  const std::vector<int>* chord = nullptr;             // inside a chord pattern: the chord's pitches, lowest first
  std::optional<size_t> step;                          // inside a repeat: its step
};

// Expands a score's items into notes, in the order written.
class ScoreReader {
 public:
  // Both `out` and `scorePlace` are kept by reference and must outlive the reader. Use one reader
  // for each score, since the item count runs on over its whole life.
  ScoreReader(Score& out, double beatSeconds, const std::string& scorePlace)
      : out_(out), beatSeconds_(beatSeconds), scorePlace_(scorePlace) {}

  // A list written for a field gives one value a step of the innermost repeat around it (the repeat
  // it is written on included): element step % size.
  static const Json& stepValue(const Json& j, const Where& where, std::optional<size_t> step) {
    // A single value holds for every step and needs no repeat around it.
    if (!j.is_array()) return j;
    if (!step) fail(where, "a list of values needs a \"repeat\" around it (one value a step)");
    if (j.empty()) fail(where, "expected a value, or a list of values for the steps of its repeat");
    // A list shorter than the repeat starts over: with three values, step 4 takes index 4 % 3 = 1.
    // The empty list is refused above, as it would make this a division by zero.
    return j[*step % j.size()];
  }

  // `inner` with the note defaults `j` (written at `place`) gives, lists taken at `step`.
  static void passDown(const Json& j, const std::string& place, Context& inner, std::optional<size_t> step) {
    for (size_t i = 0; i < kNoteDefaults.size(); ++i)
      if (auto it = j.find(kNoteDefaults[i]); it != j.end()) {
        // The stored Where keeps a pointer to `place`, so the caller's string has to live as long
        // as `inner`. A key that is absent leaves the slot as inherited.
        const Where where = at(place, kNoteDefaults[i]);
        inner.defaults[i] = {&stepValue(*it, where, step), where};
      }
  }

  // Expands one item of whatever kind, choosing by the keys it has. "chords" is tested before
  // "notes" because a chord pattern has both, and group() would refuse its "chords" as an unknown
  // field. Mixed kinds, such as "melody" with "notes", are refused by onlyKeys in the chosen
  // method.
  void item(const Json& j, const std::string& place, const Context& ctx) {
    count(place);
    if (!j.is_object())
      fail(place, "expected a note (with \"pitch\" or \"chordTone\"), a group (\"notes\"), a \"melody\" or \"chords\"");
    // The item's own offset, added to the context's beat further down. It is read as a plain
    // number, so a list of values for the steps is refused here.
    const double beat = j.contains("beat") ? notNegative(j["beat"], at(place, "beat")) : 0.0;
    if (j.contains("chords"))
      chords(j, place, ctx, beat);
    else if (j.contains("melody"))
      melody(j, place, ctx, beat);
    else if (j.contains("notes"))
      group(j, place, ctx, beat);
    else if (j.contains("pitch") || j.contains("chordTone"))
      note(j, place, ctx, ctx.beat + beat, std::nullopt);
    else
      fail(place, "expected a note (with \"pitch\" or \"chordTone\"), a group (\"notes\"), a \"melody\" or \"chords\"");
  }

  void items(const Json& list, const std::string& place, const Context& ctx) {
    if (!list.is_array()) fail(place, "expected a list of notes, groups, melodies or chords");
    for (size_t i = 0; i < list.size(); ++i) item(list[i], element(place, i), ctx);
  }

 private:
  void count(const std::string& place) {
    // Counts what is expanded, not what is written, since nested repeats multiply: one note in a
    // group of 100 repeats inside another of 100 counts 1 + 100 + 10,000 items. Exactly kMaxItems
    // still passes. The problem is placed on the score, with the item that went over named in the
    // message.
    if (++items_ > ScoreBook::kMaxItems)
      fail(scorePlace_, fmt::format("expands to more than {} notes, repeats and parts (at {})", ScoreBook::kMaxItems, place));
  }

  // A field of a note: its own (a list taken at the step of its repeat), else what is passed down.
  static Placed field(const Json& j, const std::string& place, const Context& ctx, const char* key) {
    // The note's own value wins over a default. Its list is taken at the step of the innermost
    // repeat, while a default was already reduced to one value by passDown.
    if (auto it = j.find(key); it != j.end()) {
      const Where where = at(place, key);
      return {&stepValue(*it, where, ctx.step), where};
    }
    if (size_t i = defaultIndex(key); i < kNoteDefaults.size()) return ctx.defaults[i];
    // Keys such as "pitch" and "chordTone" are not inherited, so without one of its own the note
    // has none.
    return {};
  }

  // One note at `beat` (in beats from the clip's start); a melody gives its pitch and length.
  void note(const Json& j, const std::string& place, const Context& ctx, double beat,
            std::optional<std::pair<int, double>> melodyNote) {
    // A melody's pair was checked by melody() and has no keys of its own, so the checks on fields
    // apply only to a written note.
    if (!melodyNote) {
      onlyKeys(j, place, {"beat", "pitch", "chordTone"}, true, "a note");
      if (j.contains("pitch") && j.contains("chordTone"))
        fail(place, "a note takes \"pitch\" or \"chordTone\", not both");
    }
    int pitch = 0;
    if (melodyNote) {
      pitch = melodyNote->first;
    } else if (Placed p = field(j, place, ctx, "pitch")) {
      pitch = whole(*p.value, p.where, 0, 127);
    } else {
      const Placed tone = field(j, place, ctx, "chordTone");
      // Tested before the chord is used below. `tone` has a value here, because item() sends on
      // only notes with "pitch" or "chordTone".
      if (!ctx.chord) fail(tone.where, "\"chordTone\" names a note of the chord, and no \"chords\" are around it");
      // At least 0, since chords() refuses an empty chord. A chord of three pitches takes tones 0
      // to 2.
      const int last = static_cast<int>(ctx.chord->size()) - 1;
      pitch = (*ctx.chord)[static_cast<size_t>(whole(*tone.value, tone.where, 0, last))];
    }
    Where pitchWhere = at(place);
    if (Placed plus = field(j, place, ctx, "plus")) {
      // Shifts the pitch in semitones, whether it came from "pitch", a chord or a melody: 60 with
      // -12 gives 48.
      pitch += whole(*plus.value, plus.where, -127, 127);
      pitchWhere = plus.where;
    }
    // Checked after the shift, as two valid numbers can still add up to a bad one: 120 + 12 = 132.
    // The problem points at "plus" when there is one, wherever it was passed down from.
    if (pitch < 0 || pitch > 127) fail(pitchWhere, fmt::format("the note's pitch {} is outside 0-127", pitch));

    Note n;
    n.pitch = pitch;
    const Placed voice = field(j, place, ctx, "voice");
    if (!voice) fail(place, fmt::format("the note has no \"voice\" (one of {})", voiceNames()));
    // A value that is not a string equals none of the names, so it ends in the same message as an
    // unknown name.
    const auto found = std::find_if(kVoices.begin(), kVoices.end(), [&](auto& v) { return *voice.value == v.first; });
    if (found == kVoices.end()) fail(voice.where, fmt::format("expected one of {}, got {}", voiceNames(), voice.value->dump()));
    n.voice = found->second;

    double beats = 0;
    if (melodyNote) {
      beats = melodyNote->second;
    } else {
      const Placed length = field(j, place, ctx, "beats");
      if (!length) fail(place, "the note has no length (\"beats\")");
      beats = positive(*length.value, length.where);
    }
    double hold = 1.0;
    if (Placed h = field(j, place, ctx, "hold")) hold = positive(*h.value, h.where);
    if (Placed g = field(j, place, ctx, "gain")) n.gain = static_cast<float>(notNegative(*g.value, g.where));
    if (Placed p = field(j, place, ctx, "pan")) {
      const double pan = number(*p.value, p.where);
      if (!(pan >= -1 && pan <= 1)) fail(p.where, fmt::format("expected a number from -1 to 1, got {}", p.value->dump()));
      n.pan = static_cast<float>(pan);
    }
    n.start = beat * beatSeconds_;
    // At 120 beats a minute a beat is 0.5 s, so 2 beats with a hold of 0.5 sound for 0.5 s. The
    // hold moves no later note: melodies and repeats advance by beats alone.
    n.length = beats * beatSeconds_ * hold;  // it sounds `hold` of its beats, so repeated notes stay apart
    out_.notes.push_back(n);
  }

  // {"repeat": N, "every": B, "notes": [...]}: the notes N times, B beats apart.
  void group(const Json& j, const std::string& place, const Context& ctx, double beat) {
    onlyKeys(j, place, {"beat", "notes", "repeat", "every"}, true, "a group");
    const int repeat =
        j.contains("repeat") ? whole(j["repeat"], at(place, "repeat"), 1, static_cast<int>(ScoreBook::kMaxItems)) : 1;
    // Stays 0 for a group played once, where k * every is 0 whatever it is.
    double every = 0;
    if (j.contains("every"))
      every = positive(j["every"], at(place, "every"));
    else if (repeat > 1)
      fail(place, "a group that repeats needs \"every\" (the beats from one repeat to the next)");
    const std::string notesPlace = member(place, "notes");
    for (int k = 0; k < repeat; ++k) {
      // A fresh copy for each repeat, so nothing set for one step reaches the next or the caller.
      Context inner = ctx;
      // Multiplied out rather than summed up, so rounding does not build up over many repeats. A
      // group at beat 8 with "every" 2 and "repeat" 4 starts at 8, 10, 12 and 14.
      inner.beat = ctx.beat + beat + k * every;
      // Even "repeat": 1 makes a step, 0, and so allows lists. A group without "repeat" leaves the
      // step of the repeat around it in force.
      if (j.contains("repeat")) inner.step = static_cast<size_t>(k);
      // Must follow the line that sets the step, so that lists written on the group itself follow
      // its own repeat: "gain": [1, 0.5] over four repeats gives 1, 0.5, 1, 0.5.
      passDown(j, place, inner, inner.step);
      items(j["notes"], notesPlace, inner);
    }
  }

  // {"melody": [[pitch, beats], ...]}: each note after the one before.
  void melody(const Json& j, const std::string& place, const Context& ctx, double beat) {
    onlyKeys(j, place, {"beat", "melody"}, true, "a melody");
    // Stands in for a written note: field() finds nothing in it, so voice, gain, pan, hold and
    // plus all come from the defaults passed down.
    static const Json kNothing = Json::object();
    const Json& list = j["melody"];
    const std::string listPlace = member(place, "melody");
    if (!list.is_array()) fail(listPlace, "expected a list of [pitch, beats] pairs");
    Context inner = ctx;
    // A melody is no repeat, so a list written on it takes the step of the repeat around it, and
    // one value serves all its notes.
    passDown(j, place, inner, ctx.step);
    double cursor = ctx.beat + beat;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string notePlace = element(listPlace, i);
      count(notePlace);
      const Json& pair = list[i];
      if (!pair.is_array() || pair.size() != 2)
        fail(notePlace, fmt::format("expected [pitch, beats], got {}", pair.dump()));
      const int pitch = whole(pair[0], at(notePlace), 0, 127);
      const double beats = positive(pair[1], at(notePlace));
      note(kNothing, notePlace, inner, cursor, std::make_pair(pitch, beats));
      // With [[60, 1], [62, 0.5], [64, 2]] from beat 4, the notes start at beats 4, 5 and 5.5.
      cursor += beats;
    }
  }

  // {"chords": [...], "barBeats": B, "notes": [...]}: the notes over each chord in turn, at the chord's
  // beat; a chord's length is their default "beats".
  void chords(const Json& j, const std::string& place, const Context& ctx, double beat) {
    onlyKeys(j, place, {"beat", "chords", "barBeats", "notes"}, true, "a chord pattern");
    const Json& list = j["chords"];
    const std::string listPlace = member(place, "chords");
    // An empty list is refused here, whereas an empty melody simply adds no notes.
    if (!list.is_array() || list.empty()) fail(listPlace, "expected a list of chords");
    if (!j.contains("notes")) fail(place, "a chord pattern needs \"notes\" (what is played over each chord)");
    const std::string notesPlace = member(place, "notes");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string chordPlace = element(listPlace, i);
      const Json& c = list[i];
      double chordBeat = 0;
      Placed chordBeats;  // the chord's length, where it is written
      const Json* pitches = &c;
      std::string pitchesPlace = chordPlace;
      if (c.is_object()) {
        onlyKeys(c, chordPlace, {"beat", "beats", "pitches"}, false, "a chord");
        if (!c.contains("pitches") || !c.contains("beats"))
          fail(chordPlace, "a chord written as an object needs \"pitches\" and \"beats\"");
        chordBeat = c.contains("beat") ? notNegative(c["beat"], at(chordPlace, "beat")) : 0.0;
        chordBeats = {&c["beats"], at(chordPlace, "beats")};
        // Called only for its check: a bad length is reported at the chord even if every note over
        // it has its own "beats".
        positive(c["beats"], chordBeats.where);
        pitches = &c["pitches"];
        pitchesPlace = member(chordPlace, "pitches");
      } else {
        if (!j.contains("barBeats"))
          fail(chordPlace, "a chord written as a list of pitches lasts a bar: the pattern needs \"barBeats\"");
        chordBeats = {&j["barBeats"], at(place, "barBeats")};
        // The place in the list sets the start: with "barBeats" 4, the third chord starts at beat
        // 8 of the pattern. A chord written as an object gives its own "beat" instead, or starts
        // at 0.
        chordBeat = static_cast<double>(i) * positive(j["barBeats"], chordBeats.where);
      }
      if (!pitches->is_array() || pitches->empty()) fail(pitchesPlace, "expected a list of pitches, lowest first");
      std::vector<int> chord;
      // Kept in the order written, which "chordTone" indexes from 0: tone 2 of [48, 52, 55] is 55.
      for (size_t p = 0; p < pitches->size(); ++p) chord.push_back(whole((*pitches)[p], at(element(pitchesPlace, p)), 0, 127));
      Context inner = ctx;
      inner.beat = ctx.beat + beat + chordBeat;
      // Points at this iteration's vector, which lives until items() below has returned. An inner
      // chord pattern replaces the outer chord for its own notes.
      inner.chord = &chord;
      passDown(j, place, inner, ctx.step);
      // Set after passDown, so the chord's length takes the place of any "beats" from further out.
      // A note or group inside the pattern can still give its own.
      inner.defaults[defaultIndex("beats")] = chordBeats;
      items(j["notes"], notesPlace, inner);
    }
  }

  Score& out_;
  double beatSeconds_;
  const std::string& scorePlace_;
  size_t items_ = 0;
};

// One entry of "scores": its clip name and score, or the first problem in it.
std::pair<std::string, Score> readScore(const Json& j, const std::string& place) {
  if (!j.is_object()) fail(place, "expected an object with \"clip\" and the score's \"phrases\" or \"notes\"");
  onlyKeys(j, place,
           {"clip", "comment", "beatsPerMinute", "loop", "peak", "echoBeats", "parts", "phraseBeats", "phrases", "notes"},
           true, "a score");
  if (j.contains("comment") && !j["comment"].is_string())
    fail(member(place, "comment"), fmt::format("expected a text, got {}", j["comment"].dump()));
  const auto clip = j.find("clip");
  if (clip == j.end() || !clip->is_string() || clip->get_ref<const std::string&>().empty())
    fail(member(place, "clip"), "expected the name of the clip (a non-empty string)");
  Score score;
  // The default of 60 makes a beat one second, so a score without a tempo can be written in
  // seconds.
  const double beatsPerMinute = j.contains("beatsPerMinute") ? positive(j["beatsPerMinute"], at(place, "beatsPerMinute")) : 60.0;
  const double beatSeconds = 60.0 / beatsPerMinute;
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) fail(member(place, "loop"), fmt::format("expected true or false, got {}", j["loop"].dump()));
    score.loop = j["loop"].get<bool>();
  }
  if (j.contains("peak")) {
    const double peak = number(j["peak"], at(place, "peak"));
    // The limit itself is allowed. A higher peak is refused rather than lowered, which keeps the
    // promise made at kSynthPeak.
    if (!(peak > 0 && peak <= kSynthPeak))
      fail(member(place, "peak"), fmt::format("expected a number above 0 and at most {}, got {}", kSynthPeak, j["peak"].dump()));
    score.peak = static_cast<float>(peak);
  }
  if (j.contains("echoBeats")) score.echoSeconds = notNegative(j["echoBeats"], at(place, "echoBeats")) * beatSeconds;

  ScoreReader reader(score, beatSeconds, place);
  Context top;
  // No repeat is around the whole score, so a list of values among its defaults is refused.
  ScoreReader::passDown(j, place, top, std::nullopt);
  // A local copy, or an empty object so that the lookup below needs no special case. Placed values
  // point into it during the expansion, so it has to stay in scope until the last phrase is read.
  const Json parts = j.contains("parts") ? j["parts"] : Json::object();
  if (!parts.is_object()) fail(member(place, "parts"), "expected an object of named parts");
  if (j.contains("phrases")) {
    const Json& phrases = j["phrases"];
    const std::string phrasesPlace = member(place, "phrases");
    if (!phrases.is_array()) fail(phrasesPlace, "expected a list of phrases, each a list of part names");
    double phraseBeats = 0;
    if (j.contains("phraseBeats"))
      phraseBeats = positive(j["phraseBeats"], at(place, "phraseBeats"));
    else if (phrases.size() > 1)
      fail(place, "a score of more than one phrase needs \"phraseBeats\" (the length of a phrase)");
    for (size_t i = 0; i < phrases.size(); ++i) {
      const std::string phrasePlace = element(phrasesPlace, i);
      if (!phrases[i].is_array()) fail(phrasePlace, "expected a list of part names");
      for (size_t p = 0; p < phrases[i].size(); ++p) {
        const Json& name = phrases[i][p];
        // A name that is not a string is treated as a part that does not exist, so both get the
        // message that lists the known parts.
        const auto part = name.is_string() ? parts.find(name.get_ref<const std::string&>()) : parts.end();
        if (part == parts.end()) {
          std::string names;
          for (auto& [key, value] : parts.items()) names += fmt::format("{}'{}'", names.empty() ? "" : ", ", key);
          fail(element(phrasePlace, p), fmt::format("no part {} in the score's \"parts\" ({})", name.dump(),
                                                    names.empty() ? "there are none" : names));
        }
        Context phrase = top;
        // The parts of a phrase start together: with "phraseBeats" 16, those of the third phrase
        // start at beat 32. A part named in several phrases is expanded, and counted, anew for
        // each.
        phrase.beat = static_cast<double>(i) * phraseBeats;
        reader.item(*part, member(member(place, "parts"), part.key()), phrase);
      }
    }
  }
  // These notes count from the clip's start, not from the last phrase, and come after the phrases'
  // notes in the mixing order.
  if (j.contains("notes")) reader.items(j["notes"], member(place, "notes"), top);
  if (score.notes.empty()) fail(place, "the score has no notes (give \"phrases\" of its \"parts\", or \"notes\")");
  return {clip->get<std::string>(), std::move(score)};
}

}  // namespace

std::string ScoreFileProblem::text(std::string_view where) const {
  // An empty field marks a problem with the whole file, which has no place inside it to name.
  if (field.empty()) return fmt::format("{}: {}", where, message);
  return fmt::format("{}: {}: {}", where, field, message);
}

// Null when no score has that exact name, for which synthesiseClip plays its generic tone. The
// pointer leads into the book's own entry, so it is good only as long as that entry stays put.
const Score* ScoreBook::find(std::string_view clip) const {
  for (const Entry& e : scores_)
    if (e.clip == clip) return &e.score;
  return nullptr;
}

// The views look into the entries' own strings and must not outlive them. Names come in loading
// order.
std::vector<std::string_view> ScoreBook::clips() const {
  std::vector<std::string_view> out;
  for (const Entry& e : scores_) out.push_back(e.clip);
  return out;
}

std::vector<ScoreFileProblem> ScoreBook::loadFile(const std::string& path) {
  std::error_code ec;
  // A file that does not exist is no problem and adds no scores. If the check itself fails,
  // reading goes on, so that the reader's error is reported.
  if (!std::filesystem::exists(path, ec) && !ec) return {};
  std::string error;
  std::optional<std::string> text = readSettingsFile(path, error);
  // Drops the length of the path and two more characters, the room taken by "path: ", because
  // text() puts the place in front itself. The min keeps substr from throwing when the error is
  // shorter than that.
  if (!text) return {{"", error.substr(std::min(error.size(), path.size() + 2))}};
  return loadText(*text, path);
}

// Adds to what the book already holds; nothing is cleared first. The result has one problem for
// each entry left out, or a single one with an empty field when the document as a whole cannot be
// used.
std::vector<ScoreFileProblem> ScoreBook::loadText(std::string_view text, std::string_view where) {
  std::string error;
  std::optional<Json> parsed = parseSettingsJson<Json>(text, where, error);
  if (!parsed) return {{"", error.substr(std::min(error.size(), where.size() + 2))}};
  const Json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("scores") || !doc["scores"].is_array())
    return {{"", "expected an object with a \"scores\" list"}};
  std::vector<ScoreFileProblem> problems;
  const Json& list = doc["scores"];
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string place = element("scores", i);
    try {
      auto [clip, score] = readScore(list[i], place);
      // Looks through the whole book, earlier loads included, so the first score for a clip stays
      // and the later one is reported.
      if (find(clip)) fail(member(place, "clip"), fmt::format("a score for '{}' is already loaded", clip));
      // Reached only once the entry has been read to its end, so no half-expanded score gets into
      // the book.
      scores_.push_back({std::move(clip), std::move(score)});
    } catch (const Problem& p) {
      problems.push_back({p.field, p.message});
    }
  }
  return problems;
}

}  // namespace hd
