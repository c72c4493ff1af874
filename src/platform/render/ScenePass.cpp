/*
 * Draws one camera's view with instancing. Draw has Gather work out the view's planes and sort the
 * visible meshes into batches by mesh and material; ChooseLamps then picks lamps with those
 * planes, and ground lights and blob shadows join the batches as flat see-through shapes. All
 * instances go into one buffer, from which opaque batches are drawn first, then the sky, then the
 * see-through batches. The planes, batches and chosen lamps are members refilled for each camera,
 * so the helpers rely on this order. Init has to succeed before the first Draw.
 */
#include "platform/render/ScenePass.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/BoundsMath.h"
#include "platform/render/Camera.h"
#include "platform/render/GlResourceCache.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/SkyPass.h"

namespace engine {

namespace {

/// Planes (normal pointing inside, w = distance) of the view volume of a clip matrix.
void FrustumPlanes(const Mat4& m, std::vector<Vec4>& planes) {
    // GLM indexes by column first, so each row is picked out across the columns. A point is inside
    // when -w <= x, y, z <= w in clip space, which makes row3 + row0 the left plane, row3 - row0
    // the right one, and so on.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    // Unit normals turn the plane equation into a true distance, which SphereVisible compares with
    // a radius.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
}

// Rejects a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5 outside
// passes and one 2.5 outside does not. A sphere near a corner may pass though it is out of view,
// which costs a draw but loses nothing.
bool SphereVisible(const std::vector<Vec4>& planes, const Vec3& centre, float radius) {
    for (const Vec4& p : planes) {
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

// The longest of the three axis columns: a scale of (1, 3, 2) gives 3, so a bounding sphere grown
// by it still covers an unevenly scaled mesh.
float MaxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

/// The mesh to draw at `centre`: `far` beyond `farDistance` from the camera (when set).
const MeshPtr& MeshAt(const MeshPtr& near, const MeshPtr& far, float farDistance, const Vec3& camera,
                      const Vec3& centre) {
    // Without a positive distance the near mesh is used throughout. A null far mesh is returned as
    // it is, and Gather then leaves the object out beyond that distance.
    if (!(farDistance > 0.0f)) return near;
    const Vec3 d = centre - camera;
    return glm::dot(d, d) > farDistance * farDistance ? far : near;
}

}  // namespace

size_t ScenePass::BatchKeyHash::operator()(const BatchKey& k) const {
    return std::hash<const void*>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material);
}

ScenePass::ScenePass() = default;

// Needs the GL context that made the buffer to be current.
ScenePass::~ScenePass() {
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
}

// Looks up the locations once for each program. The same uniform can sit at different places in
// the two programs, so the drawing code reaches them through p_.
bool ScenePass::Program::Build(bool gles, const char* vertex, const char* fragment, std::string* error) {
    if (!gl.Build(gles, vertex, fragment, error)) return false;
    uViewProjection = gl.Uniform("uViewProjection");
    uMaterialColour = gl.Uniform("uMaterialColour");
    uTexture = gl.Uniform("uTexture");
    uLit = gl.Uniform("uLit");
    uTextured = gl.Uniform("uTextured");
    uFog = gl.Uniform("uFog");
    uBlob = gl.Uniform("uBlob");
    uEmissive = gl.Uniform("uEmissive");
    uCameraPosition = gl.Uniform("uCameraPosition");
    uAmbientSky = gl.Uniform("uAmbientSky");
    uAmbientGround = gl.Uniform("uAmbientGround");
    uSunDirection = gl.Uniform("uSunDirection");
    uSunColour = gl.Uniform("uSunColour");
    uLightCount = gl.Uniform("uLightCount");
    uLightPosition = gl.Uniform("uLightPosition");
    uLightDirection = gl.Uniform("uLightDirection");
    uLightColour = gl.Uniform("uLightColour");
    uFogColour = gl.Uniform("uFogColour");
    uFogRange = gl.Uniform("uFogRange");
    uAdditive = gl.Uniform("uAdditive");
    return true;
}

// Builds both programs at once, so Draw can switch between them whenever the limits change. A
// failure returns before the buffer, shapes and materials below exist.
bool ScenePass::Init(bool gles, std::string* error) {
    if (!perPixel_.Build(gles, shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!perVertex_.Build(gles, shaders::kMeshVertexLit, shaders::kMeshFragmentVertexLit, error)) return false;
    glGenBuffers(1, &instanceBuffer_);
    shadowMesh_ = MeshBuilder::Plane(1.0f, 1.0f);
    poolMesh_ = MeshBuilder::Disc(0.5f, 12);
    shadowMaterial_ = Material::Unlit(Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    shadowMaterial_->transparent = true;
    // Pool and beam have equal settings but must stay separate objects: DrawBatch tells them apart
    // by pointer, and the batches are keyed by it.
    for (MaterialPtr* ground : {&poolMaterial_, &beamMaterial_}) {
        *ground = Material::Unlit(Vec4(1.0f));
        (*ground)->transparent = true;
        (*ground)->additive = true;
    }
    return true;
}

void ScenePass::AddInstance(const MeshPtr& mesh, const MaterialPtr& material, const Mat4& model,
                            const Vec4& colour) {
    Batch& batch = batches_[BatchKey{mesh.get(), material.get()}];
    // The key holds bare pointers. The batch's own shared pointers keep the mesh and material
    // alive, so their addresses cannot pass to new objects while the entry exists.
    if (batch.instances.empty()) {
        batch.mesh = mesh;
        batch.material = material;
    }
    Instance inst;
    std::memcpy(inst.model, glm::value_ptr(model), sizeof(inst.model));
    std::memcpy(inst.colour, glm::value_ptr(colour), sizeof(inst.colour));
    batch.instances.push_back(inst);
}

// Lays a flat quad under the object, turned to its heading. The renderer must have a mesh, which
// Draw checks before calling.
void ScenePass::AddBlobShadow(const MeshRenderer& renderer, float strength) {
    const Transform& t = renderer.GetTransform();
    const Bounds local = renderer.GetMesh()->GetBounds();
    const Bounds world = renderer.WorldBounds();
    Vec3 forward = t.Forward();
    forward.y = 0.0f;
    // An object facing straight up or down has no heading on the ground, so a fixed one stands in
    // for a direction of zero length.
    if (glm::length(forward) < 1e-4f) forward = Vec3(0, 0, 1);
    const Vec3 scale = t.LossyScale();
    // A little larger than the object: a size of 2 m gives 2 × 1.35 + 0.3 = 3 m. The absolute
    // value keeps mirrored scales positive.
    const Vec3 size = glm::abs(local.Size() * scale) * 1.35f + Vec3(0.3f);
    const Vec3 centre = world.Center();
    // The 3 cm lift keeps the quad from flickering against a surface at the same depth. With the
    // object's bottom at 1.0 and a drop of 0.8 the quad lies at 0.23.
    const float y = world.min.y - renderer.BlobShadowDrop() + 0.03f;
    const Mat4 model = glm::translate(Mat4(1.0f), Vec3(centre.x, y, centre.z)) *
                       glm::mat4_cast(QuatLookRotation(forward)) * glm::scale(Mat4(1.0f), Vec3(size.x, 1.0f, size.z));
    AddInstance(shadowMesh_, shadowMaterial_, model, Vec4(1.0f, 1.0f, 1.0f, strength));
}

// Tests against planes_, so it holds only for the camera last passed to Gather.
bool ScenePass::Visible(const Vec3& cameraPosition, const Vec3& centre, float radius) const {
    return WithinDrawDistance(cameraPosition, centre, radius) && SphereVisible(planes_, centre, radius);
}

namespace {

/// The share of a lamp's light that a level surface takes from `height` metres
/// above it at `distance` metres from the lamp, as the lamps' shading has it
/// (a quarter always, the rest by the angle the light comes in at).
float GroundShare(float height, float distance) {
    // A lamp 3 m up and 5 m away gives 0.25 + 0.75 × 0.6 = 0.7. Ground above the lamp still gets
    // the quarter, and the lower bound on the distance avoids dividing by zero.
    return 0.25f + 0.75f * std::clamp(height / std::max(distance, 1e-3f), 0.0f, 1.0f);
}

/// A lamp's fade with distance: (1 - (d / range)^2)^2.
float Fade(float distance, float range) {
    // Half way out 0.75² = 0.5625 of the light is left, and from the range onwards nothing. The
    // range must be positive, which AddGroundLights ensures.
    const float x = std::min(distance / range, 1.0f);
    return (1.0f - x * x) * (1.0f - x * x);
}

}  // namespace

void ScenePass::AddPool(const Light& lamp, const Vec3& cameraPosition) {
    const float drop = lamp.GroundDrop();
    const float range = lamp.Range();
    // A drop of 6 m with a range of 10 m lights a circle of sqrt(100 - 36) = 8 m. From a drop
    // equal to the range on, no circle is left and the root below would have nothing positive to
    // work on.
    if (drop <= 0.0f || drop >= range) return;
    // The light reaches the ground within `radius` of the foot of the lamp; the
    // pool's own falloff, (1 - (r / radius)^2)^2, is the lamp's fade along the ground.
    const float radius = std::sqrt(range * range - drop * drop);
    const Vec3 p = lamp.GetTransform().Position();
    const Vec3 centre(p.x, p.y - drop + 0.03f, p.z);
    if (!Visible(cameraPosition, centre, radius)) return;
    // One share, taken half way out, stands for the whole pool: for a drop of 6 and a radius of 8
    // the distance is about 7.2 and the share about 0.87.
    const float share = GroundShare(drop, std::hypot(drop, 0.5f * radius));
    const Vec3 colour = lamp.Colour() * lamp.Intensity() * (Fade(drop, range) * share * kGroundLightStrength);
    const Mat4 model = glm::translate(Mat4(1.0f), centre) * glm::scale(Mat4(1.0f), Vec3(2.0f * radius, 1.0f, 2.0f * radius));
    AddInstance(poolMesh_, poolMaterial_, model, Vec4(colour, 1.0f));
}

void ScenePass::AddBeam(const Light& lamp, const Vec3& cameraPosition) {
    // One soft strip per point of the ground path, reaching to the points either
    // side and fading towards them: neighbours overlap and add up to a beam whose
    // light changes smoothly along the path, bending where it bends.
    const std::vector<Vec3>& path = lamp.GroundPath();
    const Vec3 from = lamp.GetTransform().Position();
    const Vec3 axis = lamp.Direction();
    const float range = lamp.Range();
    const float halfAngle = lamp.SpotAngle() * 0.5f * kDegToRad;
    const float cosOuter = std::cos(halfAngle);
    const float tanHalf = std::tan(halfAngle);
    const Vec3 light = lamp.Colour() * lamp.Intensity() * kGroundLightStrength;
    for (size_t k = 0; k < path.size(); ++k) {
        const Vec3& at = path[k];
        const Vec3 before = path[k > 0 ? k - 1 : k];
        const Vec3 after = path[k + 1 < path.size() ? k + 1 : k];
        Vec3 along = after - before;
        along.y = 0.0f;
        // Measured between the neighbours: with points 10 m apart an inner point gets 20 and an
        // end point 10, since an end counts as its own neighbour. A path of a single point gets 0
        // and draws nothing.
        const float length = glm::length(along);
        if (length < 1e-3f) continue;
        const Vec3 toPoint = at - from;
        const float distance = glm::length(toPoint);
        // Ends the beam at the first point out of range; later points are not looked at, so the
        // path has to lead away from the lamp.
        if (distance >= range) break;
        // As the lamp's light falls there: fading with distance and towards the cone's edge.
        const float c = distance > 1e-3f ? glm::dot(toPoint / distance, axis) : 1.0f;
        // Runs from 0 at the cone's edge to 1 once 35% of the way in by cosine: with a half angle
        // of 60 degrees, cosOuter is 0.5 and full light starts at 0.675. The next line smooths
        // this ramp.
        const float edge = glm::clamp((c - cosOuter) / ((1.0f - cosOuter) * 0.35f), 0.0f, 1.0f);
        const float fade = Fade(distance, range) * GroundShare(from.y - at.y, distance) * edge * edge * (3.0f - 2.0f * edge);
        if (fade <= 0.0f) continue;
        // The cone's width at that distance, within limits: a half angle of 30 degrees gives about
        // 11.5 m at 10 m, and 12 m instead of 23 at 20 m.
        const float width = glm::clamp(2.0f * distance * tanHalf, 1.5f, 12.0f);
        // A strip at an end of the path reaches only inwards: twice its one side.
        const float reach = (k == 0 || k + 1 == path.size()) ? 2.0f * length : length;
        const Vec3 centre = at + Vec3(0.0f, 0.03f, 0.0f);
        if (!Visible(cameraPosition, centre, 0.5f * std::max(width, reach))) continue;
        const Mat4 model = glm::translate(Mat4(1.0f), centre) * glm::mat4_cast(QuatLookRotation(along / length)) *
                           glm::scale(Mat4(1.0f), Vec3(width, 1.0f, reach));
        // The fade is multiplied into the colour and alpha stays 1, because additive blending
        // scales the colour by alpha.
        AddInstance(shadowMesh_, beamMaterial_, model, Vec4(light * fade, 1.0f));
    }
}

// Gives lamps a pool or a beam on the ground where the shading does not light it. Has to run after
// ChooseLamps, whose choice it reads.
void ScenePass::AddGroundLights(const FrameObjects& objects, const Vec3& cameraPosition) {
    for (const Light* l : objects.lights) {
        if (l->Type() == LightType::Directional || l->Range() <= 0.0f || l->Intensity() <= 0.0f) continue;
        // With light worked out per pixel, the chosen lamps are skipped, as their light would
        // otherwise be added twice. With light at the vertices, even chosen lamps get their pool
        // or beam.
        const bool shades = !limits_.perVertexLight && std::find(lamps_.begin(), lamps_.end(), l) != lamps_.end();
        if (shades) continue;  // its light is on the ground already
        if (l->Type() == LightType::Point) {
            AddPool(*l, cameraPosition);
        } else {
            AddBeam(*l, cameraPosition);
        }
    }
}

// A limit of zero or less means no limit. The radius is added so that an object goes only when all
// of it is beyond: with a limit of 250 and a radius of 10, past 260.
bool ScenePass::WithinDrawDistance(const Vec3& cameraPosition, const Vec3& centre, float radius) const {
    if (!(limits_.drawDistance > 0.0f)) return true;
    const float reach = limits_.drawDistance + radius;
    const Vec3 d = centre - cameraPosition;
    return glm::dot(d, d) <= reach * reach;
}

void ScenePass::Gather(const FrameObjects& objects, const Mat4& viewProjection, const Vec3& cameraPosition,
                       float pixelsPerMetre, RenderCounts& counts) {
    FrustumPlanes(viewProjection, planes_);
    // Only the instances are cleared, so batches drawn again keep their allocated memory; Draw
    // erases those that stay empty.
    for (auto& [key, batch] : batches_) batch.instances.clear();
    for (const MeshRenderer* r : objects.meshes) {
        const MeshPtr& mesh = r->GetMesh();
        const MaterialPtr& material = r->GetMaterial();
        if (!mesh || !material) continue;
        Mat4 model = r->GetTransform().LocalToWorld();
        const Bounds& b = mesh->GetBounds();
        const Vec3 centre(model * Vec4(b.Center(), 1.0f));
        // Half the box's diagonal, scaled: a box of 2 × 2 × 1 has a diagonal of 3 and so a radius
        // of 1.5.
        float radius = glm::length(b.Size()) * 0.5f * MaxScale(model);
        const bool beacon = r->BeaconPixels() > 0.0f;
        if (beacon && radius > 0.0f && pixelsPerMetre > 0.0f) {
            // Grown about its centre until it stands the beacon's pixels tall at this distance.
            const float pixels = 2.0f * radius * pixelsPerMetre / std::max(glm::length(centre - cameraPosition), 1e-3f);
            // With a radius of 0.5, 500 pixels per metre and a distance of 100 the object is 5
            // pixels tall, so a beacon of 10 pixels grows it twofold. One already tall enough
            // keeps its size.
            const float grow = r->BeaconPixels() / pixels;
            if (grow > 1.0f) {
                model = glm::translate(Mat4(1.0f), centre) * glm::scale(Mat4(1.0f), Vec3(grow)) *
                        glm::translate(Mat4(1.0f), -centre) * model;
                // The view test below must use the grown size. The centre needs no change, since
                // the growth is about it.
                radius *= grow;
            }
        }
        const MeshPtr& drawn = MeshAt(mesh, r->FarMesh(), r->FarDistance(), cameraPosition, centre);
        // Beacons ignore the draw distance but still have to be in view. The near mesh's bounds
        // serve for the test even when the far mesh is drawn.
        if (!drawn || (!beacon && !WithinDrawDistance(cameraPosition, centre, radius)) ||
            !SphereVisible(planes_, centre, radius)) {
            ++counts.culled;
            continue;
        }
        AddInstance(drawn, material, model, r->Colour());
    }
    for (const InstancedMeshRenderer* r : objects.instanced) {
        const MeshPtr& mesh = r->GetMesh();
        const MaterialPtr& material = r->GetMaterial();
        if (!mesh || !material || r->Count() == 0) continue;
        const Mat4& objectModel = r->GetTransform().LocalToWorld();
        const Bounds& b = mesh->GetBounds();
        const float meshRadius = glm::length(b.Size()) * 0.5f;
        const Vec4 meshCentre(b.Center(), 1.0f);
        // Each copy is tested and given its near or far mesh on its own, so one renderer can feed
        // two batches. Poses and colours are read by the same index and need an entry for each
        // copy.
        for (size_t i = 0; i < r->Count(); ++i) {
            const Mat4 model = objectModel * r->Poses()[i];
            const Vec3 centre(model * meshCentre);
            const float radius = meshRadius * MaxScale(model);
            const MeshPtr& drawn = MeshAt(mesh, r->FarMesh(), r->FarDistance(), cameraPosition, centre);
            if (!drawn || !WithinDrawDistance(cameraPosition, centre, radius) || !SphereVisible(planes_, centre, radius)) {
                ++counts.culled;
                continue;
            }
            AddInstance(drawn, material, model, r->Colours()[i]);
        }
    }
}

void ScenePass::ChooseLamps(const FrameObjects& objects, const Vec3& cameraPosition) {
    struct Lamp {
        const Light* light;
        float distance;
    };
    std::vector<Lamp> lamps;
    for (const Light* l : objects.lights) {
        if (l->Type() == LightType::Directional || l->Range() <= 0.0f || l->Intensity() <= 0.0f) continue;
        const Vec3 p = l->GetTransform().Position();
        if (!SphereVisible(planes_, p, l->Range())) continue;
        // Ranked by the distance to the edge of the lamp's reach: a lamp 50 m away with a range of
        // 40 scores 10 and comes before one 20 m away with a range of 5, which scores 15. The
        // score is negative when the camera is inside the range.
        lamps.push_back({l, glm::length(p - cameraPosition) - l->Range()});
    }
    // Stable, so equally near lamps keep the scene's order instead of changing places.
    std::stable_sort(lamps.begin(), lamps.end(), [](const Lamp& a, const Lamp& b) { return a.distance < b.distance; });
    // The upper bound protects the fixed arrays in SetLights, and a negative limit counts as no
    // lamps.
    const int count = std::clamp(std::min(static_cast<int>(lamps.size()), limits_.maxLamps), 0, shaders::kMaxLights);
    lamps_.clear();
    for (int i = 0; i < count; ++i) lamps_.push_back(lamps[static_cast<size_t>(i)].light);
}

void ScenePass::SetLights(const FrameObjects& objects, const RenderSettings& settings, Vec3& sunDirection,
                          Vec3& sunColour) {
    const Light* sun = settings.sun.Get();
    // The sun named in the settings counts only while it is active and directional; otherwise the
    // first directional light in the list takes over. With neither, the sun is black and points
    // straight down.
    if (sun != nullptr && (!sun->IsActiveAndEnabled() || sun->Type() != LightType::Directional)) sun = nullptr;
    for (const Light* l : objects.lights) {
        if (sun == nullptr && l->Type() == LightType::Directional) sun = l;
    }
    sunDirection = sun != nullptr ? sun->Direction() : Vec3(0.0f, -1.0f, 0.0f);
    sunColour = sun != nullptr ? sun->Colour() * sun->Intensity() : Vec3(0.0f);

    Vec4 position[shaders::kMaxLights];
    Vec4 direction[shaders::kMaxLights];
    Vec4 colour[shaders::kMaxLights];
    const int count = static_cast<int>(lamps_.size());
    for (int i = 0; i < count; ++i) {
        const Light& l = *lamps_[static_cast<size_t>(i)];
        const bool spot = l.Type() == LightType::Spot;
        // The fourth components carry extra values: the kind of lamp (1 point, 2 spot) here, then
        // the cosine of half the spot angle, then the range.
        position[i] = Vec4(l.GetTransform().Position(), spot ? 2.0f : 1.0f);
        direction[i] = Vec4(l.Direction(), std::cos(l.SpotAngle() * 0.5f * kDegToRad));
        colour[i] = Vec4(l.Colour() * l.Intensity(), l.Range());
    }
    // Written even when zero, or the program would go on using the lamps of the camera drawn
    // before.
    glUniform1i(p_->uLightCount, count);
    if (count > 0) {
        glUniform4fv(p_->uLightPosition, count, glm::value_ptr(position[0]));
        glUniform4fv(p_->uLightDirection, count, glm::value_ptr(direction[0]));
        glUniform4fv(p_->uLightColour, count, glm::value_ptr(colour[0]));
    }
}

// Draws one batch with a single instanced call. Expects p_ to be the program in use and the
// frame's instances to be uploaded already.
void ScenePass::DrawBatch(const Batch& batch, GlResourceCache& cache, RenderCounts& counts) {
    const GpuMesh* gpu = cache.Mesh(batch.mesh);
    if (gpu == nullptr) return;
    const Material& m = *batch.material;
    glUniform4fv(p_->uMaterialColour, 1, glm::value_ptr(m.colour));
    glUniform1i(p_->uLit, m.lit ? 1 : 0);
    glUniform1i(p_->uFog, m.fog ? 1 : 0);
    int blob = 0;
    // Compared by pointer, so an ordinary material with the same settings still gets 0.
    if (batch.material == shadowMaterial_) blob = 1;
    if (batch.material == poolMaterial_) blob = 2;
    if (batch.material == beamMaterial_) blob = 3;
    glUniform1i(p_->uBlob, blob);
    glUniform1i(p_->uAdditive, m.additive ? 1 : 0);
    if (m.transparent) {
        if (m.additive) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
            // Set for each see-through batch, as an additive one before it leaves another function
            // behind. The separate alpha factors keep an opaque target opaque: 0.5 over 1 gives
            // 0.5 + 0.5 = 1, where plain source alpha would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    glUniform3fv(p_->uEmissive, 1, glm::value_ptr(m.emissive));
    glUniform1i(p_->uTextured, m.texture ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, cache.Texture(m.texture));
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    glBindVertexArray(gpu->vao);
    // The attribute pointers below take the buffer bound at this moment, so the binding has to
    // come before them.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // Pointers are set anew for each draw to start at this batch's part of the shared buffer. The
    // matrix takes four attribute slots, one per column, and the colour the fifth.
    const size_t base = batch.firstInstance * sizeof(Instance);
    for (unsigned int column = 0; column < 4; ++column) {
        glVertexAttribPointer(GlResourceCache::kInstanceSlot + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + column * sizeof(float) * 4));
    }
    glVertexAttribPointer(GlResourceCache::kInstanceSlot + 4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, colour)));
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    ++counts.drawCalls;
    counts.instances += static_cast<int>(batch.instances.size());
}

void ScenePass::Draw(const Camera& camera, const RenderSettings& settings, const FrameObjects& objects,
                     const Vec2& viewportSize, GlResourceCache& cache, SkyPass& sky, RenderCounts& counts) {
    const float aspect = viewportSize.y > 0.0f ? viewportSize.x / viewportSize.y : 1.0f;
    const Mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const Vec3 cameraPosition = camera.GetTransform().Position();
    // Pixels covered by one metre at a distance of one metre: a view 1080 pixels high with a field
    // of 90 degrees gives 540. Gather divides this by the distance to size beacons.
    const float pixelsPerMetre = viewportSize.y / (2.0f * std::tan(glm::radians(camera.FieldOfView()) * 0.5f));
    Gather(objects, viewProjection, cameraPosition, pixelsPerMetre, counts);
    ChooseLamps(objects, cameraPosition);
    AddGroundLights(objects, cameraPosition);
    for (const MeshRenderer* r : objects.meshes) {
        if (!limits_.blobShadows) break;
        // Only the distance is tested, not the view's planes, so a shadow stays when its object
        // has just left the picture.
        if (r->CastsBlobShadow() && r->GetMesh() && settings.blobShadowStrength > 0.0f &&
            WithinDrawDistance(cameraPosition, r->WorldBounds().Center(), 0.0f)) {
            AddBlobShadow(*r, settings.blobShadowStrength);
        }
    }

    // Lay every batch's instances out in one buffer; opaque ones first.
    opaque_.clear();
    transparent_.clear();
    frameInstances_.clear();
    for (auto it = batches_.begin(); it != batches_.end();) {
        Batch& batch = it->second;
        if (batch.instances.empty()) {
            it = batches_.erase(it);  // lets go of meshes and materials no longer drawn
            continue;
        }
        // Fixes the batch's place in the buffer, so no instance may be added after this loop.
        batch.firstInstance = frameInstances_.size();
        frameInstances_.insert(frameInstances_.end(), batch.instances.begin(), batch.instances.end());
        (batch.material->transparent ? transparent_ : opaque_).push_back(&batch);
        ++it;
    }
    // Shadows go down first; the other see-through batches follow, farthest first
    // (by their first copy; copies within a batch keep their order).
    const auto distance2 = [&cameraPosition](const Batch* b) {
        // Elements 12 to 14 of the column-major matrix are its translation. Empty batches are gone
        // by now, so there is a first copy to read.
        const float* m = b->instances.front().model;
        const Vec3 d = Vec3(m[12], m[13], m[14]) - cameraPosition;
        return glm::dot(d, d);
    };
    std::stable_sort(transparent_.begin(), transparent_.end(), [&](const Batch* a, const Batch* b) {
        const bool aShadow = a->material == shadowMaterial_;
        const bool bShadow = b->material == shadowMaterial_;
        if (aShadow != bShadow) return aShadow;
        return distance2(a) > distance2(b);
    });

    Vec3 sunDirection;
    Vec3 sunColour;
    // Has to be chosen and in use before SetLights, because uniform writes go to the current
    // program.
    p_ = limits_.perVertexLight ? &perVertex_ : &perPixel_;
    p_->gl.Use();
    SetLights(objects, settings, sunDirection, sunColour);
    const bool drawSky = camera.ClearMode() == CameraClear::Sky;
    if (frameInstances_.empty()) {
        if (drawSky) sky.Draw(viewProjection, cameraPosition, settings, sunDirection, sunColour);
        return;
    }

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Replaces the whole store for each camera, which lets the driver hand out fresh memory
    // instead of waiting for draws still reading the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameInstances_.size() * sizeof(Instance)),
                 frameInstances_.data(), GL_STREAM_DRAW);
    glUniformMatrix4fv(p_->uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(p_->uCameraPosition, 1, glm::value_ptr(cameraPosition));
    glUniform3fv(p_->uAmbientSky, 1, glm::value_ptr(settings.ambientSky));
    glUniform3fv(p_->uAmbientGround, 1, glm::value_ptr(settings.ambientGround));
    glUniform3fv(p_->uSunDirection, 1, glm::value_ptr(sunDirection));
    glUniform3fv(p_->uSunColour, 1, glm::value_ptr(sunColour));
    glUniform3fv(p_->uFogColour, 1, glm::value_ptr(settings.fogColour));
    if (settings.fogEnabled) {
        // A shorter draw distance pulls the fog in, so that what is left out has faded away.
        float fogEnd = settings.fogEnd;
        float fogStart = settings.fogStart;
        // The start shrinks in proportion: fog from 100 to 1000 with a draw distance of 250
        // becomes 25 to 250.
        if (limits_.drawDistance > 0.0f && limits_.drawDistance < fogEnd) {
            fogStart = fogStart * limits_.drawDistance / fogEnd;
            fogEnd = limits_.drawDistance;
        }
        glUniform2f(p_->uFogRange, fogStart, fogEnd);
    } else {
        // Written without fog too, since the program would otherwise keep the last range.
        glUniform2f(p_->uFogRange, 0.0f, 0.0f);
    }
    glUniform1i(p_->uTexture, 0);
    glActiveTexture(GL_TEXTURE0);

    // The view matrix mirrors z, which turns counter-clockwise fronts clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (const Batch* b : opaque_) DrawBatch(*b, cache, counts);
    // The sky after the opaque surfaces: it only shades the pixels they left empty.
    if (drawSky) {
        sky.Draw(viewProjection, cameraPosition, settings, sunDirection, sunColour);
        // The sky draws with a program of its own, and the uniforms DrawBatch sets next belong to
        // this one.
        p_->gl.Use();
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still hidden by opaque ones but leave no depth, so they cannot cut
    // out others drawn after them.
    glDepthMask(GL_FALSE);
    for (const Batch* b : transparent_) DrawBatch(*b, cache, counts);
    // Depth writes must be back on, as clearing the depth buffer for a later camera obeys this
    // mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine
