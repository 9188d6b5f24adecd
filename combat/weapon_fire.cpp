// A shot: sound, noise, flash and smoke at the muzzle, the bullets (or the
// shotgun's ring of pellets) from the eye, the shell case and the recoil;
// and the grenade launcher's shot.
#include <cmath>

#include "ai/noise.h"
#include "combat/bullets.h"
#include "combat/control_word.h"
#include "combat/effects.h"
#include "combat/grenades.h"
#include "combat/human.h"
#include "combat/stats.h"
#include "combat/weapons.h"
#include "core/angles.h"
#include "core/game.h"
#include "core/input_state.h"
#include "core/random.h"

namespace {

constexpr float EyeHeight = 1.9f;
constexpr int GrenadeFuse = 153;
constexpr float GrenadeSpeed = 5.0f;
constexpr float LauncherKick = 0.34906584f;  // 20 degrees up
constexpr float HalfDegree = 0.0087266f;     // kick per point of recoil
constexpr int UnscopedSniperSpread = 20;

// One angle's scatter: a whole number of steps from -s..s.
float Scatter(int s) {
  // A spread of 4 gives 9 equally likely steps, -4 to 4. A spread of 0 still uses up one random
  // draw, while a negative one returns before drawing.
  const int n = 2 * s + 1;
  if (n <= 0) return 0.0f;  // no spread to draw from
  return static_cast<float>(Random() % n - s) * SpreadStep;
}

// Unit vector of the view: yaw 0 looks along +z, and positive pitch looks up.
Vec3 Aim(const Human& h) {
  const float c = std::cos(h.pitch);
  return {std::sin(h.yaw) * c, std::sin(h.pitch), std::cos(h.yaw) * c};
}

// Noise and flash depend on suppression: a suppressed shot is heard within 3 units instead of 12,
// and its flash has a fixed size instead of growing with power. Both kinds then give off the same
// two puffs of smoke.
void MuzzleFlashAndSmoke(const Human& h, const WeaponSpec& w, Vec3 m) {
  const float power = static_cast<float>(w.power);
  if (w.suppressed == 0) {
    MakeNoise(m.x, m.y, m.z, 12.0f, NoiseSourceOf(h.team));
    SpawnEffect({.x = m.x, .y = m.y, .z = m.z, .rotation = RandomAngle(), .size = power * 0.003f,
                 .darkness = 0, .opacity = 160, .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0,
                 .growth = 0, .darknessChange = 0, .opacityChange = 0, .life = 1,
                 .texture = EffectFlashTexture});
  } else {
    MakeNoise(m.x, m.y, m.z, 3.0f, NoiseSourceOf(h.team));
    SpawnEffect({.x = m.x, .y = m.y, .z = m.z, .rotation = RandomAngle(), .size = 0.06f,
                 .darkness = 0, .opacity = 120, .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0,
                 .growth = 0, .darknessChange = 0, .opacityChange = 0, .life = 1,
                 .texture = EffectFlashTexture});
  }
  // Both puffs drift along the aim, the second faster and slightly smaller, so they separate in
  // front of the muzzle.
  const Vec3 d = Aim(h);
  SpawnEffect({.x = m.x, .y = m.y, .z = m.z, .rotation = RandomAngle(), .size = power * 0.002f,
               .darkness = 0, .opacity = 120, .vx = 0.015f * d.x, .vy = 0.015f * d.y + 0.002f,
               .vz = 0.015f * d.z, .fall = 0, .spin = 0, .growth = 0.015f, .darknessChange = 0,
               .opacityChange = -12, .life = 12, .texture = EffectSmokeTexture});
  SpawnEffect({.x = m.x, .y = m.y, .z = m.z, .rotation = RandomAngle(), .size = power * 0.0016f,
               .darkness = 0, .opacity = 120, .vx = 0.04f * d.x, .vy = 0.04f * d.y,
               .vz = 0.04f * d.z, .fall = 0, .spin = 0, .growth = 0.016f, .darknessChange = 0,
               .opacityChange = -14, .life = 10, .texture = EffectSmokeTexture});
}

// A negative index means that no bullet was created, so there is nothing to mark.
void Tag(int bullet, uint8_t tally) {
  if (bullet >= 0) Bullets[bullet].tally = tally;
}

void FireBullets(int i, const WeaponSpec& w, int weapon) {
  Human& h = Humans[i];
  const bool player = i == PlayerIndex;
  // Weapon spread and movement spread simply add up, so running (8) or being in the air (22)
  // widens the shot directly.
  const int s = h.spread + h.moveSpread;
  const float ex = h.x, ey = h.y + EyeHeight, ez = h.z;
  if (weapon != WeaponShotgun) {
    // The two draws are separate statements because C++ leaves the evaluation order of call
    // arguments open, which would make the random sequence unpredictable.
    const float e1 = Scatter(s);
    const float e2 = Scatter(s);
    const int b = SpawnBullet(ex, ey, ez, h.yaw + e2, h.pitch + e1, w.bulletSteps, BulletLife,
                              w.power, w.pierce, h.team);
    if (player) {
      // The round counts as fired even when no bullet could be created, since only the tag depends
      // on the index.
      RoundsFired++;
      Tag(b, TallyBullet);
    }
    return;
  }
  // A ring of pellets around one shared scatter, opening out and closing in.
  const int power = static_cast<int>(static_cast<float>(WeaponTable[WeaponShotgun].power) * PelletPowerShare);
  // Drawn once for the whole shell: this moves the centre of the pattern, and the pellets keep
  // their places relative to it.
  const float e1 = Scatter(s);
  const float e2 = Scatter(s);
  // rho is a pellet's angular distance from the centre, starting between 0 and 0.09 degrees; theta
  // is its direction around the centre.
  float rho = static_cast<float>(Random() % 10) * 0.00017453288f;
  float theta = RandomAngle();
  int b = SpawnBullet(ex, ey, ez, h.yaw + e1 + rho * std::cos(theta),
                      h.pitch + e2 + rho * std::sin(theta), w.bulletSteps, BulletLife, power,
                      w.pierce, h.team);
  if (player) {
    RoundsFired++;
    Tag(b, TallyPellet);
  }
  for (int k = 0; k < PelletCount - 1; k++) {
    // The radius grows by 0.7 degrees, then 0.62, then 0.54, each step 0.08 less than the one
    // before. The direction advances 80 to 159 degrees each time, so neighbouring pellets in the
    // sequence land well apart.
    rho += 0.012217302f - static_cast<float>(k) * 0.0013962631f;
    theta += static_cast<float>(Random() % 80) * OneDegree + 1.3962631f;
    // The first pellet and the next two get the weapon's full step count; the remaining ones get
    // one step less.
    const int steps = k < 2 ? w.bulletSteps : w.bulletSteps - 1;
    b = SpawnBullet(ex, ey, ez, h.yaw + e1 + rho * std::cos(theta),
                    h.pitch + e2 + rho * std::sin(theta), steps, BulletLife, power, w.pierce,
                    h.team);
    // Only the tag is set here, because the shell was already counted as one round with the first
    // pellet.
    if (player) Tag(b, TallyPellet);
  }
}

// The case starts at the weapon's ejection point. Its velocity is built in the weapon's own axes,
// turned with the character, and then given the character's horizontal motion so that it doesn't
// lag behind a runner.
void EjectCase(int i, const WeaponSpec& w) {
  Human& h = Humans[i];
  const Vec3 c = WeaponPoint(i, w.ejectX, w.ejectY, w.ejectZ);
  // Both draws run from -20 to 20, adding up to 0.02 units a frame either way.
  const int across = Random() % 41 - 20;
  const int up = Random() % 41 - 20;
  Vec3 u{static_cast<float>(w.ejectSide) * 0.012f,
         static_cast<float>(w.ejectUp) * 0.012f + 0.001f * static_cast<float>(up),
         0.001f * static_cast<float>(across)};
  RotateVec(u, 0.0f, h.tilt + h.pitch, h.yaw);
  const float spin = static_cast<float>(Random() % 61 - 30) * OneDegree;
  SpawnEffect({.x = c.x, .y = c.y, .z = c.z, .rotation = RandomAngle(),
               .size = static_cast<float>(w.power) * 0.0006f, .darkness = 0, .opacity = 255,
               .vx = u.x + h.vx, .vy = u.y, .vz = u.z + h.vz, .fall = -0.015f, .spin = spin,
               .growth = 0, .darknessChange = 0, .opacityChange = 0, .life = 25,
               .texture = EffectCaseTexture});
}

// The aim kicks up; an open sight widens the spread instead of jumping.
void Recoil(int i, const WeaponSpec& w) {
  Human& h = Humans[i];
  // This kick applies whether or not the scope is in use: 2.4 to 3.6 degrees up and at most 0.6 to
  // either side.
  if (w.scope == 2) {
    h.pitch += (3.0f + 0.1f * static_cast<float>(Random() % 13 - 6)) * OneDegree;
    h.yaw += 0.1f * static_cast<float>(Random() % 13 - 6) * OneDegree;
    h.kick = 0.06981317f;
  } else if (w.scope == 1 && ScopeOn == 1 && i == PlayerIndex) {
    // A milder jump while the player looks through the scope: 1.2 to 2.0 degrees up and at most
    // 0.4 sideways.
    h.pitch += (1.6f + 0.1f * static_cast<float>(Random() % 9 - 4)) * OneDegree;
    h.yaw += 0.1f * static_cast<float>(Random() % 9 - 4) * OneDegree;
    h.kick = static_cast<float>(w.recoil) * HalfDegree;
  } else {
    // The added spread leaves the aim alone and affects later shots, since this one has already
    // left. A recoil of 4 adds 4 steps of spread and a kick of 2 degrees.
    h.spread = static_cast<int8_t>(h.spread + w.recoil);
    h.kick = static_cast<float>(w.recoil) * HalfDegree;
  }
}

}  // namespace

