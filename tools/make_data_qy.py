#!/usr/bin/env python3
"""Writes assets/data.qy, the packaged game data: every level and the global settings.

Boards are drawn as text, one token per cell, rows top to bottom:
  .  hole (code 0)        _  hole (code 1)     L  locked tile (2)   c  random candy (3)
  I  ice over a candy (4)  #  rock (5)          C  cookie (6)
  R G B Y O P  a red, green, blue, yellow, orange or purple candy (7..12)

Usage: tools/make_data_qy.py [output path]   (default: assets/data.qy next to this folder)
"""
import json
import os
import sys

CODES = {".": 0, "_": 1, "L": 2, "c": 3, "I": 4, "#": 5, "C": 6,
         "R": 7, "G": 8, "B": 9, "Y": 10, "O": 11, "P": 12}

# target indexes: 0 red, 1 green, 2 blue, 3 yellow, 4 orange, 5 purple
RED, GREEN, BLUE, YELLOW, ORANGE, PURPLE = range(6)

LEVELS = [
    dict(num=1, comment="First taste: a small open board and one colour to collect",
         moves=20, max=1200, stars=(500, 900, 1100), coins=(50, 15, 100),
         goals={RED: 10}, colors=("#FBE3EC", "#F6CADB"), board="""
c c c c c
c R c G c
c c B c c
c Y c O c
c c c c c"""),
    dict(num=2, comment="Two colours at once",
         moves=22, max=1500, stars=(650, 1100, 1400), coins=(60, 15, 120),
         goals={GREEN: 12, PURPLE: 12}, colors=("#E4F4E0", "#CBE9C4"), board="""
c c c c c c
c P c c P c
c c c c c c
c c c c c c
c G c c G c
c c c c c c"""),
    dict(num=3, comment="The corners are gone",
         moves=22, max=1600, stars=(700, 1200, 1500), coins=(70, 20, 140),
         goals={YELLOW: 14, ORANGE: 10}, colors=("#FFF3D6FF", "#FCE3A8FF"), board="""
. c c c c c .
c c c c c c c
c c Y c Y c c
c c c c c c c
c c c c c c c
_ _ c c c _ _"""),
    dict(num=4, comment="An ice ring around the middle",
         moves=25, max=1900, stars=(850, 1450, 1800), coins=(80, 20, 160),
         goals={RED: 15, BLUE: 15}, colors=("#DDF1FB", "#BFE3F5"), board="""
c c c c c c c
c I I I I I c
c I c c c I c
c I c B c I c
c I c c c I c
c I I I I I c
c c c c c c c"""),
    dict(num=5, comment="Rocks in the way; clear lines beside them to break them",
         moves=26, max=2100, stars=(950, 1600, 2000), coins=(90, 25, 180),
         goals={GREEN: 18, YELLOW: 18}, colors=("#EFE6DAFF", "#DDCDB8FF"), board="""
c c c c c c c c
c c c c c c c c
c # c c c c # c
c c c I I c c c
c c # c c # c c
c c c c c c c c
. c c c c c c ."""),
    dict(num=6, comment="Cookies spread if you leave them alone",
         moves=28, max=2400, stars=(1100, 1800, 2300), coins=(100, 25, 200),
         goals={ORANGE: 20, PURPLE: 15}, colors=("#F7E8DC", "#EDD2BD"), board="""
c c c c c c c c
c c c c c c c c
c c c c c c c c
c c # c c # c c
c c c C C c c c
c c c C C c c c
c # c c c c # c
c c c c c c c c"""),
    dict(num=7, comment="Locked tiles hold the bottom corners; ice above",
         moves=28, max=2600, stars=(1200, 2000, 2500), coins=(110, 30, 220),
         goals={RED: 20, BLUE: 20, GREEN: 10}, colors=("#E7E3F7FF", "#D2CBEFFF"), board="""
c c c c c c c c
c c c c c c c c
c c I c c I c c
c c c c c c c c
c I c c c c I c
c c c c c c c c
L c c c c c c L
L L c c c c L L"""),
    dict(num=8, comment="Diamond: holes cut the corners, a rock and ice guard the centre",
         moves=30, max=3000, stars=(1400, 2300, 2900), coins=(120, 30, 250),
         goals={RED: 15, GREEN: 15, BLUE: 15, PURPLE: 15}, colors=("#FDEBD3", "#F8D6AC"), board="""
. . c c c c c . .
. c c c c c c c .
c c c I I I c c c
c c I c R c I c c
c c I G # B I c c
c c I c P c I c c
c c c I I I c c c
_ c c c c c c c _
_ _ c c c c c _ _"""),
    dict(num=9, comment="Cookie jar: a cross of cookies, ice on the shelf, locked feet",
         moves=32, max=3300, stars=(1500, 2500, 3200), coins=(130, 35, 270),
         goals={YELLOW: 25, ORANGE: 25}, colors=("#E2F3EEFF", "#C4E6DCFF"), board="""
c c c c c c c c c
c c c c c c c c c
c # c c c c c # c
c c c c C c c c c
c c c C C C c c c
c c c c C c c c c
c # c c c c c # c
c c I I I I I c c
L L c c c c c L L"""),
    dict(num=10, comment="Fortress: rock towers, an iced cookie keep, a locked gate",
         moves=34, max=3800, stars=(1700, 2900, 3600), coins=(150, 40, 300),
         goals={RED: 20, GREEN: 20, BLUE: 20, YELLOW: 20}, colors=("#ECE9F2", "#D6D0E3"), board="""
c c c c c c c c c
c # # c c c # # c
c # c c c c c # c
c c c I I I c c c
c c c I C I c c c
c c c I I I c c c
c # c c c c c # c
c # # c c c # # c
L L L c c c L L L"""),
]


def level_record(entry):
    rows = [r.split() for r in entry["board"].strip("\n").splitlines()]
    height, width = len(rows), len(rows[0])
    assert all(len(r) == width for r in rows), f"level {entry['num']}: ragged board"
    cells = [{"x": i, "y": j, "z": CODES[tok]} for i, r in enumerate(rows) for j, tok in enumerate(r)]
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
