#!/usr/bin/env python3
"""Writes the benchmark's documents: UTF-8 text of Cyrillic and Latin words
(1 MB, 5 MB, 50 MB) and a Windows-1251 RTF with bold, italic and colour runs
(10 MB). The same seed gives the same files, so runs compare."""
import os
import random
import sys

RUSSIAN = ("дом окно книга вода город человек время работа слово место дело жизнь день рука "
           "голова земля страна вопрос глаз друг сторона дверь история машина письмо утро вечер "
           "ночь лето зима весна осень улица школа учитель ученик завод поле лес река море небо "
           "солнце звезда дорога мысль сила голос стол стул лампа бумага ручка карандаш картина "
           "новый старый большой малый хороший плохой светлый тёмный тихий громкий быстрый "
           "читать писать думать видеть знать работать говорить слушать смотреть идти жить").split()
ENGLISH = ("house window book water city person time work word place life day hand head "
           "country question friend side door history letter morning evening night summer winter "
           "street school teacher student field forest river sea sky sun star road thought power "
           "voice table chair lamp paper picture new old large small good bright quiet fast read "
           "write think see know speak listen watch walk live").split()
# one word in about two hundred is misspelled, so live spelling has work to show
MISSPELLED = ["ошибко", "превет", "карова", "wrold", "recieve", "teh"]


def words(rng):
    while True:
        r = rng.random()
        if r < 0.005:
            yield rng.choice(MISSPELLED)
        elif r < 0.6:
            yield rng.choice(RUSSIAN)
        else:
            yield rng.choice(ENGLISH)


def paragraphs(rng):
    source = words(rng)
    while True:
        n = rng.randint(30, 120)
        ws = [next(source) for _ in range(n)]
        ws[0] = ws[0].capitalize()
        yield " ".join(ws) + "."


def write_text(path, size):
    rng = random.Random(size)
    out = bytearray()
    for p in paragraphs(rng):
        out += p.encode("utf-8") + b"\n"
        if len(out) >= size:
            break
    with open(path, "wb") as f:
        f.write(out)


def rtf_escape(text):
    out = []
    for ch in text.encode("cp1251"):
        out.append(chr(ch) if ch < 0x80 else "\\'%02x" % ch)
    return "".join(out)


def write_rtf(path, size):
    rng = random.Random(size)
    head = ("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Times New Roman;}}"
            "{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green110\\blue0;\\red0\\green0\\blue190;}\n"
            "\\viewkind4\\uc1\\pard\\f0\\fs24 ")
    parts = [head]
    total = len(head)
    source = words(rng)
    while total < size:
        runs = []
        for _ in range(rng.randint(4, 12)):
            text = " ".join(next(source) for _ in range(rng.randint(2, 10))) + " "
            style = rng.random()
            if style < 0.2:
                runs.append("{\\b " + rtf_escape(text) + "}")
            elif style < 0.35:
                runs.append("{\\i " + rtf_escape(text) + "}")
            elif style < 0.5:
                runs.append("{\\cf%d " % rng.randint(1, 3) + rtf_escape(text) + "}")
            else:
                runs.append(rtf_escape(text))
        line = "".join(runs) + "\\par\n"
        parts.append(line)
        total += len(line)
    parts.append("}\n")
    with open(path, "w", encoding="ascii") as f:
        f.write("".join(parts))


FILES = [("text_1mb.txt", 1 << 20, write_text), ("text_5mb.txt", 5 << 20, write_text),
         ("text_50mb.txt", 50 << 20, write_text), ("rich_10mb.rtf", 10 << 20, write_rtf)]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "bench-files"
    os.makedirs(folder, exist_ok=True)
    for name, size, writer in FILES:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            writer(path, size)
        print(path)


if __name__ == "__main__":
    main()
