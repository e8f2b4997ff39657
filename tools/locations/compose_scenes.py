#!/usr/bin/env python3
"""Writes the race location scenes assets/scenes/1.json .. 10.json and landscape.json.

Each scene is: the biome's sky, fog and sun (RenderSettings, Light), one
LocationBuilder with the location's design, the spawn point it moves, and the
race objects (the Race/* prefabs with the race controller's settings). The race
objects are kept as they stand in the scene being replaced (or in 1.json for a
new one); only timeToWin and nextTrack are set from the table below.

    tools/locations/compose_scenes.py [--scenes DIR]
"""
import argparse
import copy
import json
import os

from missions import scene_missions

# name: design fields, time to win (s), lighting. The times are the route
# autopilot's (tests/game/location_drive_test.cpp prints them) with a margin that
# shrinks from 30 % at location 1 to 15 % at location 10, rounded up to 5 s.
LOCATIONS = [
    ("1", dict(seed=11, biome="Meadow", size=480, hillHeight=22, roughness=0.35, ridges=0.0,
               routeLength=650, maxGrade=9, trackWidth=8, winding=0.35, mudZones=1, snowZones=0,
               trees=260, rocks=40, rivals=3), 75, "meadow"),
    ("2", dict(seed=23, biome="Forest", size=520, hillHeight=28, roughness=0.45, ridges=0.1,
               routeLength=750, maxGrade=11, trackWidth=7.5, winding=0.5, mudZones=2, snowZones=0,
               trees=700, rocks=60, rivals=3), 90, "forest"),
    ("3", dict(seed=37, biome="Swamp", size=520, hillHeight=14, roughness=0.4, ridges=0.0,
               routeLength=800, maxGrade=8, trackWidth=7, winding=0.55, mudZones=4, snowZones=0,
               trees=260, rocks=30, rivals=3), 140, "swamp"),
    ("4", dict(seed=41, biome="Desert", resolution=289, size=600, hillHeight=40, roughness=0.5, ridges=0.55,
               routeLength=900, maxGrade=15, trackWidth=7, winding=0.65, mudZones=0, snowZones=0,
               trees=120, rocks=90, rivals=3), 85, "desert"),
    ("5", dict(seed=53, biome="SnowyMountains", resolution=289, size=600, hillHeight=60, roughness=0.6,
               ridges=0.6, routeLength=950, maxGrade=16, trackWidth=7, winding=0.6, mudZones=0,
               snowZones=4, trees=350, rocks=90, rivals=3), 105, "snowy"),
    ("6", dict(seed=67, biome="Night", resolution=321, size=620, hillHeight=32, roughness=0.5, ridges=0.2,
               routeLength=1000, maxGrade=13, trackWidth=7, winding=0.6, mudZones=2, snowZones=0,
               trees=400, rocks=60, headlamps=True, rivals=3), 110, "night"),
    ("7", dict(seed=79, biome="Canyon", resolution=321, size=640, hillHeight=30, roughness=0.55, ridges=0.3,
               routeLength=1100, maxGrade=15, trackWidth=6, winding=0.8, mudZones=1,
               snowZones=0, trees=90, rocks=140, rivals=3), 115, "canyon"),
    ("8", dict(seed=83, biome="Autumn", resolution=353, size=660, hillHeight=42, roughness=0.6, ridges=0.25,
               routeLength=1150, maxGrade=16, trackWidth=6.5, winding=0.7, mudZones=3,
               snowZones=0, trees=550, rocks=70, rivals=3), 145, "autumn"),
    ("9", dict(seed=97, biome="Highland", resolution=353, size=700, hillHeight=70, roughness=0.7, ridges=0.5,
               routeLength=1250, maxGrade=18, trackWidth=6.5, winding=0.7, mudZones=2,
               snowZones=1, trees=250, rocks=200, rivals=3), 150, "highland"),
    ("10", dict(seed=101, biome="FrozenLake", resolution=385, size=720, hillHeight=50, roughness=0.6, ridges=0.4,
                routeLength=1350, maxGrade=18, trackWidth=6, winding=0.75, mudZones=0,
                snowZones=3, trees=400, rocks=120, rivals=3), 210, "frozen"),
    ("landscape", dict(seed=131, biome="Meadow", resolution=577, size=1500, hillHeight=70,
                       roughness=0.55, ridges=0.25, routeLength=2400, maxGrade=14, trackWidth=8,
                       winding=0.5, mudZones=4, snowZones=2, trees=2400, rocks=500,
                       sideTracks=10, rivals=6), 3600, "meadow"),
]

