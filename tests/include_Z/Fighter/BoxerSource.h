#pragma once
// The test character "Boxer", shared by the fight object's, the scene's and the benchmarks'
// fixtures, assembled from this source with the character assembler. A 30-wide body whose low
// jab (F+JAB) reaches 10 to 50 in front on its third and fourth frames, with spark 7 and the
// sound event "Smack"; hit, it enters Hurt, which runs the hit's slot ops and counts the combo
// hit. Marker carries the assist marker, Snap is a snap-out attack, TakeCamera's frame asks for
// the camera and HoldCamera's holds it. Its one child definition is a plain flying object.
// GoogleTest-free: benchmarks include it.

inline const char* kBoxerSource = R"(NAME Boxer
MOTIONLENGTH 8
SLOT 38 200
SLOT 54 1
SLOT 55 1
SLOT 56 1
SLOT 64 1000
SLOT 83 1
SLOT 157 1
SLOT 158 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
EXTENT 0 100 -15 15
FRAME stand
  ORIGIN 0 0
  BOX 1 0 100 -15 15
  BOX 2 0 100 -15 15
END
FRAME jab
  ORIGIN 0 0
  BOX 0 40 60 10 50
  BOX 1 0 100 -15 15
  BOX 2 0 100 -15 15
END
STATE Stand
  NEXT Stand
  TRANSITION Hurt ANY+GOTHIT>0
  TRANSITION Jab F+JAB
  RECORD stand 1
  OPS XVEL = 0
END
STATE Jab
  NEXT Stand
  RECORD stand 2
  RECORD jab 2
  HIT
    DAMAGE 100
    HITSTUN 12
    PAUSE 5
    TYPE lowhit
    SPARK 7
    SOUNDHASH "Smack"
    GROUND
      LIFEBAR -= DAMAGE
    [END]
    AIR
      LIFEBAR -= DAMAGE
    [END]
  [END]
  RECORD stand 2
END
STATE Hurt
  TAG Hitstun
  NEXT Stand
  TRANSITION Hurt ANY+GOTHIT>0
  RECORD stand 1
  FLAG APPLIESHITOPS
  FLAG COUNTSASCOMBOHIT
  RECORD stand 20
END
STATE Marker
  TAG AssistMarker_On
  NEXT Marker
  RECORD stand 1
END
STATE Snap
  TAG SnapOut
  NEXT Snap
  RECORD stand 1
END
STATE TakeCamera
  NEXT TakeCamera
  RECORD stand 1
  FLAG CAMERA2
END
STATE HoldCamera
  NEXT HoldCamera
  RECORD stand 1
  FLAG CAMERA1
END
START Stand
THROWN Hurt
CHILD
  NAME Spark
  SLOT 56 1
  SLOT 159 1
  SLOT 160 1
  SLOT 161 1
  STATE Fly
    NEXT Fly
    RECORD - 1
  END
  START Fly
  THROWN Fly
END
)";

// State numbers of the Boxer.
constexpr int kBoxerStand = 0;
constexpr int kBoxerJab = 1;
constexpr int kBoxerHurt = 2;
constexpr int kBoxerMarker = 3;
constexpr int kBoxerSnap = 4;
constexpr int kBoxerTakeCamera = 5;
constexpr int kBoxerHoldCamera = 6;
