import os
# Writes assets/resources/Cars/carJeep1..5Prefab.json from the table below.
import math, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
from jsonfmt import dumps

R = lambda v: round(v, 3)

# Where each jeep's origin sits in the model's frame (x right, y up, z forward from
# the middle of its length at the wheel centres' height), metres. CarControl costs
# a hard knock 10 hit points per metre between the contact and the point 2 m ahead
# of the origin, and spares contacts 0.4 m or more below the origin; with the origin
# 2 m behind the middle and 0.6 m above the wheel centres, front and rear bumper
# hits cost about the same (10 x half the length), a brush along the side little,
# and the underside (0.5 m or more below) nothing.
ORIGIN = (0.0, 0.6, -2.0)

def at(p):
    """A point of the model's frame in the jeep's frame."""
    return [R(p[i] - ORIGIN[i]) for i in range(3)]

JEEPS = [
  dict(n=1, note='light and nimble', mass=1150, radius=0.38, wheelbase=2.3, track=1.5,
       overhang=0.72, width=1.72, tub=1.2, fender=0.42, belt=0.8, bonnet=1.25, cabinLen=1.75,
       cabinH=0.75, top='RollCage', colors=dict(body=[0.95,0.72,0.1], cabin=[0.16,0.16,0.17],
       trim=[0.12,0.12,0.13], rim=[0.2,0.2,0.22]),
       fit=dict(roofRack=False, spareWheel=True, bullBar=False, snorkel=False, lightBar=True, sideSteps=False),
       peak=235, idle=850, maxRpm=6200, curve=[[850,0.6],[2500,0.88],[4200,1.0],[5400,0.93],[6200,0.78]],
       clutch=2600, ratios=[3.6,2.25,1.55,1.18,0.92], topKmh=128, upFrac=0.86, downFrac=0.42,
       spring=26000, damper=3300, travel=0.28, target=0.5, wheelMass=16,
       fwd=1.05, side=1.1, frontShare=0.45, brake=5200, hand=2200, steer=38, steerHigh=2.5,
       fade=22, steerRate=190, antiRoll=6000, drag=0.8, com=-0.1, camDist=6.5, camH=1.7),
  dict(n=2, note='sturdy', mass=1800, radius=0.43, wheelbase=2.6, track=1.62,
       overhang=0.8, width=1.86, tub=1.3, fender=0.5, belt=0.92, bonnet=1.45, cabinLen=2.45,
       cabinH=0.8, top='HardTop', colors=dict(body=[0.3,0.38,0.2], cabin=[0.24,0.3,0.16],
       trim=[0.1,0.1,0.1], rim=[0.55,0.55,0.5]),
       fit=dict(roofRack=True, spareWheel=True, bullBar=True, snorkel=True, lightBar=False, sideSteps=True),
       peak=370, idle=750, maxRpm=4800, curve=[[750,0.65],[1600,0.92],[2400,1.0],[3600,0.95],[4800,0.72]],
       clutch=2000, ratios=[3.9,2.35,1.55,1.15,0.9], topKmh=122, upFrac=0.85, downFrac=0.42,
       spring=42000, damper=5800, travel=0.32, target=0.5, wheelMass=24,
       fwd=1.05, side=1.0, frontShare=0.45, brake=7600, hand=3200, steer=33, steerHigh=2,
       fade=19, steerRate=150, antiRoll=12000, drag=1.0, com=-0.12, camDist=7, camH=1.8),
  dict(n=3, note='fast', mass=1400, radius=0.4, wheelbase=2.6, track=1.64,
       overhang=0.78, width=1.84, tub=1.28, fender=0.44, belt=0.82, bonnet=1.55, cabinLen=2.2,
       cabinH=0.72, top='SoftTop', colors=dict(body=[0.78,0.1,0.08], cabin=[0.12,0.12,0.13],
       trim=[0.1,0.1,0.11], rim=[0.82,0.82,0.85]),
       fit=dict(roofRack=False, spareWheel=True, bullBar=False, snorkel=False, lightBar=False, sideSteps=False),
       peak=400, idle=900, maxRpm=6600, curve=[[900,0.55],[2600,0.85],[4600,1.0],[5800,0.95],[6600,0.8]],
       clutch=2800, ratios=[3.3,2.1,1.5,1.15,0.92,0.78], topKmh=168, upFrac=0.88, downFrac=0.45,
       spring=38000, damper=5000, travel=0.26, target=0.5, wheelMass=18,
       fwd=1.0, side=0.95, frontShare=0.35, brake=6800, hand=2800, steer=32, steerHigh=2,
       fade=20, steerRate=170, antiRoll=11000, drag=0.72, com=-0.12, camDist=7, camH=1.7),
  dict(n=4, note='heavy climber', mass=2300, radius=0.47, wheelbase=2.95, track=1.74,
       overhang=0.82, width=1.96, tub=1.36, fender=0.56, belt=1.0, bonnet=1.6, cabinLen=2.6,
       cabinH=0.82, top='Pickup', colors=dict(body=[0.9,0.42,0.08], cabin=[0.88,0.4,0.08],
       trim=[0.08,0.08,0.09], rim=[0.15,0.15,0.16]),
       fit=dict(roofRack=False, spareWheel=False, bullBar=True, snorkel=True, lightBar=True, sideSteps=True),
       peak=580, idle=700, maxRpm=4200, curve=[[700,0.7],[1300,0.95],[2000,1.0],[3200,0.93],[4200,0.72]],
       clutch=1700, ratios=[4.6,2.7,1.75,1.25,0.95], topKmh=108, upFrac=0.84, downFrac=0.42,
       spring=54000, damper=7600, travel=0.4, target=0.5, wheelMass=30,
       fwd=1.25, side=1.05, frontShare=0.5, brake=9800, hand=4200, steer=32, steerHigh=2.2,
       fade=19, steerRate=130, antiRoll=15000, drag=1.1, com=-0.14, camDist=8, camH=2.0),
  dict(n=5, note='best all-rounder', mass=1600, radius=0.44, wheelbase=2.7, track=1.68,
       overhang=0.8, width=1.9, tub=1.32, fender=0.5, belt=0.9, bonnet=1.5, cabinLen=2.5,
       cabinH=0.78, top='HardTop', colors=dict(body=[0.92,0.93,0.94], cabin=[0.12,0.28,0.6],
       trim=[0.12,0.12,0.14], rim=[0.12,0.28,0.6]),
       fit=dict(roofRack=True, spareWheel=True, bullBar=False, snorkel=True, lightBar=True, sideSteps=True),
       peak=450, idle=800, maxRpm=5800, curve=[[800,0.62],[2000,0.9],[3400,1.0],[4800,0.95],[5800,0.78]],
       clutch=2300, ratios=[3.8,2.35,1.6,1.2,0.95,0.8], topKmh=152, upFrac=0.86, downFrac=0.42,
       spring=40000, damper=5400, travel=0.34, target=0.5, wheelMass=22,
       fwd=1.15, side=1.1, frontShare=0.45, brake=7600, hand=3000, steer=35, steerHigh=2.2,
       fade=21, steerRate=170, antiRoll=10000, drag=0.9, com=-0.12, camDist=7, camH=1.8),
]

