// The guns, the grenade, the case and the bullet, each from a few parts.
// zm is the muzzle tip (negative z), yb the bore height, hr and hl where
// the right and left hands hold it.
#include <cmath>
#include <functional>
#include <map>

#include "gen/weapon_builder.h"

using namespace kit;

namespace {

using Build = std::function<void(GunBuilder&, const WeaponFit&)>;

// Pistols: slide over a frame, a raked grip where the hand is.
void Pistol(GunBuilder& g, const WeaponFit& f, float slideH, float w, float back, int slideTag, int frameTag,
            int gripTag, float rake, float gripLen) {
  // The front follows the muzzle, but the back of the slide is a fixed z measured from the hold
  // point, so zm has to stay ahead of back. Heights hang from the bore line: with slideH 0.07 the
  // slide runs from yb - 0.0385 to yb + 0.0315.
  float zm = f.tip.z, yb = f.tip.y;
  Vec3 hr = f.handR;
  float top = yb + slideH * 0.45f, bottom = yb - slideH * 0.55f;
  g.Box(-w * 0.5f, w * 0.5f, bottom, top, zm, back, slideTag, w * 0.18f);
  // Starts 1 mm ahead of the slide's front face, so the muzzle disc does not lie in the same plane
  // as that face.
  g.Barrel(zm - 0.001f, zm + 0.01f, yb, slideH * 0.18f, W_BLUED, 8);
  // Frame under the slide, dust cover to the front.
  float fy = bottom - slideH * 0.35f;
  g.Box(-w * 0.45f, w * 0.45f, fy, bottom, zm + 0.02f, back - 0.005f, frameTag, w * 0.1f);
  // Grip through the hand.
  float yTop = bottom;
  // Solves for the grip's top so that its raked centre line passes through the hand. Grip moves
  // back by rake for each unit down, so with rake 0.22 and the hand 0.05 below yTop, the top sits
  // 0.011 ahead of the hand.
  float zg = hr.z - rake * (yTop - hr.y);
  g.Grip(zg, yTop + 0.005f, gripLen, rake, slideH * 1.05f, w * 1.12f, gripTag);
  // Placed from the grip, so it follows the hand. Its length is 0.85 * slideH, which must stay
  // above the 0.032 that TriggerGuard needs to fit the trigger behind the front bar.
  g.TriggerGuard(zg - slideH * 1.3f, zg - slideH * 0.45f, fy + 0.004f, slideH * 0.75f, frameTag);
  // Sights and hammer.
  g.Box(-0.004f, 0.004f, top, top + 0.012f, zm + 0.012f, zm + 0.024f, slideTag, 0);
  g.Box(-w * 0.4f, w * 0.4f, top, top + 0.012f, back - 0.02f, back - 0.006f, slideTag, 0);
}

// A long gun's stock: from the receiver's back (z0) to the butt (z1).
void Stock(GunBuilder& g, float z0, float z1, float yTop, float yTopEnd, float yBotEnd, float yBot0, float w, int tag,
           bool pad = true) {
  // Walks from the top front along the comb to the butt and back underneath. The lower edge has
  // fixed insets of 0.05 and 0.06, so z1 - z0 has to be more than 0.11 or the underside doubles
  // back on itself.
  g.Profile({{z0, yTop}, {z1 - 0.02f, yTopEnd}, {z1, yTopEnd - 0.01f}, {z1, yBotEnd}, {z1 - 0.05f, yBotEnd},
             {z0 + 0.06f, yBot0}, {z0, yBot0}},
            w, tag);
  // The pad begins at z1 and so adds 0.018 to the stock's length. It is a little wider than the
  // stock, 1.04 * w, and inset at top and bottom.
  if (pad) g.Box(-w * 0.52f, w * 0.52f, yBotEnd + 0.005f, yTopEnd - 0.012f, z1, z1 + 0.018f, W_RUBBER, 0.004f);
}

void Mp5(GunBuilder& g, const WeaponFit& f, bool suppressed) {
  // Receiver, stock and magazine keep fixed z values about the hold point and the muzzle parts use
  // zm, so a new muzzle distance in the table stretches the barrel and leaves the body alone. xb
  // matters for mp5sd, whose muzzle is one table unit off the hold: its suppressor sits at x =
  // -0.013.
  float zm = f.tip.z, yb = f.tip.y, xb = f.tip.x;
  float zRecF = suppressed ? -0.27f : -0.27f;
  g.Box(-0.024f, 0.024f, yb - 0.045f, yb + 0.035f, zRecF, 0.05f, W_BLUED, 0.009f);
  g.Barrel(-0.4f, -0.06f, yb + 0.025f, 0.012f, W_BLUED, 8);
  if (suppressed) {
    // Runs back to -0.24, past the receiver's front at -0.27, so no gap shows where the two meet.
    g.Barrel(zm, -0.24f, yb, 0.032f, W_SUPPRESSOR, 12, xb);
    g.Box(-0.031f, 0.031f, yb - 0.055f, yb + 0.02f, -0.29f, -0.12f, W_POLY, 0.02f);
  } else {
    g.Barrel(zm, zRecF, yb, 0.011f, W_BLUED, 8, xb);
    g.Barrel(zm, zm + 0.035f, yb, 0.016f, W_BLUED, 8, xb);
    g.Box(-0.012f, 0.012f, yb + 0.02f, yb + 0.07f, zm + 0.05f, zm + 0.075f, W_BLUED, 0.004f);
    g.Box(-0.031f, 0.031f, yb - 0.085f, yb + 0.005f, -0.3f, -0.12f, W_POLY, 0.022f);
  }
  g.Box(-0.017f, 0.017f, yb + 0.035f, yb + 0.07f, 0.0f, 0.035f, W_BLUED, 0.006f);  // drum sight
  g.Box(-0.027f, 0.027f, yb - 0.085f, yb - 0.04f, -0.12f, -0.05f, W_BLUED, 0.004f);
  // The top is 5 mm up inside the well box and centred on it at z = -0.085. The curve carries the
  // bottom forward to -0.155.
  g.Magazine(-0.085f, yb - 0.08f, 0.2f, 0.05f, 0.026f, 0.07f, W_BLUED);
  g.Box(-0.026f, 0.026f, yb - 0.09f, yb - 0.04f, -0.05f, 0.07f, W_POLY, 0.006f);
  g.Grip(f.handR.z + 0.02f, yb - 0.085f, 0.15f, 0.3f, 0.055f, 0.042f, W_GRIP);
  g.TriggerGuard(-0.045f, 0.0f, yb - 0.088f, 0.05f, W_POLY);
  Stock(g, 0.05f, 0.42f, yb + 0.03f, yb + 0.01f, yb - 0.15f, yb - 0.04f, 0.04f, W_POLY);
}

void Psg1(GunBuilder& g, const WeaponFit& f) {
  float zm = f.tip.z, yb = f.tip.y;
  // The muzzle is the thin end: the radius grows from 0.017 to 0.02 towards the receiver. With zm
  // at -0.8 and the handguard ending at -0.62, 0.18 of barrel stays bare.
  g.Barrel(zm, -0.25f, yb, 0.017f, W_BLUED, 10, 0, 0.02f);
  g.Box(-0.026f, 0.026f, yb - 0.04f, yb + 0.035f, -0.28f, 0.08f, W_BLUED, 0.009f);
  g.Box(-0.036f, 0.036f, yb - 0.07f, yb + 0.012f, -0.62f, -0.24f, W_POLY, 0.026f);
  g.Scope(-0.22f, 0.12f, yb + 0.11f, 0.024f, W_BLUED);
  // The two mounts rise from the receiver's top at yb + 0.035 and stand under the flared ends of
  // the scope, so moving or resizing the scope means moving them as well.
  g.Box(-0.01f, 0.01f, yb + 0.035f, yb + 0.085f, -0.16f, -0.13f, W_BLUED, 0);
  g.Box(-0.01f, 0.01f, yb + 0.035f, yb + 0.085f, 0.04f, 0.07f, W_BLUED, 0);
  g.Magazine(-0.11f, yb - 0.04f, 0.13f, 0.045f, 0.024f, 0.015f, W_BLUED);
  g.Grip(f.handR.z + 0.01f, yb - 0.04f, 0.15f, 0.12f, 0.06f, 0.042f, W_GRIP);
  g.TriggerGuard(-0.05f, 0.0f, yb - 0.045f, 0.055f, W_POLY);
  // Thumb-hole stock with a cheek rest.
  Stock(g, 0.08f, 0.56f, yb + 0.03f, yb + 0.05f, yb - 0.17f, yb - 0.05f, 0.045f, W_POLY);
  g.Box(-0.02f, 0.02f, yb + 0.03f, yb + 0.075f, 0.25f, 0.46f, W_POLY, 0.01f);
}

// Pistol puts the slide's top at yb + 0.0315. The extra barrel is centred 0.03 above the bore with
// radius 0.012, so about 0.01 of it stands out above the slide.
void M92f(GunBuilder& g, const WeaponFit& f) {
  Pistol(g, f, 0.07f, 0.036f, 0.075f, W_SLIDE, W_BLUED, W_WOOD, 0.22f, 0.18f);
  // The open slide top shows the barrel.
  g.Barrel(f.tip.z + 0.03f, f.tip.z + 0.12f, f.tip.y + 0.03f, 0.012f, W_STAINLESS, 8);
}

// Sizes are in model units before the row's scale, so they do not compare directly between guns.
// At scale 50 this 0.085 slide comes to 0.0425, while the Desert Eagle's 0.055 at scale 110 comes
// to 0.0605.
void Glock(GunBuilder& g, const WeaponFit& f) {
  Pistol(g, f, 0.085f, 0.05f, 0.06f, W_SLIDE, W_POLY, W_GRIP, 0.28f, 0.24f);
}

void DesertEagle(GunBuilder& g, const WeaponFit& f) {
  float zm = f.tip.z, yb = f.tip.y;
  // This slide reaches only yb + 0.025. The shroud's lower edge is sunk into it and its upper edge
  // stands proud at 0.03 to 0.036, narrower than the slide by 0.004.
  Pistol(g, f, 0.055f, 0.034f, 0.06f, W_STAINLESS, W_STAINLESS, W_RUBBER, 0.25f, 0.14f);
  // The heavy triangular barrel shroud.
  g.Profile({{zm, yb + 0.03f}, {-0.02f, yb + 0.036f}, {-0.02f, yb + 0.01f}, {zm, yb + 0.006f}}, 0.03f, W_STAINLESS);
}

void Mac10(GunBuilder& g, const WeaponFit& f) {
  float zm = f.tip.z, yb = f.tip.y;
  Vec3 hr = f.handR;
  // The receiver stops 0.07 behind the muzzle and the two barrel pieces fill that stretch, so the
  // three offsets of 0.07 have to change together.
  g.Box(-0.035f, 0.035f, yb - 0.11f, yb + 0.045f, zm + 0.07f, 0.12f, W_BLUED, 0.006f);
  g.Barrel(zm, zm + 0.07f, yb, 0.014f, W_BLUED, 8);
  g.Barrel(zm + 0.03f, zm + 0.07f, yb, 0.018f, W_BLUED, 8);
  // The grip is the magazine well; the magazine sticks out below.
  g.Box(-0.03f, 0.03f, hr.y - 0.1f, yb - 0.1f, hr.z - 0.03f, hr.z + 0.04f, W_GRIP, 0.01f);
  // Begins at hr.y - 0.1, exactly where the grip box ends. The grip's upper end is tied to the
  // bore instead, so a lower hand makes the grip longer without opening a gap.
  g.Box(-0.022f, 0.022f, hr.y - 0.19f, hr.y - 0.1f, hr.z - 0.02f, hr.z + 0.03f, W_BLUED, 0.004f);
  g.TriggerGuard(hr.z - 0.1f, hr.z - 0.03f, yb - 0.11f, 0.055f, W_BLUED);
  g.Box(-0.008f, 0.008f, yb + 0.045f, yb + 0.07f, zm + 0.08f, zm + 0.1f, W_BLUED, 0);
  g.Box(-0.006f, 0.006f, yb + 0.045f, yb + 0.08f, 0.06f, 0.1f, W_BLUED, 0);
  // Folded wire stock along the sides.
  for (int s = -1; s <= 1; s += 2) g.Rod({s * 0.04f, yb - 0.06f, 0.12f}, {s * 0.04f, yb - 0.06f, zm + 0.12f}, 0.006f, W_BLUED, 5);
  // Ties the rear ends of the two rods together. The rods run at x = 0.04 on either side, just
  // grazing the receiver's sides at 0.035.
  g.Box(-0.045f, 0.045f, yb - 0.075f, yb - 0.04f, 0.12f, 0.135f, W_BLUED, 0);
}

void Ump(GunBuilder& g, const WeaponFit& f) {
  float zm = f.tip.z, yb = f.tip.y;
  g.Box(-0.03f, 0.03f, yb - 0.06f, yb + 0.04f, -0.45f, 0.06f, W_POLY, 0.012f);
  g.Barrel(zm, -0.44f, yb, 0.013f, W_BLUED, 8);
  g.Barrel(zm, zm + 0.04f, yb, 0.018f, W_BLUED, 8);
  // Both sights stand on the rail's top at yb + 0.056, so a change in its height has to be carried
  // over to them.
  g.Box(-0.012f, 0.012f, yb + 0.04f, yb + 0.056f, -0.42f, 0.03f, W_POLY, 0);  // rail
  g.Box(-0.01f, 0.01f, yb + 0.056f, yb + 0.085f, -0.42f, -0.39f, W_POLY, 0);
  g.Box(-0.015f, 0.015f, yb + 0.056f, yb + 0.085f, 0.0f, 0.03f, W_POLY, 0);
  g.Box(-0.034f, 0.034f, yb - 0.1f, yb - 0.04f, -0.44f, -0.2f, W_POLY, 0.02f);  // fore-end
  // A curve of 0 makes the magazine straight; the outline still has its twelve points.
  g.Magazine(-0.13f, yb - 0.06f, 0.22f, 0.05f, 0.026f, 0.0f, W_POLY);
  g.Grip(f.handR.z + 0.02f, yb - 0.06f, 0.16f, 0.28f, 0.06f, 0.045f, W_GRIP);
  g.Box(-0.03f, 0.03f, yb - 0.06f, yb - 0.03f, -0.07f, 0.09f, W_POLY, 0.005f);
  g.TriggerGuard(-0.06f, 0.0f, yb - 0.065f, 0.055f, W_POLY);
  // Skeleton stock.
  g.Profile({{0.06f, yb + 0.02f}, {0.4f, yb + 0.005f}, {0.42f, yb - 0.01f}, {0.42f, yb - 0.14f}, {0.38f, yb - 0.14f},
             {0.36f, yb - 0.04f}, {0.06f, yb - 0.02f}},
            0.034f, W_POLY);
}

void P90(GunBuilder& g, const WeaponFit& f) {
  // The hand points are not used here: the grip is part of the body outline, at fixed z values
  // about the hold point. A change of pose or hold offset therefore does not reshape it to follow
  // the hand.
  float zm = f.tip.z, yb = f.tip.y;
  // One rounded body from the muzzle shroud back to the butt.
  g.Profile({{zm + 0.03f, yb + 0.04f}, {-0.2f, yb + 0.09f}, {0.3f, yb + 0.09f}, {0.33f, yb + 0.06f}, {0.33f, yb - 0.14f},
             {0.22f, yb - 0.16f}, {0.12f, yb - 0.08f}, {0.02f, yb - 0.08f}, {-0.04f, yb - 0.18f},
             {-0.12f, yb - 0.18f}, {-0.2f, yb - 0.06f}, {zm + 0.04f, yb - 0.04f}},
            0.07f, W_POLY);
  g.Barrel(zm, zm + 0.06f, yb, 0.014f, W_BLUED, 8);
  // The parts on top are stacked by height: body to yb + 0.09, magazine to 0.125, then the sight.
  // Changing one level means shifting those above it.
  g.Box(-0.028f, 0.028f, yb + 0.09f, yb + 0.125f, -0.25f, 0.26f, W_CLEAR, 0.01f);  // the magazine on top
  g.Box(-0.018f, 0.018f, yb + 0.125f, yb + 0.17f, -0.14f, 0.02f, W_BLUED, 0.006f);  // sight
  // Starts 5 mm ahead of the sight box's front at -0.14, so the glass shows from the front while
  // its rear is buried.
  g.Barrel(-0.145f, -0.13f, yb + 0.148f, 0.016f, W_LENS, 8);
}

// AR-15 family.
void M4(GunBuilder& g, const WeaponFit& f) {
  float zm = f.tip.z, yb = f.tip.y;
  g.Barrel(zm, -0.3f, yb, 0.012f, W_BLUED, 8);
  g.Barrel(zm, zm + 0.06f, yb, 0.017f, W_BLUED, 8);  // flash hider
  g.Box(-0.03f, 0.03f, yb - 0.04f, yb + 0.04f, -0.55f, -0.24f, W_POLY, 0.024f);  // handguard
  g.Profile({{-0.52f, yb + 0.02f}, {-0.49f, yb + 0.02f}, {-0.495f, yb + 0.11f}, {-0.51f, yb + 0.11f}}, 0.014f, W_BLUED);
  g.Box(-0.028f, 0.028f, yb - 0.03f, yb + 0.05f, -0.26f, 0.06f, W_ALLOY, 0.008f);  // upper
  g.Box(-0.014f, 0.014f, yb + 0.05f, yb + 0.06f, -0.24f, 0.05f, W_ALLOY, 0);  // rail
  g.Profile({{-0.06f, yb + 0.06f}, {0.04f, yb + 0.06f}, {0.035f, yb + 0.11f}, {0.0f, yb + 0.11f}}, 0.02f, W_ALLOY);
  g.Box(-0.027f, 0.027f, yb - 0.085f, yb - 0.03f, -0.2f, 0.04f, W_ALLOY, 0.006f);  // lower
  // The top is flush with the bottom of the lower at yb - 0.085, so the two heights have to move
  // together.
  g.Magazine(-0.13f, yb - 0.085f, 0.2f, 0.05f, 0.024f, 0.035f, W_ALLOY);
  g.Grip(f.handR.z + 0.01f, yb - 0.08f, 0.15f, 0.35f, 0.055f, 0.04f, W_GRIP);
  g.TriggerGuard(-0.06f, -0.0f, yb - 0.085f, 0.05f, W_ALLOY);
  // Starts at the upper's rear face and ends at 0.36 inside the stock. The stock's outline is 0.03
  // above and below the bore and 0.022 to each side, just enough to enclose the tube's radius of
  // 0.02.
  g.Barrel(0.06f, 0.36f, yb, 0.02f, W_ALLOY, 8);  // buffer tube
  g.Profile({{0.2f, yb + 0.03f}, {0.44f, yb + 0.03f}, {0.45f, yb - 0.12f}, {0.41f, yb - 0.12f}, {0.3f, yb - 0.03f},
             {0.2f, yb - 0.03f}},
            0.044f, W_POLY);
}

void Ak47(GunBuilder& g, const WeaponFit& f) {
  // This row has its muzzle lower than its hold point, so yb is negative, about -0.033, and the
  // bore passes below the origin. Parts must be placed from yb, not from zero.
  float zm = f.tip.z, yb = f.tip.y;
  g.Barrel(zm, -0.3f, yb, 0.012f, W_BLUED, 8);
  g.Barrel(zm, zm + 0.045f, yb, 0.016f, W_BLUED, 8);  // slant brake
  g.Profile({{zm + 0.07f, yb + 0.012f}, {zm + 0.085f, yb + 0.012f}, {zm + 0.08f, yb + 0.085f}, {zm + 0.07f, yb + 0.085f}},
            0.012f, W_BLUED);
  g.Barrel(-0.55f, -0.28f, yb + 0.035f, 0.014f, W_BLUED, 8);  // gas tube
  g.Box(-0.032f, 0.032f, yb - 0.045f, yb + 0.02f, -0.5f, -0.27f, W_WOOD, 0.018f);  // handguard
  // Covers the gas tube, which spans yb + 0.021 to yb + 0.049, between -0.44 and -0.28; ahead of
  // that the tube stays visible.
  g.Box(-0.027f, 0.027f, yb + 0.022f, yb + 0.05f, -0.44f, -0.28f, W_WOOD, 0.012f);
  g.Box(-0.028f, 0.028f, yb - 0.045f, yb + 0.05f, -0.28f, 0.1f, W_BLUED, 0.008f);  // receiver
  // The strongest curve of these magazines: the bottom ends 0.12 ahead of the top, at z = -0.26.
  g.Magazine(-0.14f, yb - 0.045f, 0.24f, 0.055f, 0.026f, 0.12f, W_BLUED);
  g.Grip(f.handR.z + 0.025f, yb - 0.045f, 0.14f, 0.3f, 0.05f, 0.04f, W_WOOD);
  g.TriggerGuard(-0.07f, -0.01f, yb - 0.045f, 0.05f, W_BLUED);
  Stock(g, 0.1f, 0.55f, yb + 0.035f, yb - 0.02f, yb - 0.19f, yb - 0.05f, 0.046f, W_WOOD, true);
}

void Aug(GunBuilder& g, const WeaponFit& f) {
  float zm = f.tip.z, yb = f.tip.y;
  // Both hands place parts here. The foregrip stands at the left hand and the guard bar runs from
  // there to the right hand, so the left has to be ahead of the right.
  Vec3 hr = f.handR, hl = f.handL;
  g.Barrel(zm, -0.24f, yb, 0.014f, W_BLUED, 8);
  g.Barrel(zm, zm + 0.06f, yb, 0.019f, W_BLUED, 8);
  // The long green body, from in front of the grip to the butt.
  g.Profile({{-0.26f, yb + 0.04f}, {0.36f, yb + 0.04f}, {0.4f, yb + 0.02f}, {0.4f, yb - 0.13f}, {0.3f, yb - 0.14f},
             {0.1f, yb - 0.07f}, {-0.02f, yb - 0.07f}, {-0.22f, yb - 0.06f}, {-0.26f, yb - 0.03f}},
            0.07f, W_GREEN);
  // Vertical foregrip and the pistol grip with its big guard.
  g.Grip(hl.z, yb - 0.055f, 0.11f, -0.05f, 0.04f, 0.035f, W_GREEN);
  g.Grip(hr.z + 0.02f, yb - 0.06f, 0.14f, 0.18f, 0.05f, 0.04f, W_GREEN);
  // The foregrip's bottom, at yb - 0.165, ends inside this bar, and the pistol grip goes down to
  // yb - 0.2 and passes through it. That closes the guard at both ends.
  g.Box(-0.03f, 0.03f, yb - 0.17f, yb - 0.155f, hl.z + 0.02f, hr.z + 0.08f, W_GREEN, 0);
  // Clear magazine behind the grip.
  g.Magazine(0.13f, yb - 0.07f, 0.17f, 0.05f, 0.026f, 0.03f, W_CLEAR);
  // Built-in optic.
  g.Profile({{-0.08f, yb + 0.04f}, {0.12f, yb + 0.04f}, {0.1f, yb + 0.075f}, {-0.06f, yb + 0.075f}}, 0.03f, W_GREEN);
  // The tube's underside is at yb + 0.07 and the optic's base reaches 0.075, so the scope is
  // bedded 5 mm into it.
  g.Scope(-0.1f, 0.14f, yb + 0.09f, 0.02f, W_BLUED);
}

void M249(GunBuilder& g, const WeaponFit& f) {
  // The muzzle is one table unit to the side of the hold, so the barrel pieces sit at x = -0.013
  // while the rest stays centred.
  float zm = f.tip.z, yb = f.tip.y, xb = f.tip.x;
  g.Barrel(zm, -0.28f, yb, 0.014f, W_BLUED, 8, xb);
  g.Barrel(zm, zm + 0.05f, yb, 0.019f, W_BLUED, 8, xb);
  g.Box(-0.03f, 0.03f, yb + 0.015f, yb + 0.05f, -0.5f, -0.3f, W_PARK, 0.012f);  // heat shield
  g.Box(-0.035f, 0.035f, yb - 0.06f, yb + 0.012f, -0.48f, -0.26f, W_POLY, 0.02f);
  // The half width of 0.036 is also the inner face of the ammunition box, so widening or narrowing
  // the receiver means moving the box too.
  g.Box(-0.036f, 0.036f, yb - 0.06f, yb + 0.06f, -0.3f, 0.14f, W_PARK, 0.01f);  // receiver
  g.Box(-0.04f, 0.04f, yb + 0.06f, yb + 0.085f, -0.22f, 0.08f, W_PARK, 0.01f);  // feed cover
  g.Profile({{-0.36f, yb + 0.05f}, {-0.16f, yb + 0.05f}, {-0.18f, yb + 0.13f}, {-0.34f, yb + 0.13f}}, 0.014f, W_PARK);
  // The ammunition box on the left side.
  g.Box(0.036f, 0.1f, yb - 0.2f, yb - 0.02f, -0.18f, -0.02f, W_OLIVE, 0.01f);
  g.Grip(f.handR.z + 0.02f, yb - 0.06f, 0.15f, 0.3f, 0.055f, 0.042f, W_GRIP);
  g.TriggerGuard(-0.06f, 0.0f, yb - 0.06f, 0.05f, W_PARK);
  // Folded bipod.
  for (int s = -1; s <= 1; s += 2) g.Rod({s * 0.018f, yb - 0.015f, zm + 0.12f}, {s * 0.022f, yb - 0.03f, zm + 0.4f}, 0.006f, W_BLUED, 5);
  Stock(g, 0.14f, 0.6f, yb + 0.04f, yb + 0.02f, yb - 0.16f, yb - 0.06f, 0.05f, W_POLY);
}

// Stock and grip are a single outline, with two corners taken from the right hand. Those corners
// have to stay below the stock's underside and ahead of z = 0.2, otherwise the outline crosses
// itself. The magazine tube's front is fixed at -0.6, 0.036 behind the present muzzle.
void M1(GunBuilder& g, const WeaponFit& f) {
  float zm = f.tip.z, yb = f.tip.y;
  g.Barrel(zm, -0.2f, yb, 0.013f, W_BLUED, 8);
  g.Barrel(-0.6f, -0.2f, yb - 0.032f, 0.014f, W_BLUED, 8);  // tube magazine
  g.Box(-0.008f, 0.008f, yb + 0.012f, yb + 0.025f, zm + 0.01f, zm + 0.025f, W_BLUED, 0);  // bead
  g.Box(-0.032f, 0.032f, yb - 0.06f, yb - 0.005f, -0.42f, -0.2f, W_POLY, 0.02f);  // fore-end
  g.Box(-0.027f, 0.027f, yb - 0.06f, yb + 0.03f, -0.22f, 0.06f, W_ALLOY, 0.008f);
  g.Box(-0.015f, 0.015f, yb + 0.03f, yb + 0.055f, 0.02f, 0.05f, W_BLUED, 0);  // ghost ring
  g.TriggerGuard(-0.07f, -0.01f, yb - 0.06f, 0.05f, W_ALLOY);
  // Pistol-grip stock in one piece.
  g.Profile({{0.06f, yb + 0.025f}, {0.5f, yb - 0.01f}, {0.52f, yb - 0.02f}, {0.52f, yb - 0.17f}, {0.46f, yb - 0.17f},
             {0.2f, yb - 0.09f}, {f.handR.z + 0.12f, f.handR.y - 0.07f}, {f.handR.z + 0.07f, f.handR.y - 0.08f},
             {f.handR.z + 0.02f, yb - 0.065f}, {0.06f, yb - 0.06f}},
            0.044f, W_POLY);
  // Plays the part of Stock's pad, which this outline does not get: it starts at the butt's z of
  // 0.52 and is 1 mm wider on each side.
  g.Box(-0.023f, 0.023f, yb - 0.165f, yb - 0.025f, 0.52f, 0.54f, W_RUBBER, 0.004f);
}

void Famas(GunBuilder& g, const WeaponFit& f) {
  float zm = f.tip.z, yb = f.tip.y;
  g.Barrel(zm, -0.26f, yb, 0.013f, W_BLUED, 8);
  g.Barrel(zm, zm + 0.05f, yb, 0.017f, W_BLUED, 8);
  g.Profile({{-0.3f, yb + 0.035f}, {0.36f, yb + 0.035f}, {0.38f, yb + 0.015f}, {0.38f, yb - 0.12f}, {0.3f, yb - 0.12f},
             {0.18f, yb - 0.06f}, {-0.3f, yb - 0.05f}},
            0.06f, W_POLY);
  // The long carrying handle over the top.
  g.Profile({{-0.28f, yb + 0.035f}, {-0.24f, yb + 0.12f}, {0.22f, yb + 0.12f}, {0.24f, yb + 0.035f}, {0.2f, yb + 0.035f},
             {0.19f, yb + 0.095f}, {-0.21f, yb + 0.095f}, {-0.24f, yb + 0.035f}},
            0.022f, W_POLY);
  g.Magazine(0.12f, yb - 0.06f, 0.16f, 0.05f, 0.026f, 0.02f, W_ALLOY);
  g.Grip(f.handR.z + 0.02f, yb - 0.05f, 0.14f, 0.25f, 0.05f, 0.04f, W_GRIP);
  // Forms the bottom of the hand guard, running forward from the pistol grip at a height tied to
  // the bore.
  g.Box(-0.028f, 0.028f, yb - 0.16f, yb - 0.145f, f.handR.z - 0.12f, f.handR.z + 0.02f, W_POLY, 0);
  for (int s = -1; s <= 1; s += 2) g.Rod({s * 0.032f, yb - 0.01f, -0.28f}, {s * 0.032f, yb - 0.01f, zm + 0.08f}, 0.006f, W_BLUED, 5);
}

void Mk23(GunBuilder& g, const WeaponFit& f, bool suppressed) {
  Pistol(g, f, 0.09f, 0.05f, 0.07f, W_SLIDE, W_POLY, W_GRIP, 0.24f, 0.24f);
  if (suppressed) {
    WeaponFit plain = f;
    (void)plain;
  }
}

void Colt(GunBuilder& g, const WeaponFit& f) {
  Pistol(g, f, 0.07f, 0.034f, 0.06f, W_SLIDE, W_BLUED, W_WOOD, 0.2f, 0.18f);
  // Begins at 0.06, the same value passed to Pistol as the slide's back, so the hammer touches the
  // slide; change both together.
  g.Box(-0.006f, 0.006f, f.tip.y - 0.02f, f.tip.y + 0.02f, 0.06f, 0.075f, W_BLUED, 0);  // hammer
}

// A hand grenade, its fuse towards the muzzle point.
void Grenade(GunBuilder& g, const WeaponFit& f) {
  Vec3 tip = f.tip;
  // The body leans along this line, up and forward, and is measured back from the tip: its centre
  // lies 0.082 behind the tip, at about (0.0125, 0.031, -0.018).
  Vec3 axis = Normalize(Vec3{0, 0.055f, -0.0875f});
  Vec3 centre = tip - axis * 0.082f;
  // At right angles to the axis, pointing forward and down. It orients the rings and puts the
  // lever and the pin's ring on opposite sides of the fuse.
  Vec3 side = Normalize(Cross(axis, Vec3{1, 0, 0}));
  std::vector<Ring> rings;
  // Distances along the axis paired with radii: the body is widest, 0.05, at its centre. Both
  // arrays need as many entries as the loop count.
  const float t[] = {-0.055f, -0.045f, -0.025f, 0.0f, 0.025f, 0.045f, 0.055f};
  const float r[] = {0.018f, 0.034f, 0.046f, 0.05f, 0.046f, 0.034f, 0.02f};
  for (int i = 0; i < 7; i++) {
    Ring q;
    q.c = centre + axis * t[i];
    q.rx = q.ry = r[i];
    q.up = side;
    rings.push_back(q);
  }
  LoftEnds e;
  e.start = LOFT_POINT;
  // Closes the bottom 5 mm beyond the last ring. The other end stays flat because the fuse stands
  // on it.
  e.startPoint = centre - axis * 0.06f;
  e.end = LOFT_FLAT;
  g.m.Append(Loft(rings, 10, W_IRON, e, g.density));
  // The fuse starts 3 mm inside the flat end at 0.055 and is thinner than it, 0.016 against 0.02,
  // so the joint is hidden. It is 0.03 long, reaching the tip.
  Vec3 a = centre + axis * 0.052f;
  float len = Length(tip - a);
  g.m.Append(Cylinder(a, tip, 0.016f, 0.013f, 8, W_PARK, true, true, true, g.density));
  (void)len;
  // The lever down the side and the pin's ring.
  Vec3 l0 = a + side * 0.018f, l1 = centre + side * 0.052f - axis * 0.03f;
  g.m.Append(Cylinder(l0, l1, 0.007f, 0.006f, 4, W_PARK, true, true, false, g.density));
  g.m.Append(Tube(a - side * 0.02f + Vec3{0.012f, 0, 0}, a - side * 0.02f + Vec3{0.016f, 0, 0}, 0.014f, 0.009f, 8,
                  W_STAINLESS, g.density));
}

// The fit is ignored, since this row has no muzzle or port and the case is laid out directly from
// the hold point. The leather paint puts its seams 0.02 in from the ends and bottom, so the box's
// size is tied to it.
void Case(GunBuilder& g, const WeaponFit&) {
  // The handle at the origin, the case hanging below it.
  g.Box(-0.05f, 0.05f, -0.5f, -0.06f, -0.32f, 0.32f, W_LEATHER, 0.018f);
  g.Profile({{-0.09f, -0.06f}, {-0.08f, 0.0f}, {-0.06f, 0.018f}, {0.06f, 0.018f}, {0.08f, 0.0f}, {0.09f, -0.06f},
             {0.065f, -0.06f}, {0.055f, -0.012f}, {-0.055f, -0.012f}, {-0.065f, -0.06f}},
            0.024f, W_RUBBER);
  // Two clasps at z = -0.2 and 0.2, standing 4 mm out from each side of the case and lapping over
  // its top edge.
  for (int s = -1; s <= 1; s += 2) g.Box(-0.054f, 0.054f, -0.1f, -0.055f, s * 0.2f - 0.025f, s * 0.2f + 0.025f, W_CHROME, 0.004f);
}

}  // namespace

