#!/usr/bin/env python3
"""Builds the app's sounds: effects and music (sox) and voice clips (speech synthesis).

  audiogen.py plan OUT WORK   write batches of stale outputs to WORK/jobs/, print their count
  audiogen.py run JOB         render one batch
  audiogen.py manifest OUT    write OUT/sounds.manifest (path, seconds) from the stamps

Every output has a stamp (OUT/.audio-stamps/<path>.stamp: recipe hash, duration, note); an
output whose stamp hash matches is not rebuilt. Files are Ogg Vorbis at the path the app
addresses with ".mp3" (the audio loader takes the .ogg sibling): gapless and small.
"""
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, HERE)
import sfx  # noqa: E402

VERSION = "3"  # bump to rebuild everything after a change in the processing below
RATE = 44100
TEMPO = 0.9  # the voice reads at ~190 wpm; slowed to ~170 for young listeners
WORD_TEMPO = 0.78  # a word said on its own comes out clipped (~0.15 s); slower is clearer
MAX_TEMPO = 1.3
RMS_TARGET = -19.0  # dBFS, speech loudness
PEAK_MAX = -1.0
BATCH = 12
STAMPS = ".audio-stamps"

# Spoken forms for words the voice reads wrongly (each checked by tools/assetgen/audio/voicecheck.py).
RESPELL_WORD = {
    "Velociraptor": "Vuh loss ih raptor", "velociraptor": "vuh loss ih raptor",
    "Iguanodon": "Ig wanna don", "iguanodon": "ig wanna don",
    "Pterodactyl": "Tera dactyl", "pterodactyl": "tera dactyl",
    "why'd": "wide", "where'd": "ware'd", "how'd": "howd", "aren't": "arnt",
}
# What each respelled word should sound like (CMU phones), for the voice check's forced choice.
RESPELL_PHONES = {
    "velociraptor": "V AH L AA S AH R AE P T ER",
    "iguanodon": "IH G W AA N AH D AA N",
    "pterodactyl": "T EH R AH D AE K T AH L",
}

