/*
 * Feeds a KeyDecoder the bytes terminals send and checks the DOS keys that come out. Two tables
 * drive most of it: whole streams with the waits between reads, and the bytes each emulator's
 * keypad sends. Decode plays the program's part: it feeds each read, or expires the wait, and then
 * takes the keys that are ready. The stream table is run twice, once cut as written and once a
 * byte at a time. The remaining tests drive the decoder to check what it holds back, how its
 * filter works and what it does without UTF-8.
 */
#include "platform/terminal/keydecoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screen/keys.h"
#include "platform/terminal/doskeymap.h"

namespace {

using platform::ExtendedKey;
using platform::KeyDecoder;
using platform::NoDosKey;

// Built from a count and a character, so the result is one byte long whatever the code, where a C
// string would end at a zero.
std::string Character(char code) {
  return std::string(1, code);
}

// One read from the terminal, or (nullopt) a wait that no byte ended.
using Read = std::optional<std::string>;
// Distinct from a read of no bytes: Decode answers this with Expire, but would pass an empty
// string to Feed.
const Read kWaitOver = std::nullopt;

// One row of the stream table. The keys are those of the whole stream in order, not grouped by
// read, so the same row serves however its bytes are cut.
struct StreamCase {
  // Only printed when the row fails, to tell which one it was.
  const char* what;
  std::vector<Read> reads;
  std::vector<std::string> keys;
};

// Returns the keys that reads produce, emptying the decoder after every step. The decoder is the
// caller's, so a sequence begun in one read can end in the next: ESC, "[1;5" and "A" give nothing,
// nothing and then ExtendedKey(141). Bytes still held after the last read are not reported, so a
// stream that ends in an unfinished sequence needs a closing kWaitOver for its key to appear.
std::vector<std::string> Decode(KeyDecoder& decoder, const std::vector<Read>& reads) {
  std::vector<std::string> keys;
  for (const Read& read : reads) {
    if (read) {
      decoder.Feed(*read);
    } else {
      // The wait settles what is held. After a lone ESC it yields Character(27), so "[A" arriving
      // later is two plain characters and no longer the Up key.
      decoder.Expire();
    }
    // An empty string means that no key is ready, so no real key may ever be the empty string; one
    // without a DOS character comes as NoDosKey().
    for (std::string key = decoder.TakeKey(); !key.empty(); key = decoder.TakeKey()) {
      keys.push_back(key);
    }
  }
  return keys;
}

// The rows both stream tests share. Each must give the same keys when cut into single bytes, so
// none may depend on where a read ends, only on where a wait does. In the modified sequences the
// number after the semicolon is one more than the sum of Shift 1, Alt 2 and Ctrl 4: "\x1b[1;7B"
// carries 6, Ctrl and Alt, and must give the Alt key, 160.
const std::vector<StreamCase>& TerminalStreams() {
  // Some literals are split after "\x1b" because a hex escape takes in every hex digit that
  // follows: "\x1ba" would be read as one escape, not as ESC and "a". Ctrl-Space is built with a
  // count since its only byte is zero, which would end a plain literal.
  static const std::vector<StreamCase> cases = {
      // xterm and its descendants (xterm-256color), both cursor modes.
      {"xterm Up", {"\x1b[A"}, {ExtendedKey(72)}},
      {"xterm Up, application mode", {"\x1bOA"}, {ExtendedKey(72)}},
      {"xterm Down Right Left",
       {"\x1b[B\x1b[C\x1bOD"},
       {ExtendedKey(80), ExtendedKey(77), ExtendedKey(75)}},
      {"xterm Shift-Up", {"\x1b[1;2A"}, {ExtendedKey(72)}},
      {"xterm Ctrl-Left", {"\x1b[1;5D"}, {ExtendedKey(115)}},
      {"xterm Ctrl-Right", {"\x1b[1;5C"}, {ExtendedKey(116)}},
      {"xterm Alt-Up", {"\x1b[1;3A"}, {ExtendedKey(152)}},
      {"xterm Ctrl-Alt-Down (Alt first)", {"\x1b[1;7B"}, {ExtendedKey(160)}},
      {"xterm Home End", {"\x1b[H\x1bOF"}, {ExtendedKey(71), ExtendedKey(79)}},
      {"xterm Ctrl-Home", {"\x1b[1;5H"}, {ExtendedKey(119)}},
      {"xterm Ins Del PgUp PgDn",
       {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
       {ExtendedKey(82), ExtendedKey(83), ExtendedKey(73), ExtendedKey(81)}},
      {"xterm Ctrl-Del Ctrl-PgUp Alt-PgDn",
       {"\x1b[3;5~\x1b[5;5~\x1b[6;3~"},
       {ExtendedKey(147), ExtendedKey(132), ExtendedKey(161)}},
      {"xterm F1-F4",
       {"\x1bOP\x1bOQ\x1bOR\x1bOS"},
       {ExtendedKey(59), ExtendedKey(60), ExtendedKey(61), ExtendedKey(62)}},
      {"xterm F5 F10 F11 F12",
       {"\x1b[15~\x1b[21~\x1b[23~\x1b[24~"},
       {ExtendedKey(63), ExtendedKey(68), ExtendedKey(133), ExtendedKey(134)}},
      {"xterm Shift-F1 Shift-F5", {"\x1b[1;2P\x1b[15;2~"}, {ExtendedKey(84), ExtendedKey(88)}},
      {"xterm Ctrl-F1 Alt-F4", {"\x1b[1;5P\x1b[1;3S"}, {ExtendedKey(94), ExtendedKey(107)}},
      {"xterm Shift-, Ctrl- and Alt-F11/F12",
       {"\x1b[23;2~\x1b[24;2~\x1b[23;5~\x1b[24;5~\x1b[23;3~\x1b[24;3~"},
       {ExtendedKey(135), ExtendedKey(136), ExtendedKey(137), ExtendedKey(138), ExtendedKey(139),
        ExtendedKey(140)}},
      {"xterm Shift-Tab", {"\x1b[Z"}, {ExtendedKey(15)}},
      {"xterm keypad Enter, application mode", {"\x1bOM"}, {Character(13)}},
      {"xterm keypad digits, application mode", {"\x1bOp\x1bOq\x1bOy"}, {"0", "1", "9"}},
      {"xterm keypad operators, application mode",
       {"\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX"},
       {"*", "+", ",", "-", ".", "/", "="}},
      {"xterm keypad Ctrl-Enter, Alt-minus", {"\x1bO5M\x1bO3m"}, {Character(10), ExtendedKey(74)}},
      {"xterm keypad 5, normal mode", {"\x1b[E"}, {ExtendedKey(76)}},
      {"keypad in normal mode: characters", {"7\r+"}, {"7", Character(13), "+"}},
      {"xterm modifyOtherKeys Ctrl-Enter, Alt-a",
       {"\x1b[27;5;13~\x1b[27;3;97~"},
       {Character(10), ExtendedKey(30)}},
      // Alt (Meta sends ESC) with letters, digits and other keys.
      {"Alt-a Alt-Y Alt-z",
       {"\x1b"
        "a\x1bY\x1bz"},
       {ExtendedKey(30), ExtendedKey(21), ExtendedKey(44)}},
      {"Alt-1 Alt-0 Alt-minus Alt-=",
       {"\x1b"
        "1\x1b"
        "0\x1b-\x1b="},
       {ExtendedKey(120), ExtendedKey(129), ExtendedKey(130), ExtendedKey(131)}},
      {"Alt-Enter Alt-Backspace Alt-Tab",
       {"\x1b\r\x1b\x7f\x1b\t"},
       {ExtendedKey(28), ExtendedKey(14), ExtendedKey(165)}},
      {"Alt-comma Alt-slash Alt-semicolon",
       {"\x1b,\x1b/\x1b;"},
       {ExtendedKey(51), ExtendedKey(53), ExtendedKey(39)}},
      {"ESC before a control byte: two keys", {"\x1b\x03"}, {Character(27), Character(3)}},
      {"Alt with a character outside ASCII", {"\x1b\xc3\xa9"}, {NoDosKey()}},
      // tmux and GNU screen (tmux-256color, screen-256color).
      {"tmux Home End", {"\x1b[1~\x1b[4~"}, {ExtendedKey(71), ExtendedKey(79)}},
      {"tmux keypad Enter, application mode", {"\x1bOM"}, {Character(13)}},
      {"screen Alt-Up (ESC before the sequence)", {"\x1b\x1b[A"}, {ExtendedKey(152)}},
      {"screen Alt-F1", {"\x1b\x1bOP"}, {ExtendedKey(104)}},
      // kitty's CSI u.
      {"kitty Alt-a", {"\x1b[97;3u"}, {ExtendedKey(30)}},
      {"kitty Enter ESC Tab Backspace",
       {"\x1b[13u\x1b[27u\x1b[9u\x1b[127u"},
       {Character(13), Character(27), Character(9), Character(8)}},
      {"kitty Shift-Tab Ctrl-Tab", {"\x1b[9;2u\x1b[9;5u"}, {ExtendedKey(15), ExtendedKey(148)}},
      {"kitty Ctrl-c, Ctrl-j", {"\x1b[99;5u\x1b[106;5u"}, {Character(3), Character(10)}},
      {"kitty Shift-a with alternate keys", {"\x1b[97:65;2u"}, {"A"}},
      {"kitty keypad Enter, 0, minus",
       {"\x1b[57414u\x1b[57399u\x1b[57412u"},
       {Character(13), "0", "-"}},
      {"kitty keypad Up with Ctrl", {"\x1b[57419;5u"}, {ExtendedKey(141)}},
      {"kitty F3", {"\x1b[13~"}, {ExtendedKey(61)}},
      {"kitty e acute, and with Alt", {"\x1b[233u\x1b[233;3u"}, {"\x82", NoDosKey()}},
      {"kitty Ctrl-Up", {"\x1b[1;5A"}, {ExtendedKey(141)}},
      {"kitty Shift alone", {"\x1b[57441;2u"}, {NoDosKey()}},
      // vt100 and the Linux console.
      {"vt100 PF1 PF4", {"\x1bOP\x1bOS"}, {ExtendedKey(59), ExtendedKey(62)}},
      {"linux F1 F5", {"\x1b[[A\x1b[[E"}, {ExtendedKey(59), ExtendedKey(63)}},
      {"linux Shift-F3 (F13) Shift-F10 (F20)",
       {"\x1b[25~\x1b[34~"},
       {ExtendedKey(86), ExtendedKey(93)}},
      {"linux keypad 5", {"\x1b[G"}, {ExtendedKey(76)}},
      {"rxvt Home End", {"\x1b[7~\x1b[8~"}, {ExtendedKey(71), ExtendedKey(79)}},
      {"rxvt Shift-Up Ctrl-Left", {"\x1b[a\x1bOd"}, {ExtendedKey(72), ExtendedKey(115)}},
      {"rxvt Ctrl-PgUp Shift-Ins", {"\x1b[5^\x1b[2$"}, {ExtendedKey(132), ExtendedKey(82)}},
      // Answers to the queries at start are no keys; ESC P alone is Alt-P.
      {"a setting reported, then a key", {"\x1bP1$r0;48:2::1:2:3m\x1b\\q"}, {"q"}},
      {"attributes reported", {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"}, {}},
      {"Alt-P, Alt-P 1",
       {"\x1bP", kWaitOver, "\x1bP1", kWaitOver},
       {ExtendedKey(25), ExtendedKey(25), "1"}},
      {"a report cut short", {"\x1bP1$r0;1", kWaitOver, "a"}, {"a"}},
      // Sequences no table lists are one key each.
      {"unknown tilde key", {"\x1b[99~"}, {NoDosKey()}},
      {"unknown final byte, then a letter", {"\x1b[5;5zq"}, {NoDosKey(), "q"}},
      {"a report (private marker)", {"\x1b[?10;1n"}, {NoDosKey()}},
      {"SS3 with an unknown final byte", {"\x1bOz"}, {NoDosKey()}},
      {"sequence broken off by a control byte", {"\x1b[1\r"}, {NoDosKey(), Character(13)}},
      // Ordinary keys.
      {"letters as typed", {"yN"}, {"y", "N"}},
      {"Enter, a line feed (alacritty's keypad Enter), Ctrl-X, Ctrl-Z",
       {"\r\n\x18\x1a"},
       {Character(13), Character(13), Character(24), Character(26)}},
      {"Backspace as 127 and as 8", {"\x7f\b"}, {Character(8), Character(8)}},
      {"Ctrl-Space", {std::string(1, '\0')}, {ExtendedKey(3)}},
      {"UTF-8 with a CP437 form", {"\xc3\xa9\xe2\x95\x94"}, {"\x82", "\xc9"}},
      {"UTF-8 outside CP437", {"\xe4\xb8\xad"}, {NoDosKey()}},
      {"malformed UTF-8", {"\xff\xc3y"}, {NoDosKey(), NoDosKey(), "y"}},
      // ESC alone, told apart by the wait.
      {"ESC alone", {"\x1b", kWaitOver}, {Character(27)}},
      {"ESC, the wait, then characters", {"\x1b", kWaitOver, "[A"}, {Character(27), "[", "A"}},
      {"ESC ESC alone: Alt-ESC", {"\x1b\x1b", kWaitOver}, {ExtendedKey(1)}},
      {"Alt-[ and Alt-O",
       {"\x1b[", kWaitOver, "\x1bO", kWaitOver},
       {ExtendedKey(26), ExtendedKey(24)}},
      {"a sequence cut short", {"\x1b[1;", kWaitOver, "5A"}, {NoDosKey(), "5", "A"}},
      {"a character cut short", {"\xe2\x95", kWaitOver}, {NoDosKey()}},
      // Split across reads.
      {"sequence split across reads", {"\x1b", "[1;5", "A"}, {ExtendedKey(141)}},
      {"kitty key split across reads", {"\x1b[97", ";3", "u"}, {ExtendedKey(30)}},
      {"character split across reads", {"\xc3", "\xa9"}, {"\x82"}},
      {"burst ending in a part", {"a\x1b[B\x1bO", "M"}, {"a", ExtendedKey(80), Character(13)}},
  };
  return cases;
}

// What each emulator's keypad sends, as measured with NumLock off and on in
// the modes the program sets (cursor keys in application mode, the keypad
// in numeric mode), key by key in the order of kKeypad; "" where a key sends
// nothing.
struct KeypadCase {
  // Names the emulator in failure messages; the bytes alone decide the outcome.
  const char* emulator;
  // Chooses the table of expected keys, with or without NumLock.
  bool numLock;
  // One entry for each of the sixteen keys, matched by position with the expected keys, so a key
  // that sends nothing still needs its "".
  std::vector<std::string> bytes;
};

// 7 8 9 4 5 6 1 2 3 0 . Enter / * - +
const std::vector<std::string> kKeypadWithoutNumLock = {ExtendedKey(71),
                                                        ExtendedKey(72),
                                                        ExtendedKey(73),
                                                        ExtendedKey(75),
                                                        ExtendedKey(76),
                                                        ExtendedKey(77),
                                                        ExtendedKey(79),
                                                        ExtendedKey(80),
                                                        ExtendedKey(81),
                                                        ExtendedKey(82),
                                                        ExtendedKey(83),
                                                        Character(13),
                                                        "/",
                                                        "*",
                                                        "-",
                                                        "+"};
// Only the first eleven keys differ from the table above; Enter and the four operators give the
// same keys in either state.
const std::vector<std::string> kKeypadWithNumLock = {
    "7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", Character(13), "/", "*", "-", "+"};

// These are bytes sent by a terminal, not keys expected from the decoder, although the two lists
// look alike. Emulators whose Enter differs start from this list and replace that entry.
const std::vector<std::string> kDigitsAndOperators = {"7", "8", "9", "4",  "5", "6", "1", "2",
                                                      "3", "0", ".", "\r", "/", "*", "-", "+"};

// Takes the list by value, so the shared kDigitsAndOperators stays as it is for the other rows.
std::vector<std::string> WithEnter(std::vector<std::string> bytes, const std::string& enter) {
  // Enter is the twelfth key in the keypad order, after nine digits, 0 and the point, hence index
  // 11.
  bytes[11] = enter;
  return bytes;
}

// Several rows send different bytes for one key and must still agree: with NumLock off, key 0 is
// "\x1bOH", "\x1b[7~" or "\x1b[1~", and all three must give ExtendedKey(71). A new emulator needs
// only its rows here.
const std::vector<KeypadCase>& Keypads() {
  static const std::vector<KeypadCase> cases = {
      {"xterm 379",
       false,
       {"\x1bOH", "\x1bOA", "\x1b[5~", "\x1bOD", "\x1bOE", "\x1bOC", "\x1bOF", "\x1bOB", "\x1b[6~",
        "\x1b[2~", "\x1b[3~", "\r", "/", "*", "-", "+"}},
      {"xterm 379", true, kDigitsAndOperators},
      {"urxvt 9.30",
       false,
       {"\x1b[7~", "\x1bOA", "\x1b[5~", "\x1bOD", "", "\x1bOC", "\x1b[8~", "\x1bOB", "\x1b[6~",
        "\x1b[2~", "\x1b[3~", "\r", "/", "*", "-", "+"}},
      {"urxvt 9.30", true, kDigitsAndOperators},
      {"st 0.9",
       false,
       {"\x1b[1~", "\x1bOA", "\x1b[5~", "\x1bOD", "\x1b[E", "\x1bOC", "\x1b[4~", "\x1bOB",
        "\x1b[6~", "\x1b[4h", "\x1b[P", "\r", "/", "*", "-", "+"}},
      {"st 0.9", true, kDigitsAndOperators},
      {"mlterm 3.9.0",
       false,
       {"\x1bOH", "\x1bOA", "\x1b[5~", "\x1bOD", "\x1b[E", "\x1bOC", "\x1bOF", "\x1bOB", "\x1b[6~",
        "\x1b[2~", "", "\r", "/", "*", "-", "+"}},
      {"mlterm 3.9.0", true, kDigitsAndOperators},
      {"kitty 0.26.5",
       false,
       {"\x1bOH", "\x1bOA", "\x1b[5~", "\x1bOD", "\x1bOE", "\x1bOC", "\x1bOF", "\x1bOB", "\x1b[6~",
        "\x1b[2~", "\x1b[3~", "\r", "/", "*", "-", "+"}},
      {"kitty 0.26.5", true, kDigitsAndOperators},
      {"alacritty 0.11.0",
       false,
       {"\x1bOH", "\x1bOA", "\x1b[5~", "\x1bOD", "", "\x1bOC", "\x1bOF", "\x1bOB", "\x1b[6~",
        "\x1b[2~", "\x1b[3~", "\n", "/", "*", "-", "+"}},
      {"alacritty 0.11.0", true, WithEnter(kDigitsAndOperators, "\n")},
      // tmux with TERM=linux, whose terminfo has no keypad mode.
      {"tmux (TERM=linux)", true, WithEnter(kDigitsAndOperators, "\n")},
  };
  return cases;
}

// Decodes each keypad key by itself and compares it with the DOS key at the same position. No wait
// is fed, so the bytes must be a complete key as they stand, and a one-element list is expected,
// so an extra key fails as well as a missing one.
TEST(KeyDecoderTest, KeypadActsAsDosInEveryEmulator) {
  for (const KeypadCase& c : Keypads()) {
    const std::vector<std::string>& dos = c.numLock ? kKeypadWithNumLock : kKeypadWithoutNumLock;
    // Stops the test on a row of the wrong length, since the loop below indexes both lists by the
    // same number.
    ASSERT_EQ(c.bytes.size(), dos.size()) << c.emulator;
    for (std::size_t key = 0; key < dos.size(); ++key) {
      // A key that sends nothing cannot give the DOS key listed for it, so comparing it would
      // fail.
      if (c.bytes[key].empty()) {
        continue;
      }
      // A new decoder for each key keeps bytes held from one from joining the next.
      KeyDecoder decoder(true);
      EXPECT_EQ(Decode(decoder, {c.bytes[key]}), std::vector<std::string>{dos[key]})
          << c.emulator << (c.numLock ? ", NumLock on, key " : ", NumLock off, key ") << key;
    }
  }
}

// Runs the rows with their reads and waits as written, which covers several keys arriving in one
// burst as well as keys split between reads.
TEST(KeyDecoderTest, TerminalStreamsGiveDosKeys) {
  for (const StreamCase& c : TerminalStreams()) {
    KeyDecoder decoder(true);
    EXPECT_EQ(Decode(decoder, c.reads), c.keys) << c.what;
  }
}

// However a read cuts the bytes, the keys are the same.
TEST(KeyDecoderTest, ByteByByteReadsGiveTheSameKeys) {
  // Cuts each read into single bytes and leaves the waits where they were. "\x1b[A" becomes three
  // reads and must still be one Up key, so the decoder may settle a lone ESC only on Expire, never
  // because a read ended.
  for (const StreamCase& c : TerminalStreams()) {
    std::vector<Read> bytes;
    for (const Read& read : c.reads) {
      if (!read) {
        // The waits must keep their places: without the one after ESC in "ESC, the wait, then
        // characters", the "[A" that follows would complete an Up key.
        bytes.push_back(kWaitOver);
        continue;
      }
      for (char byte : *read) {
        bytes.emplace_back(std::string(1, byte));
      }
    }
    KeyDecoder decoder(true);
    EXPECT_EQ(Decode(decoder, bytes), c.keys) << c.what;
  }
}

// Holding must be true exactly while bytes wait for more to come. A key that is decoded but not
// yet taken does not count: after "[A" it is already false, with the Up key still to be taken.
TEST(KeyDecoderTest, HoldsOnlyWhatMayBeginALongerKey) {
  KeyDecoder decoder(true);
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.Holding());
  EXPECT_EQ(decoder.TakeKey(), "");
  decoder.Feed("[A");
  EXPECT_FALSE(decoder.Holding());
  EXPECT_EQ(decoder.TakeKey(), ExtendedKey(72));
  // The first byte of a two-byte UTF-8 character is held just as an ESC is.
  decoder.Feed("\xc3");
  EXPECT_TRUE(decoder.Holding());
}

// The filter sees each key as it is decoded; what it throws leaves the keys
// before it, and the bytes after it, for later.
TEST(KeyDecoderTest, KeepsOnlyTheKeysItsFilterAdmits) {
  // Records each key offered to the filter, including those it refuses. Declared before the
  // decoder, whose filter refers to it, so that it outlives the decoder.
  std::vector<std::string> seen;
  KeyDecoder decoder(true, [&seen](const std::string& key) {
    seen.push_back(key);
    if (key == "!") {
      throw std::runtime_error("stop");
    }
    return key != "-";
  });
  // Decoding runs inside Feed, so the filter's exception comes out of this call. Of the five keys,
  // "a" and Up are kept, "-" is refused, "!" throws and "b" is not reached.
  EXPECT_THROW(decoder.Feed("a-\x1b[A!b"), std::runtime_error);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "-", ExtendedKey(72), "!"}));
  EXPECT_EQ(decoder.TakeKey(), "a");
  EXPECT_EQ(decoder.TakeKey(), ExtendedKey(72));
  // The key whose filter call threw is not queued, and "b" is not decoded yet.
  EXPECT_FALSE(decoder.HasKey());
  // Adds no bytes but resumes decoding those left over. The "!" must already have been consumed,
  // or the filter would throw here again.
  decoder.Feed("");
  EXPECT_EQ(decoder.TakeKey(), "b");
}

// With false, a byte above ASCII is a key by itself instead of part of a longer character. After
// ESC it still makes one key, not two.
TEST(KeyDecoderTest, WithoutUtf8HighBytesAreKeysWithoutDosCharacter) {
  KeyDecoder decoder(false);
  // The literal is split so that the "a" is not taken as a third hex digit of "\xe9".
  EXPECT_EQ(Decode(decoder, {"\xe9"
                             "a\x1b\xe9"}),
            (std::vector<std::string>{NoDosKey(), "a", NoDosKey()}));
}

}  // namespace
