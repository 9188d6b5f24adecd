#include "render/meshes.h"

void LoadFixedMeshes() {}
void ReleaseMeshes() {}
void UpdateDecals() {}
