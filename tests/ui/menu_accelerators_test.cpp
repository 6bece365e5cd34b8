/*
 * Checks which character of each menu caption becomes its keyboard key, and how a caption is
 * written out once that key is chosen. ChooseAccelerators takes a whole menu at a time and returns
 * one position per caption, npos for none; Marks turns those positions into characters so that
 * expectations can be read. Small menus in a table pin down the order of preference, random menus
 * check the rules that hold for whatever choice is made, and the last test covers the text
 * MarkAccelerator builds from a position.
 */
#include <cctype>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "ui/menu_accelerators.h"

namespace omrex::test {
namespace {

constexpr size_t kNo = std::string::npos;

// The marked character of each caption, "" for none.
std::vector<std::string> Marks(const std::vector<std::string>& captions) {
  const std::vector<size_t> at = ChooseAccelerators(captions);
  std::vector<std::string> marks;
  // The mark keeps the case it has in the caption, so "k-Core" gives "C" although keys are
  // compared without case.
  for (size_t i = 0; i < captions.size(); ++i)
    marks.push_back(at[i] == kNo ? "" : captions[i].substr(at[i], 1));
  return marks;
}

TEST(MenuAcceleratorsTest, EachCaptionTakesTheMostPreferredKeyStillFree) {
  struct Case {
    const char* what;
    std::vector<std::string> captions;
    std::vector<std::string> marks;
  };
  // In the chain of moves, "a" has no other key, so "ab" gives up its first letter for b, which in
  // turn pushes "bc" on to c. A caption is therefore not settled by its own turn: a later one can
  // still move it.
  const std::vector<Case> cases = {
      {"first letters", {"File", "Network", "Operations"}, {"F", "N", "O"}},
      {"another word before a letter inside the first",
       {"Network", "File", "Find Network + Partition"}, {"N", "F", "P"}},
      {"inside the word when no word is free", {"Network", "Networks"}, {"N", "e"}},
      {"letters compare without case", {"Vector", "vertex"}, {"V", "e"}},
      {"first words of every caption before other words",
       {"Info + Partition", "Partition"}, {"I", "P"}},
      {"recent files by their digits", {"Read", "1 /data/read.net", "0 /data/x.net"},
       {"R", "1", "0"}},
      {"words after a hyphen, a bracket or a blank",
       {"k", "k-Core", "Next", "Next(5)", "Read - Write", "Read"}, {"k", "C", "N", "5", "R", "e"}},
      {"an ampersand and letters beyond ASCII are never marked", {"R&D", "&D", "\xc3\x85x"},
       {"R", "D", "x"}},
      {"a caption without letter or digit gets none", {"...", "+ -"}, {"", ""}},
      {"a caption whose only key is taken moves the earlier one", {"Na", "N"}, {"a", "N"}},
      {"a chain of moves", {"ab", "bc", "a"}, {"b", "c", "a"}},
      {"none when no caption can move", {"N", "N"}, {"N", ""}},
      {"a chain moves marks inside words before first letters (the main window's bar)",
       {"File", "Macro", "Network", "Operations", "Networks", "Partition", "Partitions", "Vector",
        "Vectors", "Permutation", "Permutations", "Cluster", "Hierarchy", "Draw", "Info", "Options",
        "Tools"},
       {"F", "M", "N", "O", "w", "P", "a", "V", "r", "u", "e", "C", "H", "D", "I", "s", "T"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Marks(c.captions), c.marks) << c.what;
}

TEST(MenuAcceleratorsTest, MarksStayUniqueInLongMenusOfRandomCaptions) {
  // More captions than keys, and captions that share most of their letters: no key twice,
  // every mark a letter or digit of its caption, and no caption left out while a key it
  // holds is free.
  std::mt19937 random(7);
  // These characters give 30 different keys, a to z and 0 to 3, since A, B and C fold onto small
  // letters. A menu of up to 50 captions can thus run out of keys, and the last four characters
  // can never be marks.
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABC0123 -+&";
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> captions(1 + random() % 50);
    for (std::string& c : captions) {
      const size_t length = random() % 12;
      for (size_t k = 0; k < length; ++k) c += alphabet[random() % alphabet.size()];
    }
    const std::vector<size_t> at = ChooseAccelerators(captions);
    ASSERT_EQ(at.size(), captions.size());
    std::set<char> used;
    for (size_t i = 0; i < captions.size(); ++i) {
      if (at[i] == kNo) continue;
      ASSERT_LT(at[i], captions[i].size());
      // The cast to unsigned char is needed because tolower is undefined for negative values other
      // than EOF.
      const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(captions[i][at[i]])));
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(key))) << captions[i];
      EXPECT_TRUE(used.insert(key).second) << "key " << key << " twice, round " << round;
    }
    // This needs a second pass: the key that leaves a caption unmarked may belong to a caption
    // further down, so the set must be complete first.
    for (size_t i = 0; i < captions.size(); ++i) {
      if (at[i] != kNo) continue;
      for (char ch : captions[i]) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
          EXPECT_TRUE(used.count(static_cast<char>(std::tolower(static_cast<unsigned char>(ch)))))
              << "\"" << captions[i] << "\" has no mark while " << ch << " is free";
        }
      }
    }
  }
}

TEST(MenuAcceleratorsTest, TheShownTextDoublesAmpersandsAndMarksOneCharacter) {
  EXPECT_EQ(MarkAccelerator("File", 0), "&File");
  EXPECT_EQ(MarkAccelerator("Networks", 1), "N&etworks");
  EXPECT_EQ(MarkAccelerator("1 /data/R&D.net", 0), "&1 /data/R&&D.net");
  // The text's own ampersand is doubled and the mark's ampersand follows it, which makes three in
  // a row before the D.
  EXPECT_EQ(MarkAccelerator("R&D", 2), "R&&&D");
  EXPECT_EQ(MarkAccelerator("R&D", kNo), "R&&D");
  EXPECT_EQ(MarkAccelerator("", 0), "");
}

}  // namespace
}  // namespace omrex::test
