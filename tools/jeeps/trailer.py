import os
# Writes assets/resources/Trailers/cargoTrailer.json: a two-wheel cargo trailer with a
# support leg, a coupling that hitches to a jeep's tow ball, and a HUD hitch button.
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
from jsonfmt import dumps

RADIUS = 0.36                 # wheel radius, m; the frame's origin is at the wheels' centre
TRACK = 1.64                  # between the wheels' centres
TRAVEL, TARGET = 0.2, 0.5     # suspension travel, rest point along it
COUPLING = [0, 0.12, 2.3]     # coupling head: 0.48 m above level ground, as the tow balls are
LEG_Z = 1.9                   # support leg, on the drawbar
FOOT = 0.5                    # the leg's foot is this far below the leg's origin
LEG_UP = 0.40                 # leg height raised: the foot 0.26 m above the ground
LEG_TRAVEL = 0.3              # lowered: the foot 4 cm into the ground, so it carries the drawbar
# A jeep tows it: 450 kg of trailer and 550 kg of load, about half the lightest jeep's
# pull on a 15-degree slope in low range.
TRAILER_MASS, CARGO_MASS = 350, 450
# Brakes per wheel: enough to stop the loaded trailer about as hard as a jeep stops
# itself, so it follows a hard stop instead of pushing the jeep round.
MAX_BRAKE, MIN_BRAKE = 1500, 50


def wheel(name, x):
    mount = TRAVEL * (1 - TARGET)
    return dict(name=name, position=[x, mount, 0], components=[{'class': 'WheelCollider', 'fields': dict(
        radius=RADIUS, mass=30, suspensionDistance=TRAVEL,
        suspensionSpring=dict(spring=30000, damper=2600, targetPosition=TARGET), center=[0, 0, 0])}])


def hud():
    button = dict(name='HitchButton', active=False, components=[
        {'class': 'UiRect', 'fields': dict(anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5],
                                           position=[-60, 78], size=[104, 32])},
        {'class': 'UiImage', 'fields': dict(sprite='images/button.png', border=[14, 14, 14, 14])},
        {'class': 'UiButton', 'fields': dict(target='Coupling', component='TrailerHitch',
                                             operation='ToggleHitch')},
    ], children=[dict(name='Label', components=[
        {'class': 'UiRect', 'fields': dict(anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                                           position=[0, 0], size=[0, 0])},
        {'class': 'UiText', 'fields': dict(text='Hitch', fontSize=15, fontStyle='Bold', color='#ffffff',
                                           alignment='MiddleCenter', wordWrap=False)}])])
    return dict(name='HitchHud', components=[
        {'class': 'Canvas', 'fields': dict(referenceResolution=[480, 320], match=0.5, sortingOrder=5)}],
        children=[button])


def prefab():
    leg_down = LEG_UP - LEG_TRAVEL
    children = [
        dict(name='ColliderBed', components=[{'class': 'BoxCollider', 'fields': dict(
            center=[0, 0.12, -0.1], size=[1.34, 0.6, 2.6])}]),
        wheel('WheelL', -TRACK / 2), wheel('WheelR', TRACK / 2),
        dict(name='SupportLeg', position=[0, round(leg_down, 3), LEG_Z], components=[
            {'class': 'BoxCollider', 'fields': dict(center=[0, -FOOT + 0.03, 0], size=[0.2, 0.06, 0.2])}]),
        dict(name="COM", position=[0, -0.1, 0.35]),
        dict(name='Coupling', position=COUPLING, components=[
            {'class': 'BallJoint', 'fields': dict(connectedBody=None, anchor=[0, 0, 0],
                                                  connectedAnchor=[0, 0, 0], angularLimit=[35, 75, 25],
                                                  enableCollision=False, closeSpeed=1.0)},
            {'class': 'TrailerHitch', 'fields': dict(
                trailer='.', joint='Coupling', reach=1.0, hitchButton='HitchHud/HitchButton',
                hitchCaption='HitchHud/HitchButton/Label',
                hitchText=['Hitch', 'Прицепить'], unhitchText=['Unhitch', 'Отцепить'])}]),
        dict(name='Cargo', position=[0, 0, -0.1]),
        hud(),
    ]
    comps = [
        {'class': 'Rigidbody', 'fields': dict(mass=TRAILER_MASS + CARGO_MASS, drag=0.01, angularDrag=0.05)},
        {'class': 'TrailerControl', 'fields': dict(
            isConnected=False, support='SupportLeg', supportUpY=LEG_UP, supportLength=LEG_TRAVEL,
            wColAll=['WheelL', 'WheelR'], maxBrake=MAX_BRAKE, minBrake=MIN_BRAKE, COM='COM',
            trailerMass=TRAILER_MASS, cargoMass=CARGO_MASS)},
        {'class': 'TrailerModel', 'fields': dict(
            coupling=COUPLING, support='SupportLeg', footDepth=FOOT, cargo='Cargo',
            bedFront=1.2, bedBack=-1.4, bedWidth=1.34, wheelWidth=0.22)},
        {'class': 'DragTriggerScript', 'fields': dict(rb='.')},
    ]
    return {'root': dict(name='Trailer', components=comps, children=children)}


if __name__ == '__main__':
    out = os.path.join(REPO, 'assets/resources/Trailers')
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'cargoTrailer.json'), 'w') as f:
        f.write(dumps(prefab()) + '\n')
    print('wrote', os.path.join(out, 'cargoTrailer.json'))