Vec3 WeaponPoint(int i, float x, float y, float z) {
  const Human& h = Humans[i];
  Vec3 m{x * 0.01f, y * 0.01f, z * 0.01f};
  RotateVec(m, 0.0f, h.pitch, 0.0f);
  m.y += 1.6f;
  RotateVec(m, 0.0f, h.tilt, h.yaw);
  return Vec3{h.x, h.y, h.z} + m;
}

// Fires at most one shot per call, for every weapon but the launcher, which UseLauncher handles.
void FireWeapon(int i) {
  Human& h = Humans[i];
  const int weapon = h.weapon[h.slot];
  if ((h.control & ControlFire) == 0 || weapon == WeaponNone || weapon == WeaponLauncher) return;
  if (h.state != HumanActive || h.magazine[h.slot] == 0 || h.fireDelay != 0) return;
  const WeaponSpec& w = WeaponTable[weapon];
  // A sniper rifle fired from the hip.
  if (w.scope == 2 && ScopeOn == 0 && i == PlayerIndex) h.spread = UnscopedSniperSpread;
  // All conditions have passed by now, so the magazine holds at least one round and cannot wrap
  // below 0.
  h.magazine[h.slot]--;
  h.fireDelay = static_cast<int8_t>(w.fireInterval);
  const Vec3 m = WeaponPoint(i, w.muzzleX, w.muzzleY, w.muzzleZ);
  PlaySoundAt(m.x, m.y, m.z, w.fireSound, static_cast<int8_t>(w.fireVolume));
  MuzzleFlashAndSmoke(h, w, m);
  FireBullets(i, w, weapon);
  EjectCase(i, w);
  // Recoil comes last because it changes pitch, yaw and spread, which the muzzle point, bullets
  // and case above must read as they were when the trigger was pulled.
  Recoil(i, w);
}