# Words spelt alike and said differently. Each reading: (spoken form or None to say it as written,
# CMU phones). Rules pick a reading from the words around it; "W" stands for the word. A word
# without a default must be settled by a rule or by CLIP_READING, or the build stops: a new
# sentence never gets a reading by chance.
_SUBJ = r"(?:i|you|we|they|people|fish|animals|plants|children|(?!is\b|was\b|has\b|this\b)\w+s)"
_MOD = r"(?:to|can|could|will|would|should|must|may|might|do|don't|did|please|often|also|still)"
HETERONYMS = {
    "live": {"readings": {"verb": ("liv", "L IH V"), "adj": (None, "L AY V")},
             "rules": [(rf"\b(?:{_SUBJ}|{_MOD})\s+W\b", "verb"),
                       (r"\bW\s+(?:in|on|at|with|near|under|together|here|there|for|long)\b", "verb"),
                       (r"\b(?:a|the|is|are|was|were)\s+W\b", "adj")],
             "default": None},
    "read": {"readings": {"present": ("reed", "R IY D"), "past": ("red", "R EH D")},
             "rules": [(r"\b(?:have|has|had|was|were|been|already)\s+(?:\w+\s+)?W\b", "past"),
                       (r"\bW\s+(?:yesterday|last)\b", "past"),
                       (rf"\b(?:{_MOD}|{_SUBJ}|and|or|let's)\s+W\b", "present"),
                       (r"^W\b", "present")],
             "default": None},
    "close": {"readings": {"near": ("clohss", "K L OW S"), "shut": ("cloze", "K L OW Z")},
              "rules": [(r"\bW\s+(?:the|your|my|his|her|our|their|its|it|them|up|down)\b", "shut"),
                        (rf"\b{_MOD}\s+W\b", "shut"),
                        (r"\b(?:so|very|too|is|are|get|come|came|stay|up)\s+W\b", "near"),
                        (r"\bW\s+(?:to|by)\b", "near")],
              "default": None},
    "bow": {"readings": {"ribbon": ("boh", "B OW"), "bend": ("bough", "B AW")},
            "rules": [(r"\b(?:take|takes|took|taking)\s+a\s+W\b", "bend"),
                      (r"\bW\s+(?:down|to)\b", "bend"),
                      (r"\b(?:a|the|and|hair|tie|rain)\s+W\b", "ribbon"),
                      (r"\bW\s+(?:and|tie)\b", "ribbon")],
            "default": None},
    "wind": {"readings": {"air": (None, "W IH N D"), "turn": ("wined", "W AY N D")},
             "rules": [(r"\bW\s+(?:up|it|the|around)\b", "turn"), (rf"\b{_MOD}\s+W\b", "turn"),
                       (r"\b(?:the|a|of|cold|strong|and)\s+W\b", "air")],
             "default": None},
    "tear": {"readings": {"cry": ("teer", "T IH R"), "rip": ("tair", "T EH R")},
             "rules": [(r"\bW\s+(?:up|apart|off|open|down|the|it|paper)\b", "rip"),
                       (rf"\b{_MOD}\s+W\b", "rip"),
                       (r"\b(?:a|the|one)\s+W\b", "cry")],
             "default": None},
    "lead": {"readings": {"guide": ("leed", "L IY D"), "metal": ("led", "L EH D")},
             "rules": [(r"\bW\s+(?:pencil|pipe|pipes)\b", "metal"), (r"\bpencil\s+W\b", "metal")],
             "default": None},
    "wound": {"readings": {"hurt": ("woond", "W UW N D"), "turned": ("wownd", "W AW N D")},
              "rules": [(r"\bW\s+(?:up|around)\b", "turned"), (r"\b(?:a|the|his|her|its)\s+W\b", "hurt")],
              "default": None},
    "dove": {"readings": {"bird": ("duv", "D AH V"), "dived": ("doave", "D OW V")},
             "rules": [(r"\bW\s+(?:into|in|under|down|off)\b", "dived"), (r"\b(?:a|the|white)\s+W\b", "bird")],
             "default": None},
    "does": {"readings": {"verb": (None, "D AH Z"), "deer": ("doze", "D OW Z")}, "rules": [],
             "default": "verb"},
    "use": {"readings": {"verb": ("yooz", "Y UW Z"), "noun": ("yuce", "Y UW S")},
            "rules": [(r"\b(?:a|the|no|of|its|any|in)\s+W\b", "noun")], "default": "verb"},
    "desert": {"readings": {"noun": (None, "D EH Z ER T"), "verb": (None, "D IH Z ER T")},
               "rules": [(rf"\b{_MOD}\s+W\b", "verb")], "default": "noun"},
    "minute": {"readings": {"time": ("minnit", "M IH N AH T"), "tiny": ("my newt", "M AY N UW T")},
               "rules": [(r"\b(?:so|very|too)\s+W\b", "tiny")], "default": "time"},
    "present": {"readings": {"gift": (None, "P R EH Z AH N T"), "show": (None, "P R IY Z EH N T")},
                "rules": [(rf"\b{_MOD}\s+W\b", "show")], "default": "gift"},
    "record": {"readings": {"noun": (None, "R EH K ER D"), "verb": (None, "R IH K AO R D")},
               "rules": [(rf"\b{_MOD}\s+W\b", "verb")], "default": "noun"},
}
# Single-word clips, which have no sentence to decide by.
CLIP_READING = {"compound/bow": ("bow", "ribbon"), "spelling/read": ("read", "present")}
RESPELL_CLIP = {"spelling/a": "ay"}


class ReadingError(ValueError):
    pass


def heteronym_readings(path, text):
    """[(start, end, word, reading)] for every heteronym in text, by the rules above."""
    low = text.replace("\u2019", "'").lower()
    out = []
    for word, h in HETERONYMS.items():
        spans = [m.span() for m in re.finditer(rf"(?<![\w']){word}(?![\w'])", low)]
        if not spans:
            continue
        picked = {}
        for pat, reading in h["rules"]:
            rx = re.compile(pat.replace("W", f"(?P<w>{word})"))
            for m in rx.finditer(low):
                picked.setdefault(m.span("w"), reading)
        for sp in spans:
            reading = picked.get(sp)
            if reading is None and CLIP_READING.get(path, ("", ""))[0] == word:
                reading = CLIP_READING[path][1]
            reading = reading or h["default"]
            if reading is None:
                raise ReadingError(f"voice clip {path}: no rule says how to read '{word}' in \"{text}\" "
                                   "(add a rule to HETERONYMS or the clip to CLIP_READING)")
            out.append((sp[0], sp[1], word, reading))
    return sorted(out)


