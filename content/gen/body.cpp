/*
 * Builds the meshes and key poses of the characters: six upper bodies, one pair of legs and one
 * pair of arms, all sharing one texture atlas. Body parts are lofted from rings in model space,
 * where the face looks towards -z and the right side has negative x. BuildBodies must run first:
 * it registers and packs the charts, then fills the bind meshes and the bone transforms. LegMesh
 * and ArmMesh afterwards only apply a stored pose to a bind mesh. Legs are posed from joint
 * angles, arms by solving for a hand position.
 */
#include "gen/body.h"

#include <cmath>

using namespace kit;

namespace {

// Sides around the limbs and the trunk.  The skins are unlit, so facets show
// only in the outline; a character is drawn up to a hundred times a frame, and
// the software rasterizer pays for every triangle.
constexpr int kLimbSides = 6;
constexpr int kTrunkSides = 8;

// Bones of the legs and arms.
enum { B_ROOT = 0, B_UPPER_R, B_LOWER_R, B_END_R, B_UPPER_L, B_LOWER_L, B_END_L, B_COUNT };

// The default up suits rings stacked along y, with rx across the body and ry from front to back.
// The boot's rings follow each other along z, so they pass +y instead; -z would lie along the loft
// itself.
Ring R(float x, float y, float z, float rx, float ry, float power = 2, Vec3 up = {0, 0, -1}) {
  Ring r;
  r.c = {x, y, z};
  r.rx = rx;
  r.ry = ry;
  r.power = power;
  r.up = up;
  return r;
}

Ring Bone(Ring r, int b0, int b1 = -1, float w1 = 0) {
  r.bone0 = b0;
  r.bone1 = b1 < 0 ? b0 : b1;
  r.w1 = w1;
  return r;
}

// Mirror across x = 0 (right side to left), keeping faces outward.
Mesh MirrorX(const Mesh& m, const int* boneMap) {
  // The copy keeps the charts with their atlas ids, so a mesh mirrored after it was added to the
  // atlas shares the texels of the original. A null boneMap leaves the bones as they are.
  Mesh o = m;
  for (MVertex& v : o.verts) {
    v.p.x = -v.p.x;
    v.n.x = -v.n.x;
    if (boneMap) {
      v.bone0 = boneMap[v.bone0];
      v.bone1 = boneMap[v.bone1];
    }
  }
  // A reflection reverses the winding of each triangle; swapping two corners turns the faces
  // outward again.
  for (auto& t : o.tris) std::swap(t[1], t[2]);
  return o;
}

// Lowers the back of a head covering's bottom ring (hair, helmets).
void DropBack(Mesh& m, float amount, float depth) {
  // Moves only the lowest ring, and only behind z = 0, so the front edge stays on the forehead.
  // With amount and depth both 0.1, a vertex at z = 0.05 drops by 0.05 and one at 0.1 or farther
  // by the full 0.1.
  for (MVertex& v : m.verts)
    if (v.local.y < 1e-4f && v.p.z > 0) v.p.y -= amount * SmoothStep(0, depth, v.p.z);
}

// A shell over the top of the head from y0 up, `grow` larger than the head.
Mesh HeadShell(int tag, float y0, float grow, float top, float density) {
  std::vector<Ring> rings;
  const float ys[] = {y0, 2.17f, 2.22f, 2.26f};
  const float rxs[] = {0.106f, 0.106f, 0.094f, 0.07f}, rys[] = {0.117f, 0.119f, 0.104f, 0.079f};
  // The first ring sits at y0 itself. Later fixed rings at or below y0 are left out, since they
  // would fold the shell back on itself; for the two heights used here all four remain.
  for (int i = 0; i < 4; i++) {
    if (ys[i] < y0 - 1e-4f || (i > 0 && ys[i] <= y0)) continue;
    float k = i == 0 ? 1.0f : 1.0f;
    rings.push_back(R(0, ys[i], 0.004f, rxs[i] * k + grow, rys[i] * k + grow, 2.2f));
  }
  LoftEnds e;
  e.end = LOFT_POINT;
  e.endPoint = {0, top, 0.004f};
  return Loft(rings, 12, tag, e, density);
}

// The neck is left open at 1.94 because the head begins at 1.93 inside it. The lower end reaches
// down to 1.04, well into the pelvis, which begins at 1.23, so the waist shows no gap.
Mesh Torso() {
  std::vector<Ring> r = {R(0, 1.04f, 0.0f, 0.16f, 0.1f, 2.6f), R(0, 1.25f, 0.0f, 0.172f, 0.11f, 2.6f),
                         R(0, 1.42f, -0.005f, 0.192f, 0.125f, 2.6f), R(0, 1.58f, -0.01f, 0.216f, 0.13f, 2.8f),
                         R(0, 1.71f, 0.0f, 0.232f, 0.118f, 3.0f), R(0, 1.79f, 0.005f, 0.2f, 0.1f, 2.6f),
                         R(0, 1.855f, 0.01f, 0.085f, 0.072f, 2.0f), R(0, 1.94f, 0.012f, 0.058f, 0.058f, 2.0f)};
  return Loft(r, kTrunkSides, R_TORSO, LoftEnds{LOFT_FLAT, LOFT_OPEN, {}, {}}, 1.0f);
}

Mesh Head() {
  std::vector<Ring> r = {R(0, 1.93f, 0.012f, 0.052f, 0.056f), R(0, 1.975f, -0.008f, 0.072f, 0.082f, 2.2f),
                         R(0, 2.02f, -0.004f, 0.093f, 0.104f, 2.3f), R(0, 2.08f, 0.0f, 0.102f, 0.113f, 2.3f),
                         R(0, 2.13f, 0.002f, 0.104f, 0.116f, 2.3f), R(0, 2.185f, 0.004f, 0.1f, 0.113f, 2.2f),
                         R(0, 2.235f, 0.004f, 0.084f, 0.097f, 2.1f), R(0, 2.27f, 0.004f, 0.052f, 0.062f, 2.0f)};
  // Flattens the face between 2.02 and 2.13. The indices count the rings above, so inserting a
  // ring below the face means moving these as well.
  r[2].frontFlat = 0.12f;
  r[3].frontFlat = 0.1f;
  r[4].frontFlat = 0.08f;
  LoftEnds e;
  e.end = LOFT_POINT;
  e.endPoint = {0, 2.288f, 0.004f};
  Mesh m = Loft(r, 12, R_HEAD, e, 2.2f);
  // Nose: a small wedge on the face.
  std::vector<Vec2> nose = {{-0.098f, 2.118f}, {-0.127f, 2.062f}, {-0.1f, 2.05f}};
  // The profile points are z and y, and the extrusion runs across x. The root at about -0.1 is
  // sunk into the face, while the tip reaches -0.127.
  m.Append(ExtrudeX(nose, -0.017f, 0.017f, R_NOSE, 2.2f));
  // Ears.
  for (int s = -1; s <= 1; s += 2) {
    // Built around x = 0 and then moved out to 0.103 on either side, so that about half of its
    // thickness is buried in the head.
    Mesh ear = Box({-0.012f, 2.07f, -0.005f}, {0.012f, 2.135f, 0.035f}, R_EAR, EDGE_NONE, 2.0f);
    ear.Transform(Translate({s * 0.103f, 0, 0}));
    m.Append(ear);
  }
  return m;
}

// Torso and head must stay the first two pieces, in this order, because BuildBodies takes the
// leading charts of each variant to be theirs. Variant 0, like any unknown number, is the bare
// head.
Mesh Upper(int variant) {
  Mesh m = Torso();
  m.Append(Head());
  switch (variant) {
    case 1: {  // hair
      Mesh hair = HeadShell(R_HAIR, 2.13f, 0.014f, 2.305f, 1.8f);
      DropBack(hair, 0.1f, 0.1f);
      m.Append(hair);
      break;
    }
    case 2: {  // peaked cap
      std::vector<Ring> crown = {R(0, 2.15f, 0.004f, 0.116f, 0.127f, 2.2f), R(0, 2.215f, 0.004f, 0.121f, 0.132f, 2.3f),
                                 R(0, 2.275f, 0.014f, 0.136f, 0.15f, 2.4f)};
      m.Append(Loft(crown, 12, R_CAP, LoftEnds{LOFT_OPEN, LOFT_FLAT, {}, {}}, 1.8f));
      // The brim's profile starts inside the crown at z = -0.1 and slopes down to -0.205, so its
      // rear edge is covered.
      std::vector<Vec2> brim = {{-0.1f, 2.168f}, {-0.205f, 2.138f}, {-0.2f, 2.128f}, {-0.1f, 2.152f}};
      m.Append(ExtrudeX(brim, -0.098f, 0.098f, R_BRIM, 1.8f));
      break;
    }
    case 3: {  // long hair
      Mesh hair = HeadShell(R_HAIR, 2.115f, 0.016f, 2.308f, 1.8f);
      DropBack(hair, 0.1f, 0.1f);
      m.Append(hair);
      // Hangs from 2.17 down to 1.76 behind the neck and shoulders. Its open upper end lies inside
      // the hair shell, which hides it.
      std::vector<Ring> back = {R(0, 2.17f, 0.05f, 0.112f, 0.07f, 2.2f, {0, 0, 1}),
                                R(0, 2.02f, 0.085f, 0.118f, 0.058f, 2.4f, {0, 0, 1}),
                                R(0, 1.88f, 0.1f, 0.12f, 0.045f, 2.6f, {0, 0, 1}),
                                R(0, 1.76f, 0.12f, 0.11f, 0.035f, 2.6f, {0, 0, 1})};
      m.Append(Loft(back, 10, R_LONGHAIR, LoftEnds{LOFT_OPEN, LOFT_FLAT, {}, {}}, 1.4f));
      break;
    }
    case 4: {  // combat helmet and pack
      // The lowest ring is wider than the next, 0.132 against 0.126, which forms the rim. The flat
      // start closes the underside around the head.
      std::vector<Ring> hr = {R(0, 2.12f, 0.006f, 0.132f, 0.142f, 2.2f), R(0, 2.145f, 0.006f, 0.126f, 0.136f, 2.2f),
                              R(0, 2.21f, 0.006f, 0.124f, 0.134f, 2.2f), R(0, 2.265f, 0.006f, 0.1f, 0.11f, 2.1f),
                              R(0, 2.3f, 0.006f, 0.06f, 0.066f, 2.0f)};
      LoftEnds e;
      e.start = LOFT_FLAT;
      e.end = LOFT_POINT;
      e.endPoint = {0, 2.318f, 0.006f};
      Mesh helmet = Loft(hr, 12, R_HELMET, e, 1.6f, R_HELMET);
      m.Append(helmet);
      // The pack starts at z = 0.1, slightly inside the back, so no gap opens behind the torso.
      // The roll of radius 0.05 lies at 1.76 and dips a little into the pack's top at 1.72.
      Mesh pack = ChamferBox({-0.15f, 1.3f, 0.1f}, {0.15f, 1.72f, 0.25f}, 1, 0.035f, R_PACK, 1.0f);
      m.Append(pack);
      Mesh roll = Cylinder({-0.16f, 1.76f, 0.17f}, {0.16f, 1.76f, 0.17f}, 0.05f, 0.05f, 8, R_PACK, true, true, true, 1.0f);
      m.Append(roll);
      break;
    }
    case 5: {  // armour: vest, collar and a helmet with goggles
      // These rings follow the torso but wider, for example 0.215 against 0.192 at height 1.42.
      // The torso is still there underneath, so a vest ring that is too narrow would let it poke
      // through.
      std::vector<Ring> v = {R(0, 1.2f, 0.0f, 0.192f, 0.135f, 3.0f), R(0, 1.42f, -0.005f, 0.215f, 0.155f, 3.0f),
                             R(0, 1.6f, -0.01f, 0.238f, 0.16f, 3.2f), R(0, 1.73f, 0.0f, 0.245f, 0.145f, 3.2f),
                             R(0, 1.81f, 0.006f, 0.19f, 0.115f, 2.6f), R(0, 1.87f, 0.01f, 0.1f, 0.085f, 2.2f)};
      m.Append(Loft(v, kTrunkSides, R_VEST, LoftEnds{LOFT_FLAT, LOFT_OPEN, {}, {}}, 1.0f));
      std::vector<Ring> hr = {R(0, 2.13f, 0.008f, 0.126f, 0.138f, 2.3f), R(0, 2.2f, 0.008f, 0.125f, 0.137f, 2.3f),
                              R(0, 2.26f, 0.008f, 0.103f, 0.113f, 2.1f), R(0, 2.298f, 0.008f, 0.064f, 0.07f, 2.0f)};
      LoftEnds e;
      e.start = LOFT_FLAT;
      e.end = LOFT_POINT;
      e.endPoint = {0, 2.316f, 0.008f};
      Mesh helmet = Loft(hr, 12, R_HELMET, e, 1.6f, R_HELMET);
      DropBack(helmet, 0.07f, 0.12f);
      m.Append(helmet);
      std::vector<Vec2> goggles = {{-0.104f, 2.145f}, {-0.126f, 2.14f}, {-0.126f, 2.098f}, {-0.104f, 2.095f}};
      m.Append(ExtrudeX(goggles, -0.085f, 0.085f, R_VISOR, 1.8f));
      break;
    }
    default:
      break;
  }
  return m;
}

// ---- legs -------------------------------------------------------------------------------
const Vec3 kHip{-0.1f, 1.03f, 0.0f}, kKnee{-0.108f, 0.56f, -0.01f}, kAnkle{-0.113f, 0.11f, 0.0f};

// The open upper end lies inside the pelvis. Around the knee at 0.56 and just above the ankle the
// rings are shared by two bones, so the skin bends instead of tearing.
Mesh RightLeg() {
  std::vector<Ring> r = {Bone(R(-0.1f, 1.1f, 0.0f, 0.108f, 0.112f), B_UPPER_R),
                         Bone(R(-0.102f, 0.92f, -0.004f, 0.098f, 0.102f), B_UPPER_R),
                         Bone(R(-0.105f, 0.74f, -0.008f, 0.082f, 0.086f), B_UPPER_R),
                         Bone(R(-0.108f, 0.6f, -0.01f, 0.07f, 0.074f), B_UPPER_R, B_LOWER_R, 0.25f),
                         Bone(R(-0.108f, 0.53f, -0.008f, 0.068f, 0.072f), B_UPPER_R, B_LOWER_R, 0.8f),
                         Bone(R(-0.11f, 0.42f, 0.004f, 0.07f, 0.074f), B_LOWER_R),
                         Bone(R(-0.112f, 0.26f, 0.002f, 0.058f, 0.062f), B_LOWER_R),
                         Bone(R(-0.113f, 0.13f, 0.0f, 0.05f, 0.054f), B_LOWER_R, B_END_R, 0.3f)};
  Mesh m = Loft(r, kLimbSides, R_LEG, LoftEnds{LOFT_OPEN, LOFT_FLAT, {}, {}}, 1.0f);
  // The boot: a loft from heel to toe.
  std::vector<Ring> b = {R(-0.113f, 0.07f, 0.075f, 0.05f, 0.06f, 3.0f, {0, 1, 0}),
                         R(-0.113f, 0.07f, 0.03f, 0.058f, 0.075f, 3.0f, {0, 1, 0}),
                         R(-0.115f, 0.058f, -0.06f, 0.06f, 0.058f, 3.0f, {0, 1, 0}),
                         R(-0.117f, 0.045f, -0.15f, 0.056f, 0.045f, 3.0f, {0, 1, 0}),
                         R(-0.118f, 0.04f, -0.185f, 0.045f, 0.038f, 2.6f, {0, 1, 0})};
  // The whole boot follows the foot bone alone and stays rigid.
  for (Ring& x : b) x = Bone(x, B_END_R);
  LoftEnds e;
  e.start = LOFT_FLAT;
  e.end = LOFT_FLAT;
  Mesh boot = Loft(b, kLimbSides, R_BOOT, e, 1.2f, R_BOOT);
  // Soles flat on the ground.
  for (MVertex& v : boot.verts) v.p.y = std::max(v.p.y, 0.0f);
  // Pulls nearly flat vertices down to exactly zero. The heel ring reaches down to about 0.01 and
  // the toe ring to 0.002, and without this the sole would be slightly uneven.
  for (MVertex& v : boot.verts)
    if (v.p.y < 0.012f) v.p.y = 0;
  m.Append(boot);
  return m;
}

Mesh Pelvis() {
  std::vector<Ring> r = {R(0, 1.23f, 0.0f, 0.168f, 0.108f, 2.6f), R(0, 1.12f, 0.0f, 0.18f, 0.114f, 2.6f),
                         R(0, 1.02f, 0.0f, 0.17f, 0.106f, 2.4f), R(0, 0.95f, 0.0f, 0.1f, 0.075f, 2.2f)};
  return Loft(r, kTrunkSides, R_PELVIS, LoftEnds{LOFT_OPEN, LOFT_FLAT, {}, {}}, 1.0f, R_PELVIS);
}

// A leg key frame: hip angle (forward +), knee bend, ankle, per side.
struct LegAngles {
  // All in radians. Zero for all three is the bind pose, with the leg straight.
  float hip, knee, ankle;
};

// Read from the right: p moves to the origin, the rotation is applied, and p moves back. The point
// p itself therefore stays where it is.
Xform AboutPoint(Vec3 p, const Mat3& r) { return Translate(p) * Rotate(r) * Translate(-p); }

// Each joint is given at its bind position, and the parent's transform is applied last, so turning
// the hip carries the shin and foot along. The knee angle is negated so that a positive bend folds
// the shin backwards. The indices rely on the enum order upper, lower, end.
void LegBones(std::vector<Xform>& bones, int side, LegAngles a) {
  float sx = side ? -1.0f : 1.0f;  // the left leg mirrors the right across x = 0
  Vec3 hip{kHip.x * sx, kHip.y, kHip.z}, knee{kKnee.x * sx, kKnee.y, kKnee.z};
  Vec3 ankle{kAnkle.x * sx, kAnkle.y, kAnkle.z};
  Xform upper = AboutPoint(hip, RotX(a.hip));
  Xform lower = upper * AboutPoint(knee, RotX(-a.knee));
  Xform end = lower * AboutPoint(ankle, RotX(a.ankle));
  int base = side ? B_UPPER_L : B_UPPER_R;
  bones[size_t(base)] = upper;
  bones[size_t(base) + 1] = lower;
  bones[size_t(base) + 2] = end;
}

// The root entry keeps its default transform, since LegBones fills only the three bones of each
// leg.
std::vector<Xform> LegPose(LegAngles right, LegAngles left) {
  std::vector<Xform> b(B_COUNT);
  LegBones(b, 0, right);
  LegBones(b, 1, left);
  return b;
}

float Deg(float d) { return d * kPi / 180.0f; }

// Cycles: per phase (0, .25, .5, .75) hip and knee angles in degrees.
LegAngles Cycle(const float hip[4], const float knee[4], float phase) {
  // Wraps the phase into 0..1, so callers can add half a cycle freely. With the walk tables a
  // phase of 0.125 lies halfway between keys 0 and 1: hip 14 degrees, knee 7, ankle (7 - 14) x 0.6
  // = -4.2.
  phase -= std::floor(phase);
  float x = phase * 4;
  int i = int(x) % 4, j = (i + 1) % 4;
  float t = x - std::floor(x);
  // Eases in and out of each key, so the angles don't change speed abruptly there.
  t = t * t * (3 - 2 * t);
  float h = hip[i] + (hip[j] - hip[i]) * t, k = knee[i] + (knee[j] - knee[i]) * t;
  // Keep the foot roughly level: the ankle undoes most of the shin's angle.
  return {Deg(h), Deg(k), Deg((k - h) * 0.6f)};
}

// ---- arms ---------------------------------------------------------------------------------
const float kUpperLen = 0.34f, kForeLen = 0.3f;
// The bind arm hangs straight down from here, with the elbow at y = -0.375 and the wrist at
// -0.675. RightArm and ArmIk both derive the joints from these constants and must keep agreeing on
// them.
const Vec3 kShoulderR{-0.232f, -0.035f, 0.0f};

Mesh RightArm() {
  float sx = kShoulderR.x, sy = kShoulderR.y;
  float e = sy - kUpperLen, w = e - kForeLen;
  std::vector<Ring> r = {Bone(R(sx, sy + 0.02f, 0, 0.066f, 0.07f), B_UPPER_R),
                         Bone(R(sx, sy - 0.05f, 0, 0.068f, 0.07f), B_UPPER_R),
                         Bone(R(sx, sy - 0.17f, 0, 0.06f, 0.062f), B_UPPER_R),
                         Bone(R(sx, e + 0.03f, 0, 0.052f, 0.054f), B_UPPER_R, B_LOWER_R, 0.3f),
                         Bone(R(sx, e - 0.03f, 0, 0.05f, 0.052f), B_UPPER_R, B_LOWER_R, 0.75f),
                         Bone(R(sx, e - 0.12f, 0, 0.05f, 0.05f), B_LOWER_R),
                         Bone(R(sx, w + 0.04f, 0, 0.037f, 0.04f), B_LOWER_R),
                         Bone(R(sx, w + 0.005f, 0, 0.034f, 0.037f), B_LOWER_R, B_END_R, 0.5f)};
  LoftEnds ends;
  ends.start = LOFT_POINT;
  ends.startPoint = {sx, sy + 0.075f, 0};
  ends.end = LOFT_FLAT;
  Mesh m = Loft(r, kLimbSides, R_ARM, ends, 1.0f, R_ARM);
  // The hand: palm and curled fingers as one block, and a thumb.
  std::vector<Ring> h = {Bone(R(sx, w + 0.01f, 0, 0.026f, 0.04f, 2.6f), B_END_R),
                         Bone(R(sx, w - 0.04f, -0.003f, 0.03f, 0.047f, 3.0f), B_END_R),
                         Bone(R(sx, w - 0.08f, -0.004f, 0.032f, 0.046f, 3.0f), B_END_R),
                         Bone(R(sx, w - 0.1f, -0.002f, 0.026f, 0.04f, 2.6f), B_END_R)};
  LoftEnds he;
  he.start = LOFT_FLAT;
  he.end = LOFT_FLAT;
  m.Append(Loft(h, kLimbSides, R_HAND, he, 1.6f, R_HAND));
  Mesh thumb = Cylinder({sx + 0.018f, w - 0.015f, -0.03f}, {sx + 0.026f, w - 0.065f, -0.052f}, 0.014f, 0.012f, 6,
                        R_THUMB, true, true, true, 1.6f);
  // The thumb comes from Cylinder, which is given no bone, so it is bound to the hand here;
  // otherwise it would not follow the palm.
  thumb.SetBone(B_END_R);
  m.Append(thumb);
  return m;
}

// Two-bone reach from the shoulder to the hand centre, the elbow towards `pole`.
void ArmIk(std::vector<Xform>& bones, bool right, Vec3 hand, Vec3 pole, float twist) {
  // The target is the middle of the hand, 0.045 beyond the wrist: the hand's rings run from 0.01
  // above the wrist to 0.1 below it.
  Vec3 s = kShoulderR;
  if (!right) s.x = -s.x;
  const float handReach = 0.045f;
  Vec3 wrist = hand;
  Vec3 elbow{};
  // The wrist depends on the forearm's direction, which depends on the wrist. Starting with the
  // wrist at the target, each pass solves the elbow and then sets the wrist back along the new
  // forearm; four passes bring them close to agreement.
  for (int it = 0; it < 4; it++) {
    Vec3 d = wrist - s;
    // Stops just short of a straight arm, at 0.638. The right pistol hand is about 0.663 from the
    // shoulder, so its first pass is limited here; without the limit no triangle would exist.
    float len = std::min(Length(d), kUpperLen + kForeLen - 0.002f);
    Vec3 dir = Normalize(d);
    // The law of cosines gives the angle at the shoulder between the upper arm and the line to the
    // wrist.
    float cosA = (kUpperLen * kUpperLen + len * len - kForeLen * kForeLen) / (2 * kUpperLen * len);
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    // Removes the part of the pole along the arm, leaving the direction in which the elbow swings
    // out. The pole must not be parallel to the line from shoulder to wrist, or nothing is left to
    // normalize.
    Vec3 perp = Normalize(pole - dir * Dot(pole, dir));
    elbow = s + (dir * cosA + perp * sinA) * kUpperLen;
    Vec3 fore = Normalize(wrist - elbow);
    wrist = hand - fore * handReach;
  }
  Vec3 down{0, -1, 0};
  Vec3 bindElbow{s.x, s.y - kUpperLen, 0}, bindWrist{s.x, s.y - kUpperLen - kForeLen, 0};
  Mat3 ru = RotBetween(down, Normalize(elbow - s));
  Vec3 foreDir = Normalize(wrist - elbow);
  Mat3 rf = RotBetween(down, foreDir);
  // The twist turns about the forearm's own axis and enters only the hand bone, so elbow and wrist
  // stay in place.
  Mat3 rh = RotAxis(foreDir, twist) * rf;
  int base = right ? B_UPPER_R : B_UPPER_L;
  // Unlike the leg bones, these aren't chained. Each one takes its bind joint to the origin, turns
  // it and puts it at the solved position, all directly in model space.
  bones[size_t(base)] = Translate(s) * Rotate(ru) * Translate(-s);
  bones[size_t(base) + 1] = Translate(elbow) * Rotate(rf) * Translate(-bindElbow);
  bones[size_t(base) + 2] = Translate(wrist) * Rotate(rh) * Translate(-bindWrist);
}

}  // namespace

