"""Sound-effect and music recipes: each is a bash snippet of sox calls that leaves x.wav in the
working folder (mono, 44.1 kHz). Random parts draw from a generator seeded by the sound's name
and sox runs with -R, so a recipe always gives the same file."""
import random

RATE = 44100
S = f"sox -R -r {RATE} -c 1"  # every generator call: fixed rate before -n, or sample counts drift
P = f"sox -R -r {RATE} -c 1 -n -p"  # a piped segment

# Peak level (dBFS) each effect is normalised to; quiet ones sit lower.
LEVEL = {"squish_quiet1": -14, "squish_quiet2": -14, "rustle": -8, "click": -6, "thud": -4}


def _bursts(rng, total, count, burst, pitch_hp, gap_jitter=1.0):
    """A train of short noise bursts at random spacing, as one piped concatenation."""
    parts, t = [], 0.0
    for _ in range(count):
        gap = rng.uniform(0.2, 1.8) * gap_jitter * total / count
        length = rng.uniform(*burst)
        parts.append(f'"|{P} trim 0 {gap:.4f}"')
        parts.append(f'"|{P} synth {length:.4f} whitenoise highpass {pitch_hp} '
                     f'gain {rng.uniform(-9, 0):.1f} fade q 0.001 {length:.4f} {length * 0.7:.4f}"')
        t += gap + length
    return " ".join(parts)


def _bell(freq, length, delay=0.0, gain=0.0):
    """A bell-like partial pair (f and 2.76 f) with an exponential decay, delayed by pad."""
    return (f'"|sox -R -r {RATE} -c 2 -n -p synth {length} sine {freq:.2f} sine {freq * 2.76:.2f} '
            f'remix 1v0.75,2v0.25 fade l 0.004 {length} {length * 0.95:.3f} gain {gain} pad {delay:.3f}"')


NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def hz(name):
    """'C5' -> frequency; A4 = 440."""
    octave = int(name[-1])
    semis = NOTE[name[:-1]] + 12 * (octave + 1) - 69
    return 440.0 * 2 ** (semis / 12)


def _bonus(i):
    keys = [("C6", "E6", "G6"), ("D6", "F#6", "A6"), ("E6", "G#6", "B6"), ("F6", "A6", "C7"),
            ("G5", "B5", "D6", "G6"), ("A5", "C#6", "E6"), ("B5", "D#6", "F#6", "B6")]
    notes = keys[i]
    step = [0.06, 0.07, 0.05, 0.08, 0.045, 0.065, 0.055][i]
    if i % 2:
        notes = notes[::-1]  # falling sparkle for every other one
    ins = " ".join(_bell(hz(n), 0.45, k * step, -2 * k) for k, n in enumerate(notes))
    return f"sox -m {ins} x.wav"


def layers(*gens, post=""):
    """Mixes sox generator chains (each 'synth ...' for a mono 44.1 kHz layer) into x.wav."""
    ins = " ".join(f'"|{P} {g}"' for g in gens)
    return f"sox -m {ins} x.wav {post}".rstrip() if len(gens) > 1 else f"{S} -n x.wav {gens[0]} {post}".rstrip()


