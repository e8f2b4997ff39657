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
      {'class': 'Camera', 'fields': {'fieldOfView': 45, 'clearFlags': 'Skybox'}}]},
]
for i in range(5):
    objs.append({'prefab': 'Cars/carJeep%dPrefab' % (i + 1), 'name': 'carJeep%d' % (i + 1),
                 'position': [-13 + 6.5 * i, 0.6, 0], 'rotation': [0, 140, 0]})
with open(os.path.join(REPO, 'assets/scenes/jeep_lineup.json'), 'w') as f:
    f.write(dumps({'objects': objs}) + '\n')
