import os
# Writes assets/scenes/testdrive.json.
import math, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
from jsonfmt import dumps

R = lambda v: round(v, 3)
objs = []

def mat(tex=None, color=None, scale=None):
    m = {'shader': 'lit'}
    if color: m['color'] = color
    if tex: m['texture'] = tex
    if scale: m['textureScale'] = scale
    return m

def block(name, pos, size, pitch=0, yaw=0, tex='images/tex_rock.png', color=None, tscale=None,
          collider=True, surface=None, tag=None, children=None):
    comps = []
    if collider:
        f = {}
        if surface: f['surface'] = surface
        comps.append({'class': 'BoxCollider', 'fields': f} if f else {'class': 'BoxCollider'})
    comps += [{'class': 'MeshFilter', 'fields': {'mesh': 'cube'}},
              {'class': 'MeshRenderer', 'fields': {'materials': [mat(tex, color, tscale or [max(1, round(size[0] / 2)), max(1, round(size[2] / 2))])]}}]
    o = {'name': name, 'position': [R(p) for p in pos], 'rotation': [R(pitch), R(yaw), 0],
         'scale': [R(s) for s in size], 'components': comps}
    if tag: o['tag'] = tag
    if children: o['children'] = children
    return o

def slope(name, start, degrees, length, width, **kw):
    a = math.radians(degrees)
    x, y, z = start
    end = (x, y + length * math.sin(a), z + length * math.cos(a))
    nrm = (0, math.cos(a), -math.sin(a))
    c = [(start[i] + end[i]) / 2 - nrm[i] * 0.5 for i in range(3)]
    return block(name, c, [width, 1, length], pitch=-degrees, **kw), end

def ramp(name, x, z0, degrees, length, width, tex):
    out = []
    s, top = slope(name, (x, -0.01, z0), degrees, length, width, tex=tex)
    out.append(s)
    c, crest = slope(name + 'Crest', top, degrees / 2, 2.0, width, tex=tex)
    out.append(c)
    plateau = 10.0
    out.append(block(name + 'Top', [x, crest[1] - 0.5, crest[2] + plateau / 2 - 0.05], [width, 1, plateau], tex=tex))
    # A gentle way down behind the top.
    down = 12.0
    h = crest[1]
    a = math.atan2(h, down * 2.2)
    d, _ = slope(name + 'Down', (x, h - 0.01, crest[2] + plateau - 0.1), -math.degrees(a), h / math.sin(a), width, tex=tex)
    out.append(d)
    return out

# ---- environment
objs.append({'name': 'Environment', 'components': [{'class': 'RenderSettings', 'fields': {
    'fog': True, 'fogMode': 'Linear', 'fogStartDistance': 180, 'fogEndDistance': 520}}]})
objs.append({'name': 'Sun', 'rotation': [48, -35, 0], 'components': [
    {'class': 'Light', 'fields': {'type': 'Directional', 'intensity': 1.1}}]})

# ---- ground: one flat terrain, 400 m square, with a mud and a snow patch in its cells
cell, n = 10, 41
origin = (-200, 0, -200)
mud = (12, 20, 40, 60)    # x0, z0, x1, z1 (world metres)
snow = (52, 20, 80, 60)
material = []
for cz in range(n - 1):
    for cx in range(n - 1):
        wx = origin[0] + (cx + 0.5) * cell
        wz = origin[2] + (cz + 0.5) * cell
        m = 0
        if mud[0] <= wx <= mud[2] and mud[1] <= wz <= mud[3]: m = 1
        if snow[0] <= wx <= snow[2] and snow[1] <= wz <= snow[3]: m = 2
        material.append(m)
objs.append({'name': 'Ground', 'position': list(origin), 'components': [{'class': 'TerrainCollider', 'fields': {
    'grid': {'width': n, 'depth': n, 'cellSize': cell, 'heights': [0] * (n * n), 'material': material},
    'materialSurfaces': ['grass', 'mud', 'snow']}}]})
objs.append({'name': 'GroundView', 'scale': [40, 1, 40], 'components': [
    {'class': 'MeshFilter', 'fields': {'mesh': 'plane'}},
    {'class': 'MeshRenderer', 'fields': {'materials': [mat('images/tex_grass.png', None, [90, 90])]}}]})

def patch(name, tag, rect, tex):
    x0, z0, x1, z1 = rect
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    return {'name': name, 'tag': tag, 'position': [cx, 1.5, cz], 'components': [
        {'class': 'BoxCollider', 'fields': {'isTrigger': True, 'size': [w, 3, d]}}],
        'children': [{'name': name + 'View', 'position': [0, -1.49, 0], 'scale': [w / 10, 1, d / 10], 'components': [
            {'class': 'MeshFilter', 'fields': {'mesh': 'plane'}},
            {'class': 'MeshRenderer', 'fields': {'materials': [mat(tex, None, [w / 4, d / 4])]}}]}]}