def effects():
    """name -> recipe (bash)."""
    r = {}
    r["click"] = layers("synth 0.04 sine 2200 fade 0 0.04 0.035", "synth 0.005 whitenoise",
                        post="highpass 800")
    r["pop"] = layers("synth 0.09 sine 400/1500 fade q 0.002 0.09 0.075",
                      "synth 0.012 pinknoise lowpass 3000 fade q 0.001 0.012 0.01")
    r["spring"] = layers("synth 0.5 sine 150:480 synth 0.5 sine amod 16 70 fade q 0.005 0.5 0.32")
    arp = " ".join(f'"|{P} synth {d} square {n} fade 0.005 {d} {d * 0.5:.2f} lowpass 3500"'
                   for n, d in [("C5", 0.11), ("E5", 0.11), ("G5", 0.11), ("C6", 0.9)])
    r["cheer"] = (f"sox {arp} a.wav gain -6\n"
                  "sox -m a.wav "
                  f'"|{P} synth 1.5 pinknoise bandpass 2500 1.2k tremolo 23 85 tremolo 37 60 '
                  'fade q 0.15 1.5 0.6 gain -4" x.wav')
    for i in range(7):
        r[f"bonus{i + 1}"] = _bonus(i)
    hoot = lambda f, L: (f'"|{P} synth {L} sine {f}:{f - 40} synth {L} sine amod 6 15 '
                         f'fade h 0.07 {L} {L * 0.55:.3f} lowpass 1500"')
    gap = lambda L: f'"|{P} trim 0 {L}"'
    r["owl1"] = f"sox {hoot(420, 0.32)} {gap(0.12)} {hoot(400, 0.42)} x.wav"
    r["owl2"] = f"sox {hoot(430, 0.28)} {gap(0.1)} {hoot(415, 0.28)} {gap(0.1)} {hoot(395, 0.45)} x.wav"
    r["rustle"] = layers("synth 0.6 pinknoise sinc 2000-6000 tremolo 30 70 tremolo 13 40 fade q 0.05 0.6 0.3")
    r["launch"] = layers("synth 0.6 pinknoise highpass 600 fade q 0.4 0.6 0.2",
                         "synth 0.6 sine 300:1500 fade q 0.3 0.6 0.25 gain -10")
    r["explode"] = layers("synth 0.9 brownnoise lowpass 400 fade l 0.003 0.9 0.85",
                          "synth 0.9 sine 70:35 fade l 0.003 0.9 0.8")
    r["thud"] = layers("synth 0.15 sine 90:50 fade q 0.002 0.15 0.12",
                       "synth 0.05 brownnoise lowpass 300 fade q 0.001 0.05 0.04")
    for i in range(4):
        rng = random.Random(f"fw{i + 1}")
        boom_len = [0.6, 0.7, 0.5, 0.8][i]
        crackle_len = [0.7, 0.6, 0.9, 0.5][i]
        boom = layers(f"synth {boom_len} brownnoise lowpass {[400, 500, 350, 450][i]} "
                      f"fade l 0.003 {boom_len} {boom_len * 0.9:.2f}",
                      f"synth {boom_len} sine {[80, 65, 90, 70][i]}:35 fade l 0.003 {boom_len} {boom_len * 0.85:.2f}")
        crackle = _bursts(rng, crackle_len, [40, 30, 55, 25][i], (0.004, 0.015), [2500, 1800, 3000, 2200][i])
        # The crackle starts while the boom is still sounding.
        r[f"fw{i + 1}"] = (f"{boom}\nmv x.wav a.wav\nsox {crackle} b.wav gain -9\n"
                           f'sox -m a.wav "|sox b.wav -p pad {boom_len * 0.45:.2f}" x.wav')
    r["hotair"] = layers("synth 1.2 pinknoise sinc 300-3000 fade q 0.2 1.2 0.4",
                         "synth 1.2 brownnoise lowpass 200 fade q 0.2 1.2 0.4 gain -4", post="tremolo 9 20")
    for i, (f0, L) in enumerate([(300, 0.18), (360, 0.22)]):
        r[f"squish_quiet{i + 1}"] = layers(f"synth {L} brownnoise lowpass 1200 fade q 0.01 {L} {L * 0.8:.2f}",
                                           f"synth {L} sine {f0}:120 fade q 0.01 {L} {L * 0.8:.2f}")
    # Sounds the games load themselves.
    r["accel"] = layers("synth 3 sawtooth 70:140 tremolo 25 40 lowpass 1200 fade q 0.05 3 0.2")
    r["brake"] = layers("synth 0.6 sine 2600 synth 0.6 sine fmod 2500:2650 fade q 0.02 0.6 0.25",
                        "synth 0.6 whitenoise highpass 3000 fade q 0.02 0.6 0.3 gain -14", post="gain -3")
    rng = random.Random("dice")
    r["dice"] = f"sox {_bursts(rng, 0.8, 10, (0.008, 0.02), 1500)} x.wav lowpass 5000"
    rng = random.Random("splash")
    blips = " ".join(f'"|{P} synth 0.05 sine {rng.uniform(500, 900):.0f}:{rng.uniform(1200, 1800):.0f} '
                     f'fade q 0.003 0.05 0.04 gain -12 pad {0.25 + k * rng.uniform(0.08, 0.14):.3f}"'
                     for k in range(4))
    r["splash"] = (f'sox -m "|{P} synth 0.7 whitenoise lowpass 2500 fade q 0.005 0.7 0.62" '
                   f'"|{P} synth 0.25 whitenoise highpass 3000 fade q 0.002 0.25 0.22 gain -4" {blips} x.wav')
    return r


