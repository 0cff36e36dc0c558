"""Where the cast stands in each scene, in one place: head frames (eye midpoint and head unit)
in world design units and in skeleton units. The numbers follow from the scene layouts: for
example the beach spa's figure has its eyes at (557..602, 448) and its princess skeleton stands at
(549, 232) at half scale, so the skeleton's eyes are at skeleton (61, 432)."""
from .place import HeadFrame

# "swimming view": a head-only princess; the body comes from pictures of each scene.
SWIM_EYES, SWIM_U = (61.0, 432.0), 125.0
SWIM_FACE_BONE = (-4.0, 406.0)          # DummyMask1.png (200 x 200) hangs here, anchor (0.55, 0.01)
SWIM = HeadFrame(SWIM_EYES, SWIM_U)

# "bath view": the princess sitting in the tub, upper body; placed at (436, 165), scale 1.
BATH_ORIGIN = (436.0, 165.0)
BATH_EYES, BATH_U = (109.0, 420.0), 95.0
BATH_FACE_BONE = (64.0, 355.0)          # DummyMask.png (200 x 200) hangs here, anchor (0.55, 0.01)
BATH = HeadFrame(BATH_EYES, BATH_U)
BATH_WORLD = HeadFrame((BATH_ORIGIN[0] + BATH_EYES[0], BATH_ORIGIN[1] + BATH_EYES[1]), BATH_U)

# "man1": the boy's head; "man": the boy waist-deep in the water (title screen).
BOY_EYES, BOY_U = (3.0, 81.0), 40.8
BOY = HeadFrame(BOY_EYES, BOY_U)
MAN_EYES, MAN_U = (0.0, 118.0), 42.0
MAN = HeadFrame(MAN_EYES, MAN_U)

# Title screen girls (skeleton units; the scene scales them 0.7, 0.7 and 0.6).
CHAR1_EYES, CHAR1_U = (-60.0, 560.0), 80.0
SIT_EYES, SIT_U = (30.0, 470.0), 62.0
SIT1_EYES, SIT1_U = (110.0, 400.0), 66.0

# World frames of the scenes that build her from pictures.
BEACH_SKEL_POS, BEACH_SKEL_SCALE = (549.0, 232.0), 0.5
BEACH = HeadFrame((579.5, 448.0), 59.7)          # the sprite figure of the beach spa
PARTY_GIRL = HeadFrame((579.5, 453.0), 59.7)     # the dance party's, in a head layer raised by 5
PARTY_BOY = HeadFrame((387.5, 499.0), 65.0)
MAKEOVER_LAYER = (0.8, 1.0)
MAKEOVER = HeadFrame((711.6, 491.5), 123.3, 7.06)   # from the eye pictures at (706, 497), (817, 486)
DRESSUP = HeadFrame((300.4, 636.5), 43.3, -4.4)     # from the eye pictures at (228, 635), (267, 638)

# "swimming view" in its own skeleton units, for pictures that ride on its face bone.
SWIM_SKEL_WORLD = SWIM