NEXT_TRACK = {"landscape": "track12"}

# What the trunks, rocks and arch posts sound like when a jeep runs into one.
CRASH_CLIPS = ["sounds/crash1.wav", "sounds/crash2.wav", "sounds/crash3.wav"]

# Trailers parked on a scene's tracks: (root name, track, metres along it, metres to its
# right). The free ride's stands beside the trailer-tow errand's start on side track 3.
TRAILERS = {"landscape": [("Trailer", 3, 36, 5)]}
# Metres above the ground of a trailer's root: its wheels' radius and a little.
TRAILER_HEIGHT = 0.42


def trailer_objects(scene_name):
    return [{"prefab": "Trailers/cargoTrailer", "name": name, "components": [
        {"class": "PlaceOnTrack", "fields": dict(track=track, at=at, side=side,
                                                 height=TRAILER_HEIGHT)}]}
            for name, track, at, side in TRAILERS.get(scene_name, [])]


# Scenery placed by hand beside the generated track, per location: prefab instances
# placed along a track (PlaceOnTrack) or at world positions.
def on_track(track, at, side, yaw, height=0.9):
    """A jeep prefab's origin is 0.6 m above its wheel centres: at the default 0.9 m
    above the ground its wheels drop about 0.3 m onto it."""
    return {"class": "PlaceOnTrack",
            "fields": dict(track=track, at=at, side=side, yaw=yaw, height=height)}


EXTRAS = {
    # A rescue jeep with flashing sirens just past the start of the night run.
    "6": [{"prefab": "Cars/rescueJeepPrefab", "name": "RescueJeep",
           "components": [on_track(-1, 80, 9, 160)]}],
    # Another by the washed-out bridge, where the mud-ford errand starts.
    "landscape": [{"prefab": "Cars/rescueJeepPrefab", "name": "RescueJeep",
                   "components": [on_track(-1, 958, 15, 70)]}],
    # A jeep parked off the forest track, shown only while a jeep is within about 18 m
    # (the zone follows it and is not inside it, so hiding the car keeps the zone).
    "2": [{"prefab": "Cars/parkedJeepPrefab", "name": "ParkedCar", "active": False,
           "position": [-141.4, 19.3, 59.6], "rotation": [0, 200, 0]},
          {"name": "ParkedCarZone", "position": [-141.4, 19.3, 59.6], "components": [
              {"class": "BoxCollider", "fields": {"size": [36, 12, 36], "isTrigger": True}},
              {"class": "visibleTriggerScript", "fields": {"car": "ParkedCar"}}]}],
}