# Layers: the reflection controller's (the root's, and so its proxy cube's), which no
# camera but its own face writer sees, and the jeep's own meshes and the locations'
# props, which its reflections leave out.
REFLECTION_LAYER = 8
MODEL_LAYER = 9
PROP_LAYER = 10  # the locations' trees and rocks: left out of reflections, they cost most
REFLECTION_SEES = ~((1 << REFLECTION_LAYER) | (1 << MODEL_LAYER) | (1 << PROP_LAYER))
# RGBM of a soft grey-blue (0.35, 0.4, 0.45): shown while reflections are off.
BLANK_CUBEMAP = 'cube:#c5e2ff10'

def mat(j, part):
    return 'jeep%d_%s' % (j['n'], part)

def materials(j):
    """The jeep's shared materials: kept for the whole run once loaded, so paint
    chosen in the showroom stays on the jeep in the races of the same run."""
    body = j['colors']['body']
    col = lambda c, a=1: [R(x) for x in c] + [a]
    return {
        'paint': dict(shader='car/paint', keep=True, color=col(body),
                      _BackColor=col([x * 0.6 for x in body])),
        'accent1': dict(shader='lit', keep=True, color=col([x * 0.3 for x in body], 0.3)),
        'accent2': dict(shader='lit', keep=True, color=col([x * 0.3 for x in body], 0.3)),
        'accent3': dict(shader='lit', keep=True, color=col([x * 0.3 for x in body], 0.3)),
        # Lamps and dials are mostly their glow: a dim base, so the glow's colour
        # (the showroom cycles it) shows rather than washing out to white.
        'lamps': dict(shader='lit', keep=True, color=[0.2, 0.2, 0.2, 1],
                      _IllumColor=[1.0, 0.9, 0.7, 1], _IllumAmount=1.2),
        'dashboard': dict(shader='lit', keep=True, color=[0.2, 0.2, 0.2, 1],
                          _IllumColor=[0.4, 0.85, 1.0, 1], _IllumAmount=1.2),
    }

