# Writes assets/scenes/showroom.json: the paint showroom, a jeep on a round stand
# in a dark room with light panels, the paint and illumination editor on the root
# "Showroom" and the orbit camera "MainCamera" around the jeep.
import math
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
from jsonfmt import dumps


def box(name, pos, scale, material, shadows=True):
    return {'name': name, 'position': pos, 'scale': scale, 'components': [
        {'class': 'MeshFilter', 'fields': {'mesh': 'cube'}},
        {'class': 'MeshRenderer', 'fields': {'materials': [material], 'castShadows': shadows}}]}


wall = {'shader': 'lit', 'color': [0.22, 0.23, 0.26, 1]}
panel = {'shader': 'unlit', 'color': [0.5, 0.53, 0.6, 1]}
STAND_TOP = 0.4  # metres of the stand above the floor
# The jeep's origin lies 2 m behind its middle and 1.05 m above the ground under its
# wheels; turned by 205 degrees its middle is over the stand's centre.
ORIGIN = [0.845, round(STAND_TOP + 1.05, 3), 1.813]

# The camera's first place: yaw and pitch in degrees, metres from the orbit's
# centre (the stand's CarCentre), looking at it.
CAMERA_YAW, CAMERA_PITCH, CAMERA_DISTANCE = 62, 20, 6.5
CENTRE = [0, round(STAND_TOP + 1.1, 3), 0]


def camera_position():
    yaw, pitch = math.radians(CAMERA_YAW), math.radians(CAMERA_PITCH)
    look = [math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch)]
    return [round(c - l * CAMERA_DISTANCE, 3) for c, l in zip(CENTRE, look)]


CAMERA_AT = camera_position()

room = {'name': 'Room', 'children': [
    {'name': 'Floor', 'scale': [2.4, 1, 2.4], 'components': [
        {'class': 'MeshFilter', 'fields': {'mesh': 'plane'}},
        {'class': 'MeshRenderer', 'fields': {'materials': [
            {'shader': 'lit', 'color': [0.5, 0.5, 0.55, 1], 'texture': 'images/tex_garage_floor.png',
             'textureScale': [10, 10]}], 'castShadows': True}}]},
    {'name': 'FloorCollider', 'position': [0, -0.1, 0], 'components': [
        {'class': 'BoxCollider', 'fields': {'size': [24, 0.2, 24]}}]},
    box('BackWall', [0, 4, 10], [24, 8, 0.3], wall, False),
    box('FrontWall', [0, 4, -10], [24, 8, 0.3], wall, False),
    box('LeftWall', [-10, 4, 0], [0.3, 8, 24], wall, False),
    box('RightWall', [10, 4, 0], [0.3, 8, 24], wall, False),
    box('Ceiling', [0, 8, 0], [24, 0.3, 24], {'shader': 'lit', 'color': [0.12, 0.12, 0.14, 1]}, False),
    # Light panels that the paint's clear coat mirrors.
    box('PanelBack', [0, 4.2, 9.8], [8, 1.2, 0.1], panel, False),
    box('PanelLeft', [-9.8, 3.6, 0], [0.1, 1, 7], panel, False),
    box('PanelRight', [9.8, 3.6, 0], [0.1, 1, 7], panel, False),
    box('PanelTop', [0, 7.8, 0], [6, 0.1, 2], panel, False),
]}

stand = {'name': 'Stand', 'children': [
    {'name': 'StandCollider', 'position': [0, STAND_TOP / 2, 0], 'components': [
        {'class': 'BoxCollider', 'fields': {'size': [4.2, STAND_TOP, 4.2]}}]},
    {'name': 'Plinth', 'position': [0, STAND_TOP / 2, 0], 'scale': [5.6, STAND_TOP / 2, 5.6], 'components': [
        {'class': 'MeshFilter', 'fields': {'mesh': 'cylinder'}},
        {'class': 'MeshRenderer', 'fields': {'materials': [
            {'shader': 'lit', 'color': [0.75, 0.76, 0.8, 1], 'texture': 'images/tex_metal.png'}],
            'castShadows': True}}]},
    {'name': 'Rim', 'position': [0, 0.02, 0], 'scale': [6, 0.02, 6], 'components': [
        {'class': 'MeshFilter', 'fields': {'mesh': 'cylinder'}},
        {'class': 'MeshRenderer', 'fields': {'materials': [
            {'shader': 'unlit', 'color': [0.85, 0.55, 0.12, 1]}], 'castShadows': False}}]},
    {'name': 'JeepPlace', 'position': ORIGIN, 'rotation': [0, 205, 0]},
    # What the camera orbits: the jeep's middle, above its bonnet.
    {'name': 'CarCentre', 'position': CENTRE},
]}