void UseLauncher(int i) {
  Human& h = Humans[i];
  if (h.weapon[h.slot] != WeaponLauncher) return;
  const WeaponSpec& w = WeaponTable[WeaponLauncher];
  if ((h.control & ControlFire) != 0 && h.state == HumanActive && h.magazine[h.slot] > 0 &&
      h.fireDelay == 0) {
    h.magazine[h.slot]--;
    h.fireDelay = static_cast<int8_t>(w.fireInterval);
    const int s = h.spread + h.moveSpread;
    const float e1 = Scatter(s);
    const float e2 = Scatter(s);
    const int g = LaunchGrenade(h.x, h.y + EyeHeight, h.z, h.yaw + e2, h.pitch + e1,
                                GrenadeSpeed, GrenadeFuse, 1);
    // Marks the grenade as the player's; a negative index means none was launched.
    if (i == PlayerIndex && g >= 0) Grenades[g].byPlayer = 1;
    h.kick = LauncherKick;
    // Tested before the refill below: with 1 loaded and 2 spare, the first two shots each reload
    // and the third empties the hand.
    if (h.spare[h.slot] == 0) h.weapon[h.slot] = WeaponNone;  // that was the last one
  }
  // The next grenade is ready at once; only the fire interval paces the shots.
  if (h.magazine[h.slot] == 0 && h.spare[h.slot] > 0) {
    // Runs outside the firing branch, so a launcher held with an empty magazine is loaded even
    // when the trigger isn't pulled.
    h.spare[h.slot]--;
    h.magazine[h.slot]++;
  }
}
