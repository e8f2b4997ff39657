#!/usr/bin/env python3
"""The missions of the location scenes, and the mission prefab they are made from.

Writes assets/resources/Missions/mission.json (start zone with its signpost, beacon
end marker, offer and completion dialogs) when run; compose_scenes.py takes the
scene objects from scene_missions().

    tools/locations/missions.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PREFAB = os.path.join(HERE, "..", "..", "assets", "resources", "Missions", "mission.json")

# Where: (track, metres along it, metres to its right); track -1 is the main route,
# 0.. the side tracks; negative metres count from the track's end.
# name, description and completion text: (English, Russian).
LANDSCAPE = [
    dict(reward=300, start=(-1, 60, 0), end=(0, -6, 0),
         name=("Farm delivery", "Доставка на ферму"),
         text=("Take the mail sacks down the first side track to the farm at its end.",
               "Отвези мешки с почтой на ферму в конце первой боковой дороги."),
         done=("The farmer thanks you. The mail is in time.",
               "Фермер благодарит тебя. Почта пришла вовремя.")),
    dict(reward=500, start=(-1, 950, 8), end=(-1, 1125, 0),
         name=("Mud ford", "Брод через грязь"),
         text=("The bridge is gone. Cross the mud ford on the main track and wait on the far side.",
               "Мост снесло. Перейди вброд через грязь на главной дороге и жди на том берегу."),
         done=("Across! Low range was the right call.",
               "Переправа пройдена! Понижающая передача не подвела.")),
    dict(reward=700, start=(-1, 1270, 8), end=(-1, 1440, 0),
         name=("Snow pass", "Снежный перевал"),
         text=("Snow has fallen on the pass. Push through the drifts to the marker beyond.",
               "На перевал выпал снег. Пробейся через сугробы к маяку за ним."),
         done=("The pass is open again. Well driven!",
               "Перевал снова открыт. Отличная езда!")),
    dict(reward=900, start=(9, 24, 8), end=(9, -4, 0),
         name=("Lookout climb", "Подъём к смотровой"),
         text=("Climb the last side track to the lookout on the hilltop.",
               "Поднимись по последней боковой дороге к смотровой площадке на вершине."),
         done=("What a view! The whole valley lies below you.",
               "Какой вид! Вся долина как на ладони.")),
    dict(reward=1500, start=(3, 22, 9), end=(3, -6, 0),
         name=("Trailer tow", "Прицеп с грузом"),
         text=("Hitch the loaded trailer (T or the hitch button) and tow it to the farm at the end of this track.",
               "Прицепи гружёный прицеп (T или кнопка сцепки) и отвези его на ферму в конце этой дороги."),
         done=("The cargo arrived in one piece. Unhitch and rest.",
               "Груз доставлен целым. Отцепляй прицеп и отдыхай.")),
    dict(reward=2000, start=(2, -20, 8), end=(7, -6, 0),
         name=("Long run", "Дальний рейс"),
         text=("Cross the whole map: from here to the far end of the hill track in the west.",
               "Пересеки всю карту: отсюда до дальнего конца горной дороги на западе."),
         done=("A long way, and you made it. Take your pay.",
               "Долгий путь, и ты справился. Получи награду.")),
]

# One errand per race location, beside the start and out along the track.
RACE = {
    "1": (("Hay for the farm", "Сено для фермы"),
          ("Bring the hay bales to the barn halfway along the track.",
           "Привези тюки сена к сараю на середине трассы.")),
    "2": (("Ranger's post", "Пост лесника"),
          ("The ranger needs his radio. Take it to his post in the woods.",
           "Леснику нужна рация. Отвези её на его пост в лесу.")),
    "3": (("Through the bog", "Через болото"),
          ("Carry the pump to the fishermen across the bog.",
           "Доставь насос рыбакам на другой стороне болота.")),
    "4": (("Water run", "Вода в пустыню"),
          ("The diggers are out of water. Bring them a tank.",
           "У археологов кончилась вода. Привези им бак.")),
    "5": (("Mountain hut", "Горная хижина"),
          ("Take firewood up to the mountain hut.",
           "Отвези дрова в горную хижину.")),
    "6": (("Night courier", "Ночной курьер"),
          ("A parcel must arrive before dawn. Follow the compass in the dark.",
           "Посылка должна прийти до рассвета. Следуй за компасом в темноте.")),
    "7": (("Canyon survey", "Разведка каньона"),
          ("Drive the surveyor to his marker in the canyon.",
           "Довези геодезиста до его отметки в каньоне.")),
    "8": (("Harvest fair", "Осенняя ярмарка"),
          ("Bring the apples to the harvest fair.",
           "Привези яблоки на осеннюю ярмарку.")),
    "9": (("Weather station", "Метеостанция"),
          ("Deliver spare parts to the weather station on the ridge.",
           "Доставь запчасти на метеостанцию на хребте.")),
    "10": (("Ice fishing camp", "Лагерь рыбаков"),
           ("Take the drills out to the ice fishing camp.",
            "Отвези буры в лагерь рыбаков на льду.")),
}
RACE_DONE = ("Delivered. Thank you!", "Доставлено. Спасибо!")
TOTAL_TEXT = ["Your money: ", "Ваши деньги: "]


def missions_of(scene_name):
    if scene_name == "landscape":
        return LANDSCAPE
    if scene_name in RACE:
        n = int(scene_name)
        name, text = RACE[scene_name]
        # Start by the spawn, off to the right; end 55 % along the route, off to the left.
        return [dict(reward=150 + 50 * n, start=(-1, 30, 11), end=(-1, 0.55, -10),
                     name=name, text=text, done=RACE_DONE, fraction=True)]
    return []


def place(target, where, route_length=None):
    track, at, side = where
    return {"class": "PlaceOnTrack", "fields": dict(target=target, track=track, at=at, side=side)}


def scene_missions(scene_name, route_length=0):
    """The scene objects of a scene's missions, and their root names."""
    objects, roots = [], []
    for i, m in enumerate(missions_of(scene_name)):
        root = "Mission%d" % (i + 1)
        end = m["end"]
        if m.get("fraction"):
            end = (end[0], round(end[1] * route_length), end[2])
        objects.append({
            "prefab": "Missions/mission",
            "name": root,
            "components": [
                place(root + "/Start", m["start"]),
                place(root + "/End", end),
                {"class": "MissionScript", "fields": {
                    "missionReward": m["reward"],
                    "missionNameText": list(m["name"]),
                    "missionText": list(m["text"]),
                    "missionEndText": list(m["done"]),
                    "missionTotalText": TOTAL_TEXT,
                    "startMissionDialog": root + "/OfferDialog",
                    "missionNameUIText": root + "/OfferDialog/Name",
                    "missionUIText": root + "/OfferDialog/Text",
                    "missionMoneyUIText": root + "/OfferDialog/Money",
                    "endMissionDialog": root + "/EndDialog",
                    "missionEndUIText": root + "/EndDialog/Text",
                    "missionTotalUIText": root + "/EndDialog/Total",
                }},
            ],
        })
        roots.append(root)
    return objects, roots