# Sky, fog and sun per look: RenderSettings fields, the sun's rotation and Light fields.
LIGHTING = {
    "meadow": (dict(ambientLight=[0.46, 0.48, 0.53, 1], fog=True, fogMode="Linear",
                    fogColor=[0.74, 0.84, 0.93, 1], fogStartDistance=180, fogEndDistance=620,
                    skyTopColor=[0.24, 0.47, 0.85, 1], skyHorizonColor=[0.74, 0.84, 0.93, 1],
                    skyGroundColor=[0.4, 0.42, 0.36, 1]),
               [48, -35, 0], dict(color=[1.0, 0.96, 0.88, 1], intensity=1.15)),
    "forest": (dict(ambientLight=[0.38, 0.43, 0.41, 1], fog=True, fogMode="ExponentialSquared",
                    fogColor=[0.62, 0.72, 0.7, 1], fogDensity=0.0045,
                    skyTopColor=[0.3, 0.5, 0.76, 1], skyHorizonColor=[0.66, 0.76, 0.76, 1],
                    skyGroundColor=[0.3, 0.34, 0.28, 1]),
               [55, 20, 0], dict(color=[1.0, 0.97, 0.88, 1], intensity=1.05)),
    "swamp": (dict(ambientLight=[0.5, 0.52, 0.47, 1], fog=True, fogMode="ExponentialSquared",
                   fogColor=[0.64, 0.68, 0.6, 1], fogDensity=0.0075,
                   skyTopColor=[0.44, 0.5, 0.52, 1], skyHorizonColor=[0.66, 0.7, 0.63, 1],
                   skyGroundColor=[0.32, 0.33, 0.28, 1], sunSize=0.8),
              [60, 40, 0], dict(color=[0.95, 0.95, 0.85, 1], intensity=0.65, shadowStrength=0.5)),
    "desert": (dict(ambientLight=[0.5, 0.45, 0.41, 1], fog=True, fogMode="Linear",
                    fogColor=[0.9, 0.84, 0.72, 1], fogStartDistance=250, fogEndDistance=850,
                    skyTopColor=[0.2, 0.44, 0.85, 1], skyHorizonColor=[0.9, 0.85, 0.72, 1],
                    skyGroundColor=[0.6, 0.5, 0.38, 1], sunSize=1.8),
               [55, 120, 0], dict(color=[1.0, 0.95, 0.84, 1], intensity=1.1)),
    "snowy": (dict(ambientLight=[0.55, 0.6, 0.7, 1], fog=True, fogMode="ExponentialSquared",
                   fogColor=[0.84, 0.89, 0.96, 1], fogDensity=0.0035,
                   skyTopColor=[0.33, 0.53, 0.85, 1], skyHorizonColor=[0.82, 0.88, 0.96, 1],
                   skyGroundColor=[0.7, 0.74, 0.8, 1]),
              [35, -60, 0], dict(color=[1.0, 0.97, 0.92, 1], intensity=0.95)),
    "night": (dict(ambientLight=[0.17, 0.19, 0.29, 1], fog=True, fogMode="ExponentialSquared",
                   fogColor=[0.05, 0.06, 0.11, 1], fogDensity=0.006,
                   skyTopColor=[0.03, 0.04, 0.11, 1], skyHorizonColor=[0.11, 0.13, 0.23, 1],
                   skyGroundColor=[0.02, 0.02, 0.03, 1], sunSize=1.2),
              [40, 150, 0], dict(color=[0.55, 0.63, 0.88, 1], intensity=0.6, shadowStrength=0.6)),
    "canyon": (dict(ambientLight=[0.5, 0.42, 0.4, 1], fog=True, fogMode="Linear",
                    fogColor=[0.92, 0.72, 0.56, 1], fogStartDistance=200, fogEndDistance=750,
                    skyTopColor=[0.28, 0.42, 0.72, 1], skyHorizonColor=[0.95, 0.72, 0.52, 1],
                    skyGroundColor=[0.5, 0.34, 0.26, 1], sunSize=2.0),
               [24, 80, 0], dict(color=[1.0, 0.8, 0.6, 1], intensity=1.25)),
    "autumn": (dict(ambientLight=[0.5, 0.46, 0.42, 1], fog=True, fogMode="ExponentialSquared",
                    fogColor=[0.85, 0.8, 0.72, 1], fogDensity=0.003,
                    skyTopColor=[0.32, 0.5, 0.8, 1], skyHorizonColor=[0.9, 0.83, 0.7, 1],
                    skyGroundColor=[0.42, 0.36, 0.28, 1]),
               [32, -70, 0], dict(color=[1.0, 0.88, 0.7, 1], intensity=1.1)),
    "highland": (dict(ambientLight=[0.42, 0.44, 0.5, 1], fog=True, fogMode="ExponentialSquared",
                      fogColor=[0.72, 0.78, 0.84, 1], fogDensity=0.004,
                      skyTopColor=[0.35, 0.48, 0.68, 1], skyHorizonColor=[0.74, 0.79, 0.85, 1],
                      skyGroundColor=[0.38, 0.4, 0.4, 1]),
                 [45, 30, 0], dict(color=[0.95, 0.96, 1.0, 1], intensity=0.95)),
    "frozen": (dict(ambientLight=[0.55, 0.6, 0.72, 1], fog=True, fogMode="ExponentialSquared",
                    fogColor=[0.86, 0.88, 0.93, 1], fogDensity=0.004,
                    skyTopColor=[0.3, 0.45, 0.75, 1], skyHorizonColor=[0.9, 0.86, 0.88, 1],
                    skyGroundColor=[0.7, 0.74, 0.8, 1], sunSize=1.6),
               [18, -100, 0], dict(color=[1.0, 0.86, 0.76, 1], intensity=1.0)),
}