objs.append(patch('MudPatch', 'mud', mud, 'images/tex_mud.png'))
objs.append(patch('SnowPatch', 'snow', snow, 'images/tex_snow.png'))

# ---- ramps: 15 degrees on the left, 30 degrees ahead
objs += ramp('Ramp15', -22, 25, 15, 22, 8, 'images/tex_sand.png')
objs += ramp('Ramp30', 0, 30, 30, 14, 8, 'images/tex_rock.png')

# ---- bumps: logs half sunk across a lane on the far left
for i in range(10):
    z = 20 + i * 3.2
    r = 0.18 + 0.06 * (i % 3)
    objs.append({'name': 'Bump%d' % (i + 1), 'position': [-48, R(r * 0.2), R(z)], 'components': [
        {'class': 'CapsuleCollider', 'fields': {'radius': R(r), 'height': 10, 'direction': 0}}],
        'children': [{'name': 'Log', 'rotation': [0, 0, 90], 'scale': [R(2 * r), 5, R(2 * r)], 'components': [
            {'class': 'MeshFilter', 'fields': {'mesh': 'cylinder'}},
            {'class': 'MeshRenderer', 'fields': {'materials': [mat('images/tex_bark.png', None, [2, 1])]}}]}]})

# ---- walls to crash into: solid blocks, each in a slightly larger trigger shell that
# sounds the crash
CRASH = {'class': 'crashSounds', 'fields': {
    'sounds': ['sounds/crash1.wav', 'sounds/crash2.wav', 'sounds/crash3.wav']}}
for i in range(7):
    x = -27 + i * 9
    objs.append(block('Wall%d' % (i + 1), [x, 1.0, 95], [5, 2, 0.6], tex='images/tex_garage_wall.png',
                      tscale=[2, 1], children=[{'name': 'Shell', 'components': [
                          {'class': 'BoxCollider', 'fields': {'isTrigger': True, 'size': [1.12, 1.3, 2.2]}},
                          CRASH]}]))

# ---- edges: a wall 3 m high along each side of the ground, so no jeep drives off
# the world; each in a trigger shell that sounds the crash
EDGE = 199.5
for name, pos, size in [('EdgeNorth', [0, 1.5, EDGE], [400, 3, 1]), ('EdgeSouth', [0, 1.5, -EDGE], [400, 3, 1]),
                        ('EdgeEast', [EDGE, 1.5, 0], [1, 3, 398]), ('EdgeWest', [-EDGE, 1.5, 0], [1, 3, 398])]:
    margin = [1 + 0.2 / v for v in size]
    objs.append(block(name, pos, size, tex='images/tex_rock.png', tscale=[max(1, round(max(size[0], size[2]) / 4)), 1],
                      children=[{'name': 'Shell', 'components': [
                          {'class': 'BoxCollider', 'fields': {'isTrigger': True, 'size': [R(m) for m in margin]}},
                          CRASH]}]))

# ---- the jeep, the camera, touch controls
objs.append({'name': 'PlayerSpawn', 'position': [0, 1.6, 0], 'components': [
    {'class': 'JeepSpawner', 'fields': {'cameraObject': 'MainCamera', 'giveControl': True}}]})
objs.append({'name': 'MainCamera', 'tag': 'MainCamera', 'position': [0, 3, -8], 'components': [
    {'class': 'Camera', 'fields': {'fieldOfView': 60, 'cullingMask': -257, 'nearClipPlane': 0.3, 'farClipPlane': 1000, 'clearFlags': 'Skybox'}},
    {'class': 'AudioListener'},
    # Both rigs frame the middle of the jeep (0.6 m below and 2 m ahead of its origin).
    {'class': 'CarCameras', 'fields': {'targetCentre': [0, -0.6, 2]}},
    {'class': 'cameraModeKey', 'fields': {'modeCount': 6}},
    {'class': 'OrbitDragCamera', 'enabled': False, 'fields': {'targetCentre': [0, -0.6, 2]}}]})
objs.append({'name': 'DriveButtons', 'components': [{'class': 'TouchDriveButtons'}]})
# The flat ground's square; a jeep that leaves it, or falls 30 m, goes back to the spawn.
objs.append({'name': 'MapBounds', 'components': [{'class': 'MapBounds', 'fields': {
    'center': [0, 170, 0], 'size': [400, 400, 400]}}]})

with open(os.path.join(REPO, 'assets/scenes/testdrive.json'), 'w') as f:
    f.write(dumps({'objects': objs}) + '\n')
print(len(objs), 'objects')
