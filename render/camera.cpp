// The view from the global camera and the in-mission player camera.
#include "combat/human.h"
#include "core/angles.h"
#include "core/game.h"
#include "core/input_state.h"
#include "platform/maths.h"
#include "render/device.h"
#include "world/collision.h"
#include "world/vecmath.h"

float CameraYawOffset = 0.0f;
float CameraPitchOffset = 0.0f;
// The FirstPersonView value last acted on; a difference means the view was switched and the
// offsets must restart.
int CameraViewSeen = 0;

namespace {

constexpr int VK_NUMPAD4 = 0x64, VK_NUMPAD5 = 0x65, VK_NUMPAD6 = 0x66, VK_NUMPAD8 = 0x68;
constexpr float TwoDegrees = 0.034906577f;
constexpr float OneAndAHalfDegrees = 0.026179934f;

Vector3 ToVector3(Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

void SetViewFromCamera() {
  Vec3 forward{0.0f, 0.0f, 1.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
  // Both vectors turn by the same angles, so up stays at right angles to forward.
  RotateVec(forward, Camera.roll, Camera.pitch, Camera.yaw);
  RotateVec(up, Camera.roll, Camera.pitch, Camera.yaw);
  Vec3 eye{Camera.x, Camera.y, Camera.z};
  GfxSetTransform(GFX_VIEW,
                  MatrixLookAtLH(ToVector3(eye), ToVector3(eye + forward), ToVector3(up)));
}

void UpdatePlayerCamera() {
  if (PlayerIndex < 0 || PlayerIndex >= MaxHumans) return;
  const Human& p = Humans[PlayerIndex];
  if (FirstPersonView != CameraViewSeen) {
    CameraViewSeen = FirstPersonView;
    CameraYawOffset = 0.0f;
    // The outside view starts tilted by about -20 degrees.
    CameraPitchOffset = FirstPersonView ? 0.0f : -0.34906578f;
  }
  if (p.state == HumanDead) {
    // A slow orbit round the body, looking down at it.
    CameraYawOffset += OneDegree;
    // This comes after the switch test above, so a death in first person resets the offsets on the
    // next call.
    FirstPersonView = 0;
    // The pitch settles between about -89 and -91 degrees. The band is wider than the 1.5 degree
    // step, so it cannot be jumped over: -88.5 goes to -90 and stays.
    float look = WrapAngle(CameraPitchOffset + p.pitch);
    if (look > -1.5533427f) CameraPitchOffset -= OneAndAHalfDegrees;
    if (look < -1.5882493f) CameraPitchOffset += OneAndAHalfDegrees;
  } else if (!FirstPersonView) {
    if (KeyHeld(VK_NUMPAD4)) CameraYawOffset += TwoDegrees;
    if (KeyHeld(VK_NUMPAD6)) CameraYawOffset -= TwoDegrees;
    if (KeyHeld(VK_NUMPAD8)) CameraPitchOffset -= TwoDegrees;
    if (KeyHeld(VK_NUMPAD5)) CameraPitchOffset += TwoDegrees;
  }
  Vec3 offset;
  if (!FirstPersonView) {
    // Each call closes a fifth of the gap: 1.0 shrinks to 0.8, then 0.64. The speed thus depends
    // on the call rate.
    Camera.yaw = 0.2f * (p.yaw + CameraYawOffset) + 0.8f * Camera.yaw;
    Camera.pitch = 0.2f * (p.pitch + CameraPitchOffset) + 0.8f * Camera.pitch;
    offset = {0.0f, 0.3f, -1.4f};
  } else {
    Camera.yaw = p.yaw + CameraYawOffset;
    Camera.pitch = p.pitch + CameraPitchOffset;
    // A tiny step forward gives the ray below a length and a direction.
    offset = {0.0f, 0.0f, 0.01f};
  }
  RotateVec(offset, 0.0f, Camera.pitch, Camera.yaw);
  Vec3 head{p.x, p.y + 1.9f, p.z};
  Vec3 wanted = head + offset;
  Vec3 hit;
  // Cast from the head outwards, so a wall between head and camera is met; a negative face means a
  // clear path.
  int face = RayFirstFace(head, wanted, &hit);
  // Never behind a wall: stop just in front of the face the ray met.
  Vec3 eye = face < 0 ? wanted : hit + FaceNormal(face) * 0.05f;
  Camera.x = eye.x;
  Camera.y = eye.y;
  Camera.z = eye.z;
}