Mesh BuildWeapon(const std::string& file, const WeaponFit& f) {
  // Built once, on the first call. The keys have to match the file names in the weapon table, and
  // the lambdas fix the suppressed flag so that one function serves two entries.
  static const std::map<std::string, Build> builders = {
      {"mp5", [](GunBuilder& g, const WeaponFit& w) { Mp5(g, w, false); }},
      {"mp5sd", [](GunBuilder& g, const WeaponFit& w) { Mp5(g, w, true); }},
      {"psg1", Psg1},
      {"m92f", M92f},
      {"glock18", Glock},
      {"de", DesertEagle},
      {"mac10", Mac10},
      {"ump", Ump},
      {"p90", P90},
      {"m4", M4},
      {"ak47", Ak47},
      {"aug", Aug},
      {"m249", M249},
      {"m1", M1},
      {"famas", Famas},
      {"mk23", [](GunBuilder& g, const WeaponFit& w) { Mk23(g, w, false); }},
      {"mk23sd", [](GunBuilder& g, const WeaponFit& w) { Mk23(g, w, true); }},
      {"cg", Colt},
      {"grenade", Grenade},
      {"case", Case},
  };
  GunBuilder g;
  auto it = builders.find(file);
  // An unknown name adds no parts, so the caller gets an empty mesh and no error.
  if (it != builders.end()) it->second(g, f);
  return g.m;
}