Vec3 ArmHandTarget(int pose, bool right) {
  // Hands in arm model space (scale 0.9 in the game).
  Vec3 r, l;
  switch (pose) {
    case 0:  // empty hands, the right one where a carried case's handle is
      r = {-0.167f, -0.03f, -0.39f};
      l = {0.15f, -0.05f, -0.36f};
      break;
    case 1:  // long gun: pistol grip and fore-end
      r = {-0.092f, 0.078f, -0.4f};
      l = {-0.03f, 0.06f, -0.62f};
      break;
    default:  // pistol, both hands at the grip
      r = {-0.022f, 0.07f, -0.62f};
      l = {0.0f, 0.05f, -0.6f};
      break;
  }
  return right ? r : l;
}

// Pose 0 stands, 1 to 4 walk and 5 to 10 run. The posed copy is moved so that its lowest vertex is
// at y = 0; a pose with bent knees thus lowers the hips instead of lifting the feet off the
// ground.
Mesh LegMesh(const BodySet& set, int pose) {
  Mesh m = Pose(set.legBind, set.legPose[pose]);
  Vec3 lo, hi;
  m.Bounds(&lo, &hi);
  m.Transform(Translate({0, -lo.y, 0}));
  return m;
}

Mesh ArmMesh(const BodySet& set, int pose) { return Pose(set.armBind, set.armPose[pose]); }

