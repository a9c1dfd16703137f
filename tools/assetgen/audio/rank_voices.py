#!/usr/bin/python3
"""Scores the installed English voices on a few sample lines, to pick the one the clips use.

Measures, each on the silence-trimmed clip resampled to 16 kHz:
  wpm       speaking rate; children's material is read at about 130-160 words a minute
  fit       share of the budgeted sample lines that fit their time budget
  flatness  mean spectral flatness (0-4 kHz) of voiced frames: lower is a cleaner, less buzzy voice
  pitch_st  standard deviation of F0 in semitones: below ~1.5 sounds monotone, 2-4 is lively speech
Needs numpy (Debian python3-numpy); the asset build itself does not.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

SAMPLES = [  # (text, budget in seconds or None)
    ("Cold-blooded animals get their warmth from the sun.", 6.2),
    ("A jungle is a hot, rainy forest, thick with plants and animals.", 5.2),
    ("Amphibians start life in the water, then live on land. Their skin is smooth and wet.", 6.2),
    ("That's right! You would use your sense of hearing.", 3.4),
    ("Mountains are very high land with steep sides.", 3.95),
    ("Wow! You unlocked a new background!", 3.4),
    ("Drag the plus and minus signs to make each equation true.", None),
    ("Which sense would you use to know that someone is knocking at the door?", None),
]
WORDS = ["hearing", "touch", "smell"]  # sense names: 0.7 s each

VOICES = {
    "espeak-ng en-us+f3": lambda t, o: ["espeak-ng", "-v", "en-us+f3", "-s", "150", "-p", "55", "-w", o, t],
    "espeak-ng en-us+f2": lambda t, o: ["espeak-ng", "-v", "en-us+f2", "-s", "150", "-w", o, t],
    "espeak-ng en-us+Annie": lambda t, o: ["espeak-ng", "-v", "en-us+Annie", "-s", "150", "-w", o, t],
    "flite slt": lambda t, o: ["flite", "-voice", "slt", "-t", t, "-o", o],
    "flite rms": lambda t, o: ["flite", "-voice", "rms", "-t", t, "-o", o],
    "flite kal16": lambda t, o: ["flite", "-voice", "kal16", "-t", t, "-o", o],
    "festival slt-hts": lambda t, o: ["sh", "-c", 'printf "%s" "$1" | text2wave -eval "(voice_cmu_us_slt_arctic_hts)" -o "$2"', "-", t, o],
    "flite slt x1.15": lambda t, o: ["flite", "-voice", "slt", "--setf", "duration_stretch=1.15", "-t", t, "-o", o],
    "festival slt-hts x1.15": lambda t, o: ["sh", "-c", 'printf "%s" "$1" | text2wave -eval "(voice_cmu_us_slt_arctic_hts)" -eval "(Parameter.set \'Duration_Stretch 1.15)" -o "$2"', "-", t, o],
}


def render(cmd, text, tmp):
    raw, out = os.path.join(tmp, "raw.wav"), os.path.join(tmp, "out.raw")
    subprocess.run(cmd(text, raw), check=True, capture_output=True)
    subprocess.run(["sox", raw, "-r", "16000", "-c", "1", "-b", "16", "-e", "signed", "-t", "raw", out,
                    "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse"],
                   check=True, capture_output=True)
    return np.fromfile(out, dtype="<i2").astype(np.float64) / 32768.0


def frames(x, n=640, hop=320):
    k = max(0, (len(x) - n) // hop + 1)
    return np.stack([x[i * hop:i * hop + n] for i in range(k)]) if k else np.zeros((0, n))


def measure(x):
    f = frames(x)
    energy = (f ** 2).mean(axis=1)
    voiced = f[energy > 0.1 * energy.max()] * np.hanning(f.shape[1])
    power = np.abs(np.fft.rfft(voiced, axis=1))[:, 1:161] ** 2 + 1e-12  # up to 4 kHz
    flat = float(np.mean(np.exp(np.log(power).mean(axis=1)) / power.mean(axis=1)))
    f0 = []
    for fr in voiced:
        ac = np.correlate(fr, fr, "full")[len(fr) - 1:]
        lo, hi = 16000 // 400, 16000 // 70
        lag = lo + int(np.argmax(ac[lo:hi]))
        if ac[lag] > 0.45 * ac[0]:
            f0.append(16000.0 / lag)
    st = 12 * np.log2(np.array(f0) / np.median(f0)) if f0 else np.zeros(1)
    return flat, float(np.std(st))


def main():
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, cmd in VOICES.items():
            try:
                durs, fits, flats, pitches, words = [], [], [], [], 0
                for text, budget in SAMPLES:
                    x = render(cmd, text, tmp)
                    d = len(x) / 16000.0
                    durs.append(d)
                    words += len(text.split())
                    if budget:
                        fits.append(d <= budget)
                    fl, ps = measure(x)
                    flats.append(fl)
                    pitches.append(ps)
                wordlen = max(len(render(cmd, w, tmp)) / 16000.0 for w in WORDS)
            except (OSError, subprocess.CalledProcessError) as e:
                print(f"{name}: unavailable ({e})", file=sys.stderr)
                continue
            rows.append((name, 60.0 * words / sum(durs), sum(fits) / len(fits), wordlen,
                         float(np.mean(flats)), float(np.mean(pitches))))
    print(f"{'voice':24} {'wpm':>5} {'fit':>5} {'word_s':>6} {'flatness':>8} {'pitch_st':>8}")
    for r in rows:
        print(f"{r[0]:24} {r[1]:5.0f} {r[2]:5.2f} {r[3]:6.2f} {r[4]:8.3f} {r[5]:8.2f}")


if __name__ == "__main__":
    main()