def voice():
    """The synthesiser to use: (id, kind). Festival's HTS voice when present (the most natural and
    intelligible of the Debian voices, by rank_voices.py and voicecheck.py), else flite's slt.
    Anything plainer is not fit for children, so the build stops instead."""
    if shutil.which("text2wave") and glob.glob("/usr/share/festival/voices/us/cmu_us_slt_arctic_hts*"):
        return "festival-slt-hts", "festival"
    if shutil.which("flite") and _flite_has_slt():
        return "flite-slt", "flite"
    raise SystemExit("audio: no usable voice: install festival and festvox-us-slt-hts "
                     "(or flite for the plainer slt voice); ./dev installs them")


def _flite_has_slt():
    r = subprocess.run(["flite", "-lv"], capture_output=True, text=True)
    return "slt" in (r.stdout + r.stderr).split()


def spoken(path, text):
    if path in RESPELL_CLIP:
        return RESPELL_CLIP[path]
    for start, end, word, reading in reversed(heteronym_readings(path, text)):
        form = HETERONYMS[word]["readings"][reading][0]
        if form:
            if text[start].isupper():
                form = form[0].upper() + form[1:]
            text = text[:start] + form + text[end:]
    for k, v in RESPELL_WORD.items():
        text = re.sub(r"(?<![\w'])" + re.escape(k) + r"(?![\w'])", v, text)
    return text.replace("\u2019", "'")


def segments(text):
    """'[8] a [12] b' -> [(8.0, 'a'), (12.0, 'b')]; plain text -> [(None, text)]."""
    parts = re.split(r"\[(\d+(?:\.\d+)?)\]", text)
    if len(parts) == 1:
        return [(None, text.strip())]
    return [(float(parts[i]), parts[i + 1].strip()) for i in range(1, len(parts), 2)]


# ---------------------------------------------------------------- catalogue