# Every location's music player (the root "Music"); written by this script, not kept.
MUSIC = {"prefab": "Race/music"}


def race_objects(path, fallback):
    """The race objects of an existing scene: every object made from a Race/ prefab."""
    for p in (path, fallback):
        if os.path.exists(p):
            with open(p) as f:
                objs = [o for o in json.load(f)["objects"]
                        if str(o.get("prefab", "")).startswith("Race/") and o != MUSIC]
            if objs:
                return copy.deepcopy(objs)
    raise SystemExit("no race objects (Race/* prefabs) in %s or %s" % (path, fallback))


def map_camera(design):
    """The root "MapCamera" (map_camera.json beside this script): an orthographic view
    straight down on the whole location, from above the highest hills and trees."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "map_camera.json")) as f:
        cam = json.load(f)
    height = round(design["hillHeight"] * 1.5 + 40)
    cam["position"] = [0, height, 0]
    for c in cam["components"]:
        if c["class"] == "Camera":
            c["fields"]["orthographicSize"] = design["size"] / 2
            c["fields"]["farClipPlane"] = height + 40
    return cam


def scene(name, design, time_to_win, look, race):
    settings, sun_rotation, sun = LIGHTING[look]
    next_track = NEXT_TRACK.get(name, "track%d" % (int(name) + 1) if name.isdigit() else "")
    missions, mission_roots = scene_missions(name, design["routeLength"])
    for o in race:
        for c in o.get("components", []):
            if c.get("class") == "mainSceneScript":
                c.setdefault("fields", {})
                c["fields"]["timeToWin"] = time_to_win
                c["fields"]["nextTrack"] = next_track
                c["fields"]["playerResps"] = ["PlayerSpawn"]
                c["fields"]["missions"] = mission_roots
    builder = dict(design)
    builder["spawnPoint"] = "PlayerSpawn"
    builder["crashClips"] = CRASH_CLIPS
    return {"objects": [
        {"name": "Environment", "components": [{"class": "RenderSettings", "fields": settings}]},
        {"name": "Sun", "rotation": sun_rotation, "components": [
            {"class": "Light", "fields": dict(type="Directional", **sun)}]},
        {"name": "Location", "components": [{"class": "LocationBuilder", "fields": builder}]},
        {"name": "PlayerSpawn"},
    ] + copy.deepcopy(EXTRAS.get(name, [])) + race + missions + trailer_objects(name) + [
        MUSIC, map_camera(design)]}


def dumps(v, indent=0):
    """JSON with two-space indents and arrays of plain values on one line."""
    pad = "  " * indent
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = ['%s  %s: %s' % (pad, json.dumps(k, ensure_ascii=False), dumps(x, indent + 1))
                 for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return "[" + ", ".join(json.dumps(x, ensure_ascii=False) for x in v) + "]"
        return "[\n" + ",\n".join(pad + "  " + dumps(x, indent + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v, ensure_ascii=False)


def write(path, data):
    with open(path, "w") as f:
        f.write(dumps(data) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--scenes", default=os.path.join(here, "..", "..", "assets", "scenes"))
    ap.add_argument("--only", nargs="*", help="scene names to write (default: all)")
    args = ap.parse_args()
    first = os.path.join(args.scenes, "1.json")
    for name, design, time_to_win, look in LOCATIONS:
        if args.only and name not in args.only:
            continue
        path = os.path.join(args.scenes, name + ".json")
        race = race_objects(path, first)
        write(path, scene(name, design, time_to_win, look, race))
        print("wrote", path)


if __name__ == "__main__":
    main()
