#!/usr/bin/env python3
"""Writes assets/data.qy, the packaged game data: every level and the global settings.

Boards are drawn in the game's one board-text grammar, whose source of truth is
data/board_text.hpp (BoardText::ParseToken); this tool mirrors it. One token per cell, rows
top to bottom:
  R G B Y O P  a candy of that colour (codes 7..12)   ?  a candy of a random colour (3)
  I  ice over a random candy (4)   #  rock (5)   C  cookie (6)   L  locked tile (2)
  .  hole (1)   _  no cell (left out of savedBlock)   a number: that raw code (0 is the other hole)
(M, a multi candy, and I:R, ice over a given colour, have no code of their own: tests only.)

Usage: tools/make_data_qy.py [output path]   (default: assets/data.qy next to this folder)
"""
import json
import os
import sys

CODES = {"?": 3, "I": 4, "#": 5, "C": 6, "L": 2, ".": 1,
         "R": 7, "G": 8, "B": 9, "Y": 10, "O": 11, "P": 12}
NO_CELL = "_"


def code_of(tok):
    if tok in CODES:
        return CODES[tok]
    if tok.isdigit():
        return int(tok)
    raise ValueError(f"{tok!r} is no board token")

# target indexes: 0 red, 1 green, 2 blue, 3 yellow, 4 orange, 5 purple
RED, GREEN, BLUE, YELLOW, ORANGE, PURPLE = range(6)

LEVELS = [
    dict(num=1, comment="First taste: a small open board and one colour to collect",
         moves=20, max=1200, stars=(500, 900, 1100), coins=(50, 15, 100),
         goals={RED: 10}, colors=("#FBE3EC", "#F6CADB"), board="""
? ? ? ? ?
? R ? G ?
? ? B ? ?
? Y ? O ?
? ? ? ? ?"""),
    dict(num=2, comment="Two colours at once",
         moves=22, max=1500, stars=(650, 1100, 1400), coins=(60, 15, 120),
         goals={GREEN: 12, PURPLE: 12}, colors=("#E4F4E0", "#CBE9C4"), board="""
? ? ? ? ? ?
? P ? ? P ?
? ? ? ? ? ?
? ? ? ? ? ?
? G ? ? G ?
? ? ? ? ? ?"""),
    dict(num=3, comment="The corners are gone",
         moves=22, max=1600, stars=(700, 1200, 1500), coins=(70, 20, 140),
         goals={YELLOW: 14, ORANGE: 10}, colors=("#FFF3D6FF", "#FCE3A8FF"), board="""
0 ? ? ? ? ? 0
? ? ? ? ? ? ?
? ? Y ? Y ? ?
? ? ? ? ? ? ?
? ? ? ? ? ? ?
. . ? ? ? . ."""),
    dict(num=4, comment="An ice ring around the middle",
         moves=25, max=1900, stars=(850, 1450, 1800), coins=(80, 20, 160),
         goals={RED: 15, BLUE: 15}, colors=("#DDF1FB", "#BFE3F5"), board="""
? ? ? ? ? ? ?
? I I I I I ?
? I ? ? ? I ?
? I ? B ? I ?
? I ? ? ? I ?
? I I I I I ?
? ? ? ? ? ? ?"""),
    dict(num=5, comment="Rocks in the way; clear lines beside them to break them",
         moves=26, max=2100, stars=(950, 1600, 2000), coins=(90, 25, 180),
         goals={GREEN: 18, YELLOW: 18}, colors=("#EFE6DAFF", "#DDCDB8FF"), board="""
? ? ? ? ? ? ? ?
? ? ? ? ? ? ? ?
? # ? ? ? ? # ?
? ? ? I I ? ? ?
? ? # ? ? # ? ?
? ? ? ? ? ? ? ?
0 ? ? ? ? ? ? 0"""),
    dict(num=6, comment="Cookies spread if you leave them alone",
         moves=28, max=2400, stars=(1100, 1800, 2300), coins=(100, 25, 200),
         goals={ORANGE: 20, PURPLE: 15}, colors=("#F7E8DC", "#EDD2BD"), board="""
? ? ? ? ? ? ? ?
? ? ? ? ? ? ? ?
? ? ? ? ? ? ? ?
? ? # ? ? # ? ?
? ? ? C C ? ? ?
? ? ? C C ? ? ?
? # ? ? ? ? # ?
? ? ? ? ? ? ? ?"""),
    dict(num=7, comment="Locked tiles hold the bottom corners; ice above",
         moves=28, max=2600, stars=(1200, 2000, 2500), coins=(110, 30, 220),
         goals={RED: 20, BLUE: 20, GREEN: 10}, colors=("#E7E3F7FF", "#D2CBEFFF"), board="""
? ? ? ? ? ? ? ?
? ? ? ? ? ? ? ?
? ? I ? ? I ? ?
? ? ? ? ? ? ? ?
? I ? ? ? ? I ?
? ? ? ? ? ? ? ?
L ? ? ? ? ? ? L
L L ? ? ? ? L L"""),
    dict(num=8, comment="Diamond: holes cut the corners, a rock and ice guard the centre",
         moves=30, max=3000, stars=(1400, 2300, 2900), coins=(120, 30, 250),
         goals={RED: 15, GREEN: 15, BLUE: 15, PURPLE: 15}, colors=("#FDEBD3", "#F8D6AC"), board="""
0 0 ? ? ? ? ? 0 0
0 ? ? ? ? ? ? ? 0
? ? ? I I I ? ? ?
? ? I ? R ? I ? ?
? ? I G # B I ? ?
? ? I ? P ? I ? ?
? ? ? I I I ? ? ?
. ? ? ? ? ? ? ? .
. . ? ? ? ? ? . ."""),
    dict(num=9, comment="Cookie jar: a cross of cookies, ice on the shelf, locked feet",
         moves=32, max=3300, stars=(1500, 2500, 3200), coins=(130, 35, 270),
         goals={YELLOW: 25, ORANGE: 25}, colors=("#E2F3EEFF", "#C4E6DCFF"), board="""
? ? ? ? ? ? ? ? ?
? ? ? ? ? ? ? ? ?
? # ? ? ? ? ? # ?
? ? ? ? C ? ? ? ?
? ? ? C C C ? ? ?
? ? ? ? C ? ? ? ?
? # ? ? ? ? ? # ?
? ? I I I I I ? ?
L L ? ? ? ? ? L L"""),
    dict(num=10, comment="Fortress: rock towers, an iced cookie keep, a locked gate",
         moves=34, max=3800, stars=(1700, 2900, 3600), coins=(150, 40, 300),
         goals={RED: 20, GREEN: 20, BLUE: 20, YELLOW: 20}, colors=("#ECE9F2", "#D6D0E3"), board="""
? ? ? ? ? ? ? ? ?
? # # ? ? ? # # ?
? # ? ? ? ? ? # ?
? ? ? I I I ? ? ?
? ? ? I C I ? ? ?
? ? ? I I I ? ? ?
? # ? ? ? ? ? # ?
? # # ? ? ? # # ?
L L L ? ? ? L L L"""),
]