# ---------------------------------------------------------------- the prefab

def rect(x, y, w, h):
    return {"class": "UiRect", "fields": dict(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5],
                                              pivot=[0.5, 0.5], position=[x, y], size=[w, h])}


def text(name, x, y, w, h, size, color="#ffffff", bold=False, wrap=False, words=None):
    comps = [rect(x, y, w, h), {"class": "UiText", "fields": dict(
        text="", fontSize=size, fontStyle="Bold" if bold else "Normal", color=color,
        alignment="MiddleCenter", wordWrap=wrap)}]
    if words:
        comps.append({"class": "TranslatedText", "fields": dict(texts=list(words))})
    return dict(name=name, components=comps)


def button(name, x, y, w, operation, words):
    return dict(name=name, components=[
        rect(x, y, w, 30),
        {"class": "UiImage", "fields": dict(sprite="images/button.png", border=[14, 14, 14, 14])},
        {"class": "UiButton", "fields": dict(target=".", component="MissionScript",
                                             operation=operation)},
    ], children=[dict(name="Label", components=[
        {"class": "UiRect", "fields": dict(anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                                           position=[0, 0], size=[0, 0])},
        {"class": "UiText", "fields": dict(text=words[0], fontSize=15, fontStyle="Bold",
                                           color="#ffffff", alignment="MiddleCenter",
                                           wordWrap=False)},
        {"class": "TranslatedText", "fields": dict(texts=list(words))}])])


# The dialogs are a wide strip above the middle of the screen: below the clock and
# the compass, above the pedals and steering buttons in the bottom corners, clear
# of the lever on the right. Canvas units; the panel's centre is PANEL_Y above the
# screen's centre.
PANEL_Y = 10
PANEL_W, PANEL_H = 400, 106


