"""How the voice builder reads words spelt alike and said differently, and which voice it takes."""
import os
import sys
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "assetgen", "audio"))
import audiogen  # noqa: E402


class Readings(unittest.TestCase):
    def test_sentences_get_the_reading_they_need(self):
        cases = [
            ("animals/fish_def", "Fish live in water and breathe with gills.", "Fish liv in water"),
            ("x", "Amphibians start life in the water, then live on land.", "then liv on land"),
            ("x", "Frogs live near ponds.", "Frogs liv near"),
            ("x", "We saw a live show.", "a live show"),
            ("senses/2", "read a book?", "reed a book"),
            ("x", "They have read it.", "have red it"),
            ("x", "Can you read this?", "you reed this"),
            ("general/soclose", "So close!", "So clohss"),
            ("x", "Close the door.", "Cloze the door"),
            ("x", "Take a bow!", "Take a bough"),
            ("x", "A bow and arrow.", "A boh and arrow"),
            ("x", "The wind blows.", "The wind blows"),
            ("x", "Wind up the toy.", "Wined up"),
            ("x", "A tear ran down.", "A teer ran"),
            ("x", "Do not tear the paper.", "not tair the"),
            ("x", "Which sense would you use to", "you yooz to"),
            ("spelling/read", "read", "reed"),
            ("compound/bow", "bow", "boh"),
            ("dinos/x", "The Velociraptor ran.", "The Vuh loss ih raptor ran"),
        ]
        for path, text, part in cases:
            with self.subTest(text=text):
                self.assertIn(part, audiogen.spoken(path, text))

    def test_a_heteronym_no_rule_settles_stops_the_build(self):
        for text in ("live", "The lead is here.", "Tear!"):
            with self.subTest(text=text), self.assertRaises(audiogen.ReadingError):
                audiogen.spoken("x", text)

    def test_every_clip_of_the_app_has_its_readings(self):
        for path, clip in audiogen.catalogue().items():
            for _, seg in audiogen.segments(clip["text"]):
                audiogen.spoken(path, seg)  # raises on a heteronym without a rule

    def test_no_plain_voice_is_taken_silently(self):
        with mock.patch("shutil.which", return_value=None), self.assertRaises(SystemExit) as e:
            audiogen.voice()
        self.assertIn("festival", str(e.exception))
        with mock.patch("shutil.which", side_effect=lambda t: "/usr/bin/flite" if t == "flite" else None), \
                mock.patch.object(audiogen, "_flite_has_slt", return_value=True):
            self.assertEqual(audiogen.voice(), ("flite-slt", "flite"))


if __name__ == "__main__":
    unittest.main()
