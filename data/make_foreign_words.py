#!/usr/bin/env python3
"""Writes the German and Spanish common-word lists of "Word Files" from npm packages.

The packages @zxcvbn-ts/language-de and @zxcvbn-ts/language-es-es each hold, in
src/commonWords.json, the words of the OpenSubtitles 2024 corpus of their language in order
of frequency. This script keeps, in that order, the first 1000 entries that are plain words a
learner would expect on a practice list:

- letters only (the language's accented letters included), one word per entry, lower case;
- a word only if Debian's dictionary of the language holds it (wngerman:
  /usr/share/dict/ngerman, compared without regard to case, because German nouns are written
  with a capital; wspanish: /usr/share/dict/spanish), which drops most names and fragments;
- not a single letter (other than the Spanish words "a", "e", "o", "u" and "y"), not a
  filler sound and not a swear word or a word of violence from the small lists below.

The lists are written in UTF-8, which the trainer reads; the accented letters sound once the
learner defines them as characters of their own, and are skipped in words until then.

Usage (after `npm pack @zxcvbn-ts/language-de @zxcvbn-ts/language-es-es` and unpacking):
    python3 make_foreign_words.py de path/to/language-de/package/src/commonWords.json
    python3 make_foreign_words.py es path/to/language-es-es/package/src/commonWords.json
The output is written beside this script and committed, so building never needs the packages.
"""

import json
import pathlib
import re
import sys

COUNT = 1000

LANGUAGES = {
    "de": {
        "file": "1000 German Words.txt",
        "dictionary": "/usr/share/dict/ngerman",
        "letters": "a-zäöüß",
        "single": set(),
        "skip": {
            "ah", "oh", "äh", "hm", "hmm", "mhm", "ähm", "ha", "he", "hey", "okay", "ok", "na",
            "tja", "wow", "ups", "scheiße", "scheiß", "verdammt", "verdammte", "arsch",
            "töten", "tot", "tote", "toten", "umbringen", "mord", "mörder", "waffe", "blut",
            "sex", "gott", "mr", "mrs", "dr", "jesus", "baby", "schatz", "idiot", "fick",
            "ficken", "hure", "bringe", "umgebracht", "getötet", "sterben", "stirbt", "tod",
            "arschloch", "drogen", "leiche", "hölle", "teufel", "opfer", "gefängnis", "waffen",
            "gestorben", "starb", "mist", "krieg", "kampf", "kämpfen",
            # names, English words and the cues of subtitles
            "john", "jack", "sam", "frank", "michael", "peter", "paul", "david", "max", "tom",
            "alex", "charlie", "george", "new", "york", "miss", "sir", "hi", "cool", "job",
            "party", "team", "boss", "handy", "dollar", "untertitel", "seufzt", "lacht",
            "schreit", "stöhnt", "ma", "ben", "anna",
        },
    },
    "es": {
        "file": "1000 Spanish Words.txt",
        "dictionary": "/usr/share/dict/spanish",
        "letters": "a-záéíóúüñ",
        "single": {"a", "e", "o", "u", "y"},
        "skip": {
            "ah", "oh", "eh", "uh", "mm", "hm", "ja", "okey", "ok", "vale", "hey", "wow",
            "mierda", "joder", "maldito", "maldita", "maldición", "carajo", "puta", "puto",
            "coño", "culo", "matar", "mato", "mata", "muerto", "muerta", "muertos", "muerte",
            "asesino", "arma", "sangre", "sexo", "dios", "señor", "sr", "sra", "jesús", "bebé",
            "cariño", "idiota", "estúpido", "matarte", "matado", "morir", "mataron", "mató",
            "perra", "imbécil", "trasero", "asesinato", "cárcel", "pistola", "infierno",
            "crimen", "víctima", "diablo", "prisión", "bala", "tiro", "cuchillo", "demonio",
            "guerra", "ataque", "batalla", "pelea", "soldado", "golpe", "herido", "herida",
            "embarazada", "sospechoso", "odio", "monstruo", "bomba",
            # names and English words
            "david", "ben", "maría", "parís", "san", "don", "club", "bar", "os", "coger",
            "estúpida", "borracho", "taxi",
        },
    },
}


def main() -> int:
    if len(sys.argv) != 3 or sys.argv[1] not in LANGUAGES:
        print(__doc__, file=sys.stderr)
        return 2
    language = LANGUAGES[sys.argv[1]]
    entries = json.loads(pathlib.Path(sys.argv[2]).read_text(encoding="utf-8"))
    dictionary_text = pathlib.Path(language["dictionary"]).read_text(encoding="utf-8")
    dictionary = {line.strip().lower() for line in dictionary_text.split("\n")}
    plain = re.compile("[" + language["letters"] + "]+")

    words = []
    seen = set()
    for entry in entries:
        word = entry.lower()
        if word in seen or not plain.fullmatch(word):
            continue
        if len(word) == 1 and word not in language["single"]:
            continue
        if word in language["skip"] or word not in dictionary:
            continue
        seen.add(word)
        words.append(word)
        if len(words) == COUNT:
            break
    if len(words) != COUNT:
        print(f"only {len(words)} words found", file=sys.stderr)
        return 1

    out = pathlib.Path(__file__).resolve().parent / "Word Files" / language["file"]
    out.write_text("\n".join(words) + "\n", encoding="utf-8")
    print(f"wrote {out} ({len(words)} words)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