def final_drive(j):
    band = 300
    rpm = j['maxRpm'] - band * 0.5
    wheel = j['topKmh'] / 3.6 / j['radius']          # rad/s at the top speed
    return R(rpm * 2 * math.pi / 60 / wheel / j['ratios'][-1])

def prefab(j):
    r, wb, tr = j['radius'], j['wheelbase'], j['track']
    length = wb + 2 * j['overhang']
    hl = length / 2
    travel, target = j['travel'], j['target']
    mountY = travel * (1 - target)        # wheel centres at y 0 at rest
    zFront = hl - j['bonnet']
    roof = j['belt'] + j['cabinH']
    cabW = j['width'] - 0.14
    zCabRear = max(zFront - j['cabinLen'], -hl + 0.05)
    if j['top'] == 'Pickup':
        zCabRear = zFront - min(zFront - zCabRear, 1.25)
    fd = final_drive(j)
    friction = lambda stiff, peakSlip, asym: dict(extremumSlip=peakSlip, extremumValue=300,
                                                  asymptoteSlip=asym, asymptoteValue=235, stiffness=stiff)
    def wheel(name, x, z):
        return dict(name=name, position=at([x, mountY, z]), components=[dict(
            **{'class': 'WheelCollider'}, fields=dict(
                radius=r, mass=j['wheelMass'], suspensionDistance=travel,
                suspensionSpring=dict(spring=j['spring'], damper=j['damper'], targetPosition=target),
                center=[0, 0, 0],
                forwardFriction=friction(j['fwd'], 1.0, 3.5),
                sidewaysFriction=friction(j['side'], 0.7, 2.6))) ])
    def box(name, center, size):
        return dict(name=name, tag='Player', components=[{'class': 'BoxCollider', 'fields': dict(
            center=at(center), size=[R(s) for s in size])}])
    def marker(name, pos, rot):
        return dict(name=name, position=at(pos), rotation=rot)
    col = lambda c: [R(x) for x in c] + [1]
    def solid(name, mesh, pos, scale, color):
        return dict(name=name, position=[R(p) for p in pos], scale=scale, components=[
            {'class': 'MeshFilter', 'fields': {'mesh': mesh}},
            {'class': 'MeshRenderer', 'fields': {'materials': [{'shader': 'lit', 'color': color}]}}])
    lowerLen = wb + 0.5
    children = [
        box('ColliderLower', [0, (j['fender'] + 0.05 + 0.08) / 2, 0], [j['tub'], j['fender'] + 0.05 - 0.08, lowerLen]),
        box('ColliderUpper', [0, (j['fender'] - 0.05 + j['belt']) / 2, 0], [j['width'], j['belt'] - j['fender'] + 0.05, length]),
        box('ColliderCabin', [0, (j['belt'] + roof) / 2, (zFront + zCabRear) / 2],
            [cabW, roof - j['belt'], zFront - zCabRear]),
        wheel('WheelFL', -tr / 2, wb / 2), wheel('WheelFR', tr / 2, wb / 2),
        wheel('WheelRL', -tr / 2, -wb / 2), wheel('WheelRR', tr / 2, -wb / 2),
        marker('Main_Camera_OnBoard', [-0.36, j['belt'] + 0.42, zFront - 0.65], [4, 0, 0]),
        marker('Main_Camera_WheelRL', [-j['width'] / 2 - 0.75, 0.2, -wb / 2 - 1.9], [4, 14, 0]),
        marker('Main_Camera_Bottom_Right', [j['width'] / 2 + 0.7, -0.1, wb / 2 + 2.0], [-4, 196, 0]),
        # The tow ball, 0.48 m above level ground behind the spare wheel, with its bar.
        dict(name='TowBall', position=at([0, 0.48 - r, -hl - 0.3]), components=[{'class': 'TowBall'}],
             children=[solid('Bar', 'cube', [0, -0.04, 0.17], [0.07, 0.07, 0.36], col(j['colors']['trim'])),
                       solid('Ball', 'sphere', [0, 0.02, 0], [0.09, 0.09, 0.09], [0.55, 0.55, 0.58, 1])]),
        dict(name='smoke', active=False, position=at([0, j['belt'] + 0.12, hl - j['bonnet'] * 0.45]),
             components=[{'class': 'PuffEmitter', 'fields': dict(
                 texture='images/particle_smoke.png', startColor=[0.3, 0.3, 0.3, 0.75],
                 endColor=[0.55, 0.55, 0.55, 0], count=8, lifetime=1.8, riseSpeed=1.3,
                 startSize=0.35, endSize=1.6, spread=0.2, additive=False)}]),
        dict(name='fire', active=False, position=at([0, j['belt'] + 0.1, hl - j['bonnet'] * 0.45]),
             components=[{'class': 'PuffEmitter', 'fields': dict(
                 texture='images/particle_fire.png', startColor=[1.0, 0.75, 0.3, 1.0],
                 endColor=[0.9, 0.2, 0.05, 0], count=14, lifetime=0.9, riseSpeed=1.8,
                 startSize=1.0, endSize=0.45, spread=0.35, additive=True)}]),
    ]
    comps = [
        # Reflections of the surroundings in the paint, chrome and glass; the quality
        # helper goes first so it can set faces per frame and size before they build.
        {'class': 'ReflectionQuality'},
        {'class': 'CubemapController', 'fields': dict(
            cubemapSize=256, refreshRate=2, farClip=100, nearClip=0.1, colorSpace=0,
            cullingMask=REFLECTION_SEES, shadowed=True, blankCubemap=BLANK_CUBEMAP,
            encodeShader='reflection/encode', cubeShader='reflection/cube',
            quadShader='reflection/quad', blurShader='reflection/blur',
            shadowShader='reflection/shadow')},
        {'class': 'Rigidbody', 'fields': dict(mass=j['mass'], drag=0.01, angularDrag=0.05,
                                               centerOfMass=at([0, j['com'], 0.05]))},
        {'class': 'VehicleController', 'fields': dict(
            canControl=False, handbrakeInput=0, lowRangeMultiplier=1,
            engineSettings=dict(idleRpm=j['idle'], maxRpm=j['maxRpm'], limiterBand=300,
                                peakTorque=j['peak'], torqueCurve=j['curve'], clutchRpm=j['clutch'],
                                engineBrakeTorque=R(j['peak'] * 0.12)),
            gearboxSettings=dict(ratios=j['ratios'], reverseRatio=R(j['ratios'][0] * 1.05),
                                 finalDrive=fd, efficiency=0.9,
                                 shiftUpRpm=round(j['maxRpm'] * j['upFrac']),
                                 shiftDownRpm=round(j['maxRpm'] * j['downFrac']),
                                 shiftTime=0.25, minShiftInterval=0.8),
            frontTorqueShare=j['frontShare'], maxBrakeTorque=j['brake'], frontBrakeShare=0.6,
            handbrakeTorque=j['hand'], maxSteerAngle=j['steer'], highSpeedSteerAngle=j['steerHigh'],
            steerFadeSpeed=j['fade'], steerSpeed=j['steerRate'], tractionControl=1, antiRoll=j['antiRoll'], airStabilizer=2,
            dragArea=j['drag'], resetLift=1.0, tiltFullLock=0.35, idleVolume=0.35)},
        {'class': 'AudioSource', 'fields': dict(clip='sounds/engine_loop.wav', volume=0.35, pitch=0.55,
                                                 loop=True, playOnAwake=True, spatialBlend=0)},
        {'class': 'JeepModel', 'fields': dict(
            bodyColor=col(j['colors']['body']), cabinColor=col(j['colors']['cabin']),
            trimColor=col(j['colors']['trim']), rimColor=col(j['colors']['rim']),
            length=R(length), width=j['width'], tubWidth=j['tub'], bodyBottom=-0.05,
            fenderHeight=j['fender'], beltHeight=j['belt'], bonnetLength=j['bonnet'],
            cabinLength=j['cabinLen'], cabinHeight=j['cabinH'], wheelWidth=R(0.26 + r * 0.15),
            treadBlocks=14, top=j['top'], modelOrigin=at([0, 0, 0]), **j['fit'],
            paint=mat(j, 'paint'), accents=[mat(j, 'accent%d' % i) for i in (1, 2, 3)],
            lamps=mat(j, 'lamps'), dashboard=mat(j, 'dashboard'), modelLayer=MODEL_LAYER)},
        # The camera rigs measure from the middle of the jeep at the wheel centres
        # (their targetCentre): the chase view 1.8 m above it, the orbit from 7 m.
        {'class': 'CameraSetup', 'fields': dict(distance=7, height=1.8)},
        {'class': 'DragTriggerScript', 'fields': dict(rb='.')},
        {'class': 'CarControl', 'fields': dict(fire='fire', smoke='smoke')},
        # No crashSounds here: on the jeep it would sound at every zone the jeep
        # enters. The obstacles wear trigger shells that sound instead.
        {'class': 'SkidMarks'},
    ]
    root = dict(name='carJeep%d' % j['n'], tag='Player', layer=REFLECTION_LAYER, components=comps,
                children=children)
    return {'root': root}

