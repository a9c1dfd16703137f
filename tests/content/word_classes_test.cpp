// The word-class lists of Verbs, Nouns, Adjs hold only words a young child meets in one class: a
// word that is as common in another class ("a run", "to milk") would mark a defensible tap wrong.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/content.h"

namespace cc = core::content;

namespace {

// Everyday words that children use in two classes. Not every such word of English, but the ones a
// list for this age would reach for first.
const std::set<std::string>& twoClassWords() {
  static const std::set<std::string> w = {
      // verbs that are also nouns
      "run", "jump", "swim", "ride", "sleep", "laugh", "drive", "climb", "clap", "hide", "dig", "walk", "kick",
      "hug", "kiss", "cook", "paint", "fly", "drink", "play", "dance", "smile", "cry", "shout", "wave", "skip",
      "hop", "push", "pull", "help", "dream", "fall", "rest", "swing", "slide", "bounce", "splash", "race",
      "wash", "look", "talk", "call", "fetch", "catch", "hit", "bite", "lick", "yawn", "sneeze", "skate",
      "ski", "hike", "shop", "work", "bath", "shower", "step", "spin", "roll", "taste", "smell",
      "touch", "hope", "love", "like", "need", "answer", "win", "visit",
      // nouns that are also verbs
      "milk", "garden", "star", "hand", "water", "rain", "snow", "brush", "comb", "fish", "duck", "bear",
      "bat", "ring", "watch", "park", "plant", "rock", "box", "saw", "nail", "iron", "mop", "tie", "film",
      "picture", "phone", "drum", "hammer", "button", "glue", "tape", "mail", "camp", "face", "eye", "nose",
      "head", "back", "foot", "arm", "leg", "point", "sign", "light", "monkey", "sound", "ship",
      "bottle", "spoon", "colour", "color", "sail", "skin", "butter", "salt", "pepper", "ice",
      "frost", "storm", 
      // adjectives that are also nouns or verbs
      "cold", "fast", "wet", "dry", "clean", "open", "close", "empty", "warm", "cool", "calm", "slow",
      "quiet", "round", "square", "left", "right", "well", "fine", "kind", "mean", "free", "sweet", "brown",
      "green", "blue", "red", "yellow", "orange", "pink", "black", "white", "gold", "silver", "fair", "lean",
      "clear", "fit", "full", "last", "dark", "low", "high", "sharp", "smooth", "tidy", "dirty", "pretty",
      "double", "even", "flat",
  };
  return w;
}

TEST(WordClasses, NoListHoldsAWordOfTwoClasses) {
  const auto v = cc::loadVerbNoun(PELLUX_SOURCE_DIR "/content");
  ASSERT_EQ(v.categories.size(), 3u);
  for (const auto& c : v.categories)
    for (const auto& w : c.words)
      EXPECT_EQ(twoClassWords().count(w.word), 0u) << w.word << " (" << c.category << ") is common in another class";
}

}  // namespace