def dialog(name, children):
    panel = dict(name="Panel", components=[
        rect(0, PANEL_Y, PANEL_W, PANEL_H),
        {"class": "UiImage", "fields": dict(sprite="images/message_box.png", border=[16, 16, 16, 16],
                                            color=[1, 1, 1, 0.94])}])
    return dict(name=name, active=False, components=[
        {"class": "Canvas", "fields": dict(referenceResolution=[480, 320], match=0.5,
                                           sortingOrder=10)}], children=[panel] + children)


def cube(name, position, scale, color, shader="lit"):
    return dict(name=name, position=position, scale=scale, components=[
        {"class": "MeshFilter", "fields": dict(mesh="cube")},
        {"class": "MeshRenderer", "fields": dict(materials=[dict(shader=shader, color=color)])}])


def cylinder(name, position, scale, color, shader):
    return dict(name=name, position=position, scale=scale, components=[
        {"class": "MeshFilter", "fields": dict(mesh="cylinder")},
        {"class": "MeshRenderer", "fields": dict(castShadows=False, materials=[
            dict(shader=shader, color=color)])}])


def prefab():
    y = PANEL_Y
    start = dict(name="Start", components=[
        {"class": "BoxCollider", "fields": dict(isTrigger=True, center=[0, 2, 0], size=[12, 5, 12])},
        {"class": "MeshFilter", "fields": dict(mesh="cube")},
        {"class": "MeshRenderer", "fields": dict(materials=[dict(shader="lit", color=[0.2, 0.7, 1, 1])])},
        {"class": "MissionStartScript"},
    ], children=[
        # A signpost at the zone's edge, so that a player finds the errand.
        cube("SignPost", [6.5, 1.3, 0], [0.14, 2.6, 0.14], [0.45, 0.32, 0.2, 1]),
        cube("SignBoard", [6.5, 2.45, 0], [0.1, 0.8, 1.5], [1.0, 0.72, 0.12, 1]),
        # Where a jeep coming along the track is 18 m short of the zone (scripts, tests).
        dict(name="Approach", position=[0, 1, -18]),
    ])
    end = dict(name="End", components=[
        {"class": "BoxCollider", "fields": dict(isTrigger=True, center=[0, 3, 0], size=[10, 6, 10])},
        {"class": "MeshFilter", "fields": dict(mesh="cylinder")},
        {"class": "MeshRenderer", "fields": dict(materials=[dict(shader="lit", color=[1, 0.75, 0.1, 1])])},
        {"class": "MissionEndtScript"},
    ], children=[
        # A tall glowing column seen from across the map, and a disc on the ground.
        cylinder("Beacon", [0, 45, 0], [3.5, 45, 3.5], [1.0, 0.78, 0.15, 0.42], "unlit/transparent"),
        cylinder("Ring", [0, 0.05, 0], [10, 0.05, 10], [1.0, 0.85, 0.3, 0.35], "unlit/transparent"),
        dict(name="Approach", position=[0, 1, -18]),
    ])
    row = y - 28  # the bottom row: money and buttons
    offer = dialog("OfferDialog", [
        text("Name", 0, y + 34, 376, 22, 18, "#fff3c4", bold=True),
        text("Text", 0, y + 6, 376, 34, 13, wrap=True),
        text("Money", -110, row, 150, 28, 20, "#ffd23a", bold=True),
        button("YesButton", 48, row, 96, "ButtonStartMissionYesClick", ("Yes", "Да")),
        button("NoButton", 148, row, 96, "ButtonStartMissionNoClick", ("No", "Нет")),
    ])
    finish = dialog("EndDialog", [
        text("Text", 0, y + 22, 376, 46, 15, "#fff3c4", bold=True, wrap=True),
        text("Total", -80, row, 220, 28, 16, "#ffd23a", bold=True),
        button("CollectButton", 124, row, 132, "ButtonEndMissionClick", ("Collect", "Забрать")),
    ])
    return {"root": dict(name="Mission", children=[start, end, offer, finish])}


def main():
    import sys
    sys.path.insert(0, os.path.join(HERE, "..", "jeeps"))
    from jsonfmt import dumps
    os.makedirs(os.path.dirname(PREFAB), exist_ok=True)
    with open(PREFAB, "w") as f:
        f.write(dumps(prefab()) + "\n")
    print("wrote", os.path.normpath(PREFAB))


if __name__ == "__main__":
    main()