def siren(name, x, roof, color, light, stop, late=False):
    """A roof lamp: a coloured dome that is always there, and over it a glow sprite
    that sirenLightScript flashes and keeps turned towards the camera. `roof` is the
    top of the body in the jeep's frame; the lamp sits 0.2 m ahead of the middle. A
    `late` lamp starts as if just lit (isLight set, still dark): its first dark spell
    lasts `light` + `stop` seconds, so it flashes while a lamp started plainly with
    the times swapped is dark."""
    glow = [min(1.0, c * 1.0) for c in color[:3]] + [1]
    return dict(name=name, position=[x, R(roof + 0.14), at([0, 0, 0.2])[2]], scale=[2.0, 2.0, 2.0], components=[
        {'class': 'MeshFilter', 'fields': dict(mesh='quad')},
        {'class': 'MeshRenderer', 'fields': dict(castShadows=False, receiveShadows=False, materials=[
            {'shader': 'particles/additive', 'texture': 'images/particle_soft.png',
             '_TintColor': glow}])},
        {'class': 'sirenLightScript', 'fields': dict(lightTime=light, stopTime=stop, isLight=late)}],
        children=[dict(name='Dome', scale=[0.13, 0.08, 0.13], components=[
            {'class': 'MeshFilter', 'fields': dict(mesh='sphere')},
            {'class': 'MeshRenderer', 'fields': dict(castShadows=False, materials=[
                dict(shader='unlit', color=[c * 0.7 for c in color[:3]] + [1])])}])])