def load_table():
    clips = {}
    with open(os.path.join(HERE, "clips.tsv"), encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            cols = line.rstrip("\n").split("\t") + ["", ""]
            clips[cols[0]] = {"text": cols[1], "budget": float(cols[2]) if cols[2] else None,
                              "source": "table"}
    return clips


CLIP_RE = re.compile(r"^voices/([a-z0-9_/]+)\.mp3$")
TEXT_KEYS = ("say", "spoken", "speech", "text", "word", "label", "caption", "name")


def _text_for(obj, key, n_clips):
    """The words an object says for its clip field `key`: a field named after the clip field
    (wordClip -> word, long_clip -> long), else a generic text field when the object has one clip."""
    base = re.sub(r"(_?[cC]lip|_?[vV]oice|_?[sS]ound)$", "", key)
    for k in (base, base + "Text", base + "_text", "say" + base.capitalize()):
        if k and k != key and isinstance(obj.get(k), str):
            return obj[k]
    if n_clips == 1:
        for k in TEXT_KEYS:
            if isinstance(obj.get(k), str) and not obj[k].startswith(("voices/", "images/")):
                return obj[k]
    return None


def content_clips(content_dir):
    """Clip paths named anywhere in content/*.json -> (text or None, max seconds or None)."""
    found = {}

    def walk(node):
        if isinstance(node, dict):
            keys = [k for k, v in node.items() if isinstance(v, str) and CLIP_RE.match(v)]
            for k in keys:
                p = CLIP_RE.match(node[k]).group(1)
                t = _text_for(node, k, len(keys))
                b = node.get("maxSeconds") if len(keys) == 1 else None
                if t or p not in found:
                    found[p] = (t, float(b) if isinstance(b, (int, float)) else None)
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                if isinstance(v, str) and CLIP_RE.match(v):
                    found.setdefault(CLIP_RE.match(v).group(1), (None, None))
                else:
                    walk(v)

    for fn in sorted(glob.glob(os.path.join(content_dir, "*.json"))):
        try:
            with open(fn, encoding="utf-8") as f:
                walk(json.load(f))
        except (OSError, ValueError) as e:
            print(f"audio: skipping {fn}: {e}", file=sys.stderr)
    return found


def catalogue():
    """The table, with content/*.json on top: content names the words and their texts; the table
    keeps its slide-timed intros. A word folder that content covers drops the table's words."""
    clips = load_table()
    content_dir = os.environ.get("PELLUX_CONTENT_DIR", os.path.join(ROOT, "content"))
    found = content_clips(content_dir)
    covered = {p.split("/")[0] for p in found} & WORD_FOLDERS
    clips = {p: c for p, c in clips.items() if p.split("/")[0] not in covered}
    for p, (t, b) in found.items():
        c = clips.setdefault(p, {"text": None, "budget": None, "source": "content"})
        c["source"] = "content"
        if t and not (c["text"] and c["text"].startswith("[")):
            c["text"] = t
        if not c["text"]:
            c["text"], c["source"] = p.rsplit("/", 1)[1].replace("_", " "), "content-key"
        if b and not (c["text"].startswith("[")):
            c["budget"] = min(b, c["budget"] or b)
    return clips


WORD_FOLDERS = {"spelling", "sight", "compound", "contractions"}


# ---------------------------------------------------------------- planning

def tool_versions():
    out = []
    for cmd in (["sox", "--version"], ["festival", "--version"]):
        try:
            out.append(subprocess.run(cmd, capture_output=True, text=True).stdout.strip())
        except OSError:
            out.append("-")
    return "|".join(out)


def items():
    vid, _ = voice()
    tv = tool_versions()
    out = []
    for name, recipe in sfx.effects().items():
        out.append({"kind": "sfx", "path": f"sounds/{name}", "recipe": recipe,
                    "level": sfx.LEVEL.get(name, -3)})
    out.append({"kind": "music", "path": "sounds/music", "recipe": sfx.music_recipe(), "level": -2})
    for p, c in sorted(catalogue().items()):
        out.append({"kind": "voice", "path": f"voices/{p}", "text": c["text"],
                    "say": [(d, spoken(p, t)) for d, t in segments(c["text"])],
                    "budget": c["budget"], "voice": vid,
                    "tempo": WORD_TEMPO if len(c["text"].split()) == 1 else TEMPO})
    for it in out:
        key = json.dumps([VERSION, tv, {k: v for k, v in it.items() if k != "path"}], sort_keys=True)
        it["hash"] = hashlib.sha1(key.encode()).hexdigest()
    return out


def stamp_path(out, path):
    return os.path.join(out, STAMPS, path + ".stamp")


def read_stamp(out, path):
    try:
        with open(stamp_path(out, path)) as f:
            h, dur, note = (f.read().rstrip("\n").split("\t") + ["", "", ""])[:3]
            return h, float(dur), note
    except (OSError, ValueError):
        return None, 0.0, ""


def prune(out, keep):
    """Removes outputs (and stamps) this builder made for clips no longer listed."""
    base = os.path.join(out, STAMPS)
    for dirpath, _, files in os.walk(base):
        for fn in files:
            if not fn.endswith(".stamp"):
                continue
            rel = os.path.relpath(os.path.join(dirpath, fn), base)[:-len(".stamp")]
            if rel not in keep:
                for f in (os.path.join(dirpath, fn), os.path.join(out, rel + ".ogg")):
                    if os.path.exists(f):
                        os.remove(f)


def plan(out, work):
    jobs_dir = os.path.join(work, "jobs")
    shutil.rmtree(jobs_dir, ignore_errors=True)
    os.makedirs(jobs_dir)
    all_items = items()
    prune(out, {it["path"] for it in all_items})
    stale = [it for it in all_items
             if read_stamp(out, it["path"])[0] != it["hash"] or not os.path.exists(os.path.join(out, it["path"] + ".ogg"))]
    # Long renders first so the pool stays busy; voices in batches to share the synthesiser start.
    stale.sort(key=lambda it: (it["kind"] == "voice", it["path"]))
    batches, cur = [], []
    for it in stale:
        if it["kind"] != "voice":
            batches.append([it])
            continue
        cur.append(it)
        if len(cur) == BATCH:
            batches.append(cur)
            cur = []
    if cur:
        batches.append(cur)
    for i, b in enumerate(batches):
        with open(os.path.join(jobs_dir, f"{i:04d}.json"), "w") as f:
            json.dump({"out": out, "items": b}, f)
    print(len(stale))


# ---------------------------------------------------------------- rendering

def sh(cmd, cwd):
    r = subprocess.run(["bash", "-euo", "pipefail", "-c", cmd], cwd=cwd, capture_output=True, text=True)
    if r.returncode:
        raise RuntimeError(f"failed: {cmd[:300]}\n{r.stderr[-2000:]}")
    return r.stderr


def samples(wav):
    return int(subprocess.run(["soxi", "-s", wav], capture_output=True, text=True, check=True).stdout)


def stats(wav):
    err = subprocess.run(["sox", wav, "-n", "stats"], capture_output=True, text=True).stderr
    get = lambda k: float(re.search(rf"^{k}\s+(-?[\d.]+|-inf)", err, re.M).group(1).replace("-inf", "-99"))
    return get("RMS lev dB"), get("Pk lev dB")


def finish(out, it, wav, gain, note=""):
    """Encodes wav to the output path and writes the stamp last (an interrupted build redoes it)."""
    dst = os.path.join(out, it["path"] + ".ogg")
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    tmp = dst + ".part.ogg"
    subprocess.run(["sox", wav, "-t", "vorbis", "-C", "5", tmp, "gain", f"{gain:.2f}"], check=True,
                   capture_output=True)
    os.replace(tmp, dst)
    dur = samples(wav) / RATE
    sp = stamp_path(out, it["path"])
    os.makedirs(os.path.dirname(sp), exist_ok=True)
    with open(sp, "w") as f:
        f.write(f"{it['hash']}\t{dur:.4f}\t{note}\n")


def render_sound(out, it, tmp):
    sh(it["recipe"], tmp)
    x = os.path.join(tmp, "x.wav")
    y = os.path.join(tmp, "y.wav")
    if it["kind"] == "music":
        shutil.copy(x, y)
    else:  # short anti-click fades at both ends
        n = samples(x)
        sh(f"sox x.wav -r {RATE} -c 1 -b 16 y.wav fade h 0.002 {n}s 0.004", tmp)
    _, pk = stats(y)
    finish(out, it, y, it["level"] - pk)


def synth_raw(kind, texts, tmp):
    """Speaks each text into tmp/raw<i>.wav; one process for the whole batch where it can."""
    paths = [os.path.join(tmp, f"raw{i}.wav") for i in range(len(texts))]
    if kind == "festival":
        esc = lambda s: s.replace("\\", "\\\\").replace('"', '\\"')
        scm = ["(voice_cmu_us_slt_arctic_hts)"]
        scm += [f'(utt.save.wave (SynthText "{esc(t)}") "{p}" \'riff)' for t, p in zip(texts, paths)]
        with open(os.path.join(tmp, "say.scm"), "w") as f:
            f.write("\n".join(scm) + "\n")
        subprocess.run(["festival", "-b", os.path.join(tmp, "say.scm")], check=True, capture_output=True)
    else:
        for t, p in zip(texts, paths):
            subprocess.run(["flite", "-voice", "slt", "-t", t, "-o", p], check=True, capture_output=True)
    return paths


def shape(raw, dst, tempo, tmp):
    """Trims silence at both ends, slows or speeds to tempo, resamples; returns seconds."""
    mid = dst + ".trim.wav"
    sh(f"sox {raw} -b 16 {mid} remix - silence 1 0.005 0.2% reverse silence 1 0.005 0.2% reverse "
       f"highpass 60 tempo -s {tempo:.3f} rate {RATE}", tmp)
    n = samples(mid)
    sh(f"sox {mid} {dst} fade h 0.005 {n}s 0.015", tmp)  # the fade-out needs the known length
    return n / RATE


def render_voices(out, batch, tmp, kind):
    flat = [(i, j, t) for i, it in enumerate(batch) for j, (_, t) in enumerate(it["say"])]
    raws = synth_raw(kind, [t for _, _, t in flat], tmp)
    raw_of = {(i, j): r for (i, j, _), r in zip(flat, raws)}
    for i, it in enumerate(batch):
        parts, note = [], ""
        for j, (slot, _) in enumerate(it["say"]):
            seg = os.path.join(tmp, f"seg{i}_{j}.wav")
            limit = (slot - 0.6) if slot else it["budget"]
            d = shape(raw_of[(i, j)], seg, it["tempo"], tmp)
            if limit and d > limit - 0.05:  # over its budget: read faster, within reason
                tempo = min(MAX_TEMPO, it["tempo"] * d / (limit - 0.1))
                d = shape(raw_of[(i, j)], seg, tempo, tmp)
                note = f"tempo {tempo:.2f}" + (" OVER" if d > limit else "")
            if slot:  # the segment sits in its slide's time, a beat after the slide appears
                lead = 0.0 if j == 0 else 0.3
                total = int(round(slot * RATE))
                pad = max(0, total - samples(seg) - int(lead * RATE))
                padded = os.path.join(tmp, f"pad{i}_{j}.wav")
                sh(f"sox {seg} {padded} pad {lead} {pad}s trim 0 {total}s", tmp)
                seg = padded
            parts.append(seg)
        wav = os.path.join(tmp, f"clip{i}.wav")
        if len(parts) == 1:
            shutil.move(parts[0], wav)
        else:
            sh(f"sox {' '.join(parts)} {wav}", tmp)
        rms, pk = stats(wav)
        if it["say"][0][0]:  # padded intros: measure the speech, not the gaps
            rms = max(stats(p)[0] for p in parts)
        finish(out, it, wav, min(RMS_TARGET - rms, PEAK_MAX - pk), note)


def run(job):
    with open(job) as f:
        j = json.load(f)
    _, kind = voice()
    with tempfile.TemporaryDirectory(prefix="pellux-audio-") as tmp:
        voices = [it for it in j["items"] if it["kind"] == "voice"]
        for it in j["items"]:
            if it["kind"] != "voice":
                render_sound(j["out"], it, tmp)
        if voices:
            render_voices(j["out"], voices, tmp, kind)


def manifest(out):
    lines, over = [], []
    for it in items():
        h, dur, note = read_stamp(out, it["path"])
        if h != it["hash"]:
            print(f"audio: missing {it['path']}", file=sys.stderr)
            continue
        budget = it.get("budget")
        if budget is None and it["kind"] == "voice" and it["say"][0][0]:
            budget = sum(d for d, _ in it["say"])
        lines.append(f"{it['path']}.mp3\t{dur:.3f}\t{budget if budget else '-'}\t{it['kind']}")
        if "OVER" in note:
            over.append(it["path"])
    with open(os.path.join(out, "sounds.manifest.part"), "w") as f:
        f.write("# path (as the app names it)\tseconds\tbudget\tkind; the file is the .ogg beside it\n")
        f.write("\n".join(lines) + "\n")
    os.replace(os.path.join(out, "sounds.manifest.part"), os.path.join(out, "sounds.manifest"))
    for p in over:
        print(f"audio: {p} is over its time budget", file=sys.stderr)
    print(f"audio: {len(lines)} sounds listed in sounds.manifest", file=sys.stderr)


if __name__ == "__main__":
    cmd = sys.argv[1] if len(sys.argv) > 1 else ""
    if cmd == "plan":
        plan(os.path.abspath(sys.argv[2]), sys.argv[3])
    elif cmd == "run":
        run(sys.argv[2])
    elif cmd == "manifest":
        manifest(os.path.abspath(sys.argv[2]))
    else:
        sys.exit(__doc__)
