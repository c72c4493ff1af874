#pragma once
// GLSL sources of the renderer (renderer-internal), written for both GLSL 3.30
// and GLSL ES 3.00; GlProgram puts the version line in front.

namespace engine::shaders {

/// Lit, fogged, instanced meshes: per-vertex position, normal, uv, colour;
/// per-instance model matrix and colour.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// The same meshes lit by the sun and the ambient light at each vertex, with
/// fog by depth and no lamps: the cheap form for slow (software) renderers.
extern const char* const kMeshVertexLit;
extern const char* const kMeshFragmentVertexLit;
/// Full-screen sky gradient with a sun disc.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// A picture over the whole viewport (the scaled 3D view stretched over the window).
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;
/// UI quads in screen pixels (origin bottom-left).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// Most point and spot lights that shade one camera's view.
constexpr int kMaxLights = 8;

}  // namespace engine::shaders
