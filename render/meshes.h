// Model meshes, blended poses and the 3-D pass.
#pragma once

void LoadFixedMeshes();  // start-up: slots in order, then the blended poses
void ReleaseMeshes();
void UpdateDecals();
