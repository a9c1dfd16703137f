#!/usr/bin/env python3
"""Builds the picture manifest: every picture, sprite sheet and font the app addresses.

Usage: manifest.py [--content DIR] [--out FILE]
Word pictures (stickers, bingo words, animal and senses pools ...) follow the content files:
every "images/..." string found in content/*.json gets an entry; the built-in lists below only
cover what the content does not name yet.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

BG = (1440, 960)            # game background at 1x: bg_sizes / 1.25
BACKDROP = (1422.67, 901.33)  # overlay and splash backdrop: splash size / 1.5

entries = []
_seen = {}


def add(path, kind="picture", size=None, tinted=False, scales=(1, 2), **opts):
    if path in _seen:
        return _seen[path]
    e = {"path": path, "kind": kind, "source": opts.pop("source", "template"),
         "size": [round(float(size[0]), 2), round(float(size[1]), 2)] if size else None,
         "tinted": tinted, "scales": list(scales), "options": opts}
    entries.append(e)
    _seen[path] = e
    return e


def emoji(path, cp, size, **opts):
    """A picture made of one emoji on a transparent canvas (optionally on a disc)."""
    return add(path, size=size, source="emoji", template=opts.pop("template", "emoji"), emoji=cp, **opts)


# ---------------------------------------------------------------------------------------------
# Word pictures. Name -> emoji code points (lower-case, "-" joined). Covers the sticker list,
# bingo words, senses pools and the usual extras a content list is likely to name.
WORD_EMOJI = {
    "cat": "1f431", "dog": "1f436", "bunny": "1f430", "rabbit": "1f430", "bear": "1f43b",
    "panda": "1f43c", "koala": "1f428", "tiger": "1f42f", "monkey": "1f435", "pig": "1f437",
    "cow": "1f42e", "frog": "1f438", "chick": "1f424", "penguin": "1f427", "owl": "1f989",
    "unicorn": "1f984", "fox": "1f98a", "octopus": "1f419", "turtle": "1f422", "snail": "1f40c",
    "ladybug": "1f41e", "bee": "1f41d", "butterfly": "1f98b", "whale": "1f433", "crab": "1f980",
    "snake": "1f40d", "hedgehog": "1f994", "mouse": "1f42d", "lion": "1f981",
    "elephant": "1f418", "giraffe": "1f992", "fish1": "1f41f", "fish2": "1f420", "fish3": "1f421",
    "fish4": "1f41f", "fish5": "1f420", "fish6": "1f421", "apple": "1f34e", "banana": "1f34c",
    "cherries": "1f352", "grapes": "1f347", "grape": "1f347", "strawberry": "1f353",
    "watermelon": "1f349", "orange": "1f34a", "pear": "1f350", "pineapple": "1f34d",
    "carrot": "1f955", "corn": "1f33d", "pizza": "1f355", "cupcake": "1f9c1", "cookie": "1f36a",
    "donut": "1f369", "lollipop": "1f36d", "icecream": "1f366", "cheese": "1f9c0",
    "lemon": "1f34b", "cake": "1f382", "star": "2b50", "sun": "2600", "moon": "1f319",
    "rainbow": "1f308", "cloud": "2601", "snowflake": "2744", "flower": "1f338",
    "sunflower": "1f33b", "tree": "1f333", "leaf": "1f341", "acorn": "1f330",
    "mushroom": "1f344", "cactus": "1f335", "rocket": "1f680", "planet": "1fa90",
    "soccerball": "26bd", "basketball": "1f3c0", "football": "1f3c8", "baseball": "26be",
    "tennisball": "1f3be", "balloon": "1f388", "kite": "1fa81", "teddy": "1f9f8", "gift": "1f381",
    "drum": "1f941", "guitar": "1f3b8", "crown": "1f451", "trophy": "1f3c6", "car": "1f697",
    "bus": "1f68c", "train": "1f682", "plane": "2708", "boat": "26f5", "heart": "2764",
    "book": "1f4d6", "pencil": "270f", "bell": "1f514", "key": "1f511", "umbrella": "2602",
    "hat": "1f3a9", "glasses": "1f453", "smiley": "1f600",
    # bingo numbers, verbs and extra nouns
    "one": "31-20e3", "two": "32-20e3", "three": "33-20e3", "four": "34-20e3", "five": "35-20e3",
    "six": "36-20e3", "seven": "37-20e3", "eight": "38-20e3", "nine": "39-20e3", "ten": "1f51f",
    "run": "1f3c3", "swim": "1f3ca", "sleep": "1f634", "eat": "1f37d", "ride": "1f3c7",
    "dance": "1f483", "sing": "1f9d1-200d-1f3a4", "cry": "1f622", "laugh": "1f602", "write": "270d",
    "wave": "1f44b", "clap": "1f44f", "think": "1f914", "climb": "1f9d7", "house": "1f3e0",
    "shoe": "1f45f", "sock": "1f9e6", "socks": "1f9e6", "clock": "23f0", "bed": "1f6cf", "chair": "1fa91",
    "door": "1f6aa", "egg": "1f95a", "jump": "1f938", "read": "1f4d6", "play": "1f3ae",
    "cook": "1f373", "paint": "1f3a8", "kick": "26bd", "fly": "1fab0", "walk": "1f6b6",
    "bird": "1f426", "duck": "1f986", "horse": "1f434", "sheep": "1f411", "goat": "1f410",
    "chicken": "1f414", "hen": "1f414", "ant": "1f41c", "bug": "1f41b", "spider": "1f577",
    "wolf": "1f43a", "zebra": "1f993", "shark": "1f988", "dolphin": "1f42c", "seal": "1f9ad",
    "parrot": "1f99c", "lizard": "1f98e", "crocodile": "1f40a", "dinosaur": "1f995",
    "dragon": "1f409", "milk": "1f95b", "bread": "1f35e", "juice": "1f9c3", "candy": "1f36c",
    "cup": "1f964", "spoon": "1f944", "pumpkin": "1f383", "ball": "26bd", "bike": "1f6b2",
    "truck": "1f69a", "ship": "1f6a2", "van": "1f690", "jet": "2708", "robot": "1f916",
    "boy": "1f466", "girl": "1f467", "baby": "1f476", "teacher": "1f9d1-200d-1f3eb",
    "doctor": "1f9d1-200d-2695-fe0f", "farmer": "1f9d1-200d-1f33e", "king": "1f934",
    "queen": "1f478", "pirate": "1f3f4-200d-2620-fe0f", "school": "1f3eb", "castle": "1f3f0",
    "window": "1fa9f", "table": "1fa91", "lamp": "1f4a1", "light": "1f4a1", "ring": "1f48d",
    "flag": "1f6a9", "fan": "1f32c", "map": "1f5fa", "box": "1f4e6", "bag": "1f392",
    "basket": "1f9fa", "bottle": "1f37c", "candle": "1f56f", "ladder": "1fa9c",
    "bridge": "1f309", "garden": "1f337", "forest": "1f332", "river": "1f3de", "ocean": "1f30a",
    "lake": "1f3de", "beach": "1f3d6", "hill": "26f0", "rock": "1faa8", "stone": "1faa8",
    "snow": "2603", "rain": "1f327", "night": "1f303", "music": "1f3b5", "party": "1f389",
    "smile": "1f603", "shirt": "1f455", "dress": "1f457", "coat": "1f9e5", "hand": "270b",
    "nose": "1f443", "leg": "1f9b5", "nest": "1fab9", "rose": "1f339", "plant": "1fab4",
    "grass": "1f33f", "fruit": "1f351", "soap": "1f9fc", "brush": "1faa5", "kitten": "1f408",
    "puppy": "1f415", "friend": "1f46b", "animal": "1f43e", "circle": "1f535", "kitchen": "1f373",
    "blanket": "1f6cc", "desk": "1f5c4", "road": "1f6e3", "farm": "1f69c", "hot": "1f525",
    "cold": "1f976", "happy": "1f604", "sad": "1f622", "fireworks": "1f386", "television": "1f4fa",
    "tv": "1f4fa", "skunk": "1f9a8", "onion": "1f9c5", "coffee": "2615", "trumpet": "1f3ba",
    "headphones": "1f3a7", "feather": "1fab6", "icecube": "1f9ca", "cow2": "1f404",
    "tropicalfish": "1f420", "toad": "1f438", "jellyfish": "1fabc", "seahorse": "1f40e",
    "starfish": "2b50", "cupcakes": "1f9c1", "drink": "1f964", "soup": "1f372", "bath": "1f6c1",
    "phone": "1f4f1", "pen": "1f58a", "pot": "1f372", "pan": "1f373", "cap": "1f9e2",
    "jam": "1f36f", "mop": "1f9f9", "net": "1f945", "nut": "1f95c", "rat": "1f400", "web": "1f578",
    "top": "1f51d", "gold": "1f947", "tulip": "1f337", "lavender": "1fabb",
}
# Word pictures drawn by a template of draw.py: no emoji shows them as a child names them (the
# "acorn" emoji is a chestnut).
DRAWN_WORDS = {"acorn": "acorn"}
# Pictures that reuse another emoji with a change of colour.
WORD_EMOJI_OPTS = {
    "fish4": {"hue": 150}, "fish5": {"hue": 120}, "fish6": {"hue": 200},
    "toad": {"hue": -55, "sat": 0.7, "bright": 0.85},
}
# Fish must face left; Twemoji's fish, dolphin and shark already do (checked on the rendered
# pictures). An emoji that faces right goes here and is mirrored.
FACES_RIGHT = set()

# Built-in picture sticker list, used while content/stickers.json is absent.
STICKERS = ("cat dog bunny bear panda koala tiger monkey pig cow frog chick penguin owl unicorn fox "
            "octopus turtle snail ladybug bee butterfly whale crab snake hedgehog mouse lion elephant "
            "giraffe fish1 fish2 fish3 fish4 fish5 fish6 apple banana cherries grapes strawberry "
            "watermelon orange pear pineapple carrot corn pizza cupcake cookie donut lollipop icecream "
            "cheese lemon cake star sun moon rainbow cloud snowflake flower sunflower tree leaf acorn "
            "mushroom cactus rocket planet soccerball basketball football baseball tennisball balloon "
            "kite teddy gift drum guitar crown trophy car bus train plane boat heart book pencil bell "
            "key umbrella hat glasses smiley").split()
BINGO = ("one two three four five six seven eight nine ten run swim sleep eat ride dance sing cry laugh "
         "write wave clap think climb house shoe socks clock bed chair door egg").split()
SENSES_POOL = "rainbow book star glasses moon lollipop icecream lemon cupcake watermelon " \
              "flower rose skunk tulip lavender drum bell guitar trumpet headphones teddy cactus feather " \
              "icecube hedgehog".split()
ANIMALS = {"dog": "1f415", "cow": "1f404", "elephant": "1f418", "whale": "1f40b", "monkey": "1f412",
           "snake": "1f40d", "turtle": "1f422", "lizard": "1f98e", "shark": "1f988",
           "tropicalfish": "1f420", "penguin": "1f427", "parrot": "1f99c", "frog": "1f438",
           "toad": "1f438", "crocodile": "1f40a", "octopus": "1f419"}

GAMES = ["patterns", "ordering", "compare", "addsub", "counting", "fractions", "bingo", "compound",
         "contractions", "spelling", "verbnoun", "sight", "body", "dinosaurs", "geography", "animals",
         "photosynth", "senses"]
TITLES = {"senses": "5 Senses", "addsub": "Add & Subtract", "animals": "Animals", "body": "Body Parts",
          "compare": "Compare Numbers", "compound": "Compound Words", "contractions": "Contractions",
          "dinosaurs": "Dinosaurs & Fossils", "fractions": "Fractions", "geography": "Geography",
          "ordering": "Ordering", "patterns": "Patterns", "photosynth": "Photosynthesis",
          "sight": "Sight Words", "counting": "Skip Counting", "spelling": "Spelling",
          "verbnoun": "Verbs, Nouns, Adjs", "bingo": "Word Bingo"}
SUBJECT = {g: "math" for g in GAMES[:6]} | {g: "language" for g in GAMES[6:12]} | \
          {g: "science" for g in GAMES[12:]}
TILE_EMOJI = {"patterns": ["1f697", "1f7e5", "1f535"], "ordering": ["1f388", "1f388", "1f388"],
              "compare": ["26f5"], "addsub": ["1f3b2"], "counting": ["1f522"], "fractions": ["1f355"],
              "bingo": ["1f3b1"], "compound": ["1f33b"], "contractions": ["2604"],
              "spelling": ["1f524"], "verbnoun": ["1f4ac"], "sight": ["1f440", "1f388"],
              "body": ["1f9cd"], "dinosaurs": ["1f995", "1f996"], "geography": ["1f30d"],
              "animals": ["1f418", "1f438"], "photosynth": ["1f331", "2600"],
              "senses": ["1f441", "1f442", "1f443", "1f445", "270b"]}
TILE_CAPTION = {"compare": "5 > 3", "addsub": "2 + 3", "counting": "2 4 6", "compound": "sun + flower",
                "contractions": "can't", "spelling": "ABC", "sight": "see", "verbnoun": "eat  big"}

BG_NAMES = {
    # name: (scene, props)
    "summer": "meadow", "jungle": "jungle", "clouds": "sky", "trees": "forestedge", "wood": "planks",
    "wood4": "table", "mountains": "mountains", "bingo": "rays", "dock": "dock", "night": "night",
    "snow": "snow", "space": "space", "fair": "fair", "chalkboard": "chalkboard", "ocean": "seascape",
    "forest": "forest", "highway": "highway", "water": "water", "rays": "rays", "doctor": "doctor",
    "dino": "prehistoric", "fossil": "fossil", "leaf": "leafveins", "vines": "vines",
    "ocean2": "underwater",
}
UNLOCKABLE = "wood dino highway dock chalkboard fair forest trees jungle night leaf space snow summer " \
             "fossil ocean2".split()
BALLOON_COLOURS = {"red": "#f84950", "purple": "#c58de8", "yellow": "#feeb45", "blue": "#02cffa",
                   "orange": "#ff9b29", "pink": "#ff66cc", "green": "#7edb45"}
FIVE_COLOURS = {"red": "#f2404a", "purple": "#a25be0", "yellow": "#ffd21f", "blue": "#2f8df5",
                "green": "#3fc24a"}
CANDY = {"blue": "#4ebbcf", "green": "#80cf59", "pink": "#e978c8", "red": "#ff3e54"}
AVATARS = ["1f436", "1f431", "1f42d", "1f439", "1f430", "1f98a", "1f43b", "1f43c", "1f428", "1f42f",
           "1f981", "1f42e", "1f437", "1f438", "1f435", "1f414", "1f427", "1f424", "1f984", "1f432",
           "1f419", "1f422", "1f996", "1f41d", "1f98b", "1f916", "1f47d", "1f989", "1f43a", "1f99d",
           "1f993", "1f992", "1f433", "1f9a5"]
DINOS = ["ankylosaurus", "brachiosaurus", "iguanodon", "plesiosaurus", "pterodactyl", "spinosaurus",
         "stegosaurus", "trex", "triceratops", "velociraptor"]
LANDFORMS = ["canyon", "desert", "hills", "island", "jungle", "marsh", "mountains", "ocean", "plains",
             "river", "volcano", "waterfall"]
# Keys are the clip and file names; "gas" shows a fire station and "streetcar" a train station,
# places children everywhere know.
MAP_KEYS = {"airport": "2708", "bus": "1f68f", "courthouse": "1f3db", "gas": "1f692", "harbor": "2693",
            "hospital": "1f3e5", "police": "1f693", "streetcar": "1f686"}

# Sprite table: name, count, time, scale, stickerScale, emoji, motion, frame size, columns, rows.
SPRITES = [
    ("vehicle5", 4, 300, 0.75, 0.35, "1f692", "drive", 430, 4, 1),
    ("vehicle2", 4, 300, 0.75, 0.34, "1f695", "drive", 442, 4, 1),
    ("vehicle1", 4, 250, 0.75, 0.35, "1f697", "drive", 430, 4, 1),
    ("donkey", 4, 600, 0.75, 0.25, "1facf", "walk", 600, 2, 2),
    ("elephant", 4, 600, 0.75, 0.25, "1f418", "walk", 600, 2, 2),
    ("sheep", 4, 600, 0.75, 0.25, "1f411", "walk", 600, 2, 2),
    ("lion", 4, 600, 0.75, 0.55, "1f981", "bob", 274, 4, 1),
    ("zebra", 4, 600, 0.75, 0.3, "1f993", "walk", 500, 4, 1),
    ("turtle", 4, 600, 0.75, 0.3, "1f422", "crawl", 500, 4, 1),
    ("sheep2", 4, 600, 0.75, 0.3, "1f40f", "walk", 500, 4, 1),
    ("rooster", 4, 600, 0.75, 0.3, "1f413", "peck", 500, 4, 1),
    ("horse", 4, 600, 0.75, 0.32, "1f40e", "gallop", 470, 4, 1),
    ("giraffe", 4, 600, 0.75, 0.28, "1f992", "sway", 536, 2, 2),
    ("dog", 4, 600, 0.75, 0.3, "1f415", "walk", 500, 4, 1),
    ("dino", 4, 600, 0.75, 0.3, "1f995", "walk", 500, 4, 1),
    ("chicken", 4, 600, 0.75, 0.3, "1f414", "peck", 500, 4, 1),
    ("cat", 4, 600, 0.75, 0.3, "1f408", "walk", 500, 4, 1),
    ("coin1", 10, 600, 0.75, 1.0, "1fa99", "spin", 150, 10, 1),
    ("coin2", 10, 600, 0.75, 1.0, "1fa99", "spin", 150, 10, 1),
    ("star_gold", 7, 600, 0.75, 0.46, "2b50", "twinkle", 328, 4, 2),
    ("star_blue", 7, 600, 0.75, 0.46, "2b50", "twinkle", 328, 4, 2),
    ("key_blue", 9, 800, 0.75, 0.52, "1f511", "swing", 290, 5, 2),
    ("key_gold", 9, 800, 0.75, 0.52, "1f511", "swing", 290, 5, 2),
    ("torch", 8, 800, 0.75, 0.35, "1f526", "swing", 430, 4, 2),  # a hand torch, not a fire
    ("trex", 6, 500, 0.75, 0.55, "1f996", "stomp", 274, 6, 1),
    ("pirate", 5, 700, 0.75, 0.42, "1f6a2", "drive", 358, 5, 1),  # a ship: the skull flag reads as poison
    ("duck", 9, 800, 0.75, 0.42, "1f986", "waddle", 358, 5, 2),
    ("cat2", 8, 700, 0.75, 0.42, "1f408-200d-2b1b", "walk", 358, 4, 2),
    ("bird1", 8, 700, 0.75, 0.42, "1f426", "flap", 358, 4, 2),
    ("bird2", 8, 700, 0.75, 0.42, "1f99c", "flap", 358, 4, 2),
    ("dino2", 7, 700, 0.75, 0.42, "1f409", "walk", 358, 4, 2),
    ("run", 8, 700, 0.75, 0.3, "1f3c3", "run", 500, 4, 2),
    ("explode", 6, 700, 0.75, 0.38, None, None, 0, 0, 0),
    ("pogo", 4, 600, 0.75, 0.26, "1f998", "hop", 578, 2, 2),
    ("run2", 4, 600, 0.75, 0.3, "1f3c3-200d-2640-fe0f", "run", 500, 4, 1),
    ("run3", 10, 1100, 0.75, 0.3, "1f3c3-200d-2642-fe0f", "run", 500, 4, 3),
    ("run4", 8, 900, 0.75, 0.3, "1f6b6", "walk", 500, 4, 2),
    ("squir_run", 10, 1200, 0.75, 0.3, "1f43f", "run", 500, 4, 3),
    ("girl_run", 6, 700, 0.75, 0.3, "1f3c3-200d-2640-fe0f", "run", 500, 3, 2),
    ("girl_jump", 5, 600, 0.75, 0.3, "1f938-200d-2640-fe0f", "hop", 500, 3, 2),
    ("flip", 8, 800, 0.75, 0.3, "1f938", "flip", 500, 4, 2),
    ("flappy", 8, 800, 0.75, 0.3, "1f426", "flap", 500, 4, 2),
    ("worm", 18, 1600, 0.65, 0.5, "1fab1", "inch", 300, 6, 3),
    ("spider", 7, 800, 0.75, 0.7, None, None, 0, 0, 0),
    ("goblin", 14, 1500, 0.6, 0.55, None, None, 0, 0, 0),
    ("skeleton_spear", 6, 800, 0.7, 0.6, None, None, 0, 0, 0),
    ("skeleton_bow", 13, 1500, 0.55, 0.5, None, None, 0, 0, 0),
    ("knight", 14, 1500, 0.75, 0.65, "1f93a", "lunge", 232, 7, 2),
    ("knight2", 16, 1200, 0.85, 0.85, "1f3c7", "gallop", 178, 8, 2),
    ("butterfly_orange", 13, 1200, 1.0, 1.0, "1f98b", "flutter", 150, 13, 1),
    ("horse2", 10, 1200, 1.0, 0.6, "1f3c7", "gallop", 250, 5, 2),
    ("dino3", 9, 1200, 1.0, 1.0, "1f98e", "wiggle", 150, 9, 1),
    ("butterfly", 13, 1200, 1.0, 1.0, "1f98b", "flutter", 150, 13, 1),
]
SPRITE_COLOUR = {"coin2": {"sat": 0.0, "bright": 1.15}, "star_blue": {"hue": 170},
                 "key_blue": {"hue": 170}, "butterfly_orange": {"hue": -170},
                 "butterfly": {"sat": 0.0, "bright": 1.6}, "girl_run": {"hue": 90}}


CONTENT_EMOJI = {}  # picture path -> code points suggested by the content files


# The more-games catalogue's keys (app/build_settings.cpp) and the emoji of their pictures.
MORE_GAMES = [
    ("spellbee", "1f41d"), ("mathrace", "1f3ce"), ("clockwise", "23f0"), ("moneybox", "1f4b0"),
    ("shapeland", "1f537"), ("letterlab", "1f524"), ("readaloud", "1f4d6"), ("rhymetime", "1f3b6"),
    ("planetpals", "1fa90"), ("oceanquest", "1f42c"), ("bugbuddies", "1f41e"), ("weatherwhiz", "26c5"),
    ("mapmakers", "1f5fa"), ("pianopaws", "1f3b9"), ("colormix", "1f3a8"), ("tangramtown", "1f9e9"),
    ("countingcows", "1f404"), ("timestables", "2716"), ("sightsafari", "1f981"), ("farmfriends", "1f414"),
    ("rocketreader", "1f680"), ("puzzlepond", "1f438"),
]


def _hsl(h, s, l):
    import colorsys
    return colorsys.hls_to_rgb(h, l, s)


def parse_emoji(s):
    """"1F41F hue 150" -> "1f41f"; "0031 FE0F 20E3" -> "0031-fe0f-20e3"; None when not code points."""
    cps = []
    for tok in s.split():
        if all(ch in "0123456789abcdefABCDEF" for ch in tok) and 2 <= len(tok) <= 6:
            cps.append(tok.lower())
        else:
            break
    return "-".join(cps) or None


def content_image_paths(content_dir):
    """Every images/... string in the content files, with the file it came from."""
    found = {}

    def walk(v, src):
        if isinstance(v, str):
            if v.startswith("images/") and (v.endswith(".png") or v.endswith(".jpg")):
                found.setdefault(v, src)
        elif isinstance(v, dict):
            pic, em = v.get("picture"), v.get("emoji")
            if isinstance(pic, str) and isinstance(em, str) and parse_emoji(em):
                CONTENT_EMOJI.setdefault(pic, parse_emoji(em))
            for x in v.values():
                walk(x, src)
        elif isinstance(v, list):
            for x in v:
                walk(x, src)

    if content_dir and os.path.isdir(content_dir):
        for fn in sorted(os.listdir(content_dir)):
            if fn.endswith(".json"):
                try:
                    with open(os.path.join(content_dir, fn), encoding="utf-8") as f:
                        walk(json.load(f), fn)
                except (OSError, ValueError) as err:
                    print(f"manifest: skipping {fn}: {err}", file=sys.stderr)
    return found


def word_picture(path, size=(260, 260)):
    name = os.path.splitext(os.path.basename(path))[0]
    folder = path.split("/")[1]
    if folder == "stickers" and name in DRAWN_WORDS:
        return add(path, size=size, template=DRAWN_WORDS[name])
    cp = CONTENT_EMOJI.get(path) or (ANIMALS.get(name) if folder == "animals" else None) or \
        WORD_EMOJI.get(name)
    opts = dict(WORD_EMOJI_OPTS.get(name, {}))
    if cp is None:
        print(f"manifest: no emoji for {path}; drawing it as a word card", file=sys.stderr)
        return add(path, size=size, template="wordcard", word=name)
    # Fish in the compound-words game leap leftwards unmirrored: they must face left.
    if name.startswith("fish") or name in ("tropicalfish", "shark"):
        opts["mirror"] = cp in FACES_RIGHT
    return emoji(path, cp, size, **opts)


def build(content_dir):
    from_content = content_image_paths(content_dir)
    # ---- fonts and texts ----
    add("fonts/PoetsenOne-Regular.ttf", kind="font", source="file", scales=(),
        file="@expo-google-fonts/poetsen-one/400Regular/PoetsenOne_400Regular.ttf")
    add("fonts/Nunito-ExtraBold.ttf", kind="font", source="file", scales=(),
        file="@expo-google-fonts/nunito/800ExtraBold/Nunito_800ExtraBold.ttf")
    add("fonts/OFL-PoetsenOne.txt", kind="text", source="file", scales=(),
        file="@expo-google-fonts/poetsen-one/LICENSE_FONT")
    add("fonts/OFL-Nunito.txt", kind="text", source="file", scales=(),
        file="@expo-google-fonts/nunito/LICENSE_FONT")
    add("ATTRIBUTIONS.txt", kind="text", source="generated", scales=())

    # ---- backgrounds ----
    for name, scene in BG_NAMES.items():
        add(f"images/bg/{name}.jpg", size=BG, template="background", scene=scene)
    for name in UNLOCKABLE:
        add(f"images/bg_preview/{name}.jpg", size=(439.02, 292.68), template="background",
            scene=BG_NAMES[name])
    add("images/bg/summer/bg.jpg", size=BACKDROP, template="background", scene="meadow_bare")
    add("images/bg/summer/clouds.png", size=(1423, 300), template="cloudband")
    add("images/bg/summer/left.png", size=(262, 590.67), template="bush", side="left")
    add("images/bg/summer/right.png", size=(204.67, 410.67), template="bush", side="right")
    add("images/core/bg.jpg", size=BACKDROP, template="background", scene="grownups")
    add("images/loading.png", size=BG, template="loading")

    # ---- start-up, menu, kit ----
    add("images/splash.png", size=(960.83, 310.83), template="title")
    add("images/zarn.png", size=BACKDROP, template="logo", card=True)
    add("images/zarn_small.png", size=(351.67, 250), template="logo", card=False)
    for g in GAMES:
        add(f"images/ui/{g}.png", size=(333.33, 202.9), template="tile", title=TITLES[g],
            subject=SUBJECT[g], emoji=TILE_EMOJI[g], caption=TILE_CAPTION.get(g, ""), game=g)
    for s, word in (("math", "Math"), ("language", "Language"), ("science", "Science")):
        add(f"images/ui/label_{s}.png", size=(193.55, 35.48), template="label", text=word)
    add("images/ui/parents.png", size=(150, 183), template="parents")
    add("images/ui/threeseconds.png", size=(1000, 200), template="pill", text="Keep holding to open")
    for kind in ("full", "half", "empty"):
        add(f"images/ui/star_{kind}.png", size=(160, 160), template="star", fill=kind)
    add("images/ui/xpbar.png", size=(320, 128), template="xpbar")
    add("images/ui/stickeroverlay.png", size=(1200, 216), template="tray")
    add("images/ui/playgamestoget.png", size=(986.67, 63.33), template="label",
        text="Play games to get stickers!")
    add("images/ui/plus.png", size=(80, 80), template="disc_emoji", emoji="2795", colour="#2f8df5")
    add("images/ui/minus.png", size=(80, 80), template="disc_emoji", emoji="2796", colour="#2f8df5")
    add("images/ui/reset.png", size=(120, 55.2), template="button", colour="red", text="Reset")
    add("images/exit.png", size=(120, 120), template="exit")
    add("images/exit_text.png", size=(120, 31), template="label", text="Exit")
    add("images/check_green.png", size=(120, 120), template="check", colour="#3fc24a", mark="check")
    add("images/check_red.png", size=(120, 120), template="check", colour="#f2404a", mark="cross")
    emoji("images/owl.png", "1f989", (166.67, 166.67))
    add("images/fly.png", size=(300, 250), template="flyingowl")
    add("images/button_blue.png", size=(480, 155), template="button", colour="blue")
    add("images/button_blue_long.png", size=(576, 188), template="button", colour="blue")
    add("images/button_blue_question.png", size=(85.45, 85.45), template="button", colour="blue",
        text="?", text_scale=0.8)
    add("images/button_square.png", size=(260, 260), template="squarebutton")
    add("images/core/button_red.png", size=(480, 228), template="button", colour="red")
    add("images/card.png", size=(200, 200), template="card", border="#2f8df5")
    add("images/circle.png", size=(360, 360), template="ring")
    add("images/dotted_bg.png", size=(160, 160), template="dashed")
    add("images/options.png", size=(100, 100), template="disc_emoji", emoji="2699", colour="#2f8df5")
    add("images/speak.png", size=(90, 90), template="disc_emoji", emoji="1f50a", colour="#2f8df5")
    add("images/play.png", size=(150, 150), template="playbutton")
    emoji("images/lock.png", "1f512", (120, 162))
    add("images/x2.png", size=(170, 170), template="bigx")
    add("images/reviewcopy.png", size=(1255.3, 795.3), template="reviewcopy")
    add("images/reviewarrow.png", size=(74.67, 115.33), template="arrow")
    add("images/promo.png", size=(857.14, 642.86), template="promo")
    add("images/promo_btn.png", size=(316.8, 100.8), template="button", colour="green",
        text="Get it now")
    add("images/core/dropdown.png", size=(310, 88), template="dropdown")
    add("images/core/row.png", size=(1300, 140), template="row")
    trend = {-2: ("2b07", "#f2404a"), -1: ("2198", "#ff9b29"), 0: ("27a1", "#b8b8a0"),
             1: ("2197", "#9bdc55"), 2: ("2b06", "#3fc24a")}
    for t, (cp, col) in trend.items():
        add(f"images/core/trend/{t}.png", size=(100, 100), template="disc_emoji", emoji=cp, colour=col)
    add("images/core/lesson_start.png", size=(600, 140), template="ribbon", text="Lesson Start!")
    add("images/core/lesson_finish.png", size=(600, 140), template="ribbon", text="Lesson Complete!")
    for name, text, cps in (("rewards", "Sticker Book", ["1f4d2", "2b50"]),
                            ("backgrounds", "Backgrounds", ["1f5bc"]), ("stars", "Star Chart", ["2b50"])):
        add(f"images/core/{name}.png", size=(448, 294), template="kidsbutton", text=text, emoji=cps)
    for n, cp in enumerate(AVATARS, 1):
        add(f"images/core/avatar/{n}.png", size=(180, 180), template="avatar", emoji=cp, index=n)
    add("images/core/avatar/card.png", size=(240, 266), template="card", border="#7fb4f0")
    add("images/core/avatar/check.png", size=(120, 120), template="check", colour="#3fc24a", mark="check")
    add("images/core/avatar/check_off.png", size=(120, 120), template="checkoff")
    add("images/core/avatar/edit.png", size=(120, 40.8), template="button", colour="blue", text="Change")
    add("images/core/avatar/tbd.png", size=(180, 180), template="tbd")
    for name, cp in (("progress", "1f4c8"), ("lesson", "1f4da"), ("profile", "1f465")):
        add(f"images/parents/{name}.png", size=(200, 200), template="tile_emoji", emoji=cp)
    for name, cp in (("switch", "1f504"), ("help", "2753"), ("pin", "1f510"), ("music", "1f3b5"),
                     ("about", "2139"), ("rate", "1f31f"), ("fb", "1f44d"), ("privacy", "1f6e1"),
                     ("mail", "2709"), ("facebook", "1f44d"), ("stickers", "2b50"), ("credits", "1f3ac"),
                     ("stars", "2b50")):
        add(f"images/parents/{name}.png", size=(115, 115), template="disc_emoji", emoji=cp,
            colour="#2f8df5")
    add("images/parents/email.png", size=(390, 130), template="email")
    for key, text in (("mail", "Email Us"), ("rate", "Rate Us"), ("progress", "Progress"),
                      ("facebook", "Like Us"), ("music", "Music"), ("stickers", "Stickers"),
                      ("credits", "Credits"), ("privacy", "Privacy"), ("stars", "Stars")):
        add(f"images/parents/{key}_txt.png", size=(151, 56), template="label", text=text)
    add("images/more/dialog.png", size=(516.13, 709.68), template="panel")
    add("images/more/circle.png", size=(96, 96), template="disc", colour="#2f8df5")
    add("images/more/show.png", size=(180, 100), template="tab", text="More Games \u25bc")
    add("images/more/hide.png", size=(180, 80), template="tab", text="\u25b2")
    # The studio's other apps on the more-games panel: app-icon tiles, each in its own colours.
    for n, (key, cp) in enumerate(MORE_GAMES):
        hue = (n * 360 / len(MORE_GAMES)) / 360
        top = "#%02x%02x%02x" % tuple(int(255 * v) for v in _hsl(hue, 0.75, 0.75))
        bottom = "#%02x%02x%02x" % tuple(int(255 * v) for v in _hsl(hue, 0.7, 0.45))
        add(f"images/more/{key}.png", size=(146, 146), template="tile_emoji", emoji=cp, top=top, bottom=bottom)

    # ---- particles and celebrations ----
    add("images/star_particle.png", size=(50, 50), template="plainstar", tinted=True)
    emoji("images/star.png", "2b50", (40, 40))
    emoji("images/feather.png", "1fab6", (40, 38.4), sat=0.25, bright=1.25)
    add("images/farm/leaf.png", size=(37.5, 48), template="whiteleaf", tinted=True)
    for i in (1, 2, 3):
        add(f"images/splatter_{i}.png", size=(200, 200), template="splatter", seed=i, tinted=True)
    add("images/fireworks.png", size=(600, 600), template="fireworks", tinted=True)
    add("images/rocket.png", size=(130, 240), template="rocket")
    for c, col in FIVE_COLOURS.items():
        add(f"images/bubble_{c}.png", size=(200, 200), template="bubble", colour=col)
        add(f"images/alphabet/bubble_{c}.png", size=(220, 220), template="bubble", colour=col)
        add(f"images/alphabet/star_{c}.png", size=(250, 250), template="glossystar", colour=col)
    for c, col in BALLOON_COLOURS.items():
        add(f"images/balloon/balloon_{c}.png", size=(288, 404), template="balloon", colour=col)
    for c, col in CANDY.items():
        add(f"images/candy/bean_{c}.png", size=(160, 160), template="bean", colour=col)
        add(f"images/candy/jelly_{c}.png", size=(140, 120), template="jelly", colour=col)
    for i in range(1, 7):
        add(f"images/hotair/haballoon{i}.png", size=(228, 285), template="hotair", scheme=i)
    add("images/hotair/flame.png", size=(228, 285), template="flame")
    add("images/ripple.png", size=(128, 60), template="ripple")

    # ---- math games ----
    wheels = {1: [(-119, 34), (95, 34)], 2: [(-112, 24), (108, 24)], 3: [(-123, 25), (97, 25)]}
    for i, colour in ((1, "#e8383d"), (2, "#2f7fe0"), (3, "#f5c518")):
        add(f"images/patterns/car{i}.png", size=(418.5, 134.5), template="carbody", colour=colour,
            wheels=wheels[i])
    add("images/patterns/wheel.png", size=(84.5, 84.5), template="wheel")
    add("images/patterns/chunk.png", size=(217.67, 155.67), template="slab", tinted=True)
    add("images/patterns/flags.png", size=(600, 303), template="flags")
    for n in range(1, 11):
        add(f"images/numbers/{n}.png", size=(142, 142), template="numeral", n=n)
    for s in ("circle", "crescent", "diamond", "heart", "octagon", "oval", "star", "rectangle", "square",
              "triangle"):
        add(f"images/shapes/{s}.png", size=(142, 142), template="shape", shape=s, tinted=True)
    boats = {1: "sail", 2: "speed", 3: "tug", 4: "ferry", 5: "canoe"}
    for i, kind in boats.items():
        add(f"images/boats/boat{i}.png", size=(211.9, 272.35), template="boat", boat=kind)
    add("images/boats/rapids.png", size=BG, template="rapids")
    add("images/compare/greater.png", size=(250, 250), template="chevron")
    add("images/compare/equal.png", size=(250, 250), template="equals")
    add("images/compare/dotted.png", size=(250, 250), template="dashed")
    for n in range(1, 7):
        add(f"images/dice/{n}.png", size=(100, 100), template="die", n=n)
    for n in range(2, 11):
        add(f"images/counting/{n}.png", size=(108, 108), template="numberdisc", n=n)
    add("images/counting/random.png", size=(324, 126), template="button", colour="green", text="Random",
        emoji="1f3b2")
    for code in ("circle12", "circle13", "circle14", "circle23", "circle24", "circle34", "square12",
                 "square14", "square24", "square34", "triangle12", "triangle13", "triangle14",
                 "triangle23", "triangle24", "triangle34"):
        add(f"images/fractions/{code}.png", size=(150, 150), template="fraction", code=code, tinted=True)

    # ---- language games ----
    add("images/bingo/card.png", size=(210, 210), template="card", border="#ff9b29")
    for n in (3, 4, 5):
        add(f"images/bingo/{n}x{n}.png", size=(110, 110), template="gridbutton", n=n)
    add("images/bingo/changesize.png", size=(144, 22.5), template="label", text="Change Size")
    add("images/bingo/play.png", size=(80, 80), template="disc_emoji", emoji="1f50a", colour="#2f8df5")
    add("images/bingo/restart.png", size=(210, 210), template="disc_emoji", emoji="1f504",
        colour="#3fc24a")
    add("images/bingo/playagain.png", size=(210, 31.5), template="label", text="Play Again")
    add("images/bingo/bingo.png", size=(480, 120), template="ribbon", text="BINGO!")
    add("images/bingo/bingo_vert.png", size=(120, 480), template="vribbon", text="BINGO")
    emoji("images/ocean/clown.png", "1f420", (150, 150))
    emoji("images/ocean/dolphin.png", "1f42c", (300, 193))
    emoji("images/ocean/shark.png", "1f988", (300, 134.5))
    asteroid = ["#91543d", "#ffcb91", "#af4017", "#d65837", "#e6d454", "#dc1d64", "#8fc7dd", "#bec616"]
    for i, col in enumerate(asteroid, 1):
        add(f"images/contractions/asteroid{i}.png", size=(200, 200), template="asteroid", colour=col,
            seed=i)
    add("images/contractions/ground.png", size=(552, 260), template="ground")
    emoji("images/contractions/explode.png", "1f4a5", (450, 450))
    add("images/spelling/card.png", size=(200, 200), template="lettercard")
    add("images/spelling/empty.png", size=(200, 200), template="dashed")
    add("images/spelling/play.png", size=(100, 100), template="disc_emoji", emoji="1f50a",
        colour="#2f8df5")
    for n in (3, 4, 5, 6):
        add(f"images/spelling/btn{n}.png", size=(195.2, 104), template="button", colour="blue",
            text=f"{n} Letters")

    # ---- science games ----
    add("images/body/front.png", size=(400, 600), template="bodyfront")
    add("images/body/back.png", size=(400, 600), template="bodyback")
    add("images/body/face.png", size=(600, 600), template="face")
    for d in DINOS:
        add(f"images/dino/{d}.png", size=(600, 600), template="dino", dino=d)
        if d != "ankylosaurus":
            add(f"images/dino/{d}_fossil.png", size=(320, 320), template="fossil", dino=d)
    for i in range(1, 7):
        add(f"images/dino/slide{i}.jpg", size=BG, template="dinoslide", slide=i)
    add("images/geography/world.png", size=(1136, 560), template="world")
    for lf in LANDFORMS:
        add(f"images/geography/{lf}.png", size=(400, 240), template="landform", landform=lf)
    add("images/geography/map.png", size=(600, 600), template="townmap")
    add("images/geography/key.png", size=(413, 600), template="mapkey")
    for k, cp in MAP_KEYS.items():
        add(f"images/geography/key_{k}.png", size=(75, 116), template="pin", emoji=cp)
    groups = {"mammals": ["1f415", "1f404", "1f418"], "reptiles": ["1f40d", "1f422", "1f98e"],
              "birds": ["1f426", "1f989", "1f427"], "fish": ["1f41f", "1f420", "1f421"],
              "amphibians": ["1f438", "1f438"]}
    for g, cps in groups.items():
        add(f"images/animals/{g}.png", size=(400, 400), template="group", emoji=cps,
            mirror_fish=False)
    for name in ANIMALS:
        word_picture(f"images/animals/{name}.png", size=(325, 325))
    add("images/photo/slide1.jpg", size=BG, template="photoslide", slide=1)
    add("images/photo/slide3.jpg", size=BG, template="photoslide", slide=3)
    add("images/photo/chloroplast.png", size=(547, 314), template="chloroplast")
    add("images/photo/co.png", size=(220, 220), template="co2")
    add("images/photo/o2.png", size=(220, 220), template="o2")
    emoji("images/photo/sunlight.png", "2600", (220, 220))
    emoji("images/photo/water.png", "1f4a7", (220, 220))
    add("images/photo/sugar.png", size=(220, 220), template="sugar")
    emoji("images/photo/germ1.png", "1f9a0", (220, 220))
    emoji("images/photo/germ2.png", "1f9a0", (220, 220), hue=120)
    emoji("images/photo/germ3.png", "1f9a0", (220, 220), hue=230)
    add("images/photo/molecule.png", size=(220, 220), template="molecule")
    add("images/photo/label.png", size=(700, 700), template="photodiagram", missing="")
    for m in ("co2", "water", "oxygen", "sunlight", "glucose"):
        add(f"images/photo/missing_{m}.png", size=(700, 700), template="photodiagram", missing=m)
    add("images/photo/missing_final.png", size=(700, 700), template="photodiagram", missing="",
        complete=True)
    for s, cp, col in (("sight", "1f441", "#2f8df5"), ("taste", "1f445", "#f2404a"),
                       ("smell", "1f443", "#a25be0"), ("hearing", "1f442", "#ff9b29"),
                       ("touch", "1f590", "#3fc24a")):
        add(f"images/senses/{s}.png", size=(320, 320), template="disc_emoji", emoji=cp, colour=col,
            text=s.capitalize())
    for part, cp in (("eyes", "1f440"), ("mouth", "1f444"), ("nose", "1f443-1f3fd"), ("ears", "1f442"),
                     ("hands", "1f450")):
        emoji(f"images/senses/{part}.png", cp, (340, 340), pair=(part == "ears"))

    # ---- stickers and word pictures ----
    for name in STICKERS + BINGO + SENSES_POOL:
        word_picture(f"images/stickers/{name}.png")
    for path, src in from_content.items():
        if path not in _seen:
            folder = path.split("/")[1]
            if folder in ("stickers", "animals"):
                word_picture(path, size=(260, 260) if folder == "stickers" else (325, 325))
            else:
                print(f"manifest: {src} names {path}, which nothing draws", file=sys.stderr)

    # ---- sprite sheets ----
    for (name, count, time, scale, sticker_scale, cp, motion, frame, cols, rows) in SPRITES:
        if cp is None:
            continue
        assert cols * rows >= count, name
        e = add(f"sprites/{name}/sprites.png", kind="sprite", source="emoji",
                size=(frame * cols, frame * rows), template="sheet", emoji=cp, motion=motion,
                **SPRITE_COLOUR.get(name, {}))
        e["frames"] = {"count": count, "width": frame, "height": frame, "columns": cols, "rows": rows,
                       "time": time, "scale": scale, "stickerScale": sticker_scale}
        e["tinted"] = name == "butterfly"
    return entries


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--out", default=os.path.join(HERE, "manifest.json"))
    a = ap.parse_args()
    es = build(a.content)
    doc = {"version": 1, "note": "generated by tools/assetgen/manifest.py; sizes in logical units",
           "entries": es}
    text = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    old = open(a.out, encoding="utf-8").read() if os.path.exists(a.out) else None
    if old != text:
        with open(a.out, "w", encoding="utf-8") as f:
            f.write(text)
    print(f"manifest: {len(es)} entries", file=sys.stderr)


if __name__ == "__main__":
    main()
