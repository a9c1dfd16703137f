#!/usr/bin/env python3
"""Listens to the built voice clips with a speech recogniser and flags the ones a child may mishear.

  voicecheck.py ASSETS [--report DIR] [--jobs N]

pocketsphinx with its US English model decodes every clip under ASSETS/voices:
- a clip of one word against a grammar of every single-word clip text (is it heard first?);
- a sentence with the language model, scored by word error rate;
- each heteronym (by the builder's reading rules) and each respelled word as a forced choice
  between its readings.
It writes DIR/summary.txt and DIR/flagged.tsv (DIR defaults to ASSETS/voicecheck). The recogniser
is trained on adult speech and is only a yardstick: a flagged clip is one for a person to listen
to, not a verdict.
"""
import argparse
import concurrent.futures as cf
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import audiogen  # noqa: E402

MODEL = "/usr/share/pocketsphinx/model/en-us"
ONES = "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen " \
       "fifteen sixteen seventeen eighteen nineteen".split()
TENS = "_ _ twenty thirty forty fifty sixty seventy eighty ninety".split()


def number_words(n):
    if n < 20:
        return [ONES[n]]
    if n < 100:
        return [TENS[n // 10]] + ([ONES[n % 10]] if n % 10 else [])
    if n < 1000:
        return [ONES[n // 100], "hundred"] + (number_words(n % 100) if n % 100 else [])
    return [str(n)]


def tokens(text):
    """The words a listener should hear: lower case, digits spelt out, no punctuation."""
    text = re.sub(r"\[\d+(?:\.\d+)?\]", " ", text).replace("\u2019", "'").lower()
    out = []
    for w in re.findall(r"[a-z0-9']+", text):
        w = w.strip("'")
        if not w:
            continue
        out += number_words(int(w)) if w.isdigit() else [w]
    return out


# ---------------------------------------------------------------- pronunciations

def load_cmudict():
    d = {}
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="latin-1") as f:
        for line in f:
            parts = line.split()
            if len(parts) > 1:
                d.setdefault(re.sub(r"\(\d+\)$", "", parts[0]), []).append(" ".join(parts[1:]))
    return d


def festival_phones(words):
    """Festival's own pronunciation of each word, in CMU phones ({} without festival)."""
    if not words:
        return {}
    scm = "".join(f'(print (list "{w}" (lex.lookup "{w}" nil)))\n' for w in words)
    with tempfile.NamedTemporaryFile("w", suffix=".scm", delete=False) as f:
        f.write("(voice_cmu_us_slt_arctic_hts)\n" + scm)
    try:
        out = subprocess.run(["festival", "-b", f.name], capture_output=True, text=True).stdout
    except OSError:
        return {}
    finally:
        os.unlink(f.name)
    phones = {}
    for line in out.splitlines():
        m = re.match(r'\("([^"]+)" \("[^"]*" \S+ (.*)\)\)$', line.strip())
        if m:
            ph = re.findall(r"\b([a-z]+)\b", m.group(2))
            phones[m.group(1)] = " ".join("AH" if p == "ax" else p.upper() for p in ph if p != "pau")
    return phones


# ---------------------------------------------------------------- decoding

def to_raw(ogg, raw):
    # The clips are trimmed tight; the recogniser needs a little silence to settle its levels.
    subprocess.run(["sox", ogg, "-t", "raw", "-r", "16000", "-c", "1", "-b", "16", "-e", "signed", raw,
                    "pad", "0.25", "0.25"],
                   check=True, capture_output=True)


def decode(rawdir, utts, grammar_args, dict_path, work, name, jobs):
    """Decodes utts (file stems under rawdir) with pocketsphinx_batch in `jobs` slices."""
    ctl = os.path.join(work, f"{name}.ctl")
    with open(ctl, "w") as f:
        f.write("\n".join(utts) + "\n")
    size = max(1, -(-len(utts) // jobs))

    def one(k):
        hyp = os.path.join(work, f"{name}.{k}.hyp")
        subprocess.run(["pocketsphinx_batch", "-hmm", os.path.join(MODEL, "en-us"), "-dict", dict_path,
                        *grammar_args, "-adcin", "yes", "-cepdir", rawdir, "-cepext", ".raw",
                        "-ctl", ctl, "-ctloffset", str(k * size), "-ctlcount", str(size),
                        "-hyp", hyp, "-logfn", os.devnull], check=True, capture_output=True)
        got = {}
        with open(hyp) as f:
            for line in f:
                m = re.match(r"^(.*?)\s*\((\S+)(?:\s+-?\d+)?\)\s*$", line)
                if m:
                    got[m.group(2)] = m.group(1).split()
        return got

    heard = {}
    with cf.ThreadPoolExecutor(jobs) as ex:
        for got in ex.map(one, range(-(-len(utts) // size))):
            heard.update(got)
    return heard


def edits(ref, hyp):
    prev = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        cur = [i]
        for j, h in enumerate(hyp, 1):
            cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (r != h)))
        prev = cur
    return prev[-1]


def jsgf(body):
    return "#JSGF V1.0;\ngrammar check;\npublic <s> = " + body + ";\n"


# ---------------------------------------------------------------- the check

def choices(path, text, cmu, fest):
    """[(token index, {alternative: phones}, expected alternative)] for the clip's forced choices."""
    toks = tokens(text)
    found = []
    plain = re.sub(r"\[\d+(?:\.\d+)?\]", " ", text)
    # token positions of the heteronyms, in order of appearance
    hets = [(w, r) for _, _, w, r in audiogen.heteronym_readings(path.removeprefix("voices/"), plain)]
    used = set()
    for word, reading in hets:
        idx = next(i for i, t in enumerate(toks) if t == word and i not in used)
        used.add(idx)
        alts = {f"{word}__{r}": ph for r, (_, ph) in audiogen.HETERONYMS[word]["readings"].items()}
        found.append((idx, alts, f"{word}__{reading}"))
    for i, t in enumerate(toks):
        if t in audiogen.RESPELL_PHONES:
            right = audiogen.RESPELL_PHONES[t]
            wrong = fest.get(t)
            if wrong and wrong != right:
                found.append((i, {f"{t}__right": right, f"{t}__plain": wrong}, f"{t}__right"))
    return toks, found


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("assets")
    ap.add_argument("--report")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    a = ap.parse_args()
    if not os.path.isdir(os.path.join(MODEL, "en-us")):
        sys.exit("voicecheck: pocketsphinx-en-us is not installed (./dev assets --voice-check installs it)")
    assets = os.path.abspath(a.assets)
    report = os.path.abspath(a.report or os.path.join(assets, "voicecheck"))
    os.makedirs(report, exist_ok=True)

    clips = [it for it in audiogen.items() if it["kind"] == "voice"
             and os.path.exists(os.path.join(assets, it["path"] + ".ogg"))]
    cmu = load_cmudict()
    words = {t for it in clips for t in tokens(it["text"])}
    fest = festival_phones(sorted((words - set(cmu)) | set(audiogen.RESPELL_PHONES)))
    extra = {w: [fest[w]] for w in words - set(cmu) if fest.get(w)}

    with tempfile.TemporaryDirectory(prefix="pellux-voicecheck-") as work:
        rawdir = os.path.join(work, "raw")
        stems = {}
        for it in clips:
            stem = it["path"].replace("/", "__")
            stems[it["path"]] = stem
        os.makedirs(rawdir)
        with cf.ThreadPoolExecutor(a.jobs) as ex:
            list(ex.map(lambda it: to_raw(os.path.join(assets, it["path"] + ".ogg"),
                                          os.path.join(rawdir, stems[it["path"]] + ".raw")), clips))

        def write_dict(name, entries):
            p = os.path.join(work, name)
            with open(p, "w") as f:
                for w, phs in entries.items():
                    for k, ph in enumerate(phs):
                        f.write(f"{w}{'' if k == 0 else f'({k + 1})'} {ph}\n")
            return p

        full = dict(cmu)
        full.update(extra)
        full_dict = write_dict("full.dict", full)
        flagged = []

        # single words
        singles = [it for it in clips if len(tokens(it["text"])) == 1 and tokens(it["text"])[0] in full]
        vocab = sorted({tokens(it["text"])[0] for it in singles})
        gram = os.path.join(work, "words.gram")
        with open(gram, "w") as f:
            f.write(jsgf("( " + " | ".join(vocab) + " )"))
        heard = decode(rawdir, [stems[it["path"]] for it in singles], ["-jsgf", gram],
                       write_dict("words.dict", {w: full[w] for w in vocab}), work, "words", a.jobs)
        right = 0
        for it in singles:
            want = tokens(it["text"])[0]
            got = (heard.get(stems[it["path"]]) or ["-"])[0]
            same = got == want or bool(set(full.get(got, [])) & set(full[want]))
            right += same
            if not same:
                flagged.append((it["path"], "word", want, got))

        # sentences
        sents = [it for it in clips if len(tokens(it["text"])) > 1]
        heard = decode(rawdir, [stems[it["path"]] for it in sents],
                       ["-lm", os.path.join(MODEL, "en-us.lm.bin")], full_dict, work, "sents", a.jobs)
        errs = total = 0
        for it in sents:
            ref = tokens(it["text"])
            hyp = heard.get(stems[it["path"]], [])
            e = edits(ref, hyp)
            errs += e
            total += len(ref)
            if e / len(ref) > 0.5:
                flagged.append((it["path"], f"sentence wer {e / len(ref):.2f}", " ".join(ref), " ".join(hyp)))

        # forced choices, one small grammar per clip
        jobs = []
        for it in clips:
            toks, found = choices(it["path"], it["text"], cmu, fest)
            for n, (idx, alts, want) in enumerate(found):
                if any(t not in full for k, t in enumerate(toks) if k != idx):
                    continue
                body = " ".join(("( " + " | ".join(alts) + " )") if k == idx else t for k, t in enumerate(toks))
                jobs.append((it, n, idx, alts, want, body))

        def force(job):
            it, n, idx, alts, want, body = job
            name = f"fc{stems[it['path']]}_{n}"
            gram = os.path.join(work, name + ".gram")
            with open(gram, "w") as f:
                f.write(jsgf(body))
            toks = body.replace("(", " ").replace(")", " ").replace("|", " ").split()
            d = {t: full[t] for t in toks if t in full}
            d.update({k: [v] for k, v in alts.items()})
            got = decode(rawdir, [stems[it["path"]]], ["-jsgf", gram], write_dict(name + ".dict", d),
                         work, name, 1).get(stems[it["path"]], [])
            return it, want, next((g for g in got if g in alts), "-")

        forced_ok = 0
        with cf.ThreadPoolExecutor(a.jobs) as ex:
            for it, want, got in ex.map(force, jobs):
                forced_ok += got == want
                if got != want:
                    flagged.append((it["path"], "reading", want, got))

    summary = [
        f"voice: {audiogen.voice()[0]}",
        f"single words: {right}/{len(singles)} heard first = {right / max(1, len(singles)):.2f} "
        f"(grammar of {len(vocab)} single-word texts)",
        f"sentences: word error rate {errs / max(1, total):.2f} over {len(sents)} clips, {total} words",
        f"forced readings (heteronyms and respelled words): {forced_ok}/{len(jobs)} as intended",
        f"flagged for a listener: {len(flagged)} (flagged.tsv)",
    ]
    with open(os.path.join(report, "summary.txt"), "w") as f:
        f.write("\n".join(summary) + "\n")
    with open(os.path.join(report, "flagged.tsv"), "w") as f:
        f.write("# clip\tcheck\texpected\theard\n")
        for row in sorted(flagged):
            f.write("\t".join(row) + "\n")
    print("\n".join(summary))
    print(f"voicecheck: report in {report}")


if __name__ == "__main__":
    main()