def level_record(entry):
    rows = [r.split() for r in entry["board"].strip("\n").splitlines()]
    height, width = len(rows), len(rows[0])
    assert all(len(r) == width for r in rows), f"level {entry['num']}: ragged board"
    cells = [{"x": i, "y": j, "z": code_of(tok)} for i, r in enumerate(rows) for j, tok in enumerate(r)
             if tok != NO_CELL]
    target = [0] * 6
    for k, n in entry["goals"].items():
        target[k] = n
    assert all(s < entry["max"] for s in entry["stars"]), f"level {entry['num']}: a star above maxScore"
    complete, again, superb = entry["coins"]
    return {
        "levelNum": entry["num"], "fieldWidth": width, "fieldHeight": height,
        "goals": entry["moves"], "maxScore": entry["max"], "candyReward": 20, "goalReward": 50,
        "lvlComplete": complete, "lvlCompleteAgain": again, "lvlSuperComplete": superb,
        "comment": entry["comment"], "savedBlock": cells, "target": target,
        "levelColors": list(entry["colors"]), "starScore": list(entry["stars"]),
    }


def settings_record():
    rule = lambda place: {"enabled": False, "showPlace": place, "serv": 2, "interval": 3}
    return {
        "sortingLevelsInMenu": True, "randomizePositionOfIcons": False, "fps": False,
        "delayEnergy": 15, "rateUsLink": "", "distance": 130.0, "size": 0.82,
        "adConfig": {
            "unityAdsEnable": False, "adMobEnable": False, "unityAdsID": "", "adMobID": "",
            "adMobAndroidBannerID": "", "adMobAndroidPictureID": "", "adMobAndroidRewardedID": "",
            "adMobIOSBannerID": "", "adMobIOSPictureID": "", "adMobIOSRewardedID": "",
            "interstitial": [rule(0), rule(1), rule(2)],
            "banner": {"enabled": False, "serv": 2},
            "rewardedVideoOpt": {"enabled": False, "serv": 2, "rewardedAdvertisementReward": 0},
        },
    }


def dump_level(rec):
    # One member per line and one board row of cells per line, so a diff shows the cell changed.
    lines = []
    for key, value in rec.items():
        if key == "savedBlock":
            width = rec["fieldWidth"]
            rows = [value[k:k + width] for k in range(0, len(value), width)]
            body = ",\n".join("        " + ", ".join(json.dumps(c, separators=(", ", ": ")) for c in row) for row in rows)
            lines.append(f'      "savedBlock": [\n{body}\n      ]')
        else:
            lines.append(f"      {json.dumps(key)}: {json.dumps(value)}")
    return "    {\n" + ",\n".join(lines) + "\n    }"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "data.qy")
    levels = [level_record(s) for s in LEVELS]
    settings = json.dumps(settings_record(), indent=2).replace("\n", "\n  ")
    text = ('{\n  "levels": [\n' + ",\n".join(dump_level(l) for l in levels) + "\n  ],\n"
            f'  "levelCount": {len(levels)},\n  "settings": {settings}\n}}\n')
    json.loads(text)  # the file must stay valid JSON
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