def parked_jeep(j, name, colors, sirens=False):
    """A jeep that stands where the scene puts it: the body of jeep `j` in other colours,
    its wheels braked, no engine or driver; a rescue jeep has a red and a blue siren
    flashing out of step on the roof."""
    j = dict(j, colors=colors)
    root = prefab(j)['root']
    keep = {'Rigidbody', 'JeepModel'}
    root['components'] = [c for c in root['components'] if c['class'] in keep]
    root['name'] = name
    root['tag'] = 'Untagged'
    children = []
    for ch in root['children']:
        if ch['name'].startswith('Collider'):
            ch['tag'] = 'Untagged'
        elif ch['name'].startswith('Wheel'):
            ch['components'][0]['fields']['brakeTorque'] = 6000  # parked
        else:
            continue  # camera markers, smoke and fire
        children.append(ch)
    roof = max(c['components'][0]['fields']['center'][1] + c['components'][0]['fields']['size'][1] / 2
               for c in children if c['name'].startswith('Collider'))
    if sirens:
        children += [siren('SirenRed', -0.35, roof, [1.0, 0.1, 0.08, 1], 0.25, 0.3, late=True),
                     siren('SirenBlue', 0.35, roof, [0.15, 0.35, 1.0, 1], 0.3, 0.25)]
    root['children'] = children
    return {'root': root}


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, 'assets/resources/Cars')
    mats = os.path.join(REPO, 'assets/materials')
    os.makedirs(mats, exist_ok=True)
    for j in JEEPS:
        for part, m in materials(j).items():
            with open(os.path.join(mats, mat(j, part) + '.json'), 'w') as f:
                f.write(dumps(m) + '\n')
    for j in JEEPS:
        p = prefab(j)
        with open('%s/carJeep%dPrefab.json' % (out, j['n']), 'w') as f:
            f.write(dumps(p) + '\n')
        print(j['n'], j['note'], 'final drive', final_drive(j))
    parked = {
        'rescueJeepPrefab': parked_jeep(JEEPS[4], 'rescueJeep', dict(
            body=[0.95, 0.95, 0.95], cabin=[0.8, 0.08, 0.06], trim=[0.12, 0.12, 0.13],
            rim=[0.7, 0.7, 0.72]), sirens=True),
        'parkedJeepPrefab': parked_jeep(JEEPS[1], 'parkedJeep', dict(
            body=[0.42, 0.3, 0.22], cabin=[0.3, 0.22, 0.16], trim=[0.1, 0.1, 0.1],
            rim=[0.5, 0.45, 0.4])),
    }
    for name, p in parked.items():
        with open('%s/%s.json' % (out, name), 'w') as f:
            f.write(dumps(p) + '\n')