# Illumination palette and the six paint pairs (front colour, second colour).
# Saturated, so that the glow (1.2 to 2 times the colour) keeps its hue.
palette = [[1.0, 0.12, 0.08, 1], [1.0, 0.45, 0.02, 1], [0.15, 1.0, 0.2, 1],
           [0.05, 0.8, 1.0, 1], [0.15, 0.25, 1.0, 1], [0.75, 0.15, 1.0, 1]]
pairs = [([0.95, 0.72, 0.1, 1], [0.57, 0.432, 0.06, 1]),   # sand yellow
         ([0.75, 0.08, 0.06, 1], [0.25, 0.02, 0.05, 1]),   # red over wine
         ([0.1, 0.3, 0.8, 1], [0.05, 0.6, 0.65, 1]),       # blue over teal
         ([0.25, 0.45, 0.15, 1], [0.1, 0.16, 0.05, 1]),    # olive
         ([0.92, 0.92, 0.9, 1], [0.35, 0.37, 0.42, 1]),    # white over slate
         ([0.08, 0.08, 0.09, 1], [0.5, 0.2, 0.55, 1])]     # black over violet
editor = {'orbitCam': 'MainCamera',
          'illumMat': 'jeep1_lamps', 'illumMat2': 'jeep1_dashboard',
          'min': 1.2, 'max': 2, 'defColor': [1.0, 0.9, 0.7, 1],
          'carpaint': 'jeep1_paint',
          'paint1': 'jeep1_accent1', 'paint2': 'jeep1_accent2', 'paint3': 'jeep1_accent3'}
for i, c in enumerate(palette):
    editor['color%d' % (i + 1)] = c
for i, (front, back) in enumerate(pairs):
    editor['front%d' % (i + 1)] = front
    editor['back%d' % (i + 1)] = back
editor['lerpColors'] = False

objs = [
    {'name': 'Lighting', 'components': [{'class': 'RenderSettings', 'fields': {
        'ambientLight': [0.42, 0.42, 0.46, 1], 'fog': False,
        'skyTopColor': [0.12, 0.12, 0.14, 1], 'skyHorizonColor': [0.2, 0.2, 0.22, 1],
        'skyGroundColor': [0.12, 0.12, 0.12, 1]}}]},
    {'name': 'Sun', 'rotation': [55, 35, 0], 'components': [{'class': 'Light', 'fields': {
        'type': 'Directional', 'color': [1, 0.97, 0.92, 1], 'intensity': 1.0, 'shadows': True,
        'shadowStrength': 0.55}}]},
    room,
    stand,
    # The orbit starts at its own angles: a little off the jeep's nose and above it,
    # 5.5 m out, so the headlamps, the roof lamps and the lit dashboard behind the
    # windscreen read from the first view.
    {'name': 'MainCamera', 'tag': 'MainCamera', 'position': CAMERA_AT, 'rotation': [CAMERA_PITCH, CAMERA_YAW, 0],
     'components': [
         {'class': 'Camera', 'fields': {'fieldOfView': 45, 'cullingMask': -257, 'nearClipPlane': 0.2,
                                        'farClipPlane': 60, 'clearFlags': 'SolidColor',
                                        'backgroundColor': [0.1, 0.1, 0.12, 1]}},
         {'class': 'MouseOrbitImproved', 'enabled': False, 'fields': {
             'target': 'Stand/CarCentre', 'distance': CAMERA_DISTANCE, 'xSpeed': 120, 'ySpeed': 120,
             'yMinLimit': -20, 'yMaxLimit': 80, 'distanceMin': 3, 'distanceMax': 15}}]},
    {'name': 'Showroom', 'components': [
        {'class': 'ChangeColors', 'fields': editor},
        {'class': 'ShowroomStand', 'fields': {'back': ['Back', 'Назад'], 'standTop': 'Stand/JeepPlace'}}]},
    {'name': 'Music', 'components': [
        {'class': 'AudioSource', 'fields': {'volume': 0.55, 'loop': False, 'playOnAwake': False,
                                            'spatialBlend': 0, 'output': 'music'}},
        {'class': 'musicScript', 'fields': {'musicClips': ['sounds/music2.ogg', 'sounds/music3.ogg']}},
        {'class': 'StoredVolumes'}]},
]
with open(os.path.join(REPO, 'assets/scenes/showroom.json'), 'w') as f:
    f.write(dumps({'objects': objs}) + '\n')