void BuildBodies(BodySet& set, int w, int h) {
  set.atlas = Atlas{};
  set.atlas.w = w;
  set.atlas.h = h;
  set.atlas.gutter = 3;
  // The torso and head are shared by every upper body: register them once.
  Mesh common = Torso();
  common.Append(Head());
  set.atlas.Add(common);
  Mesh extras[6];
  for (int v = 0; v < 6; v++) {
    // Upper builds a fresh torso and head that the atlas has not seen. Copying the ids of the
    // common charts makes all six variants use the same texels for them.
    set.uppers[v] = Upper(v);
    // The first charts are the common ones; give them the common atlas ids.
    for (size_t c = 0; c < common.charts.size(); c++) set.uppers[v].charts[c].atlasId = common.charts[c].atlasId;
    // Register the rest.
    Mesh rest;
    // Collects only the variant's own pieces, with chart numbers counted from zero again: the
    // first chart after the common ones becomes 0. For variant 0 this mesh is empty.
    rest.charts.assign(set.uppers[v].charts.begin() + long(common.charts.size()), set.uppers[v].charts.end());
    for (const MVertex& vx : set.uppers[v].verts)
      if (size_t(vx.chart) >= common.charts.size()) {
        MVertex c = vx;
        c.chart -= int(common.charts.size());
        rest.verts.push_back(c);
      }
    // Triangles for border edges.
    std::vector<int> remap(set.uppers[v].verts.size(), -1);
    // Vertices are numbered in the order in which they were pushed above, so remap leads from an
    // index in the full mesh to one in rest, with -1 for the common part.
    int k = 0;
    for (size_t i = 0; i < set.uppers[v].verts.size(); i++)
      if (size_t(set.uppers[v].verts[i].chart) >= common.charts.size()) remap[i] = k++;
    // Testing one corner is enough, since torso, head and extras are appended as separate meshes
    // and share no triangle.
    for (auto& t : set.uppers[v].tris)
      if (remap[size_t(t[0])] >= 0) rest.tris.push_back({remap[size_t(t[0])], remap[size_t(t[1])], remap[size_t(t[2])]});
    set.atlas.Add(rest);
    // Add wrote the ids into the charts of rest, so they have to be carried back to the full mesh
    // before ApplyUv can use them.
    for (size_t c = 0; c < rest.charts.size(); c++)
      set.uppers[v].charts[common.charts.size() + c].atlasId = rest.charts[c].atlasId;
  }
  // Legs: the right leg is registered, the left one mirrors it onto the same texels.
  Mesh right = RightLeg();
  // Registration comes before the leg is appended and mirrored, because both copies take the atlas
  // ids along.
  set.atlas.Add(right);
  // Swaps the right and left bones and keeps the root. The arms use the same numbering, so the map
  // serves them too.
  static const int legMap[B_COUNT] = {B_ROOT, B_UPPER_L, B_LOWER_L, B_END_L, B_UPPER_R, B_LOWER_R, B_END_R};
  Mesh pelvis = Pelvis();
  set.atlas.Add(pelvis);
  set.legBind = pelvis;
  set.legBind.Append(right);
  set.legBind.Append(MirrorX(right, legMap));
  // Arms likewise.
  Mesh arm = RightArm();
  set.atlas.Add(arm);
  set.armBind = arm;
  set.armBind.Append(MirrorX(arm, legMap));
  // Places the charts once everything is registered; only then can the texture coordinates be
  // written.
  set.atlas.Pack();
  for (Mesh& m : set.uppers) set.atlas.ApplyUv(m);
  set.atlas.ApplyUv(set.legBind);
  set.atlas.ApplyUv(set.armBind);

  // Leg key poses.
  set.legPose[0] = LegPose({0, 0, 0}, {0, 0, 0});
  // The left leg runs half a cycle behind the right. In the first frame the right hip is at 24
  // degrees and the left at -18.
  const float walkHip[4] = {24, 4, -18, 6}, walkKnee[4] = {4, 10, 14, 48};
  for (int k = 0; k < 4; k++) {
    float ph = k / 4.0f;
    set.legPose[1 + k] = LegPose(Cycle(walkHip, walkKnee, ph), Cycle(walkHip, walkKnee, ph + 0.5f));
  }
  // Six frames are taken from four keys, so some fall between them: frame 1 has phase 1/6, which
  // eases to about 0.74 of the way from key 0 to key 1, a hip angle of about 10.7 degrees.
  const float runHip[4] = {30, 4, -24, 16}, runKnee[4] = {14, 30, 18, 90};
  for (int k = 0; k < 6; k++) {
    float ph = k / 6.0f;
    set.legPose[5 + k] = LegPose(Cycle(runHip, runKnee, ph), Cycle(runHip, runKnee, ph + 0.5f));
  }
  // Arms poses: elbows down and out.
  for (int p = 0; p < 3; p++) {
    // The long gun has its own elbow directions, with the left elbow kept closer in; the other two
    // poses mirror them. The twists are in radians.
    std::vector<Xform> b(B_COUNT);
    Vec3 poleR = p == 1 ? Vec3{-0.5f, -1, 0.2f} : Vec3{-0.6f, -1, 0.1f};
    Vec3 poleL = p == 1 ? Vec3{0.3f, -1, 0.1f} : Vec3{0.6f, -1, 0.1f};
    float twistR = p == 0 ? 0.2f : -0.3f, twistL = p == 0 ? -0.2f : 0.5f;
    ArmIk(b, true, ArmHandTarget(p, true), Normalize(poleR), twistR);
    ArmIk(b, false, ArmHandTarget(p, false), Normalize(poleL), twistL);
    set.armPose[p] = b;
  }
}