# ---- music: a cheerful C-major loop, 16 bars at 120 bpm, melody + bass + chords + light beat ----
BPM = 120
BEAT = RATE * 60 // BPM  # samples in a beat (22050: exact)
BARS = 16
LOOP = BEAT * 4 * BARS  # samples in the loop

CHORDS = ["C", "Am", "F", "G", "C", "Em", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "G"]
TRIAD = {"C": ("C4", "E4", "G4"), "Am": ("A3", "C4", "E4"), "F": ("F3", "A3", "C4"),
         "G": ("G3", "B3", "D4"), "Em": ("E3", "G3", "B3")}
ROOT = {"C": "C", "Am": "A", "F": "F", "G": "G", "Em": "E"}


def _melody():
    """(note or None, beats) per bar, chord tones on strong beats; seeded, then fixed."""
    rng = random.Random("music")
    scale = ["C5", "D5", "E5", "F5", "G5", "A5", "B5", "C6"]
    rhythms = [[1, 1, 1, 1], [0.5, 0.5, 1, 1, 1], [1, 0.5, 0.5, 2], [1.5, 0.5, 1, 1], [0.5, 0.5, 0.5, 0.5, 2]]
    bars = []
    for b, ch in enumerate(CHORDS):
        tones = [t[:-1] for t in TRIAD[ch]]
        rhythm = rhythms[rng.randrange(len(rhythms))] if b % 4 != 3 else [1, 1, 2]
        notes, pos = [], 0
        idx = rng.randrange(len(scale))
        for k, d in enumerate(rhythm):
            if pos in (0, 2):  # strong beats: a chord tone near the last note
                cands = [i for i, n in enumerate(scale) if n[:-1] in tones]
                idx = min(cands, key=lambda i: abs(i - idx) + rng.random())
            else:
                idx = max(0, min(len(scale) - 1, idx + rng.choice([-1, 1, 1, 2, -2])))
            notes.append((scale[idx], d))
            pos += d
        bars.append(notes)
    bars[-1] = [("G5", 1), ("E5", 1), ("D5", 2)]  # leads back into the first bar
    return bars


def music_recipe():
    """Renders every note with an exact sample length (so the tracks line up to the sample), then
    mixes. Each note fades in and out, so the loop's ends sit at silence-free zero amplitude."""
    lines, tracks = [], {"mel": [], "bass": [], "chord": [], "beat": []}
    n = 0

    def note(track, gen, beats, fade_out, gain):
        nonlocal n
        length = int(round(beats * BEAT))
        f = f"{track}{n:04d}.wav"
        n += 1
        lines.append(f"{S} -n {f} synth {length}s {gen} fade q 0.004 {length}s {fade_out} gain {gain}")
        tracks[track].append(f)

    for bar, notes in enumerate(_melody()):
        for name, d in notes:
            note("mel", f"pluck {hz(name):.2f}", d, min(0.12, d * BEAT / RATE * 0.5), -4)
        ch = CHORDS[bar]
        root = hz(ROOT[ch] + "2")
        for k, beats in enumerate([1, 1, 1, 1]):
            f = root * (1.5 if k == 2 else 1)  # root, root, fifth, root
            note("bass", f"triangle {f:.2f}", beats, 0.06, -6)
        a, b, c = (hz(t) for t in TRIAD[ch])
        for half in range(2):
            note("chord", f"sine {a:.2f} synth {2 * BEAT}s sine mix {b:.2f} synth {2 * BEAT}s sine mix {c:.2f}",
                 2, 0.3, -15)
        for k in range(8):  # eighth-note beat: kick on 1 and 3, hats between
            if k in (0, 4):
                note("beat", "sine 110:45", 0.5, 0.15, -5)
            else:
                note("beat", "whitenoise highpass 7000", 0.5, 0.2, -34 if k % 2 else -38)
    for t, files in tracks.items():
        lines.append(f"sox {' '.join(files)} {t}.wav")
    lines.append("sox -m -v 1 mel.wav -v 1 bass.wav -v 1 chord.wav -v 1 beat.wav m.wav gain -n -2")
    lines.append(f"sox m.wav x.wav trim 0 {LOOP}s")
    return "\n".join(lines)
