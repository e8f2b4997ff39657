#!/usr/bin/env python3
"""Writes the five rival jeep prefabs assets/resources/Rivals/rivalJeepNPrefab.json.

A rival is a rigid body on four wheel colliders driven by carBotScript (all four
wheels driven, the front two steered), its look made by JeepModel in colours no
player jeep wears, its wheel models kept on their colliders by wheelAlign, a
3D engine sound whose pitch the bot's gearbox sets, and skid marks where it slides.

    python3 tools/jeeps/rivals.py [OUT_DIR]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
from jsonfmt import dumps

R = lambda v: round(v, 3)

# Looks and builds. Colours keep clear of the player's yellow, olive, red, orange
# and white: purple, teal, black and lime, sky blue, pink.
RIVALS = [
    dict(n=1, note='purple cage', mass=1350, radius=0.41, wheelbase=2.4, track=1.56,
         overhang=0.74, width=1.78, tub=1.24, fender=0.45, belt=0.84, bonnet=1.3, cabinLen=1.8,
         cabinH=0.76, top='RollCage', body=[0.46, 0.16, 0.62], cabin=[0.1, 0.1, 0.11],
         trim=[0.1, 0.1, 0.11], rim=[0.85, 0.85, 0.88],
         fit=dict(roofRack=False, spareWheel=True, bullBar=True, snorkel=False, lightBar=True, sideSteps=False)),
    dict(n=2, note='teal wagon', mass=1550, radius=0.42, wheelbase=2.6, track=1.62,
         overhang=0.8, width=1.86, tub=1.3, fender=0.48, belt=0.9, bonnet=1.45, cabinLen=2.4,
         cabinH=0.8, top='HardTop', body=[0.05, 0.52, 0.56], cabin=[0.92, 0.94, 0.95],
         trim=[0.12, 0.12, 0.13], rim=[0.1, 0.1, 0.11],
         fit=dict(roofRack=True, spareWheel=True, bullBar=False, snorkel=True, lightBar=False, sideSteps=True)),
    dict(n=3, note='black and lime', mass=1450, radius=0.41, wheelbase=2.55, track=1.62,
         overhang=0.78, width=1.84, tub=1.28, fender=0.45, belt=0.84, bonnet=1.5, cabinLen=2.2,
         cabinH=0.72, top='SoftTop', body=[0.07, 0.07, 0.08], cabin=[0.55, 0.85, 0.1],
         trim=[0.55, 0.85, 0.1], rim=[0.55, 0.85, 0.1],
         fit=dict(roofRack=False, spareWheel=True, bullBar=True, snorkel=True, lightBar=True, sideSteps=False)),
    dict(n=4, note='sky-blue pickup', mass=1700, radius=0.44, wheelbase=2.85, track=1.7,
         overhang=0.8, width=1.92, tub=1.34, fender=0.52, belt=0.96, bonnet=1.55, cabinLen=2.5,
         cabinH=0.8, top='Pickup', body=[0.36, 0.64, 0.94], cabin=[0.36, 0.64, 0.94],
         trim=[0.08, 0.08, 0.09], rim=[0.9, 0.9, 0.92],
         fit=dict(roofRack=False, spareWheel=False, bullBar=True, snorkel=False, lightBar=True, sideSteps=True)),
    dict(n=5, note='pink wagon', mass=1500, radius=0.42, wheelbase=2.6, track=1.64,
         overhang=0.78, width=1.86, tub=1.3, fender=0.48, belt=0.88, bonnet=1.45, cabinLen=2.35,
         cabinH=0.78, top='HardTop', body=[0.93, 0.42, 0.62], cabin=[0.15, 0.15, 0.17],
         trim=[0.15, 0.15, 0.17], rim=[0.93, 0.93, 0.95],
         fit=dict(roofRack=True, spareWheel=True, bullBar=False, snorkel=False, lightBar=False, sideSteps=True)),
]

# The bot's gearbox keeps its stock shift points (up above 5000 rpm, down below
# 2850). Its engine is tamer than the stock figures (180 N·m at 700 rpm rising to
# 260 at 5000) and its tyres grip harder along the wheel, so that the half
# throttle it drives with does not spin its wheels on sand, mud or snow (the
# gearbox and the steering limit read the wheels' speed, so a spinning rival
# would shift up and stop steering); the overall ratios are chosen per wheel size
# so that first gear climbs the steepest tracks and top gear tops out near 72 km/h.
TOP_KMH = [30, 44, 58, 72]
ENGINE = dict(minEngineTorque=180, maxEngineTorque=260)
GRIP = dict(frictionForwardExtremumValue=600, frictionForwardMinValue=300,
            frictionSidewaysExtremumValue=320, frictionSidewaysMinValue=120)
CRASH_CLIPS = ['sounds/crash1.wav', 'sounds/crash2.wav', 'sounds/crash3.wav']
TRAVEL, SPRING, DAMPER, TARGET = 0.3, 42000, 5200, 0.5


def gear_ratios(radius):
    wheel_rpm = lambda kmh: kmh / 3.6 / (2 * math.pi * radius) * 60
    return [R(5000 / wheel_rpm(k)) for k in TOP_KMH]


def prefab(j):
    r, wb, tr = j['radius'], j['wheelbase'], j['track']
    length = wb + 2 * j['overhang']
    hl = length / 2
    mountY = TRAVEL * (1 - TARGET)
    zFront = hl - j['bonnet']
    roof = j['belt'] + j['cabinH']
    cabW = j['width'] - 0.14
    zCabRear = max(zFront - j['cabinLen'], -hl + 0.05)
    if j['top'] == 'Pickup':
        zCabRear = zFront - min(zFront - zCabRear, 1.25)
    # The bot writes both curves every step; these hold until its first step.
    friction = dict(extremumSlip=1, extremumValue=300, asymptoteSlip=2, asymptoteValue=150,
                    stiffness=1)

    def wheel(name, x, z):
        return dict(name=name, position=[R(x), R(mountY), R(z)], components=[
            {'class': 'WheelCollider', 'fields': dict(
                radius=r, mass=20, suspensionDistance=TRAVEL,
                suspensionSpring=dict(spring=SPRING, damper=DAMPER, targetPosition=TARGET),
                center=[0, 0, 0], forwardFriction=friction, sidewaysFriction=friction)}],
            children=[dict(name='Model', components=[{'class': 'wheelAlign', 'fields': dict(
                wheelCol=name, car='.', wheelOffset=0.1)}])])

    def box(name, center, size):
        return dict(name=name, components=[{'class': 'BoxCollider', 'fields': dict(
            center=[R(c) for c in center], size=[R(s) for s in size])}])

    col = lambda c: [R(x) for x in c] + [1]
    wheels = ['WheelFL', 'WheelFR', 'WheelRL', 'WheelRR']
    children = [
        box('ColliderLower', [0, (j['fender'] + 0.13) / 2, 0], [j['tub'], j['fender'] - 0.03, wb + 0.5]),
        box('ColliderUpper', [0, (j['fender'] - 0.05 + j['belt']) / 2, 0],
            [j['width'], j['belt'] - j['fender'] + 0.05, length]),
        box('ColliderCabin', [0, (j['belt'] + roof) / 2, (zFront + zCabRear) / 2],
            [cabW, roof - j['belt'], zFront - zCabRear]),
        wheel('WheelFL', -tr / 2, wb / 2), wheel('WheelFR', tr / 2, wb / 2),
        wheel('WheelRL', -tr / 2, -wb / 2), wheel('WheelRR', tr / 2, -wb / 2),
        dict(name='COM', position=[0, -0.18, 0.05]),
        dict(name='PoV', position=[-0.36, R(j['belt'] + 0.42), R(zFront - 0.65)]),
    ]
    comps = [
        {'class': 'Rigidbody', 'fields': dict(mass=j['mass'], drag=0.01, angularDrag=0.05)},
        {'class': 'AudioSource', 'fields': dict(clip='sounds/engine_loop.wav', volume=0.7, pitch=0.3,
                                                 loop=True, playOnAwake=True, spatialBlend=1,
                                                 minDistance=6, maxDistance=90)},
        {'class': 'JeepModel', 'fields': dict(
            bodyColor=col(j['body']), cabinColor=col(j['cabin']), trimColor=col(j['trim']),
            rimColor=col(j['rim']), length=R(length), width=j['width'], tubWidth=j['tub'],
            bodyBottom=-0.05, fenderHeight=j['fender'], beltHeight=j['belt'],
            bonnetLength=j['bonnet'], cabinLength=j['cabinLen'], cabinHeight=j['cabinH'],
            wheelWidth=R(0.26 + r * 0.15), treadBlocks=14, top=j['top'], **j['fit'])},
        # Crashes where the rival hits another jeep; obstacles sound through their shells.
        {'class': 'BodyCrashSounds', 'fields': dict(sounds=CRASH_CLIPS)},
        {'class': 'carBotScript', 'fields': dict(
            wColDrive=wheels, wColSteer=wheels[:2], wColAll=wheels, COM='COM', PoV='PoV',
            gearRatio=gear_ratios(r), maxBrake=5000, minBrake=50, **ENGINE, **GRIP)},
        {'class': 'SkidMarks'},
    ]
    return {'root': dict(name='rivalJeep%d' % j['n'], components=comps, children=children)}


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, 'assets/resources/Rivals')
    os.makedirs(out, exist_ok=True)
    for j in RIVALS:
        with open(os.path.join(out, 'rivalJeep%dPrefab.json' % j['n']), 'w') as f:
            f.write(dumps(prefab(j)) + '\n')
        print(j['n'], j['note'], 'gears', gear_ratios(j['radius']))
