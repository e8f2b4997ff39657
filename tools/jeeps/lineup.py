import math
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
from jsonfmt import dumps
objs = [
  {'name': 'Sun', 'rotation': [40, -40, 0], 'components': [{'class': 'Light', 'fields': {'type': 'Directional', 'intensity': 1.1}}]},
  {'name': 'Ground', 'position': [-50, 0, -50], 'components': [{'class': 'TerrainCollider', 'fields': {
      'grid': {'width': 2, 'depth': 2, 'cellSize': 100, 'heights': [0, 0, 0, 0]}}}]},
  {'name': 'GroundView', 'scale': [10, 1, 10], 'components': [
      {'class': 'MeshFilter', 'fields': {'mesh': 'plane'}},
      {'class': 'MeshRenderer', 'fields': {'materials': [{'shader': 'lit', 'texture': 'images/tex_garage_floor.png', 'textureScale': [30, 30]}]}}]},
  {'name': 'MainCamera', 'tag': 'MainCamera', 'position': [0, 4.6, -19], 'rotation': [11, 0, 0], 'components': [
      {'class': 'Camera', 'fields': {'fieldOfView': 45, 'cullingMask': -257, 'clearFlags': 'Skybox'}}]},
]
# Each jeep's middle in its place: the origin is 2 m behind it and 0.6 m above.
yaw = math.radians(140)
back = [-2 * math.sin(yaw), 0.6, -2 * math.cos(yaw)]
for i in range(5):
    objs.append({'prefab': 'Cars/carJeep%dPrefab' % (i + 1), 'name': 'carJeep%d' % (i + 1),
                 'position': [round(-13 + 6.5 * i + back[0], 3), round(0.6 + back[1], 3), round(back[2], 3)],
                 'rotation': [0, 140, 0]})
# The follow camera trails the stored jeep choice; C switches from the overview to it and back.
# It keeps 4 m behind and 1.6 m above the jeep's origin: 6 m behind its middle and 2.2 m
# above its wheel centres.
objs.append({'name': 'FollowCamera', 'position': [0, 2.1, -4], 'components': [
    {'class': 'Camera', 'enabled': False, 'fields': {'fieldOfView': 50, 'clearFlags': 'Skybox'}},
    {'class': 'followTargetCar', 'fields': {'distance': 4, 'height': 1.6}},
    {'class': 'setTargetCar', 'fields': {'cars': ['carJeep%d' % (i + 1) for i in range(5)]}}]})
objs.append({'name': 'CameraSwitcher', 'components': [
    {'class': 'cameraControl', 'fields': {'cameras': ['MainCamera', 'FollowCamera']}}]})
with open(os.path.join(REPO, 'assets/scenes/jeep_lineup.json'), 'w') as f:
    f.write(dumps({'objects': objs}) + '\n')
